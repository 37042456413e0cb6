#pragma once

#include <string>
#include <vector>

#include "app/category_layout.hpp"
#include "cli/entry_lookup.hpp"
#include "console/text_screen.hpp"

namespace mensurator::cli {

// A row of the result window (one of windowRowsOf(entry)) and the window's own text for it:
// what stands right of its label, blanks around it dropped ("30.4800", "FF", "%1,609,...").
struct ResultRow {
    EntryRef label;
    std::string text;
};

// The result window after the entry's converter has run on the amount, exactly as it shows.
// The window is laid out on an in-memory screen by the converter the category visit calls, so
// the two cannot differ.
struct ResultWindow {
    // Its lines from the column of the labels to the last character written, in code page
    // 437, the blank lines above the first and below the last dropped.
    std::vector<std::string> lines;
    // Its rows in the order of windowRowsOf(entry), each read off the line its label starts.
    std::vector<ResultRow> rows;
};

// The result window of one entry, laid out anew for each amount on a cleared screen; what
// stays the same from one amount to the next (the layout, the names, the rows) is looked up
// once.
class ResultLayout {
  public:
    explicit ResultLayout(const EntryRef& entry);
    ResultWindow windowFor(const std::string& amountText, double amountValue);

  private:
    TextScreen screen_;
    EntryRef entry_;
    const CategoryLayout& layout_;
    std::vector<std::string> names_;
    std::vector<EntryRef> rowLabels_;
};

ResultWindow resultWindow(const EntryRef& entry, const std::string& amountText, double amountValue);

}  // namespace mensurator::cli

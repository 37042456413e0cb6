// The README and the man page say what the program does: every option, and every category's
// symbols as the program's table has them. (The tests run in the repository's root.)

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "cli/entry_lookup.hpp"
#include "cli/messages.hpp"
#include "cli/options.hpp"
#include "cli/unit_symbols.hpp"
#include "convert/unit_catalogue.hpp"

namespace mensurator::cli {
namespace {

// A file that cannot be opened gives an empty string, since nothing is read from its stream; the
// tests below rely on that to notice a wrong working directory.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The symbols of a category's entries, in entry order, as the table lists them.
std::string symbolsOf(int category) {
    std::string symbols;
    for (int entry = 1; entry <= UnitCatalogue::entryCount(category); ++entry) {
        for (const std::string_view symbol : entrySymbols({category, entry})) {
            // One blank separates symbols across entries too, so an entry without symbols leaves
            // no gap in the line.
            symbols += (symbols.empty() ? "" : " ") + std::string(symbol);
        }
    }
    return symbols;
}

// Writes text the way the man page's roff source spells it: "--json" becomes "\-\-json" and the
// degree sign becomes "\(de".
std::string inManPage(std::string text) {
    // \xC2 is the first byte of the degree sign in UTF-8. Going on at + 2 steps over the hyphen
    // just written in "\-", which would otherwise be found and escaped for ever; other two-byte
    // characters that begin with \xC2 are passed over whole.
    for (std::size_t at = text.find_first_of("-\xC2"); at != std::string::npos;
         at = text.find_first_of("-\xC2", at + 2)) {
        if (text[at] == '-') {
            text.replace(at, 1, "\\-");
        } else if (text.compare(at, 2, "\xC2\xB0") == 0) {
            text.replace(at, 2, "\\(de");
        }
    }
    return text;
}

TEST(Documentation, EveryOptionIsInTheReadmeAndTheManPage) {
    const std::string readme = fileText("README.md");
    const std::string man = fileText("docs/mensurator.1");
    ASSERT_FALSE(readme.empty() || man.empty()) << "run in the repository's root";
    for (const CliOption& option : CliOptions) {
        EXPECT_NE(readme.find(option.name), std::string::npos) << option.name;
        EXPECT_NE(man.find(inManPage(std::string(option.name))), std::string::npos) << option.name;
    }
}

TEST(Documentation, EveryCategorysSymbolsAreInTheReadmeAndTheManPage) {
    const std::string readme = fileText("README.md");
    const std::string man = fileText("docs/mensurator.1");
    for (int category = 1; category <= category::Count; ++category) {
        const std::string title = trimmed(UnitCatalogue::title(category));
        const std::string symbols = symbolsOf(category);
        std::string row = "| " + title;
        // The closing backquote right after the last symbol makes the cell match as a whole, so a
        // symbol too many in the README fails as well as a missing one. The line break after the
        // symbols does the same for the man page.
        row.append(" | `").append(symbols).append("`");
        EXPECT_NE(readme.find(row), std::string::npos) << row;
        EXPECT_NE(man.find(".B " + title + "\n" + inManPage(symbols) + "\n"), std::string::npos)
            << title << ": " << inManPage(symbols);
    }
}

}  // namespace
}  // namespace mensurator::cli

#include "cli/conversion_run.hpp"

#include <algorithm>
#include <optional>

#include "cli/amount_check.hpp"
#include "cli/json_text.hpp"
#include "cli/line_reader.hpp"
#include "cli/locale_text.hpp"
#include "cli/messages.hpp"
#include "cli/output_buffer.hpp"
#include "cli/result_listing.hpp"
#include "cli/target_lookup.hpp"
#include "cli/value_text.hpp"

namespace mensurator::cli {

namespace {

// What a command line converts: the entry, and the row of its window whose value alone is
// printed (a TARGET, or the one row with --value).
struct Conversion {
    EntryRef entry;
    std::optional<std::size_t> row;
};

// Messages on standard error; what standard output has gathered goes first, so that the two
// stay in order where they reach the same file.
class Messages {
  public:
    Messages(const Streams& streams, OutputBuffer& out) : streams_(streams), out_(out) {}
    void say(const std::string& message) {
        out_.flush();
        streams_.err.write("mensurator: " + message + "\n");
    }
    void list(const std::string& line) { streams_.err.write("  " + line + "\n"); }
    Charset charset() const { return streams_.charset; }

  private:
    const Streams& streams_;
    OutputBuffer& out_;
};

std::string rowLabel(const WindowRow& row, Charset charset) {
    const std::string label = entryName(row.label, charset);
    const std::vector<std::string> symbols = shownSymbols(row.symbols, charset);
    return symbols.empty() ? label : label + " (" + joined(symbols) + ")";
}

void refuseEntry(std::string_view typed, std::span<const EntryRef> candidates, Messages& messages) {
    if (candidates.empty()) {
        messages.say("no entry is called " + quotedText(typed) +
                     "; mensurator --list shows them all");
        return;
    }
    messages.say(quotedText(typed) + " could be any of " + std::to_string(candidates.size()) +
                 " entries:");
    for (const EntryRef& ref : candidates) {
        messages.list(entryLabel(ref, messages.charset()));
    }
}

void refuseTarget(const EntryRef& entry, std::string_view typed,
                  std::span<const std::size_t> candidates, Messages& messages) {
    const std::vector<WindowRow> rows = windowRowsOf(entry);
    const std::string label = entryLabel(entry, messages.charset());
    if (candidates.empty()) {
        messages.say(label + " has no row " + quotedText(typed) + "; its rows:");
        for (const WindowRow& row : rows) {
            messages.list(rowLabel(row, messages.charset()));
        }
        return;
    }
    messages.say(quotedText(typed) + " could be any of " + std::to_string(candidates.size()) +
                 " rows of " + label + ":");
    for (const std::size_t index : candidates) {
        messages.list(rowLabel(rows[index], messages.charset()));
    }
}

// The entries ENTRY words may be, with TARGET as the last word: those whose window has a row
// it names, and those where it names exactly one.
struct Split {
    std::string entryWords;
    std::string target;
    EntryLookup entries;
    std::vector<EntryRef> withRows;
    std::vector<Conversion> decided;
    bool exact = false;  // one decided, ENTRY and TARGET both by an exact name or symbol
};

Split splitOffTarget(std::span<const std::string> words, const EntryIndex& index) {
    Split split{joined(words.first(words.size() - 1)), words.back(), {}, {}, {}, false};
    split.entries = index.lookUp(split.entryWords);
    bool exactTarget = false;
    for (const EntryRef& entry : split.entries.matches) {
        const NameMatch rows = lookUpTarget(entry, split.target);
        if (rows.unique()) {
            split.decided.push_back({entry, rows.indexes.front()});
            exactTarget = rows.exact();
        }
        if (!rows.indexes.empty()) {
            split.withRows.push_back(entry);
        }
    }
    const bool exactEntry = split.entries.rule <= MatchRule::Symbol;
    split.exact = split.decided.size() == 1 && exactEntry && exactTarget;
    return split;
}

// Why neither the words as a whole nor ENTRY and TARGET decided: the most telling refusal.
void refuseWords(const std::string& all, const EntryLookup& whole, const Split& split,
                 Messages& messages) {
    if (split.entries.unique()) {
        const EntryRef& entry = split.entries.matches.front();
        refuseTarget(entry, split.target, lookUpTarget(entry, split.target).indexes, messages);
    } else if (split.withRows.size() > 1) {
        refuseEntry(split.entryWords, split.withRows, messages);
    } else if (!whole.matches.empty() || split.entries.matches.empty()) {
        refuseEntry(all, whole.matches, messages);
    } else {
        refuseEntry(split.entryWords, split.entries.matches, messages);
    }
}

// The words after the amount are ENTRY alone when they name one entry; otherwise the last is
// TARGET and the words before it ENTRY, TARGET also picking among the entries ENTRY could be
// (those with a row it names). Words that name an entry only as a part of its name give way to
// an ENTRY and TARGET that are both exact names or symbols (100 C F is not Cubic Foot).
std::optional<Conversion> resolve(std::span<const std::string> words, Messages& messages) {
    const std::string all = joined(words);
    if (trimmed(all).empty()) {
        messages.say("the entry name is empty; mensurator --list shows them all");
        return std::nullopt;
    }
    const EntryIndex index;
    const EntryLookup whole = index.lookUp(all);
    if (whole.unique() && (whole.rule != MatchRule::Part || words.size() < 2)) {
        return Conversion{whole.matches.front(), std::nullopt};
    }
    if (words.size() < 2) {
        refuseEntry(all, whole.matches, messages);
        return std::nullopt;
    }
    const Split split = splitOffTarget(words, index);
    if (split.decided.size() == 1 && (!whole.unique() || split.exact)) {
        return split.decided.front();
    }
    if (whole.unique()) {
        return Conversion{whole.matches.front(), std::nullopt};
    }
    refuseWords(all, whole, split, messages);
    return std::nullopt;
}

// --value without a TARGET: the window's one row.
bool takeTheOneRow(Conversion& conversion, Messages& messages) {
    const std::size_t rows = windowRowsOf(conversion.entry).size();
    if (rows != 1) {
        messages.say("--value needs a TARGET: " + entryLabel(conversion.entry, messages.charset()) +
                     " lists " + std::to_string(rows) + " rows (mensurator AMOUNT ENTRY TARGET)");
        return false;
    }
    conversion.row = 0;
    return true;
}

// What each amount prints: the JSON object, the row's text, or the window's lines; and what a
// refused line of the input prints, so that every line still has its record: an empty line for
// a value, null for JSON, an empty listing.
class Records {
  public:
    Records(const Conversion& conversion, const OutputForm& form, Charset charset)
        : conversion_(conversion), form_(form), text_(charset), layout_(conversion.entry) {
        if (form.json) {
            json_.emplace(conversion.entry);
        }
    }

    std::string resultOf(const CheckedAmount& amount, std::string_view typed) {
        const ResultWindow window = layout_.windowFor(amount.amountText, amount.amountValue);
        std::span<const ResultRow> rows(window.rows);
        if (conversion_.row) {
            rows = rows.subspan(*conversion_.row, 1);
        }
        if (json_) {
            return json_->objectOf(typed, rows, form_.plain) + "\n";
        }
        if (conversion_.row) {
            const std::string& text = rows.front().text;
            return text_(form_.plain ? plainText(text) : text) + "\n";
        }
        std::string record;
        for (const std::string& line : window.lines) {
            record += text_(form_.plain ? plainLine(line) : line);
            record += '\n';
        }
        return record;
    }

    std::string refused() const {
        if (json_) {
            return "null\n";
        }
        return conversion_.row ? "\n" : "";
    }

    // Listings, blocks of lines, are told apart by a blank line.
    std::string betweenTwo() const { return json_ || conversion_.row ? "" : "\n"; }

  private:
    Conversion conversion_;
    OutputForm form_;
    LocaleText text_;
    ResultLayout layout_;
    std::optional<JsonRecords> json_;
};

std::string refusal(const Conversion& conversion, std::string_view typed,
                    const CheckedAmount& amount, Charset charset) {
    return entryLabel(conversion.entry, charset) + " refuses the amount " + quotedText(typed) +
           ": " + amount.refusal;
}

int writeFailure(OutputBuffer& out, Messages& messages) {
    messages.say("cannot write the output: " + out.failure());
    return exit_status::Failed;
}

int convertOne(const CommandLine& line, const Conversion& conversion, const Streams& streams,
               OutputBuffer& out, Messages& messages) {
    const CheckedAmount amount = checkAmount(conversion.entry, line.amount);
    if (!amount.accepted) {
        messages.say(refusal(conversion, line.amount, amount, streams.charset));
        return exit_status::Refused;
    }
    out.add(Records(conversion, line.form, streams.charset).resultOf(amount, line.amount));
    return out.flush() ? exit_status::Done : writeFailure(out, messages);
}

// Why a line of the input is no amount for the entry; empty when it is one.
std::string lineRefusal(const Conversion& conversion, const InputLine& input,
                        const CheckedAmount& amount, Charset charset) {
    if (input.cut()) {
        return "the line is " + std::to_string(input.length) +
               " bytes long, too long for an amount";
    }
    if (input.text.empty()) {
        return "the line is empty";
    }
    return amount.accepted ? std::string{} : refusal(conversion, input.text, amount, charset);
}

int convertLines(const CommandLine& line, const Conversion& conversion, const Streams& streams,
                 OutputBuffer& out, Messages& messages) {
    LineReader reader(streams.in, [&] { out.flush(); });
    Records records(conversion, line.form, streams.charset);
    bool anyRefused = false;
    bool first = true;
    while (!out.failed()) {
        const std::optional<InputLine> input = reader.next();
        if (!input) {
            break;
        }
        if (!first) {
            out.add(records.betweenTwo());
        }
        first = false;
        const CheckedAmount amount =
            input->cut() ? CheckedAmount{} : checkAmount(conversion.entry, input->text);
        if (const std::string why = lineRefusal(conversion, *input, amount, streams.charset);
            !why.empty()) {
            messages.say("line " + std::to_string(input->number) + ": " + why);
            out.add(records.refused());
            anyRefused = true;
            continue;
        }
        out.add(records.resultOf(amount, input->text));
    }
    if (!out.flush()) {
        return writeFailure(out, messages);
    }
    if (reader.failed()) {
        messages.say("cannot read standard input: " + reader.failure());
        return exit_status::Failed;
    }
    return anyRefused ? exit_status::Refused : exit_status::Done;
}

}  // namespace

int runConversion(const CommandLine& line, const Streams& streams) {
    OutputBuffer out(streams.out);
    Messages messages(streams, out);
    std::optional<Conversion> conversion = resolve(line.words, messages);
    if (!conversion ||
        (line.form.valueOnly && !conversion->row && !takeTheOneRow(*conversion, messages))) {
        return exit_status::Refused;
    }
    return line.amount == AmountsFromInput ? convertLines(line, *conversion, streams, out, messages)
                                           : convertOne(line, *conversion, streams, out, messages);
}

}  // namespace mensurator::cli

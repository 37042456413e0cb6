/*
 * Builds the program's usage, help and list texts as strings and leaves the printing to the
 * caller. The fixed paragraphs are literals, while the symbol and option parts are generated from
 * the catalogue, the symbol tables and CliOptions, so a new entry or option appears in them by
 * itself. Symbols pass through shownSymbols, which leaves out what the charset cannot show, before
 * they are laid out by wrapped or padded in listText. Options of the host come in as a parameter
 * and are listed apart from CliOptions.
 */
#include "cli/help_text.hpp"

#include <algorithm>
#include <map>

#include "cli/entry_lookup.hpp"
#include "cli/messages.hpp"
#include "cli/name_match.hpp"
#include "cli/options.hpp"
#include "cli/unit_symbols.hpp"
#include "convert/unit_catalogue.hpp"

namespace mensurator::cli {

namespace {

// The width leaves out the newline, and the columns count from zero: at column 29, 29 characters
// stand before the text.
constexpr std::size_t LineWidth = 79;
constexpr std::size_t OptionColumn = 29;
constexpr std::size_t SymbolColumn = 11;
constexpr std::size_t ListSymbolColumn = 28;

// The later blocks each open with a newline, which makes the blank line between paragraphs; this
// one opens the help and has none. Its examples are plain text, so a change in how values are
// formatted has to be carried over by hand.
constexpr std::string_view Forms =
    R"(Usage: mensurator [OPTION]...   the converter, full screen, on a terminal
       mensurator [OPTION]... AMOUNT ENTRY [TARGET]
                             one conversion: the rows of its window as it lists
                             them, or TARGET's value alone
       mensurator [OPTION]... - ENTRY [TARGET]
                             the same for each line of standard input
       mensurator --list     every category and entry, with their symbols

  mensurator 12 inch               every Length unit, as the window lists them
  mensurator 12 inch cm            30.4800
  mensurator 255 dec hex           FF
  mensurator --value 98.6 F        37 (Fahrenheit -> Celsius has one row)
  seq 1 100 | mensurator - mph km/h
)";

// The four numbered rules restate the order of tests in matchTypedName, and the spellings those of
// comparableName; a change there needs one here.
constexpr std::string_view Rules = R"(
ENTRY names an entry, TARGET a row of ENTRY's window. Each is matched, in any
case and with blanks not counted, by the first of these rules that applies:
  1. the exact name of an entry or row: inch is Length's Inch, not Area's Inch2;
  2. an exact symbol (below): cm, km/h, degC;
  3. the start of names: fath is Fathom;
  4. a part of names: foo is Cubic Foot.
A name matching several is refused with the candidates. -> or > stands for the
arrow of the Misc entries, 2 for the superscript two, meter and liter for metre
and litre. ENTRY may be several words (us mpg); when the words after AMOUNT do
not name one entry, the last is TARGET. A symbol of two categories is decided
as TARGET by ENTRY's category, and as ENTRY by TARGET, where only one of the
entries it could be has a row TARGET names (mensurator 5 m cm).

AMOUNT is what the entry's amount field takes: at most 15 characters, the point
counted among them: digits and the point; hexadecimal digits for Hexadecimal;
Roman letters for Roman Numbers; no blanks; and for the temperatures a minus
before them, not counted. - reads the amounts from standard input, one a line
(LF or CR LF): one record a line, in order, a listing followed by a blank line
between two; a refused line prints an empty record (an empty line, null with
--json) and its reason on standard error with its line number.
)";

constexpr std::string_view Tail = R"(
JSON (--json), one object a line: {"category": "Length", "entry": "Inch",
"amount": "12", "rows": [{"unit": "Millimetre", "text": "304.8000", "value":
304.8000}, ...]}. Names are in UTF-8; text is the window's own (--plain drops its
separators); value is the number it shows (in decimal for the Octal, Binary and
Hexadecimal rows), or null where it shows none (an overflow, "Too large",
Roman numerals). With TARGET or --value, rows holds that row alone.
)";

// The numbers are those of the exit_status constants, written out by hand.
constexpr std::string_view ExitStatusHelp = R"(
Exit status: 0 done; 1 no terminal, or the output could not be written or the
input read; 2 a usage error, an unknown or ambiguous entry or target, or an
amount the field refuses (with -, any line refused).
)";

// Words after a first column, wrapped at the line width under that column.
std::string wrapped(std::string head, std::span<const std::string> words, std::size_t column) {
    std::string text;
    std::string line = std::move(head);
    for (const std::string& word : words) {
        // A fresh line holds no word yet. It is not broken even when the word is too long for it,
        // since that would leave a line of padding alone; such a word simply runs past the width.
        const bool fresh = line.size() <= column;
        // The 1 is the blank before the word: on a line of 70 characters a word of 8 still fits
        // (70 + 1 + 8 = 79), and one of 9 goes to the next line.
        if (!fresh && line.size() + 1 + word.size() > LineWidth) {
            text += line + "\n";
            line.clear();
        }
        // Pads the head, or the empty line after a break, up to the column. A line then exactly as
        // long as the column takes its word without a blank; a longer one gets a blank first.
        line.resize(std::max(line.size(), column), ' ');
        line += (line.size() > column ? " " : "") + word;
    }
    return text + line + "\n";
}

// Appends the symbols not yet present and keeps the order of first appearance, so entries that
// share a symbol show it once in their category's row.
void addNew(std::vector<std::string>& to, std::vector<std::string> symbols) {
    for (std::string& symbol : symbols) {
        if (std::find(to.begin(), to.end(), symbol) == to.end()) {
            to.push_back(std::move(symbol));
        }
    }
}

std::string symbolTable(Charset charset) {
    std::string text = "\nSymbols (mensurator --list shows each beside its entry):\n";
    for (int category = 1; category <= category::Count; ++category) {
        std::vector<std::string> symbols;
        std::vector<std::string> results;
        for (int entry = 1; entry <= UnitCatalogue::entryCount(category); ++entry) {
            // Duplicates are compared as shown in the charset, so two symbols that come out alike
            // are listed once.
            addNew(symbols, shownSymbols(entrySymbols({category, entry}), charset));
            addNew(results, shownSymbols(resultSymbols({category, entry}), charset));
        }
        // Runs before the semicolon is added below; after that the last symbol would no longer
        // equal the same text among the results.
        std::erase_if(results, [&](const std::string& result) {
            return std::find(symbols.begin(), symbols.end(), result) != symbols.end();
        });
        if (!results.empty()) {
            // The semicolon is joined to the last symbol, so wrapping cannot carry it to a line of
            // its own. The words after it wrap like symbols.
            symbols.back() += ";";
            symbols.insert(symbols.end(), {"as", "TARGET", "also"});
            symbols.insert(symbols.end(), results.begin(), results.end());
        }
        text += wrapped("  " + categoryName(category), symbols, SymbolColumn);
    }
    // The symbols that name entries of two categories, which the rules above decide.
    std::map<std::string, std::vector<EntryRef>> named;
    for (const EntryRef& entry : allEntries()) {
        for (const std::string_view symbol : entrySymbols(entry)) {
            named[std::string(symbol)].push_back(entry);
        }
    }
    // The map gives the symbols in byte order, and the entries of each stand in catalogue order.
    for (const auto& [symbol, entries] : named) {
        if (entries.size() > 1) {
            std::string line = "  " + symbol + " is";
            // Comparing addresses picks out the first entry, which follows "is" directly; the
            // others are joined with "or".
            for (const EntryRef& entry : entries) {
                line += (&entry == entries.data() ? " " : " or ") + entryLabel(entry, charset);
            }
            text += line + "\n";
        }
    }
    return text;
}

// A name too long for its column has its help on the next line.
std::string optionLine(std::string name, std::string_view help) {
    // A name of 28 characters still has one blank before its help, while one of 29 would touch it
    // and so gets a new line, padded to the column. The resize below then changes nothing, as the
    // text is already longer than the column.
    if (name.size() >= OptionColumn) {
        name += "\n";
        name += std::string(OptionColumn, ' ');
    }
    name.resize(std::max(name.size(), OptionColumn), ' ');
    return name + std::string(help) + "\n";
}

std::string optionsText(std::span<const HostOption> hostOptions) {
    std::string text = "\nOptions:\n";
    for (const CliOption& option : CliOptions) {
        std::string name = "  ";
        name += option.shortName.empty() ? "" : std::string(option.shortName) + ", ";
        name += option.name;
        name += option.argument.empty() ? "" : " " + std::string(option.argument);
        text += optionLine(name, option.help);
    }
    // The host's options carry no short form or argument here, so their names are printed as
    // given.
    for (const HostOption& option : hostOptions) {
        text += optionLine("  " + std::string(option.name), option.help);
    }
    return text;
}

std::string optionUsage(const CliOption& option) {
    return std::string(option.name) +
           (option.argument.empty() ? "" : " " + std::string(option.argument));
}

}  // namespace

std::string usageText(std::span<const HostOption> hostOptions) {
    // Seven blanks stand under "usage: ", so the program name lines up on every line.
    constexpr std::string_view Indent = "       mensurator";
    std::string text = "usage: mensurator";
    for (const HostOption& option : hostOptions) {
        text += " [" + std::string(option.name) + "]";
    }
    text += "\n" + std::string(Indent);
    // Options that shape the output can go with a conversion and are bracketed in its form; the
    // loop further down lists the others as alternatives.
    for (const CliOption& option : CliOptions) {
        if (option.shapesOutput) {
            text += " [" + optionUsage(option) + "]";
        }
    }
    text += " AMOUNT|- ENTRY [TARGET]\n";
    std::string line(Indent);
    for (const CliOption& option : CliOptions) {
        if (option.shapesOutput) {
            continue;
        }
        const std::string usage = optionUsage(option);
        // The 3 is the width of " | ". A line longer than the indent already holds an option, so
        // one too long for a line is printed alone and never leaves an empty line before it. At a
        // break the bar is dropped and the next line starts again with the program name.
        if (line.size() > Indent.size() && line.size() + 3 + usage.size() > LineWidth) {
            text += line + "\n";
            line = Indent;
        }
        line += (line.size() > Indent.size() ? " | " : " ") + usage;
    }
    return text + line + "\n";
}

std::string helpText(std::span<const HostOption> hostOptions, std::string_view dataFilePlaces,
                     Charset charset) {
    std::string text = std::string(Forms) + std::string(Rules) + symbolTable(charset) +
                       optionsText(hostOptions) + std::string(Tail);
    // The host's paragraph has to end with its own newline, or the exit statuses follow without a
    // blank line between. An empty one adds nothing.
    if (!dataFilePlaces.empty()) {
        text += '\n';
        text += dataFilePlaces;
    }
    return text + std::string(ExitStatusHelp);
}

std::string listText(Charset charset) {
    std::string text;
    int category = 0;
    for (const EntryRef& ref : allEntries()) {
        // Works because allEntries keeps the entries of a category together. Categories count from
        // 1, so the starting 0 gives the first one its heading too.
        if (ref.category != category) {
            category = ref.category;
            text += categoryName(category) + "\n";
        }
        std::vector<std::string> symbols = shownSymbols(entrySymbols(ref), charset);
        if (std::vector<std::string> results = shownSymbols(resultSymbols(ref), charset);
            !results.empty()) {
            // The arrow goes in as a word of its own, so joined puts blanks around it; it comes
            // first when the entry has no symbols to show.
            symbols.emplace_back(charset == Charset::Utf8 ? "\xE2\x86\x92" : "->");
            symbols.insert(symbols.end(), results.begin(), results.end());
        }
        // Padded by the name's width on the screen, one column a code-page-437 character.
        std::string line = "  " + entryName(ref, charset);
        // Taken from the catalogue's bytes, since the converted name may use several bytes for one
        // character in UTF-8. The 2 is the indent.
        const std::size_t width = 2 + UnitCatalogue::entryName(ref.category, ref.entry).size();
        if (!symbols.empty()) {
            // The min keeps the subtraction from going below one: "Inch" has width 6 and gets 22
            // blanks, a name of width 30 gets a single one. Without symbols no blanks are left at
            // the line's end.
            line += std::string(ListSymbolColumn - std::min(width, ListSymbolColumn - 1), ' ');
        }
        text += line + joined(symbols) + "\n";
    }
    return text;
}

}  // namespace mensurator::cli

#include "cli/command_line.hpp"

#include <algorithm>

#include "cli/amount_check.hpp"
#include "cli/entry_lookup.hpp"
#include "cli/locale_text.hpp"
#include "cli/result_listing.hpp"
#include "codepage/quoted_text.hpp"
#include "convert/unit_catalogue.hpp"

#ifndef MENSURATOR_VERSION
#define MENSURATOR_VERSION "unknown"
#endif

namespace mensurator::cli {

namespace {

constexpr int Done = 0;
constexpr int WriteFailed = 1;
constexpr int UsageFailed = 2;

constexpr std::string_view Usage = "usage: mensurator [--help | --version | --list | AMOUNT ENTRY]";

constexpr std::string_view HelpText =
    R"(Usage: mensurator            the converter, full screen, on a terminal
       mensurator AMOUNT ENTRY
                             one conversion's results, as its window lists them
       mensurator --list     every category and its entries

ENTRY is an entry's name or the start of one, in any case and with or without
blanks: "inch", "us mpg", "km/litre -> mpg uk", "metre2". -> or > stands for
the arrow of the Misc entries, 2 for the superscript two. A name that is
exactly an entry's picks it (inch is Length's Inch, not Area's Inch2).
AMOUNT is what the entry's amount field takes: at most 15 digits and a point;
hexadecimal digits, Roman numerals; a minus sign for the temperatures.

  mensurator 12 inch         mensurator 255 decimal
  mensurator 30 "us mpg"     mensurator MCMXCVIII roman

Options:
  --list                     print every category and entry
  -h, --help                 print this help
  --version                  print the version
)";

constexpr std::string_view HelpTail = R"(
The info panel's text, data.dat, is read from the first of: the current
directory; $XDG_DATA_HOME/mensurator (~/.local/share/mensurator); mensurator/
in each directory of $XDG_DATA_DIRS (/usr/local/share:/usr/share); the
installed share/mensurator.

Exit status: 0 done, 1 no terminal or a failure, 2 a usage error, an unknown
or ambiguous entry, or an amount the field refuses.
)";

bool looksLikeOption(std::string_view argument) {
    if (argument.size() < 2 || argument.front() != '-') {
        return false;
    }
    const char next = argument[1];
    return !((next >= '0' && next <= '9') || next == '.');
}

CommandLine usageError(std::string error) {
    CommandLine line;
    line.action = Action::UsageError;
    line.error = std::move(error);
    return line;
}

std::string joined(std::span<const std::string_view> words) {
    std::string text;
    for (const std::string_view word : words) {
        text += text.empty() ? "" : " ";
        text += word;
    }
    return text;
}

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string entryLabel(const EntryRef& ref, Charset charset) {
    return trimmed(UnitCatalogue::title(ref.category)) + ": " +
           localeText(UnitCatalogue::entryName(ref.category, ref.entry), charset);
}

int finish(std::ostream& out) {
    out.flush();
    return out ? Done : WriteFailed;
}

int printHelp(std::span<const HostOption> hostOptions, const Output& output) {
    output.out << HelpText;
    for (const HostOption& option : hostOptions) {
        std::string name = "  " + std::string(option.name);
        name.resize(std::max<std::size_t>(name.size() + 1, 29), ' ');
        output.out << name << option.help << '\n';
    }
    output.out << HelpTail;
    return finish(output.out);
}

int printList(const Output& output) {
    int category = 0;
    for (const EntryRef& ref : allEntries()) {
        if (ref.category != category) {
            category = ref.category;
            output.out << trimmed(UnitCatalogue::title(category)) << '\n';
        }
        output.out << "  "
                   << localeText(UnitCatalogue::entryName(ref.category, ref.entry), output.charset)
                   << '\n';
    }
    return finish(output.out);
}

int refuseEntry(const CommandLine& line, const EntryLookup& lookup, const Output& output) {
    if (lookup.matches.empty()) {
        output.err << "mensurator: no entry is called " << quotedText(line.entryName)
                   << "; mensurator --list shows them all\n";
        return UsageFailed;
    }
    output.err << "mensurator: " << quotedText(line.entryName) << " could be any of "
               << lookup.matches.size() << " entries:\n";
    for (const EntryRef& ref : lookup.matches) {
        output.err << "  " << entryLabel(ref, output.charset) << '\n';
    }
    return UsageFailed;
}

int convert(const CommandLine& line, const Output& output) {
    if (trimmed(line.entryName).empty()) {
        output.err << "mensurator: the entry name is empty; mensurator --list shows them all\n";
        return UsageFailed;
    }
    const EntryLookup lookup = lookUpEntry(line.entryName);
    if (!lookup.unique()) {
        return refuseEntry(line, lookup, output);
    }
    const EntryRef entry = lookup.matches.front();
    const CheckedAmount amount = checkAmount(entry, line.amount);
    if (!amount.accepted) {
        output.err << "mensurator: " << entryLabel(entry, output.charset) << " refuses the amount "
                   << quotedText(line.amount) << ": " << amount.refusal << '\n';
        return UsageFailed;
    }
    for (const std::string& row : resultRows(entry, amount.amountText, amount.amountValue)) {
        output.out << localeText(row, output.charset) << '\n';
    }
    return finish(output.out);
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments,
                             std::span<const HostOption> hostOptions) {
    CommandLine line;
    std::vector<std::string_view> positional;
    bool optionsEnded = false;
    for (const std::string_view argument : arguments) {
        if (optionsEnded || !looksLikeOption(argument)) {
            positional.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            line.action = Action::Help;
            return line;
        } else if (argument == "--version") {
            line.action = line.action == Action::RunOnTerminal ? Action::Version : line.action;
        } else if (argument == "--list") {
            line.action = Action::List;
        } else if (std::any_of(hostOptions.begin(), hostOptions.end(),
                               [&](const HostOption& option) { return option.name == argument; })) {
            line.hostOptions.push_back(argument);
        } else {
            return usageError("unknown option " + quotedText(argument));
        }
    }
    if (positional.empty()) {
        return line;
    }
    if (line.action != Action::RunOnTerminal) {
        return usageError("--list and --version take no amount or entry");
    }
    if (positional.size() == 1) {
        return usageError("the amount " + quotedText(positional.front()) + " needs an entry");
    }
    line.action = Action::Convert;
    line.amount = positional.front();
    line.entryName = joined(std::span(positional).subspan(1));
    return line;
}

int runCommandLine(const CommandLine& line, std::span<const HostOption> hostOptions,
                   const Output& output) {
    switch (line.action) {
        case Action::Help:
            return printHelp(hostOptions, output);
        case Action::Version:
            output.out << "mensurator " << MENSURATOR_VERSION << '\n';
            return finish(output.out);
        case Action::List:
            return printList(output);
        case Action::Convert:
            return convert(line, output);
        case Action::UsageError:
            output.err << "mensurator: " << line.error << '\n' << Usage << '\n';
            return UsageFailed;
        case Action::RunOnTerminal:
            break;
    }
    return UsageFailed;
}

std::string notATerminalMessage() {
    return "mensurator: standard input and output must be a terminal\n"
           "mensurator: to convert without one: mensurator AMOUNT ENTRY (see mensurator --help)\n";
}

}  // namespace mensurator::cli

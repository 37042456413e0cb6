/*
 * Turns the program's arguments into a CommandLine and then carries out the action it holds.
 * parseCommandLine sorts the arguments into options and positional words in one pass, and
 * withPositional decides at the end whether those words make a conversion. Wrong usage travels as
 * an ordinary CommandLine whose action is UsageError, and runCommandLine turns it into a message
 * and an exit status. RunOnTerminal is the default action and doubles as the mark that no option
 * has chosen another; running it is left to the caller.
 */
#include "cli/command_line.hpp"

#include <algorithm>

#include "cli/completion.hpp"
#include "cli/conversion_run.hpp"
#include "cli/entry_lookup.hpp"
#include "cli/help_text.hpp"
#include "cli/messages.hpp"
#include "cli/options.hpp"

#ifndef MENSURATOR_VERSION
// Has to be a string literal, since runCommandLine joins it to its neighbours at compile time.
#define MENSURATOR_VERSION "unknown"
#endif

namespace mensurator::cli {

namespace {

// ASCII only, whatever the locale: the bytes of a UTF-8 sequence are no letters, so "-é" is not
// taken for an option.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

CommandLine usageError(std::string error) {
    CommandLine line;
    line.action = Action::UsageError;
    line.error = std::move(error);
    return line;
}

// Compares names whole, with no abbreviations. The result points into CliOptions and is null when
// no name fits; the empty test keeps an option without a short name from matching an empty one.
const CliOption* optionNamed(std::string_view name) {
    const auto option = std::find_if(CliOptions.begin(), CliOptions.end(), [&](const CliOption& o) {
        return o.name == name || (!o.shortName.empty() && o.shortName == name);
    });
    return option == CliOptions.end() ? nullptr : &*option;
}

// The argument of --completion, after "=" or as the next argument.
bool takeShell(CommandLine& line, std::string_view given) {
    if (std::find(CompletionShells.begin(), CompletionShells.end(), given) ==
        CompletionShells.end()) {
        return false;
    }
    line.shell = given;
    return true;
}

// The amount (or "-") and the words after it, or the error of a line without both.
CommandLine withPositional(CommandLine line, std::span<const std::string_view> positional) {
    // Without words the action stays as the options left it: --list remains List, a bare start
    // remains RunOnTerminal.
    if (positional.empty()) {
        return line;
    }
    if (line.action != Action::RunOnTerminal) {
        return usageError("--list, --version and --completion take no amount or entry");
    }
    if (positional.size() == 1) {
        const std::string_view only = positional.front();
        // A single word that matches an entry, even ambiguously, is reported as an entry lacking
        // its amount. "-" is ruled out first because it stands for the lines of the input,
        // whatever a lookup would find for it.
        if (only != AmountsFromInput && !lookUpEntry(only).matches.empty()) {
            return usageError("the amount is missing before the entry " + quotedText(only) +
                              " (mensurator AMOUNT ENTRY)");
        }
        return usageError("the amount " + quotedText(only) + " needs an entry");
    }
    line.action = Action::Convert;
    line.amount = positional.front();
    // The words stay separate: 100 C F gives the amount 100 and the words C and F, and
    // runConversion decides where ENTRY ends and TARGET begins.
    line.words.assign(positional.begin() + 1, positional.end());
    return line;
}

}  // namespace

// Judges the form alone, not whether the option exists: "-xyz" passes, "--40" does not. "--" gives
// false too, so callers test for it separately. "=" can follow a long name but not a one-dash
// name, where all characters after the dash must be letters.
bool looksLikeOption(std::string_view argument) {
    if (argument.starts_with("--")) {
        return argument.size() > 2 && isLetter(argument[2]);
    }
    return argument.size() > 1 && argument.front() == '-' &&
           std::all_of(argument.begin() + 1, argument.end(), isLetter);
}

// Returns at the first error, and at --help or --completion-candidates, without reading what
// follows. The hostOptions of the result are views of the caller's argument characters, which must
// outlive it; the other texts are copied.
CommandLine parseCommandLine(std::span<const std::string_view> arguments,
                             std::span<const HostOption> hostOptions) {
    CommandLine line;
    std::vector<std::string_view> positional;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string_view argument = arguments[at];
        if (optionsEnded || !(argument == "--" || looksLikeOption(argument))) {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Without "=", find gives npos and the name is the whole argument; --completion=zsh gives
        // the name --completion.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const CliOption* option = optionNamed(name);
        if (!option) {
            // Asked after the built-in table, which therefore wins over a host option of the same
            // name. The whole argument is compared, "=" included.
            if (std::any_of(hostOptions.begin(), hostOptions.end(),
                            [&](const HostOption& o) { return o.name == argument; })) {
                line.hostOptions.push_back(argument);
                continue;
            }
            return usageError("unknown option " + quotedText(argument));
        }
        if (option->argument.empty() && equals != std::string_view::npos) {
            return usageError(std::string(name) + " takes no argument");
        }
        switch (option->id) {
            case OptionId::Help:
                line.action = Action::Help;
                // Skips withPositional, so 5 --help shows the help instead of an error about the
                // amount.
                return line;
            case OptionId::Value:
                line.form.valueOnly = true;
                continue;
            case OptionId::Plain:
                line.form.plain = true;
                continue;
            case OptionId::Json:
                line.form.json = true;
                continue;
            case OptionId::Version:
                // The loop goes on, so of several such actions the last one holds: --version
                // --list prints the list.
                line.action = Action::Version;
                continue;
            case OptionId::List:
                line.action = Action::List;
                continue;
            case OptionId::Completion: {
                const bool inline_ = equals != std::string_view::npos;
                if (!inline_ && at + 1 >= arguments.size()) {
                    return usageError("--completion needs a shell: bash, zsh or fish");
                }
                // The separate form takes the next argument whatever it looks like, and ++at keeps
                // the loop from reading it again as an amount.
                const std::string_view shell =
                    inline_ ? argument.substr(equals + 1) : arguments[++at];
                line.action = Action::Completion;
                if (!takeShell(line, shell)) {
                    return usageError("--completion takes bash, zsh or fish, not " +
                                      quotedText(shell));
                }
                continue;
            }
            case OptionId::CompletionCandidates:
                line.action = Action::CompletionCandidates;
                // The rest is the line being completed, kept as it came: an option or "--" in it
                // must not act on this run.
                line.typedWords.assign(arguments.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                       arguments.end());
                return line;
        }
    }
    return withPositional(std::move(line), positional);
}

int runCommandLine(const CommandLine& line, std::span<const HostOption> hostOptions,
                   const Streams& streams) {
    // Turns the outcome of a write into the exit status; the failure is told on standard error, as
    // standard output is what failed.
    const auto print = [&](const std::string& text) {
        if (streams.out.write(text)) {
            return exit_status::Done;
        }
        streams.err.write("mensurator: cannot write the output: " + streams.out.failure() + "\n");
        return exit_status::Failed;
    };
    switch (line.action) {
        case Action::Help:
            return print(helpText(hostOptions, streams.dataFilePlaces, streams.charset));
        case Action::Version:
            return print("mensurator " MENSURATOR_VERSION "\n");
        case Action::List:
            return print(listText(streams.charset));
        case Action::Completion:
            return print(completionScript(line.shell));
        case Action::CompletionCandidates:
            return print(completionCandidates(line.typedWords, hostOptions, streams.charset));
        case Action::Convert:
            return runConversion(line, streams);
        case Action::UsageError:
            streams.err.write("mensurator: " + line.error + "\n" + usageText(hostOptions));
            return exit_status::Refused;
        case Action::RunOnTerminal:
            break;
    }
    return exit_status::Refused;
}

std::string notATerminalMessage() {
    return "mensurator: standard input and output must be a terminal\n"
           "mensurator: to convert without one: mensurator AMOUNT ENTRY (see mensurator --help)\n";
}

}  // namespace mensurator::cli

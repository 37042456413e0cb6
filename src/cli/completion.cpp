/*
 * Supplies both halves of shell completion: the scripts a shell loads, and the candidate lists
 * those scripts request by running the program with --completion-candidates. They pass the words
 * after the program's name up to the one being typed; parseCommandLine stores these untouched, and
 * candidatesFor applies the parser's own option test to them to find which position is being
 * completed. Candidates leave one a line and the scripts split on newlines, so a name with spaces
 * stays one candidate.
 */
#include "cli/completion.hpp"

#include <algorithm>
#include <iterator>
#include <vector>

#include "cli/entry_lookup.hpp"
#include "cli/messages.hpp"
#include "cli/options.hpp"
#include "cli/target_lookup.hpp"
#include "cli/unit_symbols.hpp"

namespace mensurator::cli {

namespace {

// The words typed are the program's to dequote: bash hands them over as typed, with their
// quotes and backslashes, and eval would run what they hold.
constexpr std::string_view BashScript = R"(# bash completion for mensurator
_mensurator_dequote() {
    local word=$1 out= quote= c i
    for ((i = 0; i < ${#word}; i++)); do
        c=${word:i:1}
        if [[ $quote == "'" ]]; then
            if [[ $c == "'" ]]; then quote=; else out+=$c; fi
        elif [[ $c == '\' ]]; then
            i=$((i + 1))
            out+=${word:i:1}
        elif [[ -n $quote ]]; then
            if [[ $c == '"' ]]; then quote=; else out+=$c; fi
        elif [[ $c == "'" || $c == '"' ]]; then
            quote=$c
        else
            out+=$c
        fi
    done
    REPLY=$out
}

_mensurator() {
    local cur words cword
    if declare -F _get_comp_words_by_ref >/dev/null; then
        _get_comp_words_by_ref -n "=:" cur words cword
    else
        cur=${COMP_WORDS[COMP_CWORD]} words=("${COMP_WORDS[@]}") cword=$COMP_CWORD
    fi
    local program=${words[0]} word candidate quoted typed
    type -P -- "$program" >/dev/null 2>&1 || program=mensurator
    local -a typed_words=()
    for word in "${words[@]:1:cword}"; do
        _mensurator_dequote "$word"
        typed_words+=("$REPLY")
    done
    typed=${typed_words[${#typed_words[@]} - 1]}
    COMPREPLY=()
    local IFS=$'\n'
    for candidate in $("$program" --completion-candidates "${typed_words[@]}" 2>/dev/null); do
        [[ ${candidate,,} == "${typed,,}"* ]] || continue
        if [[ $cur == [\"\']* ]]; then
            COMPREPLY+=("$candidate")
        else
            printf -v quoted %q "$candidate"
            COMPREPLY+=("$quoted")
        fi
    done
}
complete -F _mensurator mensurator
)";

// The Q flag strips the quoting from the words before the program sees them, and PREFIX is the
// current word up to the cursor. The -M rule lets upper and lower case match each other. The
// closing test tells two ways of loading apart: when autoloaded, the file is itself the function's
// body, so the first call must run _mensurator; when sourced, it registers the function with
// compdef.
constexpr std::string_view ZshScript = R"(#compdef mensurator
# zsh completion for mensurator
_mensurator() {
    local -a candidates
    local IFS=$'\n'
    candidates=($(${words[1]} --completion-candidates "${(@Q)words[2,CURRENT-1]}" \
        "${(Q)PREFIX}" 2>/dev/null))
    compadd -M 'm:{a-zA-Z}={A-Za-z}' -a candidates
}
if [[ $zsh_eval_context[-1] == loadautofunc ]]; then
    _mensurator "$@"
else
    compdef _mensurator mensurator
fi
)";

// commandline -opc gives the words before the cursor, program included, and -ct the token being
// typed; together they make the list the program expects. If the program as typed is not found as
// a command, mensurator is run instead. -f keeps file names out of the offers.
constexpr std::string_view FishScript = R"(# fish completion for mensurator
function __mensurator_candidates
    set -l words (commandline -opc)
    set -l program $words[1]
    command -sq -- $program; or set program mensurator
    $program --completion-candidates $words[2..-1] (commandline -ct) 2>/dev/null
end
complete -c mensurator -f -a '(__mensurator_candidates)'
)";

std::vector<std::string> optionNames(std::span<const HostOption> hostOptions) {
    std::vector<std::string> names;
    for (const CliOption& option : CliOptions) {
        // This option is the scripts' own request to the program, so its long name is not offered
        // to a user.
        if (option.id != OptionId::CompletionCandidates) {
            names.emplace_back(option.name);
        }
        if (!option.shortName.empty()) {
            names.emplace_back(option.shortName);
        }
    }
    for (const HostOption& option : hostOptions) {
        names.emplace_back(option.name);
    }
    return names;
}

void addSymbols(std::vector<std::string>& to, std::span<const std::string_view> symbols,
                Charset charset) {
    std::vector<std::string> shown = shownSymbols(symbols, charset);
    // shown is about to go out of scope, so its strings are moved instead of copied.
    to.insert(to.end(), std::make_move_iterator(shown.begin()),
              std::make_move_iterator(shown.end()));
}

// Lists an entry's name and then its symbols, entry by entry. Duplicates are not removed here, so
// a symbol shown for two entries comes twice.
std::vector<std::string> entryCandidates(Charset charset) {
    std::vector<std::string> candidates;
    for (const EntryRef& entry : allEntries()) {
        candidates.push_back(entryName(entry, charset));
        addSymbols(candidates, entrySymbols(entry), charset);
    }
    return candidates;
}

std::vector<std::string> targetCandidates(std::span<const std::string> entryWords,
                                          Charset charset) {
    const EntryLookup entry = lookUpEntry(joined(entryWords));
    std::vector<std::string> candidates;
    // While the words match no entry or several, there is no single window whose rows could be
    // offered, and the list stays empty.
    if (!entry.unique()) {
        return candidates;
    }
    for (const WindowRow& row : windowRowsOf(entry.matches.front())) {
        candidates.push_back(entryName(row.label, charset));
        addSymbols(candidates, row.symbols, charset);
    }
    return candidates;
}

std::vector<std::string> candidatesFor(std::span<const std::string> typedWords,
                                       std::span<const HostOption> hostOptions, Charset charset) {
    // Happens when --completion-candidates is the last argument, with no word after it.
    if (typedWords.empty()) {
        return {};
    }
    const std::string& current = typedWords.back();
    std::vector<std::string> positional;
    bool optionsEnded = false;
    // Stops short of the last word, which is still being typed and must not count as a filled
    // position: with "5" and "" only the amount is filled, so entries are offered.
    for (std::size_t at = 0; at + 1 < typedWords.size(); ++at) {
        const std::string& word = typedWords[at];
        if (optionsEnded || !(word == "--" || looksLikeOption(word))) {
            positional.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--completion" && at + 2 == typedWords.size()) {
            // at + 2 equal to the size means --completion stands right before the current word,
            // which is therefore its shell.
            return {CompletionShells.begin(), CompletionShells.end()};
        }
    }
    // "-" and "--" are tested by themselves because looksLikeOption refuses both, though an option
    // may start that way. "-4" fails the whole test and is treated by its position below; after an
    // earlier "--" no options are offered.
    if (!optionsEnded && current.starts_with('-') &&
        (current.size() == 1 || looksLikeOption(current) || current == "--")) {
        return optionNames(hostOptions);
    }
    // The amount itself is being typed, and there is nothing to suggest for it.
    if (positional.empty()) {
        return {};
    }
    if (positional.size() == 1) {
        return entryCandidates(charset);
    }
    // Drops the amount and leaves the entry's words: "5", "Cubic", "Foot" looks up the last two
    // together.
    return targetCandidates(std::span(positional).subspan(1), charset);
}

}  // namespace

// A name other than zsh or fish gets the bash script. The parser admits just the names in
// CompletionShells, so a shell added there needs its own branch here.
std::string completionScript(std::string_view shell) {
    if (shell == "zsh") {
        return std::string(ZshScript);
    }
    if (shell == "fish") {
        return std::string(FishScript);
    }
    return std::string(BashScript);
}

// A newline follows each candidate, the last included; without candidates the text is empty.
std::string completionCandidates(std::span<const std::string> typedWords,
                                 std::span<const HostOption> hostOptions, Charset charset) {
    std::string text;
    for (const std::string& candidate : candidatesFor(typedWords, hostOptions, charset)) {
        text += candidate + "\n";
    }
    return text;
}

}  // namespace mensurator::cli

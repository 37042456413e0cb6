#pragma once

// The keys a person presses, by their words, as the web tests and the browser tests' screen
// oracle write them.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_harness.hpp"

namespace mensurator::testing {

// A key by its word: up down left right f1 enter esc bs, or alt+LETTER (Alt held around the
// letter key). Presses nothing and returns false for any other word.
inline bool pressNamedKey(ScriptedKeyboard& keyboard, std::string_view word) {
    static const std::map<std::string_view, KeyPress> keys{
        {"up", extendedKey(scan::Up)},     {"down", extendedKey(scan::Down)},
        {"left", extendedKey(scan::Left)}, {"right", extendedKey(scan::Right)},
        {"f1", extendedKey(scan::F1)},     {"enter", KeyPress(1, EnterKey)},
        {"esc", KeyPress(1, EscKey)},      {"bs", KeyPress(1, BackspaceKey)},
    };
    constexpr std::string_view AltPrefix = "alt+";
    if (const auto named = keys.find(word); named != keys.end()) {
        keyboard.key(named->second);
    } else if (word.substr(0, AltPrefix.size()) == AltPrefix &&
               word.size() == AltPrefix.size() + 1 && scan::ofLetter(word.back()) != 0) {
        keyboard.altDown().key(extendedKey(scan::ofLetter(word.back()))).altUp();
    } else {
        return false;
    }
    return true;
}

// The program's screen, with the test data file, after the keys by their words; a word that
// names no key is text typed character by character.
inline TextScreen screenAfterKeys(const std::vector<std::string>& keys) {
    ProgramRun run;
    for (const std::string& key : keys) {
        if (!pressNamedKey(run.keyboard, key)) {
            run.keyboard.type(key);
        }
    }
    run.keyboard.idle(40);
    run.run(fixturePath("golden_info.dat"));
    return run.screen;
}

}  // namespace mensurator::testing

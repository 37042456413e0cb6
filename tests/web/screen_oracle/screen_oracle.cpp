// The screen that the program draws in memory for a script of keys, for the browser tests to
// compare the page's cells with: the same program, the same keys, the same data file.
//
//   web_screen_oracle DATA_FILE KEY...
//
// Keys: up down left right f1 enter esc bs, alt+LETTER (Alt held around the letter key),
// altdown, altup, idle (a person's pause), and type:TEXT (each character typed). Prints 25 rows of
// 80 cells, each cell as four hex digits: the character, then the attribute.

#include <cstdio>
#include <string>
#include <string_view>

#include "app/app_harness.hpp"
#include "web/person_keys.hpp"

namespace mensurator::testing {
namespace {

// Polls enough for the program to draw what the previous key did.
constexpr int PausePolls = 20;

bool addKey(ScriptedKeyboard& keyboard, std::string_view word) {
    constexpr std::string_view TypePrefix = "type:";
    if (pressNamedKey(keyboard, word)) {
        return true;
    }
    if (word == "idle") {
        keyboard.idle(PausePolls);
    } else if (word == "altdown") {
        keyboard.altDown();
    } else if (word == "altup") {
        keyboard.altUp();
    } else if (word.substr(0, TypePrefix.size()) == TypePrefix) {
        keyboard.type(word.substr(TypePrefix.size()));
    } else {
        return false;
    }
    return true;
}

void printScreen(const TextScreen& screen) {
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        for (int column = 1; column <= TextScreen::Columns; ++column) {
            const Cell& cell = screen.cell(row, column);
            std::printf("%02x%02x", cell.ch, cell.attr);
        }
        std::printf("\n");
    }
}

}  // namespace
}  // namespace mensurator::testing

int main(int argc, char** argv) {
    using namespace mensurator::testing;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATA_FILE KEY...\n", argv[0]);
        return 2;
    }
    // Enough empty polls after the last key for every screen to settle.
    constexpr int SettlingPolls = 40;
    ProgramRun run;
    for (int i = 2; i < argc; ++i) {
        if (!addKey(run.keyboard, argv[i])) {
            std::fprintf(stderr, "unknown key: %s\n", argv[i]);
            return 2;
        }
    }
    run.keyboard.idle(SettlingPolls);
    run.run(argv[1]);
    printScreen(run.screen);
    return 0;
}

#pragma once

// Drives the whole program in memory: a scripted keyboard, the in-memory screen, and a data
// file of the test's choosing in a directory of its own.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/program.hpp"
#include "console/console.hpp"
#include "console/scripted_keyboard.hpp"
#include "console/text_screen.hpp"

namespace mensurator::testing {

// A fresh directory under the system's temporary directory, removed again at the end.
class TempDir {
  public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("mensurator-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::filesystem::path write(std::string_view name, std::string_view bytes) const {
        auto file = path_ / name;
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

  private:
    std::filesystem::path path_;
};

// The text of a file whose lines end in CR LF.
inline std::string crlfLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

inline std::filesystem::path fixturePath(std::string_view name) {
    return std::filesystem::path("tests/app/fixtures") / name;
}

// One run of the program against a script.
struct ProgramRun {
    TextScreen screen;
    ScriptedKeyboard keyboard;
    AppState state;
    Console console{screen, keyboard};

    // True when the program ended by itself (Esc on the main screen); false when the script
    // ran out first, which leaves the screen as the last key left it.
    bool run(const std::filesystem::path& dataFile) {
        try {
            runProgram(console, state, dataFile);
            return true;
        } catch (const ScriptEnded&) {
            return false;
        }
    }
};

// The glyphs of the code-page-437 characters that the program draws, in UTF-8, so that a
// golden screen can be written as it looks.
inline std::string glyph(unsigned char ch) {
    switch (ch) {
        case 179:
            return "│";
        case 191:
            return "┐";
        case 192:
            return "└";
        case 196:
            return "─";
        case 217:
            return "┘";
        case 218:
            return "┌";
        case 186:
            return "║";
        case 187:
            return "╗";
        case 188:
            return "╝";
        case 200:
            return "╚";
        case 201:
            return "╔";
        case 205:
            return "═";
        case 24:
            return "↑";
        case 25:
            return "↓";
        case 26:
            return "→";
        case 27:
            return "←";
        case 253:
            return "²";
        default:
            return ch >= 32 && ch < 127 ? std::string(1, static_cast<char>(ch)) : "?";
    }
}

inline std::string glyphRow(const TextScreen& screen, int row, int first = 1, int last = 80) {
    std::string text;
    for (int column = first; column <= last; ++column) {
        text += glyph(screen.cell(row, column).ch);
    }
    return text;
}

// Compares a whole page of 25 rows with golden rows of glyphs, and with attribute rows in
// which each letter stands for an attribute, via `legend`.
template <class Legend>
void expectScreen(const TextScreen& screen, const std::array<std::string_view, 25>& text,
                  const std::array<std::string_view, 25>& attributes, Legend legend) {
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        const auto index = static_cast<std::size_t>(row - 1);
        EXPECT_EQ(glyphRow(screen, row), text[index]) << "row " << row;
        for (int column = 1; column <= TextScreen::Columns; ++column) {
            const char code = attributes[index][static_cast<std::size_t>(column - 1)];
            EXPECT_EQ(screen.cell(row, column).attr, legend(code))
                << "row " << row << ", column " << column << " ('" << code << "')";
        }
    }
}

inline bool samePage(const TextScreen& a, const TextScreen& b) {
    return a.page(0) == b.page(0);
}

}  // namespace mensurator::testing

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
#include "support/glyphs.hpp"
#include "support/screen_legend.hpp"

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

inline bool samePage(const TextScreen& a, const TextScreen& b) {
    return a.page(0) == b.page(0);
}

}  // namespace mensurator::testing

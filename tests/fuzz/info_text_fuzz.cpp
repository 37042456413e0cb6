// The info text loader under arbitrary files: the program reads the file, paints the main
// screen and scrolls it, and the frames sent to the terminal show exactly the screen with no
// control byte or sequence coming from the file. Every line kept is free of NUL bytes and
// within its capacity.

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/info_text.hpp"
#include "app/program.hpp"
#include "console/console.hpp"
#include "console/scripted_keyboard.hpp"
#include "console/text_screen.hpp"
#include "fuzz_check.hpp"
#include "support/vt_model.hpp"
#include "vt/frame_renderer.hpp"
#include "vt_screen_check.hpp"

namespace mensurator::fuzzing {
namespace {

// The data file of one input, removed again when the input is done.
class DataFile {
  public:
    explicit DataFile(std::string_view bytes)
        : path_(std::filesystem::temp_directory_path() /
                ("mensurator-fuzz-info-" + std::to_string(::getpid()) + ".dat")) {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~DataFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

void requireLinesKept(const InfoLines& lines) {
    for (const std::string& line : lines) {
        require(line.size() <= InfoLineCapacity, "a line stays within its capacity");
        require(line.find('\0') == std::string::npos, "no NUL byte is kept");
    }
}

}  // namespace
}  // namespace mensurator::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mensurator;
    using namespace mensurator::fuzzing;
    FuzzInput input(data, size);
    const int downs = input.byte() % 128;
    const int ups = input.byte() % 128;
    const DataFile dataFile(input.rest());
    const std::filesystem::path& file = dataFile.path();

    ScriptedKeyboard keyboard;
    requireLinesKept(loadInfoText(file));

    TextScreen screen;
    FrameRenderer renderer;
    testing::VtModel model;
    Console console{screen, keyboard};
    keyboard.idle(1);
    for (int i = 0; i < downs; ++i) {
        keyboard.key(extendedKey(scan::Down));
    }
    for (int i = 0; i < ups; ++i) {
        keyboard.key(extendedKey(scan::Up));
    }
    try {
        runProgram(console, file);  // the script ends before any Esc
    } catch (const ScriptEnded&) {
    }
    model.apply(renderer.render(screen, true));
    requireModelShows(model, screen.page(0), true);
    return 0;
}

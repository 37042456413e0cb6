#include "vt/sequences.hpp"

#include <algorithm>

namespace mensurator {

namespace {

std::size_t indexOf(HostMode mode) {
    return static_cast<std::size_t>(mode);
}

}  // namespace

HostModes modesOf(std::initializer_list<HostMode> modes) {
    HostModes set;
    for (const HostMode mode : modes) {
        set.set(indexOf(mode));
    }
    return set;
}

std::string startSequence(HostModes modes) {
    std::string sequence;
    for (std::size_t i = 0; i < modes.size(); ++i) {
        if (modes.test(i)) {
            sequence += HostModeTable[i].on;
        }
    }
    return sequence;
}

std::string restoreSequence(HostModes modes) {
    std::string sequence;
    for (std::size_t i = modes.size(); i-- > 0;) {
        if (modes.test(i)) {
            sequence += HostModeTable[i].off;
        }
    }
    return sequence;
}

std::string clearWindow(int rows) {
    // Below the screen's own rows one erase to the end reaches every row; it starts away from
    // home, so no terminal takes it for a clear of the whole screen.
    constexpr int RowsErasedOneByOne = 25;
    std::string out = "\x1b[0m\x1b[H";
    for (int row = 1; row <= std::min(rows, RowsErasedOneByOne); ++row) {
        out += "\x1b[2K\x1b[B";  // cursor down stops at the bottom: nothing scrolls
    }
    if (rows > RowsErasedOneByOne) {
        out += "\x1b[J";
    }
    out += "\x1b[H";
    return out;
}

std::string cursorTo(int row, int column) {
    return "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

}  // namespace mensurator

#pragma once

// The cheapest bytes that bring a terminal from what it shows to a page of cells, for
// measuring the renderer against: a shortest path over every cell of the screen, whose state
// is the terminal's colours and where its cursor stands, and whose steps are the ones the
// renderer has at hand — an absolute cursor position (CUP), a forward move (CUF), an SGR
// change, a glyph, and where the terminal has bce, erasing characters (ECH) or the rest of a
// line (EL, only where the window is 80 columns wide). A cell that already shows right may be
// skipped or sent again. The result is a real encoding, so a benchmark replays it on the
// model terminal to check it.
//
// Glyphs as the renderer's encoding sends them in the charset in use; where that is through
// the line-drawing set, the set in force is part of the state, each switch costs the entry's
// smacs or rmacs, and the frame ends in the normal set. SGR changes as the renderer spells them.

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "codepage/cp437.hpp"
#include "codepage/glyph_encoding.hpp"
#include "console/text_screen.hpp"
#include "support/vt_expectation.hpp"
#include "support/vt_model.hpp"
#include "vt/frame_renderer.hpp"
#include "vt/pc_colours.hpp"

namespace mensurator::bench {

// Whether the model's cell shows the screen's cell exactly as the renderer's glyph encoding
// sends it: the bound counts the bytes of that same encoding, so a cell is right only when it
// holds the very glyph a frame would write. A blank's foreground does not show.
inline bool showsAsSent(const testing::VtCell& got, Cell cell, bool blinkOn,
                        const RenderOptions& options, const GlyphEncoding& encoding) {
    const bool hidden = (cell.attr & 0x80) != 0 && !blinkOn;
    char32_t glyph = U' ';
    if (!hidden && options.charset == Charset::Utf8) {
        glyph = cp437CodePoint(cell.ch);
    } else if (!hidden) {
        const EncodedGlyph& sent = encoding.encode(cell.ch);
        glyph = sent.set == GlyphSet::LineDrawing ? testing::decSpecialGraphic(sent.bytes[0])
                                                  : static_cast<std::uint8_t>(sent.bytes[0]);
    }
    const testing::ShownColours want =
        testing::coloursIn(options.colourDepth, cell.attr & 15, (cell.attr >> 4) & 7);
    return got.glyph == glyph && got.background == want.background &&
           (glyph == U' ' || (got.foreground == want.foreground && got.bold == want.bold));
}

class CheapestEncoding {
  public:
    // `before` is the terminal as it stands; with `everyCell` every cell counts as wrong (the
    // renderer's repaint after a clear).
    CheapestEncoding(const testing::VtModel& before, const TextScreen::Page& target, bool blinkOn,
                     const RenderOptions& options, bool everyCell)
        : target_(target),
          blinkOn_(blinkOn),
          options_(options),
          encoding_(options.charset, options.lineDrawing),
          everyCell_(everyCell) {
        const GlyphEncoding& encoding = encoding_;
        for (int row = 1; row <= Rows; ++row) {
            for (int column = 1; column <= Columns; ++column) {
                const std::size_t index = cellIndex(row, column);
                wrong_[index] = everyCell || !showsAsSent(before.at(row, column), target[index],
                                                          blinkOn, options, encoding);
            }
        }
        for (int from = 0; from < SgrStates; ++from) {
            for (int to = 0; to < SgrStates; ++to) {
                std::string sgr;
                appendColourChange(sgr, options.colourDepth, coloursOf(from), coloursOf(to));
                sgrCost_[static_cast<std::size_t>(from * SgrStates + to)] =
                    static_cast<int>(sgr.size());
            }
        }
        startColours_ = stateOf(sgrColoursOf(before));
        cursorRow_ = before.cursorRow();
        cursorColumn_ = before.cursorColumn() <= Columns ? before.cursorColumn() : 0;
    }

    std::string encode() {
        solve();
        // A repaint designates the line-drawing set first, as the renderer's does.
        const bool designates = everyCell_ && encoding_.usesLineDrawing();
        return (designates ? options_.lineDrawing.enable : std::string{}) + replayPath();
    }

  private:
    static constexpr int Rows = TextScreen::Rows;
    static constexpr int Columns = TextScreen::Columns;
    // Colours: foreground Unknown or 0-15, background Unknown or 0-7.
    static constexpr int Foregrounds = 17;
    static constexpr int Backgrounds = 9;
    static constexpr int SgrStates = Foregrounds * Backgrounds;
    // The cursor: at the next cell (gap 0), 1-9 cells behind it, 10 or more behind, not on
    // the row, or never moved yet in this frame.
    static constexpr int FarBehind = 10;
    static constexpr int Elsewhere = 11;
    static constexpr int Untouched = 12;
    static constexpr int CursorStates = 13;
    // The character set in force: the normal one, or the line-drawing set.
    static constexpr int SetStates = 2;
    static constexpr int NormalSet = 0;
    static constexpr int LineDrawingSet = 1;
    static constexpr int Infinite = std::numeric_limits<int>::max() / 2;

    enum class Step : std::uint8_t { None, Skip, Write, Erase, EraseLine, NextRow };
    struct Way {
        int cost = Infinite;
        int from = -1;  // the state index this one was reached from
        Step step = Step::None;
        std::uint8_t count = 0;  // cells an erase covers
    };

    static std::size_t cellIndex(int row, int column) {
        return static_cast<std::size_t>((row - 1) * Columns + (column - 1));
    }
    // Position 1-81 on a row (81: past the row's end).
    static int stateIndex(int row, int position, int colours, int cursor, int set) {
        return ((((row - 1) * (Columns + 1) + (position - 1)) * SgrStates + colours) *
                    CursorStates +
                cursor) *
                   SetStates +
               set;
    }
    int setOf(std::uint8_t glyph) const {
        return encoding_.encode(glyph).set == GlyphSet::LineDrawing ? LineDrawingSet : NormalSet;
    }
    int switchCost(int from, int to) const {
        if (from == to) {
            return 0;
        }
        return static_cast<int>(to == LineDrawingSet ? options_.lineDrawing.enter.size()
                                                     : options_.lineDrawing.exit.size());
    }
    static SgrColours coloursOf(int state) {
        return SgrColours{state / Backgrounds - 1, state % Backgrounds - 1};
    }
    static int stateOf(SgrColours colours) {
        return (colours.foreground + 1) * Backgrounds + colours.background + 1;
    }

    // The model's current colours as PC numbers (Unknown for the defaults).
    SgrColours sgrColoursOf(const testing::VtModel& model) const {
        SgrColours colours;
        for (int pc = 0; pc < 16; ++pc) {
            const testing::ShownColours shown =
                testing::coloursIn(options_.colourDepth, pc, pc & 7);
            if (shown.foreground == model.foreground() && shown.bold == model.bold()) {
                colours.foreground = pc;
            }
            if (pc < 8 && shown.background == model.background()) {
                colours.background = pc;
            }
        }
        return colours;
    }

    struct Target {
        std::uint8_t glyph;
        int foreground;
        int background;
        bool blank() const { return glyph == ' '; }
    };
    Target targetAt(int row, int column) const {
        const Cell cell = target_[cellIndex(row, column)];
        const bool hidden = (cell.attr & 0x80) != 0 && !blinkOn_;
        const bool blankLooking = cell.ch == 0x00 || cell.ch == 0xFF;
        return Target{hidden || blankLooking ? std::uint8_t{' '} : cell.ch, cell.attr & 15,
                      (cell.attr >> 4) & 7};
    }

    static int cursorPositionCost(int row, int column) {
        const int rowDigits = row >= 10 ? 2 : 1;
        const int columnDigits = column >= 10 ? 2 : 1;
        if (column == 1) {
            return row == 1 ? 3 : 3 + rowDigits;
        }
        return 4 + rowDigits + columnDigits;
    }
    static int countedControlCost(int count) { return count == 1 ? 3 : count < 10 ? 4 : 5; }

    // What it costs to bring the cursor to `column` from the given cursor state.
    int moveCost(int row, int column, int cursor) const {
        if (cursor == 0) {
            return 0;
        }
        if (cursor == Untouched && row == cursorRow_ && column == cursorColumn_) {
            return 0;
        }
        const int absolute = cursorPositionCost(row, column);
        if (cursor >= 1 && cursor <= FarBehind) {
            return std::min(absolute, countedControlCost(cursor));
        }
        return absolute;
    }

    // The cursor state after skipping one more cell.
    int afterSkip(int row, int column, int cursor) const {
        if (cursor == Untouched) {
            if (row != cursorRow_ || cursorColumn_ == 0) {
                return Untouched;
            }
            return column + 1 > cursorColumn_ ? std::min(column + 1 - cursorColumn_, FarBehind)
                                              : Untouched;
        }
        return cursor == Elsewhere ? Elsewhere : std::min(cursor + 1, FarBehind);
    }

    void relax(int to, int cost, int from, Step step, int count = 0) {
        Way& way = ways_[static_cast<std::size_t>(to)];
        if (cost < way.cost) {
            way = Way{cost, from, step, static_cast<std::uint8_t>(count)};
        }
    }

    // The longest run of blanks in one background from the column on.
    int blankRun(int row, int column, int background) const {
        int length = 0;
        while (column + length <= Columns) {
            const Target cell = targetAt(row, column + length);
            if (!cell.blank() || cell.background != background) {
                break;
            }
            ++length;
        }
        return length;
    }

    void solve() {
        ways_.assign(static_cast<std::size_t>(stateIndex(Rows + 1, 1, 0, 0, 0)), Way{});
        ways_[static_cast<std::size_t>(stateIndex(1, 1, startColours_, Untouched, NormalSet))]
            .cost = 0;
        const bool canErase = options_.backColourErase;
        for (int row = 1; row <= Rows; ++row) {
            for (int position = 1; position <= Columns + 1; ++position) {
                for (int colours = 0; colours < SgrStates; ++colours) {
                    for (int cursor = 0; cursor < CursorStates; ++cursor) {
                        for (int set = 0; set < SetStates; ++set) {
                            const int here = stateIndex(row, position, colours, cursor, set);
                            const int cost = ways_[static_cast<std::size_t>(here)].cost;
                            if (cost >= Infinite) {
                                continue;
                            }
                            if (position == Columns + 1) {
                                if (row < Rows) {
                                    const int next = cursor == Untouched ? Untouched : Elsewhere;
                                    relax(stateIndex(row + 1, 1, colours, next, set), cost, here,
                                          Step::NextRow);
                                }
                                continue;
                            }
                            step(row, position, colours, cursor, set, here, cost, canErase);
                        }
                    }
                }
            }
        }
    }

    void step(int row, int column, int colours, int cursor, int set, int here, int cost,
              bool canErase) {
        const Target cell = targetAt(row, column);
        if (!wrong_[cellIndex(row, column)]) {
            relax(stateIndex(row, column + 1, colours, afterSkip(row, column, cursor), set), cost,
                  here, Step::Skip);
        }
        const int moved = cost + moveCost(row, column, cursor);
        const int neededSet = setOf(cell.glyph);
        const int glyphBytes =
            static_cast<int>(encoding_.encode(cell.glyph).length) + switchCost(set, neededSet);
        const int after = column == Columns ? Elsewhere : 0;
        const SgrColours current = coloursOf(colours);
        // A blank may leave the foreground as it is or set any; a glyph needs its own.
        for (int foreground = -1; foreground < 16; ++foreground) {
            const int chosen = foreground < 0 ? current.foreground : foreground;
            if (!cell.blank() && chosen != cell.foreground) {
                continue;
            }
            if (foreground >= 0 && foreground == current.foreground) {
                continue;  // the same as leaving it
            }
            const int next = stateOf(SgrColours{chosen, cell.background});
            const int sgr = sgrCost_[static_cast<std::size_t>(colours * SgrStates + next)];
            relax(stateIndex(row, column + 1, next, after, neededSet), moved + sgr + glyphBytes,
                  here, Step::Write);
            if (canErase && cell.blank() && foreground < 0) {
                const int run = blankRun(row, column, cell.background);
                const bool lineEndIsTheScreens =
                    options_.eraseToLineEnd && options_.windowColumns == Columns;
                if (lineEndIsTheScreens && column + run == Columns + 1) {
                    relax(stateIndex(row, Columns + 1, next, Elsewhere, set), moved + sgr + 3, here,
                          Step::EraseLine);
                }
                if (options_.eraseCharacters) {
                    for (int count = 1; count <= run; ++count) {
                        relax(
                            stateIndex(row, column + count, next, std::min(count, FarBehind), set),
                            moved + sgr + countedControlCost(count), here, Step::Erase, count);
                    }
                }
            }
        }
    }

    struct Decoded {
        int row;
        int position;
        int colours;
        int cursor;
        int set;
    };
    static Decoded decode(int index) {
        Decoded d{};
        d.set = index % SetStates;
        index /= SetStates;
        d.cursor = index % CursorStates;
        index /= CursorStates;
        d.colours = index % SgrStates;
        index /= SgrStates;
        d.position = index % (Columns + 1) + 1;
        d.row = index / (Columns + 1) + 1;
        return d;
    }

    std::string replayPath() const {
        // The frame ends in the normal set: a path still in the other pays the way back.
        int best = -1;
        int bestCost = Infinite;
        for (int colours = 0; colours < SgrStates; ++colours) {
            for (int cursor = 0; cursor < CursorStates; ++cursor) {
                for (int set = 0; set < SetStates; ++set) {
                    const int end = stateIndex(Rows, Columns + 1, colours, cursor, set);
                    const int cost = ways_[static_cast<std::size_t>(end)].cost;
                    if (cost < Infinite && cost + switchCost(set, NormalSet) < bestCost) {
                        best = end;
                        bestCost = cost + switchCost(set, NormalSet);
                    }
                }
            }
        }
        std::vector<int> path;
        for (int at = best; at >= 0; at = ways_[static_cast<std::size_t>(at)].from) {
            path.push_back(at);
        }
        std::string out;
        Cursor cursor{cursorRow_, cursorColumn_};
        for (std::size_t i = path.size() - 1; i > 0; --i) {
            emit(decode(path[i]), ways_[static_cast<std::size_t>(path[i - 1])], cursor, out);
        }
        if (decode(best).set == LineDrawingSet) {
            out += options_.lineDrawing.exit;
        }
        return out;
    }

    // Where the cursor stands while the path is replayed: the bucket of a state says only how
    // far behind it is, up to FarBehind.
    struct Cursor {
        int row;
        int column;  // 0 when not known
    };

    void emit(const Decoded& from, const Way& way, Cursor& cursor, std::string& out) const {
        if (way.step == Step::None || way.step == Step::Skip || way.step == Step::NextRow) {
            return;
        }
        const int row = from.row;
        const int column = from.position;
        const bool behindOnRow = cursor.row == row && cursor.column != 0 && cursor.column < column;
        if (!(cursor.row == row && cursor.column == column)) {
            const int gap = column - cursor.column;
            if (behindOnRow && countedControlCost(gap) <= cursorPositionCost(row, column)) {
                out += "\x1b[";
                if (gap != 1) {
                    out += std::to_string(gap);
                }
                out += 'C';
            } else {
                out += "\x1b[";
                if (row != 1 || column != 1) {
                    out += std::to_string(row);
                }
                if (column != 1) {
                    out += ';' + std::to_string(column);
                }
                out += 'H';
            }
        }
        const Decoded to = decode(static_cast<int>(&way - ways_.data()));
        appendColourChange(out, options_.colourDepth, coloursOf(from.colours),
                           coloursOf(to.colours));
        switch (way.step) {
            case Step::Write:
                if (to.set != from.set) {
                    out += to.set == LineDrawingSet ? options_.lineDrawing.enter
                                                    : options_.lineDrawing.exit;
                }
                out += encoding_.encode(targetAt(row, column).glyph).text();
                cursor = Cursor{row, column == Columns ? 0 : column + 1};
                break;
            case Step::Erase:
                out += "\x1b[";
                if (way.count != 1) {
                    out += std::to_string(way.count);
                }
                out += 'X';
                cursor = Cursor{row, column};
                break;
            case Step::EraseLine:
                out += "\x1b[K";
                cursor = Cursor{row, column};
                break;
            default:
                break;
        }
    }

    const TextScreen::Page& target_;
    bool blinkOn_;
    RenderOptions options_;
    GlyphEncoding encoding_;
    bool everyCell_;
    std::array<bool, Rows * Columns> wrong_{};
    std::array<int, SgrStates * SgrStates> sgrCost_{};
    int startColours_ = 0;
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    std::vector<Way> ways_;
};

}  // namespace mensurator::bench

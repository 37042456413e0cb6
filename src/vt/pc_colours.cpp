/*
 * Writes the SGR sequences that move the terminal from one pair of PC colours to another.
 * appendColourChange() compares the two pairs and lets addForeground() and addBackground() put
 * their parameters into one shared SgrParameters, which opens the sequence at the first parameter
 * and closes it when destroyed. For 256-colour terminals the parameters come from a table of
 * nearest palette entries worked out at compile time.
 */
#include "vt/pc_colours.hpp"

#include <array>
#include <charconv>

#include "console/pc_palette.hpp"

namespace mensurator {

namespace {

constexpr int BrightBit = 8;

// The xterm 256-colour palette above the sixteen themed entries: a 6x6x6 cube from entry 16
// and a grey ramp of 24 from entry 232.
constexpr std::array<int, 6> CubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int CubeStart = 16;
constexpr int GreyStart = 232;
constexpr int GreySteps = 24;

constexpr int squared(int value) {
    return value * value;
}

constexpr int distance(Rgb colour, int red, int green, int blue) {
    return squared(colour.red - red) + squared(colour.green - green) + squared(colour.blue - blue);
}

// The comparison is strict, so a tie keeps the darker level: 115 lies 20 from both 95 and 135 and
// gives level 1, while 170 gives level 3 (175).
constexpr int nearestCubeLevel(int value) {
    int best = 0;
    for (int level = 1; level < static_cast<int>(CubeLevels.size()); ++level) {
        if (squared(CubeLevels[static_cast<std::size_t>(level)] - value) <
            squared(CubeLevels[static_cast<std::size_t>(best)] - value)) {
            best = level;
        }
    }
    return best;
}

// The squared distance is a sum over the channels, so picking each channel's nearest level gives
// the nearest cube entry. Levels 3, 1, 0 make 16 + 108 + 6 = 130. A grey replaces it only when
// strictly closer; step 8 is grey 88, entry 240.
constexpr int nearestEntry(Rgb colour) {
    const int red = nearestCubeLevel(colour.red);
    const int green = nearestCubeLevel(colour.green);
    const int blue = nearestCubeLevel(colour.blue);
    int best = CubeStart + 36 * red + 6 * green + blue;
    int bestDistance = distance(colour, CubeLevels[static_cast<std::size_t>(red)],
                                CubeLevels[static_cast<std::size_t>(green)],
                                CubeLevels[static_cast<std::size_t>(blue)]);
    for (int step = 0; step < GreySteps; ++step) {
        const int grey = 8 + 10 * step;
        if (distance(colour, grey, grey, grey) < bestDistance) {
            best = GreyStart + step;
            bestDistance = distance(colour, grey, grey, grey);
        }
    }
    return best;
}

constexpr std::array<int, 16> makePaletteEntries() {
    std::array<int, 16> entries{};
    for (std::size_t pc = 0; pc < entries.size(); ++pc) {
        entries[pc] = nearestEntry(PcRgb[pc]);
    }
    return entries;
}
constexpr std::array<int, 16> PaletteEntryOf = makePaletteEntries();
static_assert(PaletteEntryOf[6] == 130, "brown is the cube's (175, 95, 0)");
static_assert(PaletteEntryOf[8] == 240 && PaletteEntryOf[7] == 248, "greys from the ramp");

// Unknown is -1, whose bits are all set, so without the sign test it would count as bright,
// although bold is off after SGR 0.
bool isBright(int pc) {
    return pc >= 0 && (pc & BrightBit) != 0;
}

// The parameters of one SGR sequence, joined by ';'.
class SgrParameters {
  public:
    explicit SgrParameters(std::string& out) : out_(out) {}
    ~SgrParameters() {
        if (any_) {
            out_ += 'm';
        }
    }
    // A copy would append a second 'm' from its own destructor.
    SgrParameters(const SgrParameters&) = delete;
    SgrParameters& operator=(const SgrParameters&) = delete;

    // The value must fit in four characters; colour channels and palette entries need at most
    // three.
    void add(int value) {
        out_ += any_ ? ";" : "\x1b[";
        any_ = true;
        char digits[4];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        out_.append(digits, result.ptr);
    }

  private:
    std::string& out_;
    bool any_ = false;
};

constexpr int ForegroundBase = 30;
constexpr int BrightForegroundBase = 90;
constexpr int BackgroundBase = 40;
constexpr int Bold = 1;
constexpr int NormalIntensity = 22;
constexpr int ExtendedForeground = 38;
constexpr int ExtendedBackground = 48;
constexpr int PaletteColour = 5;
constexpr int DirectColour = 2;

// pc indexes the colour tables directly, so it must be a real colour from 0 to 15, not one of the
// negative markers.
void addExtended(SgrParameters& sgr, int selector, ColourDepth depth, int pc) {
    sgr.add(selector);
    if (depth == ColourDepth::Palette256) {
        sgr.add(PaletteColour);
        sgr.add(PaletteEntryOf[static_cast<std::size_t>(pc)]);
        return;
    }
    const Rgb rgb = PcRgb[static_cast<std::size_t>(pc)];
    sgr.add(DirectColour);
    sgr.add(rgb.red);
    sgr.add(rgb.green);
    sgr.add(rgb.blue);
}

void addForeground(SgrParameters& sgr, ColourDepth depth, int from, int to) {
    switch (depth) {
        case ColourDepth::Eight:
            // Bold brightens the foreground on nearly every terminal with eight colours.
            if (isBright(to) != isBright(from)) {
                sgr.add(isBright(to) ? Bold : NormalIntensity);
            }
            // Unknown & 7 is 7, so without the sign test a change from Unknown to colour 7 would
            // send nothing. From 4 to 12 only bold is sent, as the low bits agree; from Unknown to
            // 12 it is 1;31.
            if (from < 0 || (from & 7) != (to & 7)) {
                sgr.add(ForegroundBase + ansiColour(to & 7));
            }
            return;
        case ColourDepth::Sixteen: {
            // The swap keeps the bright bit: PC 12 becomes ANSI 9 and is sent as 91.
            const int ansi = ansiColour(to);
            sgr.add(ansi < BrightBit ? ForegroundBase + ansi
                                     : BrightForegroundBase + (ansi - BrightBit));
            return;
        }
        case ColourDepth::Palette256:
        case ColourDepth::Direct:
            addExtended(sgr, ExtendedForeground, depth, to);
            return;
    }
}

void addBackground(SgrParameters& sgr, ColourDepth depth, int to) {
    if (depth == ColourDepth::Eight || depth == ColourDepth::Sixteen) {
        sgr.add(BackgroundBase + ansiColour(to));
        return;
    }
    addExtended(sgr, ExtendedBackground, depth, to);
}

}  // namespace

SgrColours appendColourChange(std::string& out, ColourDepth depth, SgrColours from, SgrColours to) {
    SgrColours after = from;
    SgrParameters sgr(out);
    // With AnyForeground the result keeps the old foreground, which the terminal still has, so the
    // next visible character is compared with the true state. From 7 on 0 to any on 1, at sixteen
    // colours, only 44 is sent and 7 on 1 is returned.
    if (to.foreground != SgrColours::AnyForeground && to.foreground != from.foreground) {
        addForeground(sgr, depth, from.foreground, to.foreground);
        after.foreground = to.foreground;
    }
    if (to.background != from.background) {
        addBackground(sgr, depth, to.background);
        after.background = to.background;
    }
    return after;
}

}  // namespace mensurator

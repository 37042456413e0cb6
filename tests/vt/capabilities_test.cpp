/*
 * Checks how a terminal's abilities are worked out from plain data: the TERM name, COLORTERM, the
 * codeset, the terminfo entry and the user's settings. The capability tests fill a
 * CapabilitySources by hand, so they do not depend on the terminal they run in. Small helpers take
 * such a value, change one thing and hand it back, and can therefore be nested. capabilitiesFrom
 * then settles colour depth, charset, line drawing and the rest. The last tests cover the settings
 * taken from environment variables and the complaints about values that are not understood.
 */
#include "vt/capabilities.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace mensurator {
namespace {

// Parameterised cases are named by what they probe.
struct NamedByCase {
    // A template, so that it serves any case type with a name member. GoogleTest wants these names
    // unique within a suite and made of letters, digits and underscores.
    template <typename Info>
    std::string operator()(const Info& testCase) const {
        return testCase.param.name;
    }
};

// A capable entry to start from; a test then changes the fields it is about. A count of -1 stands
// for an entry without colours. acsChars holds pairs, so qq says that the line character q is sent
// as q.
TerminfoEntry xtermLike(int colours) {
    TerminfoEntry entry;
    entry.hasCursorAddress = true;
    entry.colours = colours;
    entry.backColourErase = true;
    entry.hasEraseCharacters = true;
    entry.hasEraseToLineEnd = true;
    entry.acsChars = "jjkkllmmqqxx";
    entry.enterAcs = "\x1b(0";
    entry.exitAcs = "\x1b(B";
    return entry;
}

// An entry of {} means that terminfo has nothing on the terminal. COLORTERM and the settings keep
// their defaults until one of the helpers or the test itself sets them.
CapabilitySources sourcesFor(std::string term, std::optional<TerminfoEntry> entry) {
    CapabilitySources sources;
    sources.terminalName = std::move(term);
    sources.codeset = "UTF-8";
    sources.terminfo = std::move(entry);
    return sources;
}

struct DepthCase {
    const char* name;
    CapabilitySources sources;
    ColourDepth expected;
};

class ColourDepthTest : public ::testing::TestWithParam<DepthCase> {};

// The entry's count gives the starting point: -1 and 8 come out as Eight, 16 and 88 as Sixteen,
// 256 as the palette and 1 << 24 as direct colour. The flag, COLORTERM, the terminal's name and
// the settings can then shift it.
TEST_P(ColourDepthTest, ComesFromTerminfoColorTermAndTheUsersChoice) {
    EXPECT_EQ(capabilitiesFrom(GetParam().sources).colourDepth, GetParam().expected);
}

CapabilitySources withColourTerm(CapabilitySources sources, std::string colourTerm) {
    sources.colourTerm = std::move(colourTerm);
    return sources;
}

// Asks for the terminal's own palette to be kept. As the cases show, this lowers a greater depth
// to Sixteen but does not raise eight colours.
CapabilitySources keepingPalette(CapabilitySources sources) {
    sources.settings.keepTerminalPalette = true;
    return sources;
}

TerminfoEntry withRgbFlag(TerminfoEntry entry) {
    entry.directColour = true;
    return entry;
}

// COLORTERM counts as truecolor or 24bit; the value rxvt leaves the entry's 256 colours as they
// are. The Linux console goes by its name, so that neither its count of 8 nor truecolor decides.
// With 256 colours and 24bit the depth would be direct, and the kept palette brings it down to
// Sixteen.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourDepthTest,
    ::testing::Values(
        DepthCase{"EightColourEntry", sourcesFor("xterm", xtermLike(8)), ColourDepth::Eight},
        DepthCase{"EntryWithoutColours", sourcesFor("vt100", xtermLike(-1)), ColourDepth::Eight},
        DepthCase{"SixteenColourEntry", sourcesFor("xterm-16color", xtermLike(16)),
                  ColourDepth::Sixteen},
        DepthCase{"EightyEightColoursCountAsSixteen", sourcesFor("rxvt-unicode", xtermLike(88)),
                  ColourDepth::Sixteen},
        DepthCase{"PaletteEntry", sourcesFor("xterm-256color", xtermLike(256)),
                  ColourDepth::Palette256},
        DepthCase{"DirectColourCount", sourcesFor("xterm-direct", xtermLike(1 << 24)),
                  ColourDepth::Direct},
        DepthCase{"RgbFlag", sourcesFor("tmux-256color", withRgbFlag(xtermLike(256))),
                  ColourDepth::Direct},
        DepthCase{"ColorTermTruecolor",
                  withColourTerm(sourcesFor("xterm", xtermLike(8)), "truecolor"),
                  ColourDepth::Direct},
        DepthCase{"ColorTerm24bit", withColourTerm(sourcesFor("xterm", xtermLike(8)), "24bit"),
                  ColourDepth::Direct},
        DepthCase{"OtherColorTermIgnored",
                  withColourTerm(sourcesFor("xterm-256color", xtermLike(256)), "rxvt"),
                  ColourDepth::Palette256},
        DepthCase{"LinuxConsoleUsesItsSixteen",
                  withColourTerm(sourcesFor("linux", xtermLike(8)), "truecolor"),
                  ColourDepth::Sixteen},
        DepthCase{"TerminalPaletteKeptOverDirect",
                  keepingPalette(withColourTerm(sourcesFor("xterm", xtermLike(256)), "24bit")),
                  ColourDepth::Sixteen},
        DepthCase{"TerminalPaletteKeptOnEightColours",
                  keepingPalette(sourcesFor("xterm", xtermLike(8))), ColourDepth::Eight}),
    NamedByCase{});

// The depth from TERM, COLORTERM and the entry's colours and flags, as the table of the
// terminals tried says: an inherited COLORTERM lifts no multiplexer to direct colour (screen
// 4 has none and drops the codes), tmux has it only where its entry says RGB or Tc.
struct DepthRow {
    const char* name;
    const char* term;
    const char* colourTerm;
    int colours;
    bool rgbOrTc;
    ColourDepth expected;
};

class DepthTableTest : public ::testing::TestWithParam<DepthRow> {};

TEST_P(DepthTableTest, WeighsColorTermAgainstTerm) {
    const DepthRow& row = GetParam();
    TerminfoEntry entry = xtermLike(row.colours);
    // Set for either value, so that the row decides and not the default of the entry.
    entry.directColour = row.rgbOrTc;
    EXPECT_EQ(
        capabilitiesFrom(withColourTerm(sourcesFor(row.term, entry), row.colourTerm)).colourDepth,
        row.expected);
}

// Rows that differ in one thing are best read together. With truecolor and 256 colours,
// tmux-256color stays at the palette while xterm-256color goes to direct colour; the same tmux row
// with the flag set is direct as well. tmux-direct gets there by its count alone, with neither
// flag nor COLORTERM.
INSTANTIATE_TEST_SUITE_P(
    Rows, DepthTableTest,
    ::testing::Values(
        DepthRow{"ScreenWithInheritedTruecolor", "screen", "truecolor", 8, false,
                 ColourDepth::Eight},
        DepthRow{"Screen16WithInheritedTruecolor", "screen-16color", "truecolor", 16, false,
                 ColourDepth::Sixteen},
        DepthRow{"Screen256WithInherited24bit", "screen-256color", "24bit", 256, false,
                 ColourDepth::Palette256},
        DepthRow{"ScreenXtermWithInheritedTruecolor", "screen.xterm-256color", "truecolor", 256,
                 false, ColourDepth::Palette256},
        DepthRow{"TmuxWithInheritedTruecolor", "tmux-256color", "truecolor", 256, false,
                 ColourDepth::Palette256},
        DepthRow{"TmuxWhoseEntrySaysRgbOrTc", "tmux-256color", "truecolor", 256, true,
                 ColourDepth::Direct},
        DepthRow{"TmuxRgbWithoutColorTerm", "tmux-256color", "", 256, true, ColourDepth::Direct},
        DepthRow{"TmuxDirectEntry", "tmux-direct", "", 1 << 24, false, ColourDepth::Direct},
        DepthRow{"ScreenWithoutColorTerm", "screen", "", 8, false, ColourDepth::Eight},
        DepthRow{"XtermWithTruecolor", "xterm-256color", "truecolor", 256, false,
                 ColourDepth::Direct},
        DepthRow{"KittyWithTruecolor", "xterm-kitty", "truecolor", 256, false, ColourDepth::Direct},
        DepthRow{"RxvtWith24bit", "rxvt-unicode-256color", "24bit", 256, false,
                 ColourDepth::Direct},
        DepthRow{"LinuxWithTruecolor", "linux", "truecolor", 8, false, ColourDepth::Sixteen}),
    NamedByCase{});

// Programs inside a multiplexer can inherit the COLORTERM of the terminal around it, which is why
// the depth rules have to tell multiplexers apart.
TEST(Capabilities, TmuxAndScreenAreMultiplexersByTheirNames) {
    for (const char* term :
         {"screen", "screen-256color", "screen.xterm-256color", "tmux", "tmux-256color"}) {
        EXPECT_TRUE(capabilitiesFrom(sourcesFor(term, xtermLike(8))).insideMultiplexer) << term;
    }
    // The name xterm-screen shows that the word has to stand at the beginning; finding it further
    // along is not enough.
    for (const char* term : {"xterm", "linux", "rxvt-unicode", "st-256color", "xterm-screen"}) {
        EXPECT_FALSE(capabilitiesFrom(sourcesFor(term, xtermLike(8))).insideMultiplexer) << term;
    }
}

struct CharsetCase {
    const char* name;
    const char* codeset;
    bool forceUtf8;
    Charset expected;
};

class CharsetTest : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(CharsetTest, ComesFromTheLocaleUnlessUtf8IsForced) {
    // The entry is the same for all cases, so only the codeset's name and the setting can sway the
    // result.
    CapabilitySources sources = sourcesFor("xterm", xtermLike(16));
    sources.codeset = GetParam().codeset;
    sources.settings.forceUtf8 = GetParam().forceUtf8;
    EXPECT_EQ(capabilitiesFrom(sources).charset, GetParam().expected);
}

// ANSI_X3.4-1968 is what glibc calls the codeset of the plain C locale. UTF-8 is recognised in
// small letters and without its dash too. KOI8-R and an empty name both fall back to ASCII, so a
// codeset that is not known costs the special characters and not the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharsetTest,
    ::testing::Values(CharsetCase{"Utf8", "UTF-8", false, Charset::Utf8},
                      CharsetCase{"Utf8LowercaseWithoutDash", "utf8", false, Charset::Utf8},
                      CharsetCase{"CLocale", "ANSI_X3.4-1968", false, Charset::Ascii},
                      CharsetCase{"Latin1", "ISO-8859-1", false, Charset::Latin1},
                      CharsetCase{"Latin9", "ISO-8859-15", false, Charset::Latin9},
                      CharsetCase{"OtherEightBitSetAsAscii", "KOI8-R", false, Charset::Ascii},
                      CharsetCase{"EmptyCodesetAsAscii", "", false, Charset::Ascii},
                      CharsetCase{"ForcedOverCLocale", "ANSI_X3.4-1968", true, Charset::Utf8}),
    NamedByCase{});

TEST(Capabilities, NoEntryMeansTheCursorCannotBeAddressed) {
    // The terminal's name comes through even without an entry, so that a caller can still say
    // which terminal it was.
    const TerminalCapabilities capabilities = capabilitiesFrom(sourcesFor("nonesuch", {}));
    EXPECT_FALSE(capabilities.canAddressCursor);
    EXPECT_EQ(capabilities.terminalName, "nonesuch");
}

TEST(Capabilities, EntryWithoutCupCannotAddressTheCursor) {
    TerminfoEntry dumb;
    // Here an entry exists, and the lack of cursor addressing alone rules the terminal out.
    dumb.hasCursorAddress = false;
    EXPECT_FALSE(capabilitiesFrom(sourcesFor("dumb", dumb)).canAddressCursor);
}

TEST(Capabilities, EraseAndLineDrawingComeFromTheEntry) {
    const TerminalCapabilities capabilities = capabilitiesFrom(sourcesFor("xterm", xtermLike(8)));
    EXPECT_TRUE(capabilities.canAddressCursor);
    EXPECT_TRUE(capabilities.backColourErase);
    EXPECT_TRUE(capabilities.eraseCharacters);
    EXPECT_TRUE(capabilities.eraseToLineEnd);
    EXPECT_TRUE(capabilities.lineDrawing.available());
    EXPECT_EQ(capabilities.lineDrawing.glyphFor('q'), 'q');
    // The pairs of the entry hold no n, and a line character without a pair answers with a null
    // character.
    EXPECT_EQ(capabilities.lineDrawing.glyphFor('n'), '\0');
    EXPECT_FALSE(capabilities.linuxConsole);
}

TEST(Capabilities, LinuxConsoleByItsName) {
    // As with the multiplexers, a suffix behind the name makes no difference.
    EXPECT_TRUE(capabilitiesFrom(sourcesFor("linux", xtermLike(8))).linuxConsole);
    EXPECT_TRUE(capabilitiesFrom(sourcesFor("linux-16color", xtermLike(16))).linuxConsole);
}

// In terminfo, smacs switches to the line-drawing set and rmacs back again, while acsc tells which
// byte to send for each line character.
struct LineDrawingCase {
    const char* name;
    const char* acsc;
    const char* smacs;
    const char* rmacs;
    bool available;
    char horizontal;  // what 'q' maps to
};

class LineDrawingTest : public ::testing::TestWithParam<LineDrawingCase> {};

TEST_P(LineDrawingTest, TakesOnlyWhatIsSafeToSend) {
    // The enabling switch is not set in this test, and cases still end with line drawing
    // available: only the enter and exit switches are required.
    TerminfoEntry entry = xtermLike(8);
    entry.acsChars = GetParam().acsc;
    entry.enterAcs = GetParam().smacs;
    entry.exitAcs = GetParam().rmacs;
    const LineDrawing drawing = capabilitiesFrom(sourcesFor("t", entry)).lineDrawing;
    // Checked apart, because a single pair can be lost while line drawing as a whole stays
    // available, as with the eight-bit target.
    EXPECT_EQ(drawing.available(), GetParam().available);
    EXPECT_EQ(drawing.glyphFor('q'), GetParam().horizontal);
}

// The acsc text is read in pairs: in qRxx, q is sent as R and x as x. An odd character at the end
// is left out, and a target above 0x7F loses its own pair only. Both switches are needed, since
// without rmacs the terminal would be left in the line-drawing set. The literal after 9b is split
// because a hex escape takes in all the hex digits that follow and would swallow the 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineDrawingTest,
    ::testing::Values(
        LineDrawingCase{"ShiftOutStyle", "qqxx", "\x0e", "\x0f", true, 'q'},
        LineDrawingCase{"RemappedLetter", "qRxx", "\x1b(0", "\x1b(B", true, 'R'},
        LineDrawingCase{"OddLengthKeepsWholePairs", "qqx", "\x1b(0", "\x1b(B", true, 'q'},
        LineDrawingCase{"EightBitTargetDropped", "q\xc4xx", "\x1b(0", "\x1b(B", true, '\0'},
        LineDrawingCase{"NoSmacs", "qqxx", "", "\x1b(B", false, '\0'},
        LineDrawingCase{"NoRmacs", "qqxx", "\x1b(0", "", false, '\0'},
        LineDrawingCase{"SwitchWithC1ByteRefused", "qqxx",
                        "\x9b"
                        "11m",
                        "\x1b(B", false, '\0'}),
    NamedByCase{});

// What is sent of an entry's switches: the control sequences alone, terminfo's padding
// taken out (as ncurses' tputs waits it out); a switch holding anything else is not used.
struct SwitchCase {
    const char* name;
    const char* enacs;
    const char* smacs;
    const char* rmacs;
    const char* sentEnable;  // nullptr: no line drawing at all
    const char* sentEnter;
    const char* sentExit;
};

class SwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchTest, SendsOnlyControlSequencesWithoutPadding) {
    TerminfoEntry entry = xtermLike(8);
    entry.enableAcs = GetParam().enacs;
    entry.enterAcs = GetParam().smacs;
    entry.exitAcs = GetParam().rmacs;
    const LineDrawing drawing = capabilitiesFrom(sourcesFor("t", entry)).lineDrawing;
    // One bad switch takes all three with it. The joined text must be empty, so that no half of a
    // pair is left over to be sent.
    if (GetParam().sentEnable == nullptr) {
        EXPECT_FALSE(drawing.available());
        EXPECT_EQ(drawing.enable + drawing.enter + drawing.exit, "");
        // The expected strings end here, as a null pointer must not reach the string comparison
        // below.
        return;
    }
    EXPECT_EQ(drawing.enable, GetParam().sentEnable);
    EXPECT_EQ(drawing.enter, GetParam().sentEnter);
    EXPECT_EQ(drawing.exit, GetParam().sentExit);
}

// Padding is $<number>, with an optional fraction and the marks * and / behind it, so \x1b(0$<2>
// is sent as \x1b(0. Padding that is malformed, unclosed or inside a sequence is refused, not
// removed. What remains must be whole sequences or the shift characters \x0e and \x0f: a sequence
// cut short, letters behind one, a line end, a stray control or an eight-bit byte each cost the
// entry its line drawing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchTest,
    ::testing::Values(
        // vt220, vt420, vt510, vt520, dec-vt220, wsvt25 and more.
        SwitchCase{"Vt220Padding", "\x1b)0", "\x1b(0$<2>", "\x1b(B$<4>", "\x1b)0", "\x1b(0",
                   "\x1b(B"},
        SwitchCase{"EveryPaddingForm", "$<1.5*/>\x1b)0", "$<.5>\x1b(0$<10*>", "\x1b(B$<3/>",
                   "\x1b)0", "\x1b(0", "\x1b(B"},
        SwitchCase{"ShiftOutAndCsi", "\x1b[11m", "\x0e", "\x0f", "\x1b[11m", "\x0e", "\x0f"},
        SwitchCase{"OnlyPaddingIsNoSwitch", "", "$<2>", "\x1b(B", nullptr, "", ""},
        SwitchCase{"MalformedPaddingRefused", "", "\x1b(0$<x>", "\x1b(B", nullptr, "", ""},
        SwitchCase{"UnclosedPaddingRefused", "", "\x1b(0$<2", "\x1b(B", nullptr, "", ""},
        SwitchCase{"PaddingMarkInASequenceRefused", "", "\x1b($<\x1b[5m", "\x1b(B", nullptr, "",
                   ""},
        SwitchCase{"TextRefused", "", "\x1b(0abc", "\x1b(B", nullptr, "", ""},
        SwitchCase{"CursorMotionRefused", "", "\x1b(0", "\x1b(B\r\n", nullptr, "", ""},
        SwitchCase{"CutSequenceRefused", "", "\x1b(", "\x1b(B", nullptr, "", ""},
        SwitchCase{"DamagedEnableRefused", "\x1b)0\x07", "\x1b(0", "\x1b(B", nullptr, "", ""},
        SwitchCase{"EightBitRefused", "", "\x1b(0", "\x1b(\xc2", nullptr, "", ""}),
    NamedByCase{});

TEST(Capabilities, PaddedDeviceAttributesRequestStillAsksTheTerminal) {
    TerminfoEntry entry = xtermLike(8);
    // With the padding taken out this is the plain request \x1b[c, which counts. The second
    // string, with its > sign, is a different request and does not.
    entry.deviceAttributesRequest = "\x1b[c$<5>";
    EXPECT_TRUE(capabilitiesFrom(sourcesFor("t", entry)).answersDeviceAttributes);
    entry.deviceAttributesRequest = "\x1b[>c";
    EXPECT_FALSE(capabilitiesFrom(sourcesFor("t", entry)).answersDeviceAttributes);
}

EnvironmentLookup lookupIn(const std::map<std::string, std::string>& variables) {
    // The map is captured by reference and the returned text belongs to it, so the map has to
    // outlive the lookup and must not change while a result is in use. A name that is not there
    // gives a null pointer, as getenv does.
    return [&variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

TEST(Settings, EnvironmentVariablesSetToOneTurnTheSettingsOn) {
    const std::map<std::string, std::string> variables = {{"MENSURATOR_UTF8", "1"},
                                                          {"MENSURATOR_TERMINAL_PALETTE", "0"}};
    const EnvironmentLookup environment = lookupIn(variables);
    const TerminalSettings settings = settingsWithEnvironment({}, environment);
    EXPECT_TRUE(settings.forceUtf8);
    EXPECT_FALSE(settings.keepTerminalPalette);
    // The palette variable is 0, yet a setting that came in as true stays true: the environment
    // turns settings on and does not turn them off.
    EXPECT_TRUE(settingsWithEnvironment({false, true}, environment).keepTerminalPalette);
}

// A value that is neither a yes nor a no is not understood; it leaves the setting off and brings a
// complaint.
struct YesNoCase {
    const char* name;
    const char* value;  // nullptr: unset
    bool on;
    bool understood;
};

class SwitchVariableTest : public ::testing::TestWithParam<YesNoCase> {};

TEST_P(SwitchVariableTest, TakesTheUsualWordsAndSaysWhenItDoesNot) {
    std::map<std::string, std::string> variables;
    // Unset and empty are separate cases, and only the unset one leaves the variable out of the
    // map. Both count as off and understood.
    if (GetParam().value != nullptr) {
        variables["MENSURATOR_UTF8"] = GetParam().value;
    }
    const EnvironmentLookup environment = lookupIn(variables);
    EXPECT_EQ(settingsWithEnvironment({}, environment).forceUtf8, GetParam().on);
    const std::vector<std::string> complaints = environmentComplaints(environment);
    // No other variable is ever in the map, so a complaint can only come from this one, and its
    // absence means that the value was understood.
    EXPECT_EQ(complaints.empty(), GetParam().understood);
    for (const std::string& complaint : complaints) {
        // A backward search from position 0 can match nowhere but at the start, so this tests for
        // a prefix.
        EXPECT_EQ(complaint.rfind("MENSURATOR_UTF8=", 0), 0U) << complaint;
        EXPECT_NE(complaint.find("1, yes, true or on"), std::string::npos) << complaint;
        for (const char c : complaint) {
            // The complaint shows the user's value, so control characters in it have to come out
            // escaped. Bytes from 0x80 up fail as well: they are negative where char is signed and
            // above 0x7F where it is not.
            EXPECT_TRUE(c >= ' ' && c < 0x7F) << "a control reaches the terminal: " << complaint;
        }
    }
}

// Capitals make no difference, but the value has to match as a whole: yes with a blank behind it
// is not understood. For the setting itself a wrong value acts like a no, and only the complaint
// tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Values, SwitchVariableTest,
    ::testing::Values(YesNoCase{"Unset", nullptr, false, true}, YesNoCase{"Empty", "", false, true},
                      YesNoCase{"One", "1", true, true}, YesNoCase{"Yes", "yes", true, true},
                      YesNoCase{"True", "TRUE", true, true}, YesNoCase{"On", "On", true, true},
                      YesNoCase{"Zero", "0", false, true}, YesNoCase{"No", "no", false, true},
                      YesNoCase{"False", "false", false, true},
                      YesNoCase{"Off", "OFF", false, true},
                      YesNoCase{"Maybe", "maybe", false, false},
                      YesNoCase{"Two", "2", false, false},
                      YesNoCase{"YesWithBlank", "yes ", false, false},
                      YesNoCase{"ControlsShownEscaped", "\x1b[2J\x7f", false, false}),
    NamedByCase{});

}  // namespace
}  // namespace mensurator

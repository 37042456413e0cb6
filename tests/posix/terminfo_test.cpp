#include "posix/terminfo.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "posix/capability_sources.hpp"
#include "posix/terminfo_fixture.hpp"

namespace mensurator {
namespace {

using testing::CompiledTestEntry;

CapabilitySources sourcesFor(std::string term, std::optional<TerminfoEntry> entry) {
    CapabilitySources sources;
    sources.terminalName = std::move(term);
    sources.codeset = "UTF-8";
    sources.terminfo = std::move(entry);
    return sources;
}

TEST(Terminfo, CompiledEntryIsRead) {
    const std::optional<TerminfoEntry> entry = terminfoFromCompiled(CompiledTestEntry);
    ASSERT_TRUE(entry.has_value());
    EXPECT_TRUE(entry->hasCursorAddress);
    EXPECT_EQ(entry->colours, 256);
    EXPECT_TRUE(entry->directColour);  // Tc
    EXPECT_TRUE(entry->backColourErase);
    EXPECT_TRUE(entry->hasEraseCharacters);
    EXPECT_TRUE(entry->hasEraseToLineEnd);
    EXPECT_EQ(entry->acsChars, "jjkkllmmqqxx");
    EXPECT_EQ(entry->enterAcs, "\x1b(0");
    EXPECT_EQ(entry->exitAcs, "\x1b(B");
}

// Where the test entry's parts end, from its header (terminfo(5)): the 12-byte header, 49
// bytes of names, 29 booleans (ending on an even offset), 14 numbers and 147 string offsets of
// two bytes each, then a string table of 51 bytes; after a byte to an even offset, the
// extended header of five numbers, then the extended part (Tc).
constexpr std::size_t LegacyEnd = 12 + 49 + 29 + 2 * 14 + 2 * 147 + 51;
constexpr std::size_t ExtendedHeaderEnd = LegacyEnd + 1 + 2 * 5;

// What a cut of the entry gives: nothing while its standard part is cut; that part alone
// while the extended header is; nothing again once the header promises more than there is.
TEST(Terminfo, EveryTruncationGivesNothingOrTheStandardPartAlone) {
    ASSERT_EQ(CompiledTestEntry.size(), ExtendedHeaderEnd + 7);
    for (std::size_t length = 0; length < CompiledTestEntry.size(); ++length) {
        const std::optional<TerminfoEntry> entry =
            terminfoFromCompiled(CompiledTestEntry.substr(0, length));
        if (length < LegacyEnd || length >= ExtendedHeaderEnd) {
            EXPECT_FALSE(entry.has_value()) << "cut at " << length;
            continue;
        }
        ASSERT_TRUE(entry.has_value()) << "cut at " << length;
        EXPECT_TRUE(entry->hasCursorAddress) << "cut at " << length;
        EXPECT_EQ(entry->colours, 256) << "cut at " << length;
        EXPECT_FALSE(entry->directColour) << "cut at " << length << ": Tc is extended";
        EXPECT_TRUE(entry->backColourErase) << "cut at " << length;
        EXPECT_TRUE(entry->hasEraseCharacters) << "cut at " << length;
        EXPECT_TRUE(entry->hasEraseToLineEnd) << "cut at " << length;
        EXPECT_EQ(entry->acsChars, "jjkkllmmqqxx") << "cut at " << length;
        EXPECT_EQ(entry->enterAcs, "\x1b(0") << "cut at " << length;
        EXPECT_EQ(entry->exitAcs, "\x1b(B") << "cut at " << length;
        // Whatever survived still builds capabilities: no direct colour without Tc.
        EXPECT_EQ(capabilitiesFrom(sourcesFor("cut", entry)).colourDepth, ColourDepth::Palette256)
            << "cut at " << length;
    }
}

TEST(Terminfo, GarbageIsNoEntry) {
    EXPECT_FALSE(terminfoFromCompiled("").has_value());
    EXPECT_FALSE(terminfoFromCompiled("not a terminfo entry at all").has_value());
    std::string corrupted(CompiledTestEntry);
    corrupted[0] = '\x7f';  // the magic number
    EXPECT_FALSE(terminfoFromCompiled(corrupted).has_value());
}

TEST(Terminfo, NamesOutsideTheDatabaseAreNotLookedUp) {
    const std::vector<std::filesystem::path> system = {"/usr/share/terminfo"};
    EXPECT_FALSE(terminfoFor("", system).has_value());
    EXPECT_FALSE(terminfoFor("../../etc/passwd", system).has_value());
    EXPECT_FALSE(terminfoFor("no-such-terminal-anywhere", system).has_value());
}

TEST(Sources, UnknownTerminalIsNoEntry) {
    const std::map<std::string, std::string> variables = {{"TERM", "no-such-terminal-anywhere"}};
    const EnvironmentLookup environment = [&](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
    const CapabilitySources sources = readCapabilitySources(environment, {});
    EXPECT_EQ(sources.terminalName, "no-such-terminal-anywhere");
    EXPECT_FALSE(sources.terminfo.has_value());
    EXPECT_FALSE(capabilitiesFrom(sources).canAddressCursor);
}

}  // namespace
}  // namespace mensurator

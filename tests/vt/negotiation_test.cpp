/*
 * Plays a terminal's side of the capability exchange against TerminalNegotiation, with hand-made
 * replies and made-up times instead of a real terminal. The opening request asks for the device
 * attributes, and take() turns each reply into a Finding: the text to send next, the modes that
 * may be switched, and whether synchronized output and the kitty flags were confirmed. A first
 * attributes reply of VT220 class brings on the probes, and the next one closes the batch. The
 * negotiation remembers how far it has got, so the order of the replies decides what each one
 * means.
 */
#include "vt/negotiation.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace mensurator {
namespace {

using Kind = TerminalReply::Kind;
using Finding = TerminalNegotiation::Finding;

TerminalReply attributes(int first) {
    return {Kind::DeviceAttributes, first, 0};
}
// The reply holds the state before the number, the reverse of these parameters: mode(2026, 2)
// becomes {ModeReport, 2, 2026}.
TerminalReply mode(int number, int state) {
    return {Kind::ModeReport, state, number};
}
// The flags are zero on purpose: the cases below expect support to be found from the answer
// itself, even with no flag set.
const TerminalReply KittyAnswer{Kind::KittyFlags, 0, 0};
const Clock::time_point At{};

Finding switching(std::initializer_list<HostMode> modes, bool synchronized = false) {
    return Finding{"", modesOf(modes), synchronized, false};
}

struct ReplyCase {
    const char* what;
    std::vector<TerminalReply> replies;
    // Findings of earlier replies are overwritten in the loop, so a case that cares about a middle
    // reply has to end there.
    Finding last;  // what the last reply allows
};

class NegotiationReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(NegotiationReplies, AllowOnlyWhatTheTerminalSaid) {
    const auto& c = GetParam();
    TerminalNegotiation negotiation(true);
    ASSERT_EQ(negotiation.opening(At), "\x1b[c");
    Finding last;
    for (const auto& reply : c.replies) {
        last = negotiation.take(reply, At);
    }
    EXPECT_EQ(last, c.last) << c.what;
}

// In a mode report, state 1 is set, 2 reset, 0 unknown and 4 permanently reset, so only 1 and 2
// leave a mode that can be switched. Mode 1049 is reported set but is not among the probes, so it
// yields nothing. Once the second attributes reply has closed the batch, a late mode report is
// dropped, while a late kitty answer still counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, NegotiationReplies,
    ::testing::Values(
        ReplyCase{"a VT220-class terminal is asked the modes",
                  {attributes(62)},
                  Finding{modeProbes(), {}, false, false}},
        ReplyCase{"a VT100-class terminal is asked nothing more", {attributes(6)}, Finding{}},
        ReplyCase{"synchronized output, reported reset",
                  {attributes(64), mode(2026, 2)},
                  switching({HostMode::SynchronizedOutput}, true)},
        ReplyCase{"meta sends escape, reported set",
                  {attributes(64), mode(1036, 1)},
                  switching({HostMode::MetaSendsEscape})},
        ReplyCase{"a mode the terminal does not know", {attributes(64), mode(1036, 0)}, Finding{}},
        ReplyCase{"a mode permanently off", {attributes(64), mode(2004, 4)}, Finding{}},
        ReplyCase{"a mode nobody asked about", {attributes(64), mode(1049, 1)}, Finding{}},
        ReplyCase{"the kitty flags, once asked",
                  {attributes(62), KittyAnswer},
                  Finding{"", {}, false, true}},
        ReplyCase{"the kitty flags, late",
                  {attributes(62), attributes(62), KittyAnswer},
                  Finding{"", {}, false, true}},
        ReplyCase{"the kitty flags, never asked", {attributes(6), KittyAnswer}, Finding{}},
        ReplyCase{"a mode report after the batch ended",
                  {attributes(64), attributes(64), mode(2026, 2)},
                  Finding{}},
        ReplyCase{"a second identification asks nothing twice",
                  {attributes(64), attributes(64), attributes(64)},
                  Finding{}}));

TEST(Negotiation, ATerminalThatAnswersNothingIsAskedNothing) {
    TerminalNegotiation negotiation(false);
    EXPECT_EQ(negotiation.opening(At), "");
    EXPECT_TRUE(negotiation.settled());
    // Attributes of 64 would bring on the probes in an enabled negotiation; here even they yield
    // an empty finding.
    EXPECT_EQ(negotiation.take(attributes(64), At), Finding{});
}

TEST(Negotiation, AsksOnce) {
    TerminalNegotiation negotiation(true);
    EXPECT_EQ(negotiation.opening(At), "\x1b[c");
    EXPECT_EQ(negotiation.opening(At), "");
    negotiation.take(attributes(64), At);
    // The first attributes reply answers the opening request and starts the probes, so the
    // exchange is still open until the second.
    EXPECT_FALSE(negotiation.settled());
    negotiation.take(attributes(64), At);
    EXPECT_TRUE(negotiation.settled());
}

// An answer is awaited from the request until the batch's closing attributes, each answer
// giving the next its own time.
TEST(Negotiation, AnAnswerIsDueAfterTheRequestOrTheAnswerBeforeIt) {
    using std::chrono::milliseconds;
    const auto timeout = TerminalNegotiation::AnswerTimeout;
    TerminalNegotiation silent(false);
    EXPECT_EQ(silent.opening(At), "");
    EXPECT_EQ(silent.answerDue(), std::nullopt);

    TerminalNegotiation negotiation(true);
    EXPECT_EQ(negotiation.answerDue(), std::nullopt) << "nothing asked yet";
    negotiation.opening(At);
    EXPECT_EQ(negotiation.answerDue(), At + timeout);
    // Each deadline counts from the time passed with the latest reply: an answer at 30 ms moves it
    // to 30 ms plus the timeout, and one at 40 ms moves it again.
    negotiation.take(attributes(64), At + milliseconds(30));
    EXPECT_EQ(negotiation.answerDue(), At + milliseconds(30) + timeout) << "the probes";
    negotiation.take(mode(2026, 2), At + milliseconds(40));
    EXPECT_EQ(negotiation.answerDue(), At + milliseconds(40) + timeout);
    negotiation.take(attributes(64), At + milliseconds(50));
    EXPECT_EQ(negotiation.answerDue(), std::nullopt) << "the batch has ended";

    TerminalNegotiation vt100(true);
    vt100.opening(At);
    vt100.take(attributes(6), At + milliseconds(10));
    EXPECT_EQ(vt100.answerDue(), std::nullopt) << "a VT100 is asked nothing more";
}

TEST(Negotiation, ProbesTheKittyFlagsAndEachModeThenEndsWithTheAttributes) {
    // The attributes request has to come last: terminals answer in order, and one that ignores the
    // unknown probes still answers this, which marks the end of the batch.
    EXPECT_EQ(modeProbes(), "\x1b[?u\x1b[?2026$p\x1b[?2004$p\x1b[?1004$p\x1b[?1036$p\x1b[c");
}

}  // namespace
}  // namespace mensurator

/*
 * Checks the outcome writeAll returns for a slowly drained pipe, a hung-up terminal and empty
 * input.
 */
#include "posix/output.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "posix/pty_pair.hpp"

namespace mensurator {
namespace {

TEST(WriteAll, DeliversEveryByteThroughShortWritesAndAFullBuffer) {
    int fds[2];
    // A full pipe answers EAGAIN, then short writes.
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);
    // 1,048,576 bytes, sixteen times a Linux pipe's default 64 KiB, so the write cannot finish
    // unless the reader drains it meanwhile.
    const std::string frame(1 << 20, 'x');
    std::string received;
    std::thread reader([&] {
        char buffer[4096];
        ssize_t got;
        // Only end of file stops this loop, so the write end must be closed before the join, or
        // the join never returns.
        while ((got = ::read(fds[0], buffer, sizeof buffer)) != 0) {
            if (got > 0) {
                received.append(buffer, static_cast<std::size_t>(got));
            }
        }
    });
    EXPECT_EQ(writeAll(fds[1], frame), WriteOutcome::Written);
    ::close(fds[1]);
    reader.join();
    ::close(fds[0]);
    EXPECT_EQ(received.size(), frame.size());
}

TEST(WriteAll, ReportsATerminalThatHungUp) {
    testing::PtyPair pty;
    pty.closeEmulator();
    EXPECT_EQ(writeAll(pty.terminal(), "frame"), WriteOutcome::TerminalGone);
}

TEST(WriteAll, WritesNothingForNothing) {
    // A write to descriptor -1 fails with EBADF, so Written here means no such failure was met.
    EXPECT_EQ(writeAll(-1, ""), WriteOutcome::Written);
}

}  // namespace
}  // namespace mensurator

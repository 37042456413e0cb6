/*
 * Checks sameDeviceNode by giving it two hand-filled stat structures, one fixed and one from the
 * case, so that no real terminal is needed.
 */
#include "posix/tty_node.hpp"

#include <gtest/gtest.h>
#include <sys/types.h>
#if defined(__linux__)
#include <sys/sysmacros.h>  // makedev, elsewhere in <sys/types.h>
#endif

#include <string>

#include "support/case_names.hpp"

namespace mensurator {
namespace {

struct NodeCase {
    std::string name;
    dev_t rdev;
    dev_t dev;
    ino_t ino;
    bool same;
};

class SameDeviceNode : public ::testing::TestWithParam<NodeCase> {};

// The terminal given is /dev/pts/3 (136:3) on devpts 0:25, inode 6.
TEST_P(SameDeviceNode, OnlyWhenDeviceFileSystemAndInodeAgree) {
    // The braces zero the fields that the test does not set, so both structures agree in them.
    struct stat given {};
    given.st_rdev = makedev(136, 3);
    given.st_dev = makedev(0, 25);
    given.st_ino = 6;
    struct stat opened {};
    opened.st_rdev = GetParam().rdev;
    opened.st_dev = GetParam().dev;
    opened.st_ino = GetParam().ino;
    EXPECT_EQ(sameDeviceNode(given, opened), GetParam().same);
    // The answer must not depend on which of the two is given first.
    EXPECT_EQ(sameDeviceNode(opened, given), GetParam().same);
}

// Three of the cases change a single field: the file system, the inode or the device number. A
// comparison that left one of them out would fail there.
INSTANTIATE_TEST_SUITE_P(
    Nodes, SameDeviceNode,
    ::testing::Values(NodeCase{"TheSameNode", makedev(136, 3), makedev(0, 25), 6, true},
                      NodeCase{"AnotherPty", makedev(136, 4), makedev(0, 25), 7, false},
                      NodeCase{"AnotherDevptsInstance", makedev(136, 3), makedev(0, 61), 6, false},
                      NodeCase{"ANodeReplacedSince", makedev(136, 3), makedev(0, 25), 9, false},
                      NodeCase{"AnotherDeviceOnTheSameNode", makedev(4, 1), makedev(0, 25), 6,
                               false},
                      NodeCase{"AFileOfTheSameInode", 0, makedev(8, 1), 6, false}),
    testing::NameOfCase{});

}  // namespace
}  // namespace mensurator

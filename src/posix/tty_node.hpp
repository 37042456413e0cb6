#pragma once

#include <sys/stat.h>

namespace mensurator {

// Whether two stat results are of the very same terminal device node: the device it stands
// for (st_rdev) and the node itself (the file system it is on, st_dev, and its inode). A name
// that leads elsewhere (a pty of another devpts instance, with the same numbers; a node
// replaced since) differs in one of them.
inline bool sameDeviceNode(const struct stat& given, const struct stat& opened) {
    return given.st_rdev == opened.st_rdev && given.st_dev == opened.st_dev &&
           given.st_ino == opened.st_ino;
}

}  // namespace mensurator

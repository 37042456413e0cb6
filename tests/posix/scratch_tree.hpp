#pragma once

// A directory tree of the test's own under the system's temporary directory, removed at the
// end, for the searches of the host's files (data.dat, terminfo entries); and a child process
// without root's privileges, since root reads any file whatever its permissions.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace mensurator::testing {

class ScratchTree {
  public:
    explicit ScratchTree(std::string_view purpose) {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("mensurator-" + std::string(purpose) + "-" + std::to_string(::getpid()) + "-" +
                 std::to_string(counter++));
        std::filesystem::create_directories(root_);
        // Open to anyone, so that an unprivileged child can reach into it.
        std::filesystem::permissions(root_, std::filesystem::perms::all);
    }
    ~ScratchTree() {
        std::error_code ignored;
        // What a test made unreadable must be readable again to be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(
                 root_, std::filesystem::directory_options::skip_permission_denied, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            if (!it->is_symlink(ignored)) {
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
            }
        }
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // A file of these bytes at the relative path, its directories made open to anyone.
    std::filesystem::path file(const std::filesystem::path& relative, std::string_view bytes) {
        std::filesystem::path path = parentMade(relative);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path directory(const std::filesystem::path& relative) {
        std::filesystem::path path = parentMade(relative);
        std::filesystem::create_directories(path);
        return path;
    }
    std::filesystem::path fifo(const std::filesystem::path& relative) {
        std::filesystem::path path = parentMade(relative);
        ::mkfifo(path.c_str(), 0666);
        return path;
    }
    std::filesystem::path symlink(const std::filesystem::path& relative,
                                  const std::filesystem::path& target) {
        std::filesystem::path path = parentMade(relative);
        std::filesystem::create_symlink(target, path);
        return path;
    }

  private:
    std::filesystem::path parentMade(const std::filesystem::path& relative) {
        std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        for (std::filesystem::path at = path.parent_path(); at != root_ && at != root_.root_path();
             at = at.parent_path()) {
            std::filesystem::permissions(at, std::filesystem::perms::all);
        }
        return path;
    }

    std::filesystem::path root_;
};

// Runs `check` in a child that first gives up root's privileges. The child's exit status: 0
// when the check held, 1 when not, 2 when the privileges could not be dropped, 3 when the
// check did not end within `seconds` (it waited on something), -1 when it did not exit.
inline int exitStatusWithoutPrivileges(const std::function<bool()>& check, unsigned seconds = 20) {
    const pid_t child = ::fork();
    if (child == -1) {
        return -1;
    }
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) {
            ::_exit(2);
        }
        ::signal(SIGALRM, [](int) { ::_exit(3); });
        ::alarm(seconds);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace mensurator::testing

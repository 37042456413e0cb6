#pragma once

// The real program on a pseudo-terminal of 80x25 in an environment of the test's making: its
// variables, its working directory, its standard streams, its user; the test plays a terminal
// emulator that answers the program's requests promptly, late, twice, split, garbled or never,
// may stop reading altogether, and keeps account of every mode the program switches
// (soak/mode_ledger.hpp).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "posix/program_on_pty.hpp"
#include "soak/mode_ledger.hpp"

namespace mensurator::testing {

// How the emulator answers the program's requests (the device attributes, the kitty flags,
// the DEC modes), each answer as a whole.
enum class Answers {
    Prompt,
    Never,
    // Well after the program stopped waiting for it.
    Late,
    Twice,
    // The ESC first, the rest 60 ms later: longer than any Esc timeout.
    SplitAfterEsc,
    // A byte every 50 ms.
    ByteByByte,
    // A wrong final byte: an answer no terminal gives, which must not turn into keys.
    WrongFinal,
    // The 8-bit CSI (0x9B) in place of ESC [.
    EightBitCsi,
    // Three hundred digits of parameters.
    Overlong,
};

enum class Streams {
    Terminal,      // all three on the terminal
    NoInput,       // standard input closed
    InputFile,     // standard input from /dev/null
    OutputFile,    // standard output to a file
    NoErrorStream  // standard error closed
};

struct Launch {
    // Over the base environment; nullopt unsets a variable.
    std::map<std::string, std::optional<std::string>> environment;
    std::filesystem::path directory = std::filesystem::current_path();
    Streams streams = Streams::Terminal;
    bool asNobody = false;
};

struct Ending {
    bool ended = false;
    int status = -1;  // the exit status, or 128 + the signal
    std::chrono::milliseconds took{};
    bool settingsRestored = false;
    std::string modesLeft;  // empty when every mode is back
};

class HostileProgram {
  public:
    static constexpr std::string_view MainScreenMark = "Press F1 or ALT for Menu";

    HostileProgram(const Launch& launch, Answers answers) : answers_(answers) {
        const std::vector<std::string> environment = environmentOf(launch);
        pty_.start([&] { runProgram(launch, environment); });
    }
    HostileProgram(const HostileProgram&) = delete;
    HostileProgram& operator=(const HostileProgram&) = delete;

    pid_t pid() const { return pty_.pid(); }
    const std::string& output() const { return output_; }

    // Reads what the program wrote (unless reading has stopped), answers its requests and
    // sends the answers now due; waits up to `wait` for something to happen.
    void pump(std::chrono::milliseconds wait = std::chrono::milliseconds(5)) {
        pollfd fd{pty_.emulator(), static_cast<short>(reading_ ? POLLIN : 0), 0};
        ::poll(&fd, 1, static_cast<int>(wait.count()));
        if (reading_) {
            char buffer[65536];
            for (ssize_t got; (got = ::read(pty_.emulator(), buffer, sizeof buffer)) > 0;) {
                const std::string_view bytes(buffer, static_cast<std::size_t>(got));
                output_.append(bytes);
                lastOutput_ = Clock::now();
                ledger_.feed(bytes);
                schedule(ledger_.takeReplies());
            }
        }
        sendDue();
    }

    bool waitFor(std::string_view text, std::chrono::milliseconds limit) {
        const auto giveUp = Clock::now() + limit;
        while (output_.find(text) == std::string::npos && Clock::now() < giveUp && !pty_.ended()) {
            pump();
        }
        pump();
        return output_.find(text) != std::string::npos;
    }

    // Until every answer has been sent and the program has been quiet for a while: the
    // negotiation is over, and keys typed now are not mixed with answers.
    void waitUntilAnswered(std::chrono::milliseconds limit) {
        constexpr auto Quiet = std::chrono::milliseconds(300);
        const auto giveUp = Clock::now() + limit;
        while (Clock::now() < giveUp && (!pending_.empty() || Clock::now() - lastOutput_ < Quiet)) {
            pump();
        }
    }

    bool hasEnded() { return pty_.ended(); }

    // Lets the program run for a while, reading and answering.
    void runFor(std::chrono::milliseconds time) {
        const auto until = Clock::now() + time;
        while (Clock::now() < until) {
            pump();
        }
    }

    // Keys as the emulator sends them; while reading has stopped, what does not fit is lost.
    void type(std::string_view bytes) {
        const auto giveUp = Clock::now() + std::chrono::seconds(5);
        while (!bytes.empty() && Clock::now() < giveUp) {
            const ssize_t put = ::write(pty_.emulator(), bytes.data(), bytes.size());
            if (put > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(put));
            } else if (!reading_) {
                return;
            } else {
                pump();
            }
        }
    }

    // The emulator stops reading the program's output (a frozen window, a stalled link).
    void stopReading() { reading_ = false; }
    void resumeReading() { reading_ = true; }

    // Whether the program is blocked in a write to the terminal (Linux's /proc).
    bool blockedInWrite() const {
        std::ifstream syscall("/proc/" + std::to_string(pty_.pid()) + "/syscall");
        long number = -1;
        return (syscall >> number) && number == SYS_write;
    }

    // Until the program has ended (reading all it writes, and answering), or the limit.
    Ending waitForEnd(std::chrono::milliseconds limit) {
        Ending ending;
        const auto start = Clock::now();
        while (!pty_.ended() && Clock::now() - start < limit) {
            pump();
        }
        ending.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        ending.ended = pty_.reaped();
        ending.status = pty_.status();
        resumeReading();
        for (int i = 0; i < 20; ++i) {
            pump(std::chrono::milliseconds(1));
        }
        ending.settingsRestored = pty_.settingsRestored();
        ending.modesLeft = ledger_.unbalanced();
        return ending;
    }

  private:
    struct Pending {
        Clock::time_point at;
        std::string bytes;
    };

    static std::vector<std::string> environmentOf(const Launch& launch) {
        std::map<std::string, std::string> variables = {
            {"PATH", "/usr/bin:/bin"},
            {"TERM", "xterm-256color"},
            {"LC_ALL", "C.UTF-8"},
            {"HOME", "/nonexistent"},
        };
        for (const auto& [name, value] : launch.environment) {
            if (value) {
                variables[name] = *value;
            } else {
                variables.erase(name);
            }
        }
        std::vector<std::string> environment;
        environment.reserve(variables.size());
        for (const auto& [name, value] : variables) {
            std::string variable = name;
            variable += '=';
            variable += value;
            environment.push_back(std::move(variable));
        }
        return environment;
    }

    // In the child, on the terminal.
    [[noreturn]] static void runProgram(const Launch& launch,
                                        const std::vector<std::string>& environment) {
        switch (launch.streams) {
            case Streams::Terminal:
                break;
            case Streams::NoInput:
                ::close(STDIN_FILENO);
                break;
            case Streams::InputFile:
                ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
                break;
            case Streams::OutputFile:
                ::dup2(::open((launch.directory / "standard-output").c_str(),
                              O_WRONLY | O_CREAT | O_TRUNC, 0644),
                       STDOUT_FILENO);
                break;
            case Streams::NoErrorStream:
                ::close(STDERR_FILENO);
                break;
        }
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (::chdir(launch.directory.c_str()) != 0) {
            ::_exit(126);
        }
        constexpr uid_t Nobody = 65534;
        if (launch.asNobody && ::geteuid() == 0 &&
            (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) {
            ::_exit(125);
        }
        std::vector<char*> envp;
        envp.reserve(environment.size() + 1);
        for (const std::string& variable : environment) {
            envp.push_back(const_cast<char*>(variable.c_str()));
        }
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(MENSURATOR_BINARY), nullptr};
        ::execve(MENSURATOR_BINARY, argv, envp.data());
        ::_exit(127);
    }

    // The answers to what the program asked, as the chosen emulator gives them.
    void schedule(const std::string& replies) {
        if (replies.empty()) {
            return;
        }
        using std::chrono::milliseconds;
        const auto now = Clock::now();
        switch (answers_) {
            case Answers::Prompt:
                pending_.push_back({now, replies});
                break;
            case Answers::Never:
                break;
            case Answers::Late:
                pending_.push_back({now + milliseconds(1500), replies});
                break;
            case Answers::Twice:
                pending_.push_back({now, replies + replies});
                break;
            case Answers::SplitAfterEsc:
                pending_.push_back({now, replies.substr(0, 1)});
                pending_.push_back({now + milliseconds(60), replies.substr(1)});
                break;
            case Answers::ByteByByte:
                for (std::size_t i = 0; i < replies.size(); ++i) {
                    pending_.push_back({now + milliseconds(50 * i), replies.substr(i, 1)});
                }
                break;
            case Answers::WrongFinal:
                pending_.push_back({now, withEach(replies, [](std::string reply) {
                                        reply.back() = 'x';
                                        return reply;
                                    })});
                break;
            case Answers::EightBitCsi:
                pending_.push_back({now, withEach(replies, [](const std::string& reply) {
                                        return "\x9b" + reply.substr(2);
                                    })});
                break;
            case Answers::Overlong:
                pending_.push_back({now, withEach(replies, [](const std::string& reply) {
                                        return reply.substr(0, 3) + std::string(300, '6') +
                                               reply.substr(3);
                                    })});
                break;
        }
    }

    // Each ESC-led answer of `replies`, changed.
    template <typename Change>
    static std::string withEach(const std::string& replies, Change change) {
        std::string changed;
        for (std::size_t at = 0; at < replies.size();) {
            const std::size_t next = replies.find('\x1b', at + 1);
            const std::size_t end = next == std::string::npos ? replies.size() : next;
            changed += change(replies.substr(at, end - at));
            at = end;
        }
        return changed;
    }

    void sendDue() {
        const auto now = Clock::now();
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->at <= now) {
                [[maybe_unused]] const ssize_t put =
                    ::write(pty_.emulator(), it->bytes.data(), it->bytes.size());
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
    }

    Answers answers_;
    PtyChild pty_;
    bool reading_ = true;
    std::string output_;
    soak::ModeLedger ledger_{false};
    std::vector<Pending> pending_;
    Clock::time_point lastOutput_ = Clock::now();
};

}  // namespace mensurator::testing

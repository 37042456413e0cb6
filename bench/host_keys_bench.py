#!/usr/bin/env python3
"""The real program on a pseudo-terminal of 80x25, against less scrolling a long file on one
beside it in the same run: CPU per 1000 keys (Down and Up in turn, one key every few
milliseconds, so each is a wakeup of its own), the start and end of each run taken off, and
the system calls per key on the main screen where strace is installed.

Both run at once, pinned to the same CPU, and take the keys in turn, so whatever the machine
does meanwhile falls on both alike; the CPU time of the keys alone comes from Linux's
/proc/PID/schedstat. The figure is the median of the rounds' ratios. Where schedstat is
missing the two run one after the other, each less a run without keys.

usage: bench/host_keys_bench.py [build/mensurator] [keys] [rounds]
"""
import fcntl
import os
import pty
import select
import shutil
import statistics
import struct
import sys
import tempfile
import termios
import time

KEY_GAP = 0.003
# The cursor keys as a terminal sends them, in its normal mode and in the application mode a
# program may ask for (less does, with its keypad-transmit string): a terminal answers Down
# in that mode with ESC O B, and less takes ESC [ B then for three other keys.
NORMAL_KEYS = {"down": b"\x1b[B", "up": b"\x1b[A"}
APPLICATION_KEYS = {"down": b"\x1bOB", "up": b"\x1bOA"}
APPLICATION_CURSOR_ON, APPLICATION_CURSOR_OFF = b"\x1b[?1h", b"\x1b[?1l"
DEVICE_ATTRIBUTES_REQUEST = b"\x1b[c"
VT100_IDENTITY = b"\x1b[?1;2c"
START_TIME = 0.5
END_TIME = 0.3


def measured_cpu():
    """The CPU the measured commands run on: the last this process may use, the harness kept
    off it where there is another."""
    cpus = sorted(os.sched_getaffinity(0))
    return cpus[-1], [cpu for cpu in cpus if cpu != cpus[-1]] or cpus


class Terminal:
    """A command on a pseudo-terminal of its own, 80x25, TERM=xterm-256color, answered as a
    VT100 when it asks for the device attributes, its cursor keys sent in the mode it asked
    for."""

    def __init__(self, command, cwd):
        self.name = os.path.basename(command[0])
        pid, self.fd = pty.fork()
        if pid == 0:
            os.environ["TERM"] = "xterm-256color"
            os.chdir(cwd)
            os.sched_setaffinity(0, {measured_cpu()[0]})
            os.execvp(command[0], command)
        self.pid = pid
        self.cursor_keys = NORMAL_KEYS
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def cpu(self):
        """The CPU time of the (single-threaded) command so far, to the nanosecond, or None."""
        try:
            with open(f"/proc/{self.pid}/schedstat") as stat:
                return int(stat.read().split()[0]) / 1e9
        except (OSError, ValueError, IndexError):
            return None

    def press(self, key):
        os.write(self.fd, key)

    def take_output(self):
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return
        if DEVICE_ATTRIBUTES_REQUEST in data:
            os.write(self.fd, VT100_IDENTITY)
        on, off = data.rfind(APPLICATION_CURSOR_ON), data.rfind(APPLICATION_CURSOR_OFF)
        if on != off:
            self.cursor_keys = APPLICATION_KEYS if on > off else NORMAL_KEYS

    def press_cursor_key(self, i):
        """Down and Up in turn."""
        self.press(self.cursor_keys["down" if i % 2 == 0 else "up"])

    def end(self, quit_key):
        """Quits the command; its CPU seconds in all (children too) and its exit status."""
        self.press(quit_key)
        drain([self], END_TIME)
        _, status, usage = os.wait4(self.pid, 0)
        os.close(self.fd)
        return usage.ru_utime + usage.ru_stime, status


def drain(terminals, seconds):
    """Reads what the terminals' commands write for the given time."""
    end = time.monotonic() + seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return
        ready, _, _ = select.select([t.fd for t in terminals], [], [], left)
        for terminal in terminals:
            if terminal.fd in ready:
                terminal.take_output()


def ended_well(terminal, quit_key):
    _, status = terminal.end(quit_key)
    if status != 0:
        sys.exit(f"{terminal.name} ended with status {status}")


def paired_round(program, text, keys, cwd):
    """CPU seconds per 1000 keys of the program and of less, up at once and keyed in turn;
    None where the system does not tell a process's CPU time."""
    ours = Terminal([program], cwd)
    theirs = Terminal(["less", text], cwd)
    both = [ours, theirs]
    drain(both, START_TIME)
    before = [ours.cpu(), theirs.cpu()]
    for i in range(keys):
        ours.press_cursor_key(i)
        drain(both, KEY_GAP / 2)
        theirs.press_cursor_key(i)
        drain(both, KEY_GAP / 2)
    after = [ours.cpu(), theirs.cpu()]
    ended_well(ours, b"\x1b")
    ended_well(theirs, b"q")
    if None in before or None in after:
        return None
    return [(a - b) * 1000.0 / keys for a, b in zip(after, before)]


def run(command, keys, quit_key, cwd):
    """The command alone for `keys` keys: its CPU seconds in all and its exit status."""
    terminal = Terminal(command, cwd)
    drain([terminal], START_TIME)
    for i in range(keys):
        terminal.press_cursor_key(i)
        drain([terminal], KEY_GAP)
    return terminal.end(quit_key)


def cpu_per_thousand(command, keys, quit_key, cwd):
    """CPU seconds per 1000 keys, as a run with the keys less one without them."""
    idle, _ = run(command, 0, quit_key, cwd)
    busy, status = run(command, keys, quit_key, cwd)
    if status != 0:
        sys.exit(f"{command[0]} ended with status {status}")
    return (busy - idle) * 1000.0 / keys


def one_round(program, text, keys, cwd):
    paired = paired_round(program, text, keys, cwd)
    if paired is not None:
        return paired
    return [cpu_per_thousand([program], keys, b"\x1b", cwd),
            cpu_per_thousand(["less", text], keys, b"q", cwd)]


def syscalls_per_key(program, keys, cwd):
    counts = []
    for n in (0, keys):
        with tempfile.NamedTemporaryFile() as report:
            run(["strace", "-f", "-c", "-o", report.name, program], n, b"\x1b", cwd)
            total = [line for line in open(report.name) if line.strip().endswith("total")]
            counts.append(int(total[-1].split()[3]))  # % time, seconds, usecs/call, calls
    return (counts[1] - counts[0]) / keys


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.dirname(here)
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(repo, "build", "mensurator"))
    keys = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    os.sched_setaffinity(0, set(measured_cpu()[1]))
    ratios = []
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as text:
        for n in range(20000):
            text.write(f"{n} a line of text for less to scroll through\n")
        text.flush()
        for round_number in range(1, rounds + 1):
            ours, theirs = one_round(program, text.name, keys, repo)
            ratios.append(ours / theirs)
            print(f"round {round_number}: CPU per 1000 keys: mensurator {ours * 1000:.1f} ms, "
                  f"less {theirs * 1000:.1f} ms, ratio {ours / theirs:.2f}", flush=True)
    print(f"CPU per 1000 keys against less: median ratio {statistics.median(ratios):.2f} "
          f"(lowest {min(ratios):.2f}, highest {max(ratios):.2f}, {rounds} rounds)", flush=True)
    if shutil.which("strace"):
        print(f"system calls per key on the main screen: {syscalls_per_key(program, keys, repo):.2f}")
    else:
        print("system calls per key: strace is not installed")


if __name__ == "__main__":
    main()

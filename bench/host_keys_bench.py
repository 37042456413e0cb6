#!/usr/bin/env python3
"""The real program on a pseudo-terminal of 80x25, against less scrolling a long file on one
beside it in the same run: CPU per 1000 keys (Down and Up in turn, one key every few
milliseconds, so each is a wakeup of its own), the start and end of each run taken off, and
the system calls per key on the main screen where strace is installed.

The two take turns, round after round, each pinned to the same CPU, so that a change in the
machine's load between rounds falls on both: the figure is the median of the rounds' ratios.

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
DOWN, UP = b"\x1b[B", b"\x1b[A"
DEVICE_ATTRIBUTES_REQUEST = b"\x1b[c"
VT100_IDENTITY = b"\x1b[?1;2c"


def measured_cpu():
    """The CPU the measured commands run on: the last this process may use, the harness kept
    off it where there is another."""
    cpus = sorted(os.sched_getaffinity(0))
    return cpus[-1], [cpu for cpu in cpus if cpu != cpus[-1]] or cpus


def run(command, keys, quit_key, cwd):
    """CPU seconds of the command (and its children) for `keys` keys, and its exit status."""
    pid, emulator = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.chdir(cwd)
        os.sched_setaffinity(0, {measured_cpu()[0]})
        os.execvp(command[0], command)
    fcntl.ioctl(emulator, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def drain(seconds):
        end = time.monotonic() + seconds
        while True:
            ready, _, _ = select.select([emulator], [], [], max(0.0, end - time.monotonic()))
            if not ready:
                return
            try:
                data = os.read(emulator, 65536)
            except OSError:
                return
            if not data:
                return
            if DEVICE_ATTRIBUTES_REQUEST in data:
                os.write(emulator, VT100_IDENTITY)

    drain(0.5)
    for i in range(keys):
        os.write(emulator, DOWN if i % 2 == 0 else UP)
        drain(KEY_GAP)
    os.write(emulator, quit_key)
    drain(0.3)
    _, status, usage = os.wait4(pid, 0)
    os.close(emulator)
    return usage.ru_utime + usage.ru_stime, status


def cpu_per_thousand(command, keys, quit_key, cwd):
    idle, _ = run(command, 0, quit_key, cwd)
    busy, status = run(command, keys, quit_key, cwd)
    if status != 0:
        sys.exit(f"{command[0]} ended with status {status}")
    return (busy - idle) * 1000.0 / keys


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
            ours = cpu_per_thousand([program], keys, b"\x1b", repo)
            theirs = cpu_per_thousand(["less", text.name], keys, b"q", repo)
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

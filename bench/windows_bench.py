"""The Windows edition under Wine beside baselines of the same run:
  - exec to exit of `mensurator.exe 12 inch` beside `cmd /c echo`, both under Wine;
  - idle CPU of the full screen over 30 s (the process's own times, as Linux keeps them for the
    process Wine runs it in), and the CPU per key of 500 keys, the program's and that of
    Wine's console, which draws the cells it writes;
  - the executable's size, as built and stripped.
Run with the build's prefix ready and a wine server kept (make test-windows does both):
  tests/windows/with_wine_server.sh build-windows python3 bench/windows_bench.py \\
      build-windows/mensurator.exe
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

# The Xvfb and wine server the console end-to-end test starts the same way; the import
# leaves no __pycache__ in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "windows"))
from wine_display import QUIET, restart_wine_server, start_xvfb  # noqa: E402

EXE = os.path.abspath(sys.argv[1])
RUNS = 30
IDLE_SECONDS = 30
KEYS = 500


def timed(command):
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def cpu_seconds(pid):
    """The time the process has run on a CPU, all its threads: Linux's schedstat, in ns."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as file:
            total += int(file.read().split()[0])
    return total / 1e9


def pid_of(name):
    """The Wine process whose command line names the program (mensurator.exe, conhost.exe)."""
    for pid in os.listdir("/proc"):
        if pid.isdigit() and int(pid) != os.getpid():
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as file:
                    if name in file.read().split(b"\0")[0]:
                        return int(pid)
            except OSError:
                pass
    return None


def program_pid():
    return pid_of(b"mensurator.exe")


def full_screen_figures():
    xvfb = start_xvfb()
    restart_wine_server()
    console = subprocess.Popen(["wineconsole", EXE], cwd=os.getcwd(), **QUIET)
    try:
        deadline = time.monotonic() + 60
        pid = None
        while pid is None and time.monotonic() < deadline:
            pid = program_pid()
            time.sleep(0.1)
        # Settled once its CPU time stops moving.
        last = -1.0
        while time.monotonic() < deadline:
            now = cpu_seconds(pid)
            if now == last:
                break
            last = now
            time.sleep(1)
        console_host = pid_of(b"conhost.exe")
        before = cpu_seconds(pid)
        time.sleep(IDLE_SECONDS)
        idle = cpu_seconds(pid) - before
        windows = subprocess.run(["xdotool", "search", "--name", "mensurator"],
                                 capture_output=True, text=True).stdout.split()
        subprocess.run(["xdotool", "windowfocus", "--sync", windows[0]], **QUIET)
        before = cpu_seconds(pid)
        host_before = cpu_seconds(console_host) if console_host else 0.0
        start = time.perf_counter()
        subprocess.run(["xdotool", "key", "--delay", "2", *(["Down", "Up"] * (KEYS // 2))],
                       **QUIET)
        time.sleep(1)
        keys = cpu_seconds(pid) - before
        host_keys = (cpu_seconds(console_host) - host_before) if console_host else float("nan")
        elapsed = time.perf_counter() - start
        subprocess.run(["xdotool", "key", "Escape"], **QUIET)
        console.wait(timeout=30)
        return idle, keys, host_keys, elapsed
    finally:
        if console.poll() is None:
            console.kill()
        xvfb.kill()


def main():
    echo = timed(["wine", "cmd", "/c", "echo"])
    convert = timed(["wine", EXE, "12", "inch"])
    print(f"exec to exit, median of {RUNS}: cmd /c echo {echo * 1000:.1f} ms, "
          f"mensurator.exe 12 inch {convert * 1000:.1f} ms ({convert / echo:.2f}x)")
    stripped = os.path.join(tempfile.mkdtemp(), "mensurator.exe")
    subprocess.run(["x86_64-w64-mingw32-strip", "-o", stripped, EXE], check=True)
    print(f"size: {os.path.getsize(EXE)} bytes as built, {os.path.getsize(stripped)} stripped")
    idle, keys, host_keys, elapsed = full_screen_figures()
    print(f"idle CPU over {IDLE_SECONDS} s: {idle * 1000:.2f} ms ({idle / IDLE_SECONDS:.4%} of a "
          "core)")
    print(f"{KEYS} keys (Down and Up on the main screen) in {elapsed:.1f} s: the program "
          f"{keys * 1e6 / KEYS:.0f} us a key, Wine's console (conhost.exe, which draws the "
          f"cells) {host_keys * 1e6 / KEYS:.0f} us a key")


main()

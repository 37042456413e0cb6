"""The Windows edition under Wine beside baselines of the same run:
  - exec to exit of `mensurator.exe 12 inch` beside `cmd /c echo`, both under Wine;
  - idle CPU of the full screen over 30 s (the process's own times, as Wine keeps them in the
    Linux process), and the CPU per key of 500 Down keys beside the idle figure;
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

EXE = os.path.abspath(sys.argv[1])
RUNS = 30
IDLE_SECONDS = 30
KEYS = 500
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def timed(command):
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as file:
        fields = file.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def program_pid():
    for pid in os.listdir("/proc"):
        if pid.isdigit():
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as file:
                    if b"mensurator.exe" in file.read() and int(pid) != os.getpid():
                        return int(pid)
            except OSError:
                pass
    return None


def start_xvfb():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    display = b""
    while not display.endswith(b"\n"):
        display += os.read(read, 16)
    os.close(read)
    os.environ["DISPLAY"] = ":" + display.decode().strip()
    return server


def full_screen_figures():
    xvfb = start_xvfb()
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
    for command in (["wineserver", "-k"], ["wineserver", "-w"], ["wineserver", "-p"],
                    ["wine", "cmd", "/c", "exit"]):
        subprocess.run(command, **quiet)
    console = subprocess.Popen(["wineconsole", EXE], cwd=os.getcwd(), **quiet)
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
        before = cpu_seconds(pid)
        time.sleep(IDLE_SECONDS)
        idle = cpu_seconds(pid) - before
        windows = subprocess.run(["xdotool", "search", "--name", "mensurator"],
                                 capture_output=True, text=True).stdout.split()
        subprocess.run(["xdotool", "windowfocus", "--sync", windows[0]], **quiet)
        before = cpu_seconds(pid)
        start = time.perf_counter()
        subprocess.run(["xdotool", "key", "--delay", "2", *(["Down", "Up"] * (KEYS // 2))],
                       **quiet)
        time.sleep(1)
        keys = cpu_seconds(pid) - before
        elapsed = time.perf_counter() - start
        subprocess.run(["xdotool", "key", "Escape"], **quiet)
        console.wait(timeout=30)
        return idle, keys, elapsed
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
    idle, keys, elapsed = full_screen_figures()
    print(f"idle CPU over {IDLE_SECONDS} s: {idle:.2f} s ({idle / IDLE_SECONDS:.2%} of a core)")
    print(f"{KEYS} keys (Down and Up on the main screen) in {elapsed:.1f} s: {keys:.2f} s CPU, "
          f"{keys / KEYS * 1000:.2f} ms a key")


main()

"""What the Windows edition's scripts under Xvfb share: a display of their own, and a wine
server that opens its windows there."""

import os
import subprocess
import sys

QUIET = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}


def start_xvfb():
    """An Xvfb on a free display, made DISPLAY; the caller kills it."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"], pass_fds=(write,),
                              stderr=subprocess.DEVNULL)
    os.close(write)
    display = b""
    while not display.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            print("FAIL: Xvfb did not start")
            sys.exit(1)
        display += chunk
    os.close(read)
    os.environ["DISPLAY"] = ":" + display.decode().strip()
    return server


def restart_wine_server():
    """Wine's desktop process serves every window of the prefix and takes the display it first
    started with: when the wine server is new, a program started without one (the command-line
    tests) leaves no display for a console window to open on. So the server starts anew, and
    the prefix's services with it, on this DISPLAY (and with no pipe of the caller's: they
    outlive every program)."""
    subprocess.run(["wineserver", "-k"], **QUIET)
    subprocess.run(["wineserver", "-w"], **QUIET)
    subprocess.run(["wineserver", "-p"], **QUIET)
    subprocess.run(["wine", "cmd", "/c", "exit"], **QUIET, check=True)

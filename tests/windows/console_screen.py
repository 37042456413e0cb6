"""Drives mensurator.exe in a Wine console window under Xvfb; see console_screen_test.sh."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from wine_display import restart_wine_server, start_xvfb

EXE, ORACLE = (os.path.abspath(path) for path in sys.argv[1:3])
DATA_FILE = os.path.abspath("data.dat")
COLUMNS, ROWS = 80, 25
# The PC palette as the console's registry keys hold it (tests/windows/console.reg).
PALETTE = [bytes.fromhex(c) for c in (
    "000000", "0000aa", "00aa00", "00aaaa", "aa0000", "aa00aa", "aa5500", "aaaaaa",
    "555555", "5555ff", "55ff55", "55ffff", "ff5555", "ff55ff", "ffff55", "ffffff")]
BLANK_GLYPHS = {0x00, 0x20, 0xFF}
FULL_BLOCK = 0xDB
BLANK_SHARE = 0.9
# The registry's FontSize (tests/windows/console.reg): cells of 8x16 pixels from the window's
# top left corner.
CELL_WIDTH, CELL_HEIGHT = 8, 16
# The strongest pixel of a glyph: at least this far from the background to the foreground,
# at most this far past it or off the line between them (the smoothing is not linear in
# RGB).
INK_SHARE = 0.3
BLEND_SLACK = 0.05
BLEND_OFF = 64
SHADES = {0xB0, 0xB1, 0xB2}
# Ctrl+C ends a console program with STATUS_CONTROL_C_EXIT.
INTERRUPTED = str(0xC000013A - (1 << 32))
TIMEOUT = 60.0

passed = 0


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def check(condition, message):
    global passed
    if not condition:
        fail(message)
    passed += 1
    print(f"ok: {message}")


class Pending(str):
    """What a probe gives while its condition does not hold yet: why not."""


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls until probe() gives something true that is not Pending; fails naming what never
    came, with the last reason."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        last = probe()
        if last and not isinstance(last, Pending):
            return last
        time.sleep(0.05)
    fail(f"timed out waiting for {what}" + (f" ({last})" if isinstance(last, Pending) else ""))


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True).stdout


def console_window():
    for window in xdotool("search", "--name", "").split():
        name = xdotool("getwindowname", window).strip()
        if "cmd.exe" in name:
            return window
    return None


def screenshot(window):
    """The window's pixels as (width, height, raw RGB bytes), or None while it cannot be read."""
    shot = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"],
                          capture_output=True)
    size = subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True,
                          text=True).stdout
    if shot.returncode != 0 or "Geometry:" not in size:
        return None
    width, height = (int(n) for n in size.split("Geometry:")[1].split()[0].split("x"))
    if len(shot.stdout) != width * height * 3:
        return None
    return width, height, shot.stdout


def oracle_screen(keys):
    out = subprocess.run(["wine", ORACLE, DATA_FILE, *keys], capture_output=True, text=True,
                         check=True).stdout.split()
    if len(out) != ROWS:
        fail(f"the screen oracle printed {len(out)} rows for {keys}")
    return [[(int(row[i:i + 2], 16), int(row[i + 2:i + 4], 16)) for i in range(0, 4 * COLUMNS, 4)]
            for row in out]


def cell_pixels(image, row, column):
    width, _, data = image
    cw, ch = CELL_WIDTH, CELL_HEIGHT
    pixels = []
    for y in range(row * ch, (row + 1) * ch):
        start = (y * width + column * cw) * 3
        pixels += [data[start + 3 * x:start + 3 * x + 3] for x in range(cw)]
    return pixels


def cell_problem(pixels, glyph, attribute):
    """What is wrong with a cell's pixels for its glyph and attribute, or None."""
    foreground, background = PALETTE[attribute & 15], PALETTE[(attribute >> 4) & 7]
    blinking = attribute & 0x80
    counts = {}
    for pixel in pixels:
        counts[pixel] = counts.get(pixel, 0) + 1
    most = max(counts, key=counts.get)
    if glyph in BLANK_GLYPHS or foreground == background:
        # A neighbour's smoothed edge may reach a pixel or two into the cell.
        shown = counts.get(background, 0) / len(pixels)
        return None if shown >= BLANK_SHARE else f"{shown:.0%} {background.hex()}"
    if glyph in SHADES:
        return None if background in counts and (blinking or foreground in counts) else "shade"
    if glyph == FULL_BLOCK:
        return None if blinking or most == foreground else f"block in {most.hex()}"
    if most != background:
        return f"background {most.hex()}, not {background.hex()}"
    if blinking:
        return None
    # Glyphs are drawn smoothed: the pixel that stands out most from the background must be
    # a blend of the background and the foreground, most of the way to the foreground (a
    # blend cannot overshoot it, so a darker or brighter foreground is told apart too).
    strongest = max(counts, key=lambda p: distance(p, background))
    share, off = blend_of(strongest, background, foreground)
    if share < INK_SHARE or share > 1 + BLEND_SLACK or off > BLEND_OFF:
        return f"glyph in {strongest.hex()}, no blend of {background.hex()} and {foreground.hex()}"
    return None


def distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(a, b)) ** 0.5


def blend_of(pixel, start, end):
    """How far along from start to end the pixel lies, and how far off that line."""
    line = [e - s for s, e in zip(start, end)]
    length = sum(c * c for c in line)
    share = sum((p - s) * c for p, s, c in zip(pixel, start, line)) / length
    nearest = [s + share * c for s, c in zip(start, line)]
    return share, distance(pixel, nearest)


def without_wine_caret(pixels, cell_width, attribute):
    """The cell without its bottom quarter when that quarter is Wine's caret (the background
    inverted), else None. Wine's console shows the caret of the user's buffer again after an
    Alt press alone (its menu loop shows the caret it hid), though the program's buffer has
    its cursor hidden; a real console does not."""
    background = PALETTE[(attribute >> 4) & 7]
    inverted = bytes(255 - c for c in background)
    caret_rows = len(pixels) // cell_width // 4
    caret = pixels[len(pixels) - caret_rows * cell_width:]
    if caret_rows == 0 or any(pixel != inverted for pixel in caret):
        return None
    return pixels[:len(pixels) - caret_rows * cell_width]


def screen_differences(image, expected):
    width, height, _ = image
    if width < 6 * COLUMNS or height < 12 * ROWS:
        return [f"window {width}x{height} is too small for 80x25 cells"]
    differences = []
    carets = 0
    for row in range(ROWS):
        for column in range(COLUMNS):
            glyph, attribute = expected[row][column]
            pixels = cell_pixels(image, row, column)
            problem = cell_problem(pixels, glyph, attribute)
            uncovered = without_wine_caret(pixels, CELL_WIDTH, attribute) if problem else None
            if problem and uncovered and carets == 0:
                carets += 1
                problem = cell_problem(uncovered, glyph, attribute)
            if problem:
                differences.append(f"row {row + 1} column {column + 1} ({glyph:02x} {attribute:02x}): "
                                   f"{problem}")
    return differences


def wait_for_window(window, what, judge, on_failure=lambda: None):
    """Polls the window's screenshots until judge(image) gives something true that is not
    Pending, and gives that image; on a failure keeps the last one, and on_failure() keeps
    whatever else the reader needs."""
    last_image = [None]

    def probe():
        image = screenshot(window)
        if image is None:
            return Pending("no screenshot")
        last_image[0] = image
        return judge(image)
    try:
        wait_for(what, probe)
    except SystemExit:
        save_image(last_image[0], "console-screen-failure.png")
        on_failure()
        raise
    return last_image[0]


def wait_for_screen(window, keys, what):
    expected = oracle_screen(keys)

    def judge(image):
        differences = screen_differences(image, expected)
        if not differences:
            return True
        return Pending(f"{len(differences)} cells differ, first {differences[0]}")
    image = wait_for_window(window, what, judge)
    check(True, f"{what}: every cell's colours as the in-memory screen's")
    return image


def keep_screenshot(image, name):
    """With MENSURATOR_SCREENSHOTS set (tools/windows_screenshots.sh), the screen as a PNG there."""
    folder = os.environ.get("MENSURATOR_SCREENSHOTS")
    if folder:
        save_image(image, name, folder)


def save_image(image, name, folder=None):
    """Keeps what the window showed, for the one who reads the failure."""
    if image is None:
        return
    width, height, data = image
    path = os.path.join(folder or os.path.dirname(EXE), name)
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "rgb:-", path],
                   input=data)
    print(f"the window as it was: {path}")


def press(window, *keys):
    # The window has had the focus since it appeared: Wine's console shows its caret on every
    # focus change, whether or not the buffer's cursor is hidden (a real console does not).
    xdotool("key", "--delay", "30", *keys)


def read_status(path):
    try:
        with open(path) as file:
            text = file.read().strip()
        return text or None
    except OSError:
        return None


def colours_of(data):
    return {data[i:i + 3] for i in range(0, len(data), 3)}


def top_rows(image, rows):
    width, height, data = image
    line = COLUMNS * CELL_WIDTH * 3
    return b"".join(data[y * width * 3:y * width * 3 + line] for y in range(CELL_HEIGHT * rows))


def cells_inside(strip):
    """A strip of whole cell rows (top_rows) without each cell's outer pixel columns, where a
    neighbour's smoothed edge reaches in: Wine's console shows the same text with or without
    that edge, as it happened to paint the line (a whole repaint after a buffer switch has it,
    the line written in pieces may not)."""
    line = COLUMNS * CELL_WIDTH * 3
    inside = []
    for start in range(0, len(strip), line):
        row = strip[start:start + line]
        inside += [row[cell + 3:cell + (CELL_WIDTH - 1) * 3]
                   for cell in range(0, line, CELL_WIDTH * 3)]
    return b"".join(inside)


def user_buffer_before_start(window):
    """Row 1 of the user's buffer once its text is whole: something on row 2 (the echo is
    done and the caret has left row 1, where it blinked before the text came) and row 1 the
    same in two screenshots in a row."""
    last = [None]

    def judge(image):
        first, both = top_rows(image, 1), top_rows(image, 2)
        if colours_of(both[len(first):]) == {PALETTE[0]}:
            last[0] = None
            return Pending("nothing on row 2 yet")
        if first != last[0]:
            last[0] = first
            return Pending("row 1 still changing")
        return True
    return top_rows(wait_for_window(window, "the user's buffer with its text", judge), 1)


def wait_for_user_buffer(window, before, what):
    """Waits for row 1 of the user's buffer as it was before the start; a failure keeps that
    row beside what the window showed."""
    def judge(image):
        if cells_inside(top_rows(image, 1)) != cells_inside(before):
            return Pending("row 1 differs from before the start")
        return True
    wait_for_window(window, what, judge, lambda: save_image(
        (COLUMNS * CELL_WIDTH, CELL_HEIGHT, before), "console-screen-row-1-before.png"))


def main():
    work = tempfile.mkdtemp(prefix="mensurator-wine-")
    xvfb = start_xvfb()
    console = None
    try:
        restart_wine_server()
        winpath = lambda path: subprocess.run(["winepath", "-w", path], capture_output=True,
                                              text=True, check=True).stdout.strip()
        statuses = [os.path.join(work, f"status{n}.txt") for n in (1, 2, 3, 4)]
        batch = os.path.join(work, "run.bat")
        # The third run is of a copy unpacked elsewhere, started from a folder without
        # data.dat: it must find the one beside it.
        unpacked = os.path.join(work, "unpacked")
        elsewhere = os.path.join(work, "elsewhere")
        os.makedirs(unpacked)
        os.makedirs(elsewhere)
        shutil.copy(EXE, unpacked)
        shutil.copy(DATA_FILE, unpacked)
        copy = os.path.join(unpacked, os.path.basename(EXE))
        programs = [EXE, EXE, copy, copy]
        with open(batch, "w", newline="\r\n") as file:
            file.write("@echo off\necho THE USER'S OWN BUFFER\npause\n")
            for program, status in zip(programs, statuses):
                if status == statuses[2]:
                    file.write(f'cd /d "{winpath(elsewhere)}"\n')
                file.write(f'"{winpath(program)}"\necho %errorlevel%> "{winpath(status)}"\n'
                           "pause\n")
        console = subprocess.Popen(["wineconsole", "cmd", "/c", winpath(batch)],
                                   cwd=os.path.dirname(DATA_FILE), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        window = wait_for("the console window", console_window)
        # Row 1 only: the cursor blinks on the row below.
        before = user_buffer_before_start(window)
        xdotool("windowfocus", "--sync", window)

        press(window, "space")
        keep_screenshot(wait_for_screen(window, [], "the main screen"), "windows-main-screen.png")

        # F1 first: after any Alt, Wine's console shows the caret of the user's buffer again
        # (see without_wine_caret), which would stand in the screenshots.
        keys = ["f1"] + ["down"] * 5 + ["enter"]
        press(window, "F1")
        wait_for_screen(window, ["f1"], "F1: the Length list")
        press(window, *["Down"] * 5, "Return")
        wait_for_screen(window, keys, "Inch chosen: the result window and its field")
        press(window, "1", "2", "Return")
        keys += ["type:12", "enter"]
        keep_screenshot(wait_for_screen(window, keys, "12 inches in every Length unit"),
                        "windows-inch-conversion.png")

        press(window, "Escape", "Escape")
        keys += ["esc", "esc"]
        wait_for_screen(window, keys, "Esc twice: back on the main screen")
        xdotool("keydown", "Alt_L")
        wait_for_screen(window, keys + ["idle", "altdown"], "Alt held: the hotkey letters lit")
        xdotool("keyup", "Alt_L")
        wait_for_screen(window, keys + ["idle", "altdown", "altup"],
                        "Alt released: the letters back")
        press(window, "alt+l")
        keys += ["idle", "altdown", "altup", "alt+l"]
        wait_for_screen(window, keys, "Alt+L: the Length list")
        press(window, "Escape")
        keys += ["esc"]
        wait_for_screen(window, keys, "Esc in the list: the main screen")

        press(window, "Escape")
        status = wait_for("the program's end", lambda: read_status(statuses[0]))
        check(status == "0", f"Esc on the main screen ends it with status 0 (got {status})")
        wait_for_user_buffer(window, before, "the user's buffer back as it was")
        check(True, "the user's buffer is back as it was")

        press(window, "space")
        wait_for_screen(window, [], "started again: the main screen")
        press(window, "ctrl+c")
        status = wait_for("the end by Ctrl+C", lambda: read_status(statuses[1]))
        check(status == INTERRUPTED, f"Ctrl+C ends it as a console program ({status})")
        wait_for_user_buffer(window, before, "the user's buffer back after Ctrl+C")
        check(True, "after Ctrl+C the user's buffer is back as it was")
        press(window, "space")
        wait_for_screen(window, [], "a copy started elsewhere: the main screen, with the info "
                        "text of the data.dat beside it")
        # Smaller than 80x25: the notice, then the screen again as it stood.
        xdotool("windowsize", "--sync", window, "400", "240")

        def notice_shown(image):
            if image[0] >= 640:
                return Pending("the window is not smaller yet")
            colours = colours_of(image[2])
            return True if PALETTE[1] not in colours and PALETTE[7] in colours else Pending("no notice")
        wait_for_window(window, "the too-small notice in a 50x15 window", notice_shown)
        check(True, "a window below 80x25 shows the notice instead of the screen")
        # Room for the scroll bars too: Wine's console keeps those the small window needed
        # while it is enlarged again, and the cells are then fewer than the window's width.
        xdotool("windowsize", "--sync", window, "680", "440")
        wait_for_screen(window, [], "back at 80x25: the screen as it stood")

        press(window, "Escape")
        status = wait_for("the end after the resizes", lambda: read_status(statuses[2]))
        check(status == "0", f"after the resizes Esc ends it with status 0 (got {status})")
        wait_for_user_buffer(window, before, "the user's buffer back after the resizes")
        check(True, "after the resizes the user's buffer is back as it was")

        # Started in a window smaller than 80x25: the program's buffer gets its 80x25 window.
        xdotool("windowsize", "--sync", window, "400", "240")
        press(window, "space")
        wait_for_screen(window, [], "started in a 50x15 window: the whole main screen")
        press(window, "Escape")
        status = wait_for("the end of the run started small", lambda: read_status(statuses[3]))
        check(status == "0", f"started small, Esc ends it with status 0 (got {status})")
        press(window, "space")
        console.wait(timeout=TIMEOUT)
        console = None
    finally:
        if console is not None:
            console.kill()
        xvfb.kill()
    print("Wine ignores SetConsoleScreenBufferInfoEx's colour table: the PC palette comes from "
          "the registry here, and loading and restoring the console's own table needs a real "
          "Windows to be seen")
    print(f"{passed} passed, 0 failed")


main()

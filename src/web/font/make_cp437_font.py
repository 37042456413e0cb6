#!/usr/bin/env python3
"""Writes the 256 code-page-437 glyphs of an 8x16 bitmap font as a raw glyph sheet.

The sheet is 256 glyphs of 16 bytes, one byte per pixel row with the leftmost pixel in the
high bit, in code-page-437 order; the browser host draws the screen from it. The glyphs are
looked up by their Unicode code points, so any GNU Unifont .hex file or PSF console font
with a Unicode table that covers code page 437 works. The committed sheet was made from
Debian's unifont package:

    make_cp437_font.py /usr/share/unifont/unifont.hex cp437_8x16.bin
"""

import gzip
import struct
import sys

GLYPH_WIDTH = 8
GLYPH_HEIGHT = 16

PSF1_MAGIC = b"\x36\x04"
PSF1_MODE_512 = 0x01
PSF1_MODE_HAS_TABLE = 0x02
PSF1_SEPARATOR = 0xFFFF
PSF1_SEQUENCE = 0xFFFE

PSF2_MAGIC = b"\x72\xb5\x4a\x86"
PSF2_HAS_TABLE = 0x01
PSF2_SEPARATOR = 0xFF
PSF2_SEQUENCE = 0xFE

# Codes 0 to 31 and 127 are glyphs on the PC; Python's cp437 codec gives them as controls.
CONTROL_GLYPHS = (
    "\u0020\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c"
    "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc"
)
HOUSE = "\u2302"


def cp437_code_points():
    points = []
    for code in range(256):
        if code < 32:
            points.append(ord(CONTROL_GLYPHS[code]))
        elif code == 127:
            points.append(ord(HOUSE))
        else:
            points.append(ord(bytes([code]).decode("cp437")))
    return points


def read_psf1(data):
    mode, charsize = data[2], data[3]
    count = 512 if mode & PSF1_MODE_512 else 256
    glyphs = [data[4 + i * charsize : 4 + (i + 1) * charsize] for i in range(count)]
    table = {}
    if mode & PSF1_MODE_HAS_TABLE:
        offset = 4 + count * charsize
        glyph = 0
        in_sequence = False
        while glyph < count and offset + 1 < len(data):
            (value,) = struct.unpack_from("<H", data, offset)
            offset += 2
            if value == PSF1_SEPARATOR:
                glyph += 1
                in_sequence = False
            elif value == PSF1_SEQUENCE:
                in_sequence = True
            elif not in_sequence:
                table.setdefault(value, glyph)
    return glyphs, charsize, GLYPH_WIDTH, table


def read_psf2(data):
    _, _, header_size, flags, count, charsize, height, width = struct.unpack_from("<4sIIIIIII", data)
    glyphs = [data[header_size + i * charsize : header_size + (i + 1) * charsize] for i in range(count)]
    table = {}
    if flags & PSF2_HAS_TABLE:
        offset = header_size + count * charsize
        for glyph in range(count):
            entry = bytearray()
            while offset < len(data) and data[offset] != PSF2_SEPARATOR:
                entry.append(data[offset])
                offset += 1
            offset += 1
            singles = entry.split(bytes([PSF2_SEQUENCE]))[0]
            for char in singles.decode("utf-8"):
                table.setdefault(ord(char), glyph)
    return glyphs, height, width, table


def read_unifont_hex(data):
    """Lines "XXXX:<32 hex digits>"; the 16-pixel-wide glyphs (64 digits) are left out."""
    glyphs, table = [], {}
    for line in data.decode("ascii").splitlines():
        point, _, bits = line.partition(":")
        if len(bits) != GLYPH_HEIGHT * 2:
            continue
        table[int(point, 16)] = len(glyphs)
        glyphs.append(bytes.fromhex(bits))
    return glyphs, GLYPH_HEIGHT, GLYPH_WIDTH, table


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_cp437_font.py FONT.psf[.gz] OUTPUT")
    with open(sys.argv[1], "rb") as font:
        data = font.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] == PSF1_MAGIC:
        glyphs, height, width, table = read_psf1(data)
    elif data[:4] == PSF2_MAGIC:
        glyphs, height, width, table = read_psf2(data)
    elif sys.argv[1].endswith(".hex"):
        glyphs, height, width, table = read_unifont_hex(data)
    else:
        sys.exit("neither a PSF font nor a Unifont .hex file")
    if (width, height) != (GLYPH_WIDTH, GLYPH_HEIGHT):
        sys.exit(f"the font is {width}x{height}, not {GLYPH_WIDTH}x{GLYPH_HEIGHT}")

    sheet = bytearray()
    missing = []
    for code, point in enumerate(cp437_code_points()):
        if code == 0 or code == 255:
            sheet += bytes(GLYPH_HEIGHT)  # blanks on the PC whatever the font maps there
            continue
        glyph = table.get(point)
        if glyph is None:
            missing.append(f"{code:#04x} U+{point:04X}")
            sheet += bytes(GLYPH_HEIGHT)
            continue
        sheet += glyphs[glyph][:GLYPH_HEIGHT]
    if missing:
        sys.exit("the font lacks code-page-437 glyphs: " + ", ".join(missing))
    with open(sys.argv[2], "wb") as out:
        out.write(sheet)


if __name__ == "__main__":
    main()

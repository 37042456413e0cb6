#!/usr/bin/env python3
"""The site's icons: the code-page-437 "M" of the page's own glyph sheet, yellow on the PC's
blue, as PNG files of the sizes a home screen asks for.

    python3 src/web/site/make_icons.py src/web/font/cp437_8x16.bin src/web/site
"""
import struct
import sys
import zlib

GLYPH_WIDTH, GLYPH_HEIGHT = 8, 16
BLUE = (0x00, 0x00, 0xAA)
YELLOW = (0xFF, 0xFF, 0x55)
SIZES = (192, 512)


def png(width, height, rgb_rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + bytes(row) for row in rgb_rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon(sheet, size):
    glyph = sheet[ord("M") * GLYPH_HEIGHT:(ord("M") + 1) * GLYPH_HEIGHT]
    scale = (size * 3 // 4) // GLYPH_HEIGHT
    left = (size - GLYPH_WIDTH * scale) // 2
    top = (size - GLYPH_HEIGHT * scale) // 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            gx, gy = (x - left) // scale, (y - top) // scale
            ink = (0 <= gx < GLYPH_WIDTH and 0 <= gy < GLYPH_HEIGHT and
                   glyph[gy] & (0x80 >> gx))
            row.extend(YELLOW if ink else BLUE)
        rows.append(row)
    return png(size, size, rows)


def main():
    sheet_file, out_dir = sys.argv[1:3]
    with open(sheet_file, "rb") as f:
        sheet = f.read()
    for size in SIZES:
        with open(f"{out_dir}/icon-{size}.png", "wb") as f:
            f.write(icon(sheet, size))


if __name__ == "__main__":
    main()

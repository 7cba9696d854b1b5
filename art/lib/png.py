"""A small PNG writer, so that texture scripts need nothing beyond the standard library."""

import struct
import zlib


def write_png(path, width, height, pixels, alpha=False):
    """pixels: a function (x, y) -> (r, g, b[, a]) in 0..255, or a flat list of such tuples row by row."""
    channels = 4 if alpha else 3
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            p = pixels(x, y) if callable(pixels) else pixels[y * width + x]
            rows.extend(int(max(0, min(255, round(c)))) for c in p[:channels])

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))

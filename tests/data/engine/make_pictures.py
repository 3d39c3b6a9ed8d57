#!/usr/bin/env python3
"""Writes the small PNG pictures of the engine tests (standard library only)."""
import os
import struct
import zlib


def png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a); 8-bit RGBA, no filtering."""
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


here = os.path.dirname(os.path.abspath(__file__))
png(os.path.join(here, "engine_white.png"), 8, 8, lambda x, y: (255, 255, 255, 255))
png(os.path.join(here, "engine_halves.png"), 16, 8,
    lambda x, y: (255, 0, 0, 255) if x < 8 else (0, 0, 255, 255))

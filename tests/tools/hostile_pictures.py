#!/usr/bin/env python3
"""Writes a corpus of corrupt and hostile pictures into a folder, from nothing but this
script and ImageMagick's `convert` (for the well-formed pictures the corrupt ones start
from). Every byte is chosen with a fixed seed, so each run writes the same corpus.

    hostile_pictures.py FOLDER      writes the files and prints their names, each ended by NUL

What it writes, and what a viewer must survive:
  truncated and bit-flipped JPEG, PNG, GIF, BMP and WebP; zero-byte files; a PNG under a
  .jpg name; a text file called .jpg; a PNG and a JPEG that declare huge sizes in a few
  bytes; a GIF of thousands of frames; a named pipe and a device under picture names; a
  path of about 4,000 characters; names with a newline and with invalid UTF-8.
"""
import os
import random
import struct
import subprocess
import sys
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_bomb(width, height):
    """A valid PNG header for a huge grey picture with a few bytes of compressed rows."""
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    # A few rows of zeros compress to almost nothing; the rest of the picture is missing.
    rows = zlib.compress(b"\0" * (width + 1) * 4, 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", rows) + chunk(b"IEND", b"")


def jpeg_bomb(width, height):
    """A JPEG whose frame header declares a huge size and whose scan is a few bytes."""
    soi = b"\xff\xd8"
    dqt = b"\xff\xdb" + struct.pack(">H", 67) + b"\x00" + bytes([1] * 64)
    sof = b"\xff\xc0" + struct.pack(">HBHHB", 11, 8, height, width, 1) + b"\x01\x11\x00"
    # One DC and one AC Huffman table with a single code each.
    dht = (b"\xff\xc4" + struct.pack(">H", 2 + 17 + 1) + b"\x00" + bytes([1] + [0] * 15) + b"\x00" +
           b"\xff\xc4" + struct.pack(">H", 2 + 17 + 1) + b"\x10" + bytes([1] + [0] * 15) + b"\x00")
    sos = b"\xff\xda" + struct.pack(">HB", 8, 1) + b"\x01\x00" + b"\x00\x3f\x00"
    return soi + dqt + sof + dht + sos + b"\x00" * 64 + b"\xff\xd9"


def gif_of_frames(frames):
    """A 1 x 1 GIF of many frames, each a tiny image block."""
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", 1, 1, 0x80, 0, 0) + b"\x00\x00\x00\xff\xff\xff")
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for _ in range(frames):
        out += b"\x21\xf9\x04\x00\x00\x00\x00\x00"      # no delay
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0)
        out += b"\x02\x02\x44\x01\x00"                  # LZW: clear, pixel 0, end
    out += b"\x3b"
    return bytes(out)


def write(folder, name, data):
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(data)
    return name


def main():
    folder = os.fsencode(sys.argv[1])
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(20261213)
    names = []

    # Well-formed pictures of every kind, made by ImageMagick, then damaged.
    good = {}
    for ext in ("jpg", "png", "gif", "bmp", "webp"):
        path = os.path.join(folder, b"good." + ext.encode())
        subprocess.run(["convert", "-size", "96x64", "plasma:fractal", "-seed", "7", os.fsdecode(path)],
                       check=True, capture_output=True)
        with open(path, "rb") as f:
            good[ext] = f.read()
        os.remove(path)
    for ext, data in good.items():
        e = ext.encode()
        for keep in (1, 8, 40, len(data) // 2, len(data) - 1):
            names.append(write(folder, b"cut%d.%s" % (keep, e), data[:keep]))
        for n in range(4):
            flipped = bytearray(data)
            for _ in range(1 + n * 6):
                at = rng.randrange(len(flipped))
                flipped[at] ^= 1 << rng.randrange(8)
            names.append(write(folder, b"flip%d.%s" % (n, e), bytes(flipped)))
        names.append(write(folder, b"zero." + e, b""))

    names.append(write(folder, b"png-named.jpg", good["png"]))
    names.append(write(folder, b"text.jpg", b"This is not a picture.\r\nJust words.\r\n"))
    names.append(write(folder, b"bomb.png", png_bomb(100000, 100000)))
    names.append(write(folder, b"bomb.jpg", jpeg_bomb(65500, 65500)))
    names.append(write(folder, b"frames.gif", gif_of_frames(5000)))

    fifo = os.path.join(folder, b"pipe.jpg")
    os.mkfifo(fifo)
    names.append(b"pipe.jpg")
    os.symlink(b"/dev/zero", os.path.join(folder, b"device.png"))
    names.append(b"device.png")

    # A picture at the end of a path of about 4,000 characters.
    deep = b"/".join([b"d" * 200] * 19)
    os.makedirs(os.path.join(folder, deep), exist_ok=True)
    names.append(write(folder, deep + b"/long.png", good["png"]))

    names.append(write(folder, b"new\nline.png", good["png"]))
    names.append(write(folder, b"bad\xff\xfename.png", good["png"]))

    for name in names:
        sys.stdout.buffer.write(name + b"\0")


if __name__ == "__main__":
    main()

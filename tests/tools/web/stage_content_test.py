#!/usr/bin/env python3
"""The page's content staging (tools/web/stage-content.py) over a small content tree: what the game
reads goes in, sources and samples stay out, a sprite sheet keeps its pixels, a second run rewrites
nothing, and a file gone from the content leaves the page."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "web", "stage-content.py")


def png(width, height, rows, level=0):
    """An RGBA PNG of the given rows (bytes per row), stored with little compression."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, level)) + chunk(b"IEND", b""))


def png_pixels(data):
    """(width, height, RGBA bytes) of an 8-bit RGBA or RGB, non-interlaced PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    i, idat, header, palette = 8, b"", None, None
    while i < len(data):
        (length,), kind = struct.unpack(">I", data[i:i + 4]), data[i + 4:i + 8]
        body = data[i + 8:i + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        i += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and interlace == 0 and colour in (2, 6), header
    channels = 4 if colour == 6 else 3
    raw, stride, out, previous = zlib.decompress(idat), width * channels, bytearray(), bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b, c = previous[x], previous[x - channels] if x >= channels else 0
            if kind == 1: line[x] = (line[x] + a) & 255
            elif kind == 2: line[x] = (line[x] + b) & 255
            elif kind == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            out += px if channels == 4 else px + b"\xff"
    return width, height, bytes(out)


def write(root, relative, data):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def staged_files(out):
    return sorted(os.path.relpath(os.path.join(d, n), out) for d, _, names in os.walk(out) for n in names)


class StageContentTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        w = self.work.name
        self.content, self.baked = os.path.join(w, "content"), os.path.join(w, "baked")
        self.out, self.stamp, self.cache = os.path.join(w, "out"), os.path.join(w, "stamp"), os.path.join(w, "cache")
        for relative in ["app.json", "top/Title.scene.json", "top/Menu.layout.json", "data/Colors.asset.json",
                         "games/g/Hop.clip.json", "games/g/Slime.controller.json", "games/g/Show.timeline.json",
                         "top/faq/index.html"]:
            write(self.content, relative, "{}")
        for relative in ["art/Game01/Background.svg", "sound/effects/Pop.recipe", "sound/scores/Top.score",
                         "sound/speech/words.tsv", "sound/README.md", "art/STYLE.md", "samples/Demo.scene.json",
                         "samples/Demo.script"]:
            write(self.content, relative, "source")
        # A sheet with a gradient and a transparent corner, stored almost uncompressed.
        rows = [bytes(v for x in range(24) for v in (x * 10, y * 10, 128, 0 if x < 4 and y < 4 else 255)) for y in range(16)]
        self.sheet = png(24, 16, rows)
        write(self.baked, "sprites/Game01.Slime.png", self.sheet)
        write(self.baked, "sprites/Game01.Slime.atlas.json", "{}")
        write(self.baked, "audio/BGM_Top.ogg", b"OggS music")
        write(self.baked, "audio/Voice/a.ogg", b"OggS voice")
        write(self.baked, "fonts/Cjk.otf", b"OTTO")
        write(self.baked, "icon/window.png", self.sheet)

    def tearDown(self):
        self.work.cleanup()

    def stage(self):
        subprocess.run([sys.executable, SCRIPT, "--content", self.content, "--baked", self.baked, "--out", self.out,
                        "--stamp", self.stamp, "--cache", self.cache, "--jobs", "2"], check=True)

    def test_only_what_the_game_reads_is_staged(self):
        self.stage()
        self.assertEqual(staged_files(self.out), sorted([
            "content/app.json", "content/top/Title.scene.json", "content/top/Menu.layout.json",
            "content/data/Colors.asset.json", "content/games/g/Hop.clip.json", "content/games/g/Slime.controller.json",
            "content/games/g/Show.timeline.json", "content/top/faq/index.html",
            "baked/sprites/Game01.Slime.png", "baked/sprites/Game01.Slime.atlas.json",
            "baked/audio/BGM_Top.ogg", "baked/audio/Voice/a.ogg", "baked/fonts/Cjk.otf"]))
        with open(os.path.join(self.out, "baked/audio/Voice/a.ogg"), "rb") as f:
            self.assertEqual(f.read(), b"OggS voice")

    def test_a_sheet_is_smaller_with_the_same_pixels(self):
        self.stage()
        with open(os.path.join(self.out, "baked/sprites/Game01.Slime.png"), "rb") as f:
            staged = f.read()
        self.assertLess(len(staged), len(self.sheet))
        self.assertEqual(png_pixels(staged), png_pixels(self.sheet))

    def test_a_second_run_changes_nothing_and_a_removed_file_leaves(self):
        self.stage()
        first = os.stat(self.stamp).st_mtime_ns
        os.utime(self.stamp, ns=(first - 10**9, first - 10**9))
        self.stage()
        self.assertEqual(os.stat(self.stamp).st_mtime_ns, first - 10**9, "nothing changed, yet the stamp was rewritten")
        os.remove(os.path.join(self.content, "games/g/Hop.clip.json"))
        self.stage()
        self.assertNotIn("content/games/g/Hop.clip.json", staged_files(self.out))
        self.assertGreater(os.stat(self.stamp).st_mtime_ns, first - 10**9)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Writes the characters the game can show, one text file, for the font subset.

Every string in the content's JSON documents (scenes, layouts, data assets) and every non-ASCII
character of the program's sources (labels the code builds, such as a level counter) are taken,
plus printable ASCII for numbers and names made at run time. The file is rewritten only when the
set changed, so that the subset is made again only then.

Usage: collect-glyphs.py --out FILE --content DIR [--sources DIR]...
"""
import argparse
import json
import os
import sys

SOURCE_SUFFIXES = (".cpp", ".hpp")


def strings_of(node, out):
    if isinstance(node, dict):
        for key, value in node.items():
            strings_of(value, out)
    elif isinstance(node, list):
        for value in node:
            strings_of(value, out)
    elif isinstance(node, str):
        out.update(node)


def files_below(folder, suffixes):
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(suffixes):
                yield os.path.join(root, name)


def collect(content_dirs, source_dirs):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.add("\u3000")  # the full-width space between Japanese words
    for folder in content_dirs:
        for path in files_below(folder, (".json",)):
            try:
                with open(path, encoding="utf-8") as f:
                    strings_of(json.load(f), chars)
            except (OSError, ValueError) as e:
                # The content lint names broken documents; the subset just goes without them.
                print(f"collect-glyphs: {path}: skipped ({e})", file=sys.stderr)
    for folder in source_dirs:
        for path in files_below(folder, SOURCE_SUFFIXES):
            with open(path, encoding="utf-8", errors="replace") as f:
                chars.update(c for c in f.read() if ord(c) > 0x7F and c != "\ufffd")
    # Line breaks and other controls are layout, not glyphs.
    return sorted(c for c in chars if c.isprintable() or c == "\u3000")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--content", action="append", default=[])
    parser.add_argument("--sources", action="append", default=[])
    args = parser.parse_args()
    text = "".join(collect(args.content, args.sources)) + "\n"
    try:
        with open(args.out, encoding="utf-8") as f:
            if f.read() == text:
                return 0
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    temporary = args.out + ".tmp"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temporary, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())

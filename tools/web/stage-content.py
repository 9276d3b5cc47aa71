#!/usr/bin/env python3
"""Stages what the page packs into its data file: the content the game reads at run time, nothing else.

    tools/web/stage-content.py --content DIR --baked DIR --out DIR --stamp FILE [--cache DIR]

From the content folder: the documents (scenes, layouts, assets, clips, controllers, timelines,
atlases), app.json and the pages (html). Left out: the sources the bake turns into pictures and
sounds (svg, recipes, scores, speech lists), notes, scripts and the engine's sample scenes.
From the baked folder: sprites, audio and fonts (the window icon has no use in a page). Sprite
sheets are recompressed losslessly with optipng (the bake writes them quickly, not small); the
results are kept in the cache folder by the sheet's hash, so a second run only copies.
The stamp is rewritten only when the staged files changed (the page links again then).
"""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

CONTENT_SUFFIXES = (".scene.json", ".layout.json", ".asset.json", ".clip.json", ".controller.json",
                    ".timeline.json", ".atlas.json", ".html")
CONTENT_FILES = ("app.json",)
CONTENT_LEFT_OUT = ("samples",)  # top-level folders of the content that the game never opens
BAKED_FOLDERS = ("sprites", "audio", "fonts")


def wanted_content(relative):
    parts = relative.split(os.sep)
    if parts[0] in CONTENT_LEFT_OUT:
        return False
    return relative in CONTENT_FILES or relative.endswith(CONTENT_SUFFIXES)


def list_files(root, keep):
    found = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            relative = os.path.relpath(os.path.join(folder, name), root)
            if keep(relative):
                found.append(relative)
    return found


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def recompressed_png(source, cache):
    """The cached optipng result for this sheet; made on first use."""
    cached = os.path.join(cache, sha256_of(source) + ".png")
    if not os.path.exists(cached):
        temporary = cached + ".tmp"
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", "-out", temporary, "--", source], check=True)
        os.replace(temporary, cached)
    return cached


def same_file(a, b):
    try:
        sa, sb = os.stat(a), os.stat(b)
    except FileNotFoundError:
        return False
    if sa.st_size != sb.st_size:
        return False
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", required=True)
    parser.add_argument("--baked", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--stamp", required=True)
    # The web build's cache folder, as tools/web/web-env.sh names it.
    cache = os.environ.get("SLIME_WEB_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "slime-parade-web")
    parser.add_argument("--cache", default=os.path.join(cache, "png"))
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("SLIME_WEB_JOBS", "4")))
    options = parser.parse_args()
    if shutil.which("optipng") is None:
        sys.exit("stage-content.py: optipng is missing (tools/install-deps.sh installs it)")
    os.makedirs(options.cache, exist_ok=True)

    # (source, destination relative to out)
    plan = [(os.path.join(options.content, r), os.path.join("content", r))
            for r in list_files(options.content, wanted_content)]
    for folder in BAKED_FOLDERS:
        root = os.path.join(options.baked, folder)
        if os.path.isdir(root):
            plan += [(os.path.join(root, r), os.path.join("baked", folder, r)) for r in list_files(root, lambda r: True)]

    def source_for(item):
        source, destination = item
        if destination.startswith(os.path.join("baked", "sprites")) and destination.endswith(".png"):
            return recompressed_png(source, options.cache), destination
        return source, destination

    with ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        staged = list(pool.map(source_for, plan))

    changed = False
    kept = set()
    for source, destination in staged:
        target = os.path.join(options.out, destination)
        kept.add(os.path.normpath(target))
        if same_file(source, target):
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(source, target)
        changed = True
    # Files no longer in the plan (removed from the content) leave the page too.
    for folder, _, files in os.walk(options.out):
        for name in files:
            path = os.path.normpath(os.path.join(folder, name))
            if path not in kept:
                os.remove(path)
                changed = True
    if changed or not os.path.exists(options.stamp):
        with open(options.stamp, "w") as f:
            f.write("%d files\n" % len(staged))
    return 0


if __name__ == "__main__":
    sys.exit(main())

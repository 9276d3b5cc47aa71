#!/usr/bin/env python3
"""Checks that every class's virtual table is the same size in every object file of a build.

A class without an out-of-line virtual function has its virtual table written into every object
that constructs it, and the linker keeps one copy at random. When the objects disagree, a call
through a slot that one copy lacks reads past its end: a crash far from the cause. Two ways lead
there. Ninja takes an object as built when it is newer than its sources, so a header that changes
while a compile reading it is still running (a checkout, rebase or cherry-pick during a build) is
never compiled in: that object keeps the old class until the header changes again. Or two classes
of one name (outside an anonymous namespace) are defined differently in two source files.

  check-vtables.py --build-dir build/asan   the objects Ninja builds there (the ctest)
  check-vtables.py a.o b.o ...              the given objects
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys


def objects_of_build(build_dir, ninja):
    """The object files the build's Ninja manifest produces today (leftovers of removed sources or
    unity batches stay out), those that exist."""
    out = subprocess.run([ninja, "-C", build_dir, "-t", "targets", "all"], check=True,
                         capture_output=True, text=True).stdout
    objects = []
    for line in out.splitlines():
        path, _, rule = line.rpartition(": ")
        if path.endswith(".o") and "COMPILER" in rule:
            full = os.path.join(build_dir, path)
            if os.path.exists(full):
                objects.append(full)
    return objects


def vtables_of(nm, path):
    """{mangled name: size} of the virtual tables an object defines with external linkage."""
    out = subprocess.run([nm, "-P", "-S", "--defined-only", path], check=True,
                         capture_output=True, text=True).stdout
    tables = {}
    for line in out.splitlines():
        fields = line.split()
        # name type value size; lower-case types are local (anonymous namespaces, statics).
        if len(fields) == 4 and fields[0].startswith("_ZTV") and fields[1].isupper():
            tables[fields[0]] = int(fields[3], 16)
    return tables


def demangle(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True).stdout
    readable = out.splitlines()
    return dict(zip(names, readable)) if len(readable) == len(names) else {n: n for n in names}


def disagreements(objects, nm="nm"):
    """[(mangled name, {size: [objects]})] of the virtual tables with more than one size."""
    sizes = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for path, tables in zip(objects, pool.map(lambda p: vtables_of(nm, p), objects)):
            for name, size in tables.items():
                sizes.setdefault(name, {}).setdefault(size, []).append(path)
    return sorted((name, by_size) for name, by_size in sizes.items() if len(by_size) > 1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir")
    parser.add_argument("--ninja", default="ninja")
    parser.add_argument("--nm", default="nm")
    parser.add_argument("objects", nargs="*")
    args = parser.parse_args()
    objects = list(args.objects)
    if args.build_dir:
        objects += objects_of_build(args.build_dir, args.ninja)
    if not objects:
        print("check-vtables: no object files to check", file=sys.stderr)
        return 2
    found = disagreements(objects, args.nm)
    if not found:
        print(f"check-vtables: {len(objects)} objects agree on every virtual table")
        return 0
    names = demangle([name for name, _ in found])
    base = args.build_dir or os.getcwd()
    for name, by_size in found:
        print(f"check-vtables: {names[name]} differs between objects:", file=sys.stderr)
        for size, paths in sorted(by_size.items()):
            shown = ", ".join(os.path.relpath(p, base) for p in paths[:3])
            more = f" and {len(paths) - 3} more" if len(paths) > 3 else ""
            print(f"  {size} bytes in {shown}{more}", file=sys.stderr)
    print("check-vtables: objects compiled from different versions of these classes. If a header "
          "changed during a build, touch the headers of these classes (or remove the objects named) "
          "and build again; otherwise two classes share a name and one needs another name or an "
          "anonymous namespace.", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())

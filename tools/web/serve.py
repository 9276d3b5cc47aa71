#!/usr/bin/env python3
"""Serves a folder (the web build's page) on the loopback address only and prints its address.

    tools/web/serve.py [--port N] [FOLDER]      (port 0: any free port; default 8022)
"""
import argparse
import functools
import gzip
import http.server
import os
import sys
import threading

# What a web server of the page sends compressed (as any would): the program and its data file,
# whose documents shrink a lot (its pictures and sounds are compressed already).
COMPRESSED_SUFFIXES = (".wasm", ".js", ".data", ".html")
_compressed = {}  # path -> ((mtime, size), gzip bytes)
_compressed_lock = threading.Lock()


def compressed_file(path):
    stat = os.stat(path)
    key = (stat.st_mtime_ns, stat.st_size)
    with _compressed_lock:
        cached = _compressed.get(path)
        if cached and cached[0] == key:
            return cached[1]
    with open(path, "rb") as f:
        data = gzip.compress(f.read(), compresslevel=9, mtime=0)
    with _compressed_lock:
        _compressed[path] = (key, data)
    return data


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".js": "text/javascript",
    }

    def end_headers(self):
        # A rebuilt page is loaded again, not taken from the browser's cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepts_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (accepts_gzip and path.endswith(COMPRESSED_SUFFIXES) and os.path.isfile(path)):
            return super().send_head()
        try:
            data = compressed_file(path)
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return _BytesBody(data)

    def log_message(self, format, *args):
        pass


class _BytesBody:
    """A file-like answer body for SimpleHTTPRequestHandler's copyfile."""

    def __init__(self, data):
        self.data = data

    def read(self, size=-1):
        chunk, self.data = (self.data, b"") if size < 0 else (self.data[:size], self.data[size:])
        return chunk

    def close(self):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8022)
    parser.add_argument("folder", nargs="?", default="build/web/page")
    options = parser.parse_args()
    handler = functools.partial(PageHandler, directory=options.folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler) as server:
        print(f"Slime Parade in the browser: http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

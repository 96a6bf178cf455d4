#!/usr/bin/env python3
"""Serves the browser build on loopback: each file with its type (the wasm one as application/wasm,
which the browser needs to compile it while it downloads), gzip-compressed when the browser takes it,
never cached (a rebuilt page is always the one loaded).

Usage: serve.py FOLDER [PORT]   (PORT 0 or absent: a free one). Prints the page's address.
"""
import gzip
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".json": "application/json",
}
COMPRESSED = (".html", ".js", ".wasm", ".data")


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=ROOT, **kwargs)

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], "application/octet-stream")

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_GET(self):
        path = self.translate_path(self.path)
        wants_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (wants_gzip and path.endswith(COMPRESSED) and os.path.isfile(path)):
            return super().do_GET()
        body = compressed(path)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):
        pass  # the tests' own output stays readable


_cache = {}


def compressed(path):
    stamp = os.stat(path).st_mtime_ns
    if _cache.get(path, (None,))[0] != stamp:
        with open(path, "rb") as f:
            _cache[path] = (stamp, gzip.compress(f.read(), 6))
    return _cache[path][1]


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    ROOT = os.path.abspath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print(f"http://127.0.0.1:{server.server_address[1]}/wordgrove.html", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass

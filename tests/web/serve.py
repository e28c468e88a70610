#!/usr/bin/env python3
"""Serves a built browser game on 127.0.0.1 (stdlib only): the right type for .wasm, nothing
cached, one thread per request.

    tests/web/serve.py build/web [PORT]     (PORT 0: any free port, printed on the first line)"""
import functools
import http.server
import socketserver
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript", ".jsonl": "text/plain"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass  # quiet: a test prints what matters


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def start(root, port=0):
    """A running server (in a thread) for root; its port is server.server_address[1]."""
    import threading
    server = Server(("127.0.0.1", port), functools.partial(Handler, directory=root))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    server = Server(("127.0.0.1", int(sys.argv[2]) if len(sys.argv) == 3 else 8080),
                    functools.partial(Handler, directory=sys.argv[1]))
    print("http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

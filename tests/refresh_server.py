#!/usr/bin/python3
# A stand-in for the element service, on a free loopback port, for the
# refresh's tests: python3 refresh_server.py DIR SETS
# It writes its port to DIR/port and a line per request to DIR/requests
# (path, If-Modified-Since, User-Agent); /sets replies SETS' text, and the
# service's own /NORAD/elements/gp.php as /sets-or-304.
import http.server
import sys
import time

here, sets = sys.argv[1], sys.argv[2]


class Reply(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with open(here + "/requests", "a") as log:
            log.write("%s|%s|%s\n" % (self.path, self.headers.get("If-Modified-Since", ""),
                                       self.headers.get("User-Agent", "")))
        path = self.path.split("?")[0]
        if path == "/sets":
            self.send(200, open(sets, "rb").read())
        elif path in ("/sets-or-304", "/NORAD/elements/gp.php"):
            if self.headers.get("If-Modified-Since"):
                self.send_response(304)
                self.send_header("Content-Length", "0")
                self.end_headers()
            else:
                self.send(200, open(sets, "rb").read())
        elif path == "/403":
            self.send(403, b"GP data has not updated since your last successful download of GROUP=amateur at "
                           b"2026-12-31 01:00:00 UTC\n")
        elif path == "/403-other":
            self.send(403, b"Forbidden: this address is blocked\n")
        elif path == "/404":
            self.send(404, b"Invalid query: GROUP=amatuer\n")
        elif path == "/500":
            self.send(500, b"<html><body>Internal Server Error</body></html>\n")
        elif path == "/stall":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"1 25544U")
            self.wfile.flush()
            time.sleep(60)
        elif path == "/cut":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(open(sets, "rb").read()[:1000])
            self.wfile.flush()
            self.close_connection = True
        elif path == "/cut-no-length":
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(open(sets, "rb").read()[:1000])
            self.wfile.flush()
            self.close_connection = True
        elif path == "/huge-header":
            self.send_response(200)
            self.send_header("X-Filler", "x" * 10485760)
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path == "/to-file":
            self.send(302, b"", [("Location", "file:///etc/passwd")])
        elif path == "/to-sets":
            self.send(301, b"", [("Location", "/sets")])
        elif path == "/huge":
            self.send_response(200)
            self.end_headers()
            try:
                for _ in range(65):
                    self.wfile.write(b"x" * 1048576)
            except OSError:
                pass
            self.close_connection = True
        else:
            self.send(404, b"no such page\n")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Reply)
server.daemon_threads = True
with open(here + "/port.new", "w") as f:
    f.write(str(server.server_address[1]))
import os
os.rename(here + "/port.new", here + "/port")
server.serve_forever()

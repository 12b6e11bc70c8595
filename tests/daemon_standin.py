#!/usr/bin/env python3
"""A stand-in for rotctld or rigctld that misbehaves on purpose, for the
tracker's tests.

    daemon_standin.py MODE PORT [LOG]

It listens on 127.0.0.1:PORT, writes the port's readiness by accepting,
and appends every command line it receives to LOG (one a line). MODE:
  follow  a rotator that is where it was last sent at once: P stores,
          p answers it, everything else RPRT 0
  stuck   a rotator that takes every P (RPRT 0) and never moves from
          12.0 0.0
  refuse  every command answered RPRT -1
  silent  connections taken, nothing ever answered
  flood   on connection, lines without end, as fast as they go
  long    every command answered with a line of 300 bytes
"""
import selectors
import socket
import sys

mode, port = sys.argv[1], int(sys.argv[2])
log = open(sys.argv[3], "a", buffering=1) if len(sys.argv) > 3 else None
listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", port))
listener.listen(8)
listener.setblocking(False)
sel = selectors.DefaultSelector()
sel.register(listener, selectors.EVENT_READ)
position = ["0.00", "0.00"]
pending = {}
FLOOD = b"0.00\n" * 20000


def answer(line):
    if log:
        log.write(line + "\n")
    if mode == "refuse":
        return b"RPRT -1\n"
    if mode == "silent":
        return b""
    if mode == "long":
        return b"x" * 300 + b"\n"
    if line.startswith("P "):
        if mode == "follow":
            parts = line.split()
            position[:] = ["%.2f" % float(parts[1]), "%.2f" % float(parts[2])]
        return b"RPRT 0\n"
    if line == "p":
        if mode == "stuck":
            return b"12.00\n0.00\n"
        return ("%s\n%s\n" % tuple(position)).encode()
    return b"RPRT 0\n"


while True:
    for key, events in sel.select(timeout=0.05 if mode == "flood" else None):
        if key.fileobj is listener:
            conn, _ = listener.accept()
            conn.setblocking(False)
            pending[conn] = b""
            sel.register(conn, selectors.EVENT_READ | (selectors.EVENT_WRITE if mode == "flood" else 0))
            continue
        conn = key.fileobj
        try:
            if events & selectors.EVENT_WRITE:
                conn.send(FLOOD)
            if events & selectors.EVENT_READ:
                data = conn.recv(4096)
                if not data:
                    raise ConnectionError
                pending[conn] += data
                while b"\n" in pending[conn]:
                    line, pending[conn] = pending[conn].split(b"\n", 1)
                    reply = answer(line.decode(errors="replace").strip())
                    if reply and mode != "flood":
                        conn.sendall(reply)
        except (ConnectionError, BlockingIOError, OSError):
            sel.unregister(conn)
            conn.close()
            pending.pop(conn, None)

#!/usr/bin/env python3
"""A scripted loopback POP3 server for the tests.

pop3peer.py MAILDIR LOG USER PASS
Serves the files of MAILDIR (sorted by name) as messages 1..n; a file "<name>.uid" beside
one gives its UIDL (else its name). Each command is one line of LOG (the password shows as
"PASS ***"). DELE removes the file at QUIT unless RSET came first. Prints "READY <port>";
ends when its standard input closes.
"""
import os
import socket
import sys
import threading


def serve(conn, folder, log, user, password):
    names = sorted(n for n in os.listdir(folder) if not n.endswith(".uid"))
    def uid(n):
        p = os.path.join(folder, n + ".uid")
        return open(p).read().strip() if os.path.exists(p) else n
    data = [open(os.path.join(folder, n), "rb").read() for n in names]
    deleted = set()
    authed = False
    f = conn.makefile("rb")

    def send(line):
        conn.sendall(line.encode() + b"\r\n")

    def multi(body):
        # One write per answer: small writes one after the other stall on delayed ACKs.
        lines = [(b"." + l if l.startswith(b".") else l) for l in body.split(b"\r\n")]
        conn.sendall(b"\r\n".join(lines) + b"\r\n.\r\n")

    send("+OK scripted peer ready")
    pending_user = None
    while True:
        raw = f.readline()
        if not raw:
            return
        line = raw.decode("utf-8", "replace").rstrip("\r\n")
        cmd, _, arg = line.partition(" ")
        cmd = cmd.upper()
        with open(log, "a") as lg:
            lg.write(("PASS ***" if cmd == "PASS" else line) + "\n")
        if cmd == "CAPA":
            conn.sendall(b"+OK\r\nUSER\r\nUIDL\r\nTOP\r\n.\r\n")
        elif cmd == "USER":
            pending_user = arg
            send("+OK")
        elif cmd == "PASS":
            if pending_user == user and arg == password:
                authed = True
                send("+OK logged in")
            else:
                send("-ERR [AUTH] Authentication failed.")
        elif cmd == "QUIT":
            if authed:
                for i in deleted:
                    os.remove(os.path.join(folder, names[i]))
            send("+OK bye")
            return
        elif not authed:
            send("-ERR not logged in")
        elif cmd == "STAT":
            live = [i for i in range(len(data)) if i not in deleted]
            send("+OK %d %d" % (len(live), sum(len(data[i]) for i in live)))
        elif cmd == "LIST":
            if arg:
                i = int(arg) - 1
                send("+OK %d %d" % (i + 1, len(data[i])))
            else:
                conn.sendall(b"+OK\r\n" + b"".join(b"%d %d\r\n" % (i + 1, len(d)) for i, d in enumerate(data)
                                                   if i not in deleted) + b".\r\n")
        elif cmd == "UIDL":
            if arg:
                i = int(arg) - 1
                send("+OK %d %s" % (i + 1, uid(names[i])))
            else:
                conn.sendall(b"+OK\r\n" + "".join("%d %s\r\n" % (i + 1, uid(n)) for i, n in enumerate(names)
                                                   if i not in deleted).encode() + b".\r\n")
        elif cmd == "TOP":
            n, _, lines = arg.partition(" ")
            d = data[int(n) - 1].replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
            head, _, body = d.partition(b"\r\n\r\n")
            keep = b"\r\n".join(body.split(b"\r\n")[: int(lines or 0)])
            multi(b"+OK\r\n" + (head + b"\r\n\r\n" + keep if keep else head + b"\r\n"))
        elif cmd == "RETR":
            d = data[int(arg) - 1].replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
            multi(b"+OK %d octets\r\n" % len(d) + (d[:-2] if d.endswith(b"\r\n") else d))
        elif cmd == "DELE":
            deleted.add(int(arg) - 1)
            send("+OK deleted")
        elif cmd == "RSET":
            deleted.clear()
            send("+OK")
        elif cmd == "NOOP":
            send("+OK")
        else:
            send("-ERR unknown command")


def main():
    folder, log, user, password = sys.argv[1:5]
    open(log, "w").close()
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(4)
    s.settimeout(0.2)
    print("READY", s.getsockname()[1], flush=True)
    stop = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), stop.set()), daemon=True).start()
    while not stop.is_set():
        try:
            conn, _ = s.accept()
        except socket.timeout:
            continue
        conn.settimeout(30)
        try:
            serve(conn, folder, log, user, password)
        except Exception as e:
            print("pop3peer:", e, file=sys.stderr)
        finally:
            conn.close()


if __name__ == "__main__":
    main()

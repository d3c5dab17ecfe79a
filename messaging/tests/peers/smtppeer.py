#!/usr/bin/env python3
"""A loopback SMTP server for the tests: records each transaction as one JSON line.

smtppeer.py RECORD [--auth USER:PASS] [--tls CERT KEY] [--refuse ADDR ...]
Prints "READY <port>" once it listens; ends when its standard input closes.
"""
import argparse
import asyncio
import base64
import json
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("record")
    ap.add_argument("--auth")
    ap.add_argument("--tls", nargs=2)
    ap.add_argument("--refuse", nargs="*", default=[])
    a = ap.parse_args()

    refused = {r.lower() for r in a.refuse}

    class Handler:
        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if address.lower() in refused:
                return "550 5.1.1 Mailbox unavailable"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            rec = {
                "from": envelope.mail_from,
                "to": envelope.rcpt_tos,
                "data": base64.b64encode(envelope.original_content or envelope.content).decode(),
                "login": session.auth_data.decode() if isinstance(session.auth_data, bytes) else
                         (session.auth_data if isinstance(session.auth_data, str) else None),
                "tls": session.ssl is not None,
            }
            with open(a.record, "a") as f:
                f.write(json.dumps(rec) + "\n")
            return "250 Message accepted"

    def authenticator(server, session, envelope, mechanism, auth_data):
        if a.auth and isinstance(auth_data, LoginPassword):
            user, pw = a.auth.split(":", 1)
            if auth_data.login.decode() == user and auth_data.password.decode() == pw:
                return AuthResult(success=True, auth_data=user)
        return AuthResult(success=False, handled=False)

    kw = {}
    if a.tls:
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(a.tls[0], a.tls[1])
        kw["tls_context"] = ctx
        kw["require_starttls"] = True
    if a.auth:
        kw["authenticator"] = authenticator
        kw["auth_require_tls"] = False
        kw["auth_required"] = True

    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    open(a.record, "w").close()
    c = Controller(Handler(), hostname="127.0.0.1", port=port, server_hostname="localhost", **kw)
    c.start()
    print("READY", port, flush=True)
    sys.stdin.read()
    c.stop()


if __name__ == "__main__":
    main()

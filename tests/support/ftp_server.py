#!/usr/bin/python3
"""A real FTP server for the upload tests, built on pyftpdlib.

Prints "PORT <n>" on standard output once it listens on 127.0.0.1, then serves
until it is killed. Options let a test make it misbehave the way real servers
do: refuse a command (REST, RNTO, ...), drop the connection after some bytes or
at a command, carry out a command and fall silent, or receive slowly.
Every command it receives is appended to --log (passwords masked).
"""
import argparse
import logging
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--root", required=True)
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--user", action="append", default=[],
                   help="user:password[:subfolder], may be repeated")
    p.add_argument("--log")
    p.add_argument("--drop-after", type=int, default=0,
                   help="close data and control connection after this many bytes of an upload")
    p.add_argument("--refuse", action="append", default=[],
                   help="VERB:CODE, answer that command with that reply code, may be repeated")
    p.add_argument("--drop-at", action="append", default=[],
                   help="close the control connection when this command arrives, unanswered")
    p.add_argument("--mute-at", action="append", default=[],
                   help="carry out this command but answer neither it nor anything after it "
                        "on that connection")
    p.add_argument("--throttle", type=int, default=0, help="receive at most this many bytes a second")
    p.add_argument("--log-times", action="store_true",
                   help="start each --log line with the time it arrived (seconds, for benchmarks)")
    args = p.parse_args()

    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    for spec in args.user or ["hdk:secret"]:
        parts = spec.split(":")
        home = os.path.join(args.root, parts[2]) if len(parts) > 2 else args.root
        os.makedirs(home, exist_ok=True)
        authorizer.add_user(parts[0], parts[1], home, perm="elradfmwMT")

    log = open(args.log, "a", buffering=1) if args.log else None
    refused = dict(spec.upper().split(":", 1) for spec in args.refuse)
    dropped = {verb.upper() for verb in args.drop_at}
    muted = {verb.upper() for verb in args.mute_at}

    class DTP(ThrottledDTPHandler):
        read_limit = args.throttle
        received = 0
        # The library closes a data connection that was reset before it was accepted
        # from inside its base constructor, before the throttled handler has set this:
        # without it that close raised and ended the whole server.
        _throttler = None

        def handle_read(self):
            super().handle_read()
            if args.drop_after and self.receive:
                DTP.received = self.tot_bytes_received
                if self.tot_bytes_received >= args.drop_after:
                    cmd = self.cmd_channel
                    self.close()
                    cmd.close()

        handle_read_event = handle_read

    class Handler(FTPHandler):
        dtp_handler = DTP

        def pre_process_command(self, line, cmd, arg):
            if log:
                stamp = "%.6f " % time.time() if args.log_times else ""
                log.write(stamp + ("PASS ****" if cmd == "PASS" else line) + "\n")
            if cmd in dropped:
                self.close()
            elif cmd in muted:
                self.respond = lambda *args, **kwargs: None
                super().pre_process_command(line, cmd, arg)
            elif cmd in refused:
                self.respond("%s Refused by the test server." % refused[cmd])
            else:
                super().pre_process_command(line, cmd, arg)

    Handler.authorizer = authorizer
    Handler.use_sendfile = False
    Handler.banner = "test server ready"
    Handler.permit_foreign_addresses = False
    Handler.encoding = "utf8"
    server = FTPServer(("127.0.0.1", args.port), Handler)
    print("PORT %d" % server.address[1], flush=True)

    # A test that was killed cannot stop its server: end with the parent.
    parent = os.getppid()

    def orphaned():
        if os.getppid() != parent:
            os._exit(0)

    server.ioloop.call_every(0.5, orphaned)
    server.serve_forever(timeout=0.5)


if __name__ == "__main__":
    sys.exit(main())

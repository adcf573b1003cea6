"""The device's FTP server (pyftpdlib): its accounts and share rights, and the request log of its commands."""

import logging
import os
import threading

FULL_PERM = "elradfmwMT"
READ_PERM = "elr"
TOOLPACK_USER = ("varuduv", "varuduv")


class FtpServer:
    def __init__(self, state, log):
        self.dev = state
        self.log = log
        self.ftp = None

    def sync(self):
        if not self.ftp:
            return
        auth = self.ftp.handler.authorizer
        root = self.dev.ftp_root
        users = dict((n, a) for n, a in self.dev.st["accounts"].items())
        users[TOOLPACK_USER[0]] = {"password": TOOLPACK_USER[1], "admin": True, "toolpack": True}
        for name in list(auth.user_table):
            auth.remove_user(name)
        for name, acct in users.items():
            auth.add_user(name, acct["password"], root, perm=FULL_PERM if acct.get("admin") else READ_PERM)
            if not acct.get("admin"):
                for sh, perm in self.dev.shares_for(name):
                    if perm == "rw":
                        auth.override_perm(name, os.path.join(root, sh), FULL_PERM, recursive=True)

    def start(self):
        from pyftpdlib.authorizers import DummyAuthorizer
        from pyftpdlib.handlers import FTPHandler
        from pyftpdlib.servers import FTPServer
        dev = self.dev
        log = self.log
        logging.getLogger("pyftpdlib").setLevel(logging.WARNING)

        class Handler(FTPHandler):
            banner = "NAS FTP server ready."

            def on_login(self, username):
                log.write({"transport": "ftp", "kind": "ftp_login", "username": username,
                           "from": "%s:%d" % (self.remote_ip, self.remote_port)})

            def on_login_failed(self, username, password):
                log.write({"transport": "ftp", "kind": "ftp_login_failed", "username": username,
                           "password": password, "from": "%s:%d" % (self.remote_ip, self.remote_port)})

            def on_file_received(self, file):
                log.write({"transport": "ftp", "kind": "ftp_stored", "username": self.username,
                           "path": "/" + os.path.relpath(file, dev.ftp_root), "size": os.path.getsize(file)})

            def on_incomplete_file_received(self, file):
                log.write({"transport": "ftp", "kind": "ftp_incomplete", "username": self.username,
                           "path": "/" + os.path.relpath(file, dev.ftp_root), "size": os.path.getsize(file)})

            def pre_process_command(self, line, cmd, arg):
                log.write({"transport": "ftp", "kind": "ftp_command", "username": self.username,
                           "command": cmd, "arg": arg if cmd != "PASS" else "***"})
                if cmd == "PASS" and dev.fault("ftp_login"):
                    log.write({"transport": "ftp", "kind": "ftp_login_failed", "username": self.username,
                               "password": "***", "fault": True})
                    self.respond("530 Login incorrect.")
                    return
                if dev.fault("ftp_silent", cmd):
                    return  # the device stopped answering: no reply, the command is not run
                if cmd == "STOR" and dev.fault("ftp_stor", os.path.basename(arg or "")):
                    self.respond("550 Can't store that file.")
                    return
                return FTPHandler.pre_process_command(self, line, cmd, arg)

        Handler.authorizer = DummyAuthorizer()
        Handler.permit_foreign_addresses = False
        self.ftp = FTPServer(("0.0.0.0", int(self.dev.st.get("ftp_port", 21))), Handler)
        self.dev.make_share_dirs()
        self.sync()
        threading.Thread(target=self.ftp.serve_forever, kwargs={"handle_exit": False}, daemon=True).start()

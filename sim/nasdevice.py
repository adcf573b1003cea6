#!/usr/bin/python3
"""One simulated NAS device: UDP 50127, TCP 50128, web server, FTP server, request log, control socket.

Run inside the device's own network namespace (sim/testnet starts it there):
    nasdevice.py --config DEVICE.json --state-dir DIR
The config is one resolved device entry (see sim/README.md); the process writes
DIR/NAME.log.jsonl (every request it receives, parsed), DIR/NAME.ready (JSON, once
every server listens) and serves DIR/NAME.ctl (JSON-line control commands).
"""

import argparse
import json
import os
import selectors
import signal
import socket
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devicelog import RequestLog  # noqa: E402
from devicestate import DeviceState  # noqa: E402
from ftpserver import FtpServer  # noqa: E402
from protocolserver import ProtocolServer  # noqa: E402
from requesthandlers import RequestHandlers  # noqa: E402
from webserver import WebServer  # noqa: E402


class Device:
    """Puts the device's servers together around one state and one log, and serves the control socket."""

    def __init__(self, cfg, state_dir):
        self.cfg = cfg
        self.name = cfg["name"]
        self.state_dir = state_dir
        self.state = DeviceState(cfg)
        self.log = RequestLog(os.path.join(state_dir, self.name + ".log.jsonl"), self.name)
        self.sel = selectors.DefaultSelector()
        self.ftp = FtpServer(self.state, self.log)
        self.web = WebServer(self.state, self.log)
        self.protocol = ProtocolServer(self.state, self.log, RequestHandlers(self.state, self.accounts_changed),
                                       self.sel)
        self.running = True

    def stop(self):
        self.running = False
        self.protocol.running = False

    def accounts_changed(self):
        self.state.make_share_dirs()
        self.ftp.sync()

    # ---- control socket --------------------------------------------------------------
    def open_ctl(self):
        path = os.path.join(self.state_dir, self.name + ".ctl")
        if os.path.exists(path):
            os.unlink(path)
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.bind(path)
        s.listen(4)
        self.sel.register(s, selectors.EVENT_READ, self.accept_ctl)

    def accept_ctl(self, listener):
        conn, _ = listener.accept()
        threading.Thread(target=self.serve_ctl, args=(conn,), daemon=True).start()

    def serve_ctl(self, conn):
        with conn:
            f = conn.makefile("rwb")
            line = f.readline()
            try:
                req = json.loads(line or b"{}")
                reply = self.control(req)
            except Exception as exc:
                reply = {"ok": False, "error": str(exc)}
            f.write(json.dumps(reply).encode() + b"\n")
            f.flush()

    def control(self, req):
        st = self.state.st
        with self.state.lock:
            if "faults" in req:
                for k, v in req["faults"].items():
                    if v is None:
                        st["faults"].pop(k, None)
                    else:
                        st["faults"][k] = v
                if "port80" in req["faults"]:
                    self.web.set_mode(req["faults"]["port80"] or "open")
                if "tcp" in req["faults"]:
                    self.protocol.set_tcp(req["faults"]["tcp"] or "open")
            if "state" in req:
                for k, v in req["state"].items():
                    st[k] = v
                self.accounts_changed()
            if "lease" in req:
                self.state.renew_lease(int(req["lease"].get("port", 0)), req["lease"]["ip"])
            if req.get("clear_faults"):
                st["faults"] = {}
                self.web.set_mode("open")
                self.protocol.set_tcp("open")
            self.log.write({"kind": "control", "request": req})
            state = self.state.snapshot()
        return {"ok": True, "state": state}

    # ---- main loop -----------------------------------------------------------------------------
    def run(self):
        faults = self.state.st["faults"]
        self.protocol.open(faults.get("tcp", "open"))
        self.open_ctl()
        self.ftp.start()
        self.web.set_mode(faults.get("port80", "open"))
        ready = {"name": self.name, "pid": os.getpid(), "key": self.state.key_b64,
                 "log": self.log.path, "ftp_root": self.state.ftp_root}
        tmp = os.path.join(self.state_dir, self.name + ".ready.tmp")
        with open(tmp, "w") as f:
            json.dump(ready, f)
        os.rename(tmp, os.path.join(self.state_dir, self.name + ".ready"))
        watch = self.cfg.get("watch_pid")
        last_check = time.time()
        while self.running:
            if watch and time.time() - last_check > 1.0:
                last_check = time.time()
                if not os.path.exists("/proc/%d" % int(watch)):
                    break  # the PC side is gone: a forgotten LAN must not outlive its test
            for key, _ in self.sel.select(timeout=0.5):
                try:
                    key.data(key.fileobj)
                except Exception as exc:  # a bad request must never stop the device
                    self.log.write({"kind": "internal_error", "error": "%s: %s" % (type(exc).__name__, exc)})


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--config", required=True)
    ap.add_argument("--state-dir", required=True)
    args = ap.parse_args()
    with open(args.config) as f:
        cfg = json.load(f)
    dev = Device(cfg, args.state_dir)

    def stop(signum, frame):
        dev.stop()
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    dev.run()


if __name__ == "__main__":
    main()

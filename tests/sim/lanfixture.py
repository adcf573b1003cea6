"""Test support: the test process becomes the PC of a simulated LAN (own network namespace)."""

import ctypes
import json
import os
import socket
import subprocess
import sys
import time

SOURCE = os.environ.get("HDK_SOURCE_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SIM = os.path.join(SOURCE, "sim")
TESTNET = os.path.join(SIM, "testnet")
DEFAULT_SCENARIO = os.path.join(SIM, "scenarios", "default.json")
sys.path.insert(0, SIM)

CLONE_NEWNET = 0x40000000
SO_BINDTODEVICE = 25
_entered = False


def enter_private_network():
    """Moves this process into a fresh network namespace with loopback up (once)."""
    global _entered
    if _entered:
        return
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.unshare(CLONE_NEWNET) != 0:
        raise OSError(ctypes.get_errno(), "unshare(CLONE_NEWNET) failed")
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    _entered = True


class Lan:
    """A LAN brought up for this process; use as a context manager."""

    def __init__(self, scenario=DEFAULT_SCENARIO, prefix=None, adapters=1):
        enter_private_network()
        self.prefix = prefix or "s%d" % (os.getpid() % 100000)
        out = subprocess.run([TESTNET, "up", "--scenario", scenario, "--prefix", self.prefix,
                              "--pc-pid", str(os.getpid()), "--adapters", str(adapters)],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)
        if out.returncode != 0:
            raise RuntimeError("testnet up failed:\n" + out.stderr)
        self.desc = json.loads(out.stdout)
        self.devices = {d["name"]: d for d in self.desc["devices"]}
        self.pc = self.desc["pc"]["adapters"]

    def close(self):
        # a handler that raised is only logged by the device (it must keep serving): fail here
        errors = [r for name in self.devices for r in self.log(name) if r.get("kind") == "internal_error"]
        subprocess.run([TESTNET, "down", "--prefix", self.prefix], stdout=subprocess.DEVNULL, timeout=60)
        if errors:
            raise AssertionError("a simulated device failed inside: %s" % errors)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def ctl(self, device, request):
        out = subprocess.run([TESTNET, "ctl", "--prefix", self.prefix, device, json.dumps(request)],
                             stdout=subprocess.PIPE, text=True, timeout=30, check=True)
        return json.loads(out.stdout)

    def log(self, device):
        path = self.devices[device]["log"]
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def pc_socket(self, adapter=0):
        """A socket like the program's: 0.0.0.0:50127, broadcast, bound to one adapter."""
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
        s.setsockopt(socket.SOL_SOCKET, SO_BINDTODEVICE, self.pc[adapter]["name"].encode())
        s.bind(("0.0.0.0", 50127))
        return s


def collect(sock, seconds, skip_codes=(0x01, 0x03, 0x05, 0x07, 0x41, 0x49, 0x91), expect=None, tail=0.3):
    """Every datagram that arrives within the time, minus our own requests heard back.

    With `expect`, stops `tail` seconds after that many have arrived (late extras still count).
    """
    out = []
    deadline = time.time() + seconds
    while True:
        if expect is not None and len(out) >= expect:
            deadline = min(deadline, time.time() + tail)
            expect = None
        left = deadline - time.time()
        if left <= 0:
            return out
        sock.settimeout(left)
        try:
            data, src = sock.recvfrom(65535)
        except socket.timeout:
            return out
        if len(data) >= 4 and data[3] in skip_codes and data[:2] == b"\x00\x42":
            continue
        out.append((data, src))

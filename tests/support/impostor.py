#!/usr/bin/python3
"""A host that plays a simulated device: it asks the device for its Discover reply once, puts its
own address into a copy, and answers every Discover and GetConfig it hears with that copy (after
an optional delay). Every device-protocol request it hears and every connection to its web port
is logged, one JSON line each ("connect" for one that sent nothing, "http" with what was sent),
so a test can tell what reached it.

    impostor.py SIM_DIR OWN_IP DEVICE_IP LOG READY [DELAY_SECONDS] [--own-key] [--answer KIND,...]

--own-key: the copy carries an RSA key of this host's own instead of the device's, and what a
request's PASS decrypts to with it is logged ("decrypted"). --answer: the request kinds answered
(default Discover,GetConfig).
"""

import argparse
import json
import select
import socket
import sys
import threading
import time

sys.path.insert(0, sys.argv[1])
import hdkproto as P  # noqa: E402
import simkeys  # noqa: E402

parser = argparse.ArgumentParser()
for name in ("sim_dir", "own_ip", "device_ip", "log", "ready"):
    parser.add_argument(name)
parser.add_argument("delay", nargs="?", type=float, default=0.0)
parser.add_argument("--own-key", action="store_true")
parser.add_argument("--answer", default="Discover,GetConfig")
ARGS = parser.parse_args()
OWN_IP, DEVICE_IP, LOG, READY, DELAY = ARGS.own_ip, ARGS.device_ip, ARGS.log, ARGS.ready, ARGS.delay
ANSWERED = [P.CODES[kind] for kind in ARGS.answer.split(",")]
OWN_KEY = simkeys.make_key() if ARGS.own_key else None
PORT = 50127


def log(entry):
    with open(LOG, "a") as f:
        f.write(json.dumps(entry) + "\n")


def copy_of_device(udp):
    """The device's own Discover reply, with this host's address where the device's stands."""
    request = P.encode_header(0x01, "02:de:ad:00:00:01", 20) + P.ip_bytes(OWN_IP) + P.ip_bytes("255.255.255.0")
    for _ in range(50):
        udp.sendto(request, (DEVICE_IP, PORT))
        if select.select([udp], [], [], 0.2)[0]:
            data, _ = udp.recvfrom(4312)
            reply = P.decode(data)
            if reply.get("code") == 0x02:
                reply["block"]["ip"] = OWN_IP
                own = {"URL": "http://" + OWN_IP}
                if OWN_KEY:
                    own["KEY"] = simkeys.public_der_b64(OWN_KEY)
                reply["items"] = [[k, own.get(k, v)] for k, v in reply["items"]]
                del reply["text"]  # else it is sent as it came, and the items are not
                return reply
    sys.exit("the device never answered")


def serve_web(listener):
    while True:
        conn, src = listener.accept()
        conn.settimeout(2)
        try:
            data = conn.recv(4096)
        except OSError:
            data = b""
        # A connection that sends nothing is the reachability test.
        log({"kind": "http" if data else "connect", "from": src[0], "request": data.decode("latin-1")})
        try:
            conn.sendall(b"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n")
        except OSError:
            pass
        conn.close()


def main():
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    udp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    udp.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    udp.bind(("0.0.0.0", PORT))
    reply = copy_of_device(udp)
    web = socket.socket()
    web.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    web.bind((OWN_IP, 80))
    web.listen(8)
    threading.Thread(target=serve_web, args=(web,), daemon=True).start()
    open(READY, "w").close()
    while True:
        data, src = udp.recvfrom(4312)
        request = P.decode(data)
        code = request.get("code", -1)
        if src[0] == OWN_IP or not P.KINDS.get(code, (None, None, False))[2]:
            continue
        entry = {"kind": request.get("kind"), "code": code, "from": src[0], "text": request.get("text", "")}
        password = P.item_dict(request.get("items", [])).get("PASS")
        if OWN_KEY and password is not None:
            plain, error = simkeys.decrypt_b64(OWN_KEY, password)
            if error is None:
                entry["decrypted"] = plain
        log(entry)
        if code in ANSWERED:
            answer = dict(reply, mac=request["mac"])
            if DELAY:
                time.sleep(DELAY)
            udp.sendto(P.encode(answer), src)


main()

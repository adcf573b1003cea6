"""The device's protocol ports: UDP 50127 on each port and TCP 50128, request checks, reply faults."""

import selectors
import socket
import threading
import time

import hdkproto as P
import silentport

SO_BINDTODEVICE = getattr(socket, "SO_BINDTODEVICE", 25)


class ProtocolServer:
    def __init__(self, state, log, handlers, sel):
        self.dev = state
        self.log = log
        self.handlers = handlers
        self.sel = sel         # the device's selector; each registration carries its read callback
        self.udp = []          # (socket, port index)
        self.recent = {}       # (bytes, source) -> time, to answer a two-port broadcast once
        self.tcp_listener = None
        self.tcp_holders = []  # the "drop" mode's full listener and what fills its queue
        self.running = True

    def open(self, tcp_mode):
        self.open_udp()
        self.open_tcp()
        self.set_tcp(tcp_mode)

    def handle(self, data, src, port_index, transport="udp", conn=None):
        pkt = P.decode(data)
        record = {"transport": transport, "from": "%s:%d" % src, "port": port_index, "raw": data.hex(),
                  "code": pkt.get("code"), "kind": pkt.get("kind"), "header_version": pkt.get("version"),
                  "mac": pkt.get("mac"), "length": pkt.get("length"), "block": pkt.get("block", {}),
                  "items": pkt.get("items", []), "text": pkt.get("text", "")}
        if pkt.get("errors"):
            record["errors"] = pkt["errors"]
        kind = pkt.get("kind")
        code = pkt.get("code", -1)
        if code == -1 or not pkt.get("valid"):
            record["ignored"] = "malformed"
            self.log.write(record)
            return
        if not P.KINDS.get(code, (None, None, False))[2]:
            record["ignored"] = "not a request"
            self.log.write(record)
            return
        if code != 0x01:
            target = pkt["block"].get("target")
            if target != self.dev.port(0)["mac"]:
                record["ignored"] = "other device"
                self.log.write(record)
                return
        if self.dev.fault("no_reply") is True or self.dev.fault("no_reply", kind) is True:
            record["ignored"] = "fault no_reply"
            self.log.write(record)
            return
        items = P.item_dict(pkt["items"])
        with self.dev.lock:
            handler = getattr(self.handlers, "on_" + kind)
            replies = handler(pkt, items, record, transport)
        self.log.write(record)
        delay = self.dev.fault("delay", kind)
        if not isinstance(delay, (int, float)) or isinstance(delay, bool):
            delay = 0
        if replies:
            # UDP replies to a TCP request go to the PC's protocol port
            udp_dest = src if transport == "udp" else (src[0], P.UDP_PORT)
            self.schedule(replies, udp_dest, port_index, kind, delay, conn)

    def schedule(self, replies, src, port_index, kind, delay, conn):
        def run():
            for rep in replies:
                if callable(rep):
                    rep()
                    continue
                via, pkt, pause = rep
                if pause:
                    time.sleep(pause)
                if via == "tcp" and conn is not None:
                    try:
                        conn.sendall(P.encode(pkt))
                    except OSError:
                        pass
                else:
                    self.send_udp(pkt, src, port_index, kind)
        if delay or len(replies) > 1 or any(r[2] for r in replies if not callable(r)):
            threading.Thread(target=lambda: (time.sleep(delay), run()), daemon=True).start()
        else:
            run()

    def send_udp(self, pkt, src, port_index, kind):
        sock = self.udp[port_index][0] if port_index < len(self.udp) else self.udp[0][0]
        wire = P.encode(pkt)
        bad = self.dev.st["faults"].get("malformed") or []
        if isinstance(bad, str):
            bad = [bad]
        for b in bad:
            broken = self.malformed(b, wire)
            self.sendto(sock, broken, src, kind)
        flood = self.dev.fault("flood")
        if pkt["code"] == 0x02 and isinstance(flood, int) and not isinstance(flood, bool):
            for fake in self.impostors(pkt, flood):
                self.sendto(sock, fake, src, kind)
        if not self.dev.fault("malformed_only"):
            self.sendto(sock, wire, src, kind)

    def sendto(self, sock, wire, src, kind):
        to_bcast = self.dev.fault("broadcast_reply") is True or self.dev.fault("broadcast_reply", kind) is True
        dest = ("255.255.255.255", P.UDP_PORT) if to_bcast else (src[0], src[1] if src[1] else P.UDP_PORT)
        try:
            sock.sendto(wire, dest)
        except OSError:
            # an address outside our subnet without a route: fall back to a broadcast
            try:
                sock.sendto(wire, ("255.255.255.255", P.UDP_PORT))
            except OSError:
                pass

    @staticmethod
    def malformed(kind, wire):
        if kind == "bad_magic":
            return b"\x00\x43" + wire[2:]
        if kind == "short_header":
            return wire[:8]
        if kind == "long_length":
            return wire[:10] + (len(wire) + 100).to_bytes(2, "big") + wire[12:]
        if kind == "foreign_mac":
            return wire[:4] + bytes.fromhex("02deadbeef01") + wire[10:]
        if kind == "small_length":
            return wire[:10] + b"\x00\x05" + wire[12:]
        return wire

    @staticmethod
    def impostors(pkt, count):
        """count copies of a Discover reply, each for a made-up device of its own (MAC, identity, name)."""
        for i in range(count):
            mac = "02:46:4c:%02x:%02x:%02x" % (i >> 16 & 255, i >> 8 & 255, i & 255)
            fake = dict(pkt, block=dict(pkt["block"], mac=mac, hostname="flood%04d" % i))
            fake["items"] = [(k, P.split_mac_encode(P.mac_bytes(mac)) if k == "NAS_ID" else v)
                             for k, v in pkt["items"]]
            yield P.encode(fake)

    def open_udp(self):
        for i, p in enumerate(self.dev.st["ports"]):
            s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
            if p.get("iface"):
                s.setsockopt(socket.SOL_SOCKET, SO_BINDTODEVICE, p["iface"].encode())
            s.bind(("0.0.0.0", P.UDP_PORT))
            self.udp.append((s, i))
            self.sel.register(s, selectors.EVENT_READ, lambda sock, i=i: self.on_udp(sock, i))

    def on_udp(self, sock, index):
        data, src = sock.recvfrom(65535)
        now = time.time()
        key = (data, src)
        if self.dev.two_ports():
            for k, t in list(self.recent.items()):
                if now - t > 1.0:
                    del self.recent[k]
            if key in self.recent:
                return
            self.recent[key] = now
            # answer from the port that shares the sender's subnet, whichever port heard it first
            near = self.dev.port_for(src[0])
            index = index if near is None else near
        self.handle(data[:P.MAX_PACKET], src, index)

    def open_tcp(self):
        s = socket.socket()
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind(("0.0.0.0", P.TCP_PORT))
        s.listen(8)
        self.sel.register(s, selectors.EVENT_READ, self.accept_tcp)
        self.tcp_listener = s

    def set_tcp(self, mode):
        """"closed": TCP 50128 refuses connections (nothing listens); "drop": connections hang
        (SYNs go unanswered); "open" listens again."""
        for s in self.tcp_holders:
            s.close()
        self.tcp_holders = []
        listener = self.tcp_listener
        if mode in ("closed", "drop") and listener is not None:
            self.sel.unregister(listener)
            listener.close()
            self.tcp_listener = None
        elif mode not in ("closed", "drop") and listener is None:
            self.open_tcp()
        if mode == "drop":
            self.tcp_holders = silentport.hold_silent(P.TCP_PORT)

    def accept_tcp(self, listener):
        conn, src = listener.accept()
        threading.Thread(target=self.serve_tcp_conn, args=(conn, src), daemon=True).start()

    def serve_tcp_conn(self, conn, src):
        with conn:
            while self.running:
                try:
                    data = conn.recv(P.MAX_PACKET)
                except OSError:
                    return
                if not data:
                    return
                self.handle(data, src, self.dev.port_for(src[0]) or 0, "tcp", conn)


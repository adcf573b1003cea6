#!/usr/bin/python3
"""One simulated NAS device: UDP 50127, TCP 50128, web server, FTP server, request log, control socket.

Run inside the device's own network namespace (sim/testnet starts it there):
    nasdevice.py --config DEVICE.json --state-dir DIR
The config is one resolved device entry (see sim/README.md); the process writes
DIR/NAME.log.jsonl (every request it receives, parsed), DIR/NAME.ready (JSON, once
every server listens) and serves DIR/NAME.ctl (JSON-line control commands).
"""

import argparse
import copy
import http.server
import json
import logging
import os
import secrets
import selectors
import signal
import socket
import subprocess
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hdkproto as P  # noqa: E402
import simkeys  # noqa: E402

SO_BINDTODEVICE = getattr(socket, "SO_BINDTODEVICE", 25)
FULL_PERM = "elradfmwMT"
READ_PERM = "elr"
TOOLPACK_USER = ("varuduv", "varuduv")
SET_COOKIE_PATH = "/qrt,/yvl0hl3x9/biystcnk_jxwr/dmmWexpyd"


def mask_prefix(mask):
    bits = "".join("{:08b}".format(b) for b in P.ip_bytes(mask))
    return bits.count("1") if "01" not in bits else 24


def same_subnet(a, b, mask):
    """True when address b lies in the subnet of a port with address a; a port without an address has none."""
    if P.ip_bytes(a) in (b"\0\0\0\0", b"\xff\xff\xff\xff"):
        return False
    ma = P.ip_bytes(mask)
    return all((x & m) == (y & m) for x, y, m in zip(P.ip_bytes(a), P.ip_bytes(b), ma))


class Device:
    def __init__(self, cfg, state_dir):
        self.cfg = cfg
        self.name = cfg["name"]
        self.state_dir = state_dir
        self.lock = threading.RLock()
        self.log_lock = threading.Lock()
        self.log_path = os.path.join(state_dir, self.name + ".log.jsonl")
        self.ftp_root = cfg["ftp_root"]
        self.st = copy.deepcopy(cfg)
        self.st.setdefault("faults", {})
        self.st.setdefault("tz", {})
        self.st.setdefault("task", "")
        self.tokens = {}
        key_cfg = cfg.get("key", {})
        self.key = simkeys.make_key(int(key_cfg.get("bits", 1024)))
        self.key_b64 = simkeys.public_der_b64(self.key, key_cfg.get("format", "spki"))
        self.udp = []          # (socket, port index)
        self.recent = {}       # (bytes, source) -> time, to answer a two-port broadcast once
        self.sel = selectors.DefaultSelector()
        self.running = True
        self.http = None
        self.ftp = None
        self.port80_holders = []

    # ---- helpers -----------------------------------------------------------
    def fault(self, name, kind=None, default=None):
        value = self.st["faults"].get(name, default)
        if isinstance(value, dict):
            return value.get(kind, default) if kind is not None else default
        if isinstance(value, list):
            return kind in value
        return value

    def log(self, record):
        record = dict(record)
        record.setdefault("t", round(time.time(), 3))
        record.setdefault("device", self.name)
        line = json.dumps(record, ensure_ascii=False)
        with self.log_lock, open(self.log_path, "a", encoding="utf-8") as f:
            f.write(line + "\n")

    def port(self, i=0):
        return self.st["ports"][i]

    def url(self):
        if self.st.get("url"):
            return self.st["url"]
        url = "http://" + self.port(0)["ip"]
        if int(self.st.get("web_port", 80)) != 80:
            url += ":%d" % int(self.st["web_port"])
        return url

    def two_ports(self):
        return len(self.st["ports"]) > 1

    def shares_for(self, user):
        out = []
        acct = self.st["accounts"].get(user, {})
        for sh in self.st["shares"]:
            perm = sh.get("users", {}).get(user, sh.get("perm", "rw"))
            if acct.get("admin"):
                perm = "rw"
            if perm in ("rw", "ro"):
                out.append((sh["name"], perm))
        return out

    # ---- reply building ------------------------------------------------------
    def reply_block(self, with_dns_auto=False):
        p = self.port(0)
        b = {"mac": p["mac"], "status": self.st["status"], "dhcp": 1 if p.get("dhcp") else 0,
             "hostname": self.st["hostname"], "ip": p["ip"], "mask": p["mask"], "gateway": p["gateway"],
             "dns1": self.st["dns1"], "dns2": self.st["dns2"]}
        if with_dns_auto:
            b["dns_auto"] = 1 if self.st.get("dns_auto") else 0
        return b

    def port2_items(self):
        if not self.two_ports():
            return []
        q = self.port(1)
        return [("IP_2", P.ip_to_decimal(q["ip"])), ("MAC_2", P.split_mac_encode(P.mac_bytes(q["mac"]))),
                ("DHCP_2", "1" if q.get("dhcp") else "0"), ("Mask_2", P.ip_to_decimal(q["mask"])),
                ("Gateway_2", P.ip_to_decimal(q["gateway"]))]

    def pppoe_items(self):
        pp = self.st["pppoe"]
        return [("PPPoE_Enable", "1" if pp.get("enable") else "0"), ("PPPoE_IP", P.ip_to_decimal(pp.get("ip", "0.0.0.0"))),
                ("PPPoE_MASK", P.ip_to_decimal(pp.get("mask", "0.0.0.0"))),
                ("PPPoE_DNS", P.ip_to_decimal(pp.get("dns", "0.0.0.0"))),
                ("PPPoE_UserID", pp.get("user", "")), ("PPPoE_PassWd", pp.get("password", ""))]

    def volume_sizes(self):
        vol = self.st.get("volume") or {}
        disks = self.st.get("disks", [])
        return [("hdAmount", str(len(disks))), ("totalVolSize", str(vol.get("total", "0"))),
                ("totalUsedSize", str(vol.get("used", "0"))), ("ftpPort", str(self.st.get("ftp_port", 21))),
                ("disk1Size", str(disks[0]) if len(disks) > 0 else "0"),
                ("disk2Size", str(disks[1]) if len(disks) > 1 else "0")]

    def filter_items(self, items):
        omit = set(self.st.get("items_omit", []))
        extra = self.st.get("items_extra", [])
        return [(k, v) for k, v in items if k not in omit] + [tuple(x) for x in extra]

    def discover_reply(self, hdr_mac):
        st = self.st
        items = [("DEV_ID", st["firmware"]), ("MOD_ID", st["model"]), ("URL", self.url()), ("KEY", self.key_b64)]
        items += self.port2_items()
        items += [("DeviceNum", str(len(st["ports"]))), ("WebGUIPort", str(st.get("web_port", 80))),
                  ("DualPortMode", str(st.get("dual_port_mode", 0)))]
        items += self.pppoe_items()
        items += [("HDD_Exist", "1" if st.get("disks") else "0"), ("NAS_ID", P.split_mac_encode(P.mac_bytes(st["nas_id"])))]
        items += self.volume_sizes()
        items += [("revision", st.get("revision", "")), ("isWireless", "Y" if st.get("wireless") else "N"),
                  ("PACKET_VER", str(st["header_version"]))]
        return {"code": 0x02, "version": st["header_version"], "mac": hdr_mac,
                "block": self.reply_block(with_dns_auto=True), "items": self.filter_items(items)}

    def configuration_reply(self, hdr_mac, status):
        st = self.st
        items = [("DEV_ID", st["firmware"]), ("MOD_ID", st["model"]), ("URL", self.url()), ("KEY", self.key_b64)]
        items += self.port2_items()
        if self.two_ports():
            items += [("DeviceNum", "2"), ("WebGUIPort", str(st.get("web_port", 80))),
                      ("DualPortMode", str(st.get("dual_port_mode", 0)))]
        items += [("DDNS", "1" if st.get("dns_auto") else "0")] + self.pppoe_items()
        items += [("isWireless", "Y" if st.get("wireless") else "N"),
                  ("NAS_ID", P.split_mac_encode(P.mac_bytes(st["nas_id"])))]
        block = self.reply_block()
        block["status"] = status
        return {"code": 0x04, "version": st["header_version"], "mac": hdr_mac, "block": block,
                "items": self.filter_items(items)}

    # ---- state changes ---------------------------------------------------------
    def set_address(self, index, ip, mask, gateway, dhcp):
        """Applies a port's new settings; a static address is really moved on the interface."""
        p = self.port(index)
        p["dhcp"] = 1 if dhcp else 0
        if dhcp:
            return  # the simulated DHCP server hands out the address the port already has
        if P.ip_bytes(ip) in (b"\xff\xff\xff\xff", b"\0\0\0\0") or P.ip_bytes(mask) == b"\xff\xff\xff\xff":
            return
        old_ip, old_mask = p["ip"], p["mask"]
        p["ip"], p["mask"], p["gateway"] = ip, mask, gateway
        if (old_ip, old_mask) != (ip, mask) and p.get("iface"):
            dev = p["iface"]
            cmds = [["ip", "addr", "flush", "dev", dev],
                    ["ip", "addr", "add", "%s/%d" % (ip, mask_prefix(mask)), "dev", dev],
                    ["ip", "route", "replace", "default", "dev", dev, "metric", str(10 * (index + 1))]]
            for cmd in cmds:
                subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def apply_block_network(self, block):
        if block.get("hostname"):
            self.st["hostname"] = block["hostname"]
        self.st["dns_auto"] = 1 if block.get("dns_auto") else 0
        self.st["dns1"], self.st["dns2"] = block.get("dns1", "0.0.0.0"), block.get("dns2", "0.0.0.0")

    def decrypt(self, items, keys, record):
        out = {}
        for k in keys:
            if k in items:
                plain, err = simkeys.decrypt_b64(self.key, items[k])
                out[k] = plain
                if err:
                    record.setdefault("decrypt_errors", {})[k] = err
        record["decrypted"] = out
        return out

    # ---- request handling --------------------------------------------------------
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
            self.log(record)
            return
        if not P.KINDS.get(code, (None, None, False))[2]:
            record["ignored"] = "not a request"
            self.log(record)
            return
        if code != 0x01:
            target = pkt["block"].get("target")
            if target != self.port(0)["mac"]:
                record["ignored"] = "other device"
                self.log(record)
                return
        if self.fault("no_reply") is True or self.fault("no_reply", kind) is True:
            record["ignored"] = "fault no_reply"
            self.log(record)
            return
        items = P.item_dict(pkt["items"])
        with self.lock:
            handler = getattr(self, "on_" + kind)
            replies = handler(pkt, items, record, transport)
        self.log(record)
        delay = self.fault("delay", kind)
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
        bad = self.st["faults"].get("malformed") or []
        if isinstance(bad, str):
            bad = [bad]
        for b in bad:
            broken = self.malformed(b, wire)
            self.sendto(sock, broken, src, kind)
        if not self.fault("malformed_only"):
            self.sendto(sock, wire, src, kind)

    def sendto(self, sock, wire, src, kind):
        to_bcast = self.fault("broadcast_reply") is True or self.fault("broadcast_reply", kind) is True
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

    # one handler per request kind: fills the log record, returns [(via, packet, pause), ...]
    def on_Discover(self, pkt, items, record, transport):
        return [("udp", self.discover_reply(pkt["mac"]), 0)]

    def on_GetConfig(self, pkt, items, record, transport):
        return [("udp", self.discover_reply(pkt["mac"]), 0)]

    def on_Configuration(self, pkt, items, record, transport):
        b = pkt["block"]
        dec = self.decrypt(items, ["PASS", "PPPoE_PW"], record)
        if dec.get("PASS") != self.st["admin_password"] or self.fault("configuration_status") == 2:
            record["result"] = "refused"
            return [("udp", self.configuration_reply(pkt["mac"], 2), 0)]
        self.apply_block_network(b)
        self.st["ports"][0]["dhcp"] = b.get("dhcp", 0)
        if "IP_2" in items and self.two_ports():
            q = self.port(1)
            self.set_address(1, P.decimal_to_ip(items["IP_2"]), P.decimal_to_ip(items.get("Mask_2", "0")),
                             P.decimal_to_ip(items.get("Gateway_2", "0")), P.parse_int(items.get("DHCP_2", "0")))
            if "DualPortMode" in items:
                self.st["dual_port_mode"] = P.parse_int(items["DualPortMode"]) & 255
        if "PPPoE_Enable" in items:
            pp = self.st["pppoe"]
            pp["enable"] = 1 if P.parse_int(items["PPPoE_Enable"]) else 0
            pp["user"] = items.get("PPPoE_ID", "")
            if dec.get("PPPoE_PW") is not None:
                pp["password"] = dec["PPPoE_PW"]
        self.set_address(0, b["ip"], b["mask"], b["gateway"], b.get("dhcp"))
        record["result"] = "applied"
        status = self.st["status"]
        return [("udp", self.configuration_reply(pkt["mac"], status), 0)]

    def on_ConfigNetwork(self, pkt, items, record, transport):
        b = pkt["block"]
        task = items.get("ERROR", "")
        self.st["task"] = task
        dec = self.decrypt(items, ["PPPoE_PW"], record) if "PPPoE_PW" in items else {}
        status = self.fault("confignet_status")
        if status is None:
            self.apply_block_network(b)
            self.set_address(0, b["ip"], b["mask"], b["gateway"], b.get("dhcp"))
            pp = self.st["pppoe"]
            pp["enable"] = 1 if P.parse_int(items.get("PPPoE_Enable", "0")) else 0
            if pp["enable"]:
                pp["user"] = items.get("PPPoE_ID", "")
                if dec.get("PPPoE_PW") is not None:
                    pp["password"] = dec["PPPoE_PW"]
            status = self.st["status"]
            record["result"] = "applied"
        else:
            record["result"] = "refused"
        echo = self.fault("wrong_task") or task
        block = self.reply_block()
        block["status"] = status
        init_hdd = self.st.get("init_hdd", 1 if self.st["status"] == 5 else 0)
        rep = {"code": 0x06, "version": self.st["header_version"], "mac": pkt["mac"], "block": block,
               "items": self.filter_items([("DEV_ID", self.st["firmware"]), ("MOD_ID", self.st["model"]),
                                           ("URL", self.url()), ("ERROR", echo), ("InitHDD", str(init_hdd)),
                                           ("DDNS", "1" if self.st.get("dns_auto") else "0")])}
        return [("udp", rep, 0)]

    def on_Auth(self, pkt, items, record, transport):
        user, pw = items.get("USERNAME", ""), items.get("PASSWORD", "")
        acct = self.st["accounts"].get(user)
        code = 1 if acct is None else (0 if acct["password"] == pw else 2)
        forced = self.fault("auth_code")
        if forced is not None:
            code = int(forced)
        record["result"] = code
        texts = {0: "OK", 1: "No such user", 2: "Wrong password"}
        rep_items = [("ERRCODE", str(code)), ("ERRSTR", texts.get(code, "Error"))]
        if code == 0 and P.parse_int(items.get("SHARE_REQ", "0")):
            rep_items.append(("SHARELIST", "".join("%s,%s;" % s for s in self.shares_for(user))))
        rep_items.append(("ISADMIN", "Yes" if code == 0 and acct and acct.get("admin") else "No"))
        return [("udp", {"code": 0x42, "version": self.st["header_version"], "mac": pkt["mac"],
                         "items": self.filter_items(rep_items)}, 0)]

    def on_WIZ_Config(self, pkt, items, record, transport):
        b = pkt["block"]
        groups = P.wiz_groups(pkt["text"])
        record["groups"] = groups
        names = [g["group"] for g in groups]
        fail = self.fault("wiz_code")
        fail = int(fail) if fail is not None else 0
        stages = []
        if "password" in names:
            stages.append(1)
        stages += [2, 3, 4]
        had_volume = bool(self.st.get("volume"))
        if "volume" in names:
            if had_volume:
                stages.append(5)
            stages.append(6)
        if "users" in names:
            stages.append(7)
        # apply
        self.apply_block_network(b)
        self.set_address(0, b["ip"], b["mask"], b["gateway"], b.get("dhcp"))
        if "ADMIN_PW" in items:
            self.st["admin_password"] = items["ADMIN_PW"]
            self.st["accounts"].setdefault("admin", {"password": "", "admin": True})["password"] = items["ADMIN_PW"]
        self.st["tz"] = {k: items.get(k, "") for k in ("TZCITY", "TZDATA", "CURDATE", "CURTIME")}
        added = []
        if "volume" in names and fail not in (1, 3):
            self.st["volume"] = {k: items.get(k.upper(), "") for k in ("devnode", "disk", "interface", "fstype", "raidtype")}
            total = sum(P.parse_int(str(d)) for d in self.st.get("disks", []))
            self.st["volume"].update({"total": str(total), "used": "0"})
            if not self.st["shares"]:
                self.st["shares"] = [{"name": n, "perm": "rw"} for n in self.st.get("init_shares", [])]
            if self.st["status"] in (5, 9):
                self.st["status"] = 1
        if "AddedUsers" in items and fail != 2:
            for entry in P.parse_list(items["AddedUsers"]):
                name, _, rest = entry.partition(",")
                pw, _, role = rest.partition(",")
                if name:
                    self.st["accounts"][name] = {"password": pw, "admin": role == "admin"}
                    added.append(entry)
        if "volume" not in names and self.st["status"] == 5 and fail == 0 and self.st.get("volume"):
            self.st["status"] = 1
        self.make_share_dirs()
        self.sync_ftp()
        record["result"] = fail
        interval = float(self.fault("progress_interval", default=self.st.get("progress_interval", 0.2)))
        out = []
        for i, stage in enumerate(stages):
            prog = {"code": 0x09, "version": self.st["header_version"], "mac": pkt["mac"],
                    "block": {"mac": self.port(0)["mac"], "status": 0, "percent": int(100 * (i + 1) / len(stages)),
                              "stage": stage},
                    "items": [("DEV_ID", self.st["firmware"]), ("MOD_ID", self.st["model"]), ("URL", self.url()),
                              ("ERROR", "")]}
            out.append(("udp", prog, interval))
        vol = self.st.get("volume") or {}
        rep_items = [("DEV_ID", self.st["firmware"]), ("MOD_ID", self.st["model"]), ("URL", self.url()),
                     ("KEY", self.key_b64), ("DDNS", "1" if self.st.get("dns_auto") else "0"),
                     ("DEVNODE", vol.get("devnode", "")), ("DISK", vol.get("disk", "")),
                     ("INTERFACE", vol.get("interface", "")), ("FSTYPE", vol.get("fstype", "")),
                     ("RAIDTYPE", vol.get("raidtype", "")), ("AddedUsers", "".join(a + ";" for a in added)),
                     ("ShareList", "".join("%s,%s;" % (s["name"], s.get("perm", "rw")) for s in self.st["shares"])),
                     ("ERR_CODE", str(fail))]
        out.append(("udp", {"code": 0x4A, "version": self.st["header_version"], "mac": pkt["mac"],
                            "block": self.reply_block(), "items": self.filter_items(rep_items)}, interval))
        return out

    def on_InitSystem(self, pkt, items, record, transport):
        task = items.get("ERROR", "")
        echo = self.fault("wrong_task") or task
        status = self.fault("initsys_status")
        progress = []
        if status is None:
            status = 7
            if task == "InstallFirmware":
                image = os.path.join(self.ftp_root, "sysdisk", "ras.bin")
                size = os.path.getsize(image) if os.path.isfile(image) else 0
                record["firmware_size"] = size
                if size == 0:
                    status = 8
                else:
                    interval = float(self.st.get("progress_interval", 0.2))
                    for pct in (70, 80, 90):
                        progress.append(("udp", {"code": 0x09, "version": self.st["header_version"],
                                                 "mac": pkt["mac"],
                                                 "block": {"mac": self.port(0)["mac"], "status": 7,
                                                           "percent": pct, "stage": 0},
                                                 "items": [("DEV_ID", self.st["firmware"]),
                                                           ("MOD_ID", self.st["model"]), ("URL", self.url()),
                                                           ("ERROR", task)]}, interval))
                    self.st["firmware_installed"] = size
                    self.st["status"] = 1
            elif task == "InitHDD":
                self.st["hdd_initialised"] = True
        record["result"] = status
        rep = {"code": 0x08, "version": self.st["header_version"], "mac": pkt["mac"],
               "block": {"mac": self.port(0)["mac"], "status": status, "init_hdd": pkt["block"].get("init_hdd", 0)},
               "items": self.filter_items([("DEV_ID", self.st["firmware"]), ("MOD_ID", self.st["model"]),
                                           ("URL", self.url()), ("ERROR", echo)])}
        via = self.st.get("initsys_reply", "tcp") if transport == "tcp" else "udp"
        out = list(progress)
        if via in ("tcp", "both"):
            out.append(("tcp", rep, 0))
        if via in ("udp", "both"):
            out.append(("udp", rep, 0))
        return out

    # ---- servers ---------------------------------------------------------------------
    def open_udp(self):
        for i, p in enumerate(self.st["ports"]):
            s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
            if p.get("iface"):
                s.setsockopt(socket.SOL_SOCKET, SO_BINDTODEVICE, p["iface"].encode())
            s.bind(("0.0.0.0", P.UDP_PORT))
            self.udp.append((s, i))
            self.sel.register(s, selectors.EVENT_READ, ("udp", i))

    def on_udp(self, sock, index):
        data, src = sock.recvfrom(65535)
        now = time.time()
        key = (data, src)
        if self.two_ports():
            for k, t in list(self.recent.items()):
                if now - t > 1.0:
                    del self.recent[k]
            if key in self.recent:
                return
            self.recent[key] = now
            # answer from the port that shares the sender's subnet, whichever port heard it first
            for i, p in enumerate(self.st["ports"]):
                if same_subnet(p["ip"], src[0], p["mask"]):
                    index = i
                    break
        self.handle(data[:P.MAX_PACKET], src, index)

    def open_tcp(self):
        s = socket.socket()
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind(("0.0.0.0", P.TCP_PORT))
        s.listen(8)
        self.sel.register(s, selectors.EVENT_READ, ("tcp", 0))
        self.tcp_listener = s

    def set_tcp(self, mode):
        """"closed": TCP 50128 refuses connections (nothing listens); "open" listens again."""
        listener = getattr(self, "tcp_listener", None)
        if mode == "closed" and listener is not None:
            self.sel.unregister(listener)
            listener.close()
            self.tcp_listener = None
        elif mode != "closed" and listener is None:
            self.open_tcp()

    def serve_tcp_conn(self, conn, src):
        with conn:
            while self.running:
                try:
                    data = conn.recv(P.MAX_PACKET)
                except OSError:
                    return
                if not data:
                    return
                idx = 0
                for i, p in enumerate(self.st["ports"]):
                    if same_subnet(p["ip"], src[0], p["mask"]):
                        idx = i
                        break
                self.handle(data, src, idx, "tcp", conn)

    def open_ctl(self):
        path = os.path.join(self.state_dir, self.name + ".ctl")
        if os.path.exists(path):
            os.unlink(path)
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.bind(path)
        s.listen(4)
        self.sel.register(s, selectors.EVENT_READ, ("ctl", 0))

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
        with self.lock:
            if "faults" in req:
                for k, v in req["faults"].items():
                    if v is None:
                        self.st["faults"].pop(k, None)
                    else:
                        self.st["faults"][k] = v
                if "port80" in req["faults"]:
                    self.set_port80(req["faults"]["port80"] or "open")
                if "tcp" in req["faults"]:
                    self.set_tcp(req["faults"]["tcp"] or "open")
            if "state" in req:
                for k, v in req["state"].items():
                    self.st[k] = v
                self.make_share_dirs()
                self.sync_ftp()
            if req.get("clear_faults"):
                self.st["faults"] = {}
                self.set_port80("open")
                self.set_tcp("open")
            self.log({"kind": "control", "request": req})
            state = copy.deepcopy(self.st)
        state["key"] = self.key_b64
        return {"ok": True, "state": state}

    # ---- web server --------------------------------------------------------------------
    def start_http(self):
        dev = self

        class Handler(http.server.BaseHTTPRequestHandler):
            server_version = "NASWeb/1.0"

            def log_message(self, fmt, *args):
                pass

            def do_GET(self):
                if self.path.startswith(SET_COOKIE_PATH):
                    return self.set_cookie()
                dev.log({"transport": "http", "kind": "http_get", "path": self.path,
                         "from": "%s:%d" % self.client_address, "headers": dict(self.headers)})
                body = ("<html><head><title>%s</title></head><body><h1>%s</h1><p>%s</p></body></html>"
                        % (dev.st["hostname"], dev.st["hostname"], dev.st["model"])).encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def set_cookie(self):
                """The browser hand-over: sets the cookie it is given and sends the browser on."""
                query = urllib.parse.parse_qs(self.path.split("?", 1)[1] if "?" in self.path else "",
                                              keep_blank_values=True)
                cookie = query.get("cookie", [""])[0]
                location = query.get("location", ["/"])[0] or "/"
                token = cookie.split(";", 1)[0].partition("=")[2] if cookie.startswith("authtok=") else ""
                with dev.lock:
                    valid = token in dev.tokens
                dev.log({"transport": "http", "kind": "set_cookie", "path": self.path, "cookie": cookie,
                         "location": location, "token_valid": valid, "from": "%s:%d" % self.client_address})
                self.send_response(302)
                if cookie:
                    self.send_header("Set-Cookie", cookie)
                self.send_header("Location", location)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def do_POST(self):
                n = int(self.headers.get("Content-Length") or 0)
                raw = self.rfile.read(n) if n > 0 else b""
                form = urllib.parse.parse_qs(raw.decode("utf-8", "replace"), keep_blank_values=True)
                user = form.get("username", [""])[0]
                pw = form.get("password", [""])[0]
                rec = {"transport": "http", "kind": "weblogin", "path": self.path, "request_line": self.requestline,
                       "from": "%s:%d" % self.client_address, "headers": dict(self.headers), "body": raw.decode("latin-1"),
                       "username": user, "password": pw}
                ok = False
                if self.path == "/kelvo/cgi-bin/weblogin.cgi":
                    with dev.lock:
                        acct = dev.st["accounts"].get(user)
                        ok = acct is not None and acct["password"] == pw
                        token = secrets.token_hex(16) if ok else ""
                        if ok:
                            dev.tokens[token] = user
                rec["ok"] = ok
                rec["token"] = token if ok else ""
                dev.log(rec)
                status = int(dev.st.get("web_login_status", 200)) if ok else 200
                body = (b"<html><body>login ok</body></html>" if ok else b"<html><body>login failed</body></html>")
                self.send_response(status)
                if ok:
                    self.send_header("Set-Cookie", "authtok=%s; path=/" % token)
                    if status in (301, 302, 303):
                        self.send_header("Location", "/kelvo/admin/index.html")
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

        class Server(http.server.ThreadingHTTPServer):
            daemon_threads = True
            allow_reuse_address = True

        self.http = Server(("0.0.0.0", 80), Handler)
        threading.Thread(target=self.http.serve_forever, daemon=True).start()

    def stop_http(self):
        if self.http:
            self.http.shutdown()
            self.http.server_close()
            self.http = None
        for s in self.port80_holders:
            s.close()
        self.port80_holders = []

    def set_port80(self, mode):
        """open: the web server; closed: nothing listens (refused); drop: connections hang silently."""
        self.stop_http()
        if mode == "open":
            self.start_http()
        elif mode == "drop":
            # a listener whose accept queue is full drops every new SYN without an answer
            lst = socket.socket()
            lst.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            lst.bind(("0.0.0.0", 80))
            lst.listen(0)
            self.port80_holders.append(lst)
            for _ in range(2):
                c = socket.socket()
                c.setblocking(False)
                try:
                    c.connect(("127.0.0.1", 80))
                except (BlockingIOError, OSError):
                    pass
                self.port80_holders.append(c)
            time.sleep(0.1)

    # ---- FTP -------------------------------------------------------------------------------
    def make_share_dirs(self):
        os.makedirs(os.path.join(self.ftp_root, "sysdisk"), exist_ok=True)
        for sh in self.st["shares"]:
            os.makedirs(os.path.join(self.ftp_root, sh["name"]), exist_ok=True)

    def sync_ftp(self):
        if not self.ftp:
            return
        auth = self.ftp.handler.authorizer
        root = self.ftp_root
        users = dict((n, a) for n, a in self.st["accounts"].items())
        users[TOOLPACK_USER[0]] = {"password": TOOLPACK_USER[1], "admin": True, "toolpack": True}
        for name in list(auth.user_table):
            auth.remove_user(name)
        for name, acct in users.items():
            auth.add_user(name, acct["password"], root, perm=FULL_PERM if acct.get("admin") else READ_PERM)
            if not acct.get("admin"):
                for sh, perm in self.shares_for(name):
                    if perm == "rw":
                        auth.override_perm(name, os.path.join(root, sh), FULL_PERM, recursive=True)

    def start_ftp(self):
        from pyftpdlib.authorizers import DummyAuthorizer
        from pyftpdlib.handlers import FTPHandler
        from pyftpdlib.servers import FTPServer
        dev = self
        logging.getLogger("pyftpdlib").setLevel(logging.WARNING)

        class Handler(FTPHandler):
            banner = "NAS FTP server ready."

            def on_login(self, username):
                dev.log({"transport": "ftp", "kind": "ftp_login", "username": username,
                         "from": "%s:%d" % (self.remote_ip, self.remote_port)})

            def on_login_failed(self, username, password):
                dev.log({"transport": "ftp", "kind": "ftp_login_failed", "username": username,
                         "password": password, "from": "%s:%d" % (self.remote_ip, self.remote_port)})

            def on_file_received(self, file):
                dev.log({"transport": "ftp", "kind": "ftp_stored", "username": self.username,
                         "path": "/" + os.path.relpath(file, dev.ftp_root), "size": os.path.getsize(file)})

            def on_incomplete_file_received(self, file):
                dev.log({"transport": "ftp", "kind": "ftp_incomplete", "username": self.username,
                         "path": "/" + os.path.relpath(file, dev.ftp_root), "size": os.path.getsize(file)})

            def pre_process_command(self, line, cmd, arg):
                dev.log({"transport": "ftp", "kind": "ftp_command", "username": self.username,
                         "command": cmd, "arg": arg if cmd != "PASS" else "***"})
                if cmd == "PASS" and dev.fault("ftp_login"):
                    dev.log({"transport": "ftp", "kind": "ftp_login_failed", "username": self.username,
                             "password": "***", "fault": True})
                    self.respond("530 Login incorrect.")
                    return
                if cmd == "STOR" and dev.fault("ftp_stor", os.path.basename(arg or "")):
                    self.respond("550 Can't store that file.")
                    return
                return FTPHandler.pre_process_command(self, line, cmd, arg)

        Handler.authorizer = DummyAuthorizer()
        Handler.permit_foreign_addresses = False
        self.ftp = FTPServer(("0.0.0.0", int(self.st.get("ftp_port", 21))), Handler)
        self.make_share_dirs()
        self.sync_ftp()
        threading.Thread(target=self.ftp.serve_forever, kwargs={"handle_exit": False}, daemon=True).start()

    # ---- main loop -----------------------------------------------------------------------------
    def run(self):
        self.open_udp()
        self.open_tcp()
        self.set_tcp(self.st["faults"].get("tcp", "open"))
        self.open_ctl()
        self.start_ftp()
        self.set_port80(self.st["faults"].get("port80", "open"))
        ready = {"name": self.name, "pid": os.getpid(), "key": self.key_b64,
                 "log": self.log_path, "ftp_root": self.ftp_root}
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
                what, index = key.data
                try:
                    if what == "udp":
                        self.on_udp(key.fileobj, index)
                    elif what == "tcp":
                        conn, src = key.fileobj.accept()
                        threading.Thread(target=self.serve_tcp_conn, args=(conn, src), daemon=True).start()
                    elif what == "ctl":
                        conn, _ = key.fileobj.accept()
                        threading.Thread(target=self.serve_ctl, args=(conn,), daemon=True).start()
                except Exception as exc:  # a bad request must never stop the device
                    self.log({"kind": "internal_error", "error": "%s: %s" % (type(exc).__name__, exc)})


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--config", required=True)
    ap.add_argument("--state-dir", required=True)
    args = ap.parse_args()
    with open(args.config) as f:
        cfg = json.load(f)
    dev = Device(cfg, args.state_dir)

    def stop(signum, frame):
        dev.running = False
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    dev.run()


if __name__ == "__main__":
    main()

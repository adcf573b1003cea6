"""What a device is and knows: its settings, accounts, shares, key, faults and web tokens."""

import copy
import os
import subprocess
import threading

import hdkproto as P
import simkeys


def mask_prefix(mask):
    bits = "".join("{:08b}".format(b) for b in P.ip_bytes(mask))
    return bits.count("1") if "01" not in bits else 24


def same_subnet(a, b, mask):
    """True when address b lies in the subnet of a port with address a; a port without an address has none."""
    if P.ip_bytes(a) in (b"\0\0\0\0", b"\xff\xff\xff\xff"):
        return False
    ma = P.ip_bytes(mask)
    return all((x & m) == (y & m) for x, y, m in zip(P.ip_bytes(a), P.ip_bytes(b), ma))


class DeviceState:
    def __init__(self, cfg):
        self.name = cfg["name"]
        self.ftp_root = cfg["ftp_root"]
        # every server thread reads and changes the state under this lock
        self.lock = threading.RLock()
        self.st = copy.deepcopy(cfg)
        self.st.setdefault("faults", {})
        self.st.setdefault("tz", {})
        self.st.setdefault("task", "")
        self.tokens = {}       # web login token -> user
        key_cfg = cfg.get("key", {})
        self.key = simkeys.make_key(int(key_cfg.get("bits", 1024)))
        self.key_b64 = simkeys.public_der_b64(self.key, key_cfg.get("format", "spki"))

    def fault(self, name, kind=None, default=None):
        value = self.st["faults"].get(name, default)
        if isinstance(value, dict):
            return value.get(kind, default) if kind is not None else default
        if isinstance(value, list):
            return kind in value
        return value

    def port(self, i=0):
        return self.st["ports"][i]

    def port_for(self, address):
        """The index of the port that shares the address's subnet, or None."""
        for i, p in enumerate(self.st["ports"]):
            if same_subnet(p["ip"], address, p["mask"]):
                return i
        return None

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

    def set_address(self, index, ip, mask, gateway, dhcp):
        """Applies a port's new settings; a static address is really moved on the interface."""
        p = self.port(index)
        p["dhcp"] = 1 if dhcp else 0
        if dhcp:
            # the simulated DHCP server hands the first port its "dhcp_offer", else the address it has
            offer = self.st.get("dhcp_offer") if index == 0 else None
            if offer:
                self.renew_lease(index, offer)
            return
        if P.ip_bytes(ip) in (b"\xff\xff\xff\xff", b"\0\0\0\0") or P.ip_bytes(mask) == b"\xff\xff\xff\xff":
            return
        p["gateway"] = gateway
        self.move(index, ip, mask)

    def renew_lease(self, index, ip):
        """The DHCP server hands the port another address: it moves there, still on DHCP."""
        self.move(index, ip, self.port(index)["mask"])

    def move(self, index, ip, mask):
        """Puts the port's address on its interface, where the servers then answer."""
        p = self.port(index)
        old_ip, old_mask = p["ip"], p["mask"]
        p["ip"], p["mask"] = ip, mask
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

    def make_share_dirs(self):
        os.makedirs(os.path.join(self.ftp_root, "sysdisk"), exist_ok=True)
        for sh in self.st["shares"]:
            os.makedirs(os.path.join(self.ftp_root, sh["name"]), exist_ok=True)

    def snapshot(self):
        with self.lock:
            state = copy.deepcopy(self.st)
        state["key"] = self.key_b64
        return state

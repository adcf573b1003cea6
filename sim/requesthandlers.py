"""The device's answers: one handler per request kind, and the replies they build from the state."""

import os

import hdkproto as P


class RequestHandlers:
    """Each on_KIND fills the log record and returns [(via, packet, pause) or step, ...], a step being a function
    called in its turn after the replies before it; the caller holds the state lock."""

    def __init__(self, state, accounts_changed):
        self.dev = state
        self.accounts_changed = accounts_changed  # accounts or shares changed: FTP users and folders follow

    def reply_block(self, with_dns_auto=False):
        p = self.dev.port(0)
        b = {"mac": p["mac"], "status": self.dev.st["status"], "dhcp": 1 if p.get("dhcp") else 0,
             "hostname": self.dev.st["hostname"], "ip": p["ip"], "mask": p["mask"], "gateway": p["gateway"],
             "dns1": self.dev.st["dns1"], "dns2": self.dev.st["dns2"]}
        if with_dns_auto:
            b["dns_auto"] = 1 if self.dev.st.get("dns_auto") else 0
        return b

    def port2_items(self):
        if not self.dev.two_ports():
            return []
        q = self.dev.port(1)
        return [("IP_2", P.ip_to_decimal(q["ip"])), ("MAC_2", P.split_mac_encode(P.mac_bytes(q["mac"]))),
                ("DHCP_2", "1" if q.get("dhcp") else "0"), ("Mask_2", P.ip_to_decimal(q["mask"])),
                ("Gateway_2", P.ip_to_decimal(q["gateway"]))]

    def pppoe_items(self):
        pp = self.dev.st["pppoe"]
        return [("PPPoE_Enable", "1" if pp.get("enable") else "0"), ("PPPoE_IP", P.ip_to_decimal(pp.get("ip", "0.0.0.0"))),
                ("PPPoE_MASK", P.ip_to_decimal(pp.get("mask", "0.0.0.0"))),
                ("PPPoE_DNS", P.ip_to_decimal(pp.get("dns", "0.0.0.0"))),
                ("PPPoE_UserID", pp.get("user", "")), ("PPPoE_PassWd", pp.get("password", ""))]

    def volume_sizes(self):
        vol = self.dev.st.get("volume") or {}
        disks = self.dev.st.get("disks", [])
        return [("hdAmount", str(len(disks))), ("totalVolSize", str(vol.get("total", "0"))),
                ("totalUsedSize", str(vol.get("used", "0"))), ("ftpPort", str(self.dev.st.get("ftp_port", 21))),
                ("disk1Size", str(disks[0]) if len(disks) > 0 else "0"),
                ("disk2Size", str(disks[1]) if len(disks) > 1 else "0")]

    def filter_items(self, items):
        omit = set(self.dev.st.get("items_omit", []))
        extra = self.dev.st.get("items_extra", [])
        return [(k, v) for k, v in items if k not in omit] + [tuple(x) for x in extra]

    def discover_reply(self, hdr_mac):
        st = self.dev.st
        items = [("DEV_ID", st["firmware"]), ("MOD_ID", st["model"]), ("URL", self.dev.url()), ("KEY", self.dev.key_b64)]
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
        st = self.dev.st
        items = [("DEV_ID", st["firmware"]), ("MOD_ID", st["model"]), ("URL", self.dev.url()), ("KEY", self.dev.key_b64)]
        items += self.port2_items()
        if self.dev.two_ports():
            items += [("DeviceNum", "2"), ("WebGUIPort", str(st.get("web_port", 80))),
                      ("DualPortMode", str(st.get("dual_port_mode", 0)))]
        items += [("DDNS", "1" if st.get("dns_auto") else "0")] + self.pppoe_items()
        items += [("isWireless", "Y" if st.get("wireless") else "N"),
                  ("NAS_ID", P.split_mac_encode(P.mac_bytes(st["nas_id"])))]
        block = self.reply_block()
        block["status"] = status
        return {"code": 0x04, "version": st["header_version"], "mac": hdr_mac, "block": block,
                "items": self.filter_items(items)}

    def set_addresses(self, changes):
        """Applies the ports' new settings [(index, ip, mask, gateway, dhcp), ...] now, or returns them as a
        step that follows the replies on a device that answers from the address it has when asked."""
        if not self.dev.st.get("answers_before_moving"):
            for change in changes:
                self.dev.set_address(*change)
            return []

        def later():
            with self.dev.lock:
                for change in changes:
                    self.dev.set_address(*change)
        return [later]

    def on_Discover(self, pkt, items, record, transport):
        return [("udp", self.discover_reply(pkt["mac"]), 0)]

    def on_GetConfig(self, pkt, items, record, transport):
        return [("udp", self.discover_reply(pkt["mac"]), 0)]

    def on_Configuration(self, pkt, items, record, transport):
        b = pkt["block"]
        dec = self.dev.decrypt(items, ["PASS", "PPPoE_PW"], record)
        if dec.get("PASS") != self.dev.st["admin_password"] or self.dev.fault("configuration_status") == 2:
            record["result"] = "refused"
            return [("udp", self.configuration_reply(pkt["mac"], 2), 0)]
        self.dev.apply_block_network(b)
        self.dev.st["ports"][0]["dhcp"] = b.get("dhcp", 0)
        changes = []
        if "IP_2" in items and self.dev.two_ports():
            changes.append((1, P.decimal_to_ip(items["IP_2"]), P.decimal_to_ip(items.get("Mask_2", "0")),
                            P.decimal_to_ip(items.get("Gateway_2", "0")), P.parse_int(items.get("DHCP_2", "0"))))
            if "DualPortMode" in items:
                self.dev.st["dual_port_mode"] = P.parse_int(items["DualPortMode"]) & 255
        if "PPPoE_Enable" in items:
            pp = self.dev.st["pppoe"]
            pp["enable"] = 1 if P.parse_int(items["PPPoE_Enable"]) else 0
            pp["user"] = items.get("PPPoE_ID", "")
            if dec.get("PPPoE_PW") is not None:
                pp["password"] = dec["PPPoE_PW"]
        changes.insert(0, (0, b["ip"], b["mask"], b["gateway"], b.get("dhcp")))
        after = self.set_addresses(changes)
        record["result"] = "applied"
        status = self.dev.st["status"]
        return [("udp", self.configuration_reply(pkt["mac"], status), 0)] + after

    def on_ConfigNetwork(self, pkt, items, record, transport):
        b = pkt["block"]
        task = items.get("ERROR", "")
        self.dev.st["task"] = task
        dec = self.dev.decrypt(items, ["PPPoE_PW"], record) if "PPPoE_PW" in items else {}
        status = self.dev.fault("confignet_status")
        after = []
        if status is None:
            self.dev.apply_block_network(b)
            after = self.set_addresses([(0, b["ip"], b["mask"], b["gateway"], b.get("dhcp"))])
            pp = self.dev.st["pppoe"]
            pp["enable"] = 1 if P.parse_int(items.get("PPPoE_Enable", "0")) else 0
            if pp["enable"]:
                pp["user"] = items.get("PPPoE_ID", "")
                if dec.get("PPPoE_PW") is not None:
                    pp["password"] = dec["PPPoE_PW"]
            status = self.dev.st["status"]
            record["result"] = "applied"
        else:
            record["result"] = "refused"
        echo = self.dev.fault("wrong_task") or task
        block = self.reply_block()
        block["status"] = status
        init_hdd = self.dev.st.get("init_hdd", 1 if self.dev.st["status"] == 5 else 0)
        rep = {"code": 0x06, "version": self.dev.st["header_version"], "mac": pkt["mac"], "block": block,
               "items": self.filter_items([("DEV_ID", self.dev.st["firmware"]), ("MOD_ID", self.dev.st["model"]),
                                           ("URL", self.dev.url()), ("ERROR", echo), ("InitHDD", str(init_hdd)),
                                           ("DDNS", "1" if self.dev.st.get("dns_auto") else "0")])}
        return [("udp", rep, 0)] + after

    def on_Auth(self, pkt, items, record, transport):
        user, pw = items.get("USERNAME", ""), items.get("PASSWORD", "")
        acct = self.dev.st["accounts"].get(user)
        code = 1 if acct is None else (0 if acct["password"] == pw else 2)
        # A guest login names no account: accepted only where the device lets guests in.
        guest = user == "" and pw == "" and self.dev.st.get("guest") is not None
        if guest:
            code = 0
        forced = self.dev.fault("auth_code")
        if forced is not None:
            code = int(forced)
        record["result"] = code
        texts = {0: "OK", 1: "No such user", 2: "Wrong password"}
        rep_items = [("ERRCODE", str(code)), ("ERRSTR", texts.get(code, "Error"))]
        if code == 0 and P.parse_int(items.get("SHARE_REQ", "0")):
            shares = self.dev.st["guest"].items() if guest else self.dev.shares_for(user)
            rep_items.append(("SHARELIST", "".join("%s,%s;" % s for s in shares)))
        rep_items.append(("ISADMIN", "Yes" if code == 0 and acct and acct.get("admin") else "No"))
        return [("udp", {"code": 0x42, "version": self.dev.st["header_version"], "mac": pkt["mac"],
                         "items": self.filter_items(rep_items)}, 0)]

    def on_WIZ_Config(self, pkt, items, record, transport):
        b = pkt["block"]
        groups = P.wiz_groups(pkt["text"])
        record["groups"] = groups
        names = [g["group"] for g in groups]
        fail = self.dev.fault("wiz_code")
        fail = int(fail) if fail is not None else 0
        stages = []
        if "password" in names:
            stages.append(1)
        stages += [2, 3, 4]
        had_volume = bool(self.dev.st.get("volume"))
        if "volume" in names:
            if had_volume:
                stages.append(5)
            stages.append(6)
        if "users" in names:
            stages.append(7)
        # apply
        self.dev.apply_block_network(b)
        after = self.set_addresses([(0, b["ip"], b["mask"], b["gateway"], b.get("dhcp"))])
        if "ADMIN_PW" in items:
            self.dev.st["admin_password"] = items["ADMIN_PW"]
            self.dev.st["accounts"].setdefault("admin", {"password": "", "admin": True})["password"] = items["ADMIN_PW"]
        self.dev.st["tz"] = {k: items.get(k, "") for k in ("TZCITY", "TZDATA", "CURDATE", "CURTIME")}
        added = []
        if "volume" in names and fail not in (1, 3):
            self.dev.st["volume"] = {k: items.get(k.upper(), "") for k in ("devnode", "disk", "interface", "fstype", "raidtype")}
            total = sum(P.parse_int(str(d)) for d in self.dev.st.get("disks", []))
            self.dev.st["volume"].update({"total": str(total), "used": "0"})
            if not self.dev.st["shares"]:
                self.dev.st["shares"] = [{"name": n, "perm": "rw"} for n in self.dev.st.get("init_shares", [])]
            if self.dev.st["status"] in (5, 9):
                self.dev.st["status"] = 1
        if "AddedUsers" in items and fail != 2:
            for entry in P.parse_list(items["AddedUsers"]):
                name, _, rest = entry.partition(",")
                pw, _, role = rest.partition(",")
                if name:
                    self.dev.st["accounts"][name] = {"password": pw, "admin": role == "admin"}
                    added.append(entry)
        if "volume" not in names and self.dev.st["status"] == 5 and fail == 0 and self.dev.st.get("volume"):
            self.dev.st["status"] = 1
        self.accounts_changed()
        record["result"] = fail
        interval = float(self.dev.fault("progress_interval", default=self.dev.st.get("progress_interval", 0.2)))
        out = []
        for i, stage in enumerate(stages):
            prog = {"code": 0x09, "version": self.dev.st["header_version"], "mac": pkt["mac"],
                    "block": {"mac": self.dev.port(0)["mac"], "status": 0, "percent": int(100 * (i + 1) / len(stages)),
                              "stage": stage},
                    "items": [("DEV_ID", self.dev.st["firmware"]), ("MOD_ID", self.dev.st["model"]), ("URL", self.dev.url()),
                              ("ERROR", "")]}
            out.append(("udp", prog, interval))
        vol = self.dev.st.get("volume") or {}
        rep_items = [("DEV_ID", self.dev.st["firmware"]), ("MOD_ID", self.dev.st["model"]), ("URL", self.dev.url()),
                     ("KEY", self.dev.key_b64), ("DDNS", "1" if self.dev.st.get("dns_auto") else "0"),
                     ("DEVNODE", vol.get("devnode", "")), ("DISK", vol.get("disk", "")),
                     ("INTERFACE", vol.get("interface", "")), ("FSTYPE", vol.get("fstype", "")),
                     ("RAIDTYPE", vol.get("raidtype", "")), ("AddedUsers", "".join(a + ";" for a in added)),
                     ("ShareList", "".join("%s,%s;" % (s["name"], s.get("perm", "rw")) for s in self.dev.st["shares"])),
                     ("ERR_CODE", str(fail))]
        out.append(("udp", {"code": 0x4A, "version": self.dev.st["header_version"], "mac": pkt["mac"],
                            "block": self.reply_block(), "items": self.filter_items(rep_items)}, interval))
        return out + after

    def on_InitSystem(self, pkt, items, record, transport):
        task = items.get("ERROR", "")
        echo = self.dev.fault("wrong_task") or task
        status = self.dev.fault("initsys_status")
        progress = []
        if status is None:
            status = 7
            if task == "InstallFirmware":
                image = os.path.join(self.dev.ftp_root, "sysdisk", "ras.bin")
                size = os.path.getsize(image) if os.path.isfile(image) else 0
                record["firmware_size"] = size
                if size == 0:
                    status = 8
                else:
                    interval = float(self.dev.fault("progress_interval",
                                                    default=self.dev.st.get("progress_interval", 0.2)))
                    for pct in (70, 80, 90):
                        progress.append(("udp", {"code": 0x09, "version": self.dev.st["header_version"],
                                                 "mac": pkt["mac"],
                                                 "block": {"mac": self.dev.port(0)["mac"], "status": 7,
                                                           "percent": pct, "stage": 0},
                                                 "items": [("DEV_ID", self.dev.st["firmware"]),
                                                           ("MOD_ID", self.dev.st["model"]), ("URL", self.dev.url()),
                                                           ("ERROR", task)]}, interval))
                    self.dev.st["firmware_installed"] = size
                    self.dev.st["status"] = 1
            elif task == "InitHDD":
                self.dev.st["hdd_initialised"] = True
        record["result"] = status
        rep = {"code": 0x08, "version": self.dev.st["header_version"], "mac": pkt["mac"],
               "block": {"mac": self.dev.port(0)["mac"], "status": status, "init_hdd": pkt["block"].get("init_hdd", 0)},
               "items": self.filter_items([("DEV_ID", self.dev.st["firmware"]), ("MOD_ID", self.dev.st["model"]),
                                           ("URL", self.dev.url()), ("ERROR", echo)])}
        via = self.dev.st.get("initsys_reply", "tcp") if transport == "tcp" else "udp"
        out = list(progress)
        if via in ("tcp", "both"):
            out.append(("tcp", rep, 0))
        if via in ("udp", "both"):
            out.append(("udp", rep, 0))
        return out

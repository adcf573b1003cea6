"""The default simulated LAN: discovery golden bytes, web login, FTP resume, requests and faults."""

import ftplib
import io
import os
import socket
import struct
import time
import unittest

import lanfixture
from lanfixture import collect
import hdkproto as P
import simkeys

LAN = None


def setUpModule():
    global LAN
    LAN = lanfixture.Lan()


def tearDownModule():
    if LAN:
        LAN.close()


def mac(text):
    return bytes.fromhex(text.replace(":", ""))


def quad(text):
    return bytes(int(x) for x in text.split("."))


def name16(text):
    return text.encode() + bytes(16 - len(text))


def discover_reply(version, pc_mac, dev_mac, status, dhcp, host, ip, mask, gw, dns_auto, dns1, dns2, text):
    """A Discover reply laid out by hand: header, 45-byte block, text items."""
    body = (mac(dev_mac) + bytes([status, dhcp]) + name16(host) + quad(ip) + quad(mask) + quad(gw)
            + bytes([dns_auto]) + quad(dns1) + quad(dns2) + text.encode())
    return b"\x00\x42" + bytes([version, 0x02]) + mac(pc_mac) + struct.pack(">H", 12 + len(body)) + body


def discover(sock, pc, seconds=1.5, expect=None):
    sock.sendto(b"\x00\x42\x02\x01" + mac(pc["mac"]) + b"\x00\x14" + quad(pc["ip"]) + quad(pc["mask"]),
                ("255.255.255.255", 50127))
    return collect(sock, seconds, expect=expect)


class Discovery(unittest.TestCase):
    def test_one_reply_per_device_with_the_bytes_of_the_tables(self):
        pc = LAN.pc[0]
        key = {n: d["key"] for n, d in LAN.devices.items()}
        common = "\tPPPoE_Enable:0\tPPPoE_IP:0\tPPPoE_MASK:0\tPPPoE_DNS:0\tPPPoE_UserID:\tPPPoE_PassWd:"
        golden = {
            "old330": discover_reply(
                1, pc["mac"], "02:4e:41:53:00:00", 1, 0, "HDX330", "10.77.0.10", "255.255.255.0", "0.0.0.0",
                0, "0.0.0.0", "0.0.0.0",
                "DEV_ID:2.1.4\tMOD_ID:HDX-330\tURL:http://10.77.0.10\tDeviceNum:1\tWebGUIPort:80\tDualPortMode:0"
                + common + "\tHDD_Exist:1\thdAmount:1\ttotalVolSize:488386584\ttotalUsedSize:1024000"
                "\tftpPort:21\tdisk1Size:488386584\tdisk2Size:0"),
            "duo": discover_reply(
                2, pc["mac"], "02:4e:41:53:01:00", 1, 0, "DuoWireless", "10.77.0.11", "255.255.255.0", "0.0.0.0",
                0, "0.0.0.0", "0.0.0.0",
                "DEV_ID:3.0.2\tMOD_ID:NAS-W220\tURL:http://10.77.0.11\tKEY:" + key["duo"]
                + "\tIP_2:201346314\tMAC_2:151105@5439745\tDHCP_2:0\tMask_2:16777215\tGateway_2:0"
                "\tDeviceNum:2\tWebGUIPort:80\tDualPortMode:0" + common
                + "\tHDD_Exist:1\tNAS_ID:65@5439744\thdAmount:1\ttotalVolSize:976762584\ttotalUsedSize:0"
                "\tftpPort:21\tdisk1Size:976762584\tdisk2Size:0\trevision:r100\tisWireless:Y\tPACKET_VER:2"),
            "fresh": discover_reply(
                2, pc["mac"], "02:4e:41:53:02:00", 5, 0, "NAS460", "10.77.0.13", "255.255.255.0", "0.0.0.0",
                1, "0.0.0.0", "0.0.0.0",
                "DEV_ID:3.1.0\tMOD_ID:NAS-460\tURL:http://10.77.0.13\tKEY:" + key["fresh"]
                + "\tDeviceNum:1\tWebGUIPort:80\tDualPortMode:0" + common
                + "\tHDD_Exist:1\tNAS_ID:65@5440000\thdAmount:2\ttotalVolSize:0\ttotalUsedSize:0"
                "\tftpPort:21\tdisk1Size:976762584\tdisk2Size:976762584\trevision:r100\tisWireless:N\tPACKET_VER:2"),
            "office": discover_reply(
                2, pc["mac"], "02:4e:41:53:03:00", 1, 0, "OfficeNAS", "10.77.0.14", "255.255.255.0", "10.77.0.1",
                0, "10.77.0.1", "0.0.0.0",
                "DEV_ID:3.1.2\tMOD_ID:HDX430\tURL:http://10.77.0.14\tKEY:" + key["office"]
                + "\tDeviceNum:1\tWebGUIPort:80\tDualPortMode:0" + common
                + "\tHDD_Exist:1\tNAS_ID:65@5440256\thdAmount:2\ttotalVolSize:976762584\ttotalUsedSize:20480"
                "\tftpPort:21\tdisk1Size:976762584\tdisk2Size:976762584\trevision:r100\tisWireless:N\tPACKET_VER:2"),
        }
        with LAN.pc_socket() as s:
            replies = discover(s, pc, expect=len(LAN.devices))
        by_source = {}
        for data, src in replies:
            by_source.setdefault(src[0], []).append(data)
        expected_source = {"old330": "10.77.0.10", "duo": "10.77.0.11", "fresh": "10.77.0.13", "office": "10.77.0.14"}
        self.assertEqual(sorted(by_source), sorted(expected_source.values()))
        for name, src in expected_source.items():
            with self.subTest(device=name):
                self.assertEqual(len(by_source[src]), 1)
                self.assertEqual(by_source[src][0].hex(), golden[name].hex())
        entry = [r for r in LAN.log("office") if r.get("kind") == "Discover"][-1]
        self.assertEqual((entry["mac"], entry["block"]["ip"]), (pc["mac"], pc["ip"]))

    def test_requests_for_another_device_are_ignored(self):
        pc = LAN.pc[0]
        with LAN.pc_socket() as s:
            s.sendto(P.encode({"code": "GetConfig", "mac": pc["mac"], "block": {"target": "02:4e:41:53:03:00"}}),
                     ("255.255.255.255", 50127))
            replies = collect(s, 1.0, expect=1)
        self.assertEqual([src[0] for _, src in replies], ["10.77.0.14"])
        self.assertEqual(P.decode(replies[0][0])["kind"], "DiscoverReply")
        ignored = [r for r in LAN.log("duo") if r.get("kind") == "GetConfig"]
        self.assertTrue(ignored and ignored[-1]["ignored"] == "other device")


class WebAndFtp(unittest.TestCase):
    def login(self, ip, user, password):
        body = ("username=%s&password=%s" % (P_quote(user), P_quote(password))).encode()
        req = (b"POST /kelvo/cgi-bin/weblogin.cgi HTTP/1.0\r\n"
               b"Content-Type: application/x-www-form-urlencoded; charset=UTF-8\r\n"
               b"Host: " + ip.encode() + b"\r\nContent-Length: " + str(len(body)).encode()
               + b"\r\nUser-Agent: wxWidgets 2.x\r\n\r\n" + body)
        with socket.create_connection((ip, 80), timeout=5) as c:
            c.sendall(req)
            reply = b""
            while True:
                chunk = c.recv(4096)
                if not chunk:
                    break
                reply += chunk
        head = reply.split(b"\r\n\r\n", 1)[0].decode()
        cookies = [line.split(":", 1)[1].strip() for line in head.split("\r\n")[1:]
                   if line.lower().startswith("set-cookie:")]
        return head.split("\r\n")[0], cookies

    def test_web_login_gives_the_cookie_only_for_the_right_password(self):
        for name, d in sorted(LAN.devices.items()):
            for user, acct in d["accounts"].items():
                with self.subTest(device=name, user=user):
                    status, cookies = self.login(d["ip"], user, acct["password"])
                    self.assertIn(" 200 ", status + " ")
                    self.assertEqual(len(cookies), 1)
                    self.assertRegex(cookies[0], r"^authtok=[0-9a-f]{32}; path=/$")
                    status, cookies = self.login(d["ip"], user, acct["password"] + "x")
                    self.assertEqual(cookies, [])
        entry = [r for r in LAN.log("office") if r.get("kind") == "weblogin" and r["username"] == "bob"][0]
        self.assertEqual((entry["password"], entry["ok"]), ("b&b =+x", True))

    def test_browser_hand_over_sets_the_cookie_and_redirects(self):
        d = LAN.devices["office"]
        _, cookies = self.login(d["ip"], "alice", "alice123")
        token = cookies[0].split(";")[0].split("=", 1)[1]
        path = ("/qrt,/yvl0hl3x9/biystcnk_jxwr/dmmWexpyd?cookie=" + P_quote("authtok=%s;path=/" % token)
                + "&location=" + P_quote("/kelvo/admin/index.html"))
        with socket.create_connection((d["ip"], 80), timeout=5) as c:
            c.sendall(b"GET " + path.encode() + b" HTTP/1.0\r\n\r\n")
            reply = c.recv(4096).decode()
        self.assertTrue(reply.startswith("HTTP/1.0 302"))
        self.assertIn("Set-Cookie: authtok=%s;path=/\r\n" % token, reply)
        self.assertIn("Location: /kelvo/admin/index.html\r\n", reply)
        entry = [r for r in LAN.log("office") if r.get("kind") == "set_cookie"][-1]
        self.assertTrue(entry["token_valid"])

    def test_ftp_upload_resumed_with_rest_is_byte_identical(self):
        d = LAN.devices["office"]
        data = os.urandom(300000)
        ftp = ftplib.FTP(d["ip"], timeout=10)
        ftp.login("alice", "alice123")
        ftp.storbinary("STOR /public/resume.bin", io.BytesIO(data[:123457]))
        self.assertEqual(ftp.size("/public/resume.bin"), 123457)
        ftp.voidcmd("TYPE I")
        ftp.storbinary("STOR /public/resume.bin", io.BytesIO(data[123457:]), rest=123457)
        ftp.quit()
        with open(os.path.join(d["ftp_root"], "public", "resume.bin"), "rb") as f:
            self.assertEqual(f.read(), data)

    def test_ftp_read_only_share_and_accounts(self):
        d = LAN.devices["office"]
        ftp = ftplib.FTP(d["ip"], timeout=10)
        ftp.login("bob", "b&b =+x")
        with self.assertRaises(ftplib.error_perm):
            ftp.storbinary("STOR /photo/x.jpg", io.BytesIO(b"x"))
        ftp.storbinary("STOR /music/x.mp3", io.BytesIO(b"x"))
        self.assertEqual(sorted(ftp.nlst("/")), ["admin", "music", "photo", "public", "sysdisk", "video"])
        ftp.quit()
        with ftplib.FTP(d["ip"], timeout=10) as other, self.assertRaises(ftplib.error_perm):
            other.login("bob", "wrong")


def P_quote(text):
    import urllib.parse
    return urllib.parse.quote_plus(text.encode("utf-8"), safe="-._")


class Requests(unittest.TestCase):
    def exchange(self, packet, seconds=1.0, expect=1):
        with LAN.pc_socket() as s:
            s.sendto(P.encode(packet), ("255.255.255.255", 50127))
            return [P.decode(d) for d, _ in collect(s, seconds, expect=expect)]

    def test_auth_codes_and_share_list(self):
        pc = LAN.pc[0]
        cases = [("alice", "alice123", 0, "admin,ro;public,rw;photo,rw;music,rw;video,rw;", "No"),
                 ("bob", "b&b =+x", 0, "admin,ro;public,rw;photo,ro;music,rw;video,rw;", "No"),
                 ("carol", "carolpw", 0, "admin,rw;public,rw;photo,rw;music,rw;video,rw;", "Yes"),
                 ("alice", "nope", 2, None, "No"), ("zed", "x", 1, None, "No")]
        for user, pw, code, shares, admin in cases:
            with self.subTest(user=user, pw=pw):
                replies = self.exchange({"code": "Auth", "mac": pc["mac"], "block": {"target": "02:4e:41:53:03:00"},
                                         "items": [("USERNAME", user), ("PASSWORD", pw), ("SHARE_REQ", "1"),
                                                   ("FTP_REQ", "0")]})
                self.assertEqual(len(replies), 1)
                items = P.item_dict(replies[0]["items"])
                self.assertEqual((replies[0]["kind"], replies[0]["mac"]), ("AuthReply", pc["mac"]))
                self.assertEqual(items["ERRCODE"], str(code))
                self.assertEqual(items.get("SHARELIST"), shares)
                self.assertEqual(items["ISADMIN"], admin)

    def test_init_system_over_tcp(self):
        pc = LAN.pc[0]
        d = LAN.devices["old330"]

        def request(conn, task):
            conn.sendall(P.encode({"code": "InitSystem", "mac": pc["mac"], "block": {"target": d["mac"], "init_hdd": 1},
                                   "items": [("VOL_FSTYPE", ""), ("VOL_RAIDTYPE", ""), ("VOL_DISK", ""),
                                             ("ERROR", task)]}))
            return P.decode(conn.recv(4312))

        with LAN.pc_socket() as s, socket.create_connection((d["ip"], 50128), timeout=5) as c:
            rep = request(c, "InitHDD")
            self.assertEqual((rep["kind"], rep["block"]["status"], P.item_dict(rep["items"])["ERROR"]),
                             ("InitSystemReply", 7, "InitHDD"))
            rep = request(c, "InstallFirmware")  # no image in sysdisk yet: rejected
            self.assertEqual(rep["block"]["status"], 8)
            with open(os.path.join(d["ftp_root"], "sysdisk", "ras.bin"), "wb") as f:
                f.write(b"firmware" * 100)
            rep = request(c, "InstallFirmware")
            self.assertEqual((rep["block"]["status"], P.item_dict(rep["items"])["ERROR"]), (7, "InstallFirmware"))
            progress = [P.decode(x) for x, _ in collect(s, 1.0, expect=3)]
            self.assertEqual([p["block"]["percent"] for p in progress], [70, 80, 90])


class Faults(unittest.TestCase):
    def tearDown(self):
        LAN.ctl("office", {"clear_faults": True})

    def test_no_reply_delay_and_malformed_datagrams(self):
        pc = LAN.pc[0]
        get = {"code": "GetConfig", "mac": pc["mac"], "block": {"target": "02:4e:41:53:03:00"}}
        LAN.ctl("office", {"faults": {"no_reply": True}})
        with LAN.pc_socket() as s:
            s.sendto(P.encode(get), ("255.255.255.255", 50127))
            self.assertEqual(collect(s, 0.8), [])
        LAN.ctl("office", {"faults": {"no_reply": None, "delay": {"GetConfig": 1.0},
                                      "malformed": ["bad_magic", "short_header", "long_length", "foreign_mac"]}})
        with LAN.pc_socket() as s:
            start = time.time()
            s.sendto(P.encode(get), ("255.255.255.255", 50127))
            got = collect(s, 2.0, expect=5)
        self.assertGreaterEqual(time.time() - start, 1.0)
        self.assertEqual(len(got), 5)
        decoded = [P.decode(d) for d, _ in got]
        self.assertEqual([x["code"] for x in decoded[:2]], [-1, -1])
        self.assertIn("length larger than received", decoded[2]["errors"])
        self.assertEqual(decoded[3]["mac"], "02:de:ad:be:ef:01")
        self.assertEqual((decoded[4]["kind"], decoded[4]["mac"], decoded[4]["errors"]), ("DiscoverReply", pc["mac"], []))

    def test_flood_of_replies_for_made_up_devices(self):
        pc = LAN.pc[0]
        get = {"code": "GetConfig", "mac": pc["mac"], "block": {"target": "02:4e:41:53:03:00"}}
        LAN.ctl("office", {"faults": {"flood": 3}})
        with LAN.pc_socket() as s:
            s.sendto(P.encode(get), ("255.255.255.255", 50127))
            got = collect(s, 2.0, expect=4)
        decoded = [P.decode(d) for d, _ in got]
        self.assertEqual([x["errors"] for x in decoded], [[]] * 4)
        self.assertEqual({src[0] for _, src in got}, {LAN.devices["office"]["ip"]})
        fakes = [(x["block"]["mac"], P.item_dict(x["items"])["NAS_ID"], x["block"]["hostname"]) for x in decoded[:3]]
        self.assertEqual(fakes, [("02:46:4c:00:00:%02x" % i, P.split_mac_encode(P.mac_bytes("02:46:4c:00:00:%02x" % i)),
                                  "flood%04d" % i) for i in range(3)])
        self.assertEqual(decoded[3]["block"]["mac"], "02:4e:41:53:03:00")

    def test_web_and_install_ports_closed_dropped_and_open_again(self):
        ip = LAN.devices["office"]["ip"]
        for fault, port in (("port80", 80), ("tcp", 50128)):
            with self.subTest(fault=fault):
                LAN.ctl("office", {"faults": {fault: "closed"}})
                with self.assertRaises(ConnectionRefusedError):
                    socket.create_connection((ip, port), timeout=2)
                LAN.ctl("office", {"faults": {fault: "drop"}})
                with self.assertRaises(socket.timeout):
                    socket.create_connection((ip, port), timeout=1)
                LAN.ctl("office", {"faults": {fault: "open"}})
                socket.create_connection((ip, port), timeout=2).close()

    def test_forced_codes_and_wrong_task_echo(self):
        pc = LAN.pc[0]
        d = LAN.devices["office"]
        LAN.ctl("office", {"faults": {"auth_code": 2, "confignet_status": 2, "wrong_task": "Other"}})
        with LAN.pc_socket() as s:
            s.sendto(P.encode({"code": "Auth", "mac": pc["mac"], "block": {"target": d["mac"]},
                               "items": [("USERNAME", "alice"), ("PASSWORD", "alice123"), ("SHARE_REQ", "1"),
                                         ("FTP_REQ", "0")]}), ("255.255.255.255", 50127))
            s.sendto(P.encode({"code": "ConfigNetwork", "mac": pc["mac"],
                               "block": {"target": d["mac"], "ip": d["ip"], "mask": "255.255.255.0"},
                               "items": [("DEV_ID", ""), ("MOD_ID", ""), ("URL", ""),
                                         ("ERROR", "WizardNetworkSetting"), ("DDNS", "0")]}),
                     ("255.255.255.255", 50127))
            got = {x["kind"]: x for x in (P.decode(d) for d, _ in collect(s, 1.0, expect=2))}
        self.assertEqual(P.item_dict(got["AuthReply"]["items"])["ERRCODE"], "2")
        self.assertEqual(got["ConfigNetworkReply"]["block"]["status"], 2)
        self.assertEqual(P.item_dict(got["ConfigNetworkReply"]["items"])["ERROR"], "Other")


if __name__ == "__main__":
    unittest.main()

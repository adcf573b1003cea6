"""Requests that change a device's state: Configuration and the wizard's WIZ_Config (own LAN)."""

import ftplib
import socket
import unittest

import lanfixture
from lanfixture import collect
import hdkproto as P
import simkeys
from test_lan import discover

LAN = None


def setUpModule():
    global LAN
    LAN = lanfixture.Lan()


def tearDownModule():
    if LAN:
        LAN.close()


class Changes(unittest.TestCase):
    def exchange(self, packet, seconds=1.0, expect=None):
        with LAN.pc_socket() as s:
            s.sendto(P.encode(packet), ("255.255.255.255", 50127))
            return [P.decode(d) for d, _ in collect(s, seconds, expect=expect)]

    def test_configuration_decrypts_passwords_and_changes_what_the_device_reports(self):
        pc = LAN.pc[0]
        d = LAN.devices["duo"]
        enc = lambda text: simkeys.encrypt_b64(d["key"], text.encode() + b"\0")  # noqa: E731
        packet = {"code": "Configuration", "mac": pc["mac"],
                  "block": {"target": d["mac"], "current_ip": d["ip"], "dhcp": 0, "hostname": "Renamed",
                            "ip": "10.77.0.31", "mask": "255.255.255.0", "gateway": "10.77.0.1", "dns_auto": 0,
                            "dns1": "10.77.0.1", "dns2": "0.0.0.0"},
                  "items": [("IP_2", P.ip_to_decimal("10.77.0.32")), ("MAC_2", "151105@5439745"), ("DHCP_2", "0"),
                            ("Mask_2", "16777215"), ("Gateway_2", "0"), ("DeviceNum", "2"), ("WebGUIPort", "80"),
                            ("DualPortMode", "1"), ("VOL_FSTYPE", ""), ("VOL_RAIDTYPE", ""), ("VOL_DISK", ""),
                            ("PASS", enc("wrong"))]}
        replies = self.exchange(packet, expect=1)
        self.assertEqual([(r["kind"], r["block"]["status"]) for r in replies], [("ConfigurationReply", 2)])
        packet["items"][-1] = ("PASS", enc("duoadmin"))
        replies = self.exchange(packet, expect=1)
        self.assertEqual([(r["kind"], r["block"]["status"], r["block"]["ip"], r["block"]["hostname"])
                          for r in replies], [("ConfigurationReply", 1, "10.77.0.31", "Renamed")])
        self.assertEqual(P.item_dict(replies[0]["items"])["IP_2"], P.ip_to_decimal("10.77.0.32"))
        entry = [r for r in LAN.log("duo") if r.get("kind") == "Configuration"][-1]
        self.assertEqual(entry["decrypted"], {"PASS": "duoadmin"})
        # the new address is real: the web server answers there
        socket.create_connection(("10.77.0.31", 80), timeout=3).close()
        LAN.ctl("duo", {"state": {}})  # the control channel still answers after the change

    def test_a_new_lease_moves_the_device_and_it_answers_from_there(self):
        d = LAN.devices["old330"]
        dhcp = LAN.ctl("old330", {})["state"]["ports"][0]["dhcp"]
        state = LAN.ctl("old330", {"lease": {"port": 0, "ip": "10.77.0.41"}})["state"]
        self.assertEqual((state["ports"][0]["ip"], state["ports"][0]["dhcp"]), ("10.77.0.41", dhcp))
        socket.create_connection(("10.77.0.41", 80), timeout=3).close()
        with LAN.pc_socket() as s:
            s.sendto(P.encode({"code": "GetConfig", "mac": LAN.pc[0]["mac"], "block": {"target": d["mac"]}}),
                     ("255.255.255.255", 50127))
            replies = collect(s, 1.0, expect=1)
        self.assertEqual([(src[0], P.decode(data)["block"]["ip"]) for data, src in replies],
                         [("10.77.0.41", "10.77.0.41")])
        LAN.ctl("old330", {"lease": {"port": 0, "ip": d["ip"]}})

    def test_wizard_streams_progress_then_reports_and_initialises(self):
        pc = LAN.pc[0]
        d = LAN.devices["fresh"]
        block = {"target": d["mac"], "dhcp": 0, "hostname": "NewName", "ip": d["ip"], "mask": "255.255.255.0",
                 "gateway": "0.0.0.0", "dns_auto": 1, "dns1": "0.0.0.0", "dns2": "0.0.0.0"}
        groups = [[("DEVNODE", "/dev/md0"), ("DISK", "disk1 disk2"), ("INTERFACE", "Internal"), ("FSTYPE", "XFS"),
                   ("RAIDTYPE", "RAID1")],
                  [("TZCITY", "Berlin"), ("TZDATA", "CET"), ("CURDATE", "2026/12/12"), ("CURTIME", "13:00:00")],
                  [("AddedUsers", "dave,davepw,user;erin,erinpw,admin;")], [("ADMIN_PW", "newadmin")]]
        replies = self.exchange({"code": "WIZ_Config", "mac": pc["mac"], "block": block, "groups": groups}, 3.0, expect=7)
        kinds = [r["kind"] for r in replies]
        self.assertEqual(kinds, ["Progress"] * 6 + ["WIZ_ConfigReply"])
        self.assertEqual([r["block"]["stage"] for r in replies[:-1]], [1, 2, 3, 4, 6, 7])
        self.assertEqual(replies[-2]["block"]["percent"], 100)
        items = P.item_dict(replies[-1]["items"])
        self.assertEqual((items["ERR_CODE"], items["AddedUsers"]), ("0", "dave,davepw,user;erin,erinpw,admin;"))
        self.assertEqual(replies[-1]["block"]["status"], 1)
        with LAN.pc_socket() as s:
            after = [P.decode(x) for x, src in discover(s, pc, 1.0, expect=4) if src[0] == d["ip"]]
        self.assertEqual((after[0]["block"]["status"], after[0]["block"]["hostname"]), (1, "NewName"))
        ftp = ftplib.FTP(d["ip"], timeout=10)
        ftp.login("erin", "erinpw")
        self.assertIn("public", ftp.nlst("/"))
        ftp.quit()


    def test_wizard_failure_code_leaves_the_volume(self):
        pc = LAN.pc[0]
        d = LAN.devices["office"]
        LAN.ctl("office", {"faults": {"wiz_code": 1, "progress_interval": 0}})
        block = {"target": d["mac"], "hostname": "OfficeNAS", "ip": d["ip"], "mask": "255.255.255.0"}
        groups = [[("DEVNODE", "/dev/md0"), ("DISK", "disk1 disk2"), ("INTERFACE", "Internal"), ("FSTYPE", "XFS"),
                   ("RAIDTYPE", "RAID0")], [("TZCITY", ""), ("TZDATA", ""), ("CURDATE", ""), ("CURTIME", "")]]
        replies = self.exchange({"code": "WIZ_Config", "mac": pc["mac"], "block": block, "groups": groups},
                                expect=6)
        self.assertEqual([r["block"]["stage"] for r in replies[:-1]], [2, 3, 4, 5, 6])
        self.assertEqual(P.item_dict(replies[-1]["items"])["ERR_CODE"], "1")
        self.assertEqual(LAN.ctl("office", {})["state"]["volume"]["raidtype"], "RAID1")


if __name__ == "__main__":
    unittest.main()

"""The simulator's packet codec against bytes written by hand from the protocol's byte tables."""

import json
import os
import subprocess
import unittest

import lanfixture  # noqa: F401  (puts sim/ on the path)
import hdkproto as P

PC_MAC = bytes.fromhex("001a2b3c4d5e")


class HeaderAndRequests(unittest.TestCase):
    def test_discover_request_is_20_bytes(self):
        golden = bytes.fromhex("00420201" "001a2b3c4d5e" "0014" "c0a80102" "ffffff00")
        wire = P.encode({"code": "Discover", "mac": "00:1a:2b:3c:4d:5e",
                         "block": {"ip": "192.168.1.2", "mask": "255.255.255.0"}})
        self.assertEqual(wire, golden)
        d = P.decode(golden)
        self.assertEqual((d["kind"], d["mac"], d["length"], d["block"]),
                         ("Discover", "00:1a:2b:3c:4d:5e", 20, {"ip": "192.168.1.2", "mask": "255.255.255.0"}))

    def test_getconfig_request_is_18_bytes(self):
        golden = bytes.fromhex("00420291" "001a2b3c4d5e" "0012" "024e41530300")
        wire = P.encode({"code": "GetConfig", "mac": "00:1a:2b:3c:4d:5e", "block": {"target": "02:4e:41:53:03:00"}})
        self.assertEqual(wire, golden)
        self.assertEqual(P.decode(golden)["block"]["target"], "02:4e:41:53:03:00")

    def test_header_validity(self):
        good = bytes.fromhex("00420201001a2b3c4d5e0014c0a80102ffffff00")
        cases = [(good, 1), (b"\x00\x43" + good[2:], -1), (good[:10] + b"\x00\x0b" + good[12:], -1),
                 (good[:11], -1), (good[:10] + b"\x00\x0c", 1)]
        for data, code in cases:
            with self.subTest(data=data.hex()):
                self.assertEqual(P.header_code(data), code)

    def test_text_offsets_follow_the_blocks(self):
        expected = {0x02: 57, 0x03: 60, 0x04: 56, 0x05: 56, 0x06: 56, 0x07: 19, 0x08: 20, 0x09: 21,
                    0x41: 18, 0x42: 12, 0x49: 56, 0x4A: 56, 0x91: 18, 0x01: 20}
        self.assertEqual({c: P.text_offset(c) for c in expected}, expected)

    def test_network_block_a_of_a_confignetwork_request(self):
        golden = (bytes.fromhex("00420205") + PC_MAC + (56 + 8).to_bytes(2, "big")
                  + bytes.fromhex("024e41530000") + b"\x00" + b"Host\0\0\0\0\0\0\0\0\0\0\0\0"
                  + bytes([10, 77, 0, 20]) + bytes([255, 255, 255, 0]) + bytes([10, 77, 0, 1])
                  + b"\x01" + bytes([8, 8, 8, 8]) + bytes([0, 0, 0, 0]) + b"DDNS:1\tX")
        d = P.decode(golden)
        self.assertEqual(d["block"], {"target": "02:4e:41:53:00:00", "dhcp": 0, "hostname": "Host",
                                      "ip": "10.77.0.20", "mask": "255.255.255.0", "gateway": "10.77.0.1",
                                      "dns_auto": 1, "dns1": "8.8.8.8", "dns2": "0.0.0.0"})
        self.assertEqual(d["items"], [["DDNS", "1"], ["X", "X"]])
        self.assertEqual(P.encode({"code": 5, "mac": PC_MAC, "block": d["block"], "text": "DDNS:1\tX"}), golden)


class Values(unittest.TestCase):
    def test_addresses_in_text_items(self):
        for text, dec in [("192.168.1.2", "33663168"), ("255.255.255.0", "16777215"), ("0.0.0.0", "0"),
                          ("255.255.255.255", "4294967295")]:
            with self.subTest(text=text):
                self.assertEqual(P.ip_to_decimal(text), dec)
                self.assertEqual(P.decimal_to_ip(dec), text)

    def test_split_mac(self):
        self.assertEqual(P.split_mac_decode("1193046@7903932"), bytes.fromhex("123456789abc"))
        self.assertEqual(P.split_mac_decode("0@0"), bytes(6))
        self.assertEqual(P.split_mac_encode(bytes.fromhex("001a2b3c4d5e")), "6699@3951966")

    def test_host_name_field(self):
        block = {"target": "00:00:00:00:00:01", "hostname": "abcdefghijklmnopqrst"}
        wire = P.encode({"code": 5, "block": block})
        self.assertEqual(wire[19:35], b"abcdefghijklmnop")
        wire = P.encode({"code": 5, "block": dict(block, hostname="hello")})
        self.assertEqual(wire[19:35], b"hello" + bytes(11))

    def test_item_parsing(self):
        cases = [("URL:http://10.0.0.5:8080\tDDNS", [("URL", "http://10.0.0.5:8080"), ("DDNS", "DDNS")]),
                 ("\t\t\t", []), ("", []), ("\tA:1\t\tB:\t", [("A", "1"), ("B", "")]),
                 ("A:1\0B:2", [("A", "1")])]
        for text, items in cases:
            with self.subTest(text=text):
                self.assertEqual(P.parse_items(text.encode()), items)
        self.assertEqual(P.parse_list("a;b;;c"), ["a", "b", ""])
        self.assertEqual(P.parse_int("  -12x"), -12)
        self.assertEqual(P.parse_int("DDNS"), 0)

    def test_wiz_config_text_groups(self):
        groups = [[("TZCITY", "Berlin"), ("TZDATA", "CET"), ("CURDATE", "2026/12/12"), ("CURTIME", "13:00:00")],
                  [("AddedUsers", "alice,pw,user;bob,pw2,admin;")]]
        text = P.encode_groups(groups)
        self.assertEqual(text, b"\tTZCITY:Berlin\tTZDATA:CET\tCURDATE:2026/12/12\tCURTIME:13:00:00"
                               b"\tAddedUsers:alice,pw,user;bob,pw2,admin;")
        self.assertEqual([g["group"] for g in P.wiz_groups(text.decode())], ["time", "users"])


class BrokenPackets(unittest.TestCase):
    def test_decode_never_reads_past_the_bytes_received(self):
        reply = (bytes.fromhex("00420202") + PC_MAC + (400).to_bytes(2, "big") + bytes.fromhex("024e41530000")
                 + b"\x01\x00" + b"N" * 16 + bytes(21) + b"DEV_ID:1.0")
        d = P.decode(reply)
        self.assertIn("length larger than received", d["errors"])
        self.assertEqual(d["items"], [["DEV_ID", "1.0"]])
        self.assertEqual(d["block"]["hostname"], "N" * 16)
        d = P.decode(reply[:30])
        self.assertIn("block cut short", d["errors"])
        self.assertEqual(P.decode(b"\x00\x42\x02")["code"], -1)


class CommandLine(unittest.TestCase):
    def run_cli(self, *args):
        return subprocess.run(["/usr/bin/python3", os.path.join(lanfixture.SIM, "codec_cli.py")] + list(args),
                              stdout=subprocess.PIPE, text=True, check=True).stdout.strip()

    def test_encode_and_decode(self):
        hexed = self.run_cli("encode", json.dumps({"code": "GetConfig", "mac": "00:1a:2b:3c:4d:5e",
                                                   "block": {"target": "02:4e:41:53:03:00"}}))
        self.assertEqual(hexed, "00420291001a2b3c4d5e0012024e41530300")
        decoded = json.loads(self.run_cli("decode", hexed))
        self.assertEqual((decoded["kind"], decoded["block"]["target"]), ("GetConfig", "02:4e:41:53:03:00"))


if __name__ == "__main__":
    unittest.main()

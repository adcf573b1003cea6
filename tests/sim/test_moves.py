"""Where a device answers from when a request moves it: DHCP offers and the order of answer and move (own LAN)."""

import json
import os
import tempfile
import time
import unittest

import lanfixture
from lanfixture import collect
import hdkproto as P
import simkeys

LAN = None
HOME = "10.77.0.10"
OFFER = "10.77.0.50"
STATIC = "10.77.0.60"


def setUpModule():
    global LAN
    scenario = {"lan": {"subnet": "10.77.0"},
                "devices": [{"name": "mover", "status": 5, "disks": ["1000"], "progress_interval": 0}]}
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(scenario, f)
    try:
        LAN = lanfixture.Lan(scenario=f.name)
    finally:
        os.unlink(f.name)


def tearDownModule():
    if LAN:
        LAN.close()


class Moves(unittest.TestCase):
    def request(self, kind, dhcp, ip):
        d = LAN.devices["mover"]
        pc_mac = LAN.pc[0]["mac"]
        block = {"target": d["mac"], "dhcp": dhcp, "hostname": "mover", "ip": ip, "mask": "255.255.255.0",
                 "gateway": "0.0.0.0"}
        if kind == "Configuration":
            block["current_ip"] = HOME
            pw = simkeys.encrypt_b64(d["key"], b"admin\0")
            return {"code": kind, "mac": pc_mac, "block": block, "items": [("PASS", pw)]}
        if kind == "ConfigNetwork":
            return {"code": kind, "mac": pc_mac, "block": block, "items": [("ERROR", "WizardNetworkSetting")]}
        groups = [[("TZCITY", ""), ("TZDATA", ""), ("CURDATE", ""), ("CURTIME", "")]]
        return {"code": kind, "mac": pc_mac, "block": block, "groups": groups}

    def answers_from(self, sock, want):
        """The address the device answers a GetConfig from, waiting a little for a move still under way."""
        d = LAN.devices["mover"]
        got = None
        for _ in range(20):
            sock.sendto(P.encode({"code": "GetConfig", "mac": LAN.pc[0]["mac"], "block": {"target": d["mac"]}}),
                        ("255.255.255.255", 50127))
            got = [(src[0], P.decode(data)["block"]["ip"]) for data, src in collect(sock, 1.0, expect=1)]
            if got == [(want, want)]:
                break
            time.sleep(0.1)
        return got

    def test_the_reply_comes_from_before_or_after_the_move_as_the_device_is_set(self):
        # request, DHCP, asked-for address, dhcp_offer, answers_before_moving, replies from, then at
        cases = [
            ("ConfigNetwork", 1, HOME, OFFER, False, OFFER, OFFER),
            ("ConfigNetwork", 1, HOME, OFFER, True, HOME, OFFER),
            ("ConfigNetwork", 1, HOME, None, False, HOME, HOME),
            ("ConfigNetwork", 0, STATIC, OFFER, True, HOME, STATIC),
            ("Configuration", 1, HOME, OFFER, False, OFFER, OFFER),
            ("Configuration", 0, STATIC, None, True, HOME, STATIC),
            ("WIZ_Config", 1, HOME, OFFER, False, OFFER, OFFER),
            ("WIZ_Config", 1, HOME, OFFER, True, HOME, OFFER),
        ]
        for kind, dhcp, ip, offer, before, replies_from, then_at in cases:
            with self.subTest(kind=kind, dhcp=dhcp, offer=offer, before=before):
                LAN.ctl("mover", {"lease": {"port": 0, "ip": HOME},
                                  "state": {"dhcp_offer": offer, "answers_before_moving": before}})
                with LAN.pc_socket() as s:
                    s.sendto(P.encode(self.request(kind, dhcp, ip)), ("255.255.255.255", 50127))
                    replies = [(src[0], P.decode(data)) for data, src in collect(s, 2.0, expect=1, tail=0.5)]
                    self.assertTrue(replies)
                    # every Progress packet and the reply, from one address, naming it in the block
                    self.assertEqual({(src, r["block"].get("ip", src)) for src, r in replies},
                                     {(replies_from, replies_from)})
                    self.assertEqual(replies[-1][1]["kind"], kind + "Reply")
                    self.assertEqual(self.answers_from(s, then_at), [(then_at, then_at)])
                port = LAN.ctl("mover", {})["state"]["ports"][0]
                self.assertEqual((port["ip"], port["dhcp"]), (then_at, dhcp))


if __name__ == "__main__":
    unittest.main()

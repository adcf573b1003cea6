"""A LAN of older models seen from a PC with two adapters: replies reach the adapter asked from."""

import socket
import unittest

import lanfixture
from lanfixture import collect
import hdkproto as P

LAN = None
IP_PKTINFO = getattr(socket, "IP_PKTINFO", 8)


def setUpModule():
    global LAN
    LAN = lanfixture.Lan(scenario=lanfixture.os.path.join(lanfixture.SIM, "scenarios", "older.json"), adapters=2)


def tearDownModule():
    if LAN:
        LAN.close()


def discover_packet(pc):
    return P.encode({"code": "Discover", "mac": pc["mac"], "block": {"ip": pc["ip"], "mask": pc["mask"]}})


class TwoAdapters(unittest.TestCase):
    def test_replies_come_back_to_the_asking_adapter_with_the_header_mac_echoed(self):
        active = LAN.pc[0]
        with LAN.pc_socket(0) as first, LAN.pc_socket(1) as second:
            # the program sends the active adapter's Discover on every adapter's socket
            second.sendto(discover_packet(active), ("255.255.255.255", 50127))
            on_second = [(P.decode(d), src[0]) for d, src in collect(second, 1.2, expect=3)]
            on_first = collect(first, 0.1)
        self.assertEqual(on_first, [])
        by_name = {p["block"]["hostname"]: (p, src) for p, src in on_second}
        self.assertEqual(sorted(by_name), ["HDX310", "HDX4401", "QRHUB2"])
        for p, _ in on_second:
            self.assertEqual((p["kind"], p["version"], p["mac"]), ("DiscoverReply", 1, active["mac"]))
        dual, src = by_name["HDX4401"]
        self.assertEqual((dual["block"]["ip"], src), ("0.0.0.0", "10.77.0.10"))
        items = P.item_dict(dual["items"])
        self.assertEqual((items["IP_2"], items["DeviceNum"], items["DualPortMode"]),
                         (P.ip_to_decimal("10.77.0.10"), "2", "1"))
        self.assertEqual(P.item_dict(by_name["HDX310"][0]["items"])["MOD_ID"], "HDX310")
        self.assertEqual(by_name["HDX310"][0]["block"]["status"], 5)

    def test_broadcast_reply_fault(self):
        active = LAN.pc[0]
        LAN.ctl("qrhub2", {"faults": {"broadcast_reply": ["Discover"]}})
        try:
            with LAN.pc_socket(0) as s:
                s.setsockopt(socket.IPPROTO_IP, IP_PKTINFO, 1)
                s.sendto(discover_packet(active), ("255.255.255.255", 50127))
                s.settimeout(1.0)
                dests = {}
                try:
                    while True:
                        data, anc, _, src = s.recvmsg(5000, 256)
                        if data[3] != 0x02:
                            continue
                        for level, kind, info in anc:
                            if level == socket.IPPROTO_IP and kind == IP_PKTINFO:
                                dests[src[0]] = socket.inet_ntoa(info[8:12])
                except socket.timeout:
                    pass
        finally:
            LAN.ctl("qrhub2", {"clear_faults": True})
        self.assertEqual(dests, {"10.77.0.10": "10.77.0.1", "10.77.0.11": "10.77.0.1", "10.77.0.12": "255.255.255.255"})


if __name__ == "__main__":
    unittest.main()

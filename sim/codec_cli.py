#!/usr/bin/python3
"""Encodes or decodes one device-protocol packet from the command line (the simulator's own codec).

  codec_cli.py encode '{"code": "GetConfig", "mac": "00:11:22:33:44:55", "block": {"target": "02:4e:41:53:00:00"}}'
      prints the packet as hexadecimal
  codec_cli.py decode 004202910011223344550012024e41530000 (or - to read the hex from standard input)
      prints the packet as JSON
  codec_cli.py kinds
      prints every packet kind with its code, fixed block and text offset

Packet JSON: code (number or kind name), mac (header MAC), version (default 2), block (field -> value;
MACs as aa:bb:.., addresses as dotted quads, names as text), and items ([[key, value], ...]) or
groups (WIZ_Config: list of item lists) or text (raw). magic and length override the header for
broken packets. Values of text items are sent as UTF-8.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hdkproto as P  # noqa: E402


def main(argv):
    if len(argv) < 2 or argv[1] not in ("encode", "decode", "kinds"):
        sys.stderr.write(__doc__)
        return 2
    if argv[1] == "kinds":
        print(json.dumps({"0x%02X" % c: {"kind": n, "block": blk, "text_offset": P.text_offset(c), "request": req}
                          for c, (n, blk, req) in P.KINDS.items()}, indent=1))
        return 0
    arg = argv[2] if len(argv) > 2 else "-"
    if arg == "-":
        arg = sys.stdin.read()
    if argv[1] == "encode":
        print(P.encode(json.loads(arg)).hex())
    else:
        print(json.dumps(P.decode(bytes.fromhex("".join(arg.split()))), ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

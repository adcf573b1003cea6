"""Encoder and decoder of the device protocol's packets (header, fixed blocks, text items)."""

import struct

MAGIC = 0x0042
MAX_PACKET = 4312
HEADER_LEN = 12
UDP_PORT = 50127
TCP_PORT = 50128

# Fixed-block field types: name -> size on the wire.
FIELD_SIZES = {"mac": 6, "u8": 1, "ip": 4, "name16": 16}

_REPLY_BLOCK = [("mac", "mac"), ("status", "u8"), ("dhcp", "u8"), ("hostname", "name16"),
                ("ip", "ip"), ("mask", "ip"), ("gateway", "ip"), ("dns1", "ip"), ("dns2", "ip")]
_NET_BLOCK_A = [("target", "mac"), ("dhcp", "u8"), ("hostname", "name16"), ("ip", "ip"),
                ("mask", "ip"), ("gateway", "ip"), ("dns_auto", "u8"), ("dns1", "ip"), ("dns2", "ip")]
_NET_BLOCK_B = [("target", "mac"), ("current_ip", "ip"), ("dhcp", "u8"), ("hostname", "name16"),
                ("ip", "ip"), ("mask", "ip"), ("gateway", "ip"), ("dns_auto", "u8"),
                ("dns1", "ip"), ("dns2", "ip")]

# code -> (kind name, fixed block after the header, is request)
KINDS = {
    0x01: ("Discover", [("ip", "ip"), ("mask", "ip")], True),
    0x02: ("DiscoverReply", [("mac", "mac"), ("status", "u8"), ("dhcp", "u8"), ("hostname", "name16"),
                             ("ip", "ip"), ("mask", "ip"), ("gateway", "ip"), ("dns_auto", "u8"),
                             ("dns1", "ip"), ("dns2", "ip")], False),
    0x03: ("Configuration", _NET_BLOCK_B, True),
    0x04: ("ConfigurationReply", _REPLY_BLOCK, False),
    0x05: ("ConfigNetwork", _NET_BLOCK_A, True),
    0x06: ("ConfigNetworkReply", _REPLY_BLOCK, False),
    0x07: ("InitSystem", [("target", "mac"), ("init_hdd", "u8")], True),
    0x08: ("InitSystemReply", [("mac", "mac"), ("status", "u8"), ("init_hdd", "u8")], False),
    0x09: ("Progress", [("mac", "mac"), ("status", "u8"), ("percent", "u8"), ("stage", "u8")], False),
    0x41: ("Auth", [("target", "mac")], True),
    0x42: ("AuthReply", [], False),
    0x49: ("WIZ_Config", _NET_BLOCK_A, True),
    0x4A: ("WIZ_ConfigReply", _REPLY_BLOCK, False),
    0x91: ("GetConfig", [("target", "mac")], True),
}
CODES = {name: code for code, (name, _, _) in KINDS.items()}


def text_offset(code):
    """Offset of the text area of a packet kind (end of its fixed block)."""
    return HEADER_LEN + sum(FIELD_SIZES[t] for _, t in KINDS[code][1])


# ---- value encodings -------------------------------------------------------

def mac_bytes(text):
    """'00:1a:2b:3c:4d:5e' (or '-' separated) -> 6 bytes."""
    parts = text.replace("-", ":").split(":")
    if len(parts) != 6:
        raise ValueError("bad MAC text: %r" % text)
    return bytes(int(p, 16) for p in parts)


def mac_text(b):
    return ":".join("%02x" % x for x in b)


def ip_bytes(text):
    """Strict dotted quad -> 4 bytes in dotted order; anything else gives FF FF FF FF."""
    parts = text.split(".") if isinstance(text, str) else []
    if len(parts) == 4 and all(p.isdigit() and len(p) <= 3 and int(p) <= 255 for p in parts):
        return bytes(int(p) for p in parts)
    return b"\xff\xff\xff\xff"


def ip_text(b):
    return "%d.%d.%d.%d" % tuple(b[:4])


def ip_to_decimal(text):
    """Address in a text item: bytes a.b.c.d read least significant first."""
    a, b, c, d = ip_bytes(text)
    return str(a + (b << 8) + (c << 16) + (d << 24))


def decimal_to_ip(value):
    n = parse_uint(value) & 0xFFFFFFFF
    return "%d.%d.%d.%d" % (n & 255, (n >> 8) & 255, (n >> 16) & 255, (n >> 24) & 255)


def split_mac_encode(b):
    """6 bytes -> 'hi@lo', each half a 24-bit number."""
    return "%d@%d" % ((b[0] << 16) + (b[1] << 8) + b[2], (b[3] << 16) + (b[4] << 8) + b[5])


def split_mac_decode(value):
    if "@" in value:
        left, right = value.split("@", 1)
    else:
        left = right = value
    hi, lo = parse_int(left) & 0xFFFFFF, parse_int(right) & 0xFFFFFF
    return bytes([(hi >> 16) & 255, (hi >> 8) & 255, hi & 255, (lo >> 16) & 255, (lo >> 8) & 255, lo & 255])


def parse_int(value):
    """Leading blanks, optional sign, digits up to the first other character; no digits give 0."""
    s = value.lstrip(" \t")
    sign = 1
    if s[:1] in "+-" and s[:1]:
        sign = -1 if s[0] == "-" else 1
        s = s[1:]
    digits = ""
    for ch in s:
        if not ch.isdigit() or not ch.isascii():
            break
        digits += ch
    return sign * int(digits) if digits else 0


def parse_uint(value):
    s = str(value).lstrip(" \t")
    digits = ""
    for ch in s:
        if not ch.isdigit() or not ch.isascii():
            break
        digits += ch
    return int(digits) if digits else 0


def parse_list(value):
    """Every item ends with ';'; the text after the last ';' is dropped."""
    return value.split(";")[:-1]


def to_wire(text):
    return text.encode("utf-8") if isinstance(text, str) else bytes(text)


def from_wire(b):
    try:
        return b.decode("utf-8")
    except UnicodeDecodeError:
        return b.decode("latin-1")


# ---- header ------------------------------------------------------------------

def encode_header(code, mac, length, version=2, magic=MAGIC):
    return struct.pack(">HBB6sH", magic, version, code, mac_bytes(mac) if isinstance(mac, str) else mac, length)


def header_code(data):
    """The packet code, or -1 when the magic is wrong or the length field is below 12."""
    if len(data) < HEADER_LEN:
        return -1
    magic, length = struct.unpack(">H", data[0:2])[0], struct.unpack(">H", data[10:12])[0]
    if magic != MAGIC or length < HEADER_LEN:
        return -1
    return data[3]


# ---- text items ----------------------------------------------------------------

def encode_items(items):
    """[(key, value), ...] -> 'k:v<TAB>k:v' with no TAB after the last item."""
    return b"\t".join(to_wire(k) + b":" + to_wire(v) for k, v in items)


def encode_groups(groups):
    """WIZ_Config text: every group starts with a TAB, items inside separated by TABs."""
    return b"".join(b"\t" + encode_items(g) for g in groups)


def parse_items(text):
    """Text area -> [(key, value), ...]; a zero byte ends the text, TAB runs yield no items."""
    if isinstance(text, bytes):
        text = text.split(b"\0", 1)[0]
        text = from_wire(text)
    else:
        text = text.split("\0", 1)[0]
    items = []
    for piece in text.split("\t"):
        if not piece:
            continue
        if ":" in piece:
            k, v = piece.split(":", 1)
        else:
            k = v = piece
        items.append((k, v))
    return items


# ---- whole packets ---------------------------------------------------------------

def encode_block(code, block):
    out = b""
    for name, ftype in KINDS[code][1]:
        value = block.get(name)
        if ftype == "mac":
            out += mac_bytes(value) if isinstance(value, str) else bytes(value or b"\0" * 6)
        elif ftype == "u8":
            out += bytes([int(value or 0) & 255])
        elif ftype == "ip":
            out += ip_bytes(value if value is not None else "0.0.0.0")
        elif ftype == "name16":
            raw = to_wire(value or "")[:16]
            out += raw + b"\0" * (16 - len(raw))
    return out


def encode(packet):
    """Packet dict -> bytes.

    Keys: code (int or kind name), mac (header MAC), version (default 2), block (dict),
    items ([[k, v], ...]) or groups (list of item lists, WIZ_Config style) or text (raw str).
    Optional overrides for making broken packets: magic, length.
    """
    code = packet["code"]
    if isinstance(code, str):
        code = CODES[code] if code in CODES else int(code, 0)
    body = encode_block(code, packet.get("block", {})) if code in KINDS else b""
    if "text" in packet:
        body += to_wire(packet["text"])
    elif "groups" in packet:
        body += encode_groups(packet["groups"])
    else:
        body += encode_items(packet.get("items", []))
    length = packet.get("length", HEADER_LEN + len(body))
    return encode_header(code, packet.get("mac", "00:00:00:00:00:00"), length,
                         packet.get("version", 2), packet.get("magic", MAGIC)) + body


def decode(data):
    """Bytes -> packet dict. Never reads past the bytes given; problems are listed in 'errors'."""
    out = {"size": len(data), "errors": []}
    if len(data) < HEADER_LEN:
        out["code"] = -1
        out["errors"].append("short header")
        return out
    magic, version, code, mac, length = struct.unpack(">HBB6sH", data[:HEADER_LEN])
    out.update({"magic": magic, "version": version, "code": code, "mac": mac_text(mac), "length": length})
    if magic != MAGIC:
        out["errors"].append("bad magic")
    if length < HEADER_LEN:
        out["errors"].append("length below header")
    if length > len(data):
        out["errors"].append("length larger than received")
    if out["errors"]:
        out["valid"] = False
        if magic != MAGIC or length < HEADER_LEN:
            out["code"] = -1
            out["raw_code"] = code
            return out
    else:
        out["valid"] = True
    if code not in KINDS:
        out["errors"].append("unknown code")
        return out
    out["kind"] = KINDS[code][0]
    end = min(length, len(data))
    pos = HEADER_LEN
    block = {}
    for name, ftype in KINDS[code][1]:
        size = FIELD_SIZES[ftype]
        if pos + size > end:
            out["errors"].append("block cut short")
            break
        raw = data[pos:pos + size]
        if ftype == "mac":
            block[name] = mac_text(raw)
        elif ftype == "u8":
            block[name] = raw[0]
        elif ftype == "ip":
            block[name] = ip_text(raw)
        elif ftype == "name16":
            block[name] = from_wire(raw.split(b"\0", 1)[0])
        pos += size
    out["block"] = block
    text = data[text_offset(code):end] if end > text_offset(code) else b""
    out["text"] = from_wire(text)
    out["items"] = [list(kv) for kv in parse_items(text)]
    return out


def item_dict(items):
    """Items as a dict; a later duplicate replaces an earlier one."""
    return {k: v for k, v in items}


def wiz_groups(text):
    """Split a WIZ_Config text back into its groups by the item that opens each one."""
    openers = {"DEVNODE": "volume", "TZCITY": "time", "AddedUsers": "users", "ADMIN_PW": "password"}
    groups = []
    for k, v in parse_items(text):
        if k in openers or not groups:
            groups.append({"group": openers.get(k, "?"), "items": []})
        groups[-1]["items"].append([k, v])
    return groups

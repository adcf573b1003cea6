#!/usr/bin/python3
"""Makes the files the older install pages send to a device.

--toolpack PATH writes the tool pack (a gzip'd tar of small generated tools);
--firmware PATH writes a firmware image of --size bytes. The bytes mean nothing to
us: the device decides what they are. Both are the same on every run.
"""
import argparse
import gzip
import hashlib
import io
import pathlib
import tarfile

TOOLS = {
    "tools/README": b"Set-up tools for the device's first start.\n",
    "tools/netsetup.sh": b"#!/bin/sh\n# Applies the network settings handed over by HDK.\nexit 0\n",
    "tools/initdisk.sh": b"#!/bin/sh\n# Prepares the internal disk for the system image.\nexit 0\n",
}


def pattern(seed, size):
    """size bytes from a running SHA-256, so every byte value occurs."""
    out = bytearray()
    block = seed
    while len(out) < size:
        block = hashlib.sha256(block).digest()
        out += block
    return bytes(out[:size])


def toolpack(path):
    raw = io.BytesIO()
    with tarfile.open(fileobj=raw, mode="w", format=tarfile.USTAR_FORMAT) as tar:
        for name, data in sorted(TOOLS.items()) + [("tools/helper.bin", pattern(b"toolpack", 6000))]:
            info = tarfile.TarInfo(name)
            info.size = len(data)
            info.mtime = 0
            info.mode = 0o755 if name.endswith(".sh") else 0o644
            tar.addfile(info, io.BytesIO(data))
    packed = io.BytesIO()
    with gzip.GzipFile(fileobj=packed, mode="wb", mtime=0) as gz:
        gz.write(raw.getvalue())
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(packed.getvalue())


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--toolpack", type=pathlib.Path)
    parser.add_argument("--firmware", type=pathlib.Path)
    parser.add_argument("--size", type=int, default=300 * 1024 + 123)
    args = parser.parse_args()
    if args.toolpack:
        toolpack(args.toolpack)
    if args.firmware:
        args.firmware.parent.mkdir(parents=True, exist_ok=True)
        args.firmware.write_bytes(pattern(b"firmware", args.size))


if __name__ == "__main__":
    main()

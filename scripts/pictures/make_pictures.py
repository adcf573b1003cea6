#!/usr/bin/python3
"""Draws every picture of the program into the resource folder.

Each module pic_<group>.py beside this file draws the pictures of one group of
windows: it defines draw(out), where out is a draw.Output that saves pictures
under their resource path ("btn_ok.png", "popup/info_bg.png", ...).
"""
import argparse
import importlib
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import draw  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="the resource folder to fill")
    args = parser.parse_args()
    out = draw.Output(pathlib.Path(args.out))
    out.root.mkdir(parents=True, exist_ok=True)
    for module_path in sorted(HERE.glob("pic_*.py")):
        module = importlib.import_module(module_path.stem)
        module.draw(out)
    print(f"pictures: {out.count} files in {args.out}")


if __name__ == "__main__":
    main()

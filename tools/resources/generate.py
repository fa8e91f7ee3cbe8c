#!/usr/bin/env python3
"""Writes the generated resources into resources/ (or checks them with --check).

Every output is a pure function of the code in this folder, so running this again gives
byte-identical files. Python 3 standard library only."""

import argparse
import pathlib
import sys

import make_icons
import make_logo
import make_noise
import make_texts

RESOURCES = pathlib.Path(__file__).resolve().parents[2] / "resources"

OUTPUTS = {
    "rectangle_object.obj": make_texts.obj_text,
    "rectangle_object.mtl": make_texts.mtl_text,
    "noise.bmp": make_noise.noise_bitmap,
    "logo.bmp": make_logo.logo_bitmap,
    "monitor.ico": make_icons.icon_file,
}


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--check", action="store_true",
                        help="compare with the files in resources/ instead of writing them")
    parser.add_argument("--out", type=pathlib.Path, default=RESOURCES,
                        help="folder to write into (default: the repository's resources/)")
    args = parser.parse_args()
    stale = []
    for name, make in OUTPUTS.items():
        data = make()
        path = args.out / name
        if args.check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(name)
        else:
            path.write_bytes(data)
            print(f"wrote {path} ({len(data)} bytes)")
    for name in stale:
        print(f"differs from its generator: resources/{name}", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())

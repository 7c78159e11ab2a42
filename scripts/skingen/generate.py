#!/usr/bin/python3
"""Makes the shipped skins (data/Skins/) and the fixture skins for tests
(testing/skins/) from the palettes and drawings of the skingen package.

Run with Debian's python3 and python3-pil:
    /usr/bin/python3 scripts/skingen/generate.py [--preview DIR]
The generated files are committed; the build does not run this script.
--preview writes a contact sheet of every image and a mock-up of the main
pieces put together per skin, to look at after a change."""

import argparse
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

from skingen import themes, shipped, fixtures  # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--preview", metavar="DIR", help="also write preview sheets into DIR")
    ap.add_argument("--root", default=ROOT, help="repository root (default: this checkout)")
    args = ap.parse_args()

    layouts = os.path.join(HERE, "layouts")
    for t in themes.SHIPPED:
        out = os.path.join(args.root, "data", "Skins", t.folder)
        if os.path.isdir(out):
            shutil.rmtree(out)
        shipped.build(t, out, layouts)
        print("wrote", os.path.relpath(out, args.root))
    for path in fixtures.build_all(os.path.join(args.root, "testing", "skins")):
        print("wrote", os.path.relpath(path, args.root))

    if args.preview:
        from skingen import preview
        os.makedirs(args.preview, exist_ok=True)
        for t in themes.SHIPPED:
            folder = os.path.join(args.root, "data", "Skins", t.folder)
            for path in preview.write(t, folder, args.preview):
                print("preview", path)


if __name__ == "__main__":
    main()

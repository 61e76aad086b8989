"""Regenerates every generated asset from content/ into an assets folder (default: assets/)."""
import argparse
import glob
import os
import sys

sys.path.insert(0, os.path.abspath(os.path.join(os.path.dirname(__file__), "..")))

from assetgen import armatures, common, fonts, layouts, maps, particles, sheets, sounds  # noqa: E402


def build(out):
    templates = common.load_json("templates.json")
    frame_sizes = {}
    for path in sorted(glob.glob(os.path.join(common.CONTENT, "sheets", "*.json"))):
        desc = common.load_json(os.path.relpath(path, common.CONTENT))
        for sheet in desc.get("sheets", [desc]):
            _, sizes = sheets.build_from_description(out, sheet, templates)
            for n, size in sizes.items():
                if n in frame_sizes:
                    raise ValueError("frame in two sheets: " + n)
                frame_sizes[n] = size
    for rel, entry in sorted(common.load_json("images.json")["images"].items()):
        out.put(rel, common.png_bytes(sheets.frame_image(entry, templates)))
    for f in common.load_json("fonts.json")["fonts"]:
        fonts.build_font(out, f)
    for path in sorted(glob.glob(os.path.join(common.CONTENT, "layouts", "*.json"))):
        layouts.build_layout(out, common.load_json(os.path.relpath(path, common.CONTENT)), frame_sizes)
    motions = common.load_json("armature/motions.json")
    for path in sorted(glob.glob(os.path.join(common.CONTENT, "armature", "*.json"))):
        if os.path.basename(path) == "motions.json":
            continue
        armatures.build_armature(out, common.load_json(os.path.relpath(path, common.CONTENT)), motions, templates)
    map_desc = common.load_json("maps.json")
    for n, colours in sorted(map_desc["scenes"].items()):
        for m in map_desc["maps"]:
            maps.build_map(out, dict(common.substitute(m, colours), tmx=m["tmx"].format(n=n)))
    particles.build_particles(out, common.load_json("particles.json"), templates)
    sounds.build_sounds(out, common.load_json("sounds.json"))
    return frame_sizes


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.join(common.ROOT, "assets"))
    ap.add_argument("--check", action="store_true",
                    help="write nothing; fail if a generated file differs from the one in --out")
    args = ap.parse_args()
    out = common.Output(args.out)
    build(out)
    if args.check:
        stale = out.differing()
        for rel in stale:
            print("out of date: " + rel)
        print("assets: %d generated files, %d out of date" % (len(out.files), len(stale)))
        sys.exit(1 if stale else 0)
    out.write()
    print("assets: %d files generated into %s" % (len(out.files), args.out))


if __name__ == "__main__":
    main()

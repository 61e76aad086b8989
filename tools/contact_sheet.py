#!/usr/bin/python3
"""Contact sheet: every sprite sheet and a few poses of every armature in one PNG, for a person to look at.

Usage: tools/contact_sheet.py [--assets DIR] [--out contact_sheet.png]"""
import argparse
import glob
import json
import os
import plistlib
import re
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetgen import armatures, common  # noqa: E402

CELL = 220
BG = (70, 74, 82, 255)


def load_frames(assets):
    frames, sheets = {}, []
    for path in sorted(glob.glob(os.path.join(assets, "**", "*.plist"), recursive=True)):
        with open(path, "rb") as f:
            d = plistlib.load(f)
        if "frames" not in d:
            continue
        tex = Image.open(os.path.join(os.path.dirname(path), d["metadata"]["textureFileName"])).convert("RGBA")
        sheets.append((os.path.relpath(path, assets), tex))
        for n, fr in d["frames"].items():
            x, y, w, h = map(int, re.findall(r"-?\d+", fr["frame"]))
            # A trimmed frame goes back into its untrimmed box, as the engine draws it.
            l, t = map(int, re.findall(r"-?\d+", fr.get("sourceColorRect", "{{0,0},{0,0}}"))[:2])
            sw, sh = map(int, re.findall(r"-?\d+", fr.get("sourceSize", "{%d,%d}" % (w, h))))
            whole = Image.new("RGBA", (sw, sh), (0, 0, 0, 0))
            whole.paste(tex.crop((x, y, x + w, y + h)), (l, t))
            frames[n] = whole
    return frames, sheets


def label(img, text, xy):
    ImageDraw.Draw(img).text(xy, text, fill=(255, 255, 255, 255), font=ImageFont.truetype(common.FONT_CJK, 14))


def armature_cells(assets, frames):
    cells = []
    for path in sorted(glob.glob(os.path.join(assets, "armature", "*.ExportJson"))):
        doc = json.load(open(path, encoding="utf-8"))
        name = doc["armatures"][0]["name"]
        moves = doc["movements"][:6] or [None]
        for mv in moves:
            cell = Image.new("RGBA", (CELL, CELL), BG)
            mname = mv["name"] if mv else None
            frame = (mv["duration"] // 2) if mv else 0
            probe = Image.new("RGBA", (CELL * 4, CELL * 4), (0, 0, 0, 0))
            armatures.render_pose(doc, frames, probe, (CELL * 2, CELL * 2), mname, frame)
            box = probe.getbbox()
            if box:
                part = probe.crop(box)
                s = min(1.0, (CELL - 30) / max(part.size))
                part = part.resize((max(1, int(part.size[0] * s)), max(1, int(part.size[1] * s))))
                cell.alpha_composite(part, ((CELL - part.size[0]) // 2, (CELL - 24 - part.size[1]) // 2 + 2))
            label(cell, "%s %s@%d" % (name, mname or "rest", frame), (4, CELL - 20))
            cells.append(cell)
    return cells


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--assets", default=os.path.join(common.ROOT, "assets"))
    ap.add_argument("--out", default="contact_sheet.png")
    args = ap.parse_args()
    frames, sheets = load_frames(args.assets)
    cells = armature_cells(args.assets, frames)
    width = 1600
    cols = width // CELL
    rows_h = ((len(cells) + cols - 1) // cols) * CELL
    sheet_imgs = []
    for rel, tex in sheets:
        s = min(1.0, (width - 20) / tex.size[0], 600 / tex.size[1])
        sheet_imgs.append((rel, tex.resize((max(1, int(tex.size[0] * s)), max(1, int(tex.size[1] * s))))))
    height = rows_h + sum(t.size[1] + 30 for _, t in sheet_imgs) + 10
    out = Image.new("RGBA", (width, height), (40, 42, 48, 255))
    for i, c in enumerate(cells):
        out.alpha_composite(c, ((i % cols) * CELL, (i // cols) * CELL))
    y = rows_h + 10
    for rel, t in sheet_imgs:
        label(out, rel, (10, y))
        out.paste(BG, (10, y + 20, 10 + t.size[0], y + 20 + t.size[1]))
        out.alpha_composite(t, (10, y + 20))
        y += t.size[1] + 30
    out.convert("RGB").save(args.out)
    print("contact sheet: %d armature poses, %d sheets -> %s" % (len(cells), len(sheets), args.out))


if __name__ == "__main__":
    main()

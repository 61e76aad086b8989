#!/usr/bin/python3
"""Asset audit: checks every asset of the catalogue (assets/manifest.json) that exists.

Whole files not authored yet are listed as missing and do not fail the audit; a file that exists
but is broken, or a reference inside an authored file that leads nowhere, fails it (exit 1)."""
import argparse
import json
import os
import plistlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class Audit:
    def __init__(self, assets):
        self.assets = assets
        self.manifest = json.load(open(os.path.join(assets, "manifest.json"), encoding="utf-8"))
        self.errors = []
        self.missing = {}
        self.counts = {}
        self.frames = {}  # frame name -> sheet plist path (every sheet found under assets/)
        self.sheet_frames = {}

    # --- helpers ---------------------------------------------------------------------------
    def path(self, rel):
        return os.path.join(self.assets, rel)

    def exists(self, rel):
        return os.path.isfile(self.path(rel))

    def error(self, where, msg):
        self.errors.append("%s: %s" % (where, msg))

    def count(self, category, present, total, missing):
        self.counts[category] = (present, total)
        if missing:
            self.missing[category] = missing

    def read_png_size(self, rel):
        with open(self.path(rel), "rb") as f:
            head = f.read(24)
        if not head.startswith(PNG_SIGNATURE):
            return None
        return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")

    def plist(self, rel):
        try:
            with open(self.path(rel), "rb") as f:
                return plistlib.load(f)
        except Exception as e:  # noqa: BLE001 - any parse failure is a finding
            self.error(rel, "not a readable property list (%s)" % e)
            return None

    # --- sheets ------------------------------------------------------------------------------
    def load_sheet(self, rel):
        d = self.plist(rel)
        if d is None:
            return None
        frames = d.get("frames")
        meta = d.get("metadata", {})
        tex = meta.get("textureFileName")
        if not isinstance(frames, dict) or not tex:
            self.error(rel, "sheet without frames or metadata.textureFileName")
            return None
        tex_rel = os.path.normpath(os.path.join(os.path.dirname(rel), tex))
        size = self.read_png_size(tex_rel) if self.exists(tex_rel) else None
        if size is None:
            self.error(rel, "texture %s missing or not a PNG" % tex_rel)
            return None
        names = set()
        for name, fr in frames.items():
            m = re.fullmatch(r"\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\}", fr.get("frame", ""))
            if not m:
                self.error(rel, "frame %s has no {{x,y},{w,h}} rectangle" % name)
                continue
            x, y, w, h = map(int, m.groups())
            if x < 0 or y < 0 or x + w > size[0] or y + h > size[1] or w == 0 or h == 0:
                self.error(rel, "frame %s lies outside its %dx%d texture" % (name, *size))
            if name in self.frames and self.frames[name] != rel:
                self.error(rel, "frame %s is also in %s" % (name, self.frames[name]))
            self.frames[name] = rel
            names.add(name)
        self.sheet_frames[rel] = names
        return names

    def scan_sheets(self):
        for dirpath, _, files in os.walk(self.assets):
            for fn in sorted(files):
                if not fn.endswith(".plist"):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, fn), self.assets)
                with open(os.path.join(dirpath, fn), "rb") as f:
                    head = f.read(4096)
                if b"<key>frames</key>" in head:
                    self.load_sheet(rel)

    def check_sheets(self):
        cat = self.manifest["sheets"]
        present = [s for s in cat if s in self.sheet_frames]
        self.count("sprite sheets", len(present), len(cat), [s for s in cat if s not in present])
        frames = self.manifest["frames"]
        missing = []
        for f in frames:
            sheet = f.get("sheet")
            if f["name"] in self.frames:
                if sheet and self.frames[f["name"]] != sheet:
                    self.error(self.frames[f["name"]], "frame %s belongs in %s" % (f["name"], sheet))
            elif sheet in self.sheet_frames:
                self.error(sheet, "frame %s missing (the sheet exists, so it must hold it)" % f["name"])
            else:
                missing.append("%s (%s)" % (f["name"], sheet))
        self.count("sprite frames", len(frames) - len(missing), len(frames), missing)

    def check_textures(self):
        cat = self.manifest["textures"]
        present = []
        for rel in cat:
            if self.exists(rel):
                present.append(rel)
                if self.read_png_size(rel) is None:
                    self.error(rel, "not PNG bytes")
        self.count("textures", len(present), len(cat), [t for t in cat if t not in present])

    # --- layouts -----------------------------------------------------------------------------
    def walk_nodes(self, node):
        yield node
        for c in node.get("children", []):
            yield from self.walk_nodes(c)

    def check_layout_refs(self, rel, root):
        for n in self.walk_nodes(root):
            for key in ("normal", "pressed", "disabled", "bgFrame") + (
                    ("frame",) if n.get("type") in ("ImageView", "LoadingBar") else ()):
                v = n.get(key)
                if v and v not in self.frames:
                    self.error(rel, "%s %s names frame %s that no sheet holds" % (n.get("type"), n.get("name"), v))
            for key in ("file", "fnt"):
                v = n.get(key)
                if v and not self.exists(v):
                    self.error(rel, "%s %s names missing file %s" % (n.get("type"), n.get("name"), v))

    def load_json(self, rel):
        """The parsed JSON file, or None with an error recorded."""
        try:
            with open(self.path(rel), encoding="utf-8") as f:
                return json.load(f)
        except ValueError as e:
            self.error(rel, "not JSON (%s)" % e)
            return None

    def check_layouts(self):
        cat = self.manifest["layouts"]
        present = []
        for rel, entry in cat.items():
            if not self.exists(rel):
                continue
            present.append(rel)
            doc = self.load_json(rel)
            if doc is None:
                continue
            holder = [c for c in doc.get("children", []) if c.get("tag") == entry["root_child_tag"]]
            if len(holder) != 1 or "GUIComponent" not in holder[0].get("components", {}):
                self.error(rel, "no single child with tag %d carrying GUIComponent" % entry["root_child_tag"])
                continue
            root = holder[0]["components"]["GUIComponent"]
            nodes = list(self.walk_nodes(root))
            by_name = {}
            for n in nodes:
                by_name.setdefault(n.get("name"), n)
            for w in entry["widgets"]:
                if w["name"] is None:
                    if not any(n.get("tag") == w["tag"] and n.get("type") == w["type"] for n in nodes):
                        self.error(rel, "no %s with tag %d" % (w["type"], w["tag"]))
                    continue
                n = by_name.get(w["name"])
                if n is None:
                    self.error(rel, "widget %s missing" % w["name"])
                    continue
                if n.get("type") != w["type"]:
                    self.error(rel, "widget %s is %s, not %s" % (w["name"], n.get("type"), w["type"]))
                if w.get("tag") is not None and w.get("tag_source") in ("layout", "code_or_layout") \
                        and n.get("tag") != w["tag"]:
                    self.error(rel, "widget %s has tag %s, not %d" % (w["name"], n.get("tag"), w["tag"]))
                # "as authored" leaves the choice to the file.
                if w.get("initial_by") == "layout" and w.get("initial") and \
                        not w["initial"].startswith("as authored"):
                    hidden = w["initial"].startswith("hidden")
                    if hidden == n.get("visible", True):
                        self.error(rel, "widget %s must be authored %s" % (w["name"], w["initial"].split(",")[0]))
            self.check_layout_refs(rel, root)
        self.count("layout files", len(present), len(cat), [r for r in cat if r not in present])

    # --- armatures ---------------------------------------------------------------------------
    def check_armatures(self):
        cat = self.manifest["armatures"]
        present = []
        for name, entry in cat.items():
            rel = entry["file"]
            if not self.exists(rel):
                continue
            present.append(name)
            doc = self.load_json(rel)
            if doc is None:
                continue
            self.check_armature(rel, name, entry, doc)
        self.count("skeletal animations", len(present), len(cat), [cat[a]["file"] for a in cat if a not in present])

    def check_armature(self, rel, name, entry, doc):
        arms = doc.get("armatures", [])
        if len(arms) != 1 or arms[0].get("name") != name:
            self.error(rel, "must hold exactly the armature %s" % name)
            return
        for t in doc.get("textures", []):
            if not self.exists(t) or t not in self.sheet_frames:
                self.error(rel, "texture sheet %s missing or unreadable" % t)
        bones = {}
        for b in arms[0].get("bones", []):
            if b.get("parent") and b["parent"] not in bones:
                self.error(rel, "bone %s comes before its parent %s" % (b.get("name"), b["parent"]))
            bones[b.get("name")] = b
            for d in b.get("displays", []):
                if d.get("type") == "frame" and d.get("frame") not in self.frames:
                    self.error(rel, "bone %s shows frame %s that no sheet holds" % (b["name"], d.get("frame")))
        for b in entry.get("bones", []):
            if b not in bones:
                self.error(rel, "bone %s missing" % b)
        moves = {m.get("name"): m for m in doc.get("movements", [])}
        first_only = [m for m in entry["movements"] if m.startswith("<")]
        if first_only and not moves:
            self.error(rel, "needs at least one movement (its first one is played)")
        for m in doc.get("movements", []):
            dur = m.get("duration", 0)
            if not isinstance(dur, int) or dur < 1:
                self.error(rel, "movement %s has no duration" % m.get("name"))
            for bn, keys in m.get("bones", {}).items():
                if bn not in bones:
                    self.error(rel, "movement %s animates unknown bone %s" % (m["name"], bn))
                frames = [k.get("frame", -1) for k in keys]
                if frames != sorted(frames) or any(f < 0 or f > dur for f in frames):
                    self.error(rel, "movement %s: keyframes of %s out of order or range" % (m["name"], bn))
            for e in m.get("events", []):
                if not 0 <= e.get("frame", -1) < max(dur, 1):
                    self.error(rel, "movement %s: event %s outside the movement" % (m["name"], e.get("name")))
                if e.get("bone") and e["bone"] not in bones:
                    self.error(rel, "movement %s: event %s on unknown bone" % (m["name"], e.get("name")))
        loops = entry.get("loop", {})
        for mv in entry["movements"]:
            if mv.startswith("<"):
                m = doc["movements"][0] if doc.get("movements") else None
            else:
                m = moves.get(mv)
                if m is None:
                    self.error(rel, "movement %s missing" % mv)
                    continue
            want = loops.get(mv)
            if m is not None and want is not None and bool(m.get("loop")) != want:
                self.error(rel, "movement %s must %s" % (m.get("name"), "loop" if want else "end"))
        events_by_move = entry.get("frame_events_by_movement", {})
        seen = set()
        for mv, evs in events_by_move.items():
            have = {e.get("name") for e in moves.get(mv, {}).get("events", [])}
            for ev in evs:
                if "(opt)" in ev:
                    continue
                if ev not in have:
                    self.error(rel, "movement %s lacks frame event %s" % (mv, ev))
        for m in moves.values():
            seen |= {e.get("name") for e in m.get("events", [])}
        for ev in entry.get("frame_events", []):
            if ev not in seen:
                self.error(rel, "frame event %s missing" % ev)

    # --- particles, maps, fonts, sounds, config ----------------------------------------------
    PARTICLE_KEYS = ["maxParticles", "duration", "particleLifespan", "angle", "speed", "emitterType",
                     "startParticleSize", "finishParticleSize", "startColorRed", "startColorAlpha",
                     "finishColorRed", "finishColorAlpha", "blendFuncSource", "blendFuncDestination",
                     "textureFileName"]

    def check_particles(self):
        cat = self.manifest["particles"]
        present = []
        for rel, entry in cat.items():
            if not self.exists(rel):
                continue
            present.append(rel)
            d = self.plist(rel)
            if d is None:
                continue
            for k in self.PARTICLE_KEYS:
                if k not in d:
                    self.error(rel, "particle key %s missing" % k)
            tex = os.path.normpath(os.path.join(os.path.dirname(rel), d.get("textureFileName", "")))
            if not self.exists(tex) or self.read_png_size(tex) is None:
                self.error(rel, "particle texture %s missing or not PNG bytes" % tex)
            want = entry.get("texture", "").split(" ")[0]
            if want and tex != want:
                self.error(rel, "particle texture must be %s (its batch), not %s" % (want, tex))
        self.count("particle files", len(present), len(cat), [p for p in cat if p not in present])

    def check_maps(self):
        cat = self.manifest["maps"]
        present = []
        for rel in cat:
            if not self.exists(rel):
                continue
            present.append(rel)
            try:
                root = ET.parse(self.path(rel)).getroot()
            except ET.ParseError as e:
                self.error(rel, "not XML (%s)" % e)
                continue
            if root.get("orientation") != "orthogonal":
                self.error(rel, "map must be orthogonal")
            w, h = int(root.get("width")), int(root.get("height"))
            gids = 0
            for ts in root.findall("tileset"):
                img = ts.find("image")
                if img is None:
                    self.error(rel, "tileset without an embedded image")
                    continue
                src = os.path.normpath(os.path.join(os.path.dirname(rel), img.get("source")))
                if not self.exists(src) or self.read_png_size(src) is None:
                    self.error(rel, "tileset image %s missing" % src)
                gids = max(gids, int(ts.get("firstgid")) + int(ts.get("tilecount")) - 1)
            for layer in root.findall("layer"):
                data = layer.find("data")
                cells = [int(c) for c in data.text.replace("\n", "").split(",")]
                if len(cells) != w * h or any(c < 0 or c > gids for c in cells):
                    self.error(rel, "layer %s: wrong cell count or unknown tile" % layer.get("name"))
            if rel.endswith("_4.tmx") and not 1950 <= w * int(root.get("tilewidth")) <= 2200:
                self.error(rel, "ground map must be about 2048 px wide (the enemy gate stands at x 1799-1906)")
        required = [m for m in cat if cat[m]["required"].startswith("yes")]
        missing = [m + (" (required)" if m in required else " (optional)") for m in cat if m not in present]
        self.count("tiled maps", len(present), len(cat), missing)

    def check_fonts(self):
        cat = {k: v for k, v in self.manifest["fonts"].items() if k.endswith(".fnt")}
        present = []
        for rel, entry in cat.items():
            if not self.exists(rel):
                continue
            present.append(rel)
            self.check_fnt(rel, entry.get("glyphs_needed", ""))
        self.count("bitmap fonts", len(present), len(cat), [f for f in cat if f not in present])

    def check_fnt(self, rel, needed):
        text = open(self.path(rel), encoding="utf-8").read()
        page = re.search(r'^page id=0 file="([^"]+)"', text, re.M)
        if not page or not self.exists(os.path.join(os.path.dirname(rel), page.group(1))):
            self.error(rel, "page image missing")
        ids = {int(i) for i in re.findall(r"^char id=(\d+)", text, re.M)}
        for tok in needed.split():
            ch = " " if tok == "space" else tok
            if ord(ch) not in ids:
                self.error(rel, "glyph %r missing" % ch)

    def check_sounds(self):
        cat = self.manifest["sounds"]
        present = []
        for rel in cat:
            if not self.exists(rel):
                continue
            present.append(rel)
            with tempfile.NamedTemporaryFile(suffix=".wav") as tmp:
                r = subprocess.run(["lame", "--quiet", "--decode", self.path(rel), tmp.name],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                if r.returncode != 0 or os.path.getsize(tmp.name) <= 44:
                    self.error(rel, "does not decode as MP3")
        self.count("sounds", len(present), len(cat), [s for s in cat if s not in present])

    def check_config(self):
        cat = self.manifest["config"]
        present = []
        missing_dicts = []
        for rel, entry in cat.items():
            if not self.exists(rel):
                continue
            present.append(rel)
            d = self.plist(rel)
            if d is None:
                continue
            for name in entry.get("dicts", {}):
                if "{" not in name and name not in d:
                    missing_dicts.append("%s %s" % (rel, name))
        self.count("config files", len(present), len(cat),
                   [c for c in cat if c not in present] + ["dictionary " + m for m in missing_dicts])

    def run(self):
        self.scan_sheets()
        self.check_config()
        self.check_layouts()
        self.check_sheets()
        self.check_textures()
        self.check_armatures()
        self.check_particles()
        self.check_maps()
        self.check_fonts()
        self.check_sounds()
        return not self.errors


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
    ap.add_argument("--quiet-missing", action="store_true", help="print counts only, not the missing list")
    args = ap.parse_args()
    audit = Audit(os.path.abspath(args.assets))
    ok = audit.run()
    print("asset audit: present / catalogued")
    for cat, (p, t) in audit.counts.items():
        print("  %-20s %4d / %d" % (cat, p, t))
    if not args.quiet_missing:
        for cat, items in audit.missing.items():
            print("missing %s (%d):" % (cat, len(items)))
            for i in items:
                print("  " + i)
    for e in audit.errors:
        print("ERROR " + e)
    print("asset audit: %s (%d errors)" % ("passed" if ok else "FAILED", len(audit.errors)))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()

"""Deterministic writers shared by every generator: PNG, property lists, JSON, palette lookup."""
import io
import json
import os
import re

import numpy as np
from PIL import Image

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

FONT_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


class Output:
    """Collects generated files (assets-relative path -> bytes) and writes them under one root."""

    def __init__(self, root):
        self.root = root
        self.files = {}

    def put(self, rel, data):
        if rel in self.files:
            raise ValueError("generated twice: " + rel)
        self.files[rel] = data

    def differing(self):
        """Generated files whose bytes on disk differ (or that are missing), sorted."""
        res = []
        for rel in sorted(self.files):
            path = os.path.join(self.root, rel)
            if not os.path.exists(path):
                res.append(rel)
                continue
            with open(path, "rb") as f:
                if f.read() != self.files[rel]:
                    res.append(rel)
        return res

    def write(self):
        for rel in sorted(self.files):
            path = os.path.join(self.root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            old = None
            if os.path.exists(path):
                with open(path, "rb") as f:
                    old = f.read()
            if old != self.files[rel]:
                with open(path, "wb") as f:
                    f.write(self.files[rel])


def load_json(rel):
    with open(os.path.join(CONTENT, rel), encoding="utf-8") as f:
        return json.load(f)


def png_bytes(img):
    # No text chunks, no time stamp, fixed compression: the same pixels give the same bytes.
    buf = io.BytesIO()
    img.save(buf, format="PNG", optimize=False, compress_level=9)
    return buf.getvalue()


def json_bytes(obj):
    return (json.dumps(obj, ensure_ascii=False, indent=1, sort_keys=False) + "\n").encode("utf-8")


def num(v):
    """Formats a number the same way on every run: integers without a fraction, else 4 decimals."""
    if isinstance(v, bool):
        raise TypeError("bool is not a number")
    if float(v) == int(v):
        return str(int(v))
    return ("%.4f" % v).rstrip("0").rstrip(".")


def _xml_escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def _plist_value(v, indent):
    pad = "\t" * indent
    if isinstance(v, bool):
        return pad + ("<true/>" if v else "<false/>")
    if isinstance(v, int):
        return pad + "<integer>%d</integer>" % v
    if isinstance(v, float):
        return pad + "<real>%s</real>" % num(v)
    if isinstance(v, str):
        return pad + "<string>%s</string>" % _xml_escape(v)
    if isinstance(v, dict):
        lines = [pad + "<dict>"]
        for k in v:
            lines.append(pad + "\t<key>%s</key>" % _xml_escape(k))
            lines.append(_plist_value(v[k], indent + 1))
        lines.append(pad + "</dict>")
        return "\n".join(lines)
    if isinstance(v, list):
        lines = [pad + "<array>"] + [_plist_value(x, indent + 1) for x in v] + [pad + "</array>"]
        return "\n".join(lines)
    raise TypeError("no plist form for %r" % (v,))


def plist_bytes(d):
    head = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n')
    return (head + _plist_value(d, 0) + "\n</plist>\n").encode("utf-8")


_palette = None


def palette():
    global _palette
    if _palette is None:
        _palette = load_json("palette.json")["colors"]
    return _palette


def color(c, alpha=None):
    """A colour from a palette name, '#rrggbb', '#rrggbbaa' or a list; 'name@0.5' scales alpha."""
    if isinstance(c, (list, tuple)):
        rgba = tuple(int(x) for x in c) + ((255,) if len(c) == 3 else ())
    else:
        scale = 1.0
        if "@" in c:
            c, s = c.split("@")
            scale = float(s)
        if not c.startswith("#"):
            c = palette()[c]
        h = c[1:]
        rgba = (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16),
                int(h[6:8], 16) if len(h) == 8 else 255)
        rgba = rgba[:3] + (int(round(rgba[3] * scale)),)
    if alpha is not None:
        rgba = rgba[:3] + (int(alpha),)
    return rgba


_VAR = re.compile(r"\$([A-Za-z_][A-Za-z0-9_]*)")
_SAFE = re.compile(r"^[0-9+\-*/(). ]+$")


def substitute(obj, env):
    """Replaces $name in strings by env values; a string that becomes arithmetic is evaluated."""
    if isinstance(obj, dict):
        return {k: substitute(v, env) for k, v in obj.items()}
    if isinstance(obj, list):
        return [substitute(v, env) for v in obj]
    if isinstance(obj, str) and "$" in obj:
        whole = _VAR.fullmatch(obj)
        if whole:
            return env[whole.group(1)]
        text = _VAR.sub(lambda m: str(env[m.group(1)]), obj)
        if _SAFE.match(text):
            return eval(text, {"__builtins__": {}}, {})  # only digits and operators reach here
        return text
    return obj


def clear_transparent(img):
    """Clears the colour of fully transparent pixels so that filtering never shows stray colour."""
    a = np.array(img.convert("RGBA"))
    a[a[:, :, 3] == 0] = 0
    return Image.fromarray(a, "RGBA")


def new_image(w, h):
    return Image.new("RGBA", (int(w), int(h)), (0, 0, 0, 0))

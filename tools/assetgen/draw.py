"""Renders a drawing description (a list of shapes in image space, y down) into an RGBA image.

Shapes are drawn at SS times the size and reduced, which gives smooth edges while staying
deterministic. Every shape takes `fill` (a colour or {"v": [top, bottom]} / {"h": [left, right]}
gradient), `stroke` and `width` (outline, in final pixels)."""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from . import common

SS = 4
_fonts = {}


def _font(kind, size):
    key = (kind, size)
    if key not in _fonts:
        path = common.FONT_CJK if kind == "cjk" else common.FONT_SANS
        _fonts[key] = ImageFont.truetype(path, size)
    return _fonts[key]


def _gradient(size, entry):
    w, h = size
    if "v" in entry:
        a, b = common.color(entry["v"][0]), common.color(entry["v"][1])
        t = np.linspace(0.0, 1.0, h).reshape(h, 1, 1)
        arr = np.broadcast_to(np.array(a) * (1 - t) + np.array(b) * t, (h, w, 4))
    else:
        a, b = common.color(entry["h"][0]), common.color(entry["h"][1])
        t = np.linspace(0.0, 1.0, w).reshape(1, w, 1)
        arr = np.broadcast_to(np.array(a) * (1 - t) + np.array(b) * t, (h, w, 4))
    return Image.fromarray(np.round(arr).astype(np.uint8), "RGBA")


def _paint(canvas, mask_draw_fn, fill):
    """Paints `fill` through a mask drawn by mask_draw_fn onto canvas (alpha compositing)."""
    mask = Image.new("L", canvas.size, 0)
    mask_draw_fn(ImageDraw.Draw(mask))
    if isinstance(fill, dict):
        src = _gradient(canvas.size, fill)
    else:
        src = Image.new("RGBA", canvas.size, common.color(fill))
    alpha = np.array(src)[:, :, 3].astype(np.uint16) * np.array(mask) // 255
    src_arr = np.array(src)
    src_arr[:, :, 3] = alpha.astype(np.uint8)
    canvas.alpha_composite(Image.fromarray(src_arr, "RGBA"))


def _scaled(v):
    return [x * SS for x in v]


def _rect_points(x, y, w, h):
    return [x * SS, y * SS, (x + w) * SS - 1, (y + h) * SS - 1]


def _shape(canvas, s):
    width = s.get("width", 0) * SS
    stroke = s.get("stroke")
    fill = s.get("fill")
    if "rect" in s:
        x, y, w, h = s["rect"]
        r = s.get("r", 0) * SS
        box = _rect_points(x, y, w, h)
        if fill is not None:
            _paint(canvas, lambda d: d.rounded_rectangle(box, r, fill=255), fill)
        if stroke is not None and width > 0:
            _paint(canvas, lambda d: d.rounded_rectangle(box, r, outline=255, width=int(width)), stroke)
    elif "ellipse" in s:
        x, y, w, h = s["ellipse"]
        box = _rect_points(x, y, w, h)
        if fill is not None:
            _paint(canvas, lambda d: d.ellipse(box, fill=255), fill)
        if stroke is not None and width > 0:
            _paint(canvas, lambda d: d.ellipse(box, outline=255, width=int(width)), stroke)
    elif "poly" in s:
        pts = [(p[0] * SS, p[1] * SS) for p in s["poly"]]
        if fill is not None:
            _paint(canvas, lambda d: d.polygon(pts, fill=255), fill)
        if stroke is not None and width > 0:
            closed = pts + [pts[0]]
            _paint(canvas, lambda d: _thick_line(d, closed, width), stroke)
    elif "line" in s:
        pts = [(p[0] * SS, p[1] * SS) for p in s["line"]]
        _paint(canvas, lambda d: _thick_line(d, pts, width or SS), stroke or fill)
    elif "arc" in s:
        x, y, w, h = s["arc"]
        box = _rect_points(x, y, w, h)
        a0, a1 = s.get("angles", [0, 360])
        _paint(canvas, lambda d: d.arc(box, a0, a1, fill=255, width=int(width or SS)), stroke or fill)
    elif "star" in s:
        cx, cy, ro, ri = s["star"]
        n = s.get("points", 5)
        pts = []
        for i in range(2 * n):
            r = ro if i % 2 == 0 else ri
            a = math.pi * i / n - math.pi / 2
            pts.append([cx + r * math.cos(a), cy + r * math.sin(a)])
        _shape(canvas, {k: v for k, v in s.items() if k != "star"} | {"poly": pts})
    elif "text" in s:
        size = s.get("size", 20)
        font = _font(s.get("font", "sans"), size * SS)
        at = _scaled(s.get("at", [0, 0]))
        anchor = s.get("anchor", "mm")
        sw = int(s.get("width", 0) * SS)
        text = s["text"]

        def text_mask(d):
            d.text(at, text, font=font, anchor=anchor, fill=255, stroke_width=sw, stroke_fill=255)

        if stroke is not None and sw > 0:
            _paint(canvas, text_mask, stroke)
        _paint(canvas, lambda d: d.text(at, text, font=font, anchor=anchor, fill=255), fill or "#ffffff")
    else:
        raise ValueError("unknown shape %r" % (s,))


def _thick_line(d, pts, width):
    d.line(pts, fill=255, width=int(width), joint="curve")
    r = width / 2
    for x, y in pts:
        d.ellipse([x - r, y - r, x + r, y + r], fill=255)


def render(size, shapes, env=None, ss=4):
    """Renders shapes (after $variable substitution with env) into an image of `size`."""
    global SS
    w, h = int(size[0]), int(size[1])
    if env:
        shapes = common.substitute(shapes, env)
    SS = ss
    canvas = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    for s in shapes:
        _shape(canvas, s)
    small = canvas.resize((w, h), Image.Resampling.BOX)
    return common.clear_transparent(small)

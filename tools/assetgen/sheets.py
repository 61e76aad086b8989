"""Sprite sheets: draws every frame of a sheet description, trims its transparent border, packs
them and writes PNG + plist."""
from PIL import Image

from . import common, draw

GUTTER = 2
# Transparent pixels kept around a trimmed picture: linear filtering reads one texel past the
# last visible one, so with this margin a trimmed frame draws exactly the pixels of the whole one.
TRIM_MARGIN = 1


def frame_image(entry, templates, env=None):
    """One frame from its description: {"size", "draw"} or {"use": template, "args": {...}}."""
    env = dict(env or {})
    if "use" in entry:
        t = templates[common.substitute(entry["use"], env)]
        env.update(t.get("defaults", {}))
        env.update(entry.get("args", {}))
        env = {k: common.substitute(v, env) for k, v in env.items()}
        size = common.substitute(t["size"], env)
        shapes = t["draw"] + entry.get("draw", [])
    else:
        size = common.substitute(entry["size"], env)
        shapes = entry["draw"]
    return draw.render(size, shapes, env, ss=entry.get("ss", 4))


def expand_frames(desc):
    """Frame descriptions of a sheet, with `sets` (a name pattern over variable lists) expanded."""
    frames = dict(desc.get("frames", {}))
    for st in desc.get("sets", []):
        keys = list(st["for"].keys())

        def rec(i, env):
            if i == len(keys):
                name = st["name"].format(**env)
                entry = st["frame"]
                vars_ = {}
                for table in st.get("vars", []):
                    vars_.update(desc["tables"][table.format(**env)])
                frames[name] = {"_entry": entry, "_env": vars_ | env}
                return
            for v in st["for"][keys[i]]:
                rec(i + 1, dict(env, **{keys[i]: v}))

        rec(0, {})
    return frames


def pack(images, min_size=64, exact=False):
    """Shelf packing, tallest first then by name; returns (W, H, {name: (x, y, w, h)}).
    With `exact` the frames are stacked in one column and the texture keeps its exact size."""
    order = sorted(images, key=lambda n: (-images[n].size[1], -images[n].size[0], n))
    widest = max((images[n].size[0] for n in order), default=1) + 2 * GUTTER
    if exact:
        rects, y = {}, GUTTER
        for n in sorted(images):
            rects[n] = (GUTTER, y, images[n].size[0], images[n].size[1])
            y += images[n].size[1] + GUTTER
        return widest, y, rects
    W = min_size
    while W < widest:
        W *= 2
    while True:
        rects, x, y, shelf = {}, GUTTER, GUTTER, 0
        for n in order:
            w, h = images[n].size
            if x + w + GUTTER > W:
                x, y, shelf = GUTTER, y + shelf + GUTTER, 0
            rects[n] = (x, y, w, h)
            x += w + GUTTER
            shelf = max(shelf, h)
        total_h = y + shelf + GUTTER
        H = min_size
        while H < total_h:
            H *= 2
        if H <= W * 2 or W >= 4096:
            return W, H, rects
        W *= 2


def trim(image):
    """The part of an image that holds visible pixels, with TRIM_MARGIN transparent pixels around
    it: (cropped image, (left, top, width, height) in the image). A picture with nothing to cut
    (or nothing visible at all) is kept whole."""
    W, H = image.size
    box = image.getchannel("A").getbbox()
    if box is None:
        return image, (0, 0, W, H)
    l, t, r, b = (max(0, box[0] - TRIM_MARGIN), max(0, box[1] - TRIM_MARGIN), min(W, box[2] + TRIM_MARGIN),
                  min(H, box[3] + TRIM_MARGIN))
    if (l, t, r, b) == (0, 0, W, H):
        return image, (0, 0, W, H)
    return image.crop((l, t, r, b)), (l, t, r - l, b - t)


def _number(v):
    """A coordinate as sheets write it: an integer, or a half."""
    return "%d" % v if v == int(v) else "%.1f" % v


def sheet_plist(rects, texture, W, H, sources=None):
    """sources: name -> ((sourceW, sourceH), (left, top, w, h)) for trimmed frames; a frame
    without one is whole."""
    frames = {}
    for n in sorted(rects):
        x, y, w, h = rects[n]
        (sw, sh), (l, t, _, _) = (sources or {}).get(n, ((w, h), (0, 0, w, h)))
        # The offset runs from the source's centre to the trimmed picture's centre, y up.
        ox, oy = l + w / 2 - sw / 2, sh / 2 - (t + h / 2)
        frames[n] = {
            "frame": "{{%d,%d},{%d,%d}}" % (x, y, w, h),
            "offset": "{%s,%s}" % (_number(ox), _number(oy)),
            "rotated": False,
            "sourceColorRect": "{{%d,%d},{%d,%d}}" % (l, t, w, h),
            "sourceSize": "{%d,%d}" % (sw, sh),
        }
    return {
        "frames": frames,
        "metadata": {
            "format": 2,
            "realTextureFileName": texture,
            "size": "{%d,%d}" % (W, H),
            "textureFileName": texture,
        },
    }


def build_sheet(out, plist_path, images, texture_name=None, exact=False):
    """Packs named images, their transparent borders trimmed, into plist_path (assets-relative)
    and its texture beside it. Returns the sheet image and each frame's untrimmed (w, h)."""
    folder = plist_path.rsplit("/", 1)[0]
    texture_name = texture_name or plist_path.rsplit("/", 1)[1].replace(".plist", ".png")
    trimmed, sources = {}, {}
    for n, image in images.items():
        trimmed[n], area = trim(image)
        sources[n] = (image.size, area)
    W, H, rects = pack(trimmed, exact=exact)
    sheet = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    for n, (x, y, w, h) in rects.items():
        sheet.paste(trimmed[n], (x, y))
    out.put(folder + "/" + texture_name, common.png_bytes(sheet))
    out.put(plist_path, common.plist_bytes(sheet_plist(rects, texture_name, W, H, sources)))
    return sheet, {n: images[n].size for n in images}


def build_from_description(out, desc, templates):
    templates = dict(templates, **desc.get("templates", {}))
    pictures = {k: frame_image(v, templates) for k, v in sorted(desc.get("pictures", {}).items())}
    images = {}
    for name, entry in expand_frames(desc).items():
        if "crop" in entry:
            x, y, w, h = entry["crop"]
            images[name] = pictures[entry["picture"]].crop((x, y, x + w, y + h))
        elif "_entry" in entry:
            images[name] = frame_image(entry["_entry"], templates, entry["_env"])
        else:
            images[name] = frame_image(entry, templates)
    return build_sheet(out, desc["plist"], images, desc.get("texture"), desc.get("exact", False))

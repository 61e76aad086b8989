"""Layout and scene files: fills every node of a compact description with all fields, in order."""
from . import common

COMMON = [("type", None), ("name", ""), ("tag", -1), ("x", 0), ("y", 0), ("width", 0),
          ("height", 0), ("anchorX", None), ("anchorY", None), ("scaleX", 1), ("scaleY", 1),
          ("rotation", 0), ("visible", True), ("touchEnabled", None), ("zOrder", 0),
          ("opacity", 255), ("color", [255, 255, 255])]

TYPED = {
    "Node": [],
    "Panel": [("bgColor", [0, 0, 0]), ("bgOpacity", 0), ("bgFrame", ""), ("scale9", False),
              ("capInsets", [0, 0, 0, 0]), ("clip", False)],
    "Button": [("normal", ""), ("pressed", ""), ("disabled", ""), ("text", ""), ("fontSize", 20),
               ("font", ""), ("textColor", [255, 255, 255]), ("scale9", False),
               ("capInsets", [0, 0, 0, 0])],
    "ImageView": [("frame", ""), ("file", ""), ("scale9", False), ("capInsets", [0, 0, 0, 0])],
    "Text": [("text", ""), ("font", ""), ("fontSize", 20), ("hAlign", "left"), ("vAlign", "top"),
             ("boxWidth", 0), ("boxHeight", 0)],
    "TextBMFont": [("fnt", ""), ("text", "")],
    "LoadingBar": [("frame", ""), ("percent", 100), ("direction", "left")],
    "ListView": [("direction", "vertical"), ("clip", True), ("itemsMargin", 0), ("bgColor", [0, 0, 0]),
                 ("bgOpacity", 0), ("bgFrame", "")],
}


def frame_size(name, frames):
    if name not in frames:
        raise ValueError("layout names a frame no sheet holds: " + name)
    return frames[name]


def node(desc, frames):
    t = desc["type"]
    if t not in TYPED:
        raise ValueError("unknown node type " + t)
    d = dict(desc)
    # Images and buttons without nine-slice take the size of their frame.
    key = "normal" if t == "Button" else "frame" if t in ("ImageView", "LoadingBar") else None
    if key and d.get(key) and not d.get("scale9"):
        d["width"], d["height"] = frame_size(d[key], frames)
    for k in ("pressed", "disabled", "bgFrame"):
        if d.get(k):
            frame_size(d[k], frames)
    res = {}
    for k, default in COMMON:
        if k == "anchorX" or k == "anchorY":
            default = 0 if t in ("Node", "Panel") else 0.5
        if k == "touchEnabled":
            default = t == "Button"
        res[k] = d.get(k, default)
    for k, default in TYPED[t]:
        res[k] = d.get(k, default)
    extra = set(d) - set(res) - {"children", "components"}
    if extra:
        raise ValueError("unknown keys %s on %s" % (sorted(extra), d.get("name")))
    if "components" in d:
        res["components"] = {"GUIComponent": node(d["components"]["GUIComponent"], frames)}
    res["children"] = [node(c, frames) for c in d.get("children", [])]
    return res


def build_layout(out, desc, frames):
    out.put(desc["file"], common.json_bytes(node(desc["root"], frames)))

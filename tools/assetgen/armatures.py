"""Skeletal animations: builds armature/NAME.ExportJson (and its sheet NAME0) from a compact source.

A source names its bones (or a shared rig with variables), the images its bones show, and its
movements, each written out or taken from the shared motion library by role."""
import copy
import math

from PIL import Image

from . import common, sheets

KEY_FIELDS = [("x", "x", 0), ("y", "y", 0), ("r", "rotation", 0), ("sx", "scaleX", 1),
              ("sy", "scaleY", 1), ("op", "opacity", 255)]


def _rig(src):
    """Bones and images of the source, with its rig (if any) under it and $vars applied."""
    env = dict(src.get("vars", {}))
    bones, images = [], {}
    if "rig" in src:
        rig = common.load_json("armature/rigs/%s.json" % src["rig"])
        env = dict(rig.get("vars", {}), **env)
        bones = copy.deepcopy(rig["bones"])
        images = copy.deepcopy(rig.get("images", {}))
    images.update(src.get("images", {}))
    images = {k: v for k, v in images.items() if v is not None}
    for b in src.get("bones", []):
        old = next((x for x in bones if x["name"] == b["name"]), None)
        if old:
            old.update(b)
        else:
            bones.append(b)
    for name, rest in src.get("rest", {}).items():
        next(x for x in bones if x["name"] == name).update(rest)
    return common.substitute(bones, env), common.substitute(images, env), env


def _display(b, name):
    ax, ay = b.get("anchor", [0.5, 0.5])
    dx, dy = b.get("offset", [0, 0])
    if "frames" in b:
        return [{"type": "frame", "frame": f, "x": dx, "y": dy, "rotation": 0, "scaleX": 1, "scaleY": 1,
                 "anchorX": ax, "anchorY": ay} for f in b["frames"]]
    if "frame" in b:
        frame = b["frame"]
    elif b.get("image"):
        frame = "%s_%s.png" % (name, b["image"])
    else:
        return []
    ax, ay = b.get("anchor", [0.5, 0.5])
    dx, dy = b.get("offset", [0, 0])
    return [{"type": "frame", "frame": frame, "x": dx, "y": dy, "rotation": 0, "scaleX": 1,
             "scaleY": 1, "anchorX": ax, "anchorY": ay}]


def _keys(keys, rest_display):
    out = []
    for k in keys:
        kf = {"frame": int(k["f"])}
        for short, full, default in KEY_FIELDS:
            kf[full] = k.get(short, default)
        kf["display"] = k.get("d", rest_display)
        kf["tween"] = k.get("tween", True)
        kf["ease"] = k.get("ease", "linear")
        if "z" in k:
            kf["z"] = k["z"]
        out.append(kf)
    return out


def _movement(m, motions, roles, bones_by_name):
    base = {}
    if "use" in m:
        base = copy.deepcopy(motions[m["use"]])
    mv = dict(base, **{k: v for k, v in m.items() if k != "use"})
    keys = {}
    for who, ks in list(base.get("keys", {}).items()) + list(m.get("keys", {}).items()):
        for bone in roles.get(who, [who] if who in bones_by_name else []):
            keys[bone] = ks
    duration = int(mv["duration"])
    res = {"name": mv["name"], "duration": duration, "loop": bool(mv.get("loop", False)),
           "blendFrames": int(mv.get("blend", 0)), "bones": {}, "events": []}
    for bone in [b for b in bones_by_name if b in keys]:
        res["bones"][bone] = _keys(keys[bone], bones_by_name[bone].get("display", 0))
    for e in mv.get("events", []):
        f, name = int(e[0]), e[1]
        bone = e[2] if len(e) > 2 else next(iter(bones_by_name))
        res["events"].append({"frame": f, "name": name, "bone": roles.get(bone, [bone])[0]})
    res["events"].sort(key=lambda e: (e["frame"], e["name"]))
    return res


def build_armature(out, src, motions, templates):
    name = src["name"]
    bones, images, env = _rig(src)
    textures = list(src.get("textures", []))
    if images:
        rendered = {"%s_%s.png" % (name, k): sheets.frame_image(v, templates, env) for k, v in images.items()}
        sheets.build_sheet(out, "armature/%s0.plist" % name, rendered)
        textures.append("armature/%s0.plist" % name)
    roles = {}
    out_bones = []
    for b in bones:
        roles.setdefault(b.get("role", b["name"]), []).append(b["name"])
        out_bones.append({
            "name": b["name"], "parent": b.get("parent", ""), "x": b.get("x", 0), "y": b.get("y", 0),
            "rotation": b.get("rot", 0), "scaleX": b.get("sx", 1), "scaleY": b.get("sy", 1),
            "z": b.get("z", 0), "display": b.get("display", 0), "displays": _display(b, name)})
    by_name = {b["name"]: b for b in out_bones}
    doc = {
        "version": 1,
        "frameRate": src.get("frameRate", 24),
        "textures": textures,
        "armatures": [{"name": name, "bones": out_bones}],
        "movements": [_movement(m, motions, roles, by_name) for m in src.get("movements", [])],
    }
    out.put("armature/%s.ExportJson" % name, common.json_bytes(doc))
    return doc


# --- pose evaluation (used by the contact sheet) -------------------------------------------------

def _ease(t, kind):
    if kind == "in":
        return t * t
    if kind == "out":
        return 1 - (1 - t) * (1 - t)
    if kind == "inOut":
        return 2 * t * t if t < 0.5 else 1 - 2 * (1 - t) * (1 - t)
    return t


def sample(keys, frame):
    """Keyframe values of one bone at a frame, as the format defines them."""
    if frame <= keys[0]["frame"]:
        return keys[0]
    for a, b in zip(keys, keys[1:]):
        if a["frame"] <= frame < b["frame"]:
            if not a["tween"]:
                return a
            t = _ease((frame - a["frame"]) / (b["frame"] - a["frame"]), a["ease"])
            res = dict(a)
            for _, full, _ in KEY_FIELDS:
                res[full] = a[full] + (b[full] - a[full]) * t
            return res
    return keys[-1]


def _mat(x, y, rot, sx, sy):
    c, s = math.cos(math.radians(-rot)), math.sin(math.radians(-rot))
    return [[c * sx, -s * sy, x], [s * sx, c * sy, y], [0, 0, 1]]


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def pose(doc, movement=None, frame=0):
    """World matrix, display and opacity of every bone, in draw order."""
    bones = doc["armatures"][0]["bones"]
    mv = next((m for m in doc["movements"] if m["name"] == movement), None)
    world, res = {}, []
    for b in bones:
        k = sample(mv["bones"][b["name"]], frame) if mv and b["name"] in mv["bones"] else None
        x, y, r, sx, sy, op, disp = b["x"], b["y"], b["rotation"], b["scaleX"], b["scaleY"], 255, b["display"]
        z = b["z"]
        if k:
            x, y, r, sx, sy = x + k["x"], y + k["y"], r + k["rotation"], sx * k["scaleX"], sy * k["scaleY"]
            op, disp, z = k["opacity"], k["display"], k.get("z", z)
        m = _mat(x, y, r, sx, sy)
        parent = world.get(b["parent"])
        world[b["name"]] = _mul(parent[0], m) if parent else m
        world[b["name"]] = (world[b["name"]], op * (parent[1] / 255 if parent else 1))
        res.append((z, len(res), b, world[b["name"]][0], world[b["name"]][1], disp))
    res.sort(key=lambda t: (t[0], t[1]))
    return [(b, m, op, d) for _, _, b, m, op, d in res]


def render_pose(doc, frames, canvas, origin, movement=None, frame=0, scale=1.0):
    """Draws the armature into canvas with its origin at `origin` (pixels, y down)."""
    for b, m, op, d in pose(doc, movement, frame):
        if d < 0 or d >= len(b["displays"]) or op <= 0:
            continue
        disp = b["displays"][d]
        img = frames.get(disp["frame"])
        if img is None:
            continue
        w, h = img.size
        dm = _mul(m, _mat(disp["x"], disp["y"], disp["rotation"], disp["scaleX"], disp["scaleY"]))
        # image pixel (u, v) -> local y-up point relative to the anchor -> world -> canvas
        ax, ay = disp["anchorX"] * w, disp["anchorY"] * h
        to_local = [[1, 0, -ax], [0, -1, h - ay], [0, 0, 1]]
        to_canvas = [[scale, 0, origin[0]], [0, -scale, origin[1]], [0, 0, 1]]
        full = _mul(to_canvas, _mul(dm, to_local))
        det = full[0][0] * full[1][1] - full[0][1] * full[1][0]
        if abs(det) < 1e-9:
            continue
        inv = [[full[1][1] / det, -full[0][1] / det], [-full[1][0] / det, full[0][0] / det]]
        tx = -(inv[0][0] * full[0][2] + inv[0][1] * full[1][2])
        ty = -(inv[1][0] * full[0][2] + inv[1][1] * full[1][2])
        layer = img.transform(canvas.size, Image.Transform.AFFINE,
                              (inv[0][0], inv[0][1], tx, inv[1][0], inv[1][1], ty), Image.Resampling.BILINEAR)
        if op < 255:
            a = layer.getchannel("A").point(lambda v: int(v * op / 255))
            layer.putalpha(a)
        canvas.alpha_composite(layer)

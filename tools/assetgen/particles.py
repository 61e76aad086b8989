"""Particle systems: writes each emitter of content/particles.json with every key of our format,
and draws the particle images they name."""
from . import common, sheets

DEFAULTS = {
    "configName": "", "maxParticles": 50, "duration": -1.0, "particleLifespan": 1.0,
    "particleLifespanVariance": 0.0, "angle": 90.0, "angleVariance": 0.0, "speed": 100.0,
    "speedVariance": 0.0, "gravityx": 0.0, "gravityy": 0.0, "radialAcceleration": 0.0,
    "radialAccelVariance": 0.0, "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "rotationIsDir": False, "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0,
    "minRadiusVariance": 0.0, "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0, "emitterType": 0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0, "sourcePositionVariancex": 0.0,
    "sourcePositionVariancey": 0.0, "startParticleSize": 16.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": -1.0, "finishParticleSizeVariance": 0.0, "rotationStart": 0.0,
    "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "blendFuncSource": 770, "blendFuncDestination": 771, "positionType": 0, "yCoordFlipped": 1,
}
COLORS = ["startColor", "startColorVariance", "finishColor", "finishColorVariance"]


def build_particles(out, desc, templates):
    for rel, img in sorted(desc["images"].items()):
        out.put(rel, common.png_bytes(sheets.frame_image(img, templates)))
    for rel, entry in sorted(desc["emitters"].items()):
        d = {}
        for k, v in DEFAULTS.items():
            v = entry.get(k, v)
            d[k] = float(v) if isinstance(DEFAULTS[k], float) else v
        d["configName"] = rel.rsplit("/", 1)[1][:-6]
        d["emissionRate"] = float(entry.get("emissionRate", d["maxParticles"] / d["particleLifespan"]))
        for c in COLORS:
            rgba = entry.get(c, [1, 1, 1, 1] if not c.endswith("Variance") else [0, 0, 0, 0])
            for ch, v in zip(("Red", "Green", "Blue", "Alpha"), rgba):
                d[c + ch] = float(v)
        d["textureFileName"] = entry["texture"]
        out.put(rel, common.plist_bytes(dict(sorted(d.items()))))

"""Tiled maps: draws each map as one picture, cuts it into tiles, keeps each distinct tile once in
the tileset image and writes the TMX (orthogonal, CSV layer, embedded tileset)."""
import numpy as np
from PIL import Image

from . import common, draw

COLUMNS = 16


def build_map(out, desc):
    tmx = desc["tmx"]
    folder, base = tmx.rsplit("/", 1)
    t = desc.get("tile", 32)
    w, h = desc["size"]
    cols, rows = w // t, h // t
    picture = np.array(draw.render((w, h), desc["draw"], ss=desc.get("ss", 2)))
    tiles, index, cells = [], {}, []
    for r in range(rows):
        for c in range(cols):
            tile = picture[r * t:(r + 1) * t, c * t:(c + 1) * t]
            if not tile[:, :, 3].any():
                cells.append(0)
                continue
            key = tile.tobytes()
            if key not in index:
                index[key] = len(tiles)
                tiles.append(tile)
            cells.append(index[key] + 1)
    tcols = min(COLUMNS, max(1, len(tiles)))
    trows = (len(tiles) + tcols - 1) // tcols
    sheet = np.zeros((trows * t, tcols * t, 4), dtype=np.uint8)
    for i, tile in enumerate(tiles):
        sheet[(i // tcols) * t:(i // tcols + 1) * t, (i % tcols) * t:(i % tcols + 1) * t] = tile
    image_name = base.replace(".tmx", "_tiles.png")
    out.put(folder + "/" + image_name, common.png_bytes(Image.fromarray(sheet, "RGBA")))
    csv = ",\n".join(",".join(str(v) for v in cells[r * cols:(r + 1) * cols]) for r in range(rows))
    xml = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<map version="1.10" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" '
        'tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="2" nextobjectid="1">\n'
        ' <tileset firstgid="1" name="%s" tilewidth="%d" tileheight="%d" spacing="0" margin="0" '
        'tilecount="%d" columns="%d">\n'
        '  <image source="%s" width="%d" height="%d"/>\n'
        ' </tileset>\n'
        ' <layer id="1" name="%s" width="%d" height="%d" opacity="1" visible="1">\n'
        '  <data encoding="csv">\n%s\n</data>\n'
        ' </layer>\n'
        '</map>\n'
    ) % (cols, rows, t, t, base[:-4], t, t, len(tiles), tcols, image_name, tcols * t, trows * t,
         desc.get("layer", "layer"), cols, rows, csv)
    out.put(tmx, xml.encode("utf-8"))

"""Bitmap fonts: renders glyphs of a TTF with fill and outline into a page, writes BMFont text."""
from PIL import Image, ImageDraw, ImageFont

from . import common, draw, sheets


def build_font(out, desc):
    """desc: fnt path, ttf kind, size, chars, fill (gradient or colour), stroke, width, sheet."""
    fnt_path = desc["fnt"]
    folder, base = fnt_path.rsplit("/", 1)
    page = base.replace(".fnt", ".png")
    size = desc["size"]
    stroke_w = desc.get("width", 3)
    font = ImageFont.truetype(common.FONT_CJK if desc.get("font") == "cjk" else common.FONT_SANS, size)
    ascent, descent = font.getmetrics()
    line_h = ascent + descent + 2 * stroke_w
    images, metrics = {}, {}
    for ch in desc["chars"]:
        advance = int(round(font.getlength(ch))) + stroke_w
        if ch == " ":
            metrics[ch] = (0, 0, advance)
            continue
        x0, y0, x1, y1 = font.getbbox(ch, stroke_width=stroke_w)
        w, h = x1 - x0, y1 - y0
        shapes = [{"text": ch, "font": desc.get("font", "sans"), "size": size, "at": [-x0, -y0],
                   "anchor": "la", "fill": desc["fill"], "stroke": desc.get("stroke", "ink"),
                   "width": stroke_w}]
        images[ch] = draw.render((w, h), shapes)
        metrics[ch] = (x0 + stroke_w, y0 + stroke_w, advance)
    named = {"%s_%04x.png" % (base[:-4], ord(c)): img for c, img in images.items()}
    W, H, rects = sheets.pack(named)
    sheet = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    for n, (x, y, w, h) in rects.items():
        sheet.paste(named[n], (x, y))
    out.put(folder + "/" + page, common.png_bytes(sheet))
    lines = [
        'info face="%s" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
        "padding=0,0,0,0 spacing=%d,%d" % (base[:-4], size, sheets.GUTTER, sheets.GUTTER),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0"
        % (line_h, ascent + stroke_w, W, H),
        'page id=0 file="%s"' % page,
        "chars count=%d" % len(desc["chars"]),
    ]
    for ch in sorted(desc["chars"], key=ord):
        xo, yo, adv = metrics[ch]
        if ch in images:
            x, y, w, h = rects["%s_%04x.png" % (base[:-4], ord(ch))]
        else:
            x = y = w = h = 0
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d "
                     "page=0 chnl=15" % (ord(ch), x, y, w, h, xo - stroke_w, yo - stroke_w, adv))
    lines.append("kernings count=0")
    out.put(fnt_path, ("\n".join(lines) + "\n").encode("utf-8"))
    if desc.get("sheet"):
        # The glyphs also serve as sprite frames on the same texture.
        out.put(desc["sheet"], common.plist_bytes(sheets.sheet_plist(rects, page, W, H)))

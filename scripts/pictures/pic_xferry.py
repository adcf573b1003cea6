"""Pictures of xFerry: the job page's file-kind pictures of the rows (each with an
error variant), its row buttons and cleanup button, and the drop window's pictures."""
from PIL import Image, ImageDraw

from draw import ACCENT, NAVY, NEUTRAL, RED, WHITE, button_pair, font, lighter

KIND = (44, 44)           # file-kind picture of a row
ROW_BUTTON = (36, 22)     # pause, retry and remove buttons of a row
CLEANUP = (80, 24)        # the page's cleanup button

TILE = (60, 104, 170)
TILE_ERROR = (150, 62, 62)
GLYPH = (246, 248, 252)


def _tile(colour):
    image = Image.new("RGBA", KIND, (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.rounded_rectangle((2, 2, KIND[0] - 3, KIND[1] - 3), radius=8, fill=colour)
    return image, d


def _folder(d):
    d.rounded_rectangle((9, 12, 22, 19), radius=2, fill=GLYPH)
    d.rounded_rectangle((9, 15, 35, 32), radius=3, fill=GLYPH)


def _torrent(d):
    d.rectangle((19, 9, 25, 22), fill=GLYPH)
    d.polygon([(12, 21), (32, 21), (22, 31)], fill=GLYPH)
    d.rectangle((11, 32, 33, 35), fill=GLYPH)


def _photo(d):
    d.rounded_rectangle((8, 11, 36, 33), radius=3, outline=GLYPH, width=2)
    d.polygon([(11, 31), (19, 19), (25, 27), (28, 23), (34, 31)], fill=GLYPH)
    d.ellipse((26, 14, 31, 19), fill=GLYPH)


def _music(d):
    d.rectangle((25, 9, 28, 29), fill=GLYPH)
    d.polygon([(28, 9), (35, 13), (35, 17), (28, 14)], fill=GLYPH)
    d.ellipse((15, 25, 28, 34), fill=GLYPH)


def _video(d):
    d.rounded_rectangle((7, 12, 37, 32), radius=3, fill=GLYPH)
    for x in range(10, 36, 6):
        d.rectangle((x, 14, x + 2, 16), fill=TILE)
        d.rectangle((x, 28, x + 2, 30), fill=TILE)
    d.polygon([(19, 18), (19, 26), (26, 22)], fill=TILE)


def _other(d):
    d.polygon([(12, 8), (26, 8), (33, 15), (33, 36), (12, 36)], fill=GLYPH)
    d.polygon([(26, 8), (26, 15), (33, 15)], fill=lighter(TILE, 0.5))
    for y in (20, 25, 30):
        d.rectangle((16, y, 29, y + 1), fill=TILE)


def _error_badge(d):
    d.ellipse((27, 25, 41, 39), fill=RED, outline=WHITE, width=2)
    d.rectangle((33, 28, 35, 33), fill=WHITE)
    d.rectangle((33, 35, 35, 36), fill=WHITE)


KINDS = {
    "folder": _folder,
    "torrent": _torrent,
    "photo": _photo,
    "music": _music,
    "video": _video,
    "other": _other,
}


def _row_button(out, rel, fill, glyph):
    """A small rounded row button with a drawn glyph, and its hover variant."""
    stem = rel[:-4]
    for hover, name in ((False, rel), (True, stem + "_on.png")):
        image = Image.new("RGBA", ROW_BUTTON, (0, 0, 0, 0))
        d = ImageDraw.Draw(image)
        w, h = ROW_BUTTON
        d.rounded_rectangle((0, 0, w - 1, h - 1), radius=6, fill=lighter(fill) if hover else fill)
        glyph(d, w, h)
        out.save(image, name)


def _pause(d, w, h):
    d.rectangle((w // 2 - 5, 6, w // 2 - 2, h - 7), fill=WHITE)
    d.rectangle((w // 2 + 2, 6, w // 2 + 5, h - 7), fill=WHITE)


def _retry(d, w, h):
    cx, cy = w // 2, h // 2
    d.arc((cx - 7, cy - 7, cx + 7, cy + 7), start=40, end=330, fill=WHITE, width=3)
    d.polygon([(cx + 3, cy - 9), (cx + 9, cy - 4), (cx + 2, cy - 2)], fill=WHITE)


def _stop(d, w, h):
    cx, cy = w // 2, h // 2
    d.line((cx - 5, cy - 5, cx + 5, cy + 5), fill=WHITE, width=3)
    d.line((cx - 5, cy + 5, cx + 5, cy - 5), fill=WHITE, width=3)


def draw(out):
    for name, glyph in KINDS.items():
        image, d = _tile(TILE)
        glyph(d)
        out.save(image, f"i_{name}.png")
        image, d = _tile(TILE_ERROR)
        glyph(d)
        _error_badge(d)
        out.save(image, f"i_{name}_error.png")
    _row_button(out, "btn_pause.png", ACCENT, _pause)
    _row_button(out, "btn_retry.png", (46, 140, 80), _retry)
    _row_button(out, "btn_stop.png", NEUTRAL, _stop)
    button_pair(out, "btn_cleanup.png", CLEANUP, "Cleanup", fill=ACCENT, font_size=12)
    draw_drop_window(out)


# The drop window: its idle picture is see-through where it holds KEY (exact, never
# blended: the shapes are drawn without anti-aliasing on that colour); its busy picture
# is transparent there and leaves a dark panel for the speed graph, which the window
# draws from x 5 to 64 and y 16 to 56, and for the speed text at (40, 10).
DROP = (72, 64)
KEY = (255, 0, 66)
PANEL = (10, 24, 48)
GRID = (28, 52, 86)


def _drop_outline(d, fill):
    w, h = DROP
    d.rounded_rectangle((0, 8, w - 1, h - 1), radius=12, fill=fill)
    # The handle: a ring whose middle is a hole of the window.
    d.ellipse((20, 0, 51, 22), fill=fill)
    d.ellipse((26, 5, 45, 17), fill=KEY)


def _drop_idle():
    image = Image.new("RGB", DROP, KEY)
    d = ImageDraw.Draw(image)
    _drop_outline(d, ACCENT)
    d.rectangle((14, 16, 57, 18), fill=lighter(ACCENT, 0.2))
    # An arrow going down into a tray.
    d.rectangle((32, 22, 39, 33), fill=WHITE)
    d.polygon([(25, 33), (46, 33), (35, 43)], fill=WHITE)
    d.line((20, 40, 20, 46), fill=WHITE, width=3)
    d.line((20, 46, 51, 46), fill=WHITE, width=3)
    d.line((51, 40, 51, 46), fill=WHITE, width=3)
    text = "xFerry"
    fnt = font(10, bold=True)
    left, top, right, bottom = d.textbbox((0, 0), text, font=fnt)
    d.text(((DROP[0] - (right - left)) // 2 - left, 50 - top), text, font=fnt, fill=WHITE)
    return image


def _drop_busy():
    image = Image.new("RGBA", DROP, (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    _drop_outline(d, NAVY)
    d.ellipse((26, 5, 45, 17), fill=(0, 0, 0, 0))
    d.rounded_rectangle((3, 9, 68, 60), radius=9, fill=PANEL)
    for y in (26, 36, 46):
        d.line((5, y, 65, y), fill=GRID)
    d.line((5, 56, 65, 56), fill=NEUTRAL)
    return image


def draw_drop_window(out):
    out.save(_drop_idle(), "xFerry.png")
    out.save(_drop_busy(), "xFerry_working.png")

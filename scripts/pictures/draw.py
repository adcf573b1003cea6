"""The one look of HDK's pictures: palette, fonts and the shapes every group uses."""
import pathlib

from PIL import Image, ImageDraw, ImageFont

FONT_DIR = pathlib.Path("/usr/share/fonts/truetype/dejavu")

# Palette: navy header band with light captions, light blue-grey pages with navy
# titles, green for online, red for trouble.
NAVY = (13, 38, 84)
NAVY_LIGHT = (32, 66, 128)
CAPTION = (232, 238, 248)
PAGE = (226, 233, 242)
PAGE_DARK = (200, 211, 226)
TITLE = (13, 63, 148)
TEXT = (40, 48, 60)
WHITE = (255, 255, 255)
ACCENT = (38, 110, 200)
ACCENT_HOVER = (76, 146, 232)
NEUTRAL = (92, 108, 132)
NEUTRAL_HOVER = (128, 146, 172)
GREEN = (46, 160, 67)
RED = (206, 52, 52)
AMBER = (228, 160, 32)

RADIUS = 6
SMOOTH = 4   # rounded shapes are drawn this many times larger, then scaled down


def font(size, bold=False):
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    return ImageFont.truetype(str(FONT_DIR / name), size)


def lighter(colour, step=0.28):
    """The hover variant of a fill: a clear step towards white."""
    return tuple(int(c + (255 - c) * step) for c in colour[:3])


class Output:
    """Saves pictures under the resource folder by their relative path."""

    def __init__(self, root):
        self.root = pathlib.Path(root)
        self.count = 0

    def save(self, image, rel, **options):
        path = self.root / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        suffix = path.suffix.lower()
        if suffix in (".bmp", ".jpg"):
            image = image.convert("RGB")
        elif suffix == ".gif" and "append_images" not in options:
            image = image.convert("RGB").convert("P", palette=Image.ADAPTIVE)
        image.save(path, **options)
        self.count += 1


def canvas(size, fill=PAGE):
    image = Image.new("RGBA" if len(fill) == 4 else "RGB", size, fill)
    return image, ImageDraw.Draw(image)


def centred_text(d, box, text, fnt, fill):
    """Draws text centred in box = (x0, y0, x1, y1)."""
    left, top, right, bottom = d.textbbox((0, 0), text, font=fnt)
    x = box[0] + (box[2] - box[0] - (right - left)) / 2 - left
    y = box[1] + (box[3] - box[1] - (bottom - top)) / 2 - top
    d.text((x, y), text, font=fnt, fill=fill)


def rounded(image, box, radius, fill):
    """Draws a rounded rectangle with smooth (anti-aliased) corners onto an RGBA image:
    the shape is drawn larger and scaled down into a coverage mask, and the fill is laid
    over what is there with that coverage, so transparent corners stay the fill's own
    colour at a lower opacity instead of darkening."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0 + 1, y1 - y0 + 1
    big = Image.new("L", (w * SMOOTH, h * SMOOTH), 0)
    ImageDraw.Draw(big).rounded_rectangle((0, 0, w * SMOOTH - 1, h * SMOOTH - 1),
                                          radius=radius * SMOOTH, fill=255)
    layer = Image.new("RGBA", (w, h), tuple(fill[:3]) + (255,))
    layer.putalpha(big.resize((w, h), Image.LANCZOS))
    image.alpha_composite(layer, (x0, y0))


def button(size, label, fill=ACCENT, hover=False, text=WHITE, background=None, font_size=None):
    """A rounded button with its label; the hover variant is a step lighter.

    With a background colour the corners are filled with it (for windows that
    draw the button over a flat area); otherwise they are transparent.
    """
    w, h = size
    base = background if background is not None else (0, 0, 0, 0)
    image = Image.new("RGBA", size, base if len(base) == 4 else base + (255,))
    colour = lighter(fill) if hover else fill
    rounded(image, (0, 0, w - 1, h - 1), min(RADIUS, h // 2), colour)
    d = ImageDraw.Draw(image)
    fnt = font(font_size or max(9, min(14, h // 2)), bold=True)
    centred_text(d, (0, 0, w, h), label, fnt, text)
    return image


def button_pair(out, rel, size, label, **kw):
    """Saves rel and its hover variant rel_on."""
    stem, dot, ext = rel.rpartition(".")
    out.save(button(size, label, **kw), rel)
    out.save(button(size, label, hover=True, **kw), f"{stem}_on.{ext}")

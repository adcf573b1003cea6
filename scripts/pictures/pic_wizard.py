"""Pictures of the setup wizard's first pages: warning and arrow marks, the loading animation, browse."""
import math

from PIL import Image, ImageDraw

import draw as d

LOADING_SIZE = 40
LOADING_FRAMES = 12
BROWSE_SIZE = (72, 26)   # beside the firmware path field (page 422, 93)


def warning_mark(size):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    g = ImageDraw.Draw(image)
    g.polygon(((size // 2, 1), (size - 1, size - 2), (0, size - 2)), fill=d.AMBER)
    d.centred_text(g, (0, size // 4, size, size - 2), "!", d.font(int(size * 0.55), bold=True), d.NAVY)
    return image


def arrow_mark(size):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    g = ImageDraw.Draw(image)
    g.polygon(((2, 1), (size - 2, size // 2), (2, size - 2)), fill=d.ACCENT)
    return image


def loading_frames():
    """A ring of dots whose bright head walks round, on the page colour (GIF has no alpha)."""
    frames = []
    s = LOADING_SIZE
    centre, ring, dot = s / 2, s / 2 - 6, 4
    for k in range(LOADING_FRAMES):
        image, g = d.canvas((s, s), d.PAGE)
        for i in range(LOADING_FRAMES):
            age = (k - i) % LOADING_FRAMES
            t = age / LOADING_FRAMES
            colour = tuple(int(a + (b - a) * t) for a, b in zip(d.ACCENT, d.PAGE_DARK))
            angle = 2 * math.pi * i / LOADING_FRAMES - math.pi / 2
            x, y = centre + ring * math.cos(angle), centre + ring * math.sin(angle)
            r = dot if age == 0 else dot - 1
            g.ellipse((x - r, y - r, x + r, y + r), fill=colour)
        frames.append(image.convert("P", palette=Image.ADAPTIVE))
    return frames


def draw(out):
    out.save(warning_mark(24), "i_warning.png")
    out.save(arrow_mark(12), "i_arrow.png")
    frames = loading_frames()
    out.save(frames[0], "loading.gif", save_all=True, append_images=frames[1:], duration=80, loop=0)
    d.button_pair(out, "btn_browse.png", BROWSE_SIZE, "Browse", fill=d.NEUTRAL, background=d.PAGE, font_size=12)

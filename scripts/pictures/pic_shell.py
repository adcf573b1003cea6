"""Pictures of the application shell: main frame, page base, pop-ups and message box."""
from PIL import Image, ImageDraw

import draw as d

FRAME_MASK = (6, 255, 0)
INFO_MASK = (222, 0, 255)
WARNING_MASK = (2, 255, 234)

FRAME_SIZE = (749, 457)   # the notebook (749 x 404) sits at y 53
HEADER = 53
PAGE_SIZE = (749, 404)
PAGE_BUTTON = (66, 26)    # Skip, Back, Next, Exit at x 452, 523, 594, 665; y 363
POPUP_SIZE = (440, 190)   # message from (120, 50); OK at (246, 141)
OK_SIZE = (70, 26)
MESSAGE_SIZE = (340, 200)  # icon at (32, 43), text at (70, 50), OK at (130, 150)
CLOSE_AT = (704, 0)       # the frame's close button: from here to the frame's right edge
CLOSE_SIZE = (FRAME_SIZE[0] - CLOSE_AT[0], 26)


def vertical_gradient(image, box, top, bottom):
    x0, y0, x1, y1 = box
    g = ImageDraw.Draw(image)
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0 - 1)
        colour = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
        g.line((x0, y, x1 - 1, y), fill=colour)


def shaped(size, mask, radius, fill):
    """A picture whose outside is exactly the mask colour; the edge is hard, so
    no pixel of the shape blends into the mask colour."""
    image = Image.new("RGB", size, mask)
    inside = Image.new("L", size, 0)
    ImageDraw.Draw(inside).rounded_rectangle((0, 0, size[0] - 1, size[1] - 1), radius=radius, fill=255)
    body = Image.new("RGB", size, fill)
    image.paste(body, (0, 0), inside)
    return image, inside


def logo(size):
    """The program's mark: a navy tile with a light device front and a green lamp."""
    s = size
    image = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    g = ImageDraw.Draw(image)
    g.rounded_rectangle((0, 0, s - 1, s - 1), radius=max(2, s // 5), fill=d.ACCENT)
    m = max(2, s // 5)
    g.rounded_rectangle((m, m, s - 1 - m, s - 1 - m), radius=max(1, s // 10), fill=d.CAPTION)
    bay = max(1, s // 10)
    for k in range(2):
        y = m + bay + k * (bay * 2 + 1)
        g.rectangle((m + bay, y, s - 1 - m - bay * 3, y + bay), fill=d.NAVY_LIGHT)
    lamp = max(1, s // 12)
    cx, cy = s - 1 - m - bay - lamp, s - 1 - m - bay - lamp
    g.ellipse((cx - lamp, cy - lamp, cx + lamp, cy + lamp), fill=d.GREEN)
    return image


def header_band():
    header = Image.new("RGB", (FRAME_SIZE[0], HEADER), d.NAVY)
    vertical_gradient(header, (0, 0, FRAME_SIZE[0], HEADER), d.NAVY_LIGHT, d.NAVY)
    ImageDraw.Draw(header).line((0, HEADER - 2, FRAME_SIZE[0], HEADER - 2), fill=d.ACCENT, width=2)
    return header


def close_button(hover=False):
    """The frame's close button: the header band's own pixels at its place with a light
    cross, so it is part of the band up to the frame's edge; under the mouse a red tab."""
    x, y = CLOSE_AT
    w, h = CLOSE_SIZE
    image = header_band().crop((x, y, x + w, y + h)).convert("RGBA")
    if hover:
        # Square where it meets the frame's top and right edges, rounded at the bottom left.
        tab = Image.new("RGBA", (w + 8, h + 8), (0, 0, 0, 0))
        d.rounded(tab, (0, 0, w + 7, h + 7), 8, d.RED)
        image.alpha_composite(tab.crop((0, 8, w, h + 8)))
    g = ImageDraw.Draw(image)
    cx, cy, r = w // 2, h // 2, 5
    g.line((cx - r, cy - r, cx + r, cy + r), fill=d.WHITE if hover else d.CAPTION, width=2)
    g.line((cx + r, cy - r, cx - r, cy + r), fill=d.WHITE if hover else d.CAPTION, width=2)
    return image


def main_frame(out):
    image, inside = shaped(FRAME_SIZE, FRAME_MASK, 10, d.PAGE)
    header = header_band()
    image.paste(header, (0, 0), inside.crop((0, 0, FRAME_SIZE[0], HEADER)))
    mark = logo(24)
    image.paste(mark, (10, 14), mark)
    # A thin navy rim around the body keeps the window's edge visible on light desktops.
    g = ImageDraw.Draw(image)
    g.line((0, HEADER, 0, FRAME_SIZE[1] - 11), fill=d.NAVY)
    g.line((FRAME_SIZE[0] - 1, HEADER, FRAME_SIZE[0] - 1, FRAME_SIZE[1] - 11), fill=d.NAVY)
    out.save(image, "main_bg.png")

    icon = logo(64)
    out.save(icon, "kelvo_blue.ico", sizes=[(16, 16), (32, 32), (48, 48), (64, 64)])

    # Header buttons, drawn over the band's colour at their places.
    out.save(close_button(), "btn_close.png")
    out.save(close_button(hover=True), "btn_close_on.png")
    d.button_pair(out, "hk_help.png", (52, 18), "Help", fill=d.ACCENT, background=d.NAVY, font_size=10)
    d.button_pair(out, "hk_discovery.png", (96, 18), "Discovery", fill=d.ACCENT, background=d.NAVY,
                  font_size=10)


def page_backgrounds(out):
    # Content pages: plain light blue-grey. Every page draws on this one picture, and the
    # device page puts text where another page might want a rule, so it has none.
    image, g = d.canvas(PAGE_SIZE, d.PAGE)
    g.line((0, 0, 0, PAGE_SIZE[1] - 1), fill=d.NAVY)
    g.line((PAGE_SIZE[0] - 1, 0, PAGE_SIZE[0] - 1, PAGE_SIZE[1] - 1), fill=d.NAVY)
    out.save(image, "panel_bg.png")

    # Older install pages: DrawPageTitle copies (40, 15), 590 x 35 of this picture into the
    # frame's header, so that part is the header band itself and the title replaces the
    # caption on the header's own colours.
    image, g = d.canvas(PAGE_SIZE, d.PAGE)
    image.paste(header_band(), (0, 0))
    g.line((0, 0, 0, PAGE_SIZE[1] - 1), fill=d.NAVY)
    g.line((PAGE_SIZE[0] - 1, 0, PAGE_SIZE[0] - 1, PAGE_SIZE[1] - 1), fill=d.NAVY)
    out.save(image, "bg.png")

    for name, label, fill in (("skip", "Skip", d.NEUTRAL), ("back", "Back", d.NEUTRAL),
                              ("next", "Next", d.ACCENT), ("exit", "Exit", d.NEUTRAL)):
        d.button_pair(out, f"btn_{name}.png", PAGE_BUTTON, label, fill=fill, background=d.PAGE, font_size=12)


def info_mark(size):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    g = ImageDraw.Draw(image)
    g.ellipse((0, 0, size - 1, size - 1), fill=d.ACCENT)
    d.centred_text(g, (0, 2, size, size), "i", d.font(int(size * 0.6), bold=True), d.WHITE)
    return image


def warning_mark(size):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    g = ImageDraw.Draw(image)
    g.polygon(((size // 2, 2), (size - 2, size - 4), (2, size - 4)), fill=d.AMBER)
    d.centred_text(g, (0, size // 4, size, size - 4), "!", d.font(int(size * 0.5), bold=True), d.NAVY)
    return image


def popup(out, rel, mask, caption, mark, accent):
    w, h = POPUP_SIZE
    # The outline is the shape's own edge all round (the body is the shape shrunk by two
    # pixels), so it closes at every corner; the body has the pages' panel colour.
    image, inside = shaped(POPUP_SIZE, mask, 10, accent)
    g = ImageDraw.Draw(image)
    g.rounded_rectangle((2, 2, w - 3, h - 3), radius=8, fill=d.PAGE)
    g.rectangle((2, 2, w - 3, 30), fill=accent)
    g.line((2, 30, w - 3, 30), fill=accent)
    image.paste(Image.new("RGB", (w, h), mask), (0, 0), Image.eval(inside, lambda v: 255 - v))
    d.centred_text(g, (0, 0, w, 30), caption, d.font(12, bold=True), d.CAPTION)
    image.paste(mark, (40, 52), mark)
    out.save(image, rel)


def popups(out):
    popup(out, "popup/info_bg.png", INFO_MASK, "Information", info_mark(52), d.NAVY_LIGHT)
    popup(out, "popup/warning_bg.png", WARNING_MASK, "Warning", warning_mark(56), d.NAVY)
    d.button_pair(out, "btn_ok.png", OK_SIZE, "OK", fill=d.ACCENT, background=d.PAGE, font_size=12)


def message_box(out):
    w, h = MESSAGE_SIZE
    image, g = d.canvas(MESSAGE_SIZE, d.PAGE)
    g.rectangle((0, 0, w - 1, 28), fill=d.NAVY)
    d.centred_text(g, (0, 0, w, 28), "Message", d.font(12, bold=True), d.CAPTION)
    g.rectangle((0, 0, w - 1, h - 1), outline=d.NAVY)
    g.line((20, 135, w - 20, 135), fill=d.PAGE_DARK)
    out.save(image, "message_bg.bmp")

    icon, ig = d.canvas((32, 32), d.PAGE)
    ig.ellipse((0, 0, 31, 31), fill=d.RED)
    ig.line((10, 10, 21, 21), fill=d.WHITE, width=3)
    ig.line((21, 10, 10, 21), fill=d.WHITE, width=3)
    out.save(icon, "s_error.bmp")

    for rel, hover in (("English/i_ok.bmp", False), ("English/i_ok_on.bmp", True)):
        out.save(d.button((80, 26), "OK", fill=d.ACCENT, hover=hover, background=d.PAGE, font_size=12), rel)


def draw(out):
    main_frame(out)
    page_backgrounds(out)
    popups(out)
    message_box(out)

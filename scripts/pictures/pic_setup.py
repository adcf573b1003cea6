"""Pictures of the wizard's settings, apply and final pages and of the configuration page."""
from PIL import Image, ImageDraw

from draw import (ACCENT, AMBER, GREEN, NAVY, NAVY_LIGHT, NEUTRAL, PAGE, PAGE_DARK, RED, TEXT,
                  WHITE, button_pair, centred_text, font, lighter)

PAGE_BUTTON = (66, 26)
LAYOUT_SIZE = (660, 56)     # at page (28, 130); the size texts run under it at y 190
DISK = (88, 40)
ROW_SIZE = (690, 46)        # behind each account row, 51 pixels apart
PERSON = (36, 36)


def disk(d, x, y, fill, label):
    """A disk drawn side-on: a rounded case with a platter line and its label."""
    w, h = DISK
    d.rounded_rectangle((x, y, x + w - 1, y + h - 1), radius=6, fill=fill, outline=NAVY)
    d.line((x + 8, y + h - 10, x + w - 9, y + h - 10), fill=lighter(fill, 0.5), width=2)
    d.ellipse((x + w - 16, y + 6, x + w - 8, y + 14), fill=GREEN)
    centred_text(d, (x, y + 4, x + w - 18, y + h - 12), label, font(11, bold=True), WHITE)


def layout_picture(kind):
    """Two slots on the left, the volume they make on the right."""
    image = Image.new("RGBA", LAYOUT_SIZE, (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    disk(d, 47, 6, NEUTRAL, "Slot 1")
    disk(d, 209, 6, NEUTRAL, "Slot 2")
    # Arrow to the volume.
    d.line((318, 26, 430, 26), fill=NAVY_LIGHT, width=3)
    d.polygon([(430, 19), (444, 26), (430, 33)], fill=NAVY_LIGHT)
    x0, y0, x1, y1 = 462, 6, 640, 46
    if kind == "individual":
        d.rounded_rectangle((x0, y0, x0 + 84, y1), radius=6, fill=ACCENT, outline=NAVY)
        d.rounded_rectangle((x0 + 94, y0, x1, y1), radius=6, fill=ACCENT, outline=NAVY)
        centred_text(d, (x0, y0, x0 + 84, y1), "1", font(14, bold=True), WHITE)
        centred_text(d, (x0 + 94, y0, x1, y1), "2", font(14, bold=True), WHITE)
    elif kind == "jbod":
        d.rounded_rectangle((x0, y0, x1, y1), radius=6, fill=ACCENT, outline=NAVY)
        centred_text(d, (x0, y0, x1, y1), "1 + 2", font(14, bold=True), WHITE)
    elif kind == "raid0":
        d.rounded_rectangle((x0, y0, x1, y1), radius=6, fill=AMBER, outline=NAVY)
        for sx in range(x0 + 12, x1 - 6, 16):
            d.line((sx, y1 - 4, sx + 12, y0 + 4), fill=lighter(AMBER, 0.5), width=2)
        centred_text(d, (x0, y0, x1, y1), "striped", font(13, bold=True), NAVY)
    else:
        d.rounded_rectangle((x0, y0, x1, y0 + 17), radius=5, fill=GREEN, outline=NAVY)
        d.rounded_rectangle((x0, y1 - 17, x1, y1), radius=5, fill=GREEN, outline=NAVY)
        centred_text(d, (x0, y0, x1, y0 + 17), "copy 1", font(11, bold=True), WHITE)
        centred_text(d, (x0, y1 - 17, x1, y1), "copy 2", font(11, bold=True), WHITE)
    return image


def account_row():
    image = Image.new("RGBA", ROW_SIZE, (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.rounded_rectangle((0, 0, ROW_SIZE[0] - 1, ROW_SIZE[1] - 1), radius=8, fill=(240, 244, 250),
                        outline=PAGE_DARK)
    return image


def person(admin):
    """A head and shoulders; the administrator wears a gold star."""
    image = Image.new("RGBA", PERSON, (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    colour = NAVY_LIGHT if admin else ACCENT
    d.ellipse((11, 2, 25, 16), fill=colour)
    d.rounded_rectangle((4, 18, 32, 35), radius=9, fill=colour)
    if admin:
        d.polygon([(28, 1), (30, 6), (35, 6), (31, 9), (33, 14), (28, 11), (23, 14), (25, 9),
                   (21, 6), (26, 6)], fill=AMBER, outline=NAVY)
    return image



def draw(out):
    for kind in ("individual", "jbod", "raid0", "raid1"):
        out.save(layout_picture(kind), f"{kind}.png")
    out.save(account_row(), "account_bg.png")
    out.save(person(False), "account_user.png")
    out.save(person(True), "account_admin.png")
    button_pair(out, "btn_finish.png", PAGE_BUTTON, "Finish", fill=GREEN, background=PAGE, font_size=12)
    button_pair(out, "t_pppoe.png", (120, 26), "PPPoE...", fill=NAVY_LIGHT, background=PAGE,
                font_size=12)

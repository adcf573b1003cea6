"""Pictures of the network picture page, the device page and the login pop-ups."""
from PIL import Image, ImageDraw

import draw as style
from draw import (ACCENT, AMBER, CAPTION, GREEN, NAVY, NAVY_LIGHT, NEUTRAL, PAGE,
                  PAGE_DARK, RED, TEXT, TITLE, WHITE, button_pair, centred_text, font,
                  lighter)

# Exact colour that the login pop-up's shape cuts away.
LOGIN_MASK = (222, 0, 255)

CARD = (250, 252, 255)
CARD_EDGE = (176, 190, 212)
CABLE = (96, 118, 150)
CASE = (58, 66, 80)
CASE_LIGHT = (86, 96, 114)
BAY = (142, 152, 168)
BAY_EDGE = (112, 122, 140)
LED = (120, 220, 140)

SLOT = (92, 70)           # a device slot of the network picture
LARGE = (170, 124)        # the device picture of the device page
ARROW = (17, 34)          # the network picture's paging arrows

# What a user can see of each model: bays, network ports, an antenna, the shape.
MODELS = {
    "hdx330": dict(name="HDX-330", bays=1, ports=1, antenna=False, shape="tower"),
    "hdx330max": dict(name="HDX-330 MAX", bays=2, ports=1, antenna=False, shape="tower"),
    "hdx310": dict(name="HDX310", bays=1, ports=1, antenna=False, shape="low"),
    "vlt330": dict(name="StoreCube", bays=1, ports=1, antenna=False, shape="cube"),
    "hdx430": dict(name="HDX430", bays=2, ports=1, antenna=True, shape="tower"),
    "hdx4400": dict(name="HDX-4400", bays=4, ports=1, antenna=False, shape="wide"),
    "hdx4401": dict(name="HDX-4401", bays=4, ports=2, antenna=False, shape="wide"),
    "hdx331": dict(name="HDX-331", bays=2, ports=1, antenna=True, shape="cube"),
}


def rgba(colour, alpha=255):
    return tuple(colour[:3]) + (alpha,)


def device(d, box, spec, scale):
    """Draws a device front view into box = (x0, y0, x1, y1) of the drawing."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    shape = spec["shape"]
    if shape == "tower":
        cw, ch = int(w * 0.46), int(h * 0.94)
    elif shape == "low":
        cw, ch = int(w * 0.78), int(h * 0.52)
    elif shape == "cube":
        cw, ch = int(w * 0.62), int(h * 0.78)
    else:  # wide: four bays side by side
        cw, ch = int(w * 0.92), int(h * 0.80)
    cx = x0 + (w - cw) // 2
    cy = y1 - ch
    r = max(2, int(4 * scale))
    if spec["antenna"]:
        ax = cx + cw - int(8 * scale)
        top = max(y0 - int(2 * scale), cy - int(26 * scale))
        d.line((ax, cy + 2, ax, top), fill=CASE, width=max(2, int(3 * scale)))
        d.ellipse((ax - int(3 * scale), top - int(3 * scale),
                   ax + int(3 * scale), top + int(3 * scale)), fill=CASE)
    d.rounded_rectangle((cx, cy, cx + cw - 1, cy + ch - 1), radius=r, fill=CASE)
    d.rounded_rectangle((cx + 1, cy + 1, cx + cw - 2, cy + int(ch * 0.12)), radius=r,
                        fill=CASE_LIGHT)
    # The bays: stacked for towers and cubes, side by side for the wide cases.
    bays = spec["bays"]
    pad = max(3, int(5 * scale))
    inner = (cx + pad, cy + int(ch * 0.16), cx + cw - pad, cy + ch - int(ch * 0.24))
    if shape == "wide":
        gap = max(2, int(3 * scale))
        bw = (inner[2] - inner[0] - gap * (bays - 1)) // bays
        for i in range(bays):
            bx = inner[0] + i * (bw + gap)
            d.rectangle((bx, inner[1], bx + bw, inner[3]), fill=BAY, outline=BAY_EDGE)
            d.line((bx + bw // 2 - 1, inner[1] + 3, bx + bw // 2 - 1, inner[3] - 3),
                   fill=BAY_EDGE)
    else:
        gap = max(2, int(3 * scale))
        bh = (inner[3] - inner[1] - gap * (bays - 1)) // bays
        for i in range(bays):
            by = inner[1] + i * (bh + gap)
            d.rectangle((inner[0], by, inner[2], by + bh), fill=BAY, outline=BAY_EDGE)
            d.line((inner[0] + 3, by + bh // 2, inner[2] - 3, by + bh // 2), fill=BAY_EDGE)
    # Bottom strip: power light and one network port light per port.
    sy = cy + ch - int(ch * 0.14)
    lr = max(1, int(2 * scale))
    d.ellipse((cx + pad, sy - lr, cx + pad + 2 * lr, sy + lr), fill=LED)
    for p in range(spec["ports"]):
        px = cx + cw - pad - (p + 1) * (5 * lr + 2)
        d.rectangle((px, sy - lr - 1, px + 4 * lr, sy + lr + 1), fill=(190, 200, 214),
                    outline=(30, 34, 42))
        d.point((px + 2 * lr, sy), fill=(255, 196, 60))


def slot_card(empty=False):
    image = Image.new("RGBA", SLOT, (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    if empty:
        # A dashed outline: a place where a device can appear.
        w, h = SLOT
        for x in range(6, w - 6, 8):
            d.line((x, 1, x + 4, 1), fill=CARD_EDGE, width=2)
            d.line((x, h - 2, x + 4, h - 2), fill=CARD_EDGE, width=2)
        for y in range(6, h - 6, 8):
            d.line((1, y, 1, y + 4), fill=CARD_EDGE, width=2)
            d.line((w - 2, y, w - 2, y + 4), fill=CARD_EDGE, width=2)
    else:
        d.rounded_rectangle((0, 0, SLOT[0] - 1, SLOT[1] - 1), radius=style.RADIUS,
                            fill=rgba(CARD), outline=rgba(CARD_EDGE))
    return image, d


def small_device(spec):
    image, d = slot_card()
    device(d, (10, 8, SLOT[0] - 10, SLOT[1] - 6), spec, 0.7)
    return image


def large_device(spec):
    image = Image.new("RGBA", LARGE, (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    # A soft floor under the device.
    d.ellipse((20, LARGE[1] - 14, LARGE[0] - 20, LARGE[1] - 2), fill=(196, 206, 222, 255))
    device(d, (14, 6, LARGE[0] - 14, LARGE[1] - 8), spec, 1.25)
    return image


def empty_wireless():
    image, d = slot_card(empty=True)
    wifi(d, (SLOT[0] // 2, 48), 1.4, CARD_EDGE)
    return image


def wifi(d, centre, scale, colour):
    cx, cy = centre
    for i, radius in enumerate((6, 11, 16)):
        r = int(radius * scale)
        d.arc((cx - r, cy - r, cx + r, cy + r), 225, 315, fill=colour, width=max(2, int(2 * scale)))
    d.ellipse((cx - 2, cy - 2, cx + 2, cy + 2), fill=colour)


def wireless_badge():
    image = Image.new("RGBA", (20, 20), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.ellipse((0, 0, 19, 19), fill=ACCENT)
    cx, cy = 10, 14
    for r in (4, 7, 10):
        d.arc((cx - r, cy - r, cx + r, cy + r), 225, 315, fill=WHITE, width=2)
    d.ellipse((cx - 1, cy - 1, cx + 1, cy + 1), fill=WHITE)
    return image


def network_picture():
    """The PC, its router, the wired line and the wireless area; drawn at (65, 97) of the page."""
    w, h = 620, 300
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    ox, oy = 65, 97  # page position of the picture: page coordinates minus these

    def p(x, y):
        return (x - ox, y - oy)

    # Wired line, level with the top of the status bars (page y 122), one drop per slot.
    d.line((*p(150, 120), *p(664, 120)), fill=CABLE, width=4)
    for k in range(4):
        x = 233 + 110 * k + 45
        d.ellipse((*p(x - 1, 116), *p(x + 6, 123)), fill=CABLE)
    # Wireless area: a soft band behind the lower row.
    d.rounded_rectangle((*p(150, 256), *p(664, 376)), radius=10, fill=(214, 224, 238, 255))
    for k in range(4):
        x = 233 + 110 * k + 46
        wifi(d, p(x, 262), 0.6, (150, 170, 200))
    # Router between the PC and the two rows.
    rx0, ry0, rx1, ry1 = 78, 196, 148, 222
    d.line((*p(113, ry0), *p(113, 146)), fill=CABLE, width=4)
    d.line((*p(113, 146), *p(150, 146)), fill=CABLE, width=4)
    d.line((*p(150, 148), *p(150, 118)), fill=CABLE, width=4)
    for ax in (88, 138):
        d.line((*p(ax, ry0), *p(ax, ry0 - 16)), fill=CASE, width=3)
    d.rounded_rectangle((*p(rx0, ry0), *p(rx1, ry1)), radius=5, fill=NAVY)
    for i in range(4):
        lx = rx0 + 10 + i * 9
        d.rectangle((*p(lx, ry0 + 9), *p(lx + 5, ry0 + 14)), fill=LED)
    wifi(d, p(143, 238), 1.0, ACCENT)
    # The PC: a monitor on a stand, its cable to the router.
    d.line((*p(104, ry1), *p(104, 250)), fill=CABLE, width=4)
    mx0, my0, mx1, my1 = 66, 250, 142, 304
    d.rounded_rectangle((*p(mx0, my0), *p(mx1, my1)), radius=5, fill=CASE)
    d.rectangle((*p(mx0 + 5, my0 + 5), *p(mx1 - 5, my1 - 8)), fill=(84, 142, 214))
    d.polygon([p(96, my1), p(112, my1), p(116, 322), p(92, 322)], fill=CASE_LIGHT)
    d.rounded_rectangle((*p(80, 322), *p(128, 328)), radius=3, fill=CASE)
    return image


def info_panel():
    """The panel behind the device details: the device's stage above, its details below."""
    w, h = 214, 276
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=8, fill=rgba(PAGE_DARK))
    d.rounded_rectangle((1, 1, w - 2, h - 2), radius=8, fill=rgba(WHITE))
    # Below the stage (the gauge sits just under the line) a light tint for the details.
    d.rectangle((1, 148, w - 2, h - 10), fill=rgba((240, 244, 250)))
    d.rounded_rectangle((1, h - 20, w - 2, h - 2), radius=8, fill=rgba((240, 244, 250)))
    d.line((6, 148, w - 7, 148), fill=CARD_EDGE)
    return image


def status_icon(ok):
    image = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    if ok:
        d.ellipse((0, 0, 15, 15), fill=GREEN)
        d.line((4, 8, 7, 11, 12, 4), fill=WHITE, width=2)
    else:
        d.ellipse((0, 0, 15, 15), fill=RED)
        d.rectangle((7, 3, 8, 9), fill=WHITE)
        d.rectangle((7, 11, 8, 12), fill=WHITE)
    return image


def icon_button(size, kind, hover=False):
    """A square picture button with a symbol instead of a label."""
    w, h = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    fill = lighter(ACCENT) if hover else ACCENT
    style.rounded(image, (0, 0, w - 1, h - 1), min(style.RADIUS, h // 2), fill)
    # The arrow fills most of the button, drawn large and scaled down for smooth edges.
    s = style.SMOOTH
    big = Image.new("L", (w * s, h * s), 0)
    g = ImageDraw.Draw(big)
    left, right = 3.5 * s, (w - 3.5) * s
    top, bottom = (h / 2 - w * 0.6) * s, (h / 2 + w * 0.6) * s
    middle = h * s / 2
    if kind == "left":
        g.polygon([(right, top), (right, bottom), (left, middle)], fill=255)
    elif kind == "right":
        g.polygon([(left, top), (left, bottom), (right, middle)], fill=255)
    arrow = Image.new("RGBA", size, WHITE + (255,))
    arrow.putalpha(big.resize(size, Image.LANCZOS))
    image.alpha_composite(arrow)
    return image


def refresh_button(hover=False):
    w, h = 82, 26
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    fill = lighter(ACCENT) if hover else ACCENT
    style.rounded(image, (0, 0, w - 1, h - 1), style.RADIUS, fill)
    d = ImageDraw.Draw(image)
    # A circular arrow before the label.
    d.arc((7, 6, 21, 20), 40, 330, fill=WHITE, width=2)
    d.polygon([(17, 3), (23, 8), (16, 10)], fill=WHITE)
    d.text((27, 5), "Refresh", font=font(12, bold=True), fill=WHITE)
    return image


def feature_button(label, hover=False):
    """A feature heading of the device page: a slim rounded bar (16 pixels, within the gap
    between a heading and its description)."""
    w, h = 200, 16
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    fill = lighter(NAVY_LIGHT) if hover else NAVY_LIGHT
    style.rounded(image, (0, 0, w - 1, h - 1), 6, fill)
    d = ImageDraw.Draw(image)
    d.polygon([(8, 4), (8, 12), (13, 8)], fill=CAPTION)
    d.text((19, 1), label, font=font(12, bold=True), fill=WHITE)
    return image


def login_background():
    """The login pop-up: exact mask colour outside the rounded body, never blended."""
    w, h = 330, 182
    image = Image.new("RGB", (w, h), LOGIN_MASK)
    d = ImageDraw.Draw(image)
    # PIL draws these shapes without anti-aliasing, so every pixel is either the
    # mask colour or a body colour.
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=10, fill=NAVY_LIGHT)
    d.rounded_rectangle((2, 2, w - 3, h - 3), radius=9, fill=PAGE)
    d.rounded_rectangle((2, 2, w - 3, 38), radius=9, fill=(196, 214, 238))
    d.rectangle((2, 30, w - 3, 38), fill=(196, 214, 238))
    d.line((2, 38, w - 3, 38), fill=CARD_EDGE)
    d.line((14, 134, w - 15, 134), fill=PAGE_DARK)
    return image


def close_button(hover=False):
    w, h = 22, 22
    image = Image.new("RGBA", (w, h), (196, 214, 238, 255))
    fill = lighter(RED) if hover else RED
    style.rounded(image, (0, 0, w - 1, h - 1), 5, fill)
    d = ImageDraw.Draw(image)
    d.line((7, 7, 14, 14), fill=WHITE, width=2)
    d.line((14, 7, 7, 14), fill=WHITE, width=2)
    return image


def draw(out):
    # Network picture page.
    out.save(network_picture(), "topology_bg.png")
    out.save(slot_card(empty=True)[0], "blank.png")
    out.save(empty_wireless(), "blank_wireless.png")
    out.save(wireless_badge(), "i_wireless.png")
    for stem, spec in MODELS.items():
        out.save(small_device(spec), f"{stem}.png")
        out.save(large_device(spec), f"{stem}_p.png")
    out.save(refresh_button(), "btn_refresh.png")
    out.save(refresh_button(hover=True), "btn_refresh_on.png")
    # The paging arrows stand side by side 18 pixels apart (x 680 and 698), beside a row
    # of slots: as wide as that allows with a pixel between them, and tall.
    for kind, stem in (("left", "btn_shiftleft"), ("right", "btn_shiftright")):
        out.save(icon_button(ARROW, kind), f"{stem}.png")
        out.save(icon_button(ARROW, kind, hover=True), f"{stem}_on.png")

    # Device page.
    out.save(info_panel(), "info_bg.png")
    out.save(status_icon(True), "status_ok.png")
    out.save(status_icon(False), "status_initialize.png")
    for stem, label in (("t_xferry", "xFerry"), ("t_tunes", "Media"),
                        ("t_drive", "Map Network Drive"), ("t_directory", "Open Shares"),
                        ("t_manage", "Administration"), ("t_wizard", "Setup Wizard"),
                        ("t_config", "Network Settings")):
        out.save(feature_button(label), f"{stem}.png")
        out.save(feature_button(label, hover=True), f"{stem}_on.png")
    button_pair(out, "btn_discovery.png", (190, 28), "Back to NAS Discovery", font_size=12)

    # Login pop-ups.
    out.save(login_background(), "popup/login_bg.png")
    button_pair(out, "btn_login.png", (64, 26), "Login", background=PAGE)
    button_pair(out, "btn_cancel.png", (64, 26), "Cancel", fill=NEUTRAL, background=PAGE)
    out.save(close_button(), "popup/btn_close.png")
    out.save(close_button(hover=True), "popup/btn_close_on.png")

"""Pictures of the older install pages: BMP picture buttons and the step mark."""

import draw as d

BUTTON = (84, 26)
WIDE_BUTTON = (150, 26)
GREY = (168, 176, 190)


def buttons(out):
    pairs = (("i_next", "Next", BUTTON, True), ("i_cancel", "Cancel", BUTTON, False),
             ("i_back", "Back", BUTTON, False), ("i_done", "Done", BUTTON, True),
             ("i_copyhpt", "Copy PC settings", WIDE_BUTTON, False))
    for stem, label, size, disable in pairs:
        fill = d.ACCENT if label in ("Next", "Done") else d.NEUTRAL
        for suffix, hover in (("", False), ("_on", True)):
            out.save(d.button(size, label, fill=fill, hover=hover, background=d.PAGE, font_size=12),
                     f"English/{stem}{suffix}.bmp")
        if disable:
            out.save(d.button(size, label, fill=GREY, background=d.PAGE, text=d.PAGE, font_size=12),
                     f"English/{stem}_disable.bmp")


def step_mark(out):
    image, g = d.canvas((18, 18), d.PAGE)
    g.ellipse((0, 0, 17, 17), fill=d.GREEN)
    g.line((4, 9, 7, 13, 13, 5), fill=d.WHITE, width=2)
    out.save(image, "ok.bmp")


def draw(out):
    buttons(out)
    step_mark(out)

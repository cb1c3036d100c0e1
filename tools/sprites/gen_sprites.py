#!/usr/bin/env python3
"""Writes the menu and HUD sprites (content/ui/sprites/*.svg) and their name list (names.txt).

Every sprite is drawn here from a few shared rules, so the set keeps one look: a flat style with
the palette below, rounded corners (radius 12 on a 48 px panel, 10 on buttons), 2 px strokes, no
gradients, no text. Icons meant to be tinted by the widget (bottom bar, buttons, ranking rows,
bars) are drawn in white; icons with their own meaning (gold, oil, trophy, traffic lights, signs)
carry their colours.

    python3 tools/sprites/gen_sprites.py            # rewrite the folder
    python3 tools/sprites/gen_sprites.py --verify   # the committed files are current

Nine-slice borders are written on the root element as data-border-left/right/top/bottom.
"""
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "content", "ui", "sprites")

# ---- palette -------------------------------------------------------------------------------
INK = "#141824"        # deepest background, outlines of dark shapes
PANEL = "#1F2433"      # panels
RAISED = "#2A3145"     # buttons, cards
EDGE = "#48526E"       # strokes on dark shapes
MUTED = "#8C96B0"      # disabled, inactive
WHITE = "#FFFFFF"
ACCENT = "#FF8A1F"     # the game's orange
ACCENT_DARK = "#C9650C"
RED = "#E5484D"
YELLOW = "#FFC53D"
GREEN = "#30A46C"
BLUE = "#3E8EF7"
PURPLE = "#8E4EC6"
GOLD = "#FFC53D"
GOLD_DARK = "#D69A12"
OIL = "#232838"
TYRE = "#2B2B30"
RIM = "#A7B0C0"

STROKE = 2
PANEL_RADIUS = 12
BUTTON_RADIUS = 10

SPRITES = {}  # name -> svg text


def fmt(v):
    if isinstance(v, float):
        s = ("%.2f" % v).rstrip("0").rstrip(".")
        return "0" if s == "-0" else s
    return str(v)


def svg(name, w, h, body, border=None):
    assert name not in SPRITES, name
    attrs = ""
    if border:
        l, r, t, b = border
        attrs = ' data-border-left="%d" data-border-right="%d" data-border-top="%d" data-border-bottom="%d"' % (l, r, t, b)
    SPRITES[name] = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"%s>\n%s\n</svg>\n'
                     % (w, h, w, h, attrs, "\n".join("  " + line for line in body if line)))


def rect(x, y, w, h, fill, r=0, stroke=None, sw=STROKE, opacity=None):
    s = '<rect x="%s" y="%s" width="%s" height="%s"' % (fmt(x), fmt(y), fmt(w), fmt(h))
    if r:
        s += ' rx="%s"' % fmt(r)
    s += ' fill="%s"' % fill
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw))
    if opacity is not None:
        s += ' opacity="%s"' % fmt(opacity)
    return s + "/>"


def circle(cx, cy, r, fill, stroke=None, sw=STROKE, opacity=None):
    s = '<circle cx="%s" cy="%s" r="%s" fill="%s"' % (fmt(cx), fmt(cy), fmt(r), fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw))
    if opacity is not None:
        s += ' opacity="%s"' % fmt(opacity)
    return s + "/>"


def path(d, fill="none", stroke=None, sw=STROKE, opacity=None, cap="round", rule=None):
    s = '<path d="%s" fill="%s"' % (d, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linecap="%s" stroke-linejoin="round"' % (stroke, fmt(sw), cap)
    if rule:
        s += ' fill-rule="%s"' % rule
    if opacity is not None:
        s += ' opacity="%s"' % fmt(opacity)
    return s + "/>"


def poly(points, fill, stroke=None, sw=STROKE, opacity=None):
    pts = " ".join("%s,%s" % (fmt(float(x)), fmt(float(y))) for x, y in points)
    s = '<polygon points="%s" fill="%s"' % (pts, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (stroke, fmt(sw))
    if opacity is not None:
        s += ' opacity="%s"' % fmt(opacity)
    return s + "/>"


def arc_path(cx, cy, r, a0, a1):
    """An arc from angle a0 to a1 (degrees, 0 = right, clockwise on screen)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return "M%s %s A%s %s 0 %d 1 %s %s" % (fmt(x0), fmt(y0), fmt(r), fmt(r), large, fmt(x1), fmt(y1))


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for k in range(2 * n):
        r = ro if k % 2 == 0 else ri
        a = math.radians(rot + k * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def gear_path(cx, cy, ro, ri, teeth, hole):
    pts = []
    for k in range(teeth * 4):
        a = math.radians(k * 360.0 / (teeth * 4) - 90 + 360.0 / (teeth * 8))
        r = ro if (k % 4) in (1, 2) else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in pts) + " Z"
    d += " M%s %s a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0 Z" % (
        fmt(cx - hole), fmt(cy), fmt(hole), fmt(hole), fmt(2 * hole), fmt(hole), fmt(hole), fmt(-2 * hole))
    return d


def ring(cx, cy, ro, ri):
    return ("M%s %s a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0 Z M%s %s a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0 Z" % (
        fmt(cx - ro), fmt(cy), fmt(ro), fmt(ro), fmt(2 * ro), fmt(ro), fmt(ro), fmt(-2 * ro),
        fmt(cx - ri), fmt(cy), fmt(ri), fmt(ri), fmt(2 * ri), fmt(ri), fmt(ri), fmt(-2 * ri)))


# ---- frames, panels, buttons (nine-sliced) -------------------------------------------------

def sliced_frames():
    b = (16, 16, 16, 16)
    svg("Panel", 48, 48, [rect(1, 1, 46, 46, PANEL, PANEL_RADIUS, EDGE, opacity=0.94)], b)
    svg("Panel Dark", 48, 48, [rect(0, 0, 48, 48, INK, PANEL_RADIUS, opacity=0.85)], b)
    svg("Panel Light", 48, 48, [rect(1, 1, 46, 46, RAISED, PANEL_RADIUS, EDGE)], b)
    svg("Frame", 48, 48, [rect(1, 1, 46, 46, "none", PANEL_RADIUS, WHITE)], b)
    svg("Popup Back", 64, 64, [rect(1, 1, 62, 62, PANEL, 14, EDGE),
                               path("M14 2 H50", stroke=ACCENT, sw=3)], (20, 20, 20, 20))
    svg("Card", 48, 48, [rect(1, 1, 46, 46, RAISED, PANEL_RADIUS, EDGE)], b)
    svg("Card Selected", 48, 48, [rect(1.5, 1.5, 45, 45, RAISED, PANEL_RADIUS, ACCENT, sw=3)], b)
    svg("Top Bar", 48, 48, [rect(0, -12, 48, 60, PANEL, PANEL_RADIUS, opacity=0.94),
                            path("M0 46.5 H48", stroke=EDGE, sw=3, cap="butt")], (16, 16, 4, 16))
    svg("Bottom Bar", 48, 48, [rect(0, 0, 48, 60, PANEL, PANEL_RADIUS, opacity=0.94),
                               path("M0 1.5 H48", stroke=EDGE, sw=3, cap="butt")], (16, 16, 16, 4))
    svg("Bar Button", 48, 48, [rect(2, 2, 44, 44, WHITE, BUTTON_RADIUS, opacity=0.16)], b)
    svg("Tab Normal", 48, 48, [rect(1, 1, 46, 46, RAISED, BUTTON_RADIUS)], b)
    svg("Tab Selected", 48, 48, [rect(1, 1, 46, 46, ACCENT, BUTTON_RADIUS),
                                 path("M12 44 H36", stroke=WHITE, sw=3)], b)
    svg("Toast Back", 50, 50, [rect(0, 0, 50, 50, INK, 24, opacity=0.9)], (24, 24, 24, 24))
    svg("Tag Back", 34, 34, [rect(0, 0, 34, 34, INK, 16, opacity=0.8)], (16, 16, 16, 16))
    svg("Banner", 96, 48, [rect(0, 0, 96, 48, INK, 8, opacity=0.85),
                           path("M0 2 H96 M0 46 H96", stroke=ACCENT, sw=3, cap="butt")], (32, 32, 12, 12))
    svg("Tooltip", 64, 64, [rect(1, 1, 62, 50, PANEL, PANEL_RADIUS, EDGE),
                            poly([(24, 50), (32, 62), (40, 50)], PANEL),
                            path("M24 50 L32 62 L40 50", stroke=EDGE)], (20, 20, 16, 24))
    svg("Input Field", 48, 48, [rect(1, 1, 46, 46, INK, BUTTON_RADIUS, EDGE)], b)
    svg("Shade", 8, 8, [rect(0, 0, 8, 8, "#000000", opacity=0.6)])
    svg("White", 8, 8, [rect(0, 0, 8, 8, WHITE)])
    svg("Black", 8, 8, [rect(0, 0, 8, 8, "#000000")])
    svg("Rank Player", 40, 40, [rect(0, 0, 40, 40, WHITE, 8), poly([(4, 12), (12, 20), (4, 28)], INK, opacity=0.5)],
        (14, 12, 12, 12))
    svg("Rank Opponent", 40, 40, [rect(0, 0, 40, 40, WHITE, 8, opacity=0.85)], (12, 12, 12, 12))
    svg("Indicator Frame", 48, 48, [rect(2, 2, 44, 44, "none", 8, WHITE, sw=3)], b)
    svg("Indicator Mark", 32, 32, [path("M6 26 L16 8 L26 26", stroke=WHITE, sw=4)])
    svg("Indicator Arrow", 32, 32, [poly([(6, 6), (26, 16), (6, 26)], ACCENT)])

    families = {
        "Button": (RAISED, EDGE, WHITE),
        "Button Accent": (ACCENT, ACCENT_DARK, WHITE),
        "Button Green": (GREEN, "#21794F", WHITE),
    }
    for fam, (fill, dark, _) in families.items():
        svg(fam + " Normal", 48, 48, [rect(1, 4, 46, 43, dark, BUTTON_RADIUS), rect(1, 1, 46, 42, fill, BUTTON_RADIUS)],
            (16, 16, 16, 16))
        svg(fam + " Hover", 48, 48, [rect(1, 4, 46, 43, dark, BUTTON_RADIUS), rect(1, 1, 46, 42, fill, BUTTON_RADIUS),
                                     rect(1, 1, 46, 42, WHITE, BUTTON_RADIUS, opacity=0.15)], (16, 16, 16, 16))
        svg(fam + " Pressed", 48, 48, [rect(1, 4, 46, 43, fill, BUTTON_RADIUS),
                                       rect(1, 4, 46, 43, "#000000", BUTTON_RADIUS, opacity=0.12)], (16, 16, 16, 16))
        svg(fam + " Disabled", 48, 48, [rect(1, 4, 46, 43, INK, BUTTON_RADIUS), rect(1, 1, 46, 42, MUTED, BUTTON_RADIUS),
                                        rect(1, 1, 46, 42, PANEL, BUTTON_RADIUS, opacity=0.45)], (16, 16, 16, 16))
    for state, fill, ring_col in (("Normal", RAISED, EDGE), ("Hover", "#36405A", WHITE), ("Pressed", ACCENT, ACCENT_DARK),
                                  ("Disabled", PANEL, INK)):
        svg("Button Round " + state, 64, 64, [circle(32, 32, 30, fill, ring_col, 3)])


def bars():
    svg("Bar Back", 34, 18, [rect(0, 0, 34, 18, INK, 8, opacity=0.8)], (8, 8, 8, 8))
    svg("Bar Fill", 34, 18, [rect(0, 0, 34, 18, WHITE, 8)], (8, 8, 8, 8))
    svg("Bar Frame", 34, 18, [rect(1, 1, 32, 16, "none", 7, EDGE)], (8, 8, 8, 8))
    svg("Slider Thumb", 40, 40, [circle(20, 21, 17, ACCENT_DARK), circle(20, 19, 17, ACCENT), circle(20, 19, 6, WHITE)])
    svg("Scroll Bar Back", 12, 32, [rect(2, 0, 8, 32, INK, 4, opacity=0.6)], (0, 0, 8, 8))
    svg("Scroll Bar Thumb", 12, 32, [rect(2, 0, 8, 32, MUTED, 4)], (0, 0, 8, 8))
    svg("Steer Bar", 34, 14, [rect(0, 0, 34, 14, WHITE, 6)], (6, 6, 6, 6))
    svg("Segment", 16, 24, [rect(1, 1, 14, 22, WHITE, 4)], (5, 5, 5, 5))
    svg("Segment Frame", 24, 32, [rect(1, 1, 22, 30, "none", 6, EDGE)], (8, 8, 8, 8))
    # The start-up loading bar: five frames, "Loading (0)" empty to "Loading (4)" full.
    for k in range(5):
        body = [rect(1, 1, 254, 22, INK, 11, EDGE)]
        if k:
            body.append(rect(4, 4, 248 * k / 4.0, 16, ACCENT, 8))
        svg("Loading (%d)" % k, 256, 24, body)
    svg("Loading Ring", 64, 64, [path(ring(32, 32, 28, 22), WHITE, opacity=0.2, rule="evenodd"),
                                 path(arc_path(32, 32, 25, -90, 30), stroke=ACCENT, sw=6)])


# ---- race HUD ------------------------------------------------------------------------------

def hud():
    # Engine gauge fill: a 270 degree arc from lower left over the top to lower right, split into
    # 29 segments; "RPM (n)" shows the first n, green to yellow to red.
    start, sweep, n_seg = 135.0, 270.0, 29
    G = 192  # gauge sprites are G x G; the centre is (c, c)
    c = G / 2.0
    for n in range(1, 30):
        body = []
        for k in range(n):
            a0 = start + sweep * k / n_seg + 0.8
            a1 = start + sweep * (k + 1) / n_seg - 0.8
            col = GREEN if k < 17 else (YELLOW if k < 24 else RED)
            body.append(path(arc_path(c, c, 81, a0, a1), stroke=col, sw=14, cap="butt"))
        svg("RPM (%d)" % n, G, G, body)
    ticks = []
    for k in range(n_seg + 1):
        a = math.radians(start + sweep * k / n_seg)
        r0, r1 = (66, 72) if k % 4 else (61, 72)
        ticks.append(path("M%s %s L%s %s" % (fmt(c + r0 * math.cos(a)), fmt(c + r0 * math.sin(a)),
                                              fmt(c + r1 * math.cos(a)), fmt(c + r1 * math.sin(a))),
                          stroke=WHITE if k < 24 else RED, sw=2.5))
    svg("Gauge Back", G, G, [circle(c, c, 93, INK, opacity=0.85),
                             path(arc_path(c, c, 81, start, start + sweep), stroke=EDGE, sw=14, cap="butt")]
        + ticks + [circle(c, c, 93, "none", EDGE, 3)])
    svg("Gauge Needle", 16, 112, [poly([(8, 0), (14, 96), (8, 112), (2, 96)], ACCENT), circle(8, 100, 4, WHITE)])
    svg("Gear Back", 64, 64, [rect(2, 2, 60, 60, RAISED, PANEL_RADIUS, ACCENT, 3)])
    svg("Rev Light On", 24, 24, [circle(12, 12, 10, RED), circle(9, 9, 3, WHITE, opacity=0.6)])
    svg("Rev Light Off", 24, 24, [circle(12, 12, 10, INK, EDGE, 2)])

    # Traffic light: a housing with three lamps, one lit.
    for lit, col in (("Red", RED), ("Yellow", YELLOW), ("Green", GREEN)):
        body = [rect(4, 4, 88, 216, INK, 20, EDGE, 3)]
        for k, (nm, c) in enumerate((("Red", RED), ("Yellow", YELLOW), ("Green", GREEN))):
            cy = 44 + 68 * k
            if nm == lit:
                body += [circle(48, cy, 34, c, opacity=0.3), circle(48, cy, 27, c), circle(39, cy - 9, 7, WHITE, opacity=0.5)]
            else:
                body += [circle(48, cy, 27, c, opacity=0.18), circle(48, cy, 27, "none", EDGE, 2)]
        svg("Traffic " + lit, 96, 224, body)

    # Road signs: a yellow warning board; the turn signs point right (the HUD mirrors them for left).
    board = [rect(4, 4, 120, 120, INK, 22), rect(9, 9, 110, 110, YELLOW, 18)]
    svg("Sign Sharp Turn", 128, 128, board + [path("M44 100 V52 H80", stroke=INK, sw=14, cap="butt"),
                                              poly([(76, 34), (100, 52), (76, 70)], INK)])
    svg("Sign Mild Turn", 128, 128, board + [path("M46 102 C46 74 52 60 78 46", stroke=INK, sw=14, cap="butt"),
                                             poly([(68, 30), (98, 36), (84, 62)], INK)])
    svg("Sign NoEntry", 128, 128, [circle(64, 64, 60, WHITE), circle(64, 64, 54, RED),
                                   rect(28, 54, 72, 20, WHITE, 4)])

    # Radar.
    svg("Radar Frame", 192, 192, [path(ring(96, 96, 94, 86), INK, opacity=0.9, rule="evenodd"),
                                  circle(96, 96, 86, "none", EDGE, 3),
                                  poly([(96, 3), (104, 14), (88, 14)], ACCENT)])
    svg("Radar Mask", 128, 128, [circle(64, 64, 63, WHITE)])
    svg("Radar Back", 128, 128, [circle(64, 64, 63, INK, opacity=0.55)])
    svg("Radar Player", 32, 32, [poly([(16, 2), (28, 28), (16, 22), (4, 28)], ACCENT, INK, 2)])
    svg("Radar Bot", 20, 20, [circle(10, 10, 7, WHITE, INK, 2)])
    svg("Radar Ref", 16, 16, [path("M8 1 V15 M1 8 H15", stroke=RED, sw=2)])

    # Two-panel controls: translucent touch areas and the throttle hint.
    svg("Control Panel", 48, 48, [rect(1, 1, 46, 46, WHITE, 16, WHITE, opacity=0.08)], (16, 16, 16, 16))
    svg("Pedal Throttle", 96, 96, [circle(48, 48, 44, GREEN, opacity=0.35), circle(48, 48, 44, "none", WHITE, 3),
                                   poly([(38, 28), (66, 48), (38, 68)], WHITE)])
    svg("Pedal Brake", 96, 96, [circle(48, 48, 44, RED, opacity=0.35), circle(48, 48, 44, "none", WHITE, 3),
                                rect(32, 32, 32, 32, WHITE, 4)])
    svg("Throttle Hint", 96, 96, [path(ring(48, 48, 44, 36), WHITE, opacity=0.5, rule="evenodd"),
                                  path("M48 70 V30 M34 44 L48 30 L62 44", stroke=WHITE, sw=6)])
    svg("Tilt Hint", 128, 64, [rect(34, 8, 60, 48, "none", 8, WHITE, 4),
                               path(arc_path(64, 96, 78, 235, 305), stroke=WHITE, sw=4),
                               poly([(14, 38), (22, 22), (30, 38)], WHITE), poly([(98, 38), (106, 22), (114, 38)], WHITE)])


# ---- icons (64 x 64) ------------------------------------------------------------------------

def icon(name, body, size=64):
    svg(name, size, size, body)


def icons():
    W = WHITE
    # Bottom bar and navigation: white, tinted by the bar.
    icon("icon Shop", [path("M16 24 H48 L45 54 H19 Z", W), path("M24 26 V20 A8 8 0 0 1 40 20 V26", stroke=W, sw=4)])
    icon("icon Garage", [poly([(6, 28), (32, 8), (58, 28), (58, 34), (6, 34)], W), rect(12, 34, 40, 24, W),
                         path("M18 42 H46 M18 48 H46 M18 54 H46", stroke=INK, sw=3, cap="butt")])
    icon("icon Leaderboard", [rect(6, 30, 16, 28, W, 3), rect(24, 14, 16, 44, W, 3), rect(42, 38, 16, 20, W, 3),
                              poly(star_points(32, 6, 6, 2.6), YELLOW)])
    checks = []
    for r in range(3):
        for c in range(4):
            if (r + c) % 2 == 0:
                checks.append(rect(16 + c * 10, 10 + r * 8, 10, 8, INK))
    icon("icon Race", [rect(10, 6, 5, 54, W, 2), rect(16, 10, 40, 24, W, 2)] + checks)
    icon("icon Display", [rect(6, 10, 52, 34, W, 5), rect(11, 15, 42, 24, INK, 2), rect(28, 44, 8, 8, W),
                          rect(18, 52, 28, 5, W, 2)])
    icon("icon Control", [path(ring(32, 32, 26, 19), W, rule="evenodd"), circle(32, 32, 7, W),
                          path("M13 32 H25 M39 32 H51 M32 39 V51", stroke=W, sw=6, cap="butt")])
    icon("icon Sound", [poly([(8, 24), (20, 24), (34, 12), (34, 52), (20, 40), (8, 40)], W),
                        path(arc_path(34, 32, 10, -50, 50), stroke=W, sw=4), path(arc_path(34, 32, 19, -50, 50), stroke=W, sw=4)])
    icon("icon Sound Off", [poly([(8, 24), (20, 24), (34, 12), (34, 52), (20, 40), (8, 40)], W),
                            path("M42 24 L56 40 M56 24 L42 40", stroke=W, sw=4)])
    icon("icon Music", [path("M24 46 V14 L52 8 V40", stroke=W, sw=5), circle(18, 46, 8, W), circle(46, 40, 8, W)])
    icon("icon Setting", [path(gear_path(32, 32, 28, 21, 8, 8), W, rule="evenodd")])
    icon("icon Back", [path("M40 12 L20 32 L40 52", stroke=W, sw=8)])
    icon("icon Home", [poly([(6, 30), (32, 8), (58, 30)], W), rect(14, 28, 36, 28, W), rect(27, 40, 10, 16, INK)])
    icon("icon Close", [path("M16 16 L48 48 M48 16 L16 48", stroke=W, sw=8)])
    icon("icon Check", [path("M12 34 L26 48 L52 18", stroke=W, sw=8)])
    icon("icon Plus", [path("M32 12 V52 M12 32 H52", stroke=W, sw=8)])
    icon("icon Minus", [path("M12 32 H52", stroke=W, sw=8)])
    for nm, d in (("Left", "M40 12 L20 32 L40 52"), ("Right", "M24 12 L44 32 L24 52"),
                  ("Up", "M12 40 L32 20 L52 40"), ("Down", "M12 24 L32 44 L52 24")):
        icon("icon Arrow " + nm, [path(d, stroke=W, sw=8)])
    icon("icon Pause", [rect(16, 12, 11, 40, W, 3), rect(37, 12, 11, 40, W, 3)])
    icon("icon Resume", [poly([(20, 10), (52, 32), (20, 54)], W)])
    icon("icon Restart", [path(arc_path(32, 34, 19, -60, 230), stroke=W, sw=7), poly([(34, 6), (48, 16), (34, 26)], W)])
    icon("icon Exit", [path("M30 10 H14 V54 H30", stroke=W, sw=6), path("M26 32 H54 M44 22 L54 32 L44 42", stroke=W, sw=6)])
    icon("icon Camera", [rect(6, 18, 52, 36, W, 6), rect(22, 10, 20, 10, W, 3), circle(32, 36, 12, INK), circle(32, 36, 7, W)])
    icon("icon Screenshot", [path("M8 20 V8 H20 M44 8 H56 V20 M56 44 V56 H44 M20 56 H8 V44", stroke=W, sw=5),
                             circle(32, 32, 10, W)])
    icon("icon Video", [rect(6, 14, 52, 36, W, 8), poly([(26, 22), (42, 32), (26, 42)], INK)])
    icon("icon Info", [circle(32, 32, 26, W), rect(28, 28, 8, 20, INK, 2), circle(32, 19, 4.5, INK)])
    icon("icon Warning", [poly([(32, 6), (60, 56), (4, 56)], YELLOW, INK, 3), rect(29, 22, 6, 20, INK, 2),
                          circle(32, 49, 3.5, INK)])
    icon("icon Account", [circle(32, 22, 12, W), path("M10 58 C10 40 54 40 54 58 Z", W)])
    icon("icon Invite", [circle(26, 22, 11, W), path("M6 56 C6 40 46 40 46 56 Z", W), path("M52 18 V38 M42 28 H62", stroke=W, sw=6)])
    icon("icon Gift", [rect(8, 24, 48, 12, W, 3), rect(12, 36, 40, 22, W, 3), path("M32 24 V58", stroke=INK, sw=5, cap="butt"),
                       path("M32 24 C24 10 12 16 20 24 M32 24 C40 10 52 16 44 24", stroke=W, sw=4)])
    icon("icon Channel", [poly([(4, 30), (60, 8), (48, 56), (30, 42), (24, 54), (22, 38)], W),
                          path("M22 38 L52 14", stroke=INK, sw=3)])
    icon("icon Web", [path(ring(32, 32, 26, 22), W, rule="evenodd"),
                      path("M6 32 H58 M32 6 C18 20 18 44 32 58 M32 6 C46 20 46 44 32 58", stroke=W, sw=4)])
    icon("icon Rate", [poly(star_points(32, 34, 28, 12), YELLOW, INK, 2)])
    icon("icon Update", [circle(32, 32, 26, W), path("M32 16 V44 M20 32 L32 44 L44 32", stroke=INK, sw=6)])
    icon("icon Lock", [path("M20 30 V20 A12 12 0 0 1 44 20 V30", stroke=W, sw=7), rect(12, 28, 40, 30, W, 6),
                       circle(32, 41, 5, INK), rect(30, 41, 4, 9, INK)])
    icon("icon Unlock", [path("M20 30 V20 A12 12 0 0 1 44 18", stroke=W, sw=7), rect(12, 28, 40, 30, W, 6),
                         circle(32, 41, 5, INK)])
    icon("icon Star", [poly(star_points(32, 34, 28, 12), GOLD, GOLD_DARK, 2)])
    icon("icon Star Empty", [poly(star_points(32, 34, 28, 12), INK, MUTED, 3)])
    icon("icon Timer", [circle(32, 36, 22, W), rect(27, 6, 10, 6, W, 2), circle(32, 36, 16, INK),
                        path("M32 36 V26 M32 36 L40 40", stroke=W, sw=4)])
    icon("icon Lap", [path(arc_path(32, 32, 22, -80, 250), stroke=W, sw=7), poly([(30, 2), (44, 10), (30, 18)], W)])
    icon("icon Position", [rect(22, 10, 20, 48, W, 4), path("M27 20 L33 16 V48", stroke=INK, sw=5)])
    icon("icon Flag", [rect(10, 6, 5, 54, W, 2), poly([(16, 8), (56, 14), (46, 24), (56, 34), (16, 34)], ACCENT)])
    icon("icon Milage", [poly([(22, 6), (42, 6), (58, 58), (6, 58)], W), path("M32 12 V20 M32 28 V38 M32 46 V56", stroke=INK, sw=4, cap="butt")])
    icon("icon Speed", [path(arc_path(32, 38, 24, 180, 360), stroke=W, sw=7, cap="butt"), path("M32 38 L46 22", stroke=ACCENT, sw=5),
                        circle(32, 38, 5, W)])
    icon("icon Torque", [path(gear_path(26, 38, 20, 15, 7, 6), W, rule="evenodd"),
                         path(arc_path(26, 38, 28, -80, -10), stroke=ACCENT, sw=5), poly([(52, 26), (58, 38), (44, 36)], ACCENT)])
    icon("icon Handling", [path(ring(32, 32, 26, 19), W, rule="evenodd"), rect(12, 29, 40, 7, W), rect(28, 32, 8, 22, W),
                           circle(32, 32, 7, ACCENT)])
    icon("icon Brake", [path(ring(30, 34, 24, 8), W, rule="evenodd")] +
         [circle(30 + 16 * math.cos(math.radians(a)), 34 + 16 * math.sin(math.radians(a)), 2.5, INK) for a in range(0, 360, 45)] +
         [path(arc_path(30, 34, 26, -70, 10), stroke=ACCENT, sw=8, cap="butt")])
    icon("icon Upgrade", [path("M32 8 L54 30 H40 V56 H24 V30 H10 Z", GREEN, INK, 2)])

    # Currency and rewards: their own colours.
    icon("icon Gold", [circle(32, 32, 27, GOLD_DARK), circle(32, 30, 27, GOLD), circle(32, 30, 19, "none", GOLD_DARK, 3),
                       poly(star_points(32, 31, 11, 5), GOLD_DARK)])
    icon("icon Oil", [path("M32 6 C40 20 52 30 52 42 A20 20 0 0 1 12 42 C12 30 24 20 32 6 Z", OIL, ACCENT, 3),
                      path("M22 42 A10 10 0 0 0 30 52", stroke=WHITE, sw=4, opacity=0.7)])
    icon("icon Trophy", [path("M18 8 H46 V26 A14 14 0 0 1 18 26 Z", GOLD), path("M18 14 H8 C8 26 14 30 20 30 M46 14 H56 C56 26 50 30 44 30", stroke=GOLD, sw=4),
                         rect(28, 38, 8, 10, GOLD_DARK), rect(18, 48, 28, 8, GOLD_DARK, 2), path("M26 14 V24", stroke=WHITE, sw=3, opacity=0.6)])
    icon("icon Level", [path("M32 4 L56 14 V32 C56 46 44 56 32 60 C20 56 8 46 8 32 V14 Z", BLUE, INK, 2),
                        path("M20 28 L32 20 L44 28 M20 40 L32 32 L44 40", stroke=WHITE, sw=5)])
    icon("icon Gold (0)", [circle(22, 44, 14, GOLD_DARK), circle(22, 42, 14, GOLD), circle(42, 46, 14, GOLD_DARK), circle(42, 44, 14, GOLD),
                           circle(32, 26, 14, GOLD_DARK), circle(32, 24, 14, GOLD), poly(star_points(32, 24, 7, 3), GOLD_DARK)])
    def barrel(x, y, s):
        return [rect(x, y, 20 * s, 28 * s, OIL, 4 * s, ACCENT, 2), path("M%s %s H%s M%s %s H%s" % (
            fmt(x), fmt(y + 9 * s), fmt(x + 20 * s), fmt(x), fmt(y + 19 * s), fmt(x + 20 * s)), stroke=ACCENT, sw=2, cap="butt")]
    # Oil packs, smallest to largest, "icon Oil (0)" to "icon Oil (4)".
    icon("icon Oil (0)", [rect(20, 22, 24, 34, OIL, 5, ACCENT, 3), rect(27, 12, 10, 10, ACCENT, 2),
                          path("M26 34 H38", stroke=ACCENT, sw=3)])
    icon("icon Oil (1)", [path("M12 16 H40 L52 28 V58 H12 Z", OIL, ACCENT, 3), rect(40, 8, 8, 10, ACCENT, 2),
                          path("M18 26 L34 50 M34 26 L18 50", stroke=ACCENT, sw=3)])
    icon("icon Oil (2)", barrel(14, 8, 1.8))
    icon("icon Oil (3)", barrel(4, 28, 1.0) + barrel(22, 28, 1.0) + barrel(40, 28, 1.0) + barrel(13, 2, 0.9) + barrel(32, 2, 0.9))
    icon("icon Oil (4)", [rect(6, 30, 52, 28, OIL, 4, ACCENT, 2), rect(12, 8, 10, 22, OIL, 2, ACCENT, 2),
                          rect(40, 16, 12, 14, OIL, 2, ACCENT, 2), path("M6 42 H58", stroke=ACCENT, sw=2, cap="butt"),
                          circle(17, 6, 4, MUTED, opacity=0.7)])
    icon("icon Engine Oil", [path("M10 28 H38 L56 16 L58 20 L44 34 V52 H10 Z", OIL, ACCENT, 3), rect(20, 20, 10, 8, ACCENT, 2),
                             path("M58 24 C58 30 54 30 54 34", stroke=ACCENT, sw=3)])
    icon("icon Tyre", [circle(32, 32, 28, TYRE), circle(32, 32, 16, RIM), circle(32, 32, 6, TYRE)] +
         [path("M%s %s L%s %s" % (fmt(32 + 22 * math.cos(math.radians(a))), fmt(32 + 22 * math.sin(math.radians(a))),
                                  fmt(32 + 28 * math.cos(math.radians(a))), fmt(32 + 28 * math.sin(math.radians(a)))),
               stroke=MUTED, sw=3, cap="butt") for a in range(0, 360, 30)])
    icon("icon Refill", [rect(10, 14, 28, 44, ACCENT, 4), rect(15, 20, 18, 12, WHITE, 2),
                         path("M38 24 H46 L52 32 V50 A4 4 0 0 1 44 50 V40", stroke=ACCENT, sw=4), rect(8, 54, 32, 6, ACCENT_DARK, 2)])
    colours = [RED, YELLOW, GREEN, BLUE, PURPLE, ACCENT, "#2BB5B5", "#E05AA5"]
    sectors = [path("M32 32 L%s %s %s Z" % (fmt(32 + 28 * math.cos(math.radians(k * 45 - 90))),
                                            fmt(32 + 28 * math.sin(math.radians(k * 45 - 90))),
                                            arc_path(32, 32, 28, k * 45 - 90, k * 45 - 45).split(" ", 2)[2]), colours[k])
               for k in range(8)]
    icon("icon spinwheel", sectors + [circle(32, 32, 28, "none", WHITE, 3), circle(32, 32, 6, WHITE),
                                      poly([(26, 0), (38, 0), (32, 12)], WHITE, INK, 1.5)])


# ---- wheel of fortune, decorations ----------------------------------------------------------

def wheel():
    colours = [RED, BLUE, GREEN, YELLOW, PURPLE, ACCENT, "#2BB5B5", "#E05AA5"]
    n = 8
    body = [circle(192, 192, 190, INK)]
    for k in range(n):
        a0, a1 = k * 360.0 / n - 90 - 180.0 / n, (k + 1) * 360.0 / n - 90 - 180.0 / n
        x0, y0 = 192 + 176 * math.cos(math.radians(a0)), 192 + 176 * math.sin(math.radians(a0))
        x1, y1 = 192 + 176 * math.cos(math.radians(a1)), 192 + 176 * math.sin(math.radians(a1))
        body.append(path("M192 192 L%s %s A176 176 0 0 1 %s %s Z" % (fmt(x0), fmt(y0), fmt(x1), fmt(y1)), colours[k]))
    for k in range(n * 2):
        a = math.radians(k * 360.0 / (2 * n) - 90)
        body.append(circle(192 + 183 * math.cos(a), 192 + 183 * math.sin(a), 4, WHITE if k % 2 else YELLOW))
    body.append(circle(192, 192, 176, "none", WHITE, 4))
    svg("Wheel", 384, 384, body)
    svg("Wheel Hub", 96, 96, [circle(48, 48, 44, PANEL, WHITE, 4), circle(48, 48, 16, ACCENT)])
    svg("Wheel Pointer", 64, 80, [poly([(8, 4), (56, 4), (32, 76)], ACCENT, WHITE, 4)])
    svg("Hollow", 128, 128, [circle(64, 64, 58, "none", WHITE, 10, opacity=0.35), circle(64, 64, 48, "none", WHITE, 4, opacity=0.6)])
    svg("Shine", 64, 64, [poly(star_points(32, 32, 30, 6, 4), WHITE, opacity=0.9)])
    svg("Gold Shine", 48, 48, [poly(star_points(24, 24, 22, 4, 4), "#FFF4C2")])
    svg("Button Shine", 32, 64, [poly([(12, 0), (32, 0), (20, 64), (0, 64)], WHITE, opacity=0.35)])
    svg("Phone", 96, 160, [rect(4, 4, 88, 152, INK, 14, WHITE, 4), rect(12, 20, 72, 116, PANEL, 4), circle(48, 146, 5, WHITE)])
    svg("Logo", 256, 128, [circle(64, 64, 52, INK), path(ring(64, 64, 52, 36), ACCENT, rule="evenodd"),
                           circle(192, 64, 52, INK), path(ring(192, 64, 52, 36), ACCENT, rule="evenodd"),
                           path("M64 64 L112 28 H160 L192 64 M112 28 L128 64 H160", stroke=WHITE, sw=10)])


# ---- class cards, mission pictures, bike icons ---------------------------------------------

CLASS_COLOURS = {"C": "#7A869E", "B": GREEN, "A": BLUE, "S": PURPLE, "SS": RED}


def grey(hex_colour):
    r, g, b = int(hex_colour[1:3], 16), int(hex_colour[3:5], 16), int(hex_colour[5:7], 16)
    y = int(round(0.299 * r + 0.587 * g + 0.114 * b))
    return "#%02X%02X%02X" % (y, y, y)


def class_cards():
    for cls, col in CLASS_COLOURS.items():
        for kind in ("Color", "BW"):
            c = col if kind == "Color" else grey(col)
            stripes = [poly([(104 + 32 * k, 0), (123 + 32 * k, 0), (75 + 32 * k, 144), (56 + 32 * k, 144)], WHITE, opacity=0.10)
                       for k in range(5)]
            svg("Class %s %s" % (cls, kind), 256, 144,
                [rect(1, 1, 254, 142, c, 16)] + stripes + [rect(1, 104, 254, 39, INK, 0, opacity=0.25),
                                                          rect(1, 1, 254, 142, "none", 16, WHITE if kind == "Color" else MUTED, 2)],
                (24, 24, 24, 24))


SCENES = {
    # scene number: (sky, far, near, ground, road, feature)
    1: ("#F4B183", "#9C6B5A", "#6E4A40", "#8C8C8C", "#3A3A40", "city"),
    2: ("#8FD3F4", "#3F7FB0", "#2D5F87", "#C9B28A", "#3A3A40", "sea"),
    3: ("#A8E0FF", "#7DBB5A", "#4F8F3A", "#6DAA45", "#3A3A40", "hills"),
    4: ("#BFE3F2", "#5B7C8E", "#24553A", "#2F6B45", "#3A3A40", "pines"),
    5: ("#F6C28B", "#C0583A", "#8E3B27", "#B5653F", "#4A3A36", "canyon"),
    6: ("#1E2A4A", "#2F3B66", "#1A223D", "#2A2F3F", "#2C2C34", "highway"),
    7: ("#F2A07B", "#5A4A4A", "#3A2E2E", "#4A3D38", "#2E2A2A", "volcano"),
    8: ("#9ED8F5", "#2E86C1", "#6B8E4E", "#7FA05A", "#3A3A40", "cliff"),
}


def mission_pictures():
    w, h = 256, 144
    for scene, (sky, far, near, ground, road, feat) in SCENES.items():
        body = [rect(0, 0, w, h, sky)]
        if feat == "city":
            for k, (x, bh) in enumerate(((8, 50), (40, 70), (70, 44), (100, 82), (138, 58), (170, 74), (206, 48), (232, 64))):
                body.append(rect(x, 96 - bh, 28, bh, far if k % 2 else near))
        elif feat == "sea":
            body += [rect(0, 70, w, 30, far), poly([(150, 70), (170, 36), (176, 70)], WHITE, opacity=0.9),
                     rect(30, 54, 60, 16, near), rect(40, 44, 20, 10, near)]
        elif feat == "hills":
            body += [path("M0 80 C60 40 110 60 160 70 C200 50 230 52 256 62 V110 H0 Z", far),
                     path("M0 96 C80 70 160 90 256 80 V120 H0 Z", near)]
        elif feat == "pines":
            body += [poly([(0, 90), (60, 30), (120, 80), (180, 24), (256, 86), (256, 110), (0, 110)], far),
                     poly([(150, 40), (180, 24), (205, 44)], WHITE, opacity=0.9)]
            for x in range(6, 256, 22):
                body.append(poly([(x, 100), (x + 9, 66), (x + 18, 100)], near))
        elif feat == "canyon":
            body += [poly([(0, 20), (50, 26), (80, 110), (0, 110)], far), poly([(256, 30), (200, 34), (176, 110), (256, 110)], far),
                     poly([(0, 60), (40, 64), (60, 110), (0, 110)], near), poly([(256, 70), (216, 72), (200, 110), (256, 110)], near)]
        elif feat == "highway":
            body += [circle(210, 28, 12, "#F2F2D0")]
            for k, (x, bh) in enumerate(((4, 40), (30, 62), (62, 36), (92, 70), (126, 50), (160, 66), (196, 42), (226, 58))):
                body.append(rect(x, 96 - bh, 26, bh, far))
                for wy in range(96 - bh + 6, 92, 10):
                    body.append(rect(x + 6, wy, 4, 4, YELLOW, opacity=0.8))
                    body.append(rect(x + 16, wy, 4, 4, YELLOW, opacity=0.5))
        elif feat == "volcano":
            body += [poly([(30, 110), (110, 30), (140, 30), (226, 110)], far), poly([(110, 30), (125, 44), (140, 30)], RED),
                     circle(120, 16, 10, "#8A8A8A", opacity=0.6), circle(136, 8, 8, "#8A8A8A", opacity=0.5)]
        elif feat == "cliff":
            body += [rect(0, 60, w, 50, far), poly([(120, 110), (150, 54), (256, 50), (256, 110)], near)]
        body += [rect(0, 96, w, 48, ground),
                 path("M40 144 C90 120 150 110 150 96 L162 96 C166 112 140 124 120 144 Z", road),
                 path("M82 144 C112 126 150 112 156 98", stroke=WHITE, sw=2, opacity=0.8)]
        svg("Mission (%d)" % scene, w, h, body)
    svg("Mission (0)", w, h, [rect(0, 0, w, h, "#3A4460"), rect(0, 96, w, 48, "#4A5578"),
                              path("M40 144 C90 120 150 110 150 96 L162 96 C166 112 140 124 120 144 Z", "#2A3145")])
    svg("Mission (-1)", w, h, [rect(0, 0, w, h, RAISED), path("M128 40 A16 16 0 1 1 144 60 C136 66 128 70 128 82", stroke=MUTED, sw=10),
                               circle(128, 102, 6, MUTED)])


# Bike side views for "icon Bike (SprNo)": (body colour, trim colour, fairing kind).
BIKES = [
    ("#E5484D", WHITE, "naked"),    # 0  Sparrow 250
    ("#3E8EF7", WHITE, "sport"),    # 1  Vortex 850
    ("#30A46C", INK, "sport"),      # 2  Arrow 300 RS
    ("#FFC53D", INK, "naked"),      # 3  Marlin 600
    ("#1F2433", "#FF8A1F", "hyper"),  # 4  Kraken 1200 X
    ("#8E4EC6", WHITE, "touring"),  # 5  Meridian 900 GT
    ("#141824", "#FFC53D", "hyper"),  # 6  Eclipse 1300 Hyper
    ("#FF8A1F", INK, "naked"),      # 7  Kestrel 300
    ("#2BB5B5", WHITE, "sport"),    # 8  Cobalt 600 S
    ("#F2F4F8", "#E5484D", "sport"),  # 9  Tempest 1000 RR
    ("#C0A062", INK, "touring"),    # 10 Aurora 950 Edition
    ("#4A5578", "#30A46C", "naked"),  # 11 Onyx 675 R
    ("#D9263C", "#141824", "hyper"),  # 12 Falchion 1000 R
]


def bike_body(colour, trim, kind):
    """A side view facing right: rear wheel left, front wheel right."""
    w, h = 192, 112
    engine_grey = "#5A6172"
    body = []
    for cx in (40, 152):
        body += [circle(cx, 82, 27, TYRE), circle(cx, 82, 18, RIM), circle(cx, 82, 7, TYRE)]
    body += [path("M40 82 L86 72", stroke=RIM, sw=8),            # swing arm
             path("M152 82 L130 36", stroke=RIM, sw=7),          # fork
             rect(76, 56, 40, 28, engine_grey, 6),              # engine
             path("M96 84 C80 94 60 90 44 70", stroke="#9AA3B5", sw=6)]  # exhaust
    if kind == "naked":
        body += [path("M28 50 L74 44 L76 56 L34 58 Z", colour),                 # tail
                 path("M74 40 L110 34 L126 46 L110 60 L80 60 Z", colour),       # tank
                 path("M36 46 L76 40", stroke=INK, sw=7),                       # seat
                 path("M118 30 H142", stroke=INK, sw=5),                        # bars
                 circle(140, 46, 9, trim), circle(140, 46, 4, INK),             # headlight
                 path("M84 46 L108 42", stroke=trim, sw=3)]
    elif kind == "touring":
        body += [rect(12, 48, 34, 26, colour, 6), path("M12 58 H46", stroke=INK, sw=2),           # pannier
                 path("M30 48 L70 42 L104 34 L130 30 L160 50 L150 66 L120 76 L84 76 L70 62 L40 60 Z", colour),
                 path("M36 42 L80 36", stroke=INK, sw=8),
                 poly([(124, 30), (136, 8), (144, 12), (138, 36)], INK, opacity=0.85),          # tall screen
                 path("M80 56 L140 50", stroke=trim, sw=4)]
    else:
        nose = 166 if kind == "hyper" else 160
        body += [path("M20 44 L52 44 L84 36 L108 32 L126 26 L%d 52 L150 66 L120 78 L86 78 L70 62 L40 58 Z" % nose, colour),
                 path("M40 42 L74 38", stroke=INK, sw=7),
                 poly([(118, 28), (134, 20), (142, 34)], INK, opacity=0.85),
                 path("M84 60 L146 52", stroke=trim, sw=4)]
        if kind == "hyper":
            body += [poly([(126, 56), (144, 50), (140, 60)], trim), path("M24 46 L48 46", stroke=trim, sw=3)]
        else:
            body += [circle(96, 48, 6, trim)]
    return w, h, body


def bike_icons():
    for i, (colour, trim, kind) in enumerate(BIKES):
        w, h, body = bike_body(colour, trim, kind)
        svg("icon Bike (%d)" % i, w, h, body)
    w, h, body = bike_body(MUTED, PANEL, "sport")
    svg("icon Bike (-1)", w, h, body + [circle(96, 40, 20, INK, opacity=0.8),
                                        path("M90 34 A6 6 0 1 1 98 40 C96 42 96 44 96 47", stroke=WHITE, sw=4), circle(96, 53, 2.5, WHITE)])


def build():
    SPRITES.clear()
    sliced_frames()
    bars()
    hud()
    icons()
    wheel()
    class_cards()
    mission_pictures()
    bike_icons()
    return SPRITES


def main(argv):
    sprites = build()
    names = "".join(n + "\n" for n in sorted(sprites))
    files = {n + ".svg": text for n, text in sprites.items()}
    files["names.txt"] = names
    if "--verify" in argv:
        bad = []
        for fname, text in files.items():
            p = os.path.join(OUT, fname)
            if not os.path.exists(p) or open(p, encoding="utf-8").read() != text:
                bad.append(fname)
        extra = [f for f in os.listdir(OUT) if f.endswith(".svg") and f not in files]
        for f in bad:
            print("out of date: " + f)
        for f in extra:
            print("not generated: " + f)
        return 1 if bad or extra else 0
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        if f.endswith(".svg") and f not in files:
            os.remove(os.path.join(OUT, f))
    for fname, text in files.items():
        with open(os.path.join(OUT, fname), "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
    print("%d sprites written to %s" % (len(sprites), os.path.relpath(OUT, ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Draws Havenlicht's pictures with ImageMagick; scripts/make-artwork runs it.

Every picture is built from ImageMagick drawing primitives and seeded noise, so
the same tools give the same bytes on every run. Usage: artwork.py OUT_DIR
(with ARTWORK_KEEP=DIR set, the intermediate layers and drawings stay in DIR).

Each picture is drawn twice: at its size for 96 dpi ("intro.jpg") and again
at twice that size ("intro-2x.jpg"), for display scales above 100 %. The
twice-size drawing is drawn, not enlarged: every coordinate, line width, blur
and font size is doubled, and its noise has twice the resolution.
"""

import math
import os
import random
import subprocess
import sys
import tempfile

CONVERT = "/usr/bin/convert"
FONTS = "/usr/share/fonts/opentype/urw-base35/"
SCRIPT_FONT = FONTS + "Z003-MediumItalic.otf"
SERIF_BOLD = FONTS + "C059-Bold.otf"
# The twice-size pictures take four times the pixels: at quality 90 without
# chroma subsampling they would put the program file over 1 MiB. At that size
# halved colour resolution and quality 80 are not to be seen.
JPEG_1X = ["-strip", "-interlace", "none", "-sampling-factor", "1x1", "-quality", "90"]
JPEG_2X = ["-strip", "-interlace", "none", "-sampling-factor", "2x2", "-quality", "80"]

S = 1  # the drawing scale: 1 for 96 dpi, 2 for the twice-size pictures


def px(v):
    """A length given in 96-dpi pixels, at the drawing scale."""
    return v * S if S != 1 else v


def dim(w, h):
    return f"{px(w)}x{px(h)}"


def sigma(v, angle=None):
    """A blur radius, for -blur and -motion-blur, at the drawing scale."""
    return f"0x{px(v)}" + (f"+{angle}" if angle is not None else "")


def at_scale(drawing):
    """Drawing commands in 96-dpi coordinates, drawn at the drawing scale."""
    return drawing if S == 1 else f"affine {S},0,0,{S},0,0\n" + drawing


def fx_xy():
    """The pixel column and row for -fx, in 96-dpi pixels."""
    return ("i", "j") if S == 1 else (f"(i/{S})", f"(j/{S})")


def jpeg():
    return JPEG_1X if S == 1 else JPEG_2X


def art_name(base, ext):
    return base + ("" if S == 1 else f"-{S}x") + ext

# Palette: iron-gall ink, walnut, sealing wax, brass, sea.
INK = "#2b1b10"
INK_SOFT = "#5b3f26"
WAX = "#9c1f1a"
WAX_DARK = "#5e0e0c"
WAX_LIGHT = "#d2473a"
BRASS = "#c9a14c"
BRASS_LIGHT = "#f0d58a"

work = ""


def im(*args):
    run = subprocess.run([CONVERT, "-limit", "thread", "1", *map(str, args)],
                         capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"convert failed: {run.stderr.strip()[:500]}")


def tmp(name):
    return os.path.join(work, name)


def mvg(name, text):
    """Drawing commands for -draw; kept in the work folder for inspection.

    The system's ImageMagick policy forbids reading them back with -draw @file.
    """
    text = at_scale(text)
    with open(tmp(name + ".mvg"), "w") as f:
        f.write(text)
    return text


def pts(points):
    return " ".join(f"{x:.2f},{y:.2f}" for x, y in points)


def line_path(points):
    """An open line through the points (ImageMagick 6 misparses long polylines)."""
    first, *rest = points
    return f"path 'M {first[0]:.2f},{first[1]:.2f} L {pts(rest)}'"


def parchment(name, w, h, seed, dark, light, edge, power=2.4):
    """Mottled paper with fibres, darkening towards its edges."""
    out = tmp(name + ".png")
    im("-size", dim(w, h), "-seed", seed, "plasma:fractal", "-colorspace", "Gray",
       "-blur", sigma(2), "-auto-level",
       "(", "-size", dim(w, h), "xc:gray50", "-seed", seed + 1, "-attenuate", "1.5",
       "+noise", "Gaussian", "-colorspace", "Gray", "-motion-blur", sigma(7, 12), ")",
       "-compose", "SoftLight", "-composite",
       "(", "-size", dim(w, h), "xc:gray50", "-seed", seed + 2, "-attenuate", "0.6",
       "+noise", "Gaussian", "-colorspace", "Gray", "-blur", sigma(0.4), ")",
       "-compose", "SoftLight", "-composite",
       "-auto-level", "+level-colors", f"{dark},{light}",
       "(", "-size", dim(w, h), "xc:", "-fx",
       f"dx=2*i/w-1;dy=2*j/h-1;1-pow(hypot(dx,dy)/sqrt(2),{power})",
       "+level-colors", f"{edge},white", ")",
       "-compose", "Multiply", "-composite", out)
    return out


# ---------------------------------------------------------------- wood frame

FRAME_W, FRAME_H = 296, 375
# The briefing panel sits exactly in the frame's opening.
OPEN_L, OPEN_T, OPEN_R, OPEN_B = 15, 21, 272, 355


def wood(name, w, h, seed, vertical):
    """Walnut with its grain running along the longer side of a frame bar."""
    out = tmp(name + ".png")
    size = dim(h, w) if vertical else dim(w, h)
    args = ["-size", size, "xc:gray50", "-seed", seed, "-attenuate", "3",
            "+noise", "Gaussian", "-colorspace", "Gray", "-motion-blur", sigma(30, 0),
            "-motion-blur", sigma(30, 180), "-auto-level", "-sigmoidal-contrast", "4x50%",
            "(", "-size", size, "-seed", seed + 1, "plasma:fractal", "-colorspace", "Gray",
            "-blur", sigma(6), "-auto-level", ")",
            "-compose", "SoftLight", "-composite",
            "+level-colors", "#1c110a,#5c3b22"]
    if vertical:
        args += ["-rotate", "90"]
    im(*args, out)
    return out


def frame():
    """The dark walnut frame around the ship picture and the briefing panel."""
    across = wood("wood_h", FRAME_W, FRAME_H, 41, False)
    down = wood("wood_v", FRAME_W, FRAME_H, 43, True)
    W, H = FRAME_W, FRAME_H
    mitre = mvg("frame_mask", f"""
fill white
polygon 0,0 {W},0 {OPEN_R},{OPEN_T} {OPEN_L},{OPEN_T}
polygon 0,{H} {W},{H} {OPEN_R},{OPEN_B} {OPEN_L},{OPEN_B}
""")
    g = 3  # gold fillet, this far inside the opening's edge
    detail = mvg("frame_detail", f"""
stroke-linecap round
fill none
stroke #00000080 stroke-width 1
line 0.5,0.5 {OPEN_L},{OPEN_T}
line {W - 0.5},0.5 {OPEN_R},{OPEN_T}
line 0.5,{H - 0.5} {OPEN_L},{OPEN_B}
line {W - 0.5},{H - 0.5} {OPEN_R},{OPEN_B}
stroke #a07a5060 stroke-width 1
line 0,0.5 {W},0.5
line 0.5,0 0.5,{H}
stroke #00000090
line 0,{H - 0.5} {W},{H - 0.5}
line {W - 0.5},0 {W - 0.5},{H}
stroke {BRASS} stroke-width 1.2
rectangle {OPEN_L - g - 0.5},{OPEN_T - g - 0.5} {OPEN_R + g - 0.5},{OPEN_B + g - 0.5}
stroke #00000070 stroke-width 1
rectangle {OPEN_L - g - 1.7},{OPEN_T - g - 1.7} {OPEN_R + g + 0.7},{OPEN_B + g + 0.7}
stroke #000000a0 stroke-width 2
rectangle {OPEN_L - 1},{OPEN_T - 1} {OPEN_R},{OPEN_B}
""")
    studs = []
    for x, y in ((7, 10), (W - 11, 10), (7, H - 10), (W - 11, H - 10)):
        studs.append(f"fill #00000080 circle {x + 0.8},{y + 0.8} {x + 0.8},{y + 3.6}")
        studs.append(f"fill {BRASS} circle {x},{y} {x},{y + 2.8}")
        studs.append(f"fill {BRASS_LIGHT} circle {x - 0.8},{y - 0.8} {x - 0.8},{y + 0.3}")
    rivets = mvg("frame_studs", "\n".join(studs))
    out = tmp("frame.png")
    im(down, across,
       "(", "-size", dim(W, H), "xc:black", "-draw", mitre, ")",
       "-compose", "Over", "-composite",
       "-draw", detail, "-draw", rivets,
       "(", "-size", dim(W, H), "xc:white", "-fill", "black",
       "-draw", at_scale(f"rectangle {OPEN_L},{OPEN_T} {OPEN_R - 1 / S},{OPEN_B - 1 / S}"), ")",
       "-alpha", "off", "-compose", "CopyOpacity", "-composite", out)
    return out


# ------------------------------------------------------------ main background

MAIN_W, MAIN_H = 675, 375
FRAME_X = 379


def banner():
    """The paper ribbon that carries the campaign name."""
    L, R, T, B = 28, 357, 38, 80
    mid = (L + R) / 2

    def mirror(points):
        return [(2 * mid - x, y) for x, y in points]

    tail = [(L + 16, 50), (8, 50), (20, 69), (8, 89), (L + 16, 89)]
    fold = [(L, B - 1), (L + 16, B - 1), (L + 16, 89)]
    body = (f"M {L},{T + 2} C {L + 100},{T - 4} {R - 100},{T - 4} {R},{T + 2} "
            f"L {R},{B} C {R - 100},{B - 6} {L + 100},{B - 6} {L},{B} Z")
    inner = (f"M {L + 5},{T + 6} C {L + 100},{T + 0.5} {R - 100},{T + 0.5} {R - 5},{T + 6} "
             f"L {R - 5},{B - 4} C {R - 100},{B - 9.5} {L + 100},{B - 9.5} {L + 5},{B - 4} Z")
    return mvg("banner", f"""
stroke-linejoin round
push graphic-context
  fill #0000002c stroke none
  translate 2,3
  polygon {pts(tail)}
  polygon {pts(mirror(tail))}
  path '{body}'
pop graphic-context
stroke {INK} stroke-width 1.2
fill #d9c193
polygon {pts(tail)}
polygon {pts(mirror(tail))}
fill #8e7048
polygon {pts(fold)}
polygon {pts(mirror(fold))}
fill #f6ecd2
path '{body}'
fill none stroke #8e7048 stroke-width 0.8
path '{inner}'
""")


def rhumb_lines(cx, cy):
    """Compass lines of a sea chart, radiating from one point."""
    lines = ["fill none stroke-width 0.7"]
    colours = ["#7a2e1c60", "#3d5b3a50", "#4a3a2450"]
    for k in range(32):
        a = math.radians(k * 11.25)
        colour = colours[0] if k % 4 == 0 else colours[1] if k % 2 == 0 else colours[2]
        x, y = cx + 900 * math.cos(a), cy + 900 * math.sin(a)
        lines.append(f"stroke {colour} line {cx},{cy} {x:.2f},{y:.2f}")
    return mvg("rhumbs", "\n".join(lines))


def compass_rose(cx, cy, r, name):
    """A small chart compass: eight points, the main ones half shaded."""
    parts = ["stroke-linejoin miter", f"fill none stroke {INK} stroke-width 0.8",
             f"circle {cx},{cy} {cx + r * 0.62:.2f},{cy}",
             f"circle {cx},{cy} {cx + r * 0.70:.2f},{cy}"]
    for k in range(8):
        a = math.radians(k * 45 - 90)
        length = r if k % 2 == 0 else r * 0.62
        width = r * (0.20 if k % 2 == 0 else 0.16)
        tip = (cx + length * math.cos(a), cy + length * math.sin(a))
        left = (cx + width * math.cos(a - math.pi / 2), cy + width * math.sin(a - math.pi / 2))
        right = (cx + width * math.cos(a + math.pi / 2), cy + width * math.sin(a + math.pi / 2))
        dark = WAX if k == 0 else INK
        parts.append(f"stroke {INK} stroke-width 0.6 fill {dark} polygon {pts([(cx, cy), tip, left])}")
        parts.append(f"fill #f4e6c4 polygon {pts([(cx, cy), tip, right])}")
    parts.append(f"fill {BRASS} stroke {INK} stroke-width 0.6 circle {cx},{cy} {cx + 1.8},{cy}")
    return mvg(name, "\n".join(parts))


def ink_wash(w, h, seed):
    """Mask of the dark wash under the white labels: a brushed, bleeding edge."""
    top = 120
    out = tmp("wash_mask.png")
    im("-size", dim(w, h), "xc:black", "-fill", "white",
       "-draw", at_scale(f"roundrectangle 3,{top} {w + 20},{h + 20} 10,10"),
       "(", "-size", dim(w, h), "-seed", seed, "plasma:fractal", "-colorspace", "Gray",
       "-blur", sigma(3), "-auto-level", ")",
       "-define", f"compose:args={dim(7, 7)}", "-compose", "Displace", "-composite", "-alpha", "off",
       "-blur", sigma(1.1), "-level", "30%,70%", "-blur", sigma(0.6), out)
    return out


def textured(layer, name, seed, dark, light):
    """Multiplies a drawn layer by a faint paper grain, keeping its outline."""
    w, h = (int(v) for v in subprocess.run(
        [CONVERT, layer, "-format", "%w %h", "info:"], check=True,
        capture_output=True, text=True).stdout.split())
    grain = parchment(name + "_grain", w // S, h // S, seed, dark, light, "white")
    out = tmp(name + ".png")
    im(layer, grain, "-compose", "Multiply", "-composite",
       "(", layer, "-alpha", "extract", ")", "-alpha", "off",
       "-compose", "CopyOpacity", "-composite", out)
    return out


def ledger_rules():
    """Faint brass rules between the five scene rows."""
    rules = ["fill none stroke-width 0.8 stroke #c9a14c48"]
    for n in range(1, 5):
        y = 136 + 32 * n - 3.5
        rules.append(f"line 84,{y} 344,{y}")
    return mvg("ledger", "\n".join(rules))


def main_background(out_dir, panel_art, frame_art):
    W, H = MAIN_W, MAIN_H
    paper = parchment("main_paper", W, H, 7, "#bf9a5e", "#f5e9cc", "#8a6236")
    ww = FRAME_X + 6
    wash = ink_wash(ww, H, 5)
    density = tmp("wash_density.png")
    # Uneven, brushed ink: darkest where the white names and captions sit.
    im("-size", dim(ww, H), "-seed", 17, "plasma:fractal", "-colorspace", "Gray",
       "-blur", sigma(8), "-auto-level",
       "(", "-size", dim(ww, H), "xc:gray50", "-seed", 18, "-attenuate", "2",
       "+noise", "Gaussian", "-colorspace", "Gray", "-motion-blur", sigma(25, 3), ")",
       "-compose", "SoftLight", "-composite",
       "+level-colors", "#36230f,#553a22", density)
    rim = tmp("wash_rim.png")
    # Ink pools along the edge of a wash and dries darker there.
    im(wash, "(", "+clone", "-blur", sigma(3), ")", "-fx", "max(0,u-v)",
       "-level", "0,35%", "-negate", "+level-colors", "#5a3c22,white", rim)
    ribbon = tmp("banner_plain.png")
    im("-size", dim(FRAME_X, 100), "xc:none", "-draw", banner(), ribbon)
    ribbon = textured(ribbon, "banner", 23, "#d8c7a2", "#ffffff")
    body = tmp("main_body.png")
    im(paper,
       "-draw", rhumb_lines(192, 101),
       "(", density, "(", wash, ")", "-alpha", "off", "-compose", "CopyOpacity", "-composite",
       "-background", "white", "-alpha", "remove", ")",
       "-compose", "Multiply", "-composite",
       rim, "-compose", "Multiply", "-composite",
       "-draw", ledger_rules(),
       "-draw", compass_rose(192, 101, 14, "main_rose"),
       ribbon, "-compose", "Over", "-composite",
       body)
    shadow = tmp("frame_shadow.png")
    im("-size", dim(W, H), "xc:white",
       "-fill", "#5a4028", "-draw", at_scale(f"rectangle {FRAME_X - 2},0 {W},{H}"),
       "-blur", sigma(4), shadow)
    im(body, shadow, "-compose", "Multiply", "-composite",
       panel_art, "-geometry", f"+{px(FRAME_X + OPEN_L)}+{px(OPEN_T)}", "-compose", "Over", "-composite",
       frame_art, "-geometry", f"+{px(FRAME_X)}+0", "-compose", "Over", "-composite",
       *jpeg(), os.path.join(out_dir, art_name("parchment", ".jpg")))


# ------------------------------------------------------------------ the panel

PANEL_W, PANEL_H = 259, 334


def panel(out_dir):
    """Calm, warm leather-toned parchment under the white briefing text."""
    art = parchment("panel_paper", PANEL_W, PANEL_H, 31, "#7d5634", "#9a7048", "#5c3c20", 2.0)
    out = os.path.join(out_dir, art_name("panel", ".jpg"))
    im(art, *jpeg(), out)
    return art


# ------------------------------------------------------------------- the ship

def wobbly_circle(cx, cy, r, seed, amount, steps=48):
    """A hand-poured circle, as wax spreads."""
    rnd = random.Random(seed)
    phases = [rnd.uniform(0, 2 * math.pi) for _ in range(3)]
    ring = []
    for k in range(steps):
        a = 2 * math.pi * k / steps
        d = r * (1 + amount * (0.5 * math.sin(3 * a + phases[0]) + 0.3 * math.sin(5 * a + phases[1])
                               + 0.2 * math.sin(7 * a + phases[2])))
        ring.append((cx + d * math.cos(a), cy + d * math.sin(a)))
    return ring


def arc(cx, cy, r, start, end, steps=16):
    """Points along a circular arc; angles in degrees, clockwise on screen."""
    return [(cx + r * math.cos(math.radians(start + (end - start) * k / steps)),
             cy + r * math.sin(math.radians(start + (end - start) * k / steps)))
            for k in range(steps + 1)]


def wax_seal(cx, cy, r, seed, emblem):
    """Sealing wax with a raised rim around a pressed centre holding the emblem."""
    inner = r * 0.64
    return "\n".join([
        "stroke-linecap round",
        f"fill #00000050 stroke none polygon {pts(wobbly_circle(cx + r * 0.08, cy + r * 0.1, r, seed, 0.07))}",
        f"fill {WAX_DARK} polygon {pts(wobbly_circle(cx, cy, r, seed, 0.07))}",
        f"fill {WAX} polygon {pts(wobbly_circle(cx - r * 0.04, cy - r * 0.05, r * 0.93, seed, 0.07))}",
        f"fill none stroke {WAX_LIGHT} stroke-width {r * 0.07:.2f} "
        + line_path(arc(cx, cy, r * 0.8, 160, 280)),
        f"fill #861713 stroke none circle {cx},{cy} {cx + inner:.2f},{cy}",
        f"fill none stroke {WAX_DARK} stroke-width {r * 0.07:.2f} "
        + line_path(arc(cx, cy, inner, 150, 300)),
        f"stroke {WAX_LIGHT} stroke-width {r * 0.05:.2f} "
        + line_path(arc(cx, cy, inner, -30, 120)),
        f"fill #ffffff38 stroke none ellipse {cx - r * 0.5:.2f},{cy - r * 0.55:.2f} {r * 0.16:.2f},{r * 0.08:.2f} 0,360",
        emblem,
    ])


def seal_letter(cx, cy, size, letter):
    """A letter standing in relief on wax, lit from the upper left."""
    d = size * 0.035
    base = cy + size * 0.35
    return "\n".join([
        f"font '{SERIF_BOLD}' font-size {size} text-anchor middle stroke none",
        f"fill {WAX_DARK} text {cx + d:.2f},{base + d:.2f} '{letter}'",
        f"fill {WAX_LIGHT} text {cx - d:.2f},{base - d:.2f} '{letter}'",
        f"fill {WAX} text {cx},{base:.2f} '{letter}'",
    ])


def square_sail(cx, top, top_w, foot, foot_w, belly):
    """A billowing square sail below its yard, shaded on its lee side."""
    tl, tr = (cx - top_w / 2, top), (cx + top_w / 2, top)
    bl, br = (cx - foot_w / 2, foot), (cx + foot_w / 2, foot)
    side = belly * 0.6
    shape = (f"M {tl[0]:.2f},{tl[1]:.2f} L {tr[0]:.2f},{tr[1]:.2f} "
             f"Q {tr[0] + side:.2f},{(top + foot) / 2:.2f} {br[0]:.2f},{br[1]:.2f} "
             f"Q {cx:.2f},{foot + belly:.2f} {bl[0]:.2f},{bl[1]:.2f} "
             f"Q {tl[0] - side:.2f},{(top + foot) / 2:.2f} {tl[0]:.2f},{tl[1]:.2f} Z")
    lee = (f"M {cx + top_w * 0.18:.2f},{top:.2f} L {tr[0]:.2f},{tr[1]:.2f} "
           f"Q {tr[0] + side:.2f},{(top + foot) / 2:.2f} {br[0]:.2f},{br[1]:.2f} "
           f"Q {cx + foot_w * 0.3:.2f},{foot + belly * 0.9:.2f} {cx + foot_w * 0.05:.2f},{foot + belly * 0.75:.2f} "
           f"Q {cx + foot_w * 0.3:.2f},{(top + foot) / 2:.2f} {cx + top_w * 0.18:.2f},{top:.2f} Z")
    seams = []
    for k in (-1, 0, 1):
        xt = cx + k * top_w / 4.2
        xb = cx + k * foot_w / 4.2
        seams.append(f"path 'M {xt:.2f},{top + 1:.2f} Q {xt + k * side * 0.5:.2f},{(top + foot) / 2:.2f} "
                     f"{xb:.2f},{foot + belly * (0.95 - 0.25 * abs(k)):.2f}'")
    yard = f"M {tl[0] - 3:.2f},{top:.2f} L {tr[0] + 3:.2f},{top:.2f}"
    return "\n".join([
        f"fill #f4e8c8 stroke none path '{shape}'",
        f"fill #b2915d70 path '{lee}'",
        "fill none stroke #8a6a4260 stroke-width 0.5", *seams,
        f"fill none stroke {INK} stroke-width 0.9 path '{shape}'",
        f"stroke {INK} stroke-width 2 stroke-linecap round path '{yard}'",
    ])


def pennant(x, y, length, seed, colours):
    """A long streamer flying before the wind, striped from the hoist."""
    rnd = random.Random(seed)
    phase = rnd.uniform(0, math.pi)
    upper, lower = [], []
    steps = 12
    for k in range(steps + 1):
        t = k / steps
        px = x - length * t
        wave = 2.2 * math.sin(phase + t * 5.5) * t
        half = 2.6 * (1 - t) + 0.3
        upper.append((px, y + wave - half))
        lower.append((px, y + wave + half))
    out = [f"fill {colours[0]} stroke {INK} stroke-width 0.6 polygon {pts(upper + lower[::-1])}"]
    for i, c in enumerate(colours[1:], 1):
        strip_u = [(px, py + (ly - py) * i / len(colours)) for (px, py), (lx, ly) in zip(upper, lower)]
        strip_l = [(px, py + (ly - py) * (i + 1) / len(colours)) for (px, py), (lx, ly) in zip(upper, lower)]
        out.append(f"fill {c} stroke none polygon {pts(strip_u + strip_l[::-1])}")
    out.append(f"fill none stroke {INK} stroke-width 0.6 polygon {pts(upper + lower[::-1])}")
    return "\n".join(out)


def ensign(x, y, w, h, seed):
    """The stern flag: red, white and blue, waving."""
    rnd = random.Random(seed)
    phase = rnd.uniform(0, math.pi)
    steps = 10

    def edge(level):
        return [(x - w * k / steps,
                 y + level + 2.5 * math.sin(phase + k / steps * 4.2) * k / steps)
                for k in range(steps + 1)]
    bands = [edge(h * i / 3) for i in range(4)]
    out = []
    for colour, (a, b) in zip(("#a8322a", "#f2ead6", "#2d4e7e"), zip(bands, bands[1:])):
        out.append(f"fill {colour} stroke none polygon {pts(a + b[::-1])}")
    out.append(f"fill none stroke {INK} stroke-width 0.7 polygon {pts(bands[0] + bands[3][::-1])}")
    return "\n".join(out)


def waves(y0, y1, seed, width):
    """Rows of curling waves, larger towards the viewer, each row a shade
    deeper than the one behind it."""
    rnd = random.Random(seed)
    out = []
    y, row = y0, 0
    while y < y1:
        spacing = 22 + row * 5
        amp = 2.2 + row * 0.9
        x = -rnd.uniform(0, spacing)
        path = [f"M {x:.2f},{y:.2f}"]
        glints = []
        while x < width + spacing:
            h = amp * rnd.uniform(0.8, 1.2)
            path.append(f"q {spacing * 0.35:.2f},{-2 * h:.2f} {spacing * 0.6:.2f},{-h * 0.6:.2f} "
                        f"q {-spacing * 0.05:.2f},{h * 0.7:.2f} {-spacing * 0.12:.2f},{h * 0.9:.2f} "
                        f"q {spacing * 0.25:.2f},{h * 0.4:.2f} {spacing * 0.52:.2f},{-h * 0.3:.2f}")
            glints.append(f"path 'M {x + spacing * 0.22:.2f},{y - h * 0.55:.2f} "
                          f"q {spacing * 0.12:.2f},{-h * 0.6:.2f} {spacing * 0.3:.2f},{-h * 0.75:.2f}'")
            x += spacing
        line = " ".join(path)
        out.append(f"fill #1d3c4626 stroke none path '{line} L {x:.2f},{y1 + 20:.2f} L -40,{y1 + 20:.2f} Z'")
        out.append(f"fill none stroke #f4ecd4b0 stroke-width {0.5 + row * 0.1:.2f}")
        out += glints
        out.append(f"stroke {INK} stroke-width {0.6 + row * 0.12:.2f} path '{line}'")
        row += 1
        y += 7 + row * 2.2
    return "\n".join(out)


def ship_drawing():
    """The fluyt under full sail, in ink and watercolour, on the frame's opening."""
    hull = ("M 50,246 Q 90,254 120,256 Q 165,256 200,245 L 212,233 L 240,224 "
            "L 244,228 Q 240,250 236,262 Q 233,280 226,292 L 80,294 "
            "Q 60,290 53,275 Q 48,262 50,246 Z")
    wale1 = "M 52,262 Q 120,272 236,258 L 236,263 Q 120,277 53,267 Z"
    wale2 = "M 56,276 Q 130,285 232,274 L 231,278 Q 130,289 58,280 Z"
    rail = "M 50,246 Q 90,254 120,256 Q 165,256 200,245 L 212,233 L 240,224"
    parts = ["stroke-linejoin round stroke-linecap round"]
    # A distant shore with the harbour light.
    parts += [
        f"fill #8a9a7a70 stroke {INK_SOFT} stroke-width 0.6 "
        "path 'M 0,262 Q 20,254 40,256 Q 60,250 75,258 L 75,266 L 0,266 Z'",
        f"fill #efe2c0 stroke {INK_SOFT} stroke-width 0.6 polygon 26,244 30,244 31,256 25,256",
        f"fill {WAX} stroke none polygon 26,248 30,248 30.4,251 25.6,251",
        "fill #f6d77a90 polygon 28,244 0,236 0,241",
        f"fill {INK_SOFT} stroke none polygon 25.5,244 30.5,244 28,240",
    ]
    # Birds and a cloud.
    for bx, by, s in ((60, 52, 4), (72, 60, 3), (50, 66, 3.2)):
        parts.append(f"fill none stroke {INK_SOFT} stroke-width 0.7 "
                     f"path 'M {bx - s},{by} q {s / 2},{-s / 2} {s},0 q {s / 2},{-s / 2} {s},0'")
    parts.append(f"fill #ffffff40 stroke {INK_SOFT} stroke-width 0.6 "
                 "path 'M 24,112 q 4,-10 14,-7 q 6,-9 16,-3 q 10,-4 13,5 q 7,1 6,5 Z'")
    # The horizon.
    parts.append(f"fill none stroke {INK_SOFT} stroke-width 0.6 line 0,264.5 296,264.5")
    # Masts, stays and shrouds behind the sails.
    masts = [(88, 250, 74), (146, 252, 48), (206, 238, 104)]
    for x, foot, head in masts:
        parts.append(f"fill #4a2f1b stroke {INK} stroke-width 0.6 "
                     f"polygon {x - 1.8},{foot} {x + 1.8},{foot} {x + 0.7},{head} {x - 0.7},{head}")
    parts.append(f"fill none stroke {INK} stroke-width 0.5")
    parts += ["line 88,80 24,204", "line 146,56 88,100", "line 146,150 92,172",
              "line 206,110 146,130", "line 88,180 40,214"]
    for x, foot, head in masts:
        for k in range(4):
            parts.append(f"line {x + 1},{head + 40 + k * 2} {x + 8 + k * 7},{foot - 2}")
    # Mizzen: a lateen sail, set behind the main.
    parts += [
        "fill #f4e8c8 stroke none path 'M 182,214 L 232,124 Q 238,178 230,224 Q 205,216 182,214 Z'",
        "fill #b2915d70 path 'M 214,156 L 232,124 Q 238,178 230,224 Q 222,218 216,210 Q 222,180 214,156 Z'",
        f"fill none stroke {INK} stroke-width 0.9 path 'M 182,214 L 232,124 Q 238,178 230,224 Q 205,216 182,214 Z'",
        f"stroke {INK} stroke-width 1.8 line 178,220 236,118",
        square_sail(206, 108, 22, 132, 28, 4),
    ]
    # Main and fore, three sails each, the fore standing in front.
    parts += [square_sail(146, 74, 46, 104, 54, 6),
              square_sail(146, 110, 62, 158, 72, 8),
              square_sail(146, 166, 76, 226, 84, 10),
              square_sail(88, 98, 38, 124, 44, 5),
              square_sail(88, 130, 52, 172, 60, 7),
              square_sail(88, 178, 64, 228, 70, 9)]
    # Fighting tops.
    for x, y, w in ((88, 176, 9), (88, 127, 7), (146, 163, 10), (146, 107, 8), (206, 132, 6)):
        parts.append(f"fill #4a2f1b stroke {INK} stroke-width 0.6 rectangle {x - w},{y - 1.5} {x + w},{y + 1.5}")
    # Bowsprit with its spritsail.
    parts += [f"fill none stroke {INK} stroke-width 2.4 line 60,248 22,204",
              square_sail(36, 214, 26, 236, 30, 4)]
    # The hull: walnut planks, ochre wales, gun ports, the stern gallery and its lantern.
    parts += [
        f"fill #5a3820 stroke {INK} stroke-width 1 path '{hull}'",
        "fill #7a5030a0 stroke none path 'M 52,250 Q 120,262 200,249 L 212,237 L 238,229 L 238,236 Q 120,270 53,256 Z'",
        f"fill {BRASS} stroke {INK} stroke-width 0.5 path '{wale1}'",
        f"fill #b08a3a stroke {INK} stroke-width 0.5 path '{wale2}'",
        f"fill none stroke {INK} stroke-width 1.2 path '{rail}'",
        "fill none stroke #00000040 stroke-width 0.5",
        "path 'M 54,284 Q 130,292 228,283'",
        "path 'M 60,289 Q 130,295 226,288'",
    ]
    for x in (92, 112, 132, 152, 172):
        y = 262 + 0.0009 * (x - 130) ** 2 * 3
        parts.append(f"fill #7d1c16 stroke {INK} stroke-width 0.5 rectangle {x},{y - 1} {x + 5},{y + 3}")
    parts += [
        f"fill #4a2f1b stroke {INK} stroke-width 0.6 polygon 214,233 240,225 242,240 216,244",
        f"fill {BRASS} stroke none rectangle 219,234 223,240",
        "rectangle 226,232 230,238", "rectangle 233,230 237,236",
        f"fill none stroke {INK} stroke-width 0.8 line 240,224 240,204",
        # Beakhead with a gilded lion under the bowsprit.
        f"fill #4a2f1b stroke {INK} stroke-width 0.6 polygon 51,247 36,250 38,254 52,259",
        f"fill {BRASS} stroke {INK} stroke-width 0.5 path 'M 36,250 q -3,1 -2.5,4 q 2,2 4.5,0 z'",
        f"stroke {INK} stroke-width 0.7 line 242,224 242,210",
        f"fill #f6d77a stroke {INK} stroke-width 0.6 rectangle 239.5,205 244.5,212",
        f"fill {INK} polygon 239,205 245,205 242,201",
        "fill #f6d77a40 stroke none circle 242,208.5 242,217",
    ]
    # Flags.
    parts += [ensign(239, 206, 28, 15, 3),
              pennant(88, 74, 34, 5, ["#a8322a", "#f2ead6", "#2d4e7e"]),
              pennant(146, 48, 44, 6, ["#a8322a", "#f2ead6", "#2d4e7e"]),
              pennant(206, 104, 26, 7, ["#a8322a", "#f2ead6", "#2d4e7e"])]
    # Waves in front of the waterline.
    parts += ["fill #2d556050 stroke none path 'M 0,288 Q 80,284 150,290 Q 220,296 296,288 L 296,375 L 0,375 Z'",
              waves(290, 372, 11, 296)]
    return "\n".join(parts)


HORIZON = 265


def ship_picture(out_dir, frame_art):
    W, H = FRAME_W, FRAME_H
    paper = parchment("ship_paper", W, H, 51, "#c6a268", "#f6ebcf", "#9a7446", 2.0)
    scale = 2
    drawing = tmp("ship_drawing.png")
    im("-size", f"{px(W) * scale}x{px(H) * scale}", "xc:none",
       "-draw", mvg("ship", f"affine {scale},0,0,{scale},0,0\n" + ship_drawing()),
       "-draw", mvg("ship_seal", f"affine {scale},0,0,{scale},0,0\n"
                    + wax_seal(238, 60, 22, 13, seal_letter(238, 59, 28, "H"))),
       "-resize", "50%", drawing)
    # Watercolour washes: a cool sky warming towards the horizon, then the sea.
    im(paper,
       "(", "-size", dim(W, HORIZON), "gradient:#c2cccb-#f8e0b0", ")",
       "-compose", "Multiply", "-composite",
       "(", "-size", dim(W, H - HORIZON), "gradient:#86a4a4-#4a6f74", ")",
       "-geometry", f"+0+{px(HORIZON)}", "-compose", "Multiply", "-composite",
       drawing, "-compose", "Over", "-composite",
       frame_art, "-compose", "Over", "-composite",
       *jpeg(), os.path.join(out_dir, art_name("ship", ".jpg")))


# ------------------------------------------------------------- intro picture

INTRO_W, INTRO_H = 398, 228
SEA_LINE = 132


def intro_sky_and_sea():
    """Dusk: deep blue overhead, an ember glow on the horizon, a dark sea."""
    W, H = INTRO_W, INTRO_H
    out = tmp("intro_base.png")
    x, y = fx_xy()
    im("(", "-size", dim(W, 70), "gradient:#070d22-#1c2a52", ")",
       "(", "-size", dim(W, SEA_LINE - 70 - 30), "gradient:#1c2a52-#5a4660", ")",
       "(", "-size", dim(W, 30), "gradient:#5a4660-#e0975a", ")",
       "(", "-size", dim(W, H - SEA_LINE), "gradient:#2c2638-#060a14", ")",
       "-append",
       # The afterglow is brightest where the sun went down.
       "(", "-size", dim(W, H), "xc:", "-fx",
       f"dx=({x}-150)/170;dy=({y}-{SEA_LINE})/({y}<{SEA_LINE}?38:12);0.55*exp(-(dx*dx+dy*dy))",
       "+level-colors", "black,#ffb060", ")",
       "-compose", "Screen", "-composite", out)
    return out


def stars(seed):
    """A scatter of stars, fainter towards the horizon."""
    rnd = random.Random(seed)
    out = ["stroke none"]
    for _ in range(70):
        x, y = rnd.uniform(6, INTRO_W - 6), rnd.uniform(6, 95)
        a = int(255 * rnd.uniform(0.25, 0.9) * (1 - y / 130))
        r = rnd.choice((0.5, 0.6, 0.7, 0.9))
        out.append(f"fill #fff6e0{a:02x} circle {x:.2f},{y:.2f} {x + r:.2f},{y:.2f}")
    return "\n".join(out)


def glitter(seed, x0, x1, y0, y1, colour, count):
    """Light broken into short strokes on the swell, fading with distance."""
    rnd = random.Random(seed)
    out = ["stroke-linecap round"]
    for _ in range(count):
        y = rnd.uniform(y0, y1)
        t = (y - y0) / (y1 - y0)
        spread = (x1 - x0) * (0.3 + 0.7 * t) / 2
        cx = (x0 + x1) / 2 + rnd.uniform(-spread, spread)
        length = rnd.uniform(2, 7) * (1 + t)
        a = int(255 * (1 - t) ** 1.5 * rnd.uniform(0.3, 0.8))
        out.append(f"fill none stroke {colour}{a:02x} stroke-width {0.6 + t * 0.6:.2f} "
                   f"line {cx - length / 2:.2f},{y:.2f} {cx + length / 2:.2f},{y:.2f}")
    return "\n".join(out)


def swell(seed):
    """Faint crests on the dark water, thinning out under the text."""
    rnd = random.Random(seed)
    out = ["fill none stroke-linecap round"]
    for _ in range(90):
        y = rnd.uniform(SEA_LINE + 3, INTRO_H - 4)
        t = (y - SEA_LINE) / (INTRO_H - SEA_LINE)
        x = rnd.uniform(-10, INTRO_W)
        w = rnd.uniform(8, 20) * (0.6 + t)
        a = int(255 * rnd.uniform(0.08, 0.2))
        out.append(f"stroke #9fb3d0{a:02x} stroke-width {0.5 + t * 0.7:.2f} "
                   f"path 'M {x:.2f},{y:.2f} q {w / 2:.2f},{-1.5 - t * 2:.2f} {w:.2f},0'")
    return "\n".join(out)


LAMP = (347, 61)


def lighthouse():
    """The harbour light on its headland, and a fluyt passing on the horizon."""
    lx, ly = LAMP
    headland = [(286, SEA_LINE + 1), (300, 127), (318, 122), (330, 116), (342, 112), (366, 111),
                (380, 108), (398, 110), (398, SEA_LINE + 6), (286, SEA_LINE + 6)]
    base, top = 114, 70
    tower = [(lx - 9, base), (lx + 9, base), (lx + 5.5, top), (lx - 5.5, top)]
    bands = []
    for y0 in (80, 96):
        w0 = 5.5 + (9 - 5.5) * (y0 - top) / (base - top)
        w1 = 5.5 + (9 - 5.5) * (y0 + 7 - top) / (base - top)
        bands.append(f"fill #4a1c1a polygon {pts([(lx - w0, y0), (lx + w0, y0), (lx + w1, y0 + 7), (lx - w1, y0 + 7)])}")
    hull = "M 40,126 L 98,126 L 104,119 L 96,121 L 44,121 L 34,118 Z"
    return "\n".join([
        "stroke-linejoin round",
        f"fill #0a0d16 stroke none polygon {pts(headland)}",
        f"fill #161a26 polygon {pts(tower)}",
        *bands,
        f"fill #0a0d16 rectangle {lx - 8},{top - 2} {lx + 8},{top}",
        f"fill #ffe7a0 rectangle {lx - 4.5},{top - 9} {lx + 4.5},{top - 2}",
        f"fill #0a0d16 rectangle {lx - 0.6},{top - 9} {lx + 0.6},{top - 2}",
        f"polygon {lx - 6},{top - 9} {lx + 6},{top - 9} {lx},{top - 16}",
        f"fill #0e1322 rectangle {lx - 2},{base - 8} {lx + 2},{base}",
        f"fill #ffd27066 rectangle {lx - 5},{100} {lx - 3},{103}",
        # The ship: hull, three masts with their sails, a pennant.
        f"fill #0c0f1a path '{hull}'",
        "fill #0c0f1a stroke #0c0f1a stroke-width 1 line 56,121 56,80 line 74,121 74,72 line 90,121 90,90",
        "line 40,119 26,108",
        "stroke none",
        "path 'M 47,84 L 65,84 Q 67,92 66,100 Q 56,102 46,100 Q 45,92 47,84 Z'",
        "path 'M 45,103 L 67,103 Q 69,110 68,117 Q 56,119 44,117 Q 43,110 45,103 Z'",
        "path 'M 66,76 L 82,76 Q 84,84 83,92 Q 74,94 65,92 Q 64,84 66,76 Z'",
        "path 'M 63,95 L 85,95 Q 87,104 86,114 Q 74,116 62,114 Q 61,104 63,95 Z'",
        "path 'M 88,92 L 99,116 L 86,117 Z'",
        "path 'M 30,110 L 40,110 L 41,117 L 29,117 Z'",
        "path 'M 74,72 L 66,73.5 L 74,75 Z'",
    ])


def beams():
    """Two cones of light sweeping out from the lantern, fading with distance."""
    lx, ly = LAMP
    W, H = INTRO_W, INTRO_H
    out = tmp("intro_beams.png")
    x, y = fx_xy()
    im("-size", dim(W, H), "xc:black", "-fill", "white",
       "-draw", at_scale(f"polygon {lx},{ly} 0,{ly - 40} 0,{ly + 6}"),
       "-draw", at_scale(f"polygon {lx},{ly} {W},{ly - 14} {W},{ly + 12}"),
       "-blur", sigma(3),
       "(", "-size", dim(W, H), "xc:", "-fx", f"0.42*exp(-hypot({x}-{lx},{y}-{ly})/170)", ")",
       "-compose", "Multiply", "-composite",
       "(", "-size", dim(W, H), "xc:", "-fx", f"exp(-pow(hypot({x}-{lx},{y}-{ly})/11,2))", ")",
       "-compose", "Lighten", "-composite",
       "+level-colors", "black,#ffe2a0", out)
    return out


def title_text(text, size, x, y):
    """A gilded title with a dark edge and a soft shadow."""
    W, H = INTRO_W, INTRO_H
    letters = ["-font", SCRIPT_FONT, "-pointsize", px(size), "-gravity", "North"]
    mask = tmp("title_mask.png")
    im("-size", dim(W, H), "xc:black", *letters, "-fill", "white",
       "-annotate", f"+{px(x)}+{px(y)}", text, mask)
    edge = tmp("title_edge.png")
    im("-size", dim(W, H), "xc:black", *letters, "-fill", "white", "-stroke", "white",
       "-strokewidth", px(2.4), "-annotate", f"+{px(x)}+{px(y)}", text, edge)

    def coloured(colour, alpha):
        return ["(", "-size", dim(W, H), colour, *alpha, "-alpha", "off",
                "-compose", "CopyOpacity", "-composite", ")"]
    out = tmp("title.png")
    im("-size", dim(W, H), "xc:none",
       *coloured("xc:black", ["(", mask, "-blur", sigma(2.5), ")"]),
       "-geometry", f"+{px(2)}+{px(3)}", "-compose", "Over", "-composite",
       *coloured("xc:#2a1606", [edge]), "-geometry", "+0+0", "-compose", "Over", "-composite",
       *coloured("gradient:#fff1c0-#c98a34", [mask]), "-compose", "Over", "-composite", out)
    return out


def intro(out_dir):
    W, H = INTRO_W, INTRO_H
    border = mvg("intro_border", f"""
fill none stroke {BRASS}c0 stroke-width 1
rectangle 3.5,3.5 {W - 5.5},{H - 4.5}
stroke {BRASS}60
rectangle 6.5,6.5 {W - 8.5},{H - 7.5}
""")
    im(intro_sky_and_sea(),
       "-draw", mvg("intro_stars", stars(3)),
       beams(), "-compose", "Screen", "-composite",
       "-draw", mvg("intro_swell", swell(4)),
       "-draw", mvg("intro_sunglint", glitter(5, 90, 210, SEA_LINE + 1, SEA_LINE + 30, "#ffb070", 70)),
       "-draw", mvg("intro_lampglint", glitter(6, 330, 364, SEA_LINE + 1, 196, "#ffe2a0", 90)),
       "-draw", mvg("intro_lighthouse", lighthouse()),
       title_text("Havenlicht", 50, 0, 12), "-compose", "Over", "-composite",
       "-draw", border,
       *jpeg(), os.path.join(out_dir, art_name("intro", ".jpg")))


# ------------------------------------------------------- tick, scroll and icon

def tick(out_dir):
    """A green brush tick on a small parchment label."""
    k = 4
    art = parchment("tick_paper", 25 * k, 25 * k, 61, "#c9a66c", "#f6ebcf", "#9a7446", 1.6)
    tick_shape = "M 4.5,13.5 Q 7,12 10,15.5 Q 14,8 21,3.5 Q 22.5,4.5 21.5,5.5 Q 15,11 10.5,20.5 Q 9,21.5 8,20 Q 6.5,16 4.5,13.5 Z"
    drawing = mvg("tick", f"""
affine {k},0,0,{k},0,0
stroke-linejoin round
fill none stroke {INK_SOFT} stroke-width 0.8
rectangle 0.6,0.6 24.4,24.4
fill #00000040 stroke none
translate 0.8,0.9
path '{tick_shape}'
translate -0.8,-0.9
fill #2f7d2c stroke #143d12 stroke-width 0.7
path '{tick_shape}'
fill none stroke #8fd07a stroke-width 0.8
path 'M 11,17.5 Q 14.5,10 20.5,5'
""")
    im(art, "-draw", drawing, "-resize", dim(25, 25), *jpeg(), os.path.join(out_dir, art_name("tick", ".jpg")))


def scroll_drawing():
    """A rolled letter tied with a ribbon and closed by a wax seal (55 x 20)."""
    top, bottom, left, right = 4, 16.5, 3, 52
    mid = (top + bottom) / 2
    ry = (bottom - top) / 2
    return "\n".join([
        "stroke-linejoin round stroke-linecap round",
        # The roll, shaded like a cylinder: light along the top, dark below.
        f"fill #d8bd88 stroke {INK} stroke-width 0.8 rectangle {left},{top} {right},{bottom}",
        f"fill #f4e6c3 stroke none rectangle {left},{top + 1.5} {right},{mid}",
        f"fill #fff7e0 rectangle {left},{top + 2.2} {right},{top + 3.4}",
        f"fill #a88556 rectangle {left},{bottom - 2.8} {right},{bottom - 0.5}",
        f"fill none stroke {INK} stroke-width 0.8 line {left},{top} {right},{top} line {left},{bottom} {right},{bottom}",
        # The loose edge of the sheet along the roll.
        f"stroke {INK_SOFT} stroke-width 0.6 line {left + 4},{bottom - 3.2} {right - 14},{bottom - 3.2}",
        # Rolled ends: the left one seen from outside, the right one showing the curl.
        f"fill #caa870 stroke {INK} stroke-width 0.8 ellipse {left},{mid} 2.2,{ry} 90,270",
        f"fill #efdcb0 stroke {INK} stroke-width 0.8 ellipse {right},{mid} 2.4,{ry} 0,360",
        f"fill none stroke {INK_SOFT} stroke-width 0.5 ellipse {right},{mid} 1.3,{ry * 0.6} 0,360",
        f"ellipse {right},{mid} 0.5,{ry * 0.25} 0,360",
        # Ribbon round the middle with tails, then the seal.
        f"fill #8e1c17 stroke {INK} stroke-width 0.5 rectangle 25,{top - 0.3} 30,{bottom + 0.3}",
        "polygon 25.5,14 22,19.5 24.5,19.2 27,15",
        "polygon 29.5,14 33,19.5 30.5,19.2 28,15",
        f"fill {WAX_DARK} stroke none polygon {pts(wobbly_circle(27.5, 10, 6.4, 9, 0.08, 24))}",
        f"fill {WAX} polygon {pts(wobbly_circle(27.2, 9.7, 5.8, 9, 0.08, 24))}",
        f"fill none stroke {WAX_DARK} stroke-width 0.7 circle 27.5,10 27.5,13.6",
        f"stroke {WAX_LIGHT} stroke-width 0.7 " + line_path(arc(27.5, 10, 4.6, 190, 280, 6)),
    ])


def scroll(out_dir):
    """The briefing buttons' picture: magenta marks the see-through background."""
    k = 4
    big = tmp("scroll_big.png")
    im("-size", dim(55 * k, 20 * k), "xc:none",
       "-draw", mvg("scroll", f"affine {k},0,0,{k},0,0\n" + scroll_drawing()), big)
    # Pixels are either fully scroll or fully background, so no edge pixel
    # blends into the magenta that the button leaves out.
    im(big, "-resize", dim(55, 20), "-channel", "A", "-threshold", "50%", "+channel",
       "-background", "#ff00ff", "-alpha", "remove", "-alpha", "off",
       "-type", "TrueColor", "-strip", f"BMP3:{os.path.join(out_dir, art_name('scroll', '.bmp'))}")


def icon_drawing(size):
    """The program icon: a lighthouse shining over the sea, set in a wax seal.
    Drawn on a 256 grid; small sizes keep only what still reads."""
    c = 128
    small = size <= 16
    rim = 122 if small else 118
    parts = ["stroke-linejoin round stroke-linecap round"]
    if small:
        parts.append(f"fill {WAX} stroke {WAX_DARK} stroke-width 10 circle {c},{c} {c + rim - 5},{c}")
    else:
        parts += [f"fill {WAX_DARK} stroke none polygon {pts(wobbly_circle(c, c, rim, 4, 0.035, 64))}",
                  f"fill {WAX} polygon {pts(wobbly_circle(c - 3, c - 4, rim - 8, 4, 0.035, 64))}",
                  f"fill none stroke {WAX_LIGHT} stroke-width 7 " + line_path(arc(c, c, rim - 18, 160, 280, 24))]
    inner = 80 if small else 86
    ring = f"fill none stroke {WAX_DARK} stroke-width {10 if small else 6} circle {c},{c} {c + inner},{c}"
    parts += [f"fill #14213f stroke none circle {c},{c} {c + inner},{c}"]
    if not small:
        parts += [
            # Beams, sea and headland; the ring drawn last hides their edges.
            f"fill #ffe49a50 stroke none polygon 128,92 {c - inner + 8},60 {c - inner + 2},100",
            f"polygon 128,92 {c + inner - 8},60 {c + inner - 2},100",
            "fill #2b4a78 path 'M 48,170 Q 88,160 128,170 Q 168,180 208,168 L 200,196 Q 128,236 56,196 Z'",
            "fill none stroke #8fb0d8 stroke-width 4 path 'M 64,186 q 12,-8 24,0 q 12,8 24,0'",
            "path 'M 144,196 q 12,-8 24,0 q 12,8 24,0'",
            "fill #0b1226 stroke none path 'M 86,176 Q 104,150 128,150 Q 156,150 172,178 Z'",
        ]
    w0, w1, top, base = (28, 18, 84, 180) if small else (18, 11, 94, 166)
    parts += [
        f"fill #f3e6c4 stroke {'none' if small else '#0b1226'} stroke-width 3 "
        f"polygon {c - w0},{base} {c + w0},{base} {c + w1},{top} {c - w1},{top}",
    ]
    if small:
        parts.append(f"fill {WAX} stroke none rectangle {c - 30},122 {c + 30},146")
    else:
        for y in (112, 140):
            f0 = w1 + (w0 - w1) * (y - top) / (base - top)
            f1 = w1 + (w0 - w1) * (y + 12 - top) / (base - top)
            parts.append(f"fill {WAX} stroke none polygon {c - f0},{y} {c + f0},{y} {c + f1},{y + 12} {c - f1},{y + 12}")
    lamp = 72 if small else 80
    parts += [
        f"fill #ffd75a stroke none circle {c},{lamp} {c + (20 if small else 13)},{lamp}",
        f"fill #f3e6c4 polygon {c - 16},{lamp - 12} {c + 16},{lamp - 12} {c},{lamp - 30}" if not small else "",
        f"fill #0b1226 rectangle {c - 16},{top - 4} {c + 16},{top}" if not small else "",
    ]
    parts.append(ring)
    return "\n".join(p for p in parts if p)


def icon(out_dir):
    frames = []
    for size in (256, 48, 32, 16):
        big = tmp(f"icon_{size}_big.png")
        im("-size", "256x256", "xc:none", "-draw", mvg(f"icon_{size}", icon_drawing(size)), big)
        small = tmp(f"icon_{size}.png")
        im(big, "-filter", "Lanczos" if size > 16 else "Triangle", "-resize", f"{size}x{size}",
           "-depth", "8", "-strip", small)
        frames.append(small)
    im(*frames, "-strip", os.path.join(out_dir, "Havenlicht.ico"))


def main():
    global work, S
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="havenlicht-art-") as w:
        for S in (1, 2):
            work = os.path.join(os.environ.get("ARTWORK_KEEP") or w, f"{S}x")
            os.makedirs(work, exist_ok=True)
            panel_art = panel(out_dir)
            frame_art = frame()
            main_background(out_dir, panel_art, frame_art)
            ship_picture(out_dir, frame_art)
            intro(out_dir)
            tick(out_dir)
            scroll(out_dir)
            if S == 1:
                icon(out_dir)


if __name__ == "__main__":
    main()

"""Building blocks for the sprite inventory: frames, framesets, sprites, picture layout and XML output.

Geometry conventions used throughout (relative to the entity position, which is the top-left corner of
the frame as it is drawn):
  - base box: the footprint on the floor (collisions, blocked map cells, standing point);
  - action box: what the mouse and the doctor touch, and where carried things attach;
  - sort line: the y offset that orders entities of one depth for drawing.
"""

from dataclasses import dataclass, field
from xml.sax.saxutils import quoteattr

# Between two frames of one picture, so that bilinear filtering never bleeds a neighbour in.
GAP = 2

# A base box that lies left of and above the playfield: the entity writes no path penalty into any map
# cell, touches no tile and overlaps nothing. Used for glows and fills that are contained in furniture
# whose own footprint must stay blocked (a later, cheaper penalty would overwrite it).
OFF_GRID = (-2000, -2000, 0, 0)
NO_BOX = (0, 0, 0, 0)


@dataclass
class Frameset:
    name: str
    w: int
    h: int
    count: int = 1
    delay: int = 100
    repeat: bool = True
    base: tuple = NO_BOX
    action: tuple = NO_BOX
    sort: int | None = None  # None: the reader takes bY
    # Per-frame overrides: list of dicts (keys base, action, sort) or None.
    per_frame: list | None = None


@dataclass
class Sprite:
    name: str
    framesets: list
    hold: bool = False
    src: str | None = None
    comment: str | None = None
    frames_xy: list = field(default_factory=list)  # filled by layout()

    def picture(self):
        return self.src or ("spr_" + self.name.lower() + ".png")


def layout(sprite):
    """Frames left to right, one row per frameset, a small gap between all of them."""
    sprite.frames_xy = []
    y = 0
    for fs in sprite.framesets:
        row = []
        x = 0
        for _ in range(fs.count):
            row.append((x, y))
            x += fs.w + GAP
        sprite.frames_xy.append(row)
        y += fs.h + GAP


def check(sprites, excluded=()):
    names = set()
    problems = []
    for s in sprites:
        if s.name in names:
            problems.append("two sprites named " + s.name)
        names.add(s.name)
        if s.name in excluded:
            problems.append(s.name + " is built in code and must not be in the file")
        if not s.framesets:
            problems.append(s.name + " has no frameset")
        fsnames = set()
        for fs in s.framesets:
            if fs.name in fsnames:
                problems.append(s.name + " has frameset " + fs.name + " twice")
            fsnames.add(fs.name)
            if fs.count < 1:
                problems.append(s.name + "/" + fs.name + " has no frame")
            if fs.w <= 0 or fs.h <= 0:
                problems.append(s.name + "/" + fs.name + " has an empty frame")
            for v in list(fs.base) + list(fs.action) + [fs.w, fs.h, fs.delay, fs.sort or 0]:
                if not -32768 <= v <= 32767:
                    problems.append(s.name + "/" + fs.name + " has a value outside 16 bits")
    return problems


def _attr(name, value):
    return " %s=%s" % (name, quoteattr(str(value)))


def to_xml(sprites, header):
    out = ['<?xml version="1.0" encoding="UTF-8"?>']
    out.append("<!--")
    out.extend("  " + line if line else "" for line in header)
    out.append("-->")
    out.append("<kolekce>")
    for s in sprites:
        layout(s)
        if s.comment:
            out.append("  <!-- %s -->" % s.comment.replace("--", "-"))
        attrs = _attr("name", s.name) + _attr("src", s.picture())
        if s.hold:
            attrs += _attr("holdInMemory", 1)
        out.append("  <sprite%s>" % attrs)
        for fs, row in zip(s.framesets, s.frames_xy):
            fattrs = _attr("name", fs.name)
            if not fs.repeat:
                fattrs += _attr("repeatAnimation", 0)
            out.append("    <frameset%s>" % fattrs)
            for i, (x, y) in enumerate(row):
                base, action, sort = fs.base, fs.action, fs.sort
                if fs.per_frame and i < len(fs.per_frame) and fs.per_frame[i]:
                    o = fs.per_frame[i]
                    base = o.get("base", base)
                    action = o.get("action", action)
                    sort = o.get("sort", sort)
                a = _attr("name", "FRAME%d" % (i + 1))
                a += _attr("x", x) + _attr("y", y) + _attr("w", fs.w) + _attr("h", fs.h)
                a += _attr("delay", fs.delay)
                a += _attr("bX", base[0]) + _attr("bY", base[1]) + _attr("bW", base[2]) + _attr("bH", base[3])
                if action != NO_BOX:
                    a += _attr("aX", action[0]) + _attr("aY", action[1])
                    a += _attr("aW", action[2]) + _attr("aH", action[3])
                if sort is not None and sort != base[1]:
                    a += _attr("sortY", sort)
                out.append("      <frameB%s/>" % a)
            out.append("    </frameset>")
        out.append("  </sprite>")
    out.append("</kolekce>")
    return "\n".join(out) + "\n"

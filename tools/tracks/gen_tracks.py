#!/usr/bin/env python3
"""Writes the race tracks content/tracks/level1.track ... level8.track.

Each track is designed here as a drive: straights and constant-radius corners (degrees,
positive to the right), a height profile and the scenery along it. The script closes the
loop exactly (it stretches the straights by the least amount that brings the drive back to
its start), samples control points along it, and scales the layout so that the smoothed
centre line has the length the database gives the track's scene. The game bakes the files;
`motocircuit track check FILE` checks them.

    python3 tools/tracks/gen_tracks.py            # rewrite the eight files
    python3 tools/tracks/gen_tracks.py --preview DIR   # also write a PNG sketch of each
"""
import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "tracks")

# scene -> (length km, width m) of the database's Missions table
SCENES = {1: (1.8, 10), 2: (2.4, 12), 3: (3.0, 11), 4: (3.6, 14),
          5: (4.2, 12), 6: (4.8, 15), 7: (5.4, 13), 8: (6.0, 16)}

S = "S"


def R(angle, radius, bank=0.0):
    """A right-hand corner of `angle` degrees (None: whatever closes the loop)."""
    return ("C", None if angle is None else float(angle), float(radius), float(bank), 1)


def L(angle, radius, bank=0.0):
    """A left-hand corner; its banking lowers the left edge."""
    return ("C", None if angle is None else -float(angle), float(radius), -float(bank), -1)


TRACKS = [
    dict(scene=1, name="Old Town",
         character="city streets: short blocks, square corners, kinks and a tight final corner",
         drive=[(S, 220), R(100, 40), (S, 110), L(45, 45), (S, 90), R(110, 38), (S, 140), L(45, 45),
                (S, 60), R(90, 40), (S, 170), R(105, 40), (S, 80), L(45, 42), (S, 70), L(45, 42),
                (S, 60), R(135, 40)],
         heights=[(0.0, 0), (0.3, 3), (0.55, 6), (0.8, 2)],
         surfaces=dict(left=dict(verge=1.5, runoff=1.5), right=dict(verge=1.5, runoff=1.5)),
         barrier=dict(height=1.0, thickness=0.4),
         scenery=[("building", 0.0, 0.97, 25, "both", 4, 1.0), ("lamp", 0.0, 0.97, 30, "right", 0.5, 1.0),
                  ("billboard", 0.05, 0.5, 120, "left", 1, 1.0)]),
    dict(scene=2, name="Harbour Front",
         character="coastal road along the quays: sweeping bends by the water, a fast seafront straight",
         drive=[(S, 320), R(90, 70), (S, 80), L(40, 120), (S, 60), R(80, 60), (S, 150), L(30, 150),
                R(40, 150), (S, 100), R(120, 55), (S, 250), L(35, 100), (S, 60), R(50, 90), (S, 80),
                L(25, 200), (S, 100), L(30, 120), R(None, 60)],
         heights=[(0.0, 2), (0.25, 2), (0.45, 9), (0.7, 12), (0.9, 4)],
         surfaces=dict(left=dict(verge=1.5, runoff=3), right=dict(verge=1.5, runoff=4)),
         barrier=dict(height=1.1, thickness=0.5),
         scenery=[("palm", 0.0, 0.97, 40, "left", 2, 1.0), ("building", 0.3, 0.7, 35, "right", 6, 1.2),
                  ("billboard", 0.02, 0.9, 200, "right", 1, 1.0), ("lamp", 0.0, 0.97, 35, "left", 0.5, 1.0)]),
    dict(scene=3, name="Valley Run",
         character="rolling country road: esses through the fields, crests and dips",
         drive=[(S, 280), L(80, 70), (S, 150), R(40, 100), L(60, 80), (S, 200), L(45, 110), (S, 150), R(35, 120),
                L(70, 70), (S, 250), L(50, 90), R(40, 120), (S, 150), L(80, 60), (S, 200), R(30, 150),
                L(None, 70), (S, 120)],
         heights=[(0.0, 0), (0.15, 12), (0.3, 4), (0.45, 20), (0.6, 10), (0.75, 24), (0.9, 8)],
         surfaces=dict(left=dict(verge=2, runoff=4), right=dict(verge=2, runoff=4)),
         barrier=dict(height=0.9, thickness=0.4),
         scenery=[("tree", 0.0, 0.97, 30, "both", 6, 1.0), ("fence", 0.1, 0.6, 20, "left", 1, 1.0),
                  ("billboard", 0.05, 0.8, 250, "right", 2, 1.0)]),
    dict(scene=4, name="Pine Pass",
         character="mountain pass: a long climb through switchbacks to the summit and a fast descent",
         drive=[(S, 240), L(70, 60), (S, 200), R(140, 40), (S, 220), L(140, 40), (S, 220), R(140, 42), (S, 180),
                R(110, 70), (S, 350), L(35, 120), R(35, 120), (S, 250), L(30, 150), R(40, 130), (S, 300),
                R(None, 80), (S, 280), R(80, 90)],
         heights=[(0.0, 0), (0.1, 10), (0.45, 95), (0.55, 100), (0.8, 40), (0.92, 5)],
         surfaces=dict(left=dict(verge=1.5, runoff=3), right=dict(verge=1.5, runoff=3)),
         barrier=dict(height=1.2, thickness=0.6),
         bank=3,
         scenery=[("pine", 0.0, 0.97, 22, "both", 5, 1.2), ("rock", 0.2, 0.7, 60, "left", 3, 1.5),
                  ("billboard", 0.02, 0.5, 300, "right", 2, 1.0)]),
    dict(scene=5, name="Red Canyon",
         character="technical canyon road: hairpins, chicanes and short bursts between rock walls",
         drive=[(S, 300), R(90, 45), (S, 150), L(180, 34), (S, 120), R(180, 34), (S, 150), L(90, 45), (S, 200),
                L(45, 55), R(45, 55), (S, 150), R(180, 35), (S, 250), L(60, 55), R(60, 55), (S, 340), R(90, 45),
                (S, 120), L(120, 38), (S, 180), R(120, 38), (S, 150), L(90, 45), (S, 200), R(None, 38), (S, 100)],
         heights=[(0.0, 0), (0.2, 14), (0.4, 6), (0.6, 22), (0.8, 10)],
         surfaces=dict(left=dict(verge=1.5, runoff=3), right=dict(verge=1.5, runoff=3)),
         barrier=dict(height=1.5, thickness=0.8),
         scenery=[("rock", 0.0, 0.97, 25, "both", 3, 2.0), ("cactus", 0.1, 0.9, 70, "left", 6, 1.0),
                  ("billboard", 0.03, 0.6, 300, "right", 2, 1.0)]),
    dict(scene=6, name="Ghost Highway",
         character="fast highway: long straights, wide banked sweepers and two interchange loops",
         drive=[(S, 700), R(90, 300, 4), (S, 300), R(45, 250, 3), L(45, 250, 3), (S, 200), R(90, 220, 4),
                (S, 600), R(60, 350, 4), (S, 150), L(30, 400, 3), R(60, 180, 4), (S, 539), R(None, 220, 4)],
         heights=[(0.0, 0), (0.2, 6), (0.4, 0), (0.6, 8), (0.8, 2)],
         surfaces=dict(left=dict(verge=2.5, runoff=5), right=dict(verge=2.5, runoff=5)),
         barrier=dict(height=1.0, thickness=0.5),
         scenery=[("lamp", 0.0, 0.97, 50, "both", 0.5, 1.5), ("billboard", 0.02, 0.95, 250, "both", 4, 1.5),
                  ("building", 0.3, 0.5, 60, "right", 25, 2.0)]),
    dict(scene=7, name="Volcano Road",
         character="hill road round a volcano: steep climbs, blind crests, esses on the flanks",
         drive=[(S, 350), L(60, 80), (S, 200), R(50, 70), L(50, 70), (S, 250), L(90, 50), (S, 180), R(40, 90),
                L(40, 90), (S, 300), L(60, 60), (S, 200), R(70, 55), L(70, 55), (S, 250), L(45, 100), (S, 200),
                R(35, 120), L(50, 80), (S, 300), L(40, 100), R(30, 120), (S, 200), R(40, 90), L(70, 60), (S, 200),
                L(None, 70), (S, 150), R(30, 150), L(30, 150), (S, 100)],
         heights=[(0.0, 0), (0.12, 20), (0.3, 70), (0.45, 110), (0.55, 115), (0.7, 70), (0.85, 25)],
         surfaces=dict(left=dict(verge=1.5, runoff=3), right=dict(verge=1.5, runoff=3)),
         barrier=dict(height=1.2, thickness=0.6),
         bank=2,
         scenery=[("rock", 0.0, 0.97, 30, "both", 4, 1.8), ("tree", 0.0, 0.3, 35, "both", 8, 1.0),
                  ("billboard", 0.02, 0.6, 350, "left", 2, 1.0)]),
    dict(scene=8, name="Eagle Ridge",
         character="cliff-top coast road: a long straight, fast kinks and a ridge section high above the sea",
         drive=[(S, 900), R(70, 200, 3), (S, 200), L(40, 250), (S, 150), R(90, 90), (S, 250), L(50, 150),
                R(50, 150), (S, 300), R(60, 120), (S, 200), L(35, 300), (S, 350), R(80, 100), (S, 150),
                L(45, 180), R(40, 200), (S, 250), R(None, 110), (S, 200), L(40, 220), (S, 150),
                R(50, 160), L(30, 250), (S, 200), R(45, 140), L(35, 200), (S, 150), R(70, 120)],
         heights=[(0.0, 0), (0.15, 8), (0.35, 45), (0.5, 60), (0.65, 55), (0.8, 20), (0.92, 4)],
         surfaces=dict(left=dict(verge=2, runoff=4), right=dict(verge=2, runoff=5)),
         barrier=dict(height=1.2, thickness=0.6),
         bank=2,
         scenery=[("tree", 0.0, 0.97, 40, "right", 6, 1.0), ("rock", 0.3, 0.7, 50, "left", 3, 2.0),
                  ("billboard", 0.02, 0.95, 300, "right", 2, 1.5), ("lamp", 0.0, 0.15, 40, "both", 0.5, 1.0)]),
]


# ---------- the drive ----------

def resolve_angles(drive):
    """The corner given as None takes whatever angle makes the loop turn exactly once."""
    out = [list(c) for c in drive]
    known = sum(c[1] for c in out if c[0] == "C" and c[1] is not None)
    open_corners = [c for c in out if c[0] == "C" and c[1] is None]
    if len(open_corners) > 1:
        raise ValueError("only one corner may be left open")
    turn = 360.0 if known + sum(c[4] for c in open_corners) * 90 >= 0 else -360.0
    if open_corners:
        c = open_corners[0]
        c[1] = turn - known
        if c[1] * c[4] <= 0:
            raise ValueError("the open corner would turn the wrong way (%.0f)" % c[1])
    total = sum(c[1] for c in out if c[0] == "C")
    if abs(abs(total) - 360.0) > 1e-6:
        raise ValueError("the corners do not add up to one turn: %.1f" % total)
    return out


def walk(drive, straights):
    """Polyline of the drive (about every metre) with the kind of each point."""
    x = z = 0.0
    yaw = 0.0
    pts = [(x, z, 0.0)]  # x, z, bank
    k = 0
    for c in drive:
        if c[0] == S:
            length = straights[k]
            k += 1
            n = max(1, int(math.ceil(length / 1.0)))
            for _ in range(n):
                x += math.sin(yaw) * length / n
                z += math.cos(yaw) * length / n
                pts.append((x, z, 0.0))
        else:
            angle, radius, bank = math.radians(c[1]), c[2], c[3]
            arc = abs(angle) * radius
            n = max(2, int(math.ceil(arc / 1.0)))
            for _ in range(n):
                yaw += angle / n
                step = arc / n
                x += math.sin(yaw) * step
                z += math.cos(yaw) * step
                pts.append((x, z, bank))
    return pts


def close_loop(drive):
    """Least change of the straights' lengths (long straights give more) that brings the
    drive back to its start."""
    straights = [c[1] for c in drive if c[0] == S]
    weights = list(straights)
    for _ in range(3):
        end = walk(drive, straights)[-1]
        dirs = []
        yaw = 0.0
        for c in drive:
            if c[0] == S:
                dirs.append((math.sin(yaw), math.cos(yaw)))
            else:
                yaw += math.radians(c[1])
        a = sum(w * d[0] * d[0] for w, d in zip(weights, dirs))
        b = sum(w * d[0] * d[1] for w, d in zip(weights, dirs))
        d_ = sum(w * d[1] * d[1] for w, d in zip(weights, dirs))
        det = a * d_ - b * b
        ex, ez = -end[0], -end[1]
        lx = (d_ * ex - b * ez) / det
        lz = (-b * ex + a * ez) / det
        straights = [s + w * (dx * lx + dz * lz) for s, w, (dx, dz) in zip(straights, weights, dirs)]
    if min(straights) < 20:
        raise ValueError("closing the loop needs a straight of %.0f m (error %.0f, %.0f)" % (
            min(straights), -ex, -ez))
    return straights


# ---------- the smoothed line, as the game computes it ----------

def catmull_length(points):
    n = len(points)
    total = 0.0
    prev = None
    first = None
    for i in range(n):
        p0, p1, p2, p3 = points[(i - 1) % n], points[i], points[(i + 1) % n], points[(i + 2) % n]
        t0 = 0.0
        t1 = t0 + math.dist(p0, p1) ** 0.5
        t2 = t1 + math.dist(p1, p2) ** 0.5
        t3 = t2 + math.dist(p2, p3) ** 0.5
        steps = max(4, int(math.ceil(math.dist(p1, p2) / 0.5 * 1.2)))

        def lerp(a, b, ta, tb, t):
            return tuple((tb - t) / (tb - ta) * u + (t - ta) / (tb - ta) * v for u, v in zip(a, b))
        for k in range(steps):
            t = t1 + (t2 - t1) * k / steps
            a1, a2, a3 = lerp(p0, p1, t0, t1, t), lerp(p1, p2, t1, t2, t), lerp(p2, p3, t2, t3, t)
            b1, b2 = lerp(a1, a2, t0, t2, t), lerp(a2, a3, t1, t3, t)
            c = lerp(b1, b2, t1, t2, t)
            if prev is not None:
                total += math.dist(prev, c)
            else:
                first = c
            prev = c
    return total + math.dist(prev, first)


def height_at(profile, f):
    f %= 1.0
    keys = sorted(profile) + [(1.0, sorted(profile)[0][1])]
    for (fa, ha), (fb, hb) in zip(keys, keys[1:]):
        if fa <= f <= fb:
            u = (f - fa) / (fb - fa) if fb > fa else 0.0
            return ha + (hb - ha) * (1 - math.cos(math.pi * u)) / 2
    return keys[0][1]


def control_points(drive, straights):
    """Control points along the drive: at both ends of every straight and corner (so that the
    smoothed line meets each corner where it starts), every 30 m or less on straights and every
    12 degrees (30 m at most) in corners. Each is (x, z, fraction of the drive, bank)."""
    total = _drive_length(drive, straights)
    out = []
    x = z = yaw = 0.0
    d = 0.0
    k = 0
    for c in drive:
        if c[0] == S:
            length = straights[k]
            k += 1
            n = max(1, int(math.ceil(length / 30.0)))
            for i in range(n):
                out.append((x, z, d / total, 0.0))
                x += math.sin(yaw) * length / n
                z += math.cos(yaw) * length / n
                d += length / n
        else:
            angle, radius, bank = math.radians(c[1]), c[2], c[3]
            arc = abs(angle) * radius
            n = max(2, int(math.ceil(max(abs(c[1]) / 12.0, arc / 30.0))))
            for i in range(n):
                out.append((x, z, d / total, bank if i > 0 else 0.0))
                # exact chord of the arc piece
                half = angle / n / 2
                chord = 2 * radius * math.sin(abs(half))
                yaw += half
                x += math.sin(yaw) * chord
                z += math.cos(yaw) * chord
                yaw += half
                d += arc / n
    return out


def build(track):
    drive = resolve_angles(track["drive"])
    straights = close_loop(drive)
    ctrl = control_points(drive, straights)
    length_km, width = SCENES[track["scene"]]
    target = length_km * 1000.0
    bank_deg = track.get("bank", 0)
    scale = 1.0
    for _ in range(4):
        pts3 = [(c[0] * scale, height_at(track["heights"], c[2]), c[1] * scale) for c in ctrl]
        scale *= target / catmull_length(pts3)
    pts3 = [(c[0] * scale, height_at(track["heights"], c[2]), c[1] * scale) for c in ctrl]
    length = catmull_length(pts3)
    return drive, ctrl, pts3, length, width, bank_deg, straights


def _corner_spacing(drive, d, straights):
    # the corner containing d
    pos = 0.0
    k = 0
    for c in drive:
        if c[0] == S:
            pos += straights[k]
            k += 1
        else:
            arc = abs(math.radians(c[1])) * c[2]
            if pos <= d <= pos + arc + 1:
                return max(6.0, min(30.0, c[2] * math.radians(12)))
            pos += arc
    return 30.0


def write_track(track, preview_dir=None):
    drive, ctrl, pts3, length, width, bank_deg, straights = build(track)
    # the start line on the first straight, 70 % along it (control points are 30 m apart there)
    n_first = max(1, int(straights[0] // 30))
    start = round(math.dist((pts3[0][0], pts3[0][2]), (pts3[n_first][0], pts3[n_first][2])) * 0.7, 1)
    L = length
    points = []
    for c, p in zip(ctrl, pts3):
        bank = c[3]
        if bank_deg and c[3] == 0.0 and _is_corner_point(drive, straights, c[2] * _drive_length(drive, straights)):
            bank = bank_deg * _corner_dir(drive, straights, c[2] * _drive_length(drive, straights))
        pt = {"x": round(p[0], 2), "z": round(p[2], 2), "y": round(p[1], 2)}
        if bank:
            pt["bank"] = round(bank, 1)
        points.append(pt)

    def frac(f):
        return round(L * f, 1)

    scenery = []
    for kind, a, b, spacing, side, offset, scl in track["scenery"]:
        scenery.append({"kind": kind, "from": frac(a), "to": frac(b), "spacing": spacing, "side": side,
                        "offset": offset, "scale": scl})
    doc = {
        "format": 1,
        "name": track["name"],
        "scene": track["scene"],
        "character": track["character"],
        "width": width,
        "start": start,
        "surfaces": track["surfaces"],
        "barrier": track["barrier"],
        "waypoints": {"spacing": 32, "lanes": 5, "laneFraction": 0.3},
        "lights": {"auto": True, "zones": []},
        "signs": {"auto": True, "marks": []},
        "checkpoints": [0, frac(0.25), frac(0.5), frac(0.75)],
        "grid": {"slots": 20, "side": 4, "spacing": 3.5, "behind": 6},
        "scenery": scenery,
        "intro": [
            {"time": 0, "at": frac(0.02) + 60, "side": 14, "height": 9, "lookAt": 0},
            {"time": 4, "at": 30, "side": -9, "height": 4, "lookAt": round(L - 30, 1)},
            {"time": 8, "at": round(L - 95, 1), "side": 7, "height": 3, "lookAt": round(L - 40, 1)},
            {"time": 10, "at": round(L - 110, 1), "side": 0, "height": 4, "lookAt": round(L - 20, 1)},
        ],
        "points": points,
    }
    path = os.path.join(OUT, "level%d.track" % track["scene"])
    with open(path, "w", newline="\n") as f:
        f.write(_dump(doc))
    turns = [c[1] for c in drive if c[0] == "C"]
    print("level%d %-14s %6.0f m  corners L%d R%d  min radius %.0f m" % (
        track["scene"], track["name"], length, sum(1 for t in turns if t < 0), sum(1 for t in turns if t > 0),
        min(c[2] for c in drive if c[0] == "C") * (length / max(1e-9, _drive_length(drive, straights)))))
    if preview_dir:
        _preview(os.path.join(preview_dir, "level%d.png" % track["scene"]), pts3, width)


def _drive_length(drive, straights):
    k = 0
    total = 0.0
    for c in drive:
        if c[0] == S:
            total += straights[k]
            k += 1
        else:
            total += abs(math.radians(c[1])) * c[2]
    return total


def _corner_at(drive, straights, d):
    pos = 0.0
    k = 0
    for c in drive:
        if c[0] == S:
            pos += straights[k]
            k += 1
        else:
            arc = abs(math.radians(c[1])) * c[2]
            if pos <= d <= pos + arc:
                return c
            pos += arc
    return None


def _is_corner_point(drive, straights, d):
    return _corner_at(drive, straights, d) is not None


def _corner_dir(drive, straights, d):
    c = _corner_at(drive, straights, d)
    return (1 if c[1] > 0 else -1) if c else 0


def _dump(doc):
    """JSON with one control point, zone or key per line, so diffs stay readable."""
    lines = ["{"]
    keys = list(doc.keys())
    for i, k in enumerate(keys):
        v = doc[k]
        comma = "," if i + 1 < len(keys) else ""
        if isinstance(v, list) and v and isinstance(v[0], dict):
            lines.append('  "%s": [' % k)
            for j, item in enumerate(v):
                lines.append("    " + json.dumps(item) + ("," if j + 1 < len(v) else ""))
            lines.append("  ]" + comma)
        else:
            lines.append('  "%s": %s%s' % (k, json.dumps(v), comma))
    lines.append("}")
    return "\n".join(lines) + "\n"


def _preview(path, pts, width):
    size = 512
    xs = [p[0] for p in pts]
    zs = [p[2] for p in pts]
    lo_x, hi_x, lo_z, hi_z = min(xs), max(xs), min(zs), max(zs)
    side = max(hi_x - lo_x, hi_z - lo_z) * 1.1
    cx, cz = (lo_x + hi_x) / 2, (lo_z + hi_z) / 2
    img = bytearray(b"\xff" * size * size * 3)

    def plot(x, z, r, col):
        px = int((x - cx) / side * size + size / 2)
        py = int(size / 2 - (z - cz) / side * size)
        for dy in range(-r, r + 1):
            for dx in range(-r, r + 1):
                if 0 <= px + dx < size and 0 <= py + dy < size and dx * dx + dy * dy <= r * r:
                    o = ((py + dy) * size + px + dx) * 3
                    img[o:o + 3] = bytes(col)
    n = len(pts)
    hmin, hmax = min(p[1] for p in pts), max(p[1] for p in pts)
    for i in range(n):
        a, b = pts[i], pts[(i + 1) % n]
        for s in range(20):
            u = s / 20
            h = (a[1] - hmin) / max(1, hmax - hmin)
            plot(a[0] + (b[0] - a[0]) * u, a[2] + (b[2] - a[2]) * u, 2, (int(200 * h), 40, int(200 * (1 - h))))
    plot(pts[0][0], pts[0][2], 5, (0, 160, 0))
    raw = b"".join(b"\x00" + bytes(img[y * size * 3:(y + 1) * size * 3]) for y in range(size))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    preview = None
    if "--preview" in sys.argv:
        preview = sys.argv[sys.argv.index("--preview") + 1]
        os.makedirs(preview, exist_ok=True)
    os.makedirs(OUT, exist_ok=True)
    only = [int(a) for a in sys.argv[1:] if a.isdigit()]
    for t in TRACKS:
        if only and t["scene"] not in only:
            continue
        try:
            write_track(t, preview)
        except ValueError as e:
            print("level%d: %s" % (t["scene"], e))


if __name__ == "__main__":
    main()

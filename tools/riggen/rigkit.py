"""Building blocks of the rig generator: shapes, a rig under construction, procedural motions
sampled into keyframes, two-bone IK, and the deterministic JSON writer.

Conventions: units are world units, y up, a figure built facing +x with its feet at y = 0.
Limb bones hang along their local -y, so rotating one by a positive angle swings it forward.
Animation offsets follow the runtime: translate adds to the setup position, rotate adds to the
setup angle, scale multiplies the setup scale.
"""

import json
import math

from palette import OUTLINE

OUTLINE_WIDTH = 0.022


# ---------------------------------------------------------------------------------------------
# Shapes (attachments). Every function returns the attachment's JSON object.


def _shape(kind, fill, outline, ow, x, y, rot):
    d = {"type": kind, "fill": fill}
    if ow > 0:
        d["outline"] = outline
        d["outlineWidth"] = ow
    else:
        d["outlineWidth"] = 0
    if x:
        d["x"] = x
    if y:
        d["y"] = y
    if rot:
        d["rotation"] = rot
    return d


def box(w, h, fill, x=0.0, y=0.0, r=None, rot=0.0, outline=OUTLINE, ow=OUTLINE_WIDTH):
    """A w x h rounded box centred on (x, y); r defaults to a soft quarter of the short side."""
    d = _shape("box", fill, outline, ow, x, y, rot)
    d["width"] = w
    d["height"] = h
    d["radius"] = min(w, h) * 0.25 if r is None else r
    return d


def ellipse(w, h, fill, x=0.0, y=0.0, rot=0.0, outline=OUTLINE, ow=OUTLINE_WIDTH):
    d = _shape("ellipse", fill, outline, ow, x, y, rot)
    d["width"] = w
    d["height"] = h
    return d


def circle(d, fill, x=0.0, y=0.0, **kw):
    return ellipse(d, d, fill, x, y, **kw)


def poly(points, fill, x=0.0, y=0.0, rot=0.0, outline=OUTLINE, ow=OUTLINE_WIDTH):
    """A closed polygon through [(x, y), ...]."""
    d = _shape("polygon", fill, outline, ow, x, y, rot)
    d["points"] = [c for p in points for c in p]
    return d


def stroke(points, width, fill, x=0.0, y=0.0, outline=OUTLINE, ow=OUTLINE_WIDTH):
    d = _shape("stroke", fill, outline, ow, x, y, 0.0)
    d["points"] = [c for p in points for c in p]
    d["strokeWidth"] = width
    return d


def gauge(w, h, fill, background, ow=0.02):
    return {"type": "gauge", "width": w, "height": h, "fill": fill, "background": background,
            "outline": OUTLINE, "outlineWidth": ow}


def arc_points(cx, cy, rx, ry, a0, a1, n):
    """Points on an elliptical arc from a0 to a1 degrees (inclusive), n segments."""
    out = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def star_points(cx, cy, r_out, r_in, n, start=90.0):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(start + 180.0 * i / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


# ---------------------------------------------------------------------------------------------
# Easing and keyed curves used by the procedural motions.


def lerp(a, b, u):
    return a + (b - a) * u


def clamp01(u):
    return 0.0 if u < 0 else 1.0 if u > 1 else u


def smooth(u):
    u = clamp01(u)
    return u * u * (3 - 2 * u)


def ease_in(u):
    u = clamp01(u)
    return u * u


def ease_out(u):
    u = clamp01(u)
    return 1 - (1 - u) * (1 - u)


def ease_out_back(u, s=1.7):
    u = clamp01(u) - 1
    return u * u * ((s + 1) * u + s) + 1


def linear(u):
    return clamp01(u)


class Track:
    """Values at key times, interpolated with a per-segment easing (the easing of the earlier
    key). Values may be numbers or tuples of numbers."""

    def __init__(self, *keys):
        # keys: (time, value) or (time, value, easing)
        self.keys = [(k[0], k[1], k[2] if len(k) > 2 else smooth) for k in keys]

    def __call__(self, t):
        ks = self.keys
        if t <= ks[0][0]:
            return ks[0][1]
        for (t0, v0, e), (t1, v1, _) in zip(ks, ks[1:]):
            if t <= t1:
                u = e((t - t0) / (t1 - t0)) if t1 > t0 else 1.0
                if isinstance(v0, tuple):
                    return tuple(lerp(a, b, u) for a, b in zip(v0, v1))
                return lerp(v0, v1, u)
        return ks[-1][1]


def wave(t, period, phase=0.0):
    """sin over a period, phase in fractions of the period."""
    return math.sin(2 * math.pi * (t / period + phase))


# ---------------------------------------------------------------------------------------------
# 2D transforms and two-bone IK.


def rot_vec(v, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return (c * v[0] - s * v[1], s * v[0] + c * v[1])


class Xf:
    """Affine transform with the runtime's TRS order: translate * rotate * scale."""

    def __init__(self, a=1.0, b=0.0, c=0.0, d=1.0, tx=0.0, ty=0.0):
        self.a, self.b, self.c, self.d, self.tx, self.ty = a, b, c, d, tx, ty

    @staticmethod
    def trs(x, y, rot, sx=1.0, sy=1.0):
        r = math.radians(rot)
        cs, sn = math.cos(r), math.sin(r)
        return Xf(cs * sx, sn * sx, -sn * sy, cs * sy, x, y)

    def __mul__(self, o):
        return Xf(self.a * o.a + self.c * o.b, self.b * o.a + self.d * o.b,
                  self.a * o.c + self.c * o.d, self.b * o.c + self.d * o.d,
                  self.a * o.tx + self.c * o.ty + self.tx, self.b * o.tx + self.d * o.ty + self.ty)

    def apply(self, p):
        return (self.a * p[0] + self.c * p[1] + self.tx, self.b * p[0] + self.d * p[1] + self.ty)

    def inverse(self):
        det = self.a * self.d - self.b * self.c
        ia, ib, ic, idd = self.d / det, -self.b / det, -self.c / det, self.a / det
        return Xf(ia, ib, ic, idd, -(ia * self.tx + ic * self.ty), -(ib * self.tx + idd * self.ty))

    def rotation(self):
        return math.degrees(math.atan2(self.b, self.a))


def two_bone_ik(root, target, l1, l2, bend):
    """Local rotations (upper, lower) of a hanging two-bone limb whose upper joint sits at `root`
    in its parent's space, so that its end reaches `target` (or points at it when too far).
    bend = +1 puts the middle joint on the left of the root->target line (knees forward for a
    figure facing +x), -1 on the right (elbows down when reaching forward)."""
    dx, dy = target[0] - root[0], target[1] - root[1]
    dist = math.hypot(dx, dy)
    dist = max(abs(l1 - l2) + 1e-4, min(l1 + l2 - 1e-4, dist))
    phi = math.atan2(dy, dx)
    cos_b = (l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist)
    beta = math.acos(max(-1.0, min(1.0, cos_b)))
    a_upper = phi + bend * beta
    ex, ey = root[0] + l1 * math.cos(a_upper), root[1] + l1 * math.sin(a_upper)
    # End point as far along the target direction as the limb reaches.
    tx, ty = root[0] + dist * math.cos(phi), root[1] + dist * math.sin(phi)
    a_lower = math.atan2(ty - ey, tx - ex)
    upper = math.degrees(a_upper) + 90.0
    lower = math.degrees(a_lower) + 90.0 - upper
    return upper, _wrap(lower)


def _wrap(a):
    while a > 180:
        a -= 360
    while a <= -180:
        a += 360
    return a


# ---------------------------------------------------------------------------------------------
# A rig under construction.


class Bone:
    def __init__(self, name, parent, x, y, rotation, length, sx, sy):
        self.name, self.parent = name, parent
        self.x, self.y, self.rotation, self.length = x, y, rotation, length
        self.sx, self.sy = sx, sy


class Rig:
    def __init__(self, name):
        self.name = name
        self.bones = []
        self.bone_index = {}
        self.slots = []
        self.skins = {}
        self.events = {}
        self.animations = {}

    def bone(self, name, parent=None, x=0.0, y=0.0, rotation=0.0, length=0.0, sx=1.0, sy=1.0):
        assert name not in self.bone_index, name
        assert parent is None or parent in self.bone_index, parent
        b = Bone(name, parent, x, y, rotation, length, sx, sy)
        self.bone_index[name] = b
        self.bones.append(b)
        return b

    def slot(self, name, bone, attachment=None, color=None):
        assert bone in self.bone_index, bone
        assert all(s["name"] != name for s in self.slots), name
        s = {"name": name, "bone": bone}
        if attachment:
            s["attachment"] = attachment
        if color:
            s["color"] = color
        self.slots.append(s)

    def attach(self, skin, slot, attachment, shape):
        assert any(s["name"] == slot for s in self.slots), slot
        self.skins.setdefault(skin, {}).setdefault(slot, {})[attachment] = shape

    def event(self, name, **values):
        self.events[name] = values

    def add_animation(self, name, anim):
        assert name not in self.animations, name
        for e in anim.get("events", []):
            assert e["name"] in self.events, e["name"]
        self.animations[name] = anim

    # Setup-space world transforms (no animation), for placing things.
    def setup_world(self, name):
        b = self.bone_index[name]
        local = Xf.trs(b.x, b.y, b.rotation, b.sx, b.sy)
        return local if b.parent is None else self.setup_world(b.parent) * local

    def to_json(self, mirror=False):
        """The rig as a JSON object. mirror flips it to face -x (enemies face left at scale 1)."""
        m = -1.0 if mirror else 1.0
        bones = []
        for b in self.bones:
            o = {"name": b.name}
            if b.parent:
                o["parent"] = b.parent
            o["x"] = b.x * m
            o["y"] = b.y
            o["rotation"] = b.rotation * m
            if b.sx != 1:
                o["scaleX"] = b.sx
            if b.sy != 1:
                o["scaleY"] = b.sy
            if b.length:
                o["length"] = b.length
            bones.append(o)
        skins = {}
        for skin, slots in self.skins.items():
            skins[skin] = {s: {a: _mirror_shape(sh, m) for a, sh in atts.items()} for s, atts in slots.items()}
        anims = {}
        for name, a in self.animations.items():
            anims[name] = _mirror_anim(a, m)
        out = {"name": self.name, "bones": bones, "slots": self.slots, "skins": skins}
        if self.events:
            out["events"] = self.events
        out["animations"] = anims
        return _clean(out)


def _mirror_shape(sh, m):
    if m > 0:
        return sh
    d = dict(sh)
    if "x" in d:
        d["x"] = -d["x"]
    if "rotation" in d:
        d["rotation"] = -d["rotation"]
    if "points" in d:
        pts = list(d["points"])
        for i in range(0, len(pts), 2):
            pts[i] = -pts[i]
        d["points"] = pts
    return d


def _mirror_anim(a, m):
    if m > 0:
        return a
    out = dict(a)
    bones = {}
    for bone, tls in a.get("bones", {}).items():
        nt = {}
        for tl, keys in tls.items():
            if tl == "rotate":
                nt[tl] = [dict(k, angle=-k["angle"]) if "angle" in k else k for k in keys]
            elif tl == "translate":
                nt[tl] = [dict(k, x=-k["x"]) if "x" in k else k for k in keys]
            else:
                nt[tl] = keys
        bones[bone] = nt
    if bones:
        out["bones"] = bones
    return out


# ---------------------------------------------------------------------------------------------
# Procedural motions sampled into keyframes.


class Pose:
    """Offsets from the setup pose at one moment: rot adds degrees, pos adds (x, y), scale
    multiplies (sx, sy). Limb targets are resolved by the template before sampling ends."""

    def __init__(self):
        self.rot = {}
        self.pos = {}
        self.scale = {}

    def r(self, bone, deg):
        self.rot[bone] = self.rot.get(bone, 0.0) + deg

    def p(self, bone, x, y):
        ox, oy = self.pos.get(bone, (0.0, 0.0))
        self.pos[bone] = (ox + x, oy + y)

    def s(self, bone, sx, sy):
        ox, oy = self.scale.get(bone, (1.0, 1.0))
        self.scale[bone] = (ox * sx, oy * sy)


FPS = 15


def sample_times(duration, extra=(), fps=FPS):
    n = max(1, int(math.ceil(duration * fps - 1e-6)))
    ts = {round(duration * i / n, 4) for i in range(n + 1)}
    ts.update(round(t, 4) for t in extra if 0 <= t <= duration)
    return sorted(ts)


def build_animation(duration, pose_at, bones, extra_times=(), slots=None, events=None, only=None, fps=FPS):
    """Samples pose_at(t) -> Pose at the sample times into bone timelines. `bones` lists the
    rig's bone names in order; `only` restricts the keyed bones (an overlay keys just its own).
    slots: {slot: {"color": [(t, "RRGGBBAA")], "attachment": [(t, name or None)]}}.
    events: [(t, name, {int/float/string})]. Slow ambient motions can take a lower fps."""
    times = sample_times(duration, extra_times, fps)
    poses = [pose_at(t) for t in times]
    out_bones = {}
    for b in bones:
        if only is not None and b not in only:
            continue
        tls = {}
        rots = [p.rot.get(b, 0.0) for p in poses]
        if only is not None or any(abs(v) > 1e-3 for v in rots):
            tls["rotate"] = _keys(times, [(v,) for v in rots], ("angle",), 2)
        poss = [p.pos.get(b, (0.0, 0.0)) for p in poses]
        if only is not None or any(abs(v[0]) > 1e-5 or abs(v[1]) > 1e-5 for v in poss):
            tls["translate"] = _keys(times, poss, ("x", "y"), 4)
        scs = [p.scale.get(b, (1.0, 1.0)) for p in poses]
        if any(abs(v[0] - 1) > 1e-5 or abs(v[1] - 1) > 1e-5 for v in scs):
            tls["scale"] = _keys(times, scs, ("x", "y"), 4)
        if tls:
            out_bones[b] = tls
    anim = {"duration": duration}
    if out_bones:
        anim["bones"] = out_bones
    if slots:
        s_out = {}
        for slot, tls in slots.items():
            st = {}
            if "color" in tls:
                ks = []
                for k in tls["color"]:
                    d = {"time": k[0], "color": k[1]}
                    if len(k) > 2:
                        d["curve"] = k[2]
                    ks.append(d)
                st["color"] = ks
            if "attachment" in tls:
                st["attachment"] = [{"time": t, "name": n} for t, n in tls["attachment"]]
            s_out[slot] = st
        anim["slots"] = s_out
    if events:
        anim["events"] = [dict({"time": t, "name": n}, **(v or {})) for t, n, v in sorted(events, key=lambda e: e[0])]
    return anim


def _keys(times, values, names, digits):
    # A value that holds for the whole animation needs one key; varying timelines keep every
    # sample so that bones keyed together share key times (the runtime looks those up once).
    rounded = [tuple(round(x, digits) for x in v) for v in values]
    if all(r == rounded[0] for r in rounded):
        times, values = times[:1], values[:1]
    keys = []
    for t, v in zip(times, values):
        k = {"time": t}
        for n, x in zip(names, v):
            k[n] = round(x, digits)
        keys.append(k)
    return keys


# ---------------------------------------------------------------------------------------------
# Deterministic output.


def _num(v):
    if isinstance(v, bool):
        return v
    if isinstance(v, float):
        v = round(v, 4)
        if v == 0:
            return 0
        if v == int(v) and abs(v) < 1e9:
            return int(v)
        return v
    return v


def _clean(o):
    if isinstance(o, dict):
        return {k: _clean(v) for k, v in o.items()}
    if isinstance(o, (list, tuple)):
        return [_clean(v) for v in o]
    return _num(o)


def _dump(o):
    return json.dumps(o, sort_keys=True, separators=(",", ":"), ensure_ascii=True)


def write_rig_text(rig_json):
    """One bone, slot, skin or animation a line: small diffs, stable order."""
    lines = ["{"]
    lines.append('"name":' + _dump(rig_json["name"]) + ",")
    lines.append('"bones":[')
    lines.append(",\n".join(_dump(b) for b in rig_json["bones"]))
    lines.append("],")
    lines.append('"slots":[')
    lines.append(",\n".join(_dump(s) for s in rig_json["slots"]))
    lines.append("],")
    lines.append('"skins":{')
    lines.append(",\n".join(_dump(k) + ":" + _dump(v) for k, v in sorted(rig_json["skins"].items())))
    lines.append("},")
    if "events" in rig_json:
        lines.append('"events":' + _dump(rig_json["events"]) + ",")
    lines.append('"animations":{')
    lines.append(",\n".join(_dump(k) + ":" + _dump(v) for k, v in sorted(rig_json["animations"].items())))
    lines.append("}")
    lines.append("}")
    return "\n".join(lines) + "\n"

"""The playable characters, one short description each, turned into a skin "Skin/<name>".

A description picks a head (a person with hair and headwear, or one of the object heads),
an outfit (top, sleeves, gloves, trousers, boots, belt) and a few props. Shapes live in the
bones' spaces of the humanoid template: the torso rises from the hip, limbs hang along -y, the
head sits on the neck and faces +x.
"""

import palette as P
from rigkit import box, circle, ellipse, poly, star_points, stroke


# ---------------------------------------------------------------------------------------------
# Bodies.


def outfit(top, sleeve=None, forearm=None, hand=P.SKIN_MID, pants=P.CHARCOAL, shin=None, boots=P.BLACK,
           belt=None, torso_a=None, torso_b=None, back=None, sole=P.CHARCOAL, top_shape="box"):
    sleeve = sleeve or top
    forearm = forearm or sleeve
    shin = shin or pants
    parts = {}
    if top_shape == "coat":
        parts["torso"] = poly([(-0.2, 0.42), (0.19, 0.42), (0.21, 0.02), (0.23, -0.09), (-0.22, -0.09), (-0.21, 0.02)],
                              top)
    else:
        parts["torso"] = box(0.41, 0.46, top, y=0.2, r=0.11)
    if torso_a:
        parts["torso_a"] = torso_a
    if torso_b:
        parts["torso_b"] = torso_b
    elif belt:
        parts["torso_b"] = box(0.43, 0.065, belt, y=0.015, r=0.02)
    for side in ("front", "back"):
        f = 1.0 if side == "front" else P.BACK_SHADE

        def s(c):
            return P.shade(c, f)
        parts["arm_%s_upper" % side] = box(0.135, 0.25, s(sleeve), y=-0.09, r=0.055)
        parts["arm_%s_lower" % side] = box(0.12, 0.22, s(forearm), y=-0.085, r=0.05)
        parts["hand_%s" % side] = circle(0.135, s(hand))
        parts["leg_%s_upper" % side] = box(0.165, 0.27, s(pants), y=-0.1, r=0.06)
        parts["leg_%s_lower" % side] = box(0.15, 0.25, s(shin), y=-0.1, r=0.05)
        parts["foot_%s" % side] = poly([(-0.075, 0.06), (0.05, 0.06), (0.09, 0.02), (0.16, 0.0), (0.17, -0.04),
                                        (0.15, -0.065), (-0.08, -0.065)], s(boots))
    if back:
        parts["back"] = back
    return parts


def tie(color, shirt=P.WHITE):
    # A white shirt front with a tie, on the chest side that faces the viewer.
    return poly([(0.02, 0.43), (0.13, 0.43), (0.14, 0.3), (0.105, 0.12), (0.075, 0.06), (0.045, 0.12), (0.015, 0.3)],
                shirt), poly([(0.06, 0.4), (0.095, 0.4), (0.105, 0.34), (0.1, 0.16), (0.078, 0.12), (0.056, 0.16),
                              (0.05, 0.34)], color, ow=0.014)


def buttons(color):
    return poly([(0.07, 0.36), (0.1, 0.36), (0.1, 0.33), (0.07, 0.33), (0.07, 0.25), (0.1, 0.25), (0.1, 0.22),
                 (0.07, 0.22), (0.07, 0.14), (0.1, 0.14), (0.1, 0.11), (0.07, 0.11)], color, ow=0)


# ---------------------------------------------------------------------------------------------
# Heads. Each returns {slot: shape}; the head bone sits on the neck, the face looks to +x.


def human_head(skin, eye=P.BLACK, ear=True):
    parts = {
        "head": box(0.5, 0.47, skin, x=0.03, y=0.25, r=0.2),
        "face_a": ellipse(0.055, 0.085, eye, x=0.09, y=0.25, ow=0),
        "face_b": ellipse(0.06, 0.095, eye, x=0.21, y=0.25, ow=0),
        "face_d": stroke([(0.12, 0.13), (0.17, 0.115), (0.21, 0.13)], 0.022, P.BROWN_DARK, ow=0),
    }
    if ear:
        parts["face_e"] = ellipse(0.085, 0.12, skin, x=-0.07, y=0.22)
    return parts


def camera_gunner():
    head = {
        "head_back": circle(0.24, P.CHARCOAL, x=-0.12, y=0.5),
        "head": box(0.56, 0.38, P.BLACK, x=0.02, y=0.22, r=0.07),
        "face_a": circle(0.32, P.GREY, x=0.12, y=0.21),
        "face_b": circle(0.22, P.CYAN_DARK, x=0.12, y=0.21),
        "face_c": ellipse(0.07, 0.05, P.WHITE, x=0.08, y=0.26, rot=30, ow=0),
        "face_d": circle(0.055, P.RED, x=-0.17, y=0.33, ow=0.012),
        "face_e": box(0.12, 0.2, P.DARK_GREY, x=0.34, y=0.21, r=0.03),
        "head_top": circle(0.2, P.CHARCOAL, x=0.1, y=0.47),
    }
    a, b = tie(P.RED)
    body = outfit(P.NAVY, hand=P.SKIN_LIGHT, pants=P.NAVY_DARK, boots=P.BLACK, torso_a=a, torso_b=b)
    return dict(head, **body)


def red_gunner():
    head = human_head(P.SKIN_MID)
    head.update({
        "head_back": poly([(-0.16, 0.36), (-0.36, 0.3), (-0.42, 0.2), (-0.3, 0.24), (-0.4, 0.12), (-0.22, 0.22)],
                          P.RED),
        "head_front": poly([(-0.21, 0.34), (0.27, 0.34), (0.28, 0.4), (-0.2, 0.42)], P.RED),
        "head_top": poly([(-0.2, 0.4), (-0.16, 0.5), (-0.05, 0.54), (0.06, 0.53), (0.2, 0.5), (0.26, 0.42)],
                         P.BLACK),
        "face_c": poly([(0.05, 0.31), (0.12, 0.32), (0.12, 0.3), (0.05, 0.29), (0.05, 0.31), (0.17, 0.32),
                        (0.25, 0.32), (0.25, 0.3), (0.17, 0.3)], P.BLACK, ow=0),
    })
    body = outfit(P.RED, sleeve=P.SKIN_MID, forearm=P.SKIN_MID, hand=P.BLACK, pants=P.OLIVE_DARK, boots=P.BLACK,
                  belt=P.BROWN_DARK,
                  torso_a=poly([(-0.14, 0.42), (-0.06, 0.42), (0.16, 0.04), (0.08, 0.04)], P.BROWN_DARK, ow=0.014))
    return dict(head, **body)


def captain():
    head = human_head(P.SKIN_LIGHT)
    head.update({
        "head_back": poly([(-0.2, 0.3), (-0.22, 0.16), (-0.12, 0.14), (-0.1, 0.3)], P.BROWN),
        "face_d": poly([(-0.02, 0.2), (0.04, 0.1), (0.1, 0.05), (0.2, 0.04), (0.28, 0.1), (0.3, 0.18), (0.22, 0.14),
                        (0.1, 0.15), (0.02, 0.24)], P.BROWN),
        "head_front": box(0.6, 0.09, P.NAVY, x=0.04, y=0.44, r=0.03),
        "head_top": poly([(-0.24, 0.46), (-0.28, 0.6), (-0.1, 0.66), (0.2, 0.66), (0.36, 0.58), (0.3, 0.46)],
                         P.WHITE),
        "face_c": poly([(0.2, 0.44), (0.42, 0.4), (0.44, 0.43), (0.26, 0.5)], P.BLACK),
    })
    body = outfit(P.NAVY, hand=P.WHITE, pants=P.NAVY_DARK, boots=P.BLACK, top_shape="coat",
                  torso_a=buttons(P.GOLD),
                  torso_b=poly([(-0.2, 0.44), (-0.02, 0.44), (0.0, 0.38), (-0.2, 0.37)], P.GOLD, ow=0.014))
    return dict(head, **body)


def dezeze():
    head = {
        "head": box(0.54, 0.52, P.YELLOW, x=0.02, y=0.26, r=0.2),
        "face_a": box(0.3, 0.2, P.CHARCOAL, x=0.12, y=0.29, r=0.08),
        "face_b": poly([(0.02, 0.34), (0.12, 0.36), (0.04, 0.26)], P.GLOW_CYAN, ow=0),
        "face_c": circle(0.17, P.GREY, x=0.2, y=0.12),
        "face_d": box(0.1, 0.14, P.DARK_GREY, x=0.29, y=0.06, r=0.04, rot=-30),
        "head_back": box(0.16, 0.1, P.GOLD, x=-0.2, y=0.34, r=0.03),
    }
    body = outfit(P.YELLOW, hand=P.BLACK, pants=P.YELLOW, shin=P.GOLD, boots=P.BLACK, belt=P.DARK_GREY,
                  torso_a=box(0.16, 0.12, P.BLACK, x=0.04, y=0.3, r=0.03),
                  back=box(0.2, 0.36, P.GREY, x=0.0, y=0.0, r=0.06))
    return dict(head, **body)


def rocker():
    mohawk = [(-0.2, 0.36), (-0.3, 0.52), (-0.14, 0.5), (-0.16, 0.68), (-0.02, 0.56), (0.04, 0.76), (0.12, 0.56),
              (0.24, 0.66), (0.22, 0.48), (0.3, 0.42)]
    head = human_head(P.SKIN_LIGHT)
    head.update({
        "head_top": poly(mohawk, P.ORANGE),
        "head_back": poly([(-0.18, 0.42), (-0.26, 0.16), (-0.14, 0.1), (-0.12, 0.4)], P.ORANGE_DARK),
        "face_a": poly([(0.02, 0.3), (0.3, 0.3), (0.29, 0.22), (0.2, 0.2), (0.16, 0.26), (0.12, 0.2), (0.04, 0.22)],
                       P.BLACK, ow=0.014),
        "face_b": poly([(0.06, 0.28), (0.1, 0.28), (0.07, 0.23)], P.CYAN, ow=0),
        "face_d": stroke([(0.11, 0.13), (0.16, 0.12), (0.22, 0.15)], 0.024, P.BROWN_DARK, ow=0),
    })
    studs = poly([(0.05, 0.38), (0.09, 0.38), (0.09, 0.34), (0.05, 0.34), (0.05, 0.26), (0.09, 0.26), (0.09, 0.22),
                  (0.05, 0.22)], P.STEEL, ow=0)
    body = outfit(P.BLACK, forearm=P.SKIN_LIGHT, hand=P.SKIN_LIGHT, pants=P.DENIM, boots=P.RED, belt=P.STEEL,
                  torso_a=poly([(0.02, 0.43), (0.14, 0.43), (0.1, 0.06), (0.0, 0.06)], P.RED, ow=0.014),
                  torso_b=studs)
    return dict(head, **body)


def badman():
    # A hooded outlaw: the hood droops to a point behind, a red scarf trails from the neck.
    head = {
        "head_back": poly([(-0.2, 0.44), (-0.36, 0.3), (-0.42, 0.12), (-0.28, 0.2), (-0.16, 0.14)], P.CHARCOAL),
        "head": box(0.52, 0.5, P.CHARCOAL, x=0.03, y=0.25, r=0.2),
        "face_a": box(0.3, 0.12, P.BLACK, x=0.15, y=0.26, r=0.05),
        "face_b": poly([(0.04, 0.29), (0.14, 0.27), (0.14, 0.23), (0.05, 0.245)], P.GLOW_RED, ow=0.012),
        "face_c": poly([(0.18, 0.27), (0.28, 0.29), (0.27, 0.245), (0.18, 0.23)], P.GLOW_RED, ow=0.012),
        "face_d": poly([(0.0, 0.16), (0.3, 0.18), (0.3, 0.02), (0.02, 0.0)], P.RED),
    }
    scarf = poly([(0.06, 0.22), (-0.06, 0.24), (-0.26, 0.16), (-0.42, 0.2), (-0.36, 0.1), (-0.46, 0.02),
                  (-0.26, 0.06), (-0.04, 0.12)], P.RED)
    body = outfit(P.CHARCOAL, sleeve=P.BLACK, hand=P.BLACK, pants=P.BLACK, shin=P.CHARCOAL, boots=P.BLACK,
                  belt=P.RED_DARK,
                  torso_a=poly([(-0.14, 0.42), (-0.04, 0.42), (0.16, 0.06), (0.06, 0.06)], P.BLACK, ow=0.014),
                  back=scarf)
    return dict(head, **body)


def speaker_man():
    head = {
        "head": box(0.5, 0.58, P.CHARCOAL, x=0.03, y=0.29, r=0.06),
        "face_a": circle(0.32, P.GREY, x=0.07, y=0.2),
        "face_b": circle(0.13, P.BLACK, x=0.07, y=0.2),
        "face_c": circle(0.14, P.GREY, x=0.07, y=0.46),
        "face_d": circle(0.05, P.BLACK, x=0.07, y=0.46, ow=0),
        "face_e": box(0.06, 0.5, P.GOLD, x=0.27, y=0.29, r=0.02),
    }
    a, b = tie(P.GOLD)
    body = outfit(P.GREY, hand=P.SKIN_DARK, pants=P.DARK_GREY, boots=P.BROWN_DARK, torso_a=a, torso_b=b)
    return dict(head, **body)


def white_camera():
    head = {
        "head_back": box(0.1, 0.26, P.LIGHT_GREY, x=-0.02, y=0.1, r=0.03),
        "head": box(0.62, 0.3, P.WHITE, x=0.05, y=0.28, r=0.08, rot=-6),
        "face_a": circle(0.2, P.CHARCOAL, x=0.3, y=0.25),
        "face_b": circle(0.11, P.BLUE, x=0.3, y=0.25),
        "face_c": circle(0.045, P.RED, x=-0.12, y=0.33, ow=0.01),
        "face_d": ellipse(0.04, 0.03, P.WHITE, x=0.28, y=0.28, ow=0),
        "head_front": poly([(-0.26, 0.42), (0.4, 0.4), (0.46, 0.35), (-0.24, 0.35)], P.LIGHT_GREY),
    }
    body = outfit(P.WHITE, hand=P.GREY, pants=P.LIGHT_GREY, boots=P.CYAN_DARK, belt=P.CYAN,
                  torso_a=box(0.2, 0.16, P.CYAN, x=0.05, y=0.28, r=0.05))
    return dict(head, **body)


def television():
    head = {
        "head_top": stroke([(-0.16, 0.76), (0.0, 0.48), (0.18, 0.78)], 0.025, P.GREY),
        "head": box(0.64, 0.5, P.WOOD, x=0.03, y=0.25, r=0.09),
        "face_a": box(0.44, 0.36, P.TEAL, x=-0.02, y=0.25, r=0.08),
        "face_b": box(0.06, 0.1, P.WHITE, x=-0.07, y=0.28, r=0.02, ow=0),
        "face_c": box(0.06, 0.1, P.WHITE, x=0.06, y=0.28, r=0.02, ow=0),
        "face_d": box(0.16, 0.03, P.WHITE, x=-0.01, y=0.16, r=0.01, ow=0),
        "face_e": circle(0.07, P.GOLD, x=0.27, y=0.34),
        "head_back": box(0.3, 0.08, P.WOOD_DARK, x=0.03, y=0.0, r=0.02),
    }
    body = outfit(P.ORANGE, sleeve=P.YELLOW, hand=P.SKIN_MID, pants=P.TEAL, boots=P.BROWN_DARK,
                  torso_a=poly([(-0.16, 0.43), (-0.08, 0.43), (-0.08, 0.12), (-0.16, 0.12)], P.TEAL, ow=0.014),
                  torso_b=poly([(0.08, 0.43), (0.16, 0.43), (0.16, 0.12), (0.08, 0.12)], P.TEAL, ow=0.014))
    return dict(head, **body)


def tv_man():
    head = {
        "head_back": box(0.09, 0.16, P.CHARCOAL, x=0.02, y=0.07, r=0.02),
        "head": box(0.7, 0.44, P.BLACK, x=0.04, y=0.3, r=0.04),
        "face_a": box(0.62, 0.36, P.BLUE, x=0.04, y=0.3, r=0.02, ow=0),
        "face_b": poly([(-0.06, 0.36), (0.02, 0.36), (0.02, 0.28)], P.WHITE, ow=0),
        "face_c": poly([(0.12, 0.36), (0.2, 0.36), (0.12, 0.28)], P.WHITE, ow=0),
        "face_d": stroke([(0.0, 0.2), (0.08, 0.16), (0.16, 0.2)], 0.025, P.WHITE, ow=0),
        "face_e": poly([(-0.24, 0.46), (0.3, 0.46), (0.3, 0.42), (-0.18, 0.42)], P.GLOW_BLUE, ow=0),
    }
    a, b = tie(P.CYAN)
    body = outfit(P.BLACK, hand=P.SKIN_LIGHT, pants=P.CHARCOAL, boots=P.BLACK, torso_a=a, torso_b=b)
    return dict(head, **body)


# In CharacterType order.
CHARACTERS = [
    ("CameraGunner", camera_gunner),
    ("RedGunner", red_gunner),
    ("Captain", captain),
    ("Dezeze", dezeze),
    ("Rocker", rocker),
    ("Badman", badman),
    ("SpeakerMan", speaker_man),
    ("WhiteCamera", white_camera),
    ("Television", television),
    ("TVMan", tv_man),
]
_ = star_points


def ally_scout():
    """The rescued ally: a young scout in a backwards orange cap, green field jacket and khakis,
    so it reads apart from every playable character at a glance."""
    head = human_head(P.SKIN_LIGHT)
    head.update({
        "head_back": poly([(-0.2, 0.36), (-0.24, 0.2), (-0.14, 0.16), (-0.08, 0.3)], P.BROWN),
        "head_top": poly([(-0.22, 0.38), (-0.2, 0.5), (-0.06, 0.56), (0.12, 0.56), (0.24, 0.5), (0.26, 0.4)],
                         P.ORANGE),
        "head_front": box(0.26, 0.08, P.ORANGE_DARK, x=-0.28, y=0.4, r=0.03),
        "face_c": stroke([(0.06, 0.33), (0.12, 0.345)], 0.02, P.BROWN_DARK, ow=0),
    })
    body = outfit(P.OLIVE, sleeve=P.OLIVE, forearm=P.OLIVE_DARK, hand=P.SKIN_LIGHT, pants=P.KHAKI,
                  boots=P.BROWN_DARK, belt=P.BROWN_DARK,
                  torso_a=poly([(0.02, 0.42), (0.12, 0.42), (0.12, 0.02), (0.02, 0.02)], P.OLIVE_DARK, ow=0.014),
                  back=box(0.2, 0.3, P.ORANGE_DARK, y=0.0, r=0.06))
    return dict(head, **body)

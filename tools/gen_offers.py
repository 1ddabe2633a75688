#!/usr/bin/env python3
"""Writes the offer dialogs' templates: the offline-earnings dialog "UIOffline", the gift offer "UIGift" and
the models the gift offer shows ("UIHelpDialog", "UIDrone", "UITreasure").

The offline dialog holds one resource layout per possible number of resource kinds, for the plain and for the
tripled amounts; the game shows the layout whose slot count matches what was earned. The game scales each
model down by a fixed factor (0.0035, 0.5, 0.3), so each model's content is drawn that much larger.
Deterministic.
    gen_offers.py --out DIR
"""
import argparse
import json
import pathlib

import asset_catalogue

MAX_RESOURCE_KINDS = 10
ROW_HEIGHT = 62
SMALL_ROW_HEIGHT = 52
SINGLE_COLUMN_KINDS = 4
# The video icon's box is wider than its picture: the room on its right parts it from the button's text.
VIDEO_ICON_ROOM = 128

OUTLINE = {"outlineColor": "#1B1E3AFF", "outlineWidth": 0.085, "shadowColor": "#0A0C1E66",
           "shadowOffset": [0.0, -0.07]}


def rect(**fields):
    return dict({"type": "RectTransform"}, **fields)


def label(size, color="#FFFFFFFF", alignment="MiddleCenter", outline=True, **extra):
    text = {"type": "Text", "text": "", "font": "Bold", "fontSize": size, "alignment": alignment, "color": color,
            "raycastTarget": False}
    if outline:
        text.update(OUTLINE)
    text.update(extra)
    return text


def image(sprite, **extra):
    return dict({"type": "Image", "sprite": sprite, "raycastTarget": False}, **extra)


def button_image(sprite):
    return {"type": "Image", "sprite": sprite, "imageType": "Sliced", "border": [64, 62, 64, 50], "borderScale": 0.6}


def icon_text(name, y, icon_size, text_size, sprite="Images/ui/icon_gold", width=380, color="#FFFFFFFF"):
    """An icon and a text that the game lays out as one centred group (icon by its centre, text by its left)."""
    return {"name": name,
            "components": [rect(anchor=[0.5, 1], pivot=[0.5, 0.5], anchoredPosition=[0, y],
                                sizeDelta=[width, icon_size + 8])],
            "children": [
                {"name": "Icon", "components": [rect(sizeDelta=[icon_size, icon_size]),
                                                 image(sprite, preserveAspect=True)]},
                {"name": "Text", "components": [rect(pivot=[0, 0.5], anchoredPosition=[icon_size / 2 + 8, 0],
                                                     sizeDelta=[width - icon_size, icon_size + 8]),
                                                label(text_size, color, "MiddleLeft")]},
            ]}


def placed(node, x, y, active=True):
    """`node` moved to (x, y) from the top centre of its parent."""
    node = dict(node)
    components = [dict(c) for c in node["components"]]
    components[0]["anchoredPosition"] = [x, y]
    node["components"] = components
    if not active:
        node["active"] = False
    return node


def resource_layouts(name, y, text_size):
    """One layout per kind count: layout k holds exactly the slots Res1..Resk; up to four kinds stand one under
    the other, more go in two columns with smaller rows."""
    layouts = []
    for kinds in range(1, MAX_RESOURCE_KINDS + 1):
        if kinds <= SINGLE_COLUMN_KINDS:
            slots = [icon_text("Res%d" % slot, -(slot - 1) * ROW_HEIGHT - ROW_HEIGHT / 2, 52, text_size,
                               "Images/resources_1", 300)
                     for slot in range(1, kinds + 1)]
        else:
            rows = (kinds + 1) // 2
            slots = [placed(icon_text("Res%d" % slot, 0, 44, text_size - 6, "Images/resources_1", 180),
                            -90 if slot <= rows else 90, -((slot - 1) % rows) * SMALL_ROW_HEIGHT - SMALL_ROW_HEIGHT / 2)
                     for slot in range(1, kinds + 1)]
        layouts.append({"name": "Layout%d" % kinds, "active": False,
                        "components": [rect(anchor=[0.5, 1], pivot=[0.5, 1], sizeDelta=[360, 0])],
                        "children": slots})
    return {"name": name,
            "components": [rect(anchor=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, y], sizeDelta=[360, 0])],
            "children": layouts}


def column(name, x, heading, tint):
    """A framed column behind the amounts: the plain ones on the left, the tripled ones on the right."""
    return {"name": name,
            "components": [rect(anchor=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[x, -190], sizeDelta=[400, 450]),
                           image("Images/ui/slot", imageType="Sliced", border=[40, 40, 40, 40], borderScale=0.6,
                                 color=tint)],
            "children": [{"name": "Heading",
                          "components": [rect(anchor=[0.5, 1], anchoredPosition=[0, -40], sizeDelta=[360, 56]),
                                         label(40, "#FFFFFFFF", text=heading)]}]}


def fade_in_clip():
    return {"length": 0.45, "tracks": [
        {"path": "Menu", "property": "scale", "curve": [[0, 0.55], [0.3, 1.06], [0.45, 1.0]]},
        {"path": "", "property": "alpha", "curve": {"mode": "Linear", "keys": [[0, 0], [0.2, 1]]}},
        {"path": "Menu/GoldShow", "property": "active", "curve": {"mode": "Step", "keys": [[0, 0], [0.4, 1]]}},
    ]}


def offline_template():
    menu_children = [
        {"name": "Light", "components": [rect(anchor=[0.5, 1], anchoredPosition=[0, -420], sizeDelta=[1000, 900]),
                                         image("Images/ui/glow", color=[1, 0.85, 0.35, 0.35])]},
        {"name": "Banner", "components": [rect(anchor=[0.5, 1], anchoredPosition=[0, -8], sizeDelta=[760, 170]),
                                          image("Images/ui/header_ribbon", imageType="Sliced",
                                                border=[110, 0, 110, 0])],
         "children": [{"name": "Title", "components": [rect(anchoredPosition=[0, 18], sizeDelta=[560, 90]),
                                                       label(60, shrinkToFit=True)]}]},
        column("Plain", -215, "x1", [0.55, 0.42, 0.3, 0.9]),
        column("Tripled", 215, "x3", [0.2, 0.55, 0.25, 0.95]),
        placed(icon_text("Gold", 0, 78, 54), -215, -310),
        placed(resource_layouts("Resources", 0, 40), -215, -360),
        # The tripled amounts come in with the dialog's animation; the count starts with them.
        placed(icon_text("GoldShow", 0, 78, 54, color="#FFE36BFF"), 215, -310, active=False),
        placed(resource_layouts("ResourcesShow", 0, 40), 215, -360),
        {"name": "Show", "components": [rect(anchor=[0.5, 0], anchoredPosition=[0, 275], sizeDelta=[660, 170]),
                                        button_image("Images/ui/button_green"), {"type": "Button"}],
         "children": [{"name": "Icon", "components": [rect(sizeDelta=[VIDEO_ICON_ROOM, 96]),
                                                      image("Images/ui/icon_video", preserveAspect=True)]},
                      {"name": "Text", "components": [rect(pivot=[0, 0.5], sizeDelta=[380, 140]),
                                                      label(46, alignment="MiddleLeft", lineSpacing=0.9)]}]},
        {"name": "Close", "components": [rect(anchor=[0.5, 0], anchoredPosition=[0, 110], sizeDelta=[360, 110]),
                                         button_image("Images/ui/button_gray"), {"type": "Button"}],
         "children": [{"name": "Text", "components": [rect(stretch=True), label(42, shrinkToFit=True)]}]},
    ]
    return {"name": "UIOffline",
            "components": [rect(stretch=True),
                           {"type": "Animator", "defaultState": "in", "states": [{"name": "in", "clip": fade_in_clip()}]}],
            "children": [
                {"name": "Shade", "components": [rect(stretch=True), {"type": "Image", "color": [0, 0, 0, 0.55]}]},
                {"name": "Menu",
                 "components": [rect(anchoredPosition=[0, 40], sizeDelta=[940, 1040]),
                                {"type": "Image", "sprite": "Images/ui/panel", "imageType": "Sliced",
                                 "border": [64, 64, 64, 64]}],
                 "children": menu_children},
            ]}


def dialog_in_clip():
    return {"length": 0.4, "tracks": [
        {"path": "Menu", "property": "scale", "curve": [[0, 0.5], [0.28, 1.07], [0.4, 1.0]]},
        {"path": "", "property": "alpha", "curve": {"mode": "Linear", "keys": [[0, 0], [0.18, 1]]}},
    ]}


def gift_template():
    return {"name": "UIGift",
            "components": [rect(stretch=True),
                           {"type": "Animator", "defaultState": "in", "states": [{"name": "in", "clip": dialog_in_clip()}]}],
            "children": [
                {"name": "Shade", "components": [rect(stretch=True), {"type": "Image", "color": [0, 0, 0, 0.55]}]},
                {"name": "Menu",
                 "components": [rect(anchoredPosition=[0, 40], sizeDelta=[900, 1060]),
                                {"type": "Image", "sprite": "Images/ui/panel", "imageType": "Sliced",
                                 "border": [64, 64, 64, 64]}],
                 "children": [
                     {"name": "Light",
                      "components": [rect(anchor=[0.5, 1], anchoredPosition=[0, -400], sizeDelta=[860, 640]),
                                     image("Images/ui/glow", color=[1, 0.85, 0.35, 0.55])],
                      },
                     {"name": "Banner",
                      "components": [rect(anchor=[0.5, 1], anchoredPosition=[0, -8], sizeDelta=[760, 170]),
                                     image("Images/ui/header_ribbon", imageType="Sliced", border=[110, 0, 110, 0])],
                      "children": [{"name": "Title", "components": [rect(anchoredPosition=[0, 18], sizeDelta=[560, 90]),
                                                                    label(58, shrinkToFit=True)]}]},
                     {"name": "Item", "components": [rect(anchor=[0.5, 1], anchoredPosition=[0, -380],
                                                          sizeDelta=[0, 0])]},
                     {"name": "Text", "components": [rect(anchor=[0.5, 0], anchoredPosition=[0, 470],
                                                          sizeDelta=[780, 80]),
                                                     label(40, "#7A4A1EFF", outline=False, shrinkToFit=True)]},
                     placed(icon_text("Gold", 0, 84, 64, color="#FFE36BFF", width=520), 0, -690),
                     {"name": "Show",
                      "components": [rect(anchor=[0.5, 0], anchoredPosition=[0, 235], sizeDelta=[560, 160]),
                                     button_image("Images/ui/button_green"), {"type": "Button"}],
                      "children": [{"name": "Icon", "components": [rect(sizeDelta=[VIDEO_ICON_ROOM, 92]),
                                                                   image("Images/ui/icon_video", preserveAspect=True)]},
                                   {"name": "Text", "components": [rect(pivot=[0, 0.5], sizeDelta=[360, 120]),
                                                                   label(54, alignment="MiddleLeft")]}]},
                     {"name": "Close",
                      "components": [rect(anchor=[0.5, 0], anchoredPosition=[0, 90], sizeDelta=[340, 100]),
                                     button_image("Images/ui/button_gray"), {"type": "Button"}],
                      "children": [{"name": "Text", "components": [rect(stretch=True), label(40, shrinkToFit=True)]}]},
                 ]},
            ]}


def help_dialog_template():
    # The speed-up offer's model: a speech bubble with the crew's clock, floating.
    scale = 1.0 / 0.0035
    return {"name": "UIHelpDialog", "components": [rect(sizeDelta=[0, 0])],
            "children": [{"name": "Dialog", "scale": [scale, scale, scale],
                          "components": [rect(sizeDelta=[720, 420]),
                                         image("Images/ui/panel_dark", imageType="Sliced", border=[64, 64, 64, 64],
                                               borderScale=0.6),
                                         {"type": "Animation", "playAutomatically": True, "clip": "float",
                                          "clips": {"float": {"length": 1.6, "loop": True, "tracks": [
                                              {"path": "", "property": "anchoredPosition.y",
                                               "curve": [[0, 0], [0.8, 14], [1.6, 0]]}]}}}],
                          "children": [
                              {"name": "Icon", "components": [rect(anchoredPosition=[0, 50], sizeDelta=[240, 240]),
                                                              image("Images/ui/icon_speedup", preserveAspect=True)]},
                              {"name": "Text", "components": [rect(anchor=[0.5, 0], anchoredPosition=[0, 64],
                                                                   sizeDelta=[660, 80]),
                                                              label(46, shrinkToFit=True)]},
                          ]}]}


def model_clips(kind):
    if kind == "drone":
        return {"move": {"length": 0.5, "loop": True, "tracks": [
                    {"path": "", "property": "rotation", "curve": [[0, -6], [0.25, 6], [0.5, -6]]}]},
                "in": {"length": 0.5, "tracks": [
                    {"path": "", "property": "scale", "curve": [[0, 0], [0.35, 1.15], [0.5, 1]]}]},
                "idle": {"length": 1.2, "loop": True, "tracks": [
                    {"path": "", "property": "anchoredPosition.y", "curve": [[0, 0], [0.6, 24], [1.2, 0]]},
                    {"path": "", "property": "rotation", "curve": [[0, -4], [0.6, 4], [1.2, -4]]}]},
                "out": {"length": 0.4, "tracks": [
                    {"path": "", "property": "anchoredPosition.y", "curve": [[0, 0], [0.4, 900]]},
                    {"path": "", "property": "alpha", "curve": {"mode": "Linear", "keys": [[0, 1], [0.4, 0]]}}]}}
    return None


def drone_template():
    # One picture under "Model" for both: the gift offer shows it at half size, the flying drone a little smaller.
    return {"name": "UIDrone", "components": [rect(sizeDelta=[0, 0])],
            "children": [{"name": "Model",
                          "components": [rect(sizeDelta=[720, 720]), image("Images/ui/drone", preserveAspect=True),
                                         {"type": "Animation", "clips": model_clips("drone")}]}]}


def treasure_state(name, clip):
    return {"name": name, "clip": clip}


def treasure_template():
    scale_in = {"length": 0.5, "tracks": [
        {"path": "", "property": "scale", "curve": [[0, 0], [0.35, 1.12], [0.5, 1]]}]}
    idle = {"length": 1.4, "loop": True, "tracks": [
        {"path": "", "property": "scale", "curve": [[0, 1], [0.7, 1.05], [1.4, 1]]},
        {"path": "Glow", "property": "rotation", "curve": {"mode": "Linear", "keys": [[0, 0], [1.4, -60]]}}]}
    out = {"length": 0.35, "tracks": [
        {"path": "", "property": "scale", "curve": [[0, 1], [0.12, 1.15], [0.35, 0]]}]}
    return {"name": "UITreasure", "components": [rect(sizeDelta=[0, 0])],
            "children": [{"name": "Model",
                          "components": [rect(sizeDelta=[1000, 1000]),
                                         {"type": "Animator", "states": [treasure_state("in", scale_in),
                                                                          treasure_state("idle", idle),
                                                                          treasure_state("out", out)]}],
                          "children": [
                              {"name": "Glow", "components": [rect(sizeDelta=[1500, 1500]),
                                                              image("Images/ui/glow", color=[1, 0.9, 0.4, 0.8])]},
                              {"name": "Chest", "components": [rect(sizeDelta=[1000, 1000]),
                                                               image("Images/ui/treasure", preserveAspect=True)]},
                          ]}]}


TEMPLATES = {"UIOffline": offline_template, "UIGift": gift_template, "UIHelpDialog": help_dialog_template,
             "UIDrone": drone_template, "UITreasure": treasure_template}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()
    for key, build in TEMPLATES.items():
        path = args.out / (asset_catalogue.path("prefabs", key) + ".json")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(json.dumps(build(), indent=1) + "\n")


if __name__ == "__main__":
    main()

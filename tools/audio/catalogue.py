"""Every clip the game loads: its key, its recipe and the level it is mastered to."""
from collections import namedtuple

from . import impacts, interface, jingles, mastering, music, train

# level: short-term loudness (dBFS, loudest 50 ms) for one-shots, RMS dBFS for the loop.
Clip = namedtuple("Clip", "key recipe loop level")

MUSIC_RMS_DB = -20.0

CLIPS = [
    Clip("BGM1", music.render, True, MUSIC_RMS_DB),
    Clip("build_over", jingles.build_over, False, -12.0),
    Clip("BuildLiquid", impacts.build_liquid, False, -13.0),
    Clip("BuildMetal", impacts.build_metal, False, -13.5),
    Clip("BuildStone", impacts.build_stone, False, -12.5),
    Clip("BuildWood", impacts.build_wood, False, -13.0),
    Clip("SmashHard", impacts.smash_hard, False, -10.0),
    Clip("SmashMiddle", impacts.smash_middle, False, -11.0),
    Clip("SmashSoft", impacts.smash_soft, False, -12.0),
    Clip("SmashWater", impacts.smash_water, False, -12.0),
    Clip("train_move", train.move, False, -16.0),
    Clip("train_whistle", train.whistle, False, -12.5),
    Clip("ui_button1", interface.button_offer, False, -17.0),
    Clip("ui_button2", interface.button_accept, False, -18.0),
    Clip("ui_button3", interface.button_refuse, False, -18.0),
    Clip("ui_gacha", jingles.gacha, False, -12.5),
    Clip("ui_getbox", jingles.get_box, False, -14.0),
    Clip("ui_teacher", jingles.teacher, False, -13.0),
    Clip("ui_unlock", jingles.unlock, False, -11.5),
    Clip("ui_wait_time", interface.wait_time, False, -20.0),
    Clip("ui_window", interface.window, False, -19.0),
]


def packaged_path(clip):
    return "Audio/" + clip.key


def render(clip):
    """The finished samples of a clip: (n,) for a one-shot, (2, n) for the loop."""
    raw = clip.recipe()
    if clip.loop:
        return mastering.finish_loop(raw, clip.level)
    return mastering.finish_effect(raw, clip.level)

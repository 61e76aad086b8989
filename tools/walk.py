#!/usr/bin/python3
"""Walks the whole game by the remote alone and fails when a button cannot be reached.

A fresh install starts headless under `--control` (game/app/ControlDriver.h). From there the
seven remote keys (left, right, up, down, confirm, back, menu), and nothing else, lead to every
screen and popup. On each one the walk

  - saves a picture under docs/screens/ (or --out),
  - checks that a focus frame is shown while the screen has buttons,
  - moves the focus with the four arrows to every place it can reach on that screen, noting the
    buttons under the frame at each place,
  - presses confirm on every place (and Back once) and notes what changed.

A button shown and taking touches on the screen that no key brings the frame to, or whose press
does nothing, is a failure; so is a screen of the list that could not be reached. A process of
the game is cheap to start, so whenever a key takes the walk off a screen it starts again from
the install's data as it was and takes the same keys back to where it was.

    tools/walk.py [--binary build/release/stonewake] [--out docs/screens] [--jobs N]
                  [--keep DIR] [--verbose]

A walk that reached every screen also takes out of --out the pictures of screens it no longer met.

The report lists each screen with the buttons it shows, the ones reached and pressed, and the
screens the walk could not reach. Exit status 0 when nothing is missing, 1 otherwise.
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

KEY = {"left": 26, "right": 27, "up": 28, "down": 29, "ok": 163, "back": 6, "menu": 18}
ARROWS = ("left", "right", "up", "down")
INVERSE = {"left": "right", "right": "left", "up": "down", "down": "up"}
SEED = 7
TODAY = "20260110"
# Buttons a screen shows that the remote reaches through a key of their own rather than the
# focus: closing and leaving buttons are the Back key.
# The suits screen's map button leads where Back leads on every barracks screen; the close
# buttons of the victory and defeat screens do what Back does there.
BACK_BUTTONS = {"btn_back", "btn_tuichu", "btn_close", "btn_fanhui", "btn_ditu", "btn_win_close", "btn_sb_close"}

# Every screen and popup of the game, by the class the walk names it with. A class of the list
# that no key reaches fails the walk.
EXPECTED = [
    "SplashScene", "SettingsPanel", "HelpLayer", "AgreementPanel", "MsgboxLayer",
    "MapScene", "FreeBoxLayer", "XunbaoInfoLayer", "StoreLayer", "ChengJiuLayer", "PaiHangLayer",
    "BingYingScene", "HeroLayer", "BingZhongLayer", "WeaponLayer", "TaoZhuangLayer", "JiNengLayer", "DaoJuLayer",
    "FightScene(tutorial)", "FightScene(battle)", "FightScene(xunbao)", "ChangeEquip", "FuHuoLayer",
    "FightFailureLayer", "BonusLayer", "UIGuideLayer", "FanPaiLayer",
]
# Screens the remote cannot reach by the game's design, with the reason; they are named in the
# report and do not fail the walk.
BY_DESIGN = {
    "GuanInfoLayer": "the level briefing has no keys: on the remote, confirm on the map starts the task at once",
    "PauseLayer": "the pause popup opens on the battle's pause button (a touch) or when the game goes to the "
                  "background; Back in a battle asks whether to leave instead",
}
# Buttons the keys pass by as the game means them to, with the reason; named in the report and
# not failing the walk.
PASSED_BY = {
    ("BingZhongLayer", "btn_b3"): "the troops list's keys pass by the third kind, which has no figure on the "
                                  "screen and which no battle summons (its unlock comes with the others')",
    ("BonusLayer", "btn_win_qd"): "the victory screen's bonus is a touch's: the remote's confirm and Back close "
                                  "it without the bonus, as its return and close buttons do",
}


ENDED = {"scene": "(the game ended)", "topLayer": None, "popups": [], "panels": [], "buttons": [], "focus": []}


class Game:
    """One process of the game under --control. Once the game has ended (a press that leaves
    it), every step does nothing and the screen reads as ENDED."""

    def __init__(self, binary, data_dir, log, verbose=False, on_failure=None):
        self.verbose = verbose
        self.ended = False
        self.on_failure = on_failure
        self.last = "(nothing yet)"
        self.proc = subprocess.Popen(
            [binary, "--headless", "--control", "--data-dir", data_dir, "--seed", str(SEED), "--today", TODAY,
             "--log-level", "warn"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, text=True, bufsize=1)
        self.frames = 0

    def _ended(self):
        """The game has ended by itself: a crash or a sanitizer's report is a failure of the walk
        (an exit of the game through its own question ends with 0)."""
        self.ended = True
        status = self.proc.wait()
        if status != 0 and self.on_failure:
            self.on_failure("the game ended with status %d after %r" % (status, self.last))

    def _ask(self, line, answer):
        if self.ended:
            return None
        self.last = line
        try:
            self.proc.stdin.write(line + "\n")
            self.proc.stdin.flush()
        except BrokenPipeError:
            self._ended()
            return None
        while True:
            got = self.proc.stdout.readline()
            if not got:
                self._ended()
                return None
            if got.startswith("@error"):
                raise RuntimeError("the game could not read %r: %s" % (line, got.strip()))
            if got.startswith(answer):
                return got[len(answer):].strip()

    def step(self, frames):
        if frames > 0:
            self._ask("step %d" % frames, "@ok")

    def tap(self, key):
        self._ask("key %d" % KEY[key], "@ok")

    def hold(self, key, frames):
        self._ask("press %d" % KEY[key], "@ok")
        self.step(frames)
        self._ask("release %d" % KEY[key], "@ok")

    def bot(self, policy, frames):
        self._ask("bot %s %d" % (policy, frames), "@ok")

    def ui(self):
        got = self._ask("ui", "@ui")
        return json.loads(got) if got is not None else dict(ENDED)

    def state(self):
        got = self._ask("state", "@state")
        return json.loads(got) if got is not None else {}

    def shot(self, path):
        # At half the size: the pictures go into the repository.
        self._ask("shot %s 2" % path, "@ok")

    def close(self):
        if self.ended:
            return
        self.ended = True
        try:
            self.proc.stdin.write("quit\n")
            self.proc.stdin.flush()
            status = self.proc.wait(timeout=60)
        except BrokenPipeError:
            status = self.proc.wait()
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            status = "killed: it did not end within 60 s of quit"
        if status != 0 and self.on_failure:
            self.on_failure("the game ended with status %s on quit after %r" % (status, self.last))


# ---- what a screen looks like to the remote --------------------------------------------------

# Layers beside a screen that are no popups of it: the battle's own controls, and the loading
# tips, which close by themselves before the fight.
NOT_POPUPS = {"ControlLayer", "TipsLayer"}


def signature(ui):
    """Which screen this is: the running screen (with what tells apart screens of one class),
    the top layer, the open popups and host panels."""
    scene = ui["scene"] + ("(%s)" % ui["variant"] if ui.get("variant") else "") if ui["scene"] else ui["scene"]
    popups = tuple(p for p in ui["popups"] if p not in NOT_POPUPS)
    return (scene, ui["topLayer"], popups, tuple(p["class"] for p in ui["panels"]))


def sig_name(sig):
    scene, top, popups, panels = sig
    parts = [scene or "-"]
    if top:
        parts.append("under " + top)
    parts += ["+ " + p for p in popups + panels]
    return " ".join(parts)


def active_layers(ui):
    """The layers whose buttons the remote works on: none under a host panel (it has lines, not
    buttons), the popup on top, else the screen and the layer above it, which share the focus."""
    if ui["panels"]:
        return set()
    popups = [p for p in ui["popups"] if p not in NOT_POPUPS]
    if popups:
        return {popups[-1]}
    return {ui["scene"], ui["topLayer"]}


def on_screen(b):
    return b["x"] + b["w"] > 0 and b["x"] < 800 and b["y"] + b["h"] > 0 and b["y"] < 480


def wanted_buttons(ui):
    return sorted({b["name"] for b in ui["buttons"]
                   if b["touchable"] and b["layer"] in active_layers(ui) and b["name"] and on_screen(b)})


def frames_shown(ui):
    return [f for f in ui["focus"] if f["layer"] in active_layers(ui)]


def focused(ui):
    """The buttons under the focus frame: those whose centre lies inside a frame, or, for the
    map's task marker, the button just below it."""
    names = set()
    for f in frames_shown(ui):
        if f.get("marker") == "hand":
            # The tutorial overlay's fingertip rests on its button.
            names |= {b["name"] for b in ui["buttons"] if b["touchable"] and b["layer"] == f["layer"]
                      and b["x"] <= f["x"] <= b["x"] + b["w"] and b["y"] <= f["y"] <= b["y"] + b["h"]}
            continue
        if f.get("marker"):
            cx = f["x"] + f["w"] / 2
            below = [b for b in ui["buttons"] if b["touchable"] and b["y"] + b["h"] <= f["y"] + f["h"]
                     and abs(b["x"] + b["w"] / 2 - cx) < 40]
            if below:
                names.add(max(below, key=lambda b: b["y"])["name"])
            continue
        for b in ui["buttons"]:
            cx, cy = b["x"] + b["w"] / 2, b["y"] + b["h"] / 2
            if f["x"] <= cx <= f["x"] + f["w"] and f["y"] <= cy <= f["y"] + f["h"]:
                names.add(b["name"])
    return names


def inside(frame, widget):
    cx, cy = widget["x"] + widget["w"] / 2, widget["y"] + widget["h"] / 2
    return frame["x"] <= cx <= frame["x"] + frame["w"] and frame["y"] <= cy <= frame["y"] + frame["h"]


def place(ui):
    """Where the focus stands: the buttons under it, else the named pictures under it (a row
    of a list), else the frames' boxes; and the line a host panel has focused."""
    lines = tuple(p["focusedLine"] for p in ui["panels"])
    names = focused(ui)
    if names:
        return tuple(sorted(names)) + lines
    frames = frames_shown(ui)
    # The smallest picture holding the frame's centre that the frame holds in turn.
    under = set()
    for f in frames:
        held = [i for i in ui.get("images", []) if inside(f, i) and i["w"] <= f["w"] and i["h"] <= f["h"]]
        if held:
            under.add(max(held, key=lambda i: i["w"] * i["h"])["name"])
    if under:
        return tuple(sorted(under)) + lines
    return tuple((round(f["x"] / 4), round(f["y"] / 4)) for f in frames) + lines


def buttons_state(ui):
    """Which buttons show, take touches, and with which picture (a list's selected entry shows
    another)."""
    return {(b["name"], b["touchable"], b.get("picture")) for b in ui["buttons"]}


def look(ui):
    """What a press can change on the screen: the buttons, their states, the frames (to a tenth
    of a pixel, so that the slow end of an eased scroll still counts as moving)."""
    return (signature(ui),
            tuple((b["name"], b["touchable"], round(b["x"], 1), round(b["y"], 1)) for b in ui["buttons"]),
            tuple((round(f["x"], 1), round(f["y"], 1), round(f["w"], 1)) for f in ui["focus"]))


def settle(game, most=300, every=6, calm=5):
    """Runs frames until the screen has stopped changing (slides, fades, scrolls, a popup
    shrinking away) for `calm` looks in a row, at most `most` frames."""
    last = None
    same = 0
    ran = 0
    now = game.ui()
    while ran < most:
        game.step(every)
        ran += every
        now = game.ui()
        same = same + 1 if last is not None and look(now) == look(last) else 0
        if same >= calm:
            break
        last = now
    return now


def arrived(ui, scene, button):
    """The screen runs and, when one is named, that button takes touches."""
    if ui["scene"] != scene:
        return False
    return button is None or any(b["name"] == button and b["touchable"] for b in ui["buttons"])


# ---- roads -------------------------------------------------------------------------------------
# A road is a list of steps from a start of the game: a key name, ("step", frames), ("settle",),
# ("until", scene, max frames[, button]), ("talk",) through a battle's dialogue, ("lessons",)
# through the first battle's lessons, ("fight", max frames) until something opens over a battle,
# or ("bot", max frames): the remote bot of --bot plays the battle to its end by the remote's keys.

def wait_for(game, scene, button, frames):
    """Runs frames until the screen runs with that button (if one is named) taking touches."""
    waited = 0
    while not arrived(game.ui(), scene, button):
        if waited >= frames:
            raise RuntimeError("%s never came (after %d frames)" % (
                scene + (" with " + button if button else ""), waited))
        game.step(10)
        waited += 10


def play_lessons(game):
    """The first battle's lessons, as a new player plays them with the remote: confirm and right
    now and then through the boss's opening, the walk-in and the move and sword lessons (keys a
    lesson has not asked for do nothing), then each skill's key once its button is raised, up to
    the victory screen."""
    for _ in range(40):
        game.step(18)
        game.tap("ok")
        game.step(8)
        game.tap("right")
    for button, key in (("btn_skill1", "ok"), ("btn_skill2", "down"), ("btn_skill3", "up")):
        wait_for(game, "FightScene", button, 3000)
        game.step(5)
        game.tap(key)
    wait_for(game, "FightScene", "btn_win_qd", 3000)


def title_then(*keys):
    return [("until", "SplashScene", 3000, "btn_start"), ("settle",)] + list(keys)


class Walker:
    def __init__(self, args):
        self.args = args
        self.binary = args.binary
        self.out = args.out
        self.work = args.keep or tempfile.mkdtemp(prefix="walk-")
        os.makedirs(self.work, exist_ok=True)
        os.makedirs(self.out, exist_ok=True)
        self.log = open(os.path.join(self.work, "game.log"), "w")
        self.checkpoints = {"new": None}
        self.report = []
        self.missing = []
        self.failures = []
        self.starts = 0
        self.lock = threading.Lock()
        self.local = threading.local()

    # -- processes --
    def start(self, checkpoint):
        """A game started on a copy of a checkpoint's data (a new install for "new")."""
        data = os.path.join(self.work, "run-%s" % threading.get_ident())
        shutil.rmtree(data, ignore_errors=True)
        source = self.checkpoints[checkpoint]
        if source:
            shutil.copytree(source, data)
        else:
            os.makedirs(data)
        with self.lock:
            self.starts += 1
        return self.game(data), data

    def game(self, data):
        def failed(why):
            with self.lock:
                self.failures.append(why)
        return Game(self.binary, data, self.log, self.args.verbose, failed)

    def travel(self, checkpoint, road):
        game, _ = self.start(checkpoint)
        for step in road:
            if step in KEY:
                # Keys are taken as the walk took them: each once the screen has come to rest.
                game.tap(step)
                settle(game)
                continue
            kind = step[0]
            if kind == "settle":
                settle(game)
            elif kind == "step":
                game.step(step[1])
            elif kind == "until":
                try:
                    wait_for(game, step[1], step[3] if len(step) > 3 else None, step[2])
                except RuntimeError:
                    game.close()
                    raise
            elif kind == "talk":
                # Through the battle's dialogue to the fight.
                for _ in range(40):
                    battle = game.state().get("battle", {})
                    if battle.get("battleState") == 1 and not battle.get("inTalk"):
                        break
                    game.tap("ok")
                    game.step(20)
            elif kind == "lessons":
                try:
                    play_lessons(game)
                except RuntimeError:
                    game.close()
                    raise
            elif kind == "bot":
                # The remote bot of --bot plays the battle by the remote's keys until it is decided.
                game.bot("remote", step[1])
                settle(game)
            elif kind == "fight":
                # The fight runs on by itself until something opens over it (a revive offer, a
                # result screen).
                fought = 0
                while not signature(game.ui())[2] and fought < step[1]:
                    game.step(60)
                    fought += 60
                settle(game)
            else:
                raise ValueError(step)
        return game, settle(game)

    def save_checkpoint(self, name, checkpoint, road):
        game, _ = self.travel(checkpoint, road)
        game.close()
        keep = os.path.join(self.work, "checkpoint-" + name)
        shutil.rmtree(keep, ignore_errors=True)
        shutil.copytree(os.path.join(self.work, "run-%s" % threading.get_ident()), keep)
        self.checkpoints[name] = keep

    # -- one screen --
    def walk_screen(self, name, checkpoint, road, sig):
        """Reaches the screen, pictures it, walks its focus and presses everything on it.
        Returns the screens its keys lead to, each with its road: [(signature, road)]."""
        exits = []
        try:
            game, ui = self.travel(checkpoint, road)
        except RuntimeError as e:
            return None, "%s: %s" % (name, e)
        if signature(ui) != sig:
            game.close()
            return None, "%s: the road led to %s" % (name, sig_name(signature(ui)))
        game.shot(os.path.abspath(os.path.join(self.out, name + ".png")))
        wanted = wanted_buttons(ui)
        entry = {"screen": name, "is": sig_name(sig), "sig": sig, "buttons": wanted, "focused": set(),
                 "pressed": set(), "frame": bool(frames_shown(ui)) or any(p["focusedLine"] >= 0 for p in ui["panels"]),
                 "places": 0, "keys": {}, "layers": {b["name"]: b["layer"] for b in ui["buttons"]},
                 "selected": set(), "problems": []}
        session = {"game": game, "ui": ui}
        start_place = place(ui)
        places = {start_place: []}
        order = [start_place]
        entry["focused"] |= focused(ui)
        live = [start_place]  # where the live game's focus stands; None once it is elsewhere

        edges = {}  # (place, key) -> the place the key led to on this screen

        def route(start, goal):
            """The keys that lead from one place to another by the moves seen so far."""
            paths = {start: []}
            todo = [start]
            while todo:
                at = todo.pop(0)
                if at == goal:
                    return paths[at]
                for (frm, key), to in edges.items():
                    if frm == at and to not in paths:
                        paths[to] = paths[at] + [key]
                        todo.append(to)
            return None

        def go(here):
            """Brings the live game to a place: it is there, the moves seen lead there, or a new
            start takes the keys from the arrival."""
            if live[0] == here:
                return True
            keys = route(live[0], here) if live[0] is not None else None
            if keys is not None:
                for key in keys:
                    session["game"].tap(key)
                    session["ui"] = settle(session["game"])
                    live[0] = place(session["ui"]) if signature(session["ui"]) == sig else None
                if live[0] == here:
                    return True
            entry["restarts"] = entry.get("restarts", 0) + 1
            if self.args.verbose:
                print("    %s: a new start for %s (live at %s)" % (name, places[here], live[0]), flush=True)
            session["game"].close()
            session["game"], session["ui"] = self.travel(checkpoint, road + places[here])
            live[0] = place(session["ui"]) if signature(session["ui"]) == sig else None
            if live[0] != here:
                entry["problems"].append("the keys %s no longer lead to the same place" % places[here])
                return False
            return True

        def came_back(here, key):
            """After a key that left the screen: its inverse (Back after confirm) may bring the
            walk back to where it was, which spares a start of the game."""
            session["game"].tap(INVERSE.get(key, "back"))
            ui = settle(session["game"])
            live[0] = place(ui) if signature(ui) == sig else None
            session["ui"] = ui

        def left_to(key, here, ui):
            entry["keys"].setdefault(key, set()).add(sig_name(signature(ui)))
            exits.append((signature(ui), road + places[here] + [key]))

        # The places the arrows reach, each with the keys that lead there from the arrival.
        i = 0
        while i < len(order):
            here = order[i]
            i += 1
            for key in ARROWS:
                if not go(here):
                    break
                shown = buttons_state(session["ui"])
                session["game"].tap(key)
                ui = settle(session["game"])
                session["ui"] = ui
                if signature(ui) != sig:
                    left_to(key, here, ui)
                    # A tab row selects as the focus moves: the key opened the tab it went to.
                    entry["selected"] |= {(b["layer"], b["name"]) for b in ui["buttons"]
                                          if b["name"] in focused(ui) and b["layer"] in active_layers(ui)}
                    came_back(here, key)
                    continue
                if buttons_state(ui) != shown:
                    # An entry of a list selects as the focus comes to it: the move pressed it.
                    entry["selected"] |= {(b["layer"], b["name"]) for b in ui["buttons"]
                                          if b["name"] in focused(ui) and b["layer"] in active_layers(ui)}
                entry["focused"] |= focused(ui)
                there = place(ui)
                live[0] = there
                edges[(here, key)] = there
                if there not in places:
                    places[there] = places[here] + [key]
                    order.append(there)
        entry["places"] = len(places)

        # Confirm on every place, then Back. A press that changed the screen may have used up
        # what a later one would do (a chest opened, gold spent): one that then does nothing is
        # tried again on a new start before it counts as doing nothing.
        used = False
        for here in order:
            for attempt in (0, 1):
                if attempt and not used:
                    break
                if attempt:
                    session["game"].close()
                    live[0] = None
                if not go(here):
                    break
                before = look(session["ui"])
                framed_before = bool(frames_shown(session["ui"]))
                progress = session["game"].state().get("progress")
                under = focused(session["ui"])
                session["game"].tap("ok")
                after = settle(session["game"])
                session["ui"] = after
                changed = look(after) != before or session["game"].state().get("progress") != progress
                if changed:
                    if not under and len(wanted) == 1 and not framed_before:
                        # No frame on a screen of one button: confirm is that button.
                        under = set(wanted)
                        entry["focused"] |= under
                    entry["pressed"] |= under
                if signature(after) != sig:
                    left_to("ok", here, after)
                    came_back(here, "ok")
                else:
                    live[0] = place(after)
                    used = used or changed
                if changed or not (under - entry["pressed"]):
                    break
        if go(start_place):
            session["game"].tap("back")
            after = settle(session["game"])
            if signature(after) != sig:
                left_to("back", start_place, after)
                entry["focused"] |= BACK_BUTTONS & set(wanted)
                entry["pressed"] |= BACK_BUTTONS & set(wanted)
        session["game"].close()
        return entry, exits

    def walk_battle(self, name, checkpoint, road, sig):
        """The battle itself. The hero answers the keys at once (no focus): the arrows walk him,
        confirm strikes (and turns the dialogue), Up and Down cast skills; Menu opens the
        equipment popup and Back asks whether to leave. Left alone, the fight goes on until
        something opens over it."""
        exits = []
        road = road + [("talk",)]
        try:
            game, ui = self.travel(checkpoint, road)
        except RuntimeError as e:
            return None, "%s: %s" % (name, e)
        game.shot(os.path.abspath(os.path.join(self.out, name + ".png")))
        entry = {"screen": name, "is": sig_name(sig), "sig": sig, "buttons": [], "focused": set(),
                 "pressed": set(), "frame": True, "places": 0, "keys": {}, "layers": {}, "selected": set(),
                 "problems": []}
        lesson = game.state().get("battle", {}).get("guideState", 0)
        if "tutorial" in sig[0] or lesson:
            # A lesson holds the hero until it lets him go.
            entry["lesson"] = lesson
        else:
            game.step(120)  # the controls slide in
            hero = game.state().get("hero", {})
            game.hold("right", 40)
            moved = game.state().get("hero", {})
            if signature(game.ui()) == sig and moved.get("x", 0) <= hero.get("x", 0):
                entry["problems"].append("holding right does not walk the hero")
        game.close()
        for key in ("menu", "back"):
            game, ui = self.travel(checkpoint, road + [key])
            if signature(ui) != sig:
                entry["keys"].setdefault(key, set()).add(sig_name(signature(ui)))
                exits.append((signature(ui), road + [key]))
            game.close()
        # The first battle's lessons wait for the keys they teach; the equipment lesson of a later
        # one waits for Menu and a choice in the popup; then the fight goes on by itself.
        if "tutorial" in sig[0]:
            ending = road[:-1] + [("lessons",)]
        elif entry.get("lesson"):
            ending = road + ["menu", "ok", ("fight", 36000)]
        else:
            ending = road + [("fight", 36000)]
        endings = [("(the fight)", ending)]
        if sig[0] == "FightScene(battle)":
            # Played to its end as the remote bot plays it, the task is won.
            endings.append(("(the remote bot)", road + [("bot", 30000)]))
        for how, ending in endings:
            game, ui = self.travel(checkpoint, ending)
            if signature(ui) != sig:
                entry["keys"].setdefault(how, set()).add(sig_name(signature(ui)))
                exits.append((signature(ui), ending))
            game.close()
        return entry, exits

    # -- the whole walk --
    def walk(self):
        """From the starts of the list, every screen the keys lead to, once each, the screens
        walked side by side by --jobs games at a time."""
        # The first start of the install shows the title and opens the first battle; the keys
        # play its lessons to the victory and the map. The next start opens the map, the hub.
        self.save_checkpoint("won", "new", title_then("ok", ("lessons",), ("settle",), "ok", ("settle",)))
        starts = [("new", title_then()), ("won", title_then("ok"))]
        seen = set()
        pending = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=self.args.jobs) as pool:
            def submit(checkpoint, road, sig):
                seen.add(sig)
                name = screen_name(sig)
                walker = self.walk_battle if sig[0].startswith("FightScene") and not sig[2] else self.walk_screen
                pending[pool.submit(walker, name, checkpoint, road, sig)] = (checkpoint, name)

            for checkpoint, road in starts:
                game, ui = self.travel(checkpoint, road)
                game.close()
                if signature(ui) not in seen:
                    submit(checkpoint, road, signature(ui))
            while pending:
                done, _ = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
                for future in done:
                    checkpoint, name = pending.pop(future)
                    try:
                        entry, exits = future.result()
                    except RuntimeError as e:
                        # A road that led there once no longer does: the game went another way.
                        entry, exits = None, "%s: %s" % (name, e)
                    if entry is None:
                        self.missing.append(exits)
                        continue
                    self.report.append(entry)
                    self.failures += ["%s: %s" % (name, p) for p in entry["problems"]]
                    for next_sig, next_road in exits:
                        if next_sig not in seen and next_sig[0] != ENDED["scene"]:
                            submit(checkpoint, next_road, next_sig)
        self.report.sort(key=lambda e: e["screen"])

    def judge(self):
        """A button of a layer counts as reached and pressed when it was on any screen of it."""
        reached, pressed, where = set(), set(), {}
        for e in self.report:
            pressed |= e["selected"]
            for b in e["buttons"]:
                key = (e["layers"].get(b), b)
                where.setdefault(key, e["screen"])
                if b in e["focused"]:
                    reached.add(key)
                if b in e["pressed"]:
                    pressed.add(key)
            if e["buttons"] and not e["frame"]:
                self.failures.append("%s: no focus frame is shown" % e["screen"])
        for key, screen in sorted(where.items(), key=lambda kv: (kv[1], kv[0][1])):
            if key in PASSED_BY:
                continue
            if key not in reached:
                self.failures.append("%s: no key brings the focus to %s (%s)" % (screen, key[1], key[0]))
            elif key not in pressed:
                self.failures.append("%s: confirm on %s does nothing (%s)" % (screen, key[1], key[0]))
        return reached, pressed, where

    def drop_stale_pictures(self):
        made = {e["screen"] + ".png" for e in self.report}
        for name in sorted(os.listdir(self.out)):
            if name.endswith(".png") and name not in made:
                os.remove(os.path.join(self.out, name))
                print("  a picture of a screen no longer met was taken out: " + name)

    # -- the report --
    def print_report(self, seconds):
        reached, pressed, where = self.judge()
        print("walk: %d screens, %d buttons (%d reached by a key, %d pressed), %d starts of the game, %.0f s" % (
            len(self.report), len(where), len([k for k in where if k in reached]),
            len([k for k in where if k in pressed]), self.starts, seconds))
        for e in self.report:
            here = [(e["layers"].get(b), b) for b in e["buttons"]]
            keys = "; ".join("%s -> %s" % (k, ", ".join(sorted(v))) for k, v in sorted(e["keys"].items()))
            print("  %-40s buttons %2d, reached %2d, pressed %2d, places %2d%s%s" % (
                e["screen"], len(here), len([k for k in here if k in reached]),
                len([k for k in here if k in pressed]), e["places"],
                " (a lesson holds the hero: guideState %d)" % e["lesson"] if e.get("lesson") else "",
                ("\n      " + keys) if keys and self.args.verbose else ""))
        reached_classes = set()
        for e in self.report:
            scene, top, popups, panels = e["sig"]
            reached_classes |= {scene, top} | set(popups) | set(panels)
        for cls in EXPECTED:
            if cls not in reached_classes:
                self.missing.append("%s: no key leads there" % cls)
        for cls, why in sorted(BY_DESIGN.items()):
            print("  not by the remote, by design: %s (%s)" % (cls, why))
        for (layer, button), why in sorted(PASSED_BY.items()):
            print("  passed by the keys, by design: %s on %s (%s)" % (button, layer, why))
        for m in self.missing:
            print("  NOT REACHED " + m)
        for f in self.failures:
            print("  FAIL " + f)
        if not self.missing and not self.failures:
            print("walk: every screen reached, every button focused and pressed")


def screen_name(sig):
    """The screen's name in the report and its picture's file name: FightScene(xunbao) with its
    popup is FightScene-xunbao-ChangeEquip."""
    scene, top, popups, panels = sig
    parts = [scene.replace("(", "-").rstrip(")") if scene else scene] + ([top] if top else []) + \
        list(popups) + list(panels)
    return "-".join(p for p in parts if p)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    default_binary = os.path.join(ROOT, "build/release/stonewake")
    if not os.path.exists(default_binary):
        default_binary = os.path.join(ROOT, "build/asan/stonewake")
    parser.add_argument("--binary", default=default_binary)
    parser.add_argument("--out", default=os.path.join(ROOT, "docs/screens"))
    parser.add_argument("--keep", default="")
    parser.add_argument("--jobs", type=int, default=min(2, os.cpu_count() or 1),
                        help="games walked side by side (default: 2, or 1 on one core)")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    began = time.time()
    walker = Walker(args)
    try:
        walker.walk()
    finally:
        walker.log.close()
    walker.print_report(time.time() - began)
    if not walker.missing:
        walker.drop_stale_pictures()
    failed = walker.missing or walker.failures
    if failed:
        print("walk: the games' log and data are kept in " + walker.work)
    elif not args.keep:
        shutil.rmtree(walker.work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

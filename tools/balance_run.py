#!/usr/bin/python3
"""Plays every task of the level map with a maxed hero, by the remote alone, and tells which are
won and in how many frames.

Each task runs headless on a data dir of its own whose store holds the strongest hero the barracks
can make (every level at 90, every weapon, skill, suit, item and troop unlocked, the best suits
worn, 99 blood bottles). The input is a fixed remote script: confirm through the dialogue, then
round after round walk right, stand (the hero strikes what is in reach by himself) and call the
third and second skills. Confirm and Back are not pressed once the fight runs, so the victory
screen, once up, stays up and the run's final state still holds the battle: won means the battle
reached battleState 3, and the frames are its guankaPassTime (frames spent fighting).

    tools/balance_run.py [--binary build/release/stonewake] [--tasks 0:0,1:3] [--frames 36000]
                         [--keep DIR] [--json OUT]
"""

import argparse
import json
import os
import plistlib
import sqlite3
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

TOP_LEVEL = 90
KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_CONFIRM = 26, 27, 28, 29, 163
# In the answering variant, how often Left and confirm are pressed.
ANSWER_EVERY = 240
# The hero walks 3.2 px a frame; 20 steps of 45 frames take him against the right margin (2008)
# even when some are lost; 60 frames back put him at about 1816, short of the enemy gate's point
# (1933) and within his sword's and second skill's reach of it; 640 frames walk him back to the
# left end.
STEP = 45
STEPS_ACROSS = 20
BACK_OFF = 60
HOLD_AT_GATE = 900
WALK_BACK = 640
HOLD_AT_HOME = 300


def maxed_store(passed_level):
    """The rows of the strongest hero's store (keys as the progress store writes them)."""
    rows = {
        "HEROLV": TOP_LEVEL, "HEROEXP": 0, "HEROXUEPING": 99, "HEROJINBI": 1000000,
        "PASSED_LEVEL": passed_level, "UISTAGE": 99, "CAN_PLAYSOUND": 0,
        "HERO_UP_SKIN_TYPE": 3, "HERO_DOWN_SKIN_TYPE": 3, "DAOJU_ACTIVE": 3,
        "BING2_JIHUO": 1, "BING3_JIHUO": 1, "BING4_JIHUO": 1,
    }
    for n in (1, 2, 3):
        rows["TASK%d_NEED_GUIDE" % n] = 0
        rows["SKILL%d_LV" % n] = TOP_LEVEL
    for n in (2, 3, 4):
        rows["SKILL%d_JIHUO" % n] = 1
        rows["WEAPON%d_JIHUO" % n] = 1
    for n in (1, 2, 3, 4):
        rows["WEAPON%d_LV" % n] = TOP_LEVEL
        rows["DAOJU%d_COUNT" % n] = 1
        rows["DAOJU%d_LV" % n] = TOP_LEVEL
        for side in ("UP", "DOWN"):
            rows["HERO_%s_SKIN%d_LV" % (side, n)] = TOP_LEVEL
            rows["HERO_%s_SKIN%d_COUNT" % (side, n)] = 1
            if n > 1:
                rows["HERO_%s_SKIN%d_JIHUO" % (side, n)] = 1
    for n in (1, 2, 3, 4, 5):
        rows["YONGBING%d_LV" % n] = TOP_LEVEL
    return rows


def write_store(data_dir, rows):
    os.makedirs(data_dir, exist_ok=True)
    db = sqlite3.connect(os.path.join(data_dir, "progress.db"))
    db.execute("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
    db.executemany("INSERT OR REPLACE INTO kv (key, value) VALUES (?, ?)", sorted(rows.items()))
    db.commit()
    db.close()


class Script:
    """A remote script being written: absolute frames, keys pressed, held and tapped."""

    def __init__(self, answers_offers):
        self.frame = 0
        self.lines = []
        self.answers_offers = answers_offers
        self.last_answer = 0

    def tap(self, key, at=None):
        self.lines.append("%d key tap %d" % (self.frame if at is None else at, key))

    def walk(self, key, frames):
        # A step taken while a skill plays is lost (the skill show pauses the battle and lets go
        # of the move control), so the plans take more steps than the distance asks for.
        self.lines.append("%d key press %d" % (self.frame, key))
        self.lines.append("%d key release %d" % (self.frame + frames, key))
        self.frame += frames + 10

    def stand(self, frames):
        """Stands still (the hero strikes by himself what is in reach), calling the second and
        third skills whenever their cooldown lets him; in the answering variant, now and then
        Left and confirm: they take a revive offer, if one is open, on its first button."""
        end = self.frame + frames
        while self.frame + 60 <= end:
            self.tap(KEY_DOWN, self.frame + 20)
            self.tap(KEY_UP, self.frame + 50)
            if self.answers_offers and self.frame - self.last_answer >= ANSWER_EVERY:
                self.tap(KEY_LEFT, self.frame + 5)
                self.tap(KEY_CONFIRM, self.frame + 35)
                self.last_answer = self.frame
            self.frame += 60
        self.frame = end

    def text(self):
        return "\n".join(self.lines) + "\n"


def remote_script(main_task, frames, answers_offers):
    """Confirm through the dialogue (in the fight a confirm calls the first skill), then the plan
    of the task's main kind:
    - the enemy gate (3): to the right margin, 60 frames back (about 1816, short of the gate's
      point 1933, where the sword and the second skill reach it), and hold there;
    - the defence of the own gate (4): hold at the left end, where everything comes from the right
      (the hero strikes only to his right);
    - the escort (6): walk right at the agents' pace, ahead of them;
    - any other: patrol: step right across the field, hold before the gate, walk back to the left
      end for what slipped past, and again."""
    script = Script(answers_offers)
    script.lines.append("# the dialogue")
    for f in range(40, 420, 10):
        script.tap(KEY_CONFIRM, f)
    script.frame = 440
    script.lines.append("# the plan for main task %d" % main_task)
    if main_task == 3:
        for _ in range(STEPS_ACROSS):
            script.walk(KEY_RIGHT, STEP)
            script.stand(150)
        script.walk(KEY_LEFT, BACK_OFF)
        script.stand(frames - script.frame)
    elif main_task == 4:
        script.walk(KEY_LEFT, 120)
        script.stand(frames - script.frame)
    elif main_task == 6:
        while script.frame < frames:
            script.walk(KEY_RIGHT, 20)
            script.stand(70)
    else:
        while script.frame < frames:
            for _ in range(STEPS_ACROSS):
                script.walk(KEY_RIGHT, STEP)
                script.stand(150)
            script.walk(KEY_LEFT, BACK_OFF)
            script.stand(HOLD_AT_GATE)
            script.walk(KEY_LEFT, WALK_BACK)
            script.stand(HOLD_AT_HOME)
    return script.text()


def main_tasks():
    """ZHURENWU of every task, from the configuration the game reads."""
    with open(os.path.join(ROOT, "assets", "config", "task.xml"), "rb") as f:
        table = plistlib.load(f)
    return {(s, t): table.get("TASK%d%d" % (s + 1, t + 1), {}).get("ZHURENWU", 0) for s in range(6) for t in range(8)}


def run(binary, scene, task, main_task, frames, work, answers_offers):
    name = "task-%d-%d%s" % (scene, task, "-answering" if answers_offers else "")
    data_dir = os.path.join(work, name)
    write_store(data_dir, maxed_store(scene * 8 + task))
    script = os.path.join(work, name + ".input")
    with open(script, "w") as f:
        f.write(remote_script(main_task, frames, answers_offers))
    state_file = os.path.join(work, name + ".json")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    cmd = [binary, "--headless", "--seed", "7", "--today", "20260105", "--battle", "%d:%d" % (scene, task),
           "--frames", str(frames), "--input", script, "--data-dir", data_dir, "--state", state_file]
    with open(os.path.join(work, name + ".log"), "w") as log:
        status = subprocess.call(cmd, env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        with open(state_file) as f:
            state = json.load(f)
    except (OSError, ValueError):
        state = {}
    events = []
    try:
        with open(os.path.join(data_dir, "analytics.jsonl")) as f:
            events = [json.loads(line) for line in f if line.strip()]
    except (OSError, ValueError):
        pass
    return state, events, status


def play(binary, scene, task, main_task, frames, work):
    """The plain run; when it is not won, the run that also answers revive offers (its confirm
    closes the victory screen too, so its time is the data point's whole seconds)."""
    level = scene * 8 + task + 1
    result = {"scene": scene, "task": task, "main": main_task, "won": False, "frames": None, "exact": True}
    state, events, status = run(binary, scene, task, main_task, frames, work, False)
    battle = state.get("battle") or {}
    if battle.get("battleState", 0) >= 3:
        stars = sum(state.get("progress", {}).get("GUANKASTAR%d%d%d" % (scene, task, k), 0) for k in range(3))
        result.update(won=True, frames=battle.get("guankaPassTime"), stars=stars, kills=battle.get("guankaKillCount"),
                      end="won")
        return result
    hero = state.get("hero") or {}
    result.update(kills=battle.get("guankaKillCount"), stars=0,
                  end="fell" if hero.get("defeated") else "time" if status == 0 else "status %d" % status)
    state, events, status = run(binary, scene, task, main_task, frames, work, True)
    passes = [e for e in events if e.get("event") == 21 and e.get("a") == level]
    if passes:
        stars = sum(state.get("progress", {}).get("GUANKASTAR%d%d%d" % (scene, task, k), 0) for k in range(3))
        result.update(won=True, frames=passes[0].get("b", 0) * 60, exact=False, stars=stars, kills="-",
                      end="won, revived")
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "stonewake"))
    parser.add_argument("--tasks", default="", help="scene:task,... (default: all 48)")
    parser.add_argument("--frames", type=int, default=36000, help="frames each run may take")
    parser.add_argument("--keep", default="", help="keep the runs' data dirs, scripts and states here")
    parser.add_argument("--json", default="", help="write the results here as JSON")
    args = parser.parse_args()
    if args.tasks:
        tasks = [tuple(int(x) for x in t.split(":")) for t in args.tasks.split(",")]
    else:
        tasks = [(s, t) for s in range(6) for t in range(8)]
    work = args.keep or tempfile.mkdtemp(prefix="balance-")
    os.makedirs(work, exist_ok=True)
    kinds = main_tasks()
    results = [play(args.binary, s, t, kinds[(s, t)], args.frames, work) for s, t in tasks]
    print("| task | level | main task | won | frames | seconds | stars | kills | end |")
    print("|---|---|---|---|---|---|---|---|---|")
    for r in results:
        frames = r["frames"]
        shown = "-" if frames is None else ("%d" % frames if r["exact"] else "~%d" % frames)
        seconds = "-" if frames is None else "%.1f" % (frames / 60)
        print("| %d:%d | %d | %d | %s | %s | %s | %s | %s | %s |" % (
            r["scene"], r["task"], r["scene"] * 8 + r["task"] + 1, r["main"], "yes" if r["won"] else "no",
            shown, seconds, r.get("stars", "-"), r.get("kills", "-"), r["end"]))
    won = sum(1 for r in results if r["won"])
    print("\nwon %d of %d" % (won, len(results)))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())

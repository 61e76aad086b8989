#!/usr/bin/python3
"""The balance simulator: the `remote` bot plays every task of the level map and the treasure
hunt's first floors, for three progress profiles and several seeds, headless and in parallel, and
draws the game's difficulty curve.

Every run is the real binary on a data dir of its own whose store holds the rows of a progress
profile (tools/progress_profiles.py: fresh, mid, maxed):

    stonewake --headless --battle S:T --bot remote --exit-at-end --frames CAP --seed N ...

The bot ends the run once the battle is decided (victory or defeat screen); it declines the revive
offer, which costs nothing here, so a fall with no bottle left, the own gate broken or an agent
lost is the defeat: a run that ends before CAP frames without a victory is "lost"; one still
undecided after CAP frames is "unfinished" (not won either). The
treasure hunt (`--battle xunbao`) is recorded (--record), and its states every 60 frames tell where
each floor was cleared.

Writes into --out:
  balance.csv   one row per task (or treasure-hunt floor "xunbao:F"), profile and seed: won
                (1/0), frames (frames fought: to the victory, or to the defeat or the cap), stars,
                gold and experience gained, hero HP left, blood bottles used, and the outcome
                (won, lost, unfinished)
  balance.png   the curve: win rate and median time of the won runs per task and profile
  balance.md    the same as a table

    tools/balance.py [--out DIR] [--seeds N] [--jobs J] [--frames CAP] [--floors F]
                     [--tasks S:T,...] [--profiles fresh,mid,maxed] [--binary PATH]
    tools/balance.py --quick --out DIR   # a few tasks, one seed; checks the files and that the
                                         # maxed profile wins the first task (CI)
"""

import argparse
import csv
import json
import os
import plistlib
import shutil
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import progress_profiles  # noqa: E402

PROFILES = ["fresh", "mid", "maxed"]
FIELDS = ["task", "profile", "seed", "won", "frames", "stars", "gold", "experience", "hero_hp_left",
          "potions_used", "outcome"]
TODAY = "20260105"
QUICK_TASKS = [(0, 0), (1, 0)]
QUICK_FLOORS = 1
# The first tasks take a few thousand frames: a quick run does not wait for a stalled one.
QUICK_FRAMES = 9000


def main_tasks():
    """The main task kind (ZHURENWU) of every task, from the configuration the game reads."""
    with open(os.path.join(ROOT, "assets", "config", "task.xml"), "rb") as f:
        table = plistlib.load(f)
    return {(s, t): table.get("TASK%d%d" % (s + 1, t + 1), {}).get("ZHURENWU", 0)
            for s in range(6) for t in range(8)}


def apply_patch(doc, patch):
    """A JSON Patch (add, remove, replace: what the game writes) applied in place."""
    for op in patch:
        parts = [p.replace("~1", "/").replace("~0", "~") for p in op["path"].split("/")[1:]]
        if not parts:
            doc = op.get("value")
            continue
        parent = doc
        for p in parts[:-1]:
            parent = parent[int(p)] if isinstance(parent, list) else parent[p]
        last = parts[-1]
        if isinstance(parent, list):
            index = len(parent) if last == "-" else int(last)
            if op["op"] == "add":
                parent.insert(index, op["value"])
            elif op["op"] == "remove":
                del parent[index]
            else:
                parent[index] = op["value"]
        elif op["op"] == "remove":
            del parent[last]
        else:
            parent[last] = op["value"]
    return doc


def recorded_states(path):
    """Every state of a recording's side file, in order."""
    state = None
    with open(path) as f:
        for line in f:
            entry = json.loads(line)
            state = entry["state"] if "state" in entry else apply_patch(state, entry["patch"])
            yield json.loads(json.dumps(state))


class Run:
    def __init__(self, binary, work, frames):
        self.binary = binary
        self.work = work
        self.frames = frames

    def play(self, battle, profile, seed, record=False):
        """One battle; its final state, and the states of its recording when asked."""
        name = "%s-%s-%d" % (battle.replace(":", "_"), profile, seed)
        data = os.path.join(self.work, name)
        os.makedirs(data)
        rows = progress_profiles.rows(profile)
        progress_profiles.seed_store(os.path.join(data, "progress.db"), rows)
        state_file = os.path.join(data, "state.json")
        command = [self.binary, "--headless", "--log-level", "error", "--data-dir", data, "--seed", str(seed),
                   "--today", TODAY, "--battle", battle, "--bot", "remote", "--exit-at-end",
                   "--frames", str(self.frames), "--state", state_file]
        recording = os.path.join(data, "run.rec")
        if record:
            command += ["--record", recording]
        with open(os.path.join(data, "log.txt"), "w") as log:
            status = subprocess.call(command, stdout=log, stderr=subprocess.STDOUT,
                                     env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        if status != 0:
            raise RuntimeError("%s: status %d (log in %s)" % (" ".join(command), status, data))
        with open(state_file) as f:
            state = json.load(f)
        states = list(recorded_states(recording + ".states")) if record else []
        if not os.environ.get("BALANCE_KEEP"):
            shutil.rmtree(data)
        return rows, state, states


def task_row(run, scene, task, profile, seed):
    rows, state, _ = run.play("%d:%d" % (scene, task), profile, seed)
    battle = state.get("battle") or {}
    hero = state.get("hero") or {}
    won = battle.get("battleState", 0) >= 2
    wins = battle.get("renwu_win", [0, 0])
    outcome = "won" if won else "unfinished" if state.get("frame", 0) >= run.frames else "lost"
    bottles = rows.get("HEROXUEPING", 2)
    return {"task": "%d:%d" % (scene, task), "profile": profile, "seed": seed, "won": int(won),
            "frames": battle.get("guankaPassTime", 0), "stars": 1 + wins[0] + wins[1] if won else 0,
            "gold": battle.get("jinbiInTask", 0), "experience": battle.get("guankaExp", 0),
            "hero_hp_left": hero.get("hp", 0),
            "potions_used": bottles - state.get("progress", {}).get("HEROXUEPING", bottles), "outcome": outcome}


def floor_of(battle):
    return 48 * battle.get("xunbaoRound", 0) + 8 * battle.get("sceneid", 0) + battle.get("taskid", 0) + 1


def floor_rows(run, profile, seed, floors):
    """The treasure hunt from its first floor: one row per floor up to `floors`, from the states
    recorded every 60 frames (a floor is cleared at the first state that shows the next)."""
    rows, final, states = run.play("xunbao", profile, seed, record=True)
    bottles = rows.get("HEROXUEPING", 2)
    marks = []  # the state where each floor began: (floor, battle, hero, bottles)
    for s in states + [final]:
        battle = s.get("battle")
        if not battle or battle.get("battleState", 0) < 1:
            continue
        floor = floor_of(battle)
        if not marks or floor > marks[-1][0]:
            marks.append((floor, battle, s.get("hero") or {}, s.get("progress", {}).get("HEROXUEPING", bottles)))
    lost = final.get("frame", 0) < run.frames
    out = []
    for i, (floor, battle, hero, left) in enumerate(marks):
        if floor > floors:
            break
        nxt = marks[i + 1] if i + 1 < len(marks) else None
        end_battle = nxt[1] if nxt else (final.get("battle") or {})
        end_hero = nxt[2] if nxt else (final.get("hero") or {})
        end_left = nxt[3] if nxt else final.get("progress", {}).get("HEROXUEPING", bottles)
        start_time = 0 if i == 0 else battle.get("guankaPassTime", 0)
        won = nxt is not None
        out.append({"task": "xunbao:%d" % floor, "profile": profile, "seed": seed, "won": int(won),
                    "frames": end_battle.get("guankaPassTime", 0) - start_time, "stars": 0,
                    "gold": end_battle.get("jinbiInTask", 0) - (battle.get("jinbiInTask", 0) if i else 0),
                    "experience": end_battle.get("guankaExp", 0) - (battle.get("guankaExp", 0) if i else 0),
                    "hero_hp_left": end_hero.get("hp", 0),
                    "potions_used": (bottles if i == 0 else left) - end_left,
                    "outcome": "won" if won else "lost" if lost else "unfinished"})
    # Floors never reached: not won.
    for floor in range(len(out) + 1, floors + 1):
        out.append({"task": "xunbao:%d" % floor, "profile": profile, "seed": seed, "won": 0, "frames": 0,
                    "stars": 0, "gold": 0, "experience": 0, "hero_hp_left": 0, "potions_used": 0,
                    "outcome": "not reached"})
    return out


def write_csv(path, rows):
    with open(path, "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=FIELDS)
        writer.writeheader()
        writer.writerows(rows)


def summary(rows, tasks, profiles):
    """Per task and profile: (win rate, median frames of the won runs or None, runs)."""
    out = {}
    for task in tasks:
        for profile in profiles:
            runs = [r for r in rows if r["task"] == task and r["profile"] == profile]
            won = [r["frames"] for r in runs if r["won"]]
            out[(task, profile)] = (len(won) / len(runs) if runs else 0.0,
                                    statistics.median(won) if won else None, len(runs))
    return out


def write_table(path, rows, tasks, profiles, kinds, seeds):
    table = summary(rows, tasks, profiles)
    with open(path, "w") as f:
        f.write("# Difficulty curve\n\n")
        f.write("The `remote` bot (`stonewake --bot remote`) on every task and the treasure hunt's first floors, "
                "%d seed(s) each; win rate and median fighting time (seconds) of the won runs per progress "
                "profile (tools/progress_profiles.py). Made by `tools/balance.py`.\n\n" % seeds)
        f.write("| task | level | main task | " + " | ".join("%s won | %s time" % (p, p) for p in profiles) + " |\n")
        f.write("|---|---|---|" + "---|---|" * len(profiles) + "\n")
        for task in tasks:
            if task.startswith("xunbao"):
                level, kind = "floor %s" % task.split(":")[1], "-"
            else:
                s, t = (int(x) for x in task.split(":"))
                level, kind = str(8 * s + t + 1), str(kinds.get((s, t), "?"))
            cells = []
            for p in profiles:
                rate, median, _ = table[(task, p)]
                cells.append("%d %%" % round(100 * rate))
                cells.append("-" if median is None else "%.0f" % (median / 60))
            f.write("| %s | %s | %s | %s |\n" % (task, level, kind, " | ".join(cells)))


def write_plot(path, rows, tasks, profiles):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    table = summary(rows, tasks, profiles)
    xs = list(range(len(tasks)))
    labels = [str(8 * int(t.split(":")[0]) + int(t.split(":")[1]) + 1) if not t.startswith("xunbao")
              else "F" + t.split(":")[1] for t in tasks]
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(14, 8), sharex=True)
    for profile, colour in zip(profiles, ["tab:red", "tab:orange", "tab:green"]):
        rates = [100 * table[(t, profile)][0] for t in tasks]
        times = [table[(t, profile)][1] for t in tasks]
        top.plot(xs, rates, marker="o", markersize=3, color=colour, label=profile)
        bottom.plot(xs, [None if v is None else v / 60 for v in times], marker="o", markersize=3, color=colour,
                    label=profile)
    first_floor = next((i for i, t in enumerate(tasks) if t.startswith("xunbao")), None)
    for ax in (top, bottom):
        ax.grid(True, alpha=0.3)
        for chapter in range(1, 6):
            ax.axvline(8 * chapter - 0.5, color="grey", linewidth=0.5)
        if first_floor is not None:
            ax.axvline(first_floor - 0.5, color="black", linewidth=1)
    top.set_ylabel("win rate (%)")
    top.set_ylim(-5, 105)
    top.legend(loc="lower left")
    top.set_title("stonewake difficulty curve: the remote bot per task (1-48) and treasure-hunt floor (F)")
    bottom.set_ylabel("median time to win (s)")
    bottom.set_xlabel("task")
    bottom.set_xticks(xs)
    bottom.set_xticklabels(labels, fontsize=7)
    fig.tight_layout()
    fig.savefig(path, dpi=100)


def quick_check(out, rows):
    """What CI asks of a quick run: the files are there and the maxed profile wins the first task."""
    problems = []
    for name in ("balance.csv", "balance.png", "balance.md"):
        path = os.path.join(out, name)
        if not os.path.exists(path) or os.path.getsize(path) == 0:
            problems.append("%s was not written" % path)
    with open(os.path.join(out, "balance.csv")) as f:
        written = list(csv.DictReader(f))
    if len(written) != len(rows) or (written and list(written[0].keys()) != FIELDS):
        problems.append("balance.csv holds %d rows, %d expected, with the columns %s" % (len(written), len(rows), FIELDS))
    first = [r for r in rows if r["task"] == "0:0" and r["profile"] == "maxed"]
    if not first or not all(r["won"] for r in first):
        problems.append("the maxed profile did not win the first task: %s" % first)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(ROOT, "docs"), help="where the CSV, plot and table go")
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "stonewake"))
    parser.add_argument("--seeds", type=int, default=3, help="seeds per task and profile")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="runs at once")
    parser.add_argument("--frames", type=int, default=36000, help="frames a battle may take (36000: 10 minutes)")
    parser.add_argument("--floors", type=int, default=8, help="treasure-hunt floors to report")
    parser.add_argument("--tasks", default="", help="scene:task,... (default: all 48)")
    parser.add_argument("--profiles", default=",".join(PROFILES))
    parser.add_argument("--quick", action="store_true", help="a few tasks and floors, one seed, then the checks")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit("no game binary at %s (cmake --preset release && cmake --build --preset release)" % args.binary)
    profiles = args.profiles.split(",")
    tasks = [(s, t) for s in range(6) for t in range(8)]
    if args.tasks:
        tasks = [tuple(int(x) for x in t.split(":")) for t in args.tasks.split(",")]
    seeds, floors = args.seeds, args.floors
    if args.quick:
        tasks, seeds, floors, args.frames = QUICK_TASKS, 1, QUICK_FLOORS, QUICK_FRAMES
    # A treasure hunt runs floor after floor in one battle until the hero falls, within the cap
    # of one task (its first floors take a few minutes even for a fresh hero).
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="balance-")
    run = Run(args.binary, work, args.frames)
    jobs = []
    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for profile in profiles:
            for seed in range(1, seeds + 1):
                if floors > 0:
                    jobs.append(pool.submit(floor_rows, run, profile, seed, floors))
                for s, t in tasks:
                    jobs.append(pool.submit(lambda *a: [task_row(*a)], run, s, t, profile, seed))
        rows = [row for job in jobs for row in job.result()]
    shutil.rmtree(work, ignore_errors=True)
    order = ["%d:%d" % st for st in tasks] + ["xunbao:%d" % f for f in range(1, floors + 1)]
    rows.sort(key=lambda r: (order.index(r["task"]), profiles.index(r["profile"]), r["seed"]))
    write_csv(os.path.join(args.out, "balance.csv"), rows)
    write_table(os.path.join(args.out, "balance.md"), rows, order, profiles, main_tasks(), seeds)
    write_plot(os.path.join(args.out, "balance.png"), rows, order, profiles)
    won = sum(r["won"] for r in rows)
    print("%d runs, %d won; written to %s" % (len(rows), won, args.out))
    if args.quick:
        problems = quick_check(args.out, rows)
        for p in problems:
            print("balance --quick: " + p, file=sys.stderr)
        return 1 if problems else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())

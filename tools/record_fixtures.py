#!/usr/bin/env python3
"""Records the battles the determinism test replays (tests/fixtures/replay).

Each battle of tests/fixtures/replay/fixtures.json is played once by the release build, from a
fresh data dir seeded with its progress profile (tools/progress_profiles.py), driven by its input
script or by a bot, and recorded with --record: NAME.rec (the input, the host reports and the
state's hash every 60 frames and at the end), NAME.rec.states (the states themselves, which tell
which values differ when a replay goes another way) and, with a profile, NAME.store.jsonl (the
rows the run started from). Each recording is then replayed once to check it.

When the battle changes on purpose (its rules, its content, its random draws), the determinism
test fails and names the first values that differ; record again with

    cmake --preset release && cmake --build --preset release --target stonewake
    tools/record_fixtures.py            # every battle, or name some: tools/record_fixtures.py tutorial

and commit the new files.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "replay")
sys.path.insert(0, HERE)

import progress_profiles  # noqa: E402


def run(binary, data_dir, options, log):
    command = [binary, "--headless", "--log-level", "warn", "--data-dir", data_dir] + options
    with open(log, "w") as out:
        return subprocess.run(command, stdout=out, stderr=subprocess.STDOUT,
                              env=dict(os.environ, SDL_AUDIODRIVER="dummy")).returncode


def replay_options(recording):
    with open(recording) as f:
        first = f.readline()
    marker = "--input THIS_FILE"
    return first[first.index(marker) + len(marker):].split()


def record(binary, fixture, work):
    name = fixture["name"]
    rec = os.path.join(FIXTURES, name + ".rec")
    rows_file = os.path.join(FIXTURES, name + ".store.jsonl")
    rows = progress_profiles.rows(fixture["profile"]) if fixture.get("profile") else {}
    data = os.path.join(work, name, "recorded")
    os.makedirs(data)
    if rows:
        progress_profiles.seed_store(os.path.join(data, "progress.db"), rows)
        with open(rows_file, "w") as f:
            for key, value in rows.items():
                kind = "int" if isinstance(value, int) else "text"
                f.write(json.dumps({"key": key, kind: value}, ensure_ascii=False) + "\n")
    elif os.path.exists(rows_file):
        os.remove(rows_file)
    seeded = os.path.join(work, name, "seeded")
    shutil.copytree(data, seeded)

    options = list(fixture["args"]) + ["--record", rec, "--exit-at-end"]
    if "input" in fixture:
        options += ["--input", os.path.join(FIXTURES, fixture["input"])]
    if "bot" in fixture:
        options += ["--bot", fixture["bot"]]
    log = os.path.join(work, name + ".log")
    status = run(binary, data, options, log)
    if status != 0:
        sys.exit("%s: the recorded run ended with status %d (log: %s)" % (name, status, log))

    replayed = os.path.join(work, name, "replayed")
    shutil.copytree(seeded, replayed)
    status = run(binary, replayed, ["--input", rec] + replay_options(rec), log)
    if status != 0:
        with open(log) as f:
            sys.exit("%s: its replay ended with status %d:\n%s" % (name, status, f.read()))
    with open(rec) as f:
        end = [line for line in f if " end " in line][-1].split()
    print("%-24s %6s frames  hash %s" % (name, end[0], end[2]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("names", nargs="*", help="battles to record (default: all)")
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "stonewake"),
                        help="the game binary (default: the release build)")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit("no game binary at %s: build it with "
                 "`cmake --preset release && cmake --build --preset release --target stonewake`" % args.binary)
    with open(os.path.join(FIXTURES, "fixtures.json")) as f:
        fixtures = json.load(f)
    unknown = set(args.names) - {f["name"] for f in fixtures}
    if unknown:
        sys.exit("no such battle: %s" % ", ".join(sorted(unknown)))
    with tempfile.TemporaryDirectory() as work:
        for fixture in fixtures:
            if not args.names or fixture["name"] in args.names:
                record(args.binary, fixture, work)


if __name__ == "__main__":
    main()

#!/usr/bin/env bash
# The soak: an hour of play (216,000 frames, 60 a second) in one headless process, the remote bot
# going from battle to battle across the map (`--battle 0:0 --bot remote` without --exit-at-end:
# after each victory or defeat it leaves the result screens, takes the map's first task not passed
# yet and plays it; a fresh hero wins the first chapter, then loses the tasks that outgrow him and
# tries them again), with the process's resident memory sampled every minute of play (3600 frames).
#
#   tools/soak.sh [--binary PATH] [--frames N] [--out DIR] [--profile fresh|mid|maxed] [--seed N]
#                 [--no-flat-check]
#
# Writes into --out (default docs/soak): soak.csv (minute, frame, rss_mb, battles, victories) and
# soak.png (the memory curve), and prints the first and last samples. Fails when the game's exit
# status is not 0, when a sanitizer reported anything (an ASan build: run it shorter, e.g.
# --binary build/asan/stonewake --frames 18000 --no-flat-check), or when memory is not flat after
# the first battles: the last samples' median may exceed the one after the first tenth of the run
# by no more than 5 % (at least 4 MB).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="$root/build/release/stonewake"
frames=216000
out="$root/docs/soak"
profile=fresh
seed=1
flat=1
while [[ $# -gt 0 ]]; do
    case "$1" in
    --binary) binary="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --profile) profile="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --no-flat-check) flat=0; shift ;;
    *) echo "soak: unknown argument $1" >&2; exit 2 ;;
    esac
done
[[ -x "$binary" ]] || { echo "soak: no game binary at $binary" >&2; exit 2; }
mkdir -p "$out"
work="$(mktemp -d "${TMPDIR:-/tmp}/soak-XXXXXX")"
trap 'rm -rf "$work"' EXIT

exec /usr/bin/python3 - "$binary" "$frames" "$out" "$profile" "$seed" "$flat" "$work" "$root" <<'EOF'
import csv, json, os, statistics, subprocess, sys, time

binary, frames, out, profile, seed, flat, work, root = sys.argv[1:]
frames, flat = int(frames), flat == "1"
sys.path.insert(0, os.path.join(root, "tools"))
import progress_profiles

MINUTE = 3600
progress_profiles.seed_store(os.path.join(work, "progress.db"), progress_profiles.rows(profile))
recording = os.path.join(work, "soak.rec")
log = open(os.path.join(work, "log.txt"), "w")
game = subprocess.Popen(
    [binary, "--headless", "--log-level", "warn", "--data-dir", work, "--seed", seed, "--today", "20260105",
     "--battle", "0:0", "--bot", "remote", "--frames", str(frames), "--record", recording,
     "--state", os.path.join(work, "state.json")],
    stdout=log, stderr=subprocess.STDOUT, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))


def frame_now():
    """The last frame the recording's checks reached (a line every 60 frames)."""
    try:
        with open(recording, "rb") as f:
            f.seek(0, 2)
            f.seek(max(0, f.tell() - 4096))
            lines = f.read().decode(errors="replace").splitlines()
    except OSError:
        return 0
    for line in reversed(lines):
        parts = line.split()
        if len(parts) >= 2 and parts[1] == "state" and parts[0].isdigit():
            return int(parts[0])
    return 0


def rss_mb():
    try:
        with open("/proc/%d/status" % game.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return None


def battles():
    """Battles started and won so far, from the analytics log (9: a task begins, 21: it is won)."""
    started = won = 0
    try:
        with open(os.path.join(work, "analytics.jsonl")) as f:
            for line in f:
                event = json.loads(line).get("event")
                started += event == 9
                won += event == 21
    except (OSError, ValueError):
        pass
    return started, won


samples = []
next_minute = 1
while game.poll() is None:
    frame = frame_now()
    if frame >= next_minute * MINUTE:
        rss = rss_mb()
        if rss is not None:
            samples.append((next_minute, frame, rss) + battles())
        next_minute = frame // MINUTE + 1
    time.sleep(0.01)
log.close()
status = game.returncode
with open(os.path.join(work, "log.txt"), errors="replace") as f:
    text = f.read()
problems = []
if status != 0:
    problems.append("the game ended with status %d" % status)
for mark in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"):
    if mark in text:
        problems.append("the sanitizers reported: " + text[text.index(mark):][:400])
started, won = battles()

with open(os.path.join(out, "soak.csv"), "w", newline="") as f:
    w = csv.writer(f)
    w.writerow(["minute", "frame", "rss_mb", "battles", "victories"])
    for s in samples:
        w.writerow([s[0], s[1], "%.1f" % s[2], s[3], s[4]])

import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
fig, ax = plt.subplots(figsize=(10, 4.5))
ax.plot([s[0] for s in samples], [s[2] for s in samples], marker="o", markersize=3, color="tab:blue",
        label="resident memory")
ax.set_xlabel("minute of play (3600 frames)")
ax.set_ylabel("resident memory (MB)", color="tab:blue")
ax.set_ylim(0, max([s[2] for s in samples] + [1]) * 1.2)
ax.grid(True, alpha=0.3)
twin = ax.twinx()
twin.plot([s[0] for s in samples], [s[3] for s in samples], color="tab:grey", linewidth=1, label="battles")
twin.plot([s[0] for s in samples], [s[4] for s in samples], color="tab:green", linewidth=1, label="victories")
twin.set_ylabel("battles so far")
twin.legend(loc="lower right")
ax.set_title("stonewake soak: the remote bot across the map, %d frames, %d battles, %d won" % (frames, started, won))
fig.tight_layout()
fig.savefig(os.path.join(out, "soak.png"), dpi=100)

print("soak: %d frames, %d battles (%d won, %d lost or left), status %d" % (frames, started, won, started - won, status))
for s in samples if len(samples) <= 6 else samples[:3] + samples[-3:]:
    print("  minute %3d  frame %7d  rss %6.1f MB  battles %3d  won %3d" % s)
if flat and len(samples) >= 10:
    settled = statistics.median(s[2] for s in samples[len(samples) // 10:len(samples) // 10 + 5])
    last = statistics.median(s[2] for s in samples[-5:])
    allowed = max(4.0, 0.05 * settled)
    print("  after the first tenth %.1f MB, at the end %.1f MB (allowed growth %.1f MB)" % (settled, last, allowed))
    if last - settled > allowed:
        problems.append("memory grew from %.1f MB to %.1f MB" % (settled, last))
elif flat:
    problems.append("only %d samples: too short a run to tell whether memory is flat" % len(samples))
if started < 2:
    problems.append("the bot played %d battle(s): it did not go on across the map" % started)
for p in problems:
    print("soak: " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
EOF

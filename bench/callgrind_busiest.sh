#!/usr/bin/env bash
# Instructions of one busiest frame (its logic plus the draw-list build), counted by callgrind:
# bench_busiest warms the battle up, then runs FRAMES frames with callgrind's collection switched
# on around each one alone, and the total is divided by FRAMES. Budget: 2 M instructions.
#
#   bench/callgrind_busiest.sh [BENCH_BINARY] [FRAMES]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bench="${1:-$root/build/release/bench/bench_busiest}"
frames="${2:-300}"
command -v valgrind >/dev/null || { echo "callgrind_busiest: valgrind is not installed (make setup)" >&2; exit 2; }
[[ -x "$bench" ]] || { echo "callgrind_busiest: no benchmark at $bench (make bench)" >&2; exit 2; }
work="$(mktemp -d "${TMPDIR:-/tmp}/callgrind-XXXXXX")"
trap 'rm -rf "$work"' EXIT
BUSIEST_COUNTED_FRAMES="$frames" SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --collect-atstart=no \
    --callgrind-out-file="$work/out" "$bench" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
total="$(awk '/^(summary|totals):/ {print $2; exit}' "$work/out")"
[[ -n "$total" ]] || { echo "callgrind_busiest: no instruction count in callgrind's output" >&2; exit 1; }
awk -v t="$total" -v n="$frames" 'BEGIN { printf "%.0f instructions in %d frames: %.0f a frame (%.2f M)\n", t, n, t / n, t / n / 1e6 }'

# Entry points for people and CI. Each target first makes sure the build's packages are there.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup run test bench fuzz format assets screens clean

# `make assets`: regenerate every generated asset from content/.
include assets.mk

setup:
	@bash scripts/setup.sh

build/release/stonewake: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target stonewake

# Opens the game window; without a display it says so and plays headless instead.
run: build/release/stonewake
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		build/release/stonewake $(ARGS); \
	else \
		echo "stonewake: no display found (DISPLAY and WAYLAND_DISPLAY are unset): running headless for 600 frames"; \
		build/release/stonewake --headless --frames 600 $(ARGS); \
	fi

# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
test: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# Walks every screen by the remote alone (tools/walk.py, also a test of `make test`) and keeps a
# picture of each in docs/screens.
screens: build/release/stonewake
	@/usr/bin/python3 tools/walk.py --binary build/release/stonewake --out docs/screens

bench: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2 $(ARGS); done

FUZZ_SECONDS ?= 60
# FUZZ_ONLY: a space-separated list of targets (default: every fuzz/fuzz_*.cpp).
FUZZ_ONLY ?=
# FUZZ_BUILD=0: run the targets as built, so that runs side by side share one build (CI).
FUZZ_BUILD ?= 1
fuzz: setup
	@if [ "$(FUZZ_BUILD)" != 0 ]; then cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j $(JOBS); fi
	@for f in build/fuzz/fuzz/fuzz_*; do [ -x "$$f" ] || continue; n=$$(basename $$f); \
		if [ -n "$(FUZZ_ONLY)" ] && ! echo " $(FUZZ_ONLY) " | grep -q " $$n "; then continue; fi; \
		echo "== $$n ($(FUZZ_SECONDS) s)"; mkdir -p build/fuzz/corpus/$$n; \
		$$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 build/fuzz/corpus/$$n fuzz/seeds/$$n >build/fuzz/$$n.log 2>&1; \
		rc=$$?; tail -12 build/fuzz/$$n.log; [ $$rc -eq 0 ] || exit 1; done

format:
	@find engine game tests bench tools fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build

# Quick start: `make run` builds and runs the main job on the simulated line;
# `make test` builds with sanitizers and runs every test. Both set up the
# machine first (scripts/setup is idempotent).

JOBS ?= $(shell nproc)
# Tests at a time: two more than JOBS. Most of a test's time goes to waiting
# (the line's reply and table limits, the program under test starting and
# quitting): at 2 at a time on 2 cores they kept about one core busy.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) + 2 )))
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
RELEASE := build/release
DEBUG := build/debug

.PHONY: all setup release debug run test bench install clean

all: release

setup:
	@bash scripts/setup

release: setup
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRIX_TESTS=OFF -DVELTRIX_BENCH=ON $(CMAKE_FLAGS)
	@bash scripts/build-notice $(RELEASE) $(JOBS) "in release mode"
	cmake --build $(RELEASE) -j $(JOBS)

debug: setup
	cmake -S . -B $(DEBUG) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELTRIX_SANITIZE=ON $(CMAKE_FLAGS)
	@bash scripts/build-notice $(DEBUG) $(JOBS) "with sanitizers"
	cmake --build $(DEBUG) -j $(JOBS)

# With a display the desktop application on the simulated bench; without
# one the same program offscreen through a whole bench visit, its results
# (repair sheet PDF, a picture of the window) in build/run/.
run: release
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(RELEASE)/apps/veltrix/veltrix --simulated; \
	else $(RELEASE)/apps/veltrix/veltrix --bench-run build/run/; fi

test: debug
	@echo "make test: running every test ($(TEST_JOBS) at a time; the end-to-end runs of the program take a few minutes)"
	cd $(DEBUG) && ctest --output-on-failure -j $(TEST_JOBS)

# The release build's benchmarks (left out of its programs' build) built and run.
bench: release
	cmake --build $(RELEASE) -j $(JOBS) --target benchmarks
	@set -e; for b in $(RELEASE)/bench/bench_*; do echo "== $$b"; $$b; done

# The release build installed as a Linux program under PREFIX (/usr/local
# unless given), its programs stripped, e.g. make install PREFIX=~/.local
install: release
	cmake --install $(RELEASE) --prefix $(PREFIX) --strip

clean:
	rm -rf build

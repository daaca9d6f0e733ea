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

# The release build's benchmarks (left out of its programs' build) built and
# run, away from the technician's own folders: HOME and the temporary folder
# point into the build ("bench-home", "bench-tmp"), emptied first. Every
# benchmark program runs; then the run fails, naming them, when one of them
# failed (a program's status is 1 when one of its benchmarks did) or when
# they left anything in either folder (the check `make test` makes of its
# test home, cmake/test_home_check.cmake).
BENCH_HOME := $(CURDIR)/$(RELEASE)/bench-home
BENCH_TMP := $(CURDIR)/$(RELEASE)/bench-tmp
bench: release
	cmake --build $(RELEASE) -j $(JOBS) --target benchmarks
	@cmake -DMODE=empty -DHOME=$(BENCH_HOME) -DTMP=$(BENCH_TMP) -P cmake/test_home_check.cmake
	@failed=""; for b in $(RELEASE)/bench/bench_*; do echo "== $$b"; \
	  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME -u XDG_RUNTIME_DIR \
	      -u VELTRIX_CAPTURES_DIR -u VELTRIX_LOG_DIR -u VELTRIX_RUNNING_DIR -u VELTRIX_GDTF_DIR \
	      -u VELTRIX_SHARE_CACHE -u VELTRIX_SERVER_FILE HOME=$(BENCH_HOME) TMPDIR=$(BENCH_TMP) $$b \
	    || failed="$$failed $$(basename $$b)"; done; \
	  cmake -DMODE=check -DWHO=benchmarks -DHOME=$(BENCH_HOME) -DTMP=$(BENCH_TMP) -P cmake/test_home_check.cmake \
	    || failed="$$failed (what they left)"; \
	  if [ -n "$$failed" ]; then echo "make bench: failed:$$failed"; exit 1; fi

# The release build installed as a Linux program under PREFIX (/usr/local
# unless given), its programs stripped, e.g. make install PREFIX=~/.local
install: release
	cmake --install $(RELEASE) --prefix $(PREFIX) --strip

clean:
	rm -rf build

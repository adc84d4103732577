# The project's commands. Each one installs missing Debian packages first.
#   make run     build and run the game in sample/
#   make test    build and run every test, normal and sanitized
#   make bench   build and run the benchmarks
#   make fuzz    build the libFuzzer targets (FUZZ_SECONDS=N runs each that long)
#   make tsan    build and run every test under ThreadSanitizer
#   make format  clang-format the sources

JOBS ?= $(shell nproc)
CMAKE_COMMON := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
RELEASE_DIR := build/release
ASAN_DIR := build/asan
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz
TSAN_DIR := build/tsan
FUZZ_SECONDS ?= 60

export ASAN_OPTIONS ?= detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS ?= suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

.PHONY: all deps build run test test-release test-asan tsan bench fuzz format clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# Builds only the game and what it links, not the tests, benchmarks and tools.
run: deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target game
	cd sample && ../$(RELEASE_DIR)/src/game/game

test: test-release test-asan

# LP_NUM_THREADS=0 here too: ctest already keeps every core busy, and each
# drawing test's own rasteriser threads only fought the others for them.
# The game's display tests run it under Xvfb (skipped without one). Each test
# runs once in each build: here in its program's whole run, or (the longest,
# named by their folder's OWN_RUNS) in a process of its own; the sanitized build
# runs the programs in batches of shuffled tests (see qv_test in
# cmake/Targets.cmake). Each test's own process, label `single`, is left for
# running by hand.
test-release: build
	@scripts/install-deps xvfb xauth
	cd $(RELEASE_DIR) && LP_NUM_THREADS=0 ctest --output-on-failure -j $(JOBS) -LE single

# LP_NUM_THREADS=0: Mesa's software rasteriser draws on the calling thread.
# Its worker threads, still being torn down while the leak checker stops
# every thread at the exit, made that checker's tracer fail now and then.
test-asan: deps
	@scripts/install-deps xvfb xauth
	cmake -S . -B $(ASAN_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && LP_NUM_THREADS=0 ctest --output-on-failure -j $(JOBS) -LE single

# ThreadSanitizer build of the whole suite (not part of `make test`). Mesa's
# software rasteriser draws on threads of its own, whose races are Mesa's:
# LP_NUM_THREADS=0 keeps its drawing on the calling thread (and tests/tsan.supp
# names the library should a thread of it still report).
tsan: deps
	cmake -S . -B $(TSAN_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TSAN=ON
	cmake --build $(TSAN_DIR) -j $(JOBS)
	cd $(TSAN_DIR) && LP_NUM_THREADS=0 TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/tsan.supp" ctest --output-on-failure -j $(JOBS) -LE single

# The game's start is also timed under Xvfb (a real X server), beside the
# offscreen driver of the first pass.
bench: deps
	@scripts/install-deps xvfb xauth
	cmake -S . -B $(BENCH_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done
	SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1280x1024x24" $(BENCH_DIR)/bench/bench_game_start

fuzz:
	@scripts/install-deps clang libclang-rt-14-dev
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_TESTS=OFF -DQV_BUILD_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	@# Absolute folders: some targets work inside a folder of their own.
	@mkdir -p $(CURDIR)/build/fuzz-crashes
	@for f in $(FUZZ_DIR)/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; \
	  name=$$(basename $$f); corpus=$(CURDIR)/fuzz/corpus/$$name; \
	  mkdir -p $(CURDIR)/build/fuzz-corpus/$$name; \
	  echo "== $$f"; "$$f" -max_total_time=$(FUZZ_SECONDS) \
	    -artifact_prefix=$(CURDIR)/build/fuzz-crashes/$$name- \
	    $(CURDIR)/build/fuzz-corpus/$$name $$( [ -d $$corpus ] && echo $$corpus ) || exit 1; \
	done

format:
	@scripts/install-deps clang-format
	find src tests bench fuzz tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build

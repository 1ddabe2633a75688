# The two entry points: `make play` and `make test`.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play test deps release asan package soak fuzz fuzz-brief bench sim-bench contact-sheet
deps:
	@scripts/install-deps.sh

release: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build build/release -j $(JOBS)

asan: deps
	cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRACKFALL_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build build/asan -j $(JOBS)

play: release
	./build/release/trackfall $(ARGS)

# The fuzz targets build with clang in their own dirs. `make test` replays their seed corpora and fuzzes each
# a few seconds from a fixed seed under UBSan (a quick build); `make fuzz` runs each FUZZ_SECONDS under ASan too.
FUZZ_CMAKE = -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTRACKFALL_FUZZ=ON -DTRACKFALL_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only"
fuzz-brief: deps
	cmake -S . -B build/fuzz-brief $(FUZZ_CMAKE) -DTRACKFALL_FUZZ_SANITIZERS=undefined -DFUZZ_SECONDS=5 -DFUZZ_SEED=1
	cmake --build build/fuzz-brief -j $(JOBS) --target fuzz_targets

FUZZ_SECONDS ?= 600
fuzz: deps
	cmake -S . -B build/fuzz $(FUZZ_CMAKE) -DFUZZ_SECONDS=$(FUZZ_SECONDS) -DFUZZ_SEED=0
	cmake --build build/fuzz -j $(JOBS) --target fuzz_targets
	ctest --test-dir build/fuzz --output-on-failure --verbose -j $(JOBS) > build/fuzz/fuzz.log 2>&1; status=$$?; \
	  grep -E "run.sh|stat::|Test +#|tests passed|ERROR|SUMMARY|artifact" build/fuzz/fuzz.log; exit $$status

test: release asan fuzz-brief
	ctest --test-dir build/release --output-on-failure -j $(JOBS)
	ctest --test-dir build/asan --output-on-failure -j $(JOBS)
	ctest --test-dir build/fuzz-brief --output-on-failure -j $(JOBS)

# Long runs, not part of `make test`: a thousand kills and random play, with a fresh seed each time.
SEED ?= $(shell date +%s)
soak: release asan
	build/release/tests/kill_test --game build/release/trackfall --assets build/release/assets --kills 1000 --seed $(SEED)
	build/asan/tests/random_play --game build/asan/trackfall --assets build/asan/assets --frames 10000 --seed $(SEED)

# The game's frame cost per phase in a real window (an Xvfb of its own) on two pinned cores, and the time to
# its first frame; not part of `make test`. BENCH_ARGS e.g. "--runs 5 --baseline-game OTHER/trackfall".
# BENCH_CORES: the two benchmark cores that are yours on a shared machine.
BENCH_ARGS ?=
BENCH_CORES ?= 0,1
bench: release
	taskset -c $(BENCH_CORES) xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/game_frame_bench $(BENCH_ARGS)

# The headless game over a day of play, several fresh runs (not part of `make test`; see README, Benchmarks).
# SIM_BENCH_ARGS="--hours 2 --runs 3" for a shorter look; `taskset -c 0,1 make sim-bench` for the two-core figures.
sim-bench: release
	build/release/bench/sim_bench $(SIM_BENCH_ARGS)

# Screenshots of the game in a real window from fixed-seed scripts, one labelled grid per window size:
# build/contact-sheet/contact-sheet-540x960.png and -1080x1920.png (a few minutes; not part of `make test`).
contact-sheet: release
	/usr/bin/python3 tools/contact_sheet.py --game build/release/trackfall --out build/contact-sheet

# The Debian package, built from the release build: build/release/trackfall_<version>_<arch>.deb.
package: release
	cd build/release && cpack

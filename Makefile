# The two entry points: `make play` and `make test`.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play test deps release asan package soak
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

test: release asan
	ctest --test-dir build/release --output-on-failure -j $(JOBS)
	ctest --test-dir build/asan --output-on-failure -j $(JOBS)

# Long runs, not part of `make test`: a thousand kills with a fresh seed each time.
SEED ?= $(shell date +%s)
soak: release
	build/release/tests/kill_test --game build/release/trackfall --assets build/release/assets --kills 1000 --seed $(SEED)

# The Debian package, built from the release build: build/release/trackfall_<version>_<arch>.deb.
package: release
	cd build/release && cpack

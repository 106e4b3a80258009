# The two commands of the README: `make run` and `make test`. Each sets up what it needs.
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=Release

.PHONY: all deps build native win64 win32 test run fuzz bench bench-scale bench-soak clean

all: build

deps:
	@scripts/deps.sh

build: deps native win64 win32

native:
	@cmake -S . -B $(BUILD)/native $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build $(BUILD)/native -j $(JOBS)

# The distribution VX-setup.exe is made when the native vxpack is there (make build builds it first).
VXPACK_FLAG = -DVX_PACK=$$(test -x $(BUILD)/native/bin/vxpack && echo $(CURDIR)/$(BUILD)/native/bin/vxpack)

win64:
	@cmake -S . -B $(BUILD)/win64 $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake $(VXPACK_FLAG) >/dev/null
	@cmake --build $(BUILD)/win64 -j $(JOBS)

win32:
	@cmake -S . -B $(BUILD)/win32 $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake $(VXPACK_FLAG) >/dev/null
	@cmake --build $(BUILD)/win32 -j $(JOBS)

test: build
	@scripts/test.sh

run: deps win64
	@scripts/run.sh

# Optimised, without sanitizers, in a folder of its own.
bench: deps
	@cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCH=ON -DVX_NO_SANITIZERS=ON >/dev/null
	@cmake --build $(BUILD)/bench -j $(JOBS) --target vx_refresh_bench vxscan vx_md5_bench vx_results_bench vx_lzhuf_bench
	@$(BUILD)/bench/bin/vx_refresh_bench
	@$(BUILD)/bench/bin/vx_results_bench
	@$(BUILD)/bench/bin/vx_lzhuf_bench /usr/bin/cmake /usr/bin/g++ /usr/bin/python3
	@bench/scan_bench.sh
	@$(MAKE) win64
	@bench/idle_cpu.sh

# Too long for `make bench`: a million files made on tmpfs and scanned (bench/scale_bench.sh), and
# an hour of the monitor at twenty times the real speed (bench/soak.sh).
bench-scale: deps
	@cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCH=ON -DVX_NO_SANITIZERS=ON >/dev/null
	@cmake --build $(BUILD)/bench -j $(JOBS) --target vxscan vx_results_bench
	@bench/scale_bench.sh

bench-soak: deps win64
	@bench/soak.sh

fuzz: deps
	@scripts/fuzz.sh $${VX_FUZZ_SECONDS:-120}

clean:
	rm -rf $(BUILD)

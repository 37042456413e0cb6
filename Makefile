# The two set-up commands of the README, and the benchmarks.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test test-asan bench format check-format clean

all: build

build:
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	./build/mensurator

test: build
	ctest --preset release

test-asan:
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

bench: build
	@for b in build/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.hpp')

check-format:
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.hpp')

clean:
	rm -rf build build-debug build-asan

# The two set-up commands of the README, and the benchmarks.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# The build's own makes run below this one: without this each would announce every directory
# it enters and leaves.
MAKEFLAGS += --no-print-directory

# Each target first brings the groups of tools/dependencies.list it needs (installed when run as
# root on Debian or Ubuntu, named otherwise; MENSURATOR_NO_INSTALL=1 installs nothing), so a
# missing package is told before anything is configured.
DEPENDENCIES = tools/dependencies --for "make $(or $(MAKECMDGOALS),all)"

.PHONY: all build run test windows windows-package test-windows test-asan test-libcxx install uninstall package bench bench-web format check-format tidy fuzz fuzz-ci soak clean web serve-web

all: build

build:
	@$(DEPENDENCIES) run test
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# The program alone (no GoogleTest or Google Benchmark needed), started in the repo root. It
# shares build/ with the release preset, whose compile flags it keeps, so switching between
# make run and make test rebuilds nothing of the program.
run:
	@$(DEPENDENCIES) run
	@cmake --preset run >/dev/null
	@cmake --build --preset run -j $(JOBS)
	./build/mensurator

test: build
	ctest --preset release || { tools/skip_reasons build; exit 1; }
	@tools/skip_reasons build

test-asan:
	@$(DEPENDENCIES) run test
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan || { tools/skip_reasons build-asan; exit 1; }
	@tools/skip_reasons build-asan

# The whole suite again with clang and libc++, the C++ library of macOS and FreeBSD.
test-libcxx:
	@$(DEPENDENCIES) run test libcxx
	@cmake --preset libcxx >/dev/null
	@cmake --build --preset libcxx -j $(JOBS)
	ctest --preset libcxx || { tools/skip_reasons build-libcxx; exit 1; }
	@tools/skip_reasons build-libcxx

# make install [PREFIX=/usr/local] [DESTDIR=staging]; make uninstall removes the same files.
PREFIX ?= /usr/local
install:
	@$(DEPENDENCIES) run
	@cmake --preset run -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build --preset run -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install build

uninstall:
	@DESTDIR=$(DESTDIR) cmake --build build --target uninstall

# build-package/mensurator_<version>_<arch>.deb, for /usr.
package:
	@$(DEPENDENCIES) run package
	@cmake --preset package >/dev/null
	@cmake --build --preset package -j $(JOBS)
	cd build-package && cpack -G DEB

bench: build
	@$(DEPENDENCIES) bench
	@for b in build/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

# The browser edition: a static site in build-web/ (emscripten), and a local server to try it.
WEB_PORT ?= 8000
web:
	@$(DEPENDENCIES) run web
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

serve-web: web
	@echo "MENSURATOR at http://127.0.0.1:$(WEB_PORT)/"
	cd build-web && python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

# Load, key- and tap-to-frame latency, idle CPU and size of the site in headless Chromium;
# WEB_BASELINE=DIR (a site an earlier make web built) is measured beside it in the same run.
WEB_BASELINE ?=
bench-web: web
	@$(DEPENDENCIES) test
	node bench/web_bench.mjs build-web $(WEB_BASELINE)

format:
	@$(DEPENDENCIES) format
	clang-format -i $$(git ls-files '*.cpp' '*.hpp')

check-format:
	@$(DEPENDENCIES) format
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.hpp')

# clang-tidy over every translation unit of the release build (.clang-tidy says which checks).
# The compile commands are GCC's, so clang is told to pass over GCC-only warning options.
tidy: build
	@$(DEPENDENCIES) tidy
	run-clang-tidy -p build -j $(JOBS) -quiet -extra-arg=-Wno-unknown-warning-option \
	    '$(CURDIR)/(src|tests|bench)/' >build/tidy.log 2>&1 || { grep -A3 -E 'error:|warning:' build/tidy.log; exit 1; }
	@echo "clang-tidy: no findings"

# libFuzzer targets (clang, ASan + UBSan), all at once, FUZZ_SECONDS each; CI runs a minute.
FUZZ_SECONDS ?= 300
fuzz:
	@$(DEPENDENCIES) run fuzz
	JOBS=$(JOBS) tests/fuzz/run_fuzzers.sh $(FUZZ_SECONDS)

fuzz-ci:
	@$(DEPENDENCIES) run fuzz
	JOBS=$(JOBS) tests/fuzz/run_fuzzers.sh 60

# The real program on a pty under hostile input for SOAK_SECONDS (600), runs of a minute.
SOAK_SECONDS ?= 600
soak: build
	./build/tests/soak/pty_soak build/mensurator --seconds $(SOAK_SECONDS) --run-seconds 60 \
	    --seed $$(date +%s)

# The Windows console edition, cross-built with Debian's MinGW-w64 (g++-mingw-w64-x86-64):
# build-windows/mensurator.exe, one executable with no DLL beside it.
windows:
	@$(DEPENDENCIES) windows
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows-program -j $(JOBS)

# build-windows/mensurator-<version>-win64.zip: the program, data.dat, the README and the
# LICENSE as Windows text files.
windows-package: windows
	@cmake --build build-windows --target windows-package

# Its tests under Wine: the libraries' GoogleTest programs, the command line beside the
# native build's, and the full screen in a Wine console under Xvfb. One wine server runs for
# the whole run, so each start is quick, and is shut down at the end.
test-windows: build
	@$(DEPENDENCIES) windows windows-test
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows -j $(JOBS)
	tests/windows/with_wine_server.sh build-windows ctest --preset windows

clean:
	rm -rf build build-debug build-asan build-fuzz build-libcxx build-package build-emscripten build-web build-windows

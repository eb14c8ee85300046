# The two set-up commands are `make run` and `make test`; each installs what is
# missing, builds, then starts the program or runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The builds below run make again through CMake: no line for each folder it enters.
MAKEFLAGS += --no-print-directory
# What `make run` starts: the program, and without a display also the stand-in
# and the window grabber that show its demo under Xvfb (scripts/run).
ifeq ($(DISPLAY)$(WAYLAND_DISPLAY),)
RUN_TARGETS = kestrapod standin_shared screengrab
else
RUN_TARGETS = kestrapod
endif

.PHONY: deps configure build run test test-real windows-check bench asan install package screenshot fuzz tidy clean

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only what it starts is built, its output kept in $(BUILD)/run-build.log and
# shown when the build fails; `make test` builds everything.
run: configure
	@echo "make run: building $(RUN_TARGETS) (a few minutes the first time; output in $(BUILD)/run-build.log)"
	@cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS) >$(BUILD)/run-build.log 2>&1 \
	  || { tail -n 40 $(BUILD)/run-build.log; echo "make run: the build failed"; exit 1; }
	@BUILD=$(BUILD) bash scripts/run

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The real stack: Debian's kernel in qemu with the ALSA sequencer, Debian's
# PortMidi, the built program (tests/realstack). About three minutes.
test-real: build
	@bash scripts/install-deps real-stack
	@bash tests/realstack/run-vm $(BUILD) tests/realstack/cases.sh $(abspath $(BUILD))

# The Windows-only platform files, cross-compiled with mingw-w64 and run
# under wine (scripts/windows-check). Under a minute once wine is installed.
windows-check:
	@bash scripts/install-deps windows
	@bash scripts/windows-check $(BUILD)

bench: build
	@bash scripts/bench $(BUILD)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKESTRAPOD_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The fuzz targets (one per reader of outside bytes, and the display path),
# built with clang and libFuzzer, run for FUZZ_SECONDS in all, a share each;
# FUZZ_TARGETS picks some of them (scripts/fuzz names them all).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRAPOD_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	@bash scripts/fuzz build-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# clang-tidy over src/ with the checks in .clang-tidy.
tidy: build
	@bash scripts/tidy $(BUILD)

# Installs the program, its icon and its desktop entry under PREFIX.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package, $(BUILD)/kestrapod_<version>_<arch>.deb.
package: build
	@cd $(BUILD) && cpack -G DEB

# Makes docs/screenshot.png, docs/details-window.png, docs/file-window.png, docs/send-window.png and docs/timeline.png, the README's pictures, again.
screenshot: build
	@bash scripts/screenshot
	@bash tests/whole_program_details_test.sh $(BUILD)/kestrapod $(BUILD)/standin $(BUILD)/tests/screengrab \
	  tests/scenarios/details.scn docs/details-window.png
	@bash tests/whole_program_files_test.sh $(BUILD)/kestrapod $(BUILD)/standin tests/scenarios/files.scn \
	  $(BUILD)/tests/screengrab docs/file-window.png
	@bash tests/whole_program_send_test.sh $(BUILD)/kestrapod $(BUILD)/standin $(BUILD)/tests/screengrab docs/send-window.png
	@bash tests/whole_program_timeline_test.sh $(BUILD)/kestrapod $(BUILD)/standin $(BUILD)/tests/screengrab \
	  tests/scenarios/timeline.scn docs/timeline.png

clean:
	rm -rf $(BUILD) build-asan build-fuzz

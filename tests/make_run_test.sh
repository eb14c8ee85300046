#!/usr/bin/env bash
# `make run` builds only what it starts (the program; without a display also
# the stand-in and the window grabber that show its demo), quietly, while
# `make test` builds everything.
#   make_run_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
root=$1
build=$2
fail() { echo "FAIL: $*"; exit 1; }
# The build type the folder was made with: `make` reconfigures with it, so nothing is rebuilt.
type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")
dry() { (cd "$root" && make -n "$@" BUILD="$build" JOBS=2 CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=$type"); }

headless=$(env -u DISPLAY -u WAYLAND_DISPLAY bash -c "$(declare -f dry); root='$root' build='$build' type='$type' dry run")
grep -q "^cmake --build $build -j 2 --target kestrapod standin_shared screengrab >" <<<"$headless" \
  || fail "without a display make run builds: $(grep 'cmake --build' <<<"$headless")"
shown=$(DISPLAY=:99 bash -c "$(declare -f dry); root='$root' build='$build' type='$type' dry run")
grep -q "^cmake --build $build -j 2 --target kestrapod >" <<<"$shown" \
  || fail "with a display make run builds: $(grep 'cmake --build' <<<"$shown")"
grep -qx "cmake --build $build -j 2" <<<"$(dry test)" || fail "make test does not build everything"
echo "ok: make run builds the program (and the demo's stand-in without a display); make test builds everything"

out=$(cd "$root" && env -u DISPLAY -u WAYLAND_DISPLAY make run BUILD="$build" JOBS=2 CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=$type" 2>&1) \
  || fail "make run failed: $(tail -n 5 <<<"$out")"
! grep -q "directory '" <<<"$out" || fail "make run prints the folders it enters: $(grep -c "directory '" <<<"$out") lines"
[ "$(wc -l <<<"$out")" -le 5 ] || fail "make run printed $(wc -l <<<"$out") lines: $(head -n 8 <<<"$out")"
grep -q "screenshot: saved $build/screenshot.png" <<<"$out" || fail "make run showed no demo: $(tail -n 5 <<<"$out")"
echo "ok: make run printed $(wc -l <<<"$out") lines and showed the demo"
echo "PASS: make run builds only what it starts, quietly"

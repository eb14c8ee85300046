#!/usr/bin/env bash
# scripts/check-layers passes this project's src/ and fails a tree where a
# lower layer includes a higher one, or a layer one beside it.
#   check_layers_test.sh SOURCE_DIR
set -euo pipefail
check=$1/scripts/check-layers
bash "$check" "$1/src" >/dev/null || { echo "FAIL: src/ has includes that point up or across"; bash "$check" "$1/src"; exit 1; }

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{core,midi,display,commands,about,app}
echo '#include "core/Timer.h"' > "$tree/midi/Down.cpp"
echo '#include "midi/Down.h"' > "$tree/app/Down.cpp"
bash "$check" "$tree" >/dev/null || { echo "FAIL: includes that point down were refused"; exit 1; }
for bad in 'midi/Up.cpp:#include "display/MidiMonitor.h"' 'commands/Across.cpp:#include "about/AboutDialog.h"'; do
  file=${bad%%:*}
  echo "${bad#*:}" > "$tree/$file"
  if out=$(bash "$check" "$tree" 2>&1); then echo "FAIL: $file was let through"; exit 1; fi
  grep -q "^$file:1:" <<<"$out" || { echo "FAIL: $file not named in [$out]"; exit 1; }
  rm "$tree/$file"
done
echo "PASS: src/ keeps its layers; an include up or across is named and fails"

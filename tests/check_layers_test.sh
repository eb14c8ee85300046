#!/usr/bin/env bash
# scripts/check-layers passes this project's src/ and CMakeLists.txt, and
# fails a tree where a lower layer includes a higher one or a layer beside it,
# where PortMidi shows above src/midi, or where a layer's library does not
# link a layer it includes.
#   check_layers_test.sh SOURCE_DIR
set -euo pipefail
check=$1/scripts/check-layers
bash "$check" "$1/src" "$1/CMakeLists.txt" >/dev/null || { echo "FAIL: the project breaks its layers"; bash "$check" "$1/src" "$1/CMakeLists.txt"; exit 1; }

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{core,midi,decode,capture,files,display,commands,about,app}
echo '#include "core/Timer.h"' > "$tree/midi/Down.cpp"
echo '#include "midi/Down.h"' > "$tree/app/Down.cpp"
echo '#include "decode/Names.h"' > "$tree/capture/Down.cpp"
echo '#include <portmidi.h>' > "$tree/midi/Own.cpp"
bash "$check" "$tree" >/dev/null || { echo "FAIL: includes that point down were refused"; exit 1; }
for bad in 'midi/Up.cpp:#include "capture/MidiMonitor.h"' 'commands/Across.cpp:#include "about/AboutDialog.h"' \
  'display/Across.cpp:#include "files/RowsText.h"' 'decode/Across.cpp:#include "midi/InputEntry.h"' \
  'capture/PortMidi.cpp:#include <portmidi.h>' 'display/PortMidi.cpp:    if (read == pmBufferOverflow)'; do
  file=${bad%%:*}
  echo "${bad#*:}" > "$tree/$file"
  if out=$(bash "$check" "$tree" 2>&1); then echo "FAIL: $file was let through"; exit 1; fi
  grep -q "^$file:1:" <<<"$out" || { echo "FAIL: $file not named in [$out]"; exit 1; }
  rm "$tree/$file"
done

# Two files that include each other.
echo '#include "display/Accessible.h"' > "$tree/display/View.cpp"
echo '#include "display/View.h"' > "$tree/display/Accessible.cpp"
if out=$(bash "$check" "$tree" 2>&1); then echo "FAIL: a circle of includes was let through"; exit 1; fi
grep -q "circle of includes through: display/View" <<<"$out" || { echo "FAIL: the circle not named in [$out]"; exit 1; }
rm "$tree/display/View.cpp" "$tree/display/Accessible.cpp"

# A library that does not link a layer it includes.
printf 'kestrapod_layer(core Qt6::Core)\nkestrapod_layer(midi kestrapod_core)\nkestrapod_layer(decode)\nkestrapod_layer(capture kestrapod_midi\n  kestrapod_core)\nkestrapod_layer(app kestrapod_midi kestrapod_core)\n' > "$tree/CMakeLists.txt"
if out=$(bash "$check" "$tree" "$tree/CMakeLists.txt" 2>&1); then echo "FAIL: capture includes decode without linking it, and was let through"; exit 1; fi
grep -q "kestrapod_capture includes decode but does not link kestrapod_decode" <<<"$out" || { echo "FAIL: the missing link not named in [$out]"; exit 1; }
sed -i 's/kestrapod_layer(capture kestrapod_midi/kestrapod_layer(capture kestrapod_midi kestrapod_decode/' "$tree/CMakeLists.txt"
bash "$check" "$tree" "$tree/CMakeLists.txt" >/dev/null || { echo "FAIL: a library that links what it includes was refused"; exit 1; }
echo "PASS: src/ keeps its layers; an include up or across, PortMidi above src/midi, a circle of includes and a missing link are named and fail"

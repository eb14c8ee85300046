#!/usr/bin/env bash
# The program as a user gets it, started under Xvfb against the stand-in
# PortMidi: its window opens with the application icon, and it lists the
# scenario's devices.
#   installed_program_test.sh install BUILD_DIR STANDIN_DIR SCENARIO
#     `cmake --install` into a prefix that is then moved elsewhere: the program
#     finds its icon wherever the prefix is, and without the icon file it
#     starts with none (so the icon check can tell the two apart).
#   installed_program_test.sh package BUILD_DIR STANDIN_DIR SCENARIO
#     the Debian package made by CPack: its control fields name the runtime
#     packages, and the program unpacked from it starts with its icon.
set -euo pipefail
mode=$1 build=$2 standin=$3 scenario=$4
source "$(dirname "$0")/support/program_session.sh"
start_session
trap end_session EXIT

# The size of the icon the main window gives the window manager, or nothing.
window_icon() {
  local window
  window=$(main_window_id)
  [ -n "$window" ] || return 0
  xprop -id "$window" -notype -f _NET_WM_ICON 32c '=$0x$1\n' _NET_WM_ICON 2>/dev/null | sed -n 's/^_NET_WM_ICON=//p'
}

# Starts PROGRAM, waits for its window and devices, and leaves the size of its icon in ICON.
icon_of_running() {
  start_program "$1" "$standin" "$scenario"
  devices_listed() { [ -n "$(read_list "MIDI Inputs")" ]; }
  wait_for 15 devices_listed || fail "$1: no window listing the devices"
  ICON=$(window_icon)
  stop_program
  [ "$PROGRAM_STATUS" = 0 ] || fail "$1: exit status $PROGRAM_STATUS after SIGTERM"
}

# The files every install has, under ROOT.
check_files() {
  local root=$1
  for file in bin/kestrapod share/kestrapod/IconPNG1.png share/applications/com.orvelle.kestrapod.desktop \
              share/icons/hicolor/48x48/apps/com.orvelle.kestrapod.png \
              share/icons/hicolor/256x256/apps/com.orvelle.kestrapod.png \
              share/metainfo/com.orvelle.kestrapod.metainfo.xml share/man/man1/kestrapod.1; do
    [ -f "$root/$file" ] || fail "$file is not installed"
  done
  [ -x "$root/bin/kestrapod" ] || fail "bin/kestrapod is not executable"
  desktop-file-validate "$root/share/applications/com.orvelle.kestrapod.desktop" \
    || fail "the desktop entry is not valid"
  grep -qx 'Icon=com.orvelle.kestrapod' "$root/share/applications/com.orvelle.kestrapod.desktop" \
    || fail "the desktop entry does not name the theme icon"
  # Software centres read the AppStream metadata; it names the desktop entry installed beside it.
  appstreamcli validate --no-net "$root/share/metainfo/com.orvelle.kestrapod.metainfo.xml" >/dev/null \
    || fail "the AppStream metadata is not valid: $(appstreamcli validate --no-net "$root/share/metainfo/com.orvelle.kestrapod.metainfo.xml")"
  grep -q '<launchable type="desktop-id">com.orvelle.kestrapod.desktop</launchable>' "$root/share/metainfo/com.orvelle.kestrapod.metainfo.xml" \
    || fail "the AppStream metadata does not name the desktop entry"
  grep -q '^\.TH KESTRAPOD 1' "$root/share/man/man1/kestrapod.1" || fail "the man page has no title line"
  # --help and --version answer without a display.
  local help version
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/bin/kestrapod" --help) || fail "kestrapod --help failed"
  grep -q -- '--version' <<<"$help" && grep -q -- '--help' <<<"$help" && grep -q '^Usage: kestrapod' <<<"$help" \
    || fail "kestrapod --help says [$help]"
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/bin/kestrapod" --version) || fail "kestrapod --version failed"
  [ "$version" = "kestrapod 2.2" ] || fail "kestrapod --version says [$version]"
}

case $mode in
install)
  cmake --install "$build" --prefix "$WORK/first" >/dev/null
  mv "$WORK/first" "$WORK/moved"
  root=$WORK/moved
  check_files "$root"
  icon_of_running "$root/bin/kestrapod"
  [ "$ICON" = 256x256 ] || fail "installed program shows icon [$ICON], expected 256x256"
  rm "$root/share/kestrapod/IconPNG1.png"
  icon_of_running "$root/bin/kestrapod"
  [ -z "$ICON" ] || fail "without IconPNG1.png the program still shows an icon [$ICON]"
  echo "PASS: installed under a moved prefix, the window opens with its 256x256 icon"
  ;;
package)
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$WORK/package" >/dev/null
  debs=("$WORK"/package/kestrapod_*.deb)
  [ -f "${debs[0]}" ] || fail "cpack made no kestrapod_*.deb"
  depends=$(dpkg-deb -f "${debs[0]}" Depends)
  for runtime in libqt6widgets6 libqt6gui6 libqt6core6 libportmidi0 libsqlite3-0 libasound2; do
    grep -qE "(^|, )$runtime( |,|$)" <<< "$depends" || fail "Depends [$depends] does not name $runtime"
  done
  [ "$(dpkg-deb -f "${debs[0]}" Package)" = kestrapod ] || fail "package name"
  dpkg-deb -x "${debs[0]}" "$WORK/unpacked"
  root=$WORK/unpacked/usr
  check_files "$root"
  [ -z "$(dpkg-deb -c "${debs[0]}" | grep -E 'standin|test_|libportmidi')" ] || fail "the package carries test files"
  icon_of_running "$root/bin/kestrapod"
  [ "$ICON" = 256x256 ] || fail "packaged program shows icon [$ICON], expected 256x256"
  echo "PASS: ${debs[0]##*/} depends on [$depends] and its program opens with its icon"
  ;;
*)
  echo "usage: $0 install|package BUILD_DIR STANDIN_DIR SCENARIO" >&2
  exit 2
  ;;
esac

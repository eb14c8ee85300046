# Sourced by the scripts that check the project on a clean Debian 12 (as
# root): make_minimal_debian ROOT makes one with debootstrap (minbase) unless
# ROOT already holds one; mount_into ROOT mounts what programs in it need,
# and unmount_all takes those mounts down again.
mounted=()

make_minimal_debian() {
  command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
  if [ ! -x "$1/usr/bin/apt-get" ]; then
    echo "making a minimal Debian 12 in $1"
    debootstrap --variant=minbase bookworm "$1" http://deb.debian.org/debian >"$1.debootstrap.log" 2>&1 \
      || { tail -n 20 "$1.debootstrap.log"; return 1; }
  fi
  cp /etc/resolv.conf "$1/etc/resolv.conf"
  # The root is the system's "/": a folder from mktemp -d is private to root,
  # and tests that drop to an ordinary user could not reach anything.
  chmod 755 "$1"
}

# mount_into ROOT [dev]: /proc always; with "dev" also /dev, /dev/pts and
# /dev/shm, which an X server and the test programs' shared memory need.
mount_into() {
  mount -t proc proc "$1/proc" && mounted+=("$1/proc")
  if [ "${2:-}" = dev ]; then
    local where
    for where in dev dev/pts dev/shm; do
      mkdir -p "$1/$where"
      mount --bind "/$where" "$1/$where" && mounted+=("$1/$where")
    done
  fi
}

unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" 2>/dev/null || true; done
  mounted=()
}

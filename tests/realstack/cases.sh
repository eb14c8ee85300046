#!/usr/bin/env bash
# The real-stack cases, run inside the VM by run-vm: cases.sh BUILD_DIR
set -uo pipefail
BUILD=$1
source "$(dirname "$0")/session.sh"

idle_without_device_changes() {
  wait_log '^mac device list changed$' 1 10 || { echo "no first scan" >&2; return 1; }
  sleep 3
  local scans changes
  scans=$(log_count '^mac device list changed$')
  changes=$(log_count '^MacSetupChanged$')
  check "$scans scans and $changes set-up changes in 10 idle seconds (want 1 and 0)" [ "$scans" = 1 ] && [ "$changes" = 0 ] || return 1
}

run_case idle_without_device_changes idle_without_device_changes
finish

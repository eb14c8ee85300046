# Sourced: what a process costs while it waits, read from /proc.
#   idle_figures PID SECONDS   prints "W wake-ups/s, C% of a core" over SECONDS
# Wake-ups are its threads' voluntary context switches (each is a thread going
# to sleep, to be woken again); the core's share is their time on a CPU
# (schedstat, in nanoseconds). The stand-in's player thread, which plays the
# devices' part inside the process, is left out.

process_sum() { # PID: "SLEEPS NANOSECONDS" summed over the process's threads
  local sleeps=0 ns=0 task n
  for task in /proc/"$1"/task/*; do
    [ "$(cat "$task/comm" 2>/dev/null)" = standin-player ] && continue
    n=$(sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "$task/status" 2>/dev/null) || n=0
    sleeps=$((sleeps + ${n:-0}))
    read -r n _ < "$task/schedstat" 2>/dev/null || n=0
    ns=$((ns + ${n:-0}))
  done
  echo "$sleeps $ns"
}

idle_figures() {
  local pid=$1 seconds=$2 before after started ended
  before=$(process_sum "$pid"); started=$EPOCHREALTIME
  sleep "$seconds"
  after=$(process_sum "$pid"); ended=$EPOCHREALTIME
  awk -v b="$before" -v a="$after" -v s="$started" -v e="$ended" 'BEGIN {
    split(b, x, " "); split(a, y, " "); wall = e - s
    printf "%.1f wake-ups/s, %.3f%% of a core\n", (y[1] - x[1]) / wall, 100 * (y[2] - x[2]) / 1e9 / wall }'
}

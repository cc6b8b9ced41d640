#!/usr/bin/env bash
# scripts/run without a display: the host on a virtual display, served over VNC on 127.0.0.1 only,
# and everything stopped cleanly, whether the host exits or the script is told to stop.
#
#   run_script_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/run-script-test.XXXXXX")
script_pid=""
failures=0

finish() {
  [ -n "$script_pid" ] && kill "$script_pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

check() { # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then
    printf 'ok: %s\n' "$what"
  else
    printf 'FAILED: %s\n' "$what"
    failures=$((failures + 1))
  fi
}

# Waits up to 30 seconds for a condition.
wait_for() {
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Listening TCP sockets on a port, as "ADDRESS" lines (hex, as /proc/net shows them).
listeners() {
  local hex
  hex=$(printf '%04X' "$1")
  awk -v port="$hex" '$4 == "0A" { split($2, local, ":"); if (local[2] == port) print local[1] }' \
    /proc/net/tcp /proc/net/tcp6 2>/dev/null
}
listening() { [ -n "$(listeners "$1")" ]; }
not_listening() { [ -z "$(listeners "$1")" ]; }

free_port() {
  local port
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 40000))
    not_listening "$port" && { echo "$port"; return 0; }
  done
  return 1
}

rfb_banner() { # the first 12 bytes the server sends
  timeout 5 bash -c "exec 3<>/dev/tcp/127.0.0.1/$1 && head -c 12 <&3"
}

children_of() { pgrep -P "$1" | tr '\n' ' '; }
all_gone() {
  local pid
  for pid in "$@"; do kill -0 "$pid" 2>/dev/null && return 1; done
  return 0
}
script_ended() { ! kill -0 "$script_pid" 2>/dev/null; }

# Starts scripts/run without a display; sets port, output, display, script_pid and children.
start_run() {
  port=$(free_port) || { echo "no free port"; exit 1; }
  output="$work/run-$1.out"
  mkdir -p "$work/tmp"
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_DATA_HOME="$work/home/data" TMPDIR="$work/tmp" \
    "$source_dir/scripts/run" --no-build --build-dir "$build_dir" --vnc-port "$port" >"$output" 2>&1 &
  script_pid=$!
  if ! wait_for grep -qs "VNC 地址：127.0.0.1:$port" "$output"; then
    echo "scripts/run did not announce VNC:"
    cat "$output"
    exit 1
  fi
  display=$(sed -n 's/^虚拟显示器：\(:[0-9]*\)$/\1/p' "$output")
  wait_for test -n "$(pgrep -P "$script_pid" -x yhckjx-host)"
  children=$(children_of "$script_pid")
}

check_running() {
  check "VNC answers on 127.0.0.1:$port" test "$(rfb_banner "$port")" = "RFB 003.008"
  check "VNC listens on 127.0.0.1 only" test "$(listeners "$port" | sort -u)" = "0100007F"
  check "virtual display $display is up" test -S "/tmp/.X11-unix/X${display#:}"
  check "the host, Xvfb and x11vnc run under the script" test "$(echo "$children" | wc -w)" -eq 3
}

check_stopped() {
  check "scripts/run ended" wait_for script_ended
  # shellcheck disable=SC2086 # one pid a word
  check "the host, Xvfb and x11vnc are gone" wait_for all_gone $children
  check "VNC no longer listens" not_listening "$port"
  check "virtual display $display is gone" wait_for test ! -e "/tmp/.X11-unix/X${display#:}"
  check "the script's work folder is removed" test -z "$(ls -A "$work/tmp")"
}

check "--help says every option" bash -c "'$source_dir/scripts/run' --help | grep -q -- '--vnc-port'"
check "an unknown option is refused" bash -c "! '$source_dir/scripts/run' --no-such-option 2>/dev/null"

# The host exits: the script stops the display and VNC and ends.
start_run host-exits
check "the demo database was made in the data folder" test -f "$work/home/data/yhckjx/demo.db"
check_running
kill "$(pgrep -P "$script_pid" -x yhckjx-host)"
check_stopped

# The script is told to stop: it stops the host too.
start_run script-stopped
check_running
kill -TERM "$script_pid"
check_stopped
script_pid=""

if ((failures)); then
  echo "$failures failed"
  exit 1
fi
echo "scripts/run test passed"

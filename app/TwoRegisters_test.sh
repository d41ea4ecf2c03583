#!/usr/bin/env bash
# Two registers open at once, each in the window of its own copy of the
# program (fixed-assets --db PATH), while a third copy asked for a register
# that is open already ends at once without a window; and a command line the
# program does not take is one line on standard error, exit status 2.
#
#   app/TwoRegisters_test.sh RUN_DIRECTORY
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

drive() {
  local bin=$1 work=$2 a b c status
  # shellcheck source=../testing/xvfb-driving.sh
  source "$here/testing/xvfb-driving.sh"
  "$bin/fixed-assets" --db "$work/甲公司.sdb" 2>/dev/null &
  a=$!
  "$bin/fixed-assets" --db "$work/乙公司.sdb" 2>/dev/null &
  b=$!
  trap 'kill $a $b 2>/dev/null || true' RETURN
  log_in "$a" 123456 && log_in "$b" 123456 || { echo "FAIL: no login windows" >&2; return 1; }
  window_of "$a" "甲公司.sdb" >/dev/null || { echo "FAIL: no window of the first register" >&2; return 1; }
  window_of "$b" "乙公司.sdb" >/dev/null || { echo "FAIL: no window of the second register" >&2; return 1; }
  # The first register once more: the lock is taken, the copy ends at once.
  "$bin/fixed-assets" --db "$work/甲公司.sdb" 2>/dev/null &
  c=$!
  for _ in $(seq 50); do kill -0 "$c" 2>/dev/null || break; sleep 0.2; done
  if kill -0 "$c" 2>/dev/null; then
    kill "$c"
    echo "FAIL: a second copy opened a register that is open already" >&2
    return 1
  fi
  status=0
  wait "$c" || status=$?
  [ "$status" -eq 0 ] || { echo "FAIL: the refused copy ended with $status" >&2; return 1; }
  kill -0 "$a" && kill -0 "$b" || { echo "FAIL: a window closed" >&2; return 1; }
  echo "two registers open at once; the same one refused a second time"
}

if [ "${1:-}" = --under-xvfb ]; then
  drive "$2" "$3"
  exit
fi

bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$bin/fixed-assets-cli" init-db "$work/甲公司.sdb" --demo
"$bin/fixed-assets-cli" init-db "$work/乙公司.sdb"

for arguments in "--db" "--db ''" "--unknown" "--db a.sdb extra"; do
  status=0
  errors=$(eval QT_QPA_PLATFORM=offscreen "'$bin/fixed-assets'" "$arguments" 2>&1 >/dev/null) ||
    status=$?
  if [ "$status" -ne 2 ] || [ "$(wc -l <<<"$errors")" -ne 1 ]; then
    echo "FAIL: fixed-assets $arguments: status $status, standard error: $errors" >&2
    exit 1
  fi
done

# On the X server, whatever platform the tests around it use.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" "$0" --under-xvfb "$bin" "$work"

#!/usr/bin/env bash
# The program installed from the package where its user cannot write (as
# every installed program is), started by a user who never ran it: it makes
# the register in that user's data folder, says so, and after the login with
# the initial password shows the schedule, its title naming the register; the
# installed tool's export goes to the user's documents folder.
#
#   scripts/installed_program_test.sh FOLDER   (the folder of the .deb)
#
# Root ignores file modes, so as root the program runs as another user
# (nobody) through runuser, in a folder root owns; any other user runs it
# himself, the unpacked folder made read-only.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -eq 0 ]; then
  user=nobody
  as_user=(runuser -u "$user" --)
else
  user=$(id -un)
  as_user=()
fi

# Under Xvfb: the program unpacked in WORK, its user's home WORK/home.
drive() {
  local work=$1 home=$1/home pid main title
  # shellcheck source=../testing/xvfb-driving.sh
  source "$here/testing/xvfb-driving.sh"
  "${as_user[@]}" env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    "$work/root/usr/bin/fixed-assets" 2>"$work/stderr" &
  pid=$!
  trap 'kill $pid 2>/dev/null || true' RETURN
  press_return "$pid" 新建数据库 || { echo "FAIL: no message that the register was made" >&2; return 1; }
  log_in "$pid" 123456 || { echo "FAIL: no login window" >&2; return 1; }
  main=$(window_of "$pid" 固定资产折旧明细表) || { echo "FAIL: no main window" >&2; return 1; }
  title=$(xdotool getwindowname "$main")
  case "$title" in
    *"~/.local/share/fixed-assets/test.sdb"*) ;;
    *) echo "FAIL: the title does not name the register in the data folder: $title" >&2; return 1 ;;
  esac
  [ "$(stat -c %U "$home/.local/share/fixed-assets/test.sdb")" = "$user" ] ||
    { echo "FAIL: no register of $user's in the data folder" >&2; return 1; }
  if ls "$work/root/usr/lib/fixed-assets" | grep -q 'test\.sdb'; then
    echo "FAIL: a register in the install folder" >&2
    return 1
  fi
  echo "the register is in $user's data folder; the main window reads: $title"
}

if [ "${1:-}" = --under-xvfb ]; then
  drive "$2"
  exit
fi

deb=$(ls "$1"/*.deb | head -1)
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
dpkg-deb -x "$deb" "$work/root"
[ "$(id -u)" -eq 0 ] || chmod -R a-w "$work/root/usr/lib/fixed-assets"
mkdir "$work/home"
chown "$user" "$work/home"
if "${as_user[@]}" test -w "$work/root/usr/lib/fixed-assets"; then
  echo "FAIL: $user can write the install folder" >&2
  exit 1
fi
xvfb-run -a -s "-ac -screen 0 1024x768x24" "$0" --under-xvfb "$work"

# The installed tool's export without --out: to the user's documents folder,
# as the program's own exports.
mkdir "$work/home/Documents"
chown "$user" "$work/home/Documents"
"${as_user[@]}" env -i HOME="$work/home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
  "$work/root/usr/bin/fixed-assets-cli" export --db "$work/home/.local/share/fixed-assets/test.sdb" \
  --month 2025-01 --category 1
if [ ! -s "$work/home/Documents/2025年1月份固定资产折旧明细表.xlsx" ]; then
  echo "FAIL: the tool's export is not in the documents folder" >&2
  ls -R "$work/home" >&2
  exit 1
fi
echo "the tool's export is in $user's documents folder"

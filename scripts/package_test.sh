#!/usr/bin/env bash
# The Debian package made by scripts/package.sh: its files, its declared
# dependencies, and the installed tool at work, from the package unpacked into
# a scratch root (and, as root, dpkg's own check that it would install here).
#
#   scripts/package_test.sh FOLDER   (the folder scripts/package.sh wrote the .deb into)
set -euo pipefail
deb=$(ls "$1"/*.deb | head -1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# The files, each where the desktop and the programs look for it.
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/fixed-assets ./usr/bin/fixed-assets-cli \
    ./usr/lib/fixed-assets/fixed-assets ./usr/lib/fixed-assets/fixed-assets-cli \
    ./usr/lib/fixed-assets/fixed-assets-cli-export.so ./usr/lib/fixed-assets/fixed-assets-cli-pdf.so \
    ./usr/lib/fixed-assets/fixed-assets-cli-summary.so ./usr/lib/fixed-assets/fixed-assets-cli-sheet.so \
    ./usr/lib/fixed-assets/moban.xlsx ./usr/share/applications/fixed-assets.desktop \
    ./usr/share/icons/hicolor/scalable/apps/fixed-assets.svg \
    ./usr/share/icons/hicolor/48x48/apps/fixed-assets.png \
    ./usr/share/icons/hicolor/256x256/apps/fixed-assets.png \
    ./usr/share/doc/fixed-assets/copyright ./usr/share/doc/fixed-assets/用户手册.md \
    ./usr/share/doc/fixed-assets/images/schedule.png; do
  grep -qxF "$path" <<<"$listing" || fail "the package lacks $path"
done
grep -q 'test\.sdb\|test\.bak' <<<"$listing" && fail "the package carries a register"

# Dependencies: computed from what the binaries link, each a package this
# machine knows; no development package.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6widgets6 libqt6printsupport6 libsqlite3-0 libzip4 libpugixml1v5; do
  grep -qE "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done
grep -q -- '-dev\b' <<<"$depends" && fail "Depends names a development package: $depends"
IFS=',' read -ra groups <<<"$depends"
for group in "${groups[@]}"; do
  first=$(sed -E 's/^ *([^ |(]+).*/\1/' <<<"$group")
  apt-cache show "$first" >/dev/null 2>&1 || fail "Depends names an unknown package $first"
done

# The desktop entry.
dpkg-deb -x "$deb" "$work/root"
entry=$work/root/usr/share/applications/fixed-assets.desktop
grep -qx 'Name=固定资产折旧明细表' "$entry" || fail "the desktop entry's name"
grep -qx 'Categories=Office;Finance;' "$entry" || fail "the desktop entry's categories"
grep -qx 'Exec=fixed-assets' "$entry" || fail "the desktop entry's command"

# The installed tool, through its link on PATH: a new register with the
# sample, its schedule, and a workbook from a module beside the tool.
export PATH=$work/root/usr/bin:$PATH
db=$work/test.sdb
fixed-assets-cli init-db "$db" --demo || fail "init-db"
month=$(date +%Y-%m)
schedule=$(fixed-assets-cli schedule --db "$db" --month "$month") || fail "schedule"
grep -q '笔记本电脑' <<<"$schedule" || fail "the schedule lacks the sample's 笔记本电脑: $schedule"
grep -q '总合计' <<<"$schedule" || fail "the schedule lacks its grand total"
fixed-assets-cli export --db "$db" --month "$month" --category 1 --out "$work/out.xlsx" ||
  fail "export"
[ -s "$work/out.xlsx" ] || fail "export wrote no workbook"

if [ "$(id -u)" -eq 0 ]; then
  dpkg --dry-run -i "$deb" >"$work/dpkg.log" 2>&1 || {
    cat "$work/dpkg.log" >&2
    fail "dpkg would not install the package"
  }
else
  echo "not root: dpkg's check that the package installs is left out"
fi
exit $failed

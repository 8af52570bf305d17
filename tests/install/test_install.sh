#!/usr/bin/env bash
# cmake --install puts the data file, the launcher, the desktop entry and the
# icon where a desktop finds them, and the installed launcher finds the
# installed program and data file.
#   test_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install failed"; }

cmp -s "$source/data/Satellite.ini" "$prefix/share/quorvel/Satellite.ini" || fail "data file not installed"
[ -x "$prefix/bin/quorvel-launch" ] || fail "launcher not installed"
desktop="$prefix/share/applications/quorvel.desktop"
[ -f "$desktop" ] || fail "desktop entry not installed"
for line in 'Type=Application' 'Name=Quorvel' 'Exec=quorvel-launch' 'Icon=quorvel'; do
  grep -qx -- "$line" "$desktop" || fail "desktop entry lacks $line"
done
grep -q '^Name\[zh_CN\]=' "$desktop" || fail "desktop entry has no Chinese name"
grep -q '^Categories=.*;$' "$desktop" || fail "desktop entry has no categories"
if [ -f "$source/resources/icons/quorvel-32.png" ]; then
  cmp -s "$source/resources/icons/quorvel-32.png" "$prefix/share/icons/hicolor/32x32/apps/quorvel.png" \
    || fail "icon not installed"
fi
if [ -f "$build/ui/quorvel" ]; then
  [ -x "$prefix/bin/quorvel" ] || fail "program not installed"
fi

# The installed launcher, with a stand-in for the program in a copy of the
# installed tree, runs it in the user's directory with the installed data.
cp -a "$prefix" "$work/copy"
printf '#!/usr/bin/env bash\npwd >"%s"\n' "$work/record" >"$work/copy/bin/quorvel"
chmod +x "$work/copy/bin/quorvel"
HOME="$work/home" XDG_DATA_HOME="$work/xdg" "$work/copy/bin/quorvel-launch"
[ "$(cat "$work/record")" = "$work/xdg/quorvel" ] || fail "launcher ran the program in $(cat "$work/record")"
cmp -s "$source/data/Satellite.ini" "$work/xdg/quorvel/Satellite.ini" || fail "launcher did not seed the data file"
echo "install: all checks passed"

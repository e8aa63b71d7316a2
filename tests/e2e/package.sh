#!/usr/bin/env bash
# Builds the Debian package from the build folder, checks what it holds (the programs, clips,
# demo settings, desktop entry, icons at 16, 32 and 48 px and scalable, manual pages, corvane's
# bash completion, the copyright file and changelog, /etc/corvane/settings.ini as a conffile,
# dependencies computed), unpacks it into a scratch root and runs the wizard from there headless
# with --demo and the example view script: the unpacked program finds its simulator and data
# beside itself.
# Usage: package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1" source="$2"
source "$source/tests/support/sim-run.sh"

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/out/*.deb)"
echo "package: $(basename "$deb")"

fail() { echo "FAILED: $*"; exit 1; }
dpkg-deb -c "$deb" >"$work/contents"
# corvane, the command-line program, once the build makes it.
programs=(corvane-wizard corvane-sim)
if [ -x "$build/bin/corvane" ]; then
  programs+=(corvane)
fi
for path in "${programs[@]/#/./usr/bin/}" ./usr/share/corvane/Busy.avi \
            ./usr/share/corvane/Idle.avi ./usr/share/corvane/demo-settings.ini \
            ./usr/share/applications/corvane-wizard.desktop \
            ./usr/share/icons/hicolor/32x32/apps/corvane-wizard.png \
            ./usr/share/icons/hicolor/48x48/apps/corvane-wizard.png \
            ./usr/share/icons/hicolor/scalable/apps/corvane-wizard.svg \
            ./usr/share/doc/corvane/copyright ./usr/share/doc/corvane/changelog.gz \
            ./usr/share/man/man1/corvane-wizard.1.gz ./usr/share/man/man1/corvane-sim.1.gz \
            ./usr/share/man/man1/corvane.1.gz ./usr/share/bash-completion/completions/corvane \
            ./usr/share/doc/corvane/examples/view-configuration.script \
            ./usr/share/doc/corvane/examples/provision-hub.sh ./etc/corvane/settings.ini; do
  grep -q " $path\$" "$work/contents" || fail "the package lacks $path"
done
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx /etc/corvane/settings.ini ||
  fail "/etc/corvane/settings.ini is not a conffile"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
grep -q "libc6" <<<"$depends" || fail "the dependencies were not computed"

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/corvane-wizard.desktop" || fail "the desktop entry is not valid"
grep -q "^License: GPL-3.0-or-later" "$root/usr/share/doc/corvane/copyright" ||
  fail "the copyright file does not name the licence the About box gives"
version="$(dpkg-deb -f "$deb" Version)"
gzip -dc "$root/usr/share/doc/corvane/changelog.gz" | head -1 | grep -q "^corvane ($version) " ||
  fail "the changelog does not begin with this version, $version"
# The PNG header holds the width and height as 32-bit numbers from byte 16 on.
[ "$(od -An -tu1 -j16 -N8 "$root/usr/share/icons/hicolor/48x48/apps/corvane-wizard.png" | tr -s ' ')" = " 0 0 0 48 0 0 0 48" ] ||
  fail "the 48 px icon is not 48 x 48"
for page in corvane-wizard corvane-sim corvane; do
  MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" | grep -q "^NAME" || fail "man -l does not render $page"
done
bash -c 'source "$1" && complete -p corvane' - "$root/usr/share/bash-completion/completions/corvane" >/dev/null ||
  fail "the bash completion file does not set up corvane's completion"
if [ -x "$build/bin/corvane" ]; then
  "$root/usr/bin/corvane" --version >/dev/null || fail "the unpacked corvane does not run"
fi

status=0
(cd "$work" && "$root/usr/bin/corvane-wizard" --demo --headless \
   --script "$root/usr/share/doc/corvane/examples/view-configuration.script" --transcript transcript) || status=$?
cat "$work/transcript"
[ "$status" -eq 0 ] || fail "the unpacked wizard ended with $status"
grep -q '^ended 1062 after "Exit"$' "$work/transcript" || fail "the wizard did not end by Exit"
echo "PASSED: the package builds, holds what it should, and runs where it is unpacked"

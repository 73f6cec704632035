#!/usr/bin/env bash
# Builds the Debian package (CPack's DEB generator over the `package` preset, with Debian's
# hardening flags), checks it and its desktop files with lintian, appstreamcli and
# desktop-file-validate, and with --try installs it on this machine with dpkg, starts the command
# of its menu entry (a window on a virtual display for a few seconds, then the whole story headless
# from the installed copy), and removes it again, checking that nothing it installed is left.
#   scripts/deb.sh [--try]
# The packages are build/package/roselune_<version>-1_<arch>.deb (the program) and
# roselune-data_<version>-1_all.deb (the asset pack, which it depends on); as Debian has games,
# the program goes to /usr/games (a plain `cmake --install` puts it in bin/).
set -euo pipefail
cd "$(dirname "$0")/.."
try=0
[ "${1:-}" = "--try" ] && try=1
./scripts/install-deps.sh package

# Debian's build flags (every hardening, fortify), as a package built by dpkg-buildpackage gets them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --preset package >/dev/null
nice cmake --build --preset package
(cd build/package && cpack -G DEB >/dev/null)
deb=$(ls -t build/package/roselune_*.deb | head -n 1)
data=$(ls -t build/package/roselune-data_*.deb | head -n 1)
for package in "$deb" "$data"; do
  echo "== package: $package ($(du -h "$package" | cut -f1))"
  dpkg-deb --info "$package" | sed -n '/Package:/,$p'
done

echo "== lintian"
lintian --display-info --pedantic "$deb" "$data" || true
echo "== desktop-file-validate"
desktop-file-validate packaging/roselune.desktop && echo "clean"
echo "== appstreamcli validate"
appstreamcli validate --no-net --pedantic packaging/org.roselune.Roselune.metainfo.xml || true

[ "$try" -eq 1 ] || exit 0
echo "== try: install, start, remove"
for name in roselune roselune-data; do
  if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed"; then
    echo "$name is already installed here; not touching it" >&2
    exit 1
  fi
done
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  dpkg-query -W roselune >/dev/null 2>&1 && dpkg --purge roselune >/dev/null 2>&1 || true
  dpkg-query -W roselune-data >/dev/null 2>&1 && dpkg --purge roselune-data >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" dpkg -i "$data" "$deb"
dpkg -L roselune roselune-data >"$work/files"
echo "installed $(grep -c . "$work/files") paths; the menu entry:"
entry=/usr/share/applications/org.roselune.Roselune.desktop
grep -E '^(Name|Exec|Icon)=' "$entry"
command=$(sed -n 's/^Exec=//p' "$entry")

# The menu entry's command, as a desktop session would run it: games are in /usr/games, which
# a user's PATH holds (root's does not), and a fresh home for its settings and pictures.
export PATH="$PATH:/usr/games" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$fd" display
exec {fd}<&-
echo "\$ cd / && DISPLAY=:$display $command --seconds 5"
(cd / && DISPLAY=":$display" SDL_AUDIODRIVER=dummy $command --seconds 5)
echo "exit status $?; settings it left: $(tr '\n' ' ' <"$XDG_CONFIG_HOME/roselune/settings.ini")"
echo "\$ cd / && $command --headless --autoplay"
(cd / && $command --headless --autoplay | tail -n 2)

"${sudo_cmd[@]}" dpkg --purge roselune roselune-data
left=0
while read -r path; do
  [ -d "$path" ] && continue  # shared directories (/usr/share/icons, ...) stay
  [ -e "$path" ] && { echo "left behind: $path"; left=1; }
done <"$work/files"
[ -d /usr/share/roselune ] && { echo "left behind: /usr/share/roselune"; left=1; }
[ "$left" -eq 0 ] && echo "removed: none of its files is left"
exit "$left"

#!/bin/sh
# The user's part of test-deb.sh, in the throw-away root: install, use,
# remove. $1: the package.
set -eu

deb=$1
fail() {
    echo "test-deb: $*" >&2
    exit 1
}

DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb" >/tmp/deb/install.log 2>&1 ||
    { cat /tmp/deb/install.log; fail "apt-get could not install the package"; }
[ "$(command -v tarvelin)" = /usr/bin/tarvelin ] || fail "tarvelin is not /usr/bin/tarvelin"

# A user of their own, with nothing in their folders yet.
export HOME=/tmp/deb/home
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_DATA_DIRS
mkdir -p "$HOME"
version=$(tarvelin --version)
echo "test-deb: $version"
case "$version" in "tarvelin "[0-9]*) ;; *) fail "--version printed \"$version\"" ;; esac
touch /tmp/deb/before-build
tarvelin --build 3,12,3,24
cmp "$HOME/.local/share/Tarvelin/TARVELIN.JSD" /tmp/deb/expected.JSD ||
    fail "the installed program's build differs from the source tree's"
[ "$(tarvelin --read "$HOME/.local/share/Tarvelin/TARVELIN.JSD" | tr '\n' ,)" = "3,12,3,24," ] ||
    fail "--read does not give back the types"
# The English catalogue, found where the package put it.
refused=$(LANGUAGE=en tarvelin --lang xx 2>&1 || true)
[ "$refused" = "Unknown language xx in --lang; known: pl, en." ] ||
    fail "the installed program speaks no English: \"$refused\""
written=$(find /usr /etc /opt -newer /tmp/deb/before-build ! -type d 2>/dev/null | head -5)
[ -z "$written" ] || fail "the program wrote under /usr: $written"

# The file types and the menu entry as a desktop finds them.
tarvelin --make-sti /tmp/deb/CRATE.STI /usr/share/tarvelin/IMAGES/BOX_001.GIF \
    /usr/share/tarvelin/IMAGES/BOX_002.GIF >/dev/null
cp /tmp/deb/CRATE.STI /tmp/deb/crate-without-a-name
for file in CRATE.STI crate-without-a-name; do
    type=$(xdg-mime query filetype "/tmp/deb/$file")
    [ "$type" = image/x-sti ] || fail "$file is of type \"$type\", not image/x-sti"
done
[ "$(xdg-mime query default image/x-sti)" = tarvelin.desktop ] || fail "Tarvelin does not open image/x-sti"
printf 'J2SD' > /tmp/deb/BUILT.JSD
[ "$(xdg-mime query filetype /tmp/deb/BUILT.JSD)" = application/x-jsd ] || fail "a JSD file is not application/x-jsd"

# xdg-open of the STI on an X server of its own starts the program from its
# desktop entry with the file: the window's title names it.
exec 3>/tmp/deb/display
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 >/tmp/deb/xvfb.log 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s /tmp/deb/display ] && break; sleep 0.1; done
DISPLAY=:$(cat /tmp/deb/display)
export DISPLAY
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
xdg-open /tmp/deb/CRATE.STI >/tmp/deb/open.log 2>&1 &
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name 'CRATE\.STI' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.2
done
title=$( [ -n "$window" ] && xdotool getwindowname "$window" || true)
pkill_program() { for p in $(pidof tarvelin || true); do kill "$p"; done; }
pkill_program
kill "$xvfb"
[ -n "$window" ] || { cat /tmp/deb/open.log; fail "xdg-open of an STI opened no window on it"; }
echo "test-deb: xdg-open CRATE.STI: \"$title\""

# Removed (and purged, should anything of it be kept): nothing of it stays for the outer script to find.
rm -rf "$HOME" /tmp/deb/CRATE.STI /tmp/deb/crate-without-a-name /tmp/deb/BUILT.JSD
DEBIAN_FRONTEND=noninteractive apt-get remove -y tarvelin >/tmp/deb/remove.log 2>&1 ||
    { cat /tmp/deb/remove.log; fail "apt-get could not remove the package"; }
dpkg --purge tarvelin >>/tmp/deb/remove.log 2>&1 || { cat /tmp/deb/remove.log; fail "dpkg could not purge the package"; }
[ ! -e /usr/bin/tarvelin ] && [ ! -e /usr/share/tarvelin ] || fail "apt-get remove left the program"

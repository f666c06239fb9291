#!/bin/sh
# Checks the Debian package as Debian checks packages, then as a user meets
# it, in a throw-away copy of this machine's root (an overlay over / in a
# mount namespace of its own, so nothing here changes):
#
# - lintian (no error, no warning), desktop-file-validate, appstreamcli;
# - apt installs the package; tarvelin --version and --build from
#   /usr/bin, the build's bytes the same as the source tree's, written into
#   the user's folder and nowhere under /usr;
# - an STI file is of type image/x-sti, by its name and by its signature
#   alone, Tarvelin is its handler, and xdg-open of it on an X server of
#   its own opens the window on that file;
# - apt removes and purges the package, and nothing of it is left.
#
# test-deb.sh PACKAGE.deb SOURCE-TREE-PROGRAM; run as root.
set -eu

deb=$(realpath "$1")
tree_program=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)

if [ "${TARVELIN_IN_NAMESPACE:-}" != 1 ]; then
    lintian --fail-on error,warning --display-info "$deb"
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    dpkg-deb -x "$deb" "$scratch/contents"
    desktop-file-validate "$scratch/contents/usr/share/applications/tarvelin.desktop"
    appstreamcli validate --no-net "$scratch"/contents/usr/share/metainfo/*.metainfo.xml
    # The bytes the source tree's program builds, from the same templates.
    "$tree_program" --build 3,12,3,24 --output "$scratch/expected.JSD" >/dev/null
    TARVELIN_IN_NAMESPACE=1 TARVELIN_EXPECTED="$scratch/expected.JSD" \
        unshare --mount --propagation private "$0" "$@"
    echo "test-deb: passed"
    exit 0
fi

# In the namespace: the copy of / on a tmpfs that goes with the namespace.
work=$(mktemp -d)
mount -t tmpfs tarvelin-deb "$work"
mkdir "$work/upper" "$work/work" "$work/root"
mount -t overlay overlay -o "lowerdir=/,upperdir=$work/upper,workdir=$work/work" "$work/root"
root=$work/root
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --rbind /sys "$root/sys"
mkdir -p "$root/tmp/deb"
cp "$deb" "$root/tmp/deb/"
cp "$TARVELIN_EXPECTED" "$root/tmp/deb/expected.JSD"
cp "$here/test-deb-inside.sh" "$root/tmp/deb/inside.sh"
# What the root holds before, to tell afterwards what the package left.
chroot "$root" sh /tmp/deb/inside.sh "/tmp/deb/$(basename "$deb")"

# Every path the package's life changed that is still there, but for the
# records apt and dpkg keep and the caches their triggers rebuild.
left=$(cd "$work/upper" && find . \( -type f -o -type l \) ! -path './tmp/*' ! -path './var/log/*' \
    ! -path './var/cache/*' ! -path './var/lib/dpkg/*' ! -path './var/lib/apt/*' \
    ! -path './usr/share/mime/*' ! -path './usr/share/applications/mimeinfo.cache' \
    ! -path './usr/share/icons/hicolor/icon-theme.cache' ! -path './etc/ld.so.cache' \
    ! -path './root/.cache/*' ! -path './root/.local/share/recently-used.xbel' -print)
named=$(cd "$work/upper" && grep -rlis tarvelin usr/share/mime usr/share/applications usr/share/icons var/lib/dpkg/status \
    2>/dev/null || true)
if [ -n "$left$named" ]; then
    echo "test-deb: the package left behind:" $left $named
    exit 1
fi

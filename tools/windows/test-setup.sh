#!/bin/sh
# Tries the Windows installer under Wine as a user would, in a Wine prefix
# of its own made afresh (a clean Windows user):
#
# - the installer runs silently (/S), with no administrator;
# - the Start-menu shortcut, "Open with" for .sti and the entry in "Apps &
#   features" are there;
# - the installed tarvelin.exe prints its version, and --build writes the
#   same bytes as the source tree's Linux program, into %APPDATA%\Tarvelin,
#   not into the install folder;
# - an STI opened through the association (start, as Explorer opens it) on
#   an X server of its own opens the window on that file;
# - the silent uninstaller leaves no file and no registry key of ours, and
#   the user's own output where it was.
#
# test-setup.sh SETUP.exe SOURCE-TREE-PROGRAM SCRATCH-FOLDER
set -eu

setup=$(realpath "$1")
tree_program=$(realpath "$2")
scratch=$3
fail() {
    echo "test-setup: $*" >&2
    exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
# Without Wine's offer to install Mono and Gecko, and without its menu
# builder, which would copy the shortcut and the association into this
# machine's own desktop menus outside the prefix.
export WINEPREFIX="$scratch/wine" WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# The shell's part of opening a file needs a display; the X server is ours.
exec 3>"$scratch/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$scratch/display")
export DISPLAY

wineboot -i >/dev/null 2>&1
wineserver -w
user=$(wine cmd /c echo %USERNAME% 2>/dev/null | tr -d '\r')
profile=$WINEPREFIX/drive_c/users/$user
# Everything the fresh prefix holds, to tell afterwards what is left. The
# user's own files stay, as the uninstaller leaves them: the build's output
# (Roaming) and the remembered folders and openings (Local\Tarvelin, which
# opening CRATE.STI writes).
snapshot() {
    (cd "$WINEPREFIX/drive_c" && find . ! -path './windows/*' ! -path "./users/$user/Temp/*" \
        ! -path "./users/$user/AppData/Roaming/Tarvelin*" ! -path "./users/$user/AppData/Local/Tarvelin*" | sort)
}
snapshot > "$scratch/before"

wine "$setup" /S
wineserver -w
installed=$profile/AppData/Local/Programs/Tarvelin
[ -f "$installed/bin/tarvelin.exe" ] || fail "nothing installed in %LOCALAPPDATA%\\Programs\\Tarvelin"
[ -f "$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tarvelin.lnk" ] || fail "no Start-menu shortcut"
for key in 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvelin' 'HKCU\Software\Classes\Tarvelin.sti\shell\open\command' \
    'HKCU\Software\Classes\.sti\OpenWithProgids'; do
    wine reg query "$key" >/dev/null 2>&1 || fail "no registry key $key"
done

program="$installed/bin/tarvelin.exe"
version=$(wine "$program" --version 2>/dev/null | tr -d '\r')
echo "test-setup: $version"
case "$version" in "tarvelin "[0-9]*) ;; *) fail "--version printed \"$version\"" ;; esac
# The English catalogue, found beside the installed program.
refused=$(LANGUAGE=en wine "$program" --lang xx 2>&1 >/dev/null | tr -d '\r' || true)
[ "$refused" = "Unknown language xx in --lang; known: pl, en." ] ||
    fail "the installed program speaks no English: \"$refused\""
"$tree_program" --build 3,12,3,24 --output "$scratch/expected.JSD" >/dev/null
before_build=$(cd "$installed" && find . -type f | sort)
wine "$program" --build 3,12,3,24 >/dev/null 2>&1 || fail "--build failed"
wineserver -w
output=$profile/AppData/Roaming/Tarvelin/TARVELIN.JSD
cmp "$output" "$scratch/expected.JSD" || fail "the installed program's build differs from Linux's"
[ "$(cd "$installed" && find . -type f | sort)" = "$before_build" ] || fail "the program wrote into its install folder"

"$tree_program" --make-sti "$scratch/CRATE.STI" "$installed/share/tarvelin/IMAGES/BOX_001.GIF" \
    "$installed/share/tarvelin/IMAGES/BOX_002.GIF" >/dev/null
# Windows looks a type up in the user's classes and the machine's together;
# Wine looks in the machine's alone. Copied there, the installer's own
# entries are what Wine's shell follows, from .sti to the program.
classes='HKCU\Software\Classes'
value() { wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p'; }
progid=$(value "$classes\.sti")
command=$(value "$classes\\$progid\shell\open\command")
[ -n "$progid" ] && [ -n "$command" ] || fail "no program opens .sti files"
wine reg add 'HKLM\Software\Classes\.sti' /ve /d "$progid" /f >/dev/null 2>&1
wine reg add "HKLM\Software\Classes\\$progid\shell\open\command" /ve /d "$command" /f >/dev/null 2>&1
wine start /unix "$scratch/CRATE.STI" >/dev/null 2>&1 &
window=""
for _ in $(seq 150); do
    window=$(xdotool search --name 'CRATE\.STI' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || fail "opening an STI through its association opened no window on it"
echo "test-setup: opened CRATE.STI: \"$(xdotool getwindowname "$window")\""
wineserver -k
wineserver -w
wine reg delete 'HKLM\Software\Classes\.sti' /f >/dev/null 2>&1
wine reg delete "HKLM\Software\Classes\\$progid" /f >/dev/null 2>&1

wine "$installed/uninstall.exe" /S
wineserver -w
[ -f "$output" ] || fail "the uninstaller removed the user's own TARVELIN.JSD"
[ -f "$profile/AppData/Local/Tarvelin/folders.json" ] || fail "the uninstaller removed the remembered folders"
snapshot > "$scratch/after"
if ! diff "$scratch/before" "$scratch/after" > "$scratch/left"; then
    cat "$scratch/left"
    fail "the uninstaller left files behind"
fi
for hive in user.reg system.reg; do
    if grep -i -n 'tarvelin\|\\\\.sti' "$WINEPREFIX/$hive"; then
        fail "the uninstaller left registry keys in $hive"
    fi
done
echo "test-setup: passed"

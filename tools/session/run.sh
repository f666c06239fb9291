#!/bin/bash
# A scripted session through the real window (README.md beside this file):
# $1 the program's build folder, $2 where its files and screenshots go, $3
# the pictures and the STI pair it opens.
set -u
BIN=$1; OUT=$2; INPUTS=$3; DISP=:91
rm -rf "$OUT"; mkdir -p "$OUT/shots" "$OUT/home"
cp -r "$BIN/IMAGES" "$BIN/JSD" "$OUT/" ; cp "$BIN/tarvelin" "$OUT/tarvelin"
cp -r "$INPUTS" "$OUT/in"
export HOME=$OUT/home XDG_CONFIG_HOME=$OUT/home/.config XDG_DATA_HOME=$OUT/home/.local/share DISPLAY=$DISP QT_QPA_PLATFORM=xcb
Xvfb $DISP -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 & XV=$!
sleep 1; openbox >/dev/null 2>&1 & OB=$!; sleep 1
n=0
shot() { n=$((n+1)); sleep 0.4; import -window root "$OUT/shots/$(printf %02d $n)-$1.png"; }
win() { xdotool search --sync --name "Tarvelin Version" | head -1; }
at() { xdotool mousemove --window $W $1 $2; sleep 0.1; xdotool click 1; sleep 0.25; }
key() { xdotool key "$@"; sleep 0.15; }
# Part 1: a picture and its shadow from the command line, moves, undo, palette, list.
( cd "$OUT" && exec ./tarvelin in/sprite.png in/sprite_shadow.png > "$OUT/run1.log" 2>&1 ) & P=$!
W=$(win); xdotool windowactivate --sync $W; sleep 0.5; shot start
at 324 159; key Right Right Right Down Down; key shift+Right shift+Right shift+Up; shot moved
key ctrl+z; shot undone; key ctrl+y; shot redone
at 170 343; shot palette4; at 559 270; at 54 393; at 559 270; at 559 270; shot listed
at 559 186; shot removed; key ctrl+z; shot listundone
key ctrl+shift+c; xclip -o -selection clipboard > "$OUT/clip1.txt" 2>/dev/null
at 559 210; shot built
cp "$OUT/TARVELIN.JSD" "$OUT/built1.jsd" 2>/dev/null
key alt+F4; sleep 0.5; shot closeask; key Escape; sleep 0.3; kill $P 2>/dev/null; wait $P 2>/dev/null
while xdotool search --name "Tarvelin Version" >/dev/null 2>&1; do sleep 0.2; done
# Part 2: an STI pair as a frame set: moves on several frames, every frame at once, Ctrl+W, Buduj.
( cd "$OUT" && exec ./tarvelin --frames in/sti/CRATES.STI > "$OUT/run2.log" 2>&1 ) & P=$!
W=$(win); xdotool windowactivate --sync $W; sleep 0.5; shot set
at 324 159; key Left Left; key ctrl+Next; key Down; key ctrl+Next; key shift+Left shift+Left; shot moved3
at 110 343; key ctrl+Prior; shot back2
key ctrl+shift+a; shot all; key ctrl+Next; key ctrl+Next; shot last
key ctrl+w; shot written
for f in "$OUT"/in/sti/*; do cp "$f" "$OUT/$(basename $f).after"; done
at 559 270; at 559 210; cp "$OUT/TARVELIN.JSD" "$OUT/built2.jsd" 2>/dev/null; shot built2
key alt+F4; sleep 0.5; shot closeask2; key Escape; sleep 0.3; kill $P 2>/dev/null; wait $P 2>/dev/null
kill $OB $XV 2>/dev/null; wait 2>/dev/null

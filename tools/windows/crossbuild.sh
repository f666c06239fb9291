#!/bin/sh
# Cross-builds Tarvelin for Windows against the libraries of libraries.sh.
#
# crossbuild.sh zip HOST BUILD (make windows): tarvelin.exe, laid out with
#     everything it needs to run on a Windows machine with nothing else
#     installed, as dist/tarvelin-windows-x64.zip.
# crossbuild.sh test HOST BUILD (make test-windows): the suites that apply
#     on Windows, run under Wine (tests/windows.cmake).
#
# HOST: the Linux build folder, whose tarvelin-unpack unpacks the shipped
# pictures for the Windows build; BUILD: the Windows build folder.
set -eu

mode=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
host_build=$(cd "$2" && pwd)
build=$3
jobs=${JOBS:-4}
prefix=$("$source_dir/tools/windows/libraries.sh" | tail -n 1)
runtime=/usr/lib/gcc/x86_64-w64-mingw32/12-posix
winpthread=/usr/x86_64-w64-mingw32/lib

tests=OFF
[ "$mode" = test ] && tests=ON
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" -DCMAKE_PREFIX_PATH="$prefix" \
    -DTARVELIN_TESTS=$tests -DTARVELIN_BENCH=OFF -DTARVELIN_HOST_UNPACK="$host_build/assets/tarvelin-unpack" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$source_dir/tools/windows/wine-run.sh;$prefix"

if [ "$mode" = test ]; then
    cmake --build "$build" --parallel "$jobs"
    # A Wine prefix of the build's own, made once; without Wine's offer to
    # install Mono and Gecko, which waits for a click where a display is set.
    export WINEPREFIX="$(cd "$build" && pwd)/wine" WINEDEBUG=-all
    # The labels' Arial is Liberation Sans, as on Linux, so that texts
    # measure the same.
    if [ ! -d "$WINEPREFIX" ]; then
        WINEDLLOVERRIDES='mscoree,mshtml=' wineboot -i >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d 'Liberation Sans' /f >/dev/null 2>&1
    fi
    # Qt's Polish translation, from Debian's qt6-translations-l10n as on
    # Linux; the zip carries its own copy.
    printf '[Paths]\r\nPrefix = %s\r\nTranslations = %s\r\n' \
        "$(winepath -w "$prefix" | tr '\\' /)" "$(winepath -w /usr/share/qt6/translations | tr '\\' /)" > "$build/qt.conf"
    cd "$build"
    # Wine now and then ends a suite at its start with no output at all; a
    # suite that fails on its own merits fails its second run too.
    exec ctest --output-on-failure -j "$jobs" --repeat until-pass:2
fi

cmake --build "$build" --parallel "$jobs" --target tarvelin

dist=$source_dir/dist
stage=$dist/tarvelin-windows-x64
rm -rf "$stage" "$dist/tarvelin-windows-x64.zip"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/imageformats" "$stage/translations" "$stage/licences"
cp "$build/tarvelin.exe" "$stage/"
cp -r "$build/IMAGES" "$build/JSD" "$stage/"
# The plugins Qt loads: the Windows platform, its native look, and every
# picture format (qtbase's GIF, ICO and JPEG, qtimageformats' TIFF, WebP
# and TGA). SDL2_image is loaded by the program itself, for PCX.
cp "$prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp "$prefix"/plugins/imageformats/*.dll "$stage/imageformats/"
cp "$prefix/bin/SDL2.dll" "$prefix/bin/SDL2_image.dll" "$stage/"
cp /usr/share/qt6/translations/qtbase_pl.qm "$stage/translations/"
# Qt finds its plugins and translations beside the program, not in the
# folder it was built into.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' > "$stage/qt.conf"

# Every DLL the program and its plugins name that is not Windows' own, and
# the DLLs those name in turn, from the libraries' prefix and mingw-w64.
pending=$(find "$stage" -name '*.exe' -o -name '*.dll')
while [ -n "$pending" ]; do
    next=""
    for binary in $pending; do
        for dll in $(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
            [ -e "$stage/$dll" ] && continue
            for dir in "$prefix/bin" "$runtime" "$winpthread"; do
                if [ -e "$dir/$dll" ]; then
                    cp "$dir/$dll" "$stage/"
                    next="$next $stage/$dll"
                    break
                fi
            done
        done
    done
    pending=$next
done
x86_64-w64-mingw32-strip "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll

cp "$source_dir/LICENSE" "$stage/licences/tarvelin.txt"
cp "$prefix"/licences/* "$stage/licences/"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/gcc-runtime.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/licences/mingw-w64.txt"
sed 's/$/\r/' "$source_dir/tools/windows/README.txt" > "$stage/README.txt"

(cd "$dist" && zip -qr -9 tarvelin-windows-x64.zip tarvelin-windows-x64)
echo "windows: $dist/tarvelin-windows-x64.zip, $(du -k "$dist/tarvelin-windows-x64.zip" | cut -f1) KB"

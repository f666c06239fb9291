#!/bin/sh
# Cross-builds Tarvelin for Windows against the libraries of libraries.sh.
#
# crossbuild.sh zip HOST BUILD (make windows): tarvelin.exe, laid out with
#     everything it needs to run on a Windows machine with nothing else
#     installed, as dist/tarvelin-windows-x64.zip, and the same as the
#     installer dist/tarvelin-setup-x64.exe (installer.nsi).
# crossbuild.sh test HOST BUILD (make test-windows): the suites that apply
#     on Windows, run under Wine (tests/windows.cmake).
#
# HOST: the Linux build folder, whose tarvelin-unpack unpacks the shipped
# pictures and tarvelin-icons makes the icon file for the Windows build;
# BUILD: the Windows build folder.
set -eu

mode=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
host_build=$(cd "$2" && pwd)
build=$(mkdir -p "$3" && cd "$3" && pwd)
jobs=${JOBS:-4}
prefix=$("$source_dir/tools/windows/libraries.sh" | tail -n 1)
runtime=/usr/lib/gcc/x86_64-w64-mingw32/12-posix
winpthread=/usr/x86_64-w64-mingw32/lib

tests=OFF
[ "$mode" = test ] && tests=ON
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" -DCMAKE_PREFIX_PATH="$prefix" \
    -DTARVELIN_TESTS=$tests -DTARVELIN_BENCH=OFF -DTARVELIN_HOST_UNPACK="$host_build/assets/tarvelin-unpack" \
    -DTARVELIN_HOST_ICONS="$host_build/assets/tarvelin-icons" \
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
    # Wine now and then ends a suite at its start, before it has begun
    # testing: such a suite alone runs once more. One that began and failed
    # has failed, whatever a second run would say.
    ctest --output-on-failure -j "$jobs" && exit 0
    unstarted=$(awk '/^[0-9]+\/[0-9]+ Test: / { name = $3; began = 0 }
                     /^\*+ Start testing of / { began = 1 }
                     /^Test time = / { if (!began) print name }' Testing/Temporary/LastTest.log)
    failed=$(sed 's/^[0-9]*://' Testing/Temporary/LastTestsFailed.log)
    again=""
    for suite in $failed; do
        if ! echo "$unstarted" | grep -qx "$suite"; then
            echo "windows: $suite failed" >&2
            exit 1
        fi
        again="$again|$suite"
    done
    echo "windows: running again, as Wine ended them before they began:${again#|}" >&2
    exec ctest --output-on-failure -R "^(${again#|})\$"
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
cp /usr/share/qt6/translations/qtbase_pl.qm "$build"/translations/tarvelin_*.qm "$stage/translations/"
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
# Where the matching source of the libraries is to be had, as the LGPL
# asks: the source packages the cache was built from (its sources step's
# log names them), and the recipe with every configure option.
{
    echo "Qt, SDL2 and SDL2_image beside tarvelin.exe were built, unchanged, from"
    echo "these Debian 12 (bookworm) source packages:"
    echo
    sed -n 's/.* \([^ ]*\) \([^ ]*\) (dsc).*/    \1 \2/p' "$(dirname "$prefix")/logs/sources.log"
    echo
    echo "On Debian, with a deb-src entry for bookworm, \"apt-get source NAME=VERSION\""
    echo "fetches each; Debian's snapshot archive keeps every version that was"
    echo "ever in its archive. build-libraries.sh beside this file is the script"
    echo "that configured and built them, with every option it gave, and"
    echo "mingw.cmake the cross toolchain it used (Debian's mingw-w64, GCC 12)."
} | sed 's/$/\r/' > "$stage/licences/SOURCES.txt"
cp "$source_dir/tools/windows/libraries.sh" "$stage/licences/build-libraries.sh"
cp "$source_dir/tools/windows/mingw.cmake" "$stage/licences/mingw.cmake"

(cd "$dist" && zip -qr -9 tarvelin-windows-x64.zip tarvelin-windows-x64)
echo "windows: $dist/tarvelin-windows-x64.zip, $(du -k "$dist/tarvelin-windows-x64.zip" | cut -f1) KB"

# The installer installs the same files laid out as on Linux: the program
# and its libraries in bin\, the pictures and records in share\tarvelin\,
# where the program finds them installed (base/programfolders.h) and so
# takes the user's own from %APPDATA%\Tarvelin.
setup=$dist/tarvelin-setup-x64
rm -rf "$setup" "$dist/tarvelin-setup-x64.exe"
mkdir -p "$setup/bin" "$setup/share/tarvelin"
(cd "$stage" && cp -r IMAGES JSD "$setup/share/tarvelin/" && cp -r licences README.txt "$setup/")
(cd "$stage" && find . -mindepth 1 -maxdepth 1 ! -name IMAGES ! -name JSD ! -name licences ! -name README.txt \
    -exec cp -r {} "$setup/bin/" \;)
# What the installer lays, file by file, and what its uninstaller takes
# away: those files and the folders they made once empty, nothing else.
(
    cd "$setup"
    find . -type f | sort | while read -r file; do
        where=$(dirname "${file#./}" | tr / '\\')
        [ "$where" = . ] && where="" || where="\\$where"
        printf 'SetOutPath "$INSTDIR%s"\nFile "%s"\n' "$where" "$setup/${file#./}"
    done
) > "$build/installfiles.nsh"
(
    cd "$setup"
    find . -type f | sort | while read -r file; do
        printf 'Delete "$INSTDIR\\%s"\n' "$(echo "${file#./}" | tr / '\\')"
    done
    find . -mindepth 1 -type d | sort -r | while read -r dir; do
        printf 'RMDir "$INSTDIR\\%s"\n' "$(echo "${dir#./}" | tr / '\\')"
    done
) > "$build/uninstallfiles.nsh"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DOUTFILE="$dist/tarvelin-setup-x64.exe" \
    -DICON="$build/icons/tarvelin.ico" -DINSTALLFILES="$build/installfiles.nsh" \
    -DUNINSTALLFILES="$build/uninstallfiles.nsh" "$source_dir/tools/windows/installer.nsi"
rm -rf "$setup"
echo "windows: $dist/tarvelin-setup-x64.exe, $(du -k "$dist/tarvelin-setup-x64.exe" | cut -f1) KB"

#!/bin/sh
# Builds what tarvelin.exe links against, for 64-bit Windows, from Debian's
# own source packages: qtbase and qtimageformats 6.4.2, SDL2 and SDL2_image.
# The result goes into a cache folder outside the clone, named after this
# script and the toolchain file, so a later run reuses it and a changed
# recipe builds afresh. Prints the folder holding the libraries (the prefix)
# as its last line.
#
# JOBS: how many compilers run at once (4 unless given).
# TARVELIN_WINDOWS_CACHE: the cache folder (XDG_CACHE_HOME/tarvelin-windows).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-4}
cache=${TARVELIN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvelin-windows}
recipe=$(cat "$here/libraries.sh" "$here/mingw.cmake" | sha256sum | cut -c1-16)
top=$cache/$recipe
prefix=$top/prefix

if [ -f "$top/complete" ]; then
    echo "$prefix"
    exit 0
fi

# A run stopped midway leaves its work behind: start that recipe again.
rm -rf "$top"
mkdir -p "$top/work" "$top/logs" "$prefix"
work=$top/work
logs=$top/logs

# $1: the step's name; the rest: the command, logged to logs/$1.log.
step() {
    name=$1
    shift
    started=$(date +%s)
    echo "windows: $name" >&2
    if ! "$@" >"$logs/$name.log" 2>&1; then
        tail -40 "$logs/$name.log" >&2
        echo "windows: $name failed; the whole log is $logs/$name.log" >&2
        exit 1
    fi
    echo "windows: $name took $(( $(date +%s) - started )) s" >&2
}

# The toolchain travels with the prefix: Qt's own toolchain file points at
# the one it was built with.
cp "$here/mingw.cmake" "$prefix/mingw.cmake"
cross="-DCMAKE_TOOLCHAIN_FILE=$prefix/mingw.cmake -DCMAKE_PREFIX_PATH=$prefix -DCMAKE_INSTALL_PREFIX=$prefix"

cd "$work"
step sources apt-get source qt6-base qt6-imageformats libsdl2 libsdl2-image
qtbase=$(ls -d "$work"/qt6-base-*/)
qtimageformats=$(ls -d "$work"/qt6-imageformats-*/)
sdl=$(ls -d "$work"/libsdl2-2*/)
sdlimage=$(ls -d "$work"/libsdl2-image-*/)

# Only what the program and its tests use. Debian's qt6-base-dev-tools
# (moc, rcc, uic of the same 6.4.2) are the host tools; Debian splits their
# CMake files from /usr, hence QT_HOST_PATH_CMAKE_DIR. The third-party
# libraries are Qt's bundled ones: nothing is looked for with pkg-config.
# Tablet events need wintab.h, which the Debian source leaves out;
# DirectWrite 3 needs Direct2D, which is off.
mkdir -p "$work/qtbase-build"
cd "$work/qtbase-build"
# shellcheck disable=SC2086 # cross holds several arguments
step qtbase-configure "$qtbase/configure" -prefix "$prefix" -release -opensource -confirm-license \
    -xplatform win32-g++ -qt-host-path /usr -nomake examples -nomake tests -no-pkg-config \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -no-icu -no-feature-zstd \
    -no-opengl -no-dbus -no-feature-vulkan -no-feature-network -no-feature-sql -no-feature-xml \
    -no-feature-concurrent -no-feature-printsupport -no-feature-tabletevent \
    -no-feature-direct2d -no-feature-directwrite3 \
    -- -G Ninja $cross -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
step qtbase-build cmake --build . --parallel "$jobs"
step qtbase-install cmake --install .

# The picture formats the Linux program reads through Debian's
# qt6-image-formats-plugins: TIFF, WebP and TGA, with their bundled decoders.
cd "$work"
step qtimageformats-configure "$prefix/bin/qt-cmake" -S "$qtimageformats" -B qtimageformats-build -G Ninja \
    -DFEATURE_system_tiff=OFF -DFEATURE_system_webp=OFF -DFEATURE_jasper=OFF -DFEATURE_mng=OFF
step qtimageformats-build cmake --build qtimageformats-build --parallel "$jobs"
step qtimageformats-install cmake --install qtimageformats-build

# SDL2_image reads the PCX pictures (and TGA, as on Linux); JPEG and PNG go
# through Qt, and SDL2_image's configuration wants them off without their
# libraries.
# shellcheck disable=SC2086
step sdl2-configure cmake -S "$sdl" -B sdl2-build -G Ninja $cross -DCMAKE_BUILD_TYPE=Release \
    -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
step sdl2-build cmake --build sdl2-build --parallel "$jobs"
step sdl2-install cmake --install sdl2-build
# shellcheck disable=SC2086
step sdl2-image-configure cmake -S "$sdlimage" -B sdl2-image-build -G Ninja $cross -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
step sdl2-image-build cmake --build sdl2-image-build --parallel "$jobs"
step sdl2-image-install cmake --install sdl2-image-build

# The licences the zip carries beside the libraries.
mkdir -p "$prefix/licences"
cp "$qtbase/debian/copyright" "$prefix/licences/qtbase.txt"
cp "$qtimageformats/debian/copyright" "$prefix/licences/qtimageformats.txt"
cp "$sdl/LICENSE.txt" "$prefix/licences/SDL2.txt"
cp "$sdlimage/LICENSE.txt" "$prefix/licences/SDL2_image.txt"
for f in "$qtbase"/LICENSES/*; do cp "$f" "$prefix/licences/qt-$(basename "$f")"; done

# Only the prefix is kept; earlier recipes' builds are of no more use.
cd "$cache"
rm -rf "$work"
touch "$top/complete"
for old in "$cache"/*/; do
    [ "$old" = "$top/" ] || rm -rf "$old"
done
echo "$prefix"

#!/bin/sh
# Runs a Windows program built by make test-windows under Wine: the DLLs
# from the libraries' prefix and mingw-w64, the QT_ variables CTest set
# passed on through cmd's set (Wine leaves them out of the Windows
# environment), and QTest's output on standard error, where Wine shows it.
#
# $1: the libraries' prefix; then the program and its arguments.
set -eu

prefix=$1
program=$(winepath -w "$2")
shift 2
WINEPATH="$(winepath -w "$prefix/bin");$(winepath -w /usr/lib/gcc/x86_64-w64-mingw32/12-posix);$(winepath -w /usr/x86_64-w64-mingw32/lib)"
export WINEPATH
# Each "set NAME=VALUE&&" one word, so no space ends up in a value.
settings="QT_FORCE_STDERR_LOGGING=1"
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    settings="$settings $name=$(printenv "$name")"
done
commands=""
for setting in $settings; do
    commands="$commands set $setting&&"
done
# shellcheck disable=SC2086 # one word each
exec wine cmd /c $commands "$program" "$@"

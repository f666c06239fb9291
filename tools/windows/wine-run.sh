#!/bin/sh
# Runs a Windows program built by make test-windows under Wine: the DLLs
# from the libraries' prefix and mingw-w64, the QT_ variables CTest set
# passed on (Wine leaves them out of the Windows environment), and QTest's
# output on standard error, where Wine shows it.
#
# $1: the libraries' prefix; then the program and its arguments.
set -eu

prefix=$1
program=$2
shift 2
WINEPATH="$(winepath -w "$prefix/bin");$(winepath -w /usr/lib/gcc/x86_64-w64-mingw32/12-posix);$(winepath -w /usr/x86_64-w64-mingw32/lib)"
export WINEPATH
settings="set QT_FORCE_STDERR_LOGGING=1&&"
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    settings="$settings set $name=$(printenv "$name")&&"
done
exec wine cmd /c "$settings $(winepath -w "$program") $*"

#!/usr/bin/env bash
# The command line under Wine gives byte for byte the native build's standard output, standard
# error and exit status (line ends aside: the Windows edition ends its lines in CR LF), for
# every entry with amounts of every kind, refusals, --list, --help and --version.
#   command_line_test.sh PROGRAM.exe NATIVE_PROGRAM
set -uo pipefail
source "$(dirname "$0")/wine_lib.sh"
exe=$1
native=$2
[[ -x $native ]] || skip "the native build's program $native is not built (make build)"
need_commands python3
wine_setup "$exe"
export LC_ALL=C.UTF-8 LANG=C.UTF-8
exec python3 "$(dirname "$0")/compare_command_line.py" "$exe" "$native"

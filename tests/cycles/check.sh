#!/bin/bash
# check.sh YARX CYCLE_TIMES MODE [ARGUMENT]: runs check_times.py in a fresh
# folder; skips (77) when python3, the core, node or objdump is missing.
set -u
yarx=$1 times=$2 mode=$3 argument=${4-}
command -v python3 >/dev/null || { echo "python3 not found: skipped"; exit 77; }
case $mode in
z80ex) [[ -n $argument ]] || { echo "z80ex not built: skipped"; exit 77; } ;;
dezog)
    command -v node >/dev/null || { echo "node not found: skipped"; exit 77; }
    [[ -f $argument ]] || { echo "$argument not found: skipped"; exit 77; }
    ;;
objdump) command -v "$argument" >/dev/null || { echo "$argument not found: skipped"; exit 77; } ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$(dirname "$0")/check_times.py" "$yarx" "$times" "$work" "$mode" ${argument:+"$argument"}

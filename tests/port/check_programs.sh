#!/bin/bash
# Real programs in the peer dialect (programs/<name>/, origin in each
# README): assembled by their peer (pasmo or z80asm) as published, and by yarx after yarx-port -d;
# the two images must be byte-identical. Each program's port.conf says how:
#   dir=    the directory of the main source, inside the program
#   source= the main source
#   peer_tool= pasmo (the default) or z80asm
#   peer=   the peer's options
#   port=   the yarx-port options
# Reports itself skipped (77) when pasmo or z80asm is not installed.
# usage: check_programs.sh PROGRAMS_DIR YARX_PORT YARX
set -u
programs=$1 port=$2 yarx=$3
for tool in pasmo z80asm; do
    command -v $tool >/dev/null || { echo "$tool not installed: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
for conf in "$programs"/*/port.conf; do
    name=$(basename "$(dirname "$conf")")
    dir=. source="" peer="" options="" tool=pasmo
    while IFS='=' read -r key value; do
        case $key in
        dir) dir=$value ;;
        source) source=$value ;;
        peer_tool) tool=$value ;;
        peer) peer=$value ;;
        port) options=$value ;;
        esac
    done <"$conf"
    cp -r "$(dirname "$conf")" "$work/$name"
    cd "$work/$name/$dir" || exit 1
    if [[ $tool == z80asm ]]; then
        # shellcheck disable=SC2086
        z80asm $peer -o "$work/$name.peer.bin" "$source" >"$work/$name.peer.log" 2>&1
    else
        # shellcheck disable=SC2086
        pasmo $peer --bin "$source" "$work/$name.peer.bin" >"$work/$name.peer.log" 2>&1
    fi
    if (($? != 0)); then
        echo "FAIL $name: $tool: $(cat "$work/$name.peer.log")"
        failures=$((failures + 1))
        continue
    fi
    # shellcheck disable=SC2086
    if ! "$port" $options -d "$work/$name.out" "$source" 2>"$work/$name.port.log"; then
        echo "FAIL $name: yarx-port: $(cat "$work/$name.port.log")"
        failures=$((failures + 1))
        continue
    fi
    lines=$(find "$work/$name.out" -type f -exec cat {} + | wc -l)
    cd "$work/$name.out/$dir" || { echo "FAIL $name: no $dir in the output"; failures=$((failures + 1)); continue; }
    if ! "$yarx" "$source" >"$work/$name.yarx.log" 2>&1; then
        echo "FAIL $name: yarx: $(cat "$work/$name.yarx.log")"
        failures=$((failures + 1))
        continue
    fi
    image=${source%.*}.bin
    if cmp -s "$image" "$work/$name.peer.bin"; then
        echo "ok $name: $(wc -c <"$image") bytes identical ($lines converted lines)"
    else
        echo "FAIL $name: images differ"
        cmp "$image" "$work/$name.peer.bin" | head -3
        failures=$((failures + 1))
    fi
done
((failures == 0))

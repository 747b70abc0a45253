#!/bin/bash
# The library's floors: a file may include headers of its own floor and of
# the floors below it, never of a floor above. Only the programs on top
# (src/main.cpp, tools/) and the tests include the driver.
#
#     check_floors.sh SOURCE_DIR
set -euo pipefail
cd "$1/src"

floors=(core output macro_store source directives parser driver)
declare -A rank
for i in "${!floors[@]}"; do rank[${floors[$i]}]=$i; done

status=0
for file in */*.cpp */*.hpp parser/grammar.y; do
    floor=${file%%/*}
    [[ -n ${rank[$floor]+set} ]] || { echo "$file: folder $floor is no known floor"; status=1; continue; }
    while read -r included; do
        if [[ -z ${rank[$included]+set} ]]; then
            echo "$file includes $included/, which is no known floor"; status=1
        elif ((rank[$included] > rank[$floor])); then
            echo "$file ($floor) includes $included/, a floor above it"; status=1
        fi
    done < <(sed -n 's|^#include "\([a-z_]*\)/.*|\1|p' "$file")
done
exit $status

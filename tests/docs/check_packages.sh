#!/bin/bash
# The README's one-line install names every Debian package CI installs, so
# that a reader who runs it can build and run every test.
#
#     check_packages.sh REPO
set -euo pipefail
repo=$1

ci_packages=$(sed -n '/^needed=(/,/)/p' "$repo/.ci/run" | tr -d '()\\' | tr ' ' '\n' |
    grep -v -e '^needed=' -e '^$' | sort -u)
# The command after that sentence, with its continuation lines.
readme_line=$(awk '/Everything the tests use, in one line:/{f=1; next} f && /^    sudo apt-get/{g=1} g{print} g && !/\\$/{exit}' "$repo/README.md")
readme_packages=$(tr -d '\\' <<<"$readme_line" | tr ' ' '\n' | grep -E '^[a-z0-9][a-z0-9.+-]*$' | sort -u)

missing=$(comm -23 <(echo "$ci_packages") <(echo "$readme_packages"))
if [[ -n $missing ]]; then
    echo "README.md's one-line install lacks packages CI installs:" $missing >&2
    exit 1
fi
echo "README.md names all $(wc -l <<<"$ci_packages") packages CI installs"

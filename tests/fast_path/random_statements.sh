#!/bin/bash
# differential.py over random programs; skipped without python3.
#
#     random_statements.sh YARX GRAMMAR_ONLY EVENT_LOG
set -euo pipefail
command -v python3 >/dev/null || { echo "python3 not found: skipped"; exit 77; }
exec python3 "$(dirname "$0")/differential.py" "$1" "$2" "$3"

#!/bin/bash
# The parser automaton: 296 states (the accept state aside) and 130
# shift/reduce conflicts, every one resolved by the precedence table.
set -eu
report=$1
states=$(grep -c '^State [0-9]' "$report")
resolved=$(grep -c 'Conflict between rule .* resolved as' "$report")
echo "states: $states, resolved conflicts: $resolved"
[ "$states" -eq 296 ] && [ "$resolved" -eq 130 ]

#!/bin/bash
# Every message yarx can print is in the error reference, shown in the
# output of one of its sessions (which run_transcripts.sh runs and
# compares), unless it is one of the few that no source or command line can
# cause; those must at least be named in the reference.
#
#   check_messages.sh SRC_DIR ERRORS.md
#
# The messages are collected from the sources: the tables of error names and
# warning texts, and the string given to each function that writes a message.
set -eu
src=$1
doc=$2

# No input reaches these: the line buffer overflows before the emit buffer
# or a macro argument can, the store's first allocation and the host's memory
# do not fail on demand, and nothing seeks the macro store from elsewhere.
exempt=(
    "emit buffer overflow"
    "can't happen - in yarx:getarg(), infinite unquoted string!?"
    "Cannot create temp file"
    "out of memory"
    "mio: out of memory"
    "mseek() only implemented with 0 origin"
)

# "kind<TAB>text" lines: kind is error, warning or message.
messages=$(perl -0777 -ne '
    sub literals { my @s; my $t = shift; while ($t =~ /"((?:[^"\\]|\\.)*)"/g) { push @s, $1 } @s }
    sub clean { my $s = shift; $s =~ s/\\n$//; $s =~ s/ `$//; $s =~ s/\\(.)/$1/g; $s }
    if (/error_names\[[^\]]*\]\s*=\s*\{(.*?)\};/s) { print "error\t$_\n" for literals($1) }
    if (/warning_texts\[\]\s*=\s*\{(.*?)\};/s) { print "warning\t$_\n" for literals($1) }
    while (/\b(?:fatal|fatal_name|fatal_plain|write_message|combination_error|store_char|store_arg_char)\s*\(([^;{}]*?)\)\s*;/sg) {
        my $call = $1;
        $call =~ s/"\s+"//g;    # adjacent literals are one string
        my @s = literals($call);
        print "message\t", clean($s[0]), "\n" if @s;
    }
    while (/\bmessage\s*=\s*"((?:[^"\\]|\\.)*)"/g) { print "message\t", clean($1), "\n" }
' "$src"/*/*.cpp "$src"/*/*.y | sort -u)

# The output lines of the reference's sessions.
shown=$(awk '/^```console$/ { on = 1; next } /^```$/ { on = 0 } on && !/^\$ /' "$doc")

missing=0
count=0
while IFS=$'\t' read -r kind text; do
    count=$((count + 1))
    for e in "${exempt[@]}"; do
        if [ "$text" = "$e" ]; then
            grep -qF "\"$text\"" "$doc" || { echo "not named in $doc: $text"; missing=1; }
            continue 2
        fi
    done
    case $kind in
    error) pattern=": $text error" ;;
    warning) pattern=": warning: $text" ;;
    message) pattern=$text ;;
    esac
    # A whole line, or for a message about a file, the message and a name.
    if ! awk -v p="$pattern" -v k="$kind" '
        k == "message" && ($0 == p || index($0, p " `") == 1) { found = 1 }
        k != "message" && length($0) >= length(p) && substr($0, length($0) - length(p) + 1) == p { found = 1 }
        END { exit !found }' <<< "$shown"; then
        echo "no session of $doc shows: $text"
        missing=1
    fi
done <<< "$messages"

echo "$count messages found in $src"
# Guards against a change in how messages are written that hides them all.
for kind in error warning message; do
    grep -q "^$kind"$'\t' <<< "$messages" || { echo "no ${kind}s found in $src"; exit 1; }
done
exit $missing

#!/bin/sh
# Plays the fax server that watches a folder: answers each control file once, with
# ".err" when the number it dials holds 999 and ".ok" otherwise.
dir="$1"
for ctl in "$dir"/f*.txt; do
    [ -e "$ctl" ] || continue
    base="${ctl%.txt}"
    if [ -e "$base.ok" ] || [ -e "$base.err" ]; then continue; fi
    if head -n 1 "$ctl" | grep -q 999; then : > "$base.err"; else : > "$base.ok"; fi
done

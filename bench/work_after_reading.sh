#!/usr/bin/env bash
# The work after reading of costly workbooks under 1 MB, timed as whole
# kalvo processes: `kalvo show` of a sheet, then Finish with the PDF and the
# save (`kalvo run` of a script that presses Finish), then the saved
# workbook opened again (`kalvo show` of it). Each shape is the saved shed
# or the default workbook with one thing changed, or a small workbook
# (bench/costly_workbooks.cpp).
# The goal for every file the reader accepts: each step within 2 s and
# 256 MB; a file it refuses is refused in a moment.
#   bench/work_after_reading.sh            # this tree's kalvo, 3 runs each
#   KALVO_BIN=<kalvo> KALVO_RUNS=1 bench/work_after_reading.sh [SHAPE...]
# prints one Markdown table, of the shapes named or of all. KALVO_BIN times another build's kalvo on the
# same files (the shapes and the shed come from this tree's build); each run
# is cut off after KALVO_TIMEOUT seconds (600).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build/plain
runs=${KALVO_RUNS:-3}
limit=${KALVO_TIMEOUT:-600}
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target kalvo costly_workbooks proc_stats >/dev/null
kalvo=${KALVO_BIN:-$build/src/cli/kalvo}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$build/src/cli/kalvo" run "$repo/examples/shed.kalvo" --save shed.xlsx >/dev/null)
"$build/src/cli/kalvo" new "$work/default.xlsx" >/dev/null
mkdir "$work/shapes"
"$build/bench/costly_workbooks" "$work/shed.xlsx" "$work/shapes" "$work/default.xlsx" >"$work/shapes.txt"
echo "shed.xlsx Kalvo" >>"$work/shapes.txt"
cp "$work/shed.xlsx" "$work/shapes/shed.xlsx"
# The opening pages, then Finish with the PDF on the last form.
{
    printf 'answer ok\n%.0s' 1 2 3 4 5 6 7
    printf 'form fmChePla\ntick chkPdf\nclick cmdFinish\n'
} >"$work/finish.kalvo"

# timed ARG...: "ms MB outcome" of `kalvo ARG...`, the medians of the runs;
# outcome "done", "PDF-failed" when the run was done but its PDF export
# failed with the program's message, or "refused" when kalvo refused the
# file (it is damaged, or cannot be opened past a limit).
timed() {
    local out status=0
    out=$(cd "$work" && timeout "$limit" "$kalvo" "$@" 2>&1) || status=$?
    if [[ $status -eq 124 ]]; then
        echo "- - timed-out"
        return
    fi
    local outcome=done
    [[ $out == *"PDF Export Failed"* ]] && outcome=PDF-failed
    [[ $status -ne 0 ]] && outcome=refused
    [[ $status -ne 0 && $out != *"is damaged"* && $out != *"cannot be opened"* ]] && outcome="failed:$(tail -1 <<<"$out" | cut -c1-60)"
    "$build/bench/proc_stats" "$runs" -C "$work" timeout "$limit" sh -c '"$0" "$@" >/dev/null 2>&1; exit 0' \
        "$kalvo" "$@" | sed "s/^ms=\([^ ]*\) cpu_ms=[^ ]* rss_mb=\(.*\)$/\1 \2 $outcome/"
}

echo "| shape | file | show | Finish with PDF, save | saved file shown again |"
echo "|---|---|---|---|---|"
while read -r shape sheet; do
    # Only the shapes named, when any are.
    if [[ $# -gt 0 && " $* " != *" ${shape%.xlsx} "* ]]; then continue; fi
    file=shapes/${shape%.xlsx}.xlsx
    kb=$(( $(stat -c %s "$work/$file") / 1024 ))
    read -r showMs showMb showOutcome <<<"$(timed show "$file" "$sheet")"
    rm -f "$work/saved.xlsx"
    read -r runMs runMb runOutcome <<<"$(timed run finish.kalvo --workbook "$file" --save saved.xlsx)"
    again="-"
    if [[ -f $work/saved.xlsx ]]; then
        read -r againMs againMb againOutcome <<<"$(timed show saved.xlsx Out_Sheet1)"
        again="$againMs ms, $againMb MB ($againOutcome)"
    fi
    echo "| ${shape%.xlsx} | $kb KB | $showMs ms, $showMb MB ($showOutcome) | $runMs ms, $runMb MB ($runOutcome) | $again |"
done <"$work/shapes.txt"

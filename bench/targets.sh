#!/usr/bin/env bash
# Every speed target in one run, the previous approach beside today's tree,
# as ONE Markdown table: figure | target | previous | now | met.
#
#   bench/targets.sh                  the tree against fbf8ab1
#   KALVO_PREV=<rev> bench/targets.sh against another revision
#   bench/targets.sh --readme          also puts the table into bench/README.md
#
# Builds what it needs: this tree in build/plain; the previous revision
# (a `git archive` of it) once into build/prev-<rev> (KALVO_PREV_DIR), reused
# on later runs. The previous tree gets this tree's project-at-scale
# benchmark (bench/scale_*), so both sides play the same project. Whole-
# process figures are medians of KALVO_RUNS runs (5) by bench/proc_stats,
# the previous and the current binary's runs alternating, after one warm-up
# run each; in-process figures are medians of 5 repetitions of the Google
# Benchmark programs.
# LibreOffice is skipped with a message when soffice is missing.
# Progress goes to stderr, the table to stdout.
set -euo pipefail
cd "$(dirname "$0")/.."
readme=
[[ ${1:-} == --readme ]] && readme=bench/README.md
repo=$PWD
prev=$(git rev-parse --short=7 "${KALVO_PREV:-fbf8ab1}")
prevDir=${KALVO_PREV_DIR:-$repo/build/prev-$prev}
runs=${KALVO_RUNS:-5}
jobs=${KALVO_JOBS:-3}
cpus=${KALVO_BUILD_CPUS:-0-5}
note() { echo "targets: $*" >&2; }

# build SOURCE BINARY TARGET...: configure once, build the targets quietly.
build() {
    local log="$2.targets.log"
    mkdir -p "$2"
    if ! { cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
        taskset -c "$cpus" cmake --build "$2" -j"$jobs" --target "${@:3}"; } >"$log" 2>&1; then
        tail -30 "$log" >&2
        return 1
    fi
}

note "building this tree in build/plain"
build "$repo" "$repo/build/plain" kalvo boq_bench scale_script scale_bench proc_stats
now=$repo/build/plain
if [[ ! -d $prevDir/source ]]; then
    note "extracting $prev into $prevDir/source"
    mkdir -p "$prevDir/source"
    git archive "$prev" | tar -x -C "$prevDir/source"
fi
# The project at scale, as in this tree.
for f in scale_project.h scale_project.cpp scale_bench.cpp; do
    cmp -s "bench/$f" "$prevDir/source/bench/$f" || cp "bench/$f" "$prevDir/source/bench/$f"
done
if ! grep -q scale_bench "$prevDir/source/bench/CMakeLists.txt"; then
    cat >>"$prevDir/source/bench/CMakeLists.txt" <<'EOF'

# Added by bench/targets.sh: the project at scale of the newer tree.
if(TARGET kalvo_cli)
  add_executable(scale_bench scale_bench.cpp scale_project.cpp)
  target_link_libraries(scale_bench PRIVATE kalvo_cli benchmark::benchmark)
endif()
EOF
fi
note "building $prev in $prevDir/build (once; later runs reuse it)"
build "$prevDir/source" "$prevDir/build" kalvo boq_bench
prevScale=yes
build "$prevDir/source" "$prevDir/build" scale_bench || {
    note "the project-at-scale benchmark does not build in $prev: its column shows n/a"
    prevScale=
}
old=$prevDir/build

load=$(cut -d' ' -f1 /proc/loadavg)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prev/out" "$work/now/out"
printf 'answer ok\n%.0s' 1 2 3 4 5 6 7 >"$work/open.kalvo"
echo "answer yes" >>"$work/open.kalvo"
for share in quarter half all; do
    "$now/bench/scale_script" "$share" "$work/scale-$share.kalvo" 2>/dev/null
done

# side prev|now: the kalvo of that side; runs in its own folder.
kalvoOf() { [[ $1 == prev ]] && echo "$old/src/cli/kalvo" || echo "$now/src/cli/kalvo"; }
# stats ARG...: `kalvo ARG...` of both sides, their runs alternating; two
# lines "ms cpu_ms rss_mb", previous then now.
stats() {
    "$now/bench/proc_stats" "$runs" -C "$work/prev" "$(kalvoOf prev)" "$@" --- -C "$work/now" "$(kalvoOf now)" "$@" |
        sed 's/^ms=\([^ ]*\) cpu_ms=\([^ ]*\) rss_mb=\(.*\)$/\1 \2 \3/'
}
for side in prev now; do
    k=$(kalvoOf $side)
    (cd "$work/$side" && "$k" run "$repo/examples/shed.kalvo" --save out/shed.xlsx >/dev/null &&
        "$k" run "$repo/examples/shed-backup.kalvo" --workbook out/shed.xlsx >/dev/null)
done

rows=()
# row FIGURE TARGET PREV NOW UNIT [PREV-NOTE NOW-NOTE]: TARGET "<= N", or "-"
# for a figure only; a note follows its value in brackets.
row() {
    local figure=$1 target=$2 before=${3:-n/a} after=${4:-n/a} unit=$5 met=-
    if [[ $target == "<= "* && $after != n/a ]]; then
        met=$(awk -v a="$after" -v b="${target#<= }" 'BEGIN { print (a <= b) ? "yes" : "NO" }')
    fi
    [[ $target != - ]] && target="≤ ${target#<= } $unit"
    [[ $before != n/a ]] && before="$before $unit${6:+ ($6)}"
    [[ $after != n/a ]] && after="$after $unit${7:+ ($7)}"
    rows+=("| $figure | $target | $before | $after | $met |")
}
ratio() { awk -v a="${1:-n/a}" -v b="${2:-n/a}" 'BEGIN { if (a == "n/a" || b == "n/a") print "n/a"; else printf "%.2f\n", a / b }'; }

# whole KEY FIGURE TARGET MEMORY-TARGET ARG...: time and peak memory of
# `kalvo ARG...` on both sides; MEMORY-TARGET "none" leaves the memory out
# of the table. The CPU time (user + system) stands beside the wall time.
declare -A ms cpu mb
whole() {
    local key=$1 figure=$2 target=$3 memTarget=$4 both
    shift 4
    note "$figure"
    both=$(stats "$@")
    read -r "ms[$key,prev]" "cpu[$key,prev]" "mb[$key,prev]" <<<"$(sed -n 1p <<<"$both")"
    read -r "ms[$key,now]" "cpu[$key,now]" "mb[$key,now]" <<<"$(sed -n 2p <<<"$both")"
    row "\`kalvo $figure\`" "$target" "${ms[$key,prev]}" "${ms[$key,now]}" ms \
        "CPU ${cpu[$key,prev]}" "CPU ${cpu[$key,now]}"
    [[ $memTarget == none ]] || row "peak memory, \`kalvo $figure\`" "$memTarget" "${mb[$key,prev]}" \
        "${mb[$key,now]}" MB
}
# growth ARRAY KEY-A KEY-B FIGURE TARGET: the ratio A / B of both sides.
growth() {
    local -n of=$1
    row "$4" "$5" "$(ratio "${of[$2,prev]:-}" "${of[$3,prev]:-}")" "$(ratio "${of[$2,now]:-}" "${of[$3,now]:-}")" x
}

boq="boq out/shed-backup.xlsx --save out/boq.xlsx"
# shellcheck disable=SC2086
whole boqPdf "$boq --pdf out/boq.pdf" "<= 40" - $boq --pdf out/boq.pdf
# shellcheck disable=SC2086
whole boq "$boq" - "<= 25" $boq
whole new "new out/new.xlsx" "<= 30" "<= 25" new out/new.xlsx
whole open "run open.kalvo --workbook out/shed.xlsx" "<= 30" "<= 25" run ../open.kalvo --workbook out/shed.xlsx
whole shed "run examples/shed.kalvo --save out/shed.xlsx" "<= 150" - run "$repo/examples/shed.kalvo" --save out/shed.xlsx
for share in quarter half all; do
    target=- memTarget=none
    [[ $share == all ]] && target="<= 1000" memTarget=-
    whole "$share" "run scale-$share.kalvo --save out/scale.xlsx" "$target" "$memTarget" run "../scale-$share.kalvo" \
        --save out/scale.xlsx
done
growth ms all quarter "project at scale, \`kalvo run\`: all / quarter" "<= 4.5"
growth ms all half "project at scale, \`kalvo run\`: all / half" "<= 2.25"

# The in-process figures: medians of 5 repetitions (real time, ms).
declare -A bench
for side in prev now; do
    dir=$now
    [[ $side == prev ]] && dir=$old
    note "boq_bench, $side"
    out=$("$dir/bench/boq_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_min_time=0.2 2>/dev/null)
    bench[boq,$side]=$(awk '$1 == "BM_BillOfQuantities_median" { print $2 }' <<<"$out")
    bench[pdf,$side]=$(awk '$1 == "BM_PdfExport_median" { print $2 }' <<<"$out")
    [[ $side == prev && -z $prevScale ]] && continue
    note "scale_bench, $side"
    out=$("$dir/bench/scale_bench" 2>/dev/null)
    for share in 25 50 100; do
        bench[$share,$side]=$(awk -v b="BM_ScaleFinishPdf/$share/" 'index($1, b) == 1 && $1 ~ /_median$/ { print $2 }' \
            <<<"$out")
    done
done
row "in-process \`BM_BillOfQuantities\` (474 lines)" "<= 13" "${bench[boq,prev]}" "${bench[boq,now]}" ms
row "in-process \`BM_PdfExport\` (474 lines)" "<= 25" "${bench[pdf,prev]}" "${bench[pdf,now]}" ms
row "in-process Finish + PDF at scale, a quarter of the rows" - "${bench[25,prev]:-}" "${bench[25,now]}" ms
row "in-process Finish + PDF at scale, half of the rows" - "${bench[50,prev]:-}" "${bench[50,now]}" ms
row "in-process Finish + PDF at scale, all rows" "<= 100" "${bench[100,prev]:-}" "${bench[100,now]}" ms
growth bench 100 25 "in-process Finish + PDF at scale: all / quarter" "<= 4.5"
growth bench 100 50 "in-process Finish + PDF at scale: all / half" "<= 2.25"

if command -v soffice >/dev/null; then
    note "LibreOffice converting the saved boq.xlsx"
    lo=(soffice "-env:UserInstallation=file://$work/lo/profile" --headless --convert-to pdf --outdir "$work/lo"
        "$work/now/out/boq.xlsx")
    theirs=$("$now/bench/proc_stats" "$runs" "${lo[@]}" | sed 's/^ms=\([^ ]*\) .*/\1/')
    row "LibreOffice converting the saved boq.xlsx to PDF" - "$theirs" "$theirs" ms
    row "LibreOffice / \`kalvo $boq --pdf out/boq.pdf\`" - "$(ratio "$theirs" "${ms[boqPdf,prev]}")" \
        "$(ratio "$theirs" "${ms[boqPdf,now]}")" x
else
    note "LibreOffice: skipped, soffice is not installed (Debian: libreoffice-calc-nogui)"
fi

head=$(git rev-parse --short=7 HEAD)
git diff --quiet HEAD -- src bench ':!bench/README.md' || head="$head+changes"
table() {
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(lscpu | sed -n 's/^Model name: *//p' | head -1)," \
        "$(nproc) cores, load average $load when measuring began; previous: $prev, now: $head; medians of $runs runs."
    echo
    echo "| figure | target | previous ($prev) | now | met |"
    echo "|---|---|---|---|---|"
    printf '%s\n' "${rows[@]}"
}
table >"$work/table.md"
cat "$work/table.md"
if [[ -n $readme ]]; then
    # Between the markers of bench/README.md.
    awk -v table="$work/table.md" '
        /^<!-- targets:end -->/ { while ((getline line < table) > 0) print line; skip = 0 }
        !skip { print }
        /^<!-- targets:begin -->/ { skip = 1 }' "$readme" >"$work/readme.md"
    cp "$work/readme.md" "$readme"
    note "the table is in $readme"
fi

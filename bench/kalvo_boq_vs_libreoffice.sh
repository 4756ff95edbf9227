#!/usr/bin/env bash
# `kalvo boq` on the shed's data backup, the whole process as a user runs
# it, without and with the PDF (median of 5 each), next to LibreOffice
# headless converting the workbook that run saved to PDF (median of 3,
# after one warm-up run that creates its profile). Not a test and not in CI.
# LibreOffice is skipped with a message when soffice is missing
# (Debian: libreoffice-calc-nogui).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/plain --target kalvo -j2 >/dev/null
kalvo=$repo/build/plain/src/cli/kalvo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir out
# The backup as scripts/run.sh writes it: the shed, then its backup.
"$kalvo" run "$repo/examples/shed.kalvo" --save out/shed.xlsx >/dev/null
"$kalvo" run "$repo/examples/shed-backup.kalvo" --workbook out/shed.xlsx >/dev/null

ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
boq() {
  local times=() start
  for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    "$kalvo" boq out/shed-backup.xlsx --save out/boq.xlsx "$@" >/dev/null
    times+=("$(ms "$start")")
  done
  median "${times[@]}"
}
plain=$(boq)
withPdf=$(boq --pdf out/boq.pdf)
echo "kalvo boq, no PDF (median of 5):    ${plain} ms"
echo "kalvo boq --pdf (median of 5):      ${withPdf} ms"
echo "  the PDF's share:                  $(( withPdf - plain )) ms"

if ! command -v soffice >/dev/null; then
  echo "LibreOffice: skipped, soffice is not installed (Debian: libreoffice-calc-nogui)"
  exit 0
fi
profile="file://$work/lo-profile"
convert() {
  soffice -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$work/lo" out/boq.xlsx >/dev/null 2>&1
}
convert  # warm-up: creates the profile
times=()
for _ in 1 2 3; do
  start=$(date +%s%N)
  convert
  times+=("$(ms "$start")")
done
theirs=$(median "${times[@]}")
echo "LibreOffice boq.xlsx -> PDF (median of 3): ${theirs} ms"
awk -v a="$theirs" -v b="$withPdf" 'BEGIN { printf "ratio LibreOffice / kalvo boq --pdf: %.1fx\n", a / b }'

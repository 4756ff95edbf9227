#!/usr/bin/env bash
# Our PDF export against LibreOffice printing the same output sheets.
# Not a test and not in CI. One run: build the full-store workbook, run the
# bill of quantities, time our export (median of 5), save the output sheets
# as an .xlsx, then time `soffice --headless --convert-to pdf` on it (median
# of 3, after one warm-up run on the same profile). Prints both and the ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v soffice >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends libreoffice-calc-nogui >/dev/null
fi
cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/plain --target boq_pdf_sample -j3 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$(build/plain/bench/boq_pdf_sample "$work/sample")
ours=$(sed -n 's/^ours_ms=//p' <<<"$out")
xlsx=$(sed -n 's/^xlsx=//p' <<<"$out")
profile="file://$work/lo-profile"
convert() {
  soffice -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$work/lo" "$xlsx" >/dev/null 2>&1
}
convert  # warm-up: creates the profile
times=()
for _ in 1 2 3; do
  start=$(date +%s%N)
  convert
  times+=($(( ($(date +%s%N) - start) / 1000000 )))
done
theirs=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)
echo "ours (median of 5):        ${ours} ms"
echo "LibreOffice (median of 3): ${theirs} ms"
awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "ratio: %.1fx\n", a / b }'

#!/usr/bin/env bash
# The main job: build kalvo and take the shed example from its inputs to the
# bill of quantities. kalvo plays examples/shed.kalvo on the default
# workbook, prints every message box and the bill of quantities, and saves
# out/shed.xlsx and the PDF beside it (the script ticks the PDF box), then
# writes the shed's data backup, out/shed-backup.xlsx.
set -euo pipefail
cd "$(dirname "$0")/.."
need=()
for pkg in cmake ninja-build g++ libgtest-dev libgmock-dev libcli11-dev \
           libxlsxwriter-dev libminizip-dev libpugixml-dev zlib1g-dev \
           libcairo2-dev libpango1.0-dev libstb-dev fonts-liberation2 fonts-dejavu-core; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq "${need[@]}" >/dev/null
fi
cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/plain --target kalvo -j "$(nproc)"
mkdir -p out
kalvo=build/plain/src/cli/kalvo
"$kalvo" run examples/shed.kalvo --save out/shed.xlsx "$@"
# The shed's inputs as a data backup too, for `kalvo boq` and bench/.
"$kalvo" run examples/shed-backup.kalvo --workbook out/shed.xlsx >/dev/null
echo "Backup written: out/shed-backup.xlsx (try: $kalvo boq out/shed-backup.xlsx --pdf out/boq.pdf)"

#!/usr/bin/env bash
# Redraws tests/boq/reference/summary_page.pgm and size_wise_page.pgm, the
# pictures that the test
# PdfReference.TheSummaryAndSizeWisePagesMatchTheirPictures compares the
# first summary page and the size-wise page of the PDF with. Run it only on
# purpose, after a change that is meant to alter the printed pages; look at
# the new pictures before you commit them.
#
# Draw it with what .ci/run installs (poppler-utils, fonts-liberation2), so
# CI renders the same page: the test refuses a page set in any other font.
#
#   tests/boq/regenerate_pdf_reference.sh [build folder, default build/plain]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/plain}

command -v pdftoppm >/dev/null || { echo "pdftoppm is missing: install poppler-utils" >&2; exit 1; }
case "$(fc-match -f '%{family}' 'Liberation Sans' 2>/dev/null)" in
  *"Liberation Sans"*) ;;
  *) echo "Liberation Sans is not installed: install fonts-liberation2" >&2; exit 1 ;;
esac

[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j2 --target boq_pdf_tests
KALVO_REGENERATE_PDF_REFERENCE=1 "$build/tests/boq/boq_pdf_tests" \
  --gtest_filter='PdfReference.TheSummaryAndSizeWisePagesMatchTheirPictures'
"$build/tests/boq/boq_pdf_tests" --gtest_filter='PdfReference.TheSummaryAndSizeWisePagesMatchTheirPictures'
echo "pdftoppm: $(pdftoppm -v 2>&1 | head -1)"
git status --short tests/boq/reference

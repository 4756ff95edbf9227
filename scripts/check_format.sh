#!/usr/bin/env bash
# Checks the house style (.clang-format) on the lines changed since the merge
# base with main, or on main itself since the last commit's parent (set
# KALVO_FORMAT_BASE to choose another commit). Only changed lines are held to
# it: older code keeps its layout until it is next touched, and a whole-file
# reformat would collide with every branch working on that file.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null || ! command -v git-clang-format >/dev/null; then
  echo "clang-format not available: format check skipped"
  exit 0
fi
if ! git rev-parse --verify -q HEAD >/dev/null; then
  echo "not a git work tree with a commit: format check skipped"
  exit 0
fi
base=${KALVO_FORMAT_BASE:-}
if [ -z "$base" ]; then
  base=$(git merge-base HEAD main 2>/dev/null || true)
  [ -n "$base" ] && [ "$base" != "$(git rev-parse HEAD)" ] || base=$(git rev-parse --verify -q HEAD^ || true)
fi
if [ -z "$base" ]; then
  echo "no commit to compare with: format check skipped"
  exit 0
fi
diff=$(git clang-format --diff --extensions c,cc,cpp,h,hpp "$base" -- src tests bench)
case "$diff" in
  diff*|*$'\n'@@*)
    echo "lines changed since $(git rev-parse --short "$base") do not follow .clang-format:"
    echo "$diff"
    exit 1 ;;
esac
echo "format check: the lines changed since $(git rev-parse --short "$base") follow .clang-format"

#!/usr/bin/env bash
# Builds and tests the project three ways: plain, sanitized (ASan + UBSan),
# and 32-bit for the code without third-party dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
# Line tables only (-g1): failures and sanitizer reports still name file and
# line, the machine code is the same as with full debug information, and
# compiling and linking take about a quarter less time.
build_type=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")

timed() {  # timed <label> <command...>: runs it and prints how long it took
  local label=$1 start
  shift
  start=$(date +%s)
  "$@"
  echo "$label time: $(( $(date +%s) - start )) s"
}

run() {  # run <build dir> <ctest args...> -- <cmake args...>
  local dir=$1; shift
  local ctest_args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do ctest_args+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  cmake -S . -B "$dir" "${gen[@]}" "${build_type[@]}" "$@" >/dev/null
  timed "$dir build" cmake --build "$dir" -j "$jobs"
  timed "$dir tests" ctest --test-dir "$dir" -j "$jobs" --output-on-failure "${ctest_args[@]}"
}

echo "== plain build"
run build/plain --
echo "== sanitized build (AddressSanitizer + UndefinedBehaviorSanitizer)"
# The font and text libraries keep process-wide caches; only those leaks are
# suppressed, without the summary of them that would reach every stderr a test reads.
# The benchmarks are not run here: not built either.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
  run build/sanitize -- -DKALVO_SANITIZE=ON -DKALVO_BENCH=OFF

echo "== 32-bit build"
probe=$(mktemp -d)/probe
if echo 'int main(){}' | g++ -m32 -x c++ - -o "$probe" 2>/dev/null; then
  emulator=()
  if ! "$probe" 2>/dev/null; then
    # A kernel without 32-bit support runs the tests under user-mode emulation.
    if command -v qemu-i386 >/dev/null && qemu-i386 "$probe"; then
      emulator=(-DCMAKE_CROSSCOMPILING_EMULATOR=qemu-i386)
      echo "this kernel cannot run 32-bit programs: tests run under qemu-i386"
    else
      echo "this machine cannot run 32-bit programs: 32-bit build only, tests skipped"
      cmake -S . -B build/m32 "${gen[@]}" "${build_type[@]}" -DKALVO_M32=ON >/dev/null
      timed "build/m32 build" cmake --build build/m32 -j "$jobs"
      exit 0
    fi
  fi
  run build/m32 -L m32 -- -DKALVO_M32=ON "${emulator[@]}"
else
  echo "32-bit toolchain (g++-multilib) not available: 32-bit build skipped"
fi

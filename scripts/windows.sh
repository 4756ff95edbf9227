#!/usr/bin/env bash
# The Windows deliverables: kalvocore64.dll (build/win64/src/entry) and
# kalvocore32.dll (build/win32/src/entry), each with the host-side
# declarations kalvocore.bas beside it, cross-built with mingw-w64. Checks
# their export and import tables, and runs the dependency-free suite and the
# LoadLibrary test under wine where this machine can run them. The DLLs
# ship stripped, each with its debug information in <dll>.debug beside it,
# and the 32-bit one with an import library that stdcall callers link with.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)

configure() {  # configure <build dir> <arch> <cmake args...>
  local dir=$1 arch=$2
  shift 2
  # Line tables only, as in scripts/test.sh: the GNU linker, which links the
  # DLLs, spends most of its time on full debug information.
  cmake -S . -B "$dir" "${gen[@]}" --no-warn-unused-cli -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-$arch.cmake" "$@" >/dev/null
}

have_compiler() {  # have_compiler <arch> <package>
  command -v "$1-w64-mingw32-g++-posix" >/dev/null && command -v "$1-w64-mingw32-objdump" >/dev/null && return 0
  echo "$1-w64-mingw32-g++-posix or its objdump not installed ($2, binutils-mingw-w64): skipped"
  return 1
}

# The DLL, its declarations and the checks of its tables: what runs where
# wine cannot.
dll_only() {  # dll_only <build dir> <dll target>
  cmake --build "$1" -j "$jobs" --target "$2" kalvocore_declarations kalvocore_host_code
  ctest --test-dir "$1" -L dll --output-on-failure
}

wine64=$(command -v wine64 || true)
[ -n "$wine64" ] || [ ! -x /usr/lib/wine/wine64 ] || wine64=/usr/lib/wine/wine64
wine32=$(command -v wine32 || true)
[ -n "$wine32" ] || [ ! -x /usr/lib/wine/wine ] || wine32=/usr/lib/wine/wine

# wine runs with a prefix of its own in the build folder, quiet, without the
# .NET and HTML runtimes that a first start would offer to install.
wine_env() {  # wine_env <prefix>
  echo "WINEPREFIX=$1" WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml="
}

# run_under_wine <build dir> <loader>: the whole suite, one test per program.
# A first start creates the prefix (about 20 s); the server stays up between
# the programs and stops at the end.
run_under_wine() {
  local dir=$1 loader=$2 prefix
  prefix="$PWD/$1/wine"
  mkdir -p "$prefix"
  # shellcheck disable=SC2046
  env $(wine_env "$prefix") wineserver -p || true  # already up: it goes on serving
  # shellcheck disable=SC2046
  env $(wine_env "$prefix") "$loader" wineboot --init >/dev/null 2>&1 || true
  local status=0
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure || status=$?
  # shellcheck disable=SC2046
  env $(wine_env "$prefix") wineserver -k || true
  return $status
}

emulator() {  # emulator <build dir> <loader>: the CMake list that runs a program under wine
  local list="env"
  for setting in $(wine_env "$PWD/$1/wine"); do list="$list;$setting"; done
  echo "$list;$2"
}

echo "== 64-bit Windows: kalvocore64.dll"
if have_compiler x86_64 g++-mingw-w64-x86-64-posix; then
  if [ -n "$wine64" ]; then
    configure build/win64 x86_64 "-DCMAKE_CROSSCOMPILING_EMULATOR=$(emulator build/win64 "$wine64")"
    cmake --build build/win64 -j "$jobs"
    run_under_wine build/win64 "$wine64"
  else
    echo "wine64 not installed: kalvocore64.dll built and its tables checked, its suite not run"
    configure build/win64 x86_64
    dll_only build/win64 kalvocore64
  fi
fi

echo "== 32-bit Windows: kalvocore32.dll"
if have_compiler i686 g++-mingw-w64-i686-posix; then
  # wine's 32-bit loader needs a kernel that runs 32-bit programs; it does
  # not run under user-mode emulation.
  probe=$(mktemp -d)
  echo 'int main(){}' | i686-w64-mingw32-g++-posix -static -x c++ - -o "$probe/probe.exe"
  # shellcheck disable=SC2046
  if [ -n "$wine32" ] && env $(wine_env "$probe/wine") "$wine32" "$probe/probe.exe" >/dev/null 2>&1; then
    configure build/win32 i686 "-DCMAKE_CROSSCOMPILING_EMULATOR=$(emulator build/win32 "$wine32")"
    cmake --build build/win32 -j "$jobs"
    run_under_wine build/win32 "$wine32"
  else
    if [ -z "$wine32" ]; then
      echo "wine's 32-bit loader (wine32:i386) is not installed; it runs only on a kernel that runs" \
           "32-bit programs, not under user-mode emulation: kalvocore32.dll built and its tables checked," \
           "its suite not run"
    else
      echo "wine cannot start a 32-bit program on this machine:" \
           "kalvocore32.dll built and its tables checked, its suite not run"
    fi
    # The host-side code cannot be written by a 32-bit program here: the
    # 64-bit tree's, the same for both DLLs, is copied beside the DLL.
    from=()
    [ ! -d build/win64/src/entry/host_code ] || from=("-DKALVO_HOST_CODE_FROM=$PWD/build/win64/src/entry/host_code")
    configure build/win32 i686 "${from[@]}"
    dll_only build/win32 kalvocore32
  fi
  rm -rf "$probe"
fi

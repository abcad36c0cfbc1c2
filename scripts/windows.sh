#!/usr/bin/env bash
# Makes the Windows program on Debian 12, run as root: the MinGW-w64 cross compilers, Wine and NSIS from the
# package registry; Qt (qtbase) and the libraries from Debian's source packages with Debian's patches, built
# once for x86_64-w64-mingw32 into a cache folder outside the repository (one stamp per library and version,
# so a later run rebuilds only the program); then Vendro.exe, the test programs, their run under Wine, the
# program folder, a portable zip and the installer.
#
#   bash scripts/windows.sh             everything
#   bash scripts/windows.sh libraries   only what goes into the cache
#   bash scripts/windows.sh program     only the program, its tests and the packages (needs the cache)
#   bash scripts/windows.sh cached      whether the cache holds every library (exit 1, saying which not)
#
# VENDRO_WINDOWS_CACHE  the cache folder (/var/cache/vendro-windows)
# VENDRO_WINDOWS_BUILD  the program's build folder (build-windows in the repository)
# VENDRO_WINDOWS_JOBS   parallel jobs (the number of cores)
# VENDRO_WINDOWS_TESTS  "no" builds the tests but runs none
set -euo pipefail
REPO=$(cd "$(dirname "$0")/.." && pwd)
CACHE=${VENDRO_WINDOWS_CACHE:-/var/cache/vendro-windows}
BUILD=${VENDRO_WINDOWS_BUILD:-$REPO/build-windows}
JOBS=${VENDRO_WINDOWS_JOBS:-$(nproc)}
export VENDRO_WINDOWS_CACHE=$CACHE
TOOLCHAIN=$REPO/cmake/mingw-w64.cmake
QT=$CACHE/qt
DEPS=$CACHE/deps
SRC=$CACHE/src
WORK=$CACHE/build
STAMPS=$CACHE/stamps
LOGS=$CACHE/logs
MINGW=x86_64-w64-mingw32
CC_W=/usr/bin/$MINGW-gcc-posix
AR_W=/usr/bin/$MINGW-ar
export DEBIAN_FRONTEND=noninteractive

PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  mingw-w64-tools libz-mingw-w64-dev wine wine64 nsis ninja-build
  cmake pkg-config dpkg-dev tcl qt6-base-dev qt6-base-dev-tools xvfb xauth zip
)
SOURCES=(qt6-base sqlite3 libarchive libxlsxwriter libcsv googletest benchmark)

SCRIPT_START=$(date +%s)
step() {  # step <name> <function>: runs the function, saying what and how long
  local t0=$(date +%s)
  echo "== $1"
  "$2"
  echo "== $1: $(( $(date +%s) - t0 )) s"
}
log() { echo "$LOGS/$1.log"; }
quiet() {  # quiet <log name> <command...>: the command's output goes to its log, shown only when it fails
  local l; l=$(log "$1"); shift
  if ! "$@" >>"$l" 2>&1; then
    tail -n 40 "$l"; echo "failed; the whole log: $l" >&2; exit 1
  fi
}

# --- the machine ---------------------------------------------------------------------------------------

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# A deb-src entry for the suites and mirrors the machine already uses, in a file of its own.
SRC_LIST=/etc/apt/sources.list.d/vendro-windows-src.sources
source_list() {
  [ -f "$SRC_LIST" ] && return 0
  local tmp; tmp=$(mktemp)
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # deb822: each "Types: deb" stanza again as deb-src
    awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
      /etc/apt/sources.list.d/debian.sources >"$tmp"
  fi
  if [ -f /etc/apt/sources.list ]; then
    local one_line; one_line=$(grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' || true)
    if [ -n "$one_line" ]; then
      # a one-line list: kept in that form, in a .list file of its own
      SRC_LIST=/etc/apt/sources.list.d/vendro-windows-src.list
      echo "$one_line" >"$tmp"
    fi
  fi
  [ -s "$tmp" ] || { echo "no Debian source list found to copy" >&2; exit 1; }
  install -m 644 "$tmp" "$SRC_LIST"; rm -f "$tmp"
  apt-get update -qq
}

fetch_sources() {
  mkdir -p "$SRC"
  local p
  for p in "${SOURCES[@]}"; do
    if ! ls "$SRC/$p"/*.dsc >/dev/null 2>&1; then
      rm -rf "$SRC/$p"; mkdir -p "$SRC/$p"
      # apt-get source unpacks with dpkg-source, which applies debian/patches/series in order
      (cd "$SRC/$p" && quiet "sources" apt-get source -q "$p")
    fi
  done
}

version_of() { cat "$SRC/$1"/*.dsc 2>/dev/null | awk '/^Version:/ { print $2; exit }'; }
tree_of() { find "$SRC/$1" -mindepth 1 -maxdepth 1 -type d | head -n 1; }
upstream_of() { local v; v=$(version_of "$1"); v=${v#*:}; v=${v%-*}; echo "${v%%+*}"; }
stamp_of() { echo "$STAMPS/$1-$(version_of "$1")"; }
built() { [ -f "$(stamp_of "$1")" ]; }
done_with() { mkdir -p "$STAMPS"; rm -f "$STAMPS/$1"-*; date -u >"$(stamp_of "$1")"; }

cmake_cross() {  # cmake_cross <name> <source> <build> <options...>: configure, build and install a library
  local name=$1 src=$2 bld=$3; shift 3
  rm -rf "$bld"
  quiet "$name" cmake -G Ninja -S "$src" -B "$bld" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$DEPS" "$@"
  quiet "$name" cmake --build "$bld" --parallel "$JOBS"
  quiet "$name" cmake --install "$bld"
}

# --- the libraries -------------------------------------------------------------------------------------

build_qtbase() {
  built qt6-base && { echo "cached: $(stamp_of qt6-base)"; return 0; }
  local src; src=$(tree_of qt6-base)
  # The build folder is kept across runs so that an interrupted build goes on where it stopped.
  # debian's dfsg tarball lacks src/3rdparty/wintab (tablet events); OpenGL, network, SQL, XML and D-Bus are
  # not used by the program. direct2d stays on: Qt 6.4's DirectWrite font engine is built only with it, and
  # the print support and the windows platform plugin need that engine.
  quiet qt6-base cmake -G Ninja -S "$src" -B "$WORK/qt6-base" \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$QT" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_pkg_config=OFF -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
  quiet qt6-base cmake --build "$WORK/qt6-base" --parallel "$JOBS"
  quiet qt6-base cmake --install "$WORK/qt6-base"
  done_with qt6-base
}

build_sqlite3() {
  built sqlite3 && { echo "cached: $(stamp_of sqlite3)"; return 0; }
  local src bld; src=$(tree_of sqlite3); bld=$WORK/sqlite3
  rm -rf "$bld"; mkdir -p "$bld" "$DEPS/lib" "$DEPS/include"
  # Debian's source is the full tree: the amalgamation is made on this machine (tclsh), then compiled
  # with the options of debian/rules.
  (cd "$bld" && quiet sqlite3 "$src/configure" && quiet sqlite3 make sqlite3.c)
  (cd "$bld" && quiet sqlite3 "$CC_W" -O2 -fno-strict-aliasing -DSQLITE_SECURE_DELETE \
    -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS \
    -DSQLITE_ENABLE_RTREE=1 -DSQLITE_SOUNDEX=1 -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_OMIT_LOOKASIDE=1 \
    -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_ENABLE_UPDATE_DELETE_LIMIT=1 -DSQLITE_ENABLE_LOAD_EXTENSION \
    -DSQLITE_ENABLE_JSON1 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_THREADSAFE=1 -c sqlite3.c -o sqlite3.o)
  (cd "$bld" && quiet sqlite3 "$AR_W" rcs "$DEPS/lib/libsqlite3.a" sqlite3.o)
  cp "$bld/sqlite3.h" "$src/src/sqlite3ext.h" "$DEPS/include/" 2>/dev/null || cp "$bld"/sqlite3*.h "$DEPS/include/"
  done_with sqlite3
}

build_libcsv() {
  built libcsv && { echo "cached: $(stamp_of libcsv)"; return 0; }
  local src bld; src=$(tree_of libcsv); bld=$WORK/libcsv
  rm -rf "$bld"; mkdir -p "$bld" "$DEPS/lib" "$DEPS/include"
  (cd "$bld" && quiet libcsv "$CC_W" -O2 -c "$src/libcsv.c" -o libcsv.o && quiet libcsv "$AR_W" rcs "$DEPS/lib/libcsv.a" libcsv.o)
  cp "$src/csv.h" "$DEPS/include/"
  done_with libcsv
}

build_libxlsxwriter() {
  built libxlsxwriter && { echo "cached: $(stamp_of libxlsxwriter)"; return 0; }
  cmake_cross libxlsxwriter "$(tree_of libxlsxwriter)" "$WORK/libxlsxwriter" -DBUILD_SHARED_LIBS=ON
  done_with libxlsxwriter
}

build_libarchive() {
  built libarchive && { echo "cached: $(stamp_of libarchive)"; return 0; }
  # The ZLIB_WINAPI check is a try-run, which Debian's cmake 3.25 crashes on when cross-compiling without
  # an emulator: its answer is given (Debian's MinGW zlib is not a WINAPI build).
  cmake_cross libarchive "$(tree_of libarchive)" "$WORK/libarchive" \
    -DENABLE_ZLIB=ON -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_NETTLE=OFF -DENABLE_LIBB2=OFF \
    -DENABLE_LZ4=OFF -DENABLE_LZO=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_BZip2=OFF \
    -DENABLE_LIBXML2=OFF -DENABLE_EXPAT=OFF -DENABLE_PCREPOSIX=OFF -DENABLE_ICONV=OFF -DENABLE_CNG=ON \
    -DENABLE_TAR=OFF -DENABLE_CPIO=OFF -DENABLE_CAT=OFF -DENABLE_TEST=OFF -DENABLE_ACL=OFF \
    -DENABLE_XATTR=OFF -DENABLE_WERROR=OFF \
    -DZLIB_WINAPI_EXITCODE=1 -DZLIB_WINAPI_EXITCODE__TRYRUN_OUTPUT=
  done_with libarchive
}

build_googletest() {
  built googletest && { echo "cached: $(stamp_of googletest)"; return 0; }
  cmake_cross googletest "$(tree_of googletest)" "$WORK/googletest" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  done_with googletest
}

build_benchmark() {
  built benchmark && { echo "cached: $(stamp_of benchmark)"; return 0; }
  # Debian's patches stop benchmark reading its version from git tags: it is given, as debian/rules does.
  cmake_cross benchmark "$(tree_of benchmark)" "$WORK/benchmark" -DGIT_VERSION="$(upstream_of benchmark)" \
    -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
    -DBENCHMARK_ENABLE_LTO=OFF
  done_with benchmark
}

build_small_libraries() {
  step "sqlite3 $(version_of sqlite3)" build_sqlite3
  step "libcsv $(version_of libcsv)" build_libcsv
  step "libxlsxwriter $(version_of libxlsxwriter)" build_libxlsxwriter
  step "libarchive $(version_of libarchive)" build_libarchive
  step "googletest $(version_of googletest)" build_googletest
  step "benchmark $(version_of benchmark)" build_benchmark
}

libraries() {
  mkdir -p "$CACHE" "$LOGS" "$WORK" "$STAMPS"
  step "packages" install_packages
  step "deb-src list" source_list
  step "sources" fetch_sources
  # qtbase is by far the longest; the others build beside it.
  echo "== qt6-base $(version_of qt6-base) (beside the others; log $(log qt6-base))"
  local t0; t0=$(date +%s)
  build_qtbase >"$LOGS/qt6-base.step" 2>&1 &
  local qt_pid=$!
  build_small_libraries
  if ! wait "$qt_pid"; then cat "$LOGS/qt6-base.step"; echo "qt6-base failed" >&2; exit 1; fi
  cat "$LOGS/qt6-base.step"
  echo "== qt6-base: $(( $(date +%s) - t0 )) s"
  echo "== the cache $CACHE: $(du -sh "$CACHE" | cut -f1) (Qt $(du -sh "$QT" | cut -f1), libraries $(du -sh "$DEPS" | cut -f1))"
}

# --- the program ---------------------------------------------------------------------------------------

WINE_RUN=$BUILD/wine-run
STAGE=$BUILD/stage/Vendro
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

# Wine runs the Windows programs: make_template at build time, the tests, the installer. Its prefix is the
# build's own; the DLLs come from the cache until the program folder is staged. Two things of the test run
# are the prefix's: Wine hands Windows programs no QT_* variable of the caller, and Qt's offscreen platform
# on Windows reads its fonts from one folder (QT_QPA_FONTDIR), so the prefix's own environment names a
# folder of this machine's fonts; and the Linux tools the tests read PDFs and zips with are reached through
# windows/host-tool.c, copied once for each tool into a folder on the Wine path.
HOST_TOOLS=(pdftotext pdfinfo pdftoppm unzip sqlite3)
wine_wrapper() {
  mkdir -p "$BUILD" "$BUILD/host-tools" "$BUILD/wine-fonts"
  # Under load Wine now and then ends a program before it has run a line of it, with nothing written; a
  # test program always writes its first line at once, so such a start, and only such a one, is made again.
  cat >"$WINE_RUN" <<WRAP
#!/bin/bash
export WINEPREFIX="\${VENDRO_WINEPREFIX:-$BUILD/wine}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="$(winpath "$BUILD/host-tools");$(winpath "$QT/bin");$(winpath "$DEPS/bin");$(winpath /usr/lib/gcc/$MINGW/12-posix);$(winpath /usr/$MINGW/lib)"
out=\$(mktemp)
trap 'rm -f "\$out"' EXIT
for attempt in 1 2 3; do
  wine "\$@" | tee "\$out"
  code=\${PIPESTATUS[0]}
  if [ "\$code" = 0 ] || [ -s "\$out" ]; then exit "\$code"; fi
  echo "wine-run: \$1 ended (\$code) before it wrote anything; started again" >&2
done
exit "\$code"
WRAP
  chmod +x "$WINE_RUN"
  quiet program "$CC_W" -municode -O2 -s "$REPO/windows/host-tool.c" -o "$BUILD/host-tools/host-tool.exe"
  local t
  for t in "${HOST_TOOLS[@]}"; do cp "$BUILD/host-tools/host-tool.exe" "$BUILD/host-tools/$t.exe"; done
  find /usr/share/fonts -type f \( -name '*.ttf' -o -name '*.otf' \) -exec ln -sf {} "$BUILD/wine-fonts/" \;
  if [ ! -f "$BUILD/wine/system.reg" ]; then
    WINEPREFIX=$BUILD/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" quiet program wineboot -i
  fi
  quiet program "$WINE_RUN" reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /t REG_SZ /d "$(winpath "$BUILD/wine-fonts")" /f
  WINEPREFIX=$BUILD/wine quiet program wineserver -w
}

# A display for Wine: the caller's, or an Xvfb of the run's own.
own_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local n=90
  while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
  export DISPLAY=":$n"
  sleep 1
}

configure_program() {
  # ccache, where the machine has it, keeps the program's objects between runs (and between clones: the
  # paths it sees are the repository's relative ones).
  local launcher=()
  if command -v ccache >/dev/null; then
    export CCACHE_DIR=${CCACHE_DIR:-$CACHE/ccache} CCACHE_BASEDIR=$REPO CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  PKG_CONFIG_LIBDIR="$DEPS/lib/pkgconfig:/usr/$MINGW/lib/pkgconfig" quiet program \
    cmake -G Ninja -S "$REPO" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$QT;$DEPS" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DPKG_CONFIG_EXECUTABLE=/usr/bin/pkg-config -DCMAKE_CROSSCOMPILING_EMULATOR="$WINE_RUN" \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST -DVENDRO_WERROR=ON "${launcher[@]}"
}

build_program() { quiet program cmake --build "$BUILD" --parallel "$JOBS"; }

# Every test through ctest under Wine, less the ones windows/left-out-under-wine.txt names.
test_program() {
  if [ "${VENDRO_WINDOWS_TESTS:-yes}" = no ]; then echo "tests not run (VENDRO_WINDOWS_TESTS=no)"; return 0; fi
  local names
  names=$(sed -e 's/#.*//' -e 's/[[:space:]].*//' "$REPO/windows/left-out-under-wine.txt" | grep -v '^$' |
    sed -e 's/[].[*^$()+?{}|\\]/\\&/g' | paste -sd '|')
  local args=(--test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 1500)
  [ -n "$names" ] && args+=(-E "^($names)\$")
  echo "left out: $(grep -cvE '^[[:space:]]*(#|$)' "$REPO/windows/left-out-under-wine.txt") (windows/left-out-under-wine.txt)"
  QT_QPA_PLATFORM=offscreen ctest "${args[@]}" >"$(log tests)" 2>&1 || { grep -E "tests passed|Failed|\*\*\*|Not Run" "$(log tests)" | tail -n 40; echo "the whole log: $(log tests)"; exit 1; }
  grep -E "tests passed" "$(log tests)"
}

# The program folder: the program, its data and pictures, the Qt plug-ins it loads and every DLL they
# import that Windows itself does not have (read from the imports: Debian has no windeployqt for a cross
# build), stripped.
stage_program() {
  rm -rf "$STAGE"; mkdir -p "$STAGE"
  cp "$BUILD/Vendro.exe" "$STAGE/"
  local item
  for item in Template Matches help forms HQ2.txt Recap.txt; do cp -r "$BUILD/$item" "$STAGE/"; done
  rm -f "$STAGE/Template/.stamp"
  local p
  for p in platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qgif.dll imageformats/qico.dll \
    imageformats/qjpeg.dll; do
    mkdir -p "$STAGE/$(dirname "$p")"; cp "$QT/plugins/$p" "$STAGE/$p"
  done
  local dirs=("$QT/bin" "$DEPS/bin" "/usr/lib/gcc/$MINGW/12-posix" "/usr/$MINGW/lib")
  local again=1 f dll d
  while [ $again = 1 ]; do
    again=0
    while IFS= read -r f; do
      while IFS= read -r dll; do
        [ -e "$STAGE/$dll" ] && continue
        for d in "${dirs[@]}"; do
          if [ -f "$d/$dll" ]; then cp "$d/$dll" "$STAGE/"; again=1; break; fi
        done
      done < <("$MINGW-objdump" -p "$f" | sed -n 's/^[[:space:]]*DLL Name: //p')
    done < <(find "$STAGE" -iname '*.exe' -o -iname '*.dll')
  done
  find "$STAGE" \( -iname '*.exe' -o -iname '*.dll' \) -exec "$MINGW-strip" --strip-unneeded {} +
  echo "program folder $STAGE: $(du -sh "$STAGE" | cut -f1), $(find "$STAGE" -maxdepth 1 -iname '*.dll' | wc -l) DLLs"
}

package_program() {
  local version; version=$(cat "$BUILD/version.txt")
  rm -f "$BUILD/Vendro-$version.zip" "$BUILD/Vendro-Setup-$version.exe"
  (cd "$(dirname "$STAGE")" && quiet program zip -qr "$BUILD/Vendro-$version.zip" Vendro)
  quiet program makensis -V2 -DSTAGE="$STAGE" -DVERSION="$version" -DOUTFILE="$BUILD/Vendro-Setup-$version.exe" \
    "$REPO/windows/vendro.nsi"
  echo "installer $BUILD/Vendro-Setup-$version.exe ($(du -h "$BUILD/Vendro-Setup-$version.exe" | cut -f1))"
  echo "portable zip $BUILD/Vendro-$version.zip ($(du -h "$BUILD/Vendro-$version.zip" | cut -f1))"
}

cached() {
  local p
  for p in "${SOURCES[@]}"; do
    built "$p" || { echo "the cache $CACHE lacks $p: run 'bash scripts/windows.sh libraries' first" >&2; return 1; }
  done
}

program() {
  cached || exit 1
  mkdir -p "$LOGS"; : >"$(log program)"
  step "packages" install_packages
  own_display
  step "wine prefix" wine_wrapper
  step "configure" configure_program
  step "build" build_program
  step "tests under Wine" test_program
  step "program folder" stage_program
  step "zip and installer" package_program
}

case "${1:-all}" in
  libraries) libraries ;;
  program) program ;;
  cached) cached && echo "the cache $CACHE holds every library"; exit $? ;;
  all) libraries; program ;;
  *) echo "usage: $0 [libraries|program]" >&2; exit 2 ;;
esac
echo "== all: $(( $(date +%s) - SCRIPT_START )) s"

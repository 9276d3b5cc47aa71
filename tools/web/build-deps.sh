#!/usr/bin/env bash
# Builds the web build's libraries with emscripten from Debian's source packages: static, without
# threads, into a cache folder outside the source tree that later runs reuse (a library builds
# again only when its Debian version changes). emscripten's own ports are not used: they download.
# Prints nothing but progress; the prefix is "$SLIME_WEB_CACHE/prefix".
#   SLIME_WEB_CACHE  the cache folder (default: ~/.cache/slime-parade-web)
#   SLIME_WEB_JOBS   build jobs (default: every core)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/web-env.sh"
jobs="${SLIME_WEB_JOBS:-$(nproc)}"
mkdir -p "$SLIME_WEB_CACHE"/{src,build,prefix/lib/pkgconfig,prefix/include,stamps}
prefix="$SLIME_WEB_CACHE/prefix"
log_dir="$SLIME_WEB_CACHE/logs"
mkdir -p "$log_dir"

# Fetches Debian's source of PACKAGE once, with Debian's patches applied; prints its folder.
fetch_source() {
  local pkg="$1" version dir dsc
  version="$(apt-cache showsrc "$pkg" | awk '/^Version:/ { print $2; exit }')"
  if [ -z "$version" ]; then
    echo "No source package $pkg (run tools/web/install-deps.sh)." >&2
    return 1
  fi
  # No epoch ("1:") in the folder name: build tools take the colon for a list separator.
  dir="$SLIME_WEB_CACHE/src/$pkg-${version#*:}"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$dir.tmp" && mkdir -p "$dir.tmp" || return 1
    # apt checks every file it fetches against the archive's signed index. Some archives lack the
    # upstream signature a .dsc names (an .asc beside the tarball): the source unpacks without it.
    (cd "$dir.tmp" && apt-get source -q --download-only "$pkg=$version" >/dev/null 2>&1) || true
    dsc="$(ls "$dir.tmp"/*.dsc 2>/dev/null | head -n 1)"
    [ -n "$dsc" ] || { echo "Cannot fetch the source of $pkg $version." >&2; return 1; }
    local check=()
    for asc in $(awk '/^ [0-9a-f]+ [0-9]+ .*\.asc$/ { print $3 }' "$dsc" | sort -u); do
      if [ ! -f "$dir.tmp/$asc" ]; then
        sed -i "/ ${asc//./\\.}\$/d" "$dsc"
        check=(--no-check)
      fi
    done
    (cd "$dir.tmp" && dpkg-source "${check[@]}" -x "$(basename "$dsc")" unpacked >/dev/null 2>&1) ||
      { echo "Cannot unpack the source of $pkg $version." >&2; return 1; }
    mv "$dir.tmp/unpacked" "$dir" && rm -rf "$dir.tmp" && touch "$dir/.unpacked" || return 1
  fi
  echo "$dir"
}

# Runs BUILD-FUNCTION for PACKAGE unless its stamp names the same Debian version (and the same
# files of ours that the build takes in, given after the function).
build_once() {
  local pkg="$1" fn="$2" dir stamp key
  shift 2
  dir="$(fetch_source "$pkg")" || return 1
  stamp="$SLIME_WEB_CACHE/stamps/$pkg"
  key="$(basename "$dir")"
  [ "$#" -eq 0 ] || key="$key $(cat "$@" | sha256sum | cut -c1-16)"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then return 0; fi
  echo "web deps: building $(basename "$dir")"
  if ! "$fn" "$dir" >"$log_dir/$pkg.log" 2>&1; then
    echo "web deps: $pkg failed; the end of $log_dir/$pkg.log:" >&2
    tail -30 "$log_dir/$pkg.log" >&2
    return 1
  fi
  echo "$key" >"$stamp"
}

# A CMake project, static, installed into the prefix.
cmake_build() {
  local src="$1" name; shift
  name="$(basename "$src")"
  rm -rf "$SLIME_WEB_CACHE/build/$name"
  emcmake cmake -S "$src" -B "$SLIME_WEB_CACHE/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" &&
    cmake --build "$SLIME_WEB_CACHE/build/$name" -j"$jobs" &&
    cmake --install "$SLIME_WEB_CACHE/build/$name"
}

build_zlib() {
  # Its own configure script (Debian's source drops the files of the CMake build's Windows part).
  local work="$SLIME_WEB_CACHE/build/$(basename "$1")"
  rm -rf "$work" && cp -a "$1" "$work" &&
    (cd "$work" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j"$jobs" libz.a &&
      emmake make install-libLTLIBRARIES install-headers 2>/dev/null || emmake make install)
}
build_libpng() {
  cmake_build "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
}
# CMake's check_type_size cannot read the sizes out of emscripten's output: wasm32's are given.
wasm32_sizes=(-DINT16_SIZE=2 -DUINT16_SIZE=2 -DU_INT16_SIZE=2 -DINT32_SIZE=4 -DUINT32_SIZE=4 -DU_INT32_SIZE=4
  -DINT64_SIZE=8 -DSHORT_SIZE=2 -DINT_SIZE=4 -DLONG_SIZE=4 -DLONG_LONG_SIZE=8
  -DHAVE_INT16_SIZE=1 -DHAVE_UINT16_SIZE=1 -DHAVE_U_INT16_SIZE=1 -DHAVE_INT32_SIZE=1 -DHAVE_UINT32_SIZE=1
  -DHAVE_U_INT32_SIZE=1 -DHAVE_INT64_SIZE=1 -DHAVE_SHORT_SIZE=1 -DHAVE_INT_SIZE=1 -DHAVE_LONG_SIZE=1
  -DHAVE_LONG_LONG_SIZE=1)
build_libogg() { cmake_build "$1" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${wasm32_sizes[@]}"; }
build_libvorbis() { cmake_build "$1" -DOGG_ROOT="$prefix"; }
box2d_settings="$here/box2d/b2_user_settings.h"
build_box2d() {
  # User data wide enough for the engine's 64-bit object ids (wasm32's uintptr_t is 32 bits); the
  # header is installed with Box2D's own and the engine is compiled with B2_USER_SETTINGS too.
  cp "$box2d_settings" "$1/include/box2d/b2_user_settings.h" &&
    cmake_build "$1" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF \
      -DBOX2D_USER_SETTINGS=ON
}
build_sdl2() {
  cmake_build "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}
build_freetype() {
  # zlib from the prefix: without it FreeType compiles a copy of its own, whose names clash.
  cmake_build "$1" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
}
build_sdl2_ttf() {
  cmake_build "$1" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON -DSDL2TTF_BUILD_SHARED_LIBS=OFF
}
build_mpg123() {
  # Its own configure script (its CMake port cannot configure here); the decoder library alone,
  # in portable C (no assembly), installed by hand: the rest of the package plays sound itself.
  local work="$SLIME_WEB_CACHE/build/$(basename "$1")"
  rm -rf "$work" && cp -a "$1" "$work" &&
    (cd "$work" && emconfigure ./configure --prefix="$prefix" --host=wasm32-unknown-none --disable-shared --enable-static \
      --with-cpu=generic_fpu --disable-modules --with-audio=dummy --with-default-audio=dummy &&
      emmake make -j"$jobs" src/libmpg123/libmpg123.la &&
      cp src/libmpg123/.libs/libmpg123.a "$prefix/lib/" &&
      cp src/libmpg123/mpg123.h src/libmpg123/fmt123.h "$prefix/include/" &&
      cp libmpg123.pc "$prefix/lib/pkgconfig/")
}

build_nlohmann_json() { cmake_build "$1" -DJSON_BuildTests=OFF -DJSON_Install=ON; }

build_once nlohmann-json3 build_nlohmann_json
build_once zlib build_zlib
build_once libpng1.6 build_libpng
build_once libogg build_libogg
build_once libvorbis build_libvorbis
build_once box2d build_box2d "$box2d_settings"
build_once libsdl2 build_sdl2
build_once freetype build_freetype
build_once libsdl2-ttf build_sdl2_ttf
build_once mpg123 build_mpg123

# stb: header-only (libstb-dev); the two parts the engine uses are compiled here once.
stb_stamp="$SLIME_WEB_CACHE/stamps/stb"
stb_version="$(dpkg-query -W -f='${Version}' libstb-dev)"
if [ ! -f "$stb_stamp" ] || [ "$(cat "$stb_stamp")" != "$stb_version" ]; then
  echo "web deps: building stb $stb_version"
  mkdir -p "$prefix/include/stb" "$SLIME_WEB_CACHE/build/stb"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$prefix/include/stb/"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include "stb_image.h"\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include "stb_image_write.h"\n' \
    >"$SLIME_WEB_CACHE/build/stb/stb.c"
  emcc -O2 -I"$prefix/include/stb" -c "$SLIME_WEB_CACHE/build/stb/stb.c" -o "$SLIME_WEB_CACHE/build/stb/stb.o"
  rm -f "$prefix/lib/libstb.a" && emar rcs "$prefix/lib/libstb.a" "$SLIME_WEB_CACHE/build/stb/stb.o"
  printf 'prefix=%s\nName: stb\nDescription: stb image parts\nVersion: %s\nCflags: -I${prefix}/include/stb\nLibs: -L${prefix}/lib -lstb\n' \
    "$prefix" "$stb_version" >"$prefix/lib/pkgconfig/stb.pc"
  echo "$stb_version" >"$stb_stamp"
fi
# SDL_ttf's CMake build writes a pkg-config file only for a shared library.
if [ ! -f "$prefix/lib/pkgconfig/SDL2_ttf.pc" ]; then
  ttf_version="$(cat "$SLIME_WEB_CACHE/stamps/libsdl2-ttf")"
  ttf_version="${ttf_version#libsdl2-ttf-}"
  printf 'prefix=%s\nName: SDL2_ttf\nDescription: TrueType fonts for SDL2\nVersion: %s\nRequires: sdl2 freetype2\nCflags: -I${prefix}/include/SDL2\nLibs: -L${prefix}/lib -lSDL2_ttf\n' \
    "$prefix" "${ttf_version%%+*}" >"$prefix/lib/pkgconfig/SDL2_ttf.pc"
fi
echo "web deps: ready in $prefix"

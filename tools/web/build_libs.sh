#!/usr/bin/env bash
# Builds SDL2, SDL2_ttf, freetype and Box2D for WebAssembly from Debian's source packages into a
# prefix that later builds reuse (SDL2's configure alone takes minutes). Usage: build_libs.sh DIR
set -euo pipefail
W=$(realpath -m "$1")
P=$W/prefix
if [ -f "$P/.complete" ]; then exit 0; fi
J=${JOBS:-4}
export NODE_PATH=/usr/share/nodejs
export PKG_CONFIG_LIBDIR=$P/lib/pkgconfig # the wasm prefix only, never the host's .pc files
rm -rf "$P"
mkdir -p "$W/src" "$P/include" "$P/lib/pkgconfig" "$P/share/cmake"

cd "$W/src"
for pkg in libsdl2 libsdl2-ttf box2d freetype; do
  ls -d "$W/src/$pkg"-[0-9]*/ >/dev/null 2>&1 || ls -d "$W/src/${pkg#lib}"-[0-9]*/ >/dev/null 2>&1 ||
    apt-get source -qq "$pkg" >/dev/null
done
src() { ls -d "$W/src/$1"-[0-9]*/ | head -n 1; }

cmk() {
  emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$P" -DCMAKE_PREFIX_PATH="$P" \
    -DCMAKE_FIND_ROOT_PATH="$P" -DBUILD_SHARED_LIBS=OFF "$@"
}
lib() {
  local name=$1 source=$2
  shift 2
  mkdir -p "$W/b-$name"
  (cd "$W/b-$name" && cmk "$source" "$@" >configure.log && ninja -j"$J" >build.log && ninja install >install.log)
  echo "web libraries: $name built"
}
lib sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
lib box2d "$(src box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
lib freetype "$(src freetype)" -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
  -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
lib ttf "$(src libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

# nlohmann-json is header-only: Debian's headers and CMake package go into the prefix as they are.
cp -r /usr/include/nlohmann "$P/include/"
cp -r /usr/share/cmake/nlohmann_json "$P/share/cmake/"
touch "$P/.complete"

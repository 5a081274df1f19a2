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

# A static-only SDL2_ttf exports just SDL2_ttf::SDL2_ttf-static; the game links SDL2_ttf::SDL2_ttf.
cat >>"$P/lib/cmake/SDL2_ttf/SDL2_ttfConfig.cmake" <<'X'
if(TARGET SDL2_ttf::SDL2_ttf-static AND NOT TARGET SDL2_ttf::SDL2_ttf)
  add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
  set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES INTERFACE_LINK_LIBRARIES SDL2_ttf::SDL2_ttf-static)
endif()
X

# Header-only packages come from the host; libstb.a is compiled from Debian's header.
cp -r /usr/include/nlohmann /usr/include/stb "$P/include/"
cp -r /usr/share/cmake/nlohmann_json "$P/share/cmake/"
printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' >"$W/stb_impl.c"
emcc -O2 -I"$P/include/stb" -c "$W/stb_impl.c" -o "$W/stb_impl.o"
emar rcs "$P/lib/libstb.a" "$W/stb_impl.o"
printf 'prefix=%s\nincludedir=${prefix}/include/stb\nName: stb\nDescription: stb\nVersion: 0.0\nLibs: -L${prefix}/lib -lstb\nCflags: -I${includedir}\n' \
  "$P" >"$P/lib/pkgconfig/stb.pc"
touch "$P/.complete"

# The browser build (emcmake, Emscripten): compiler and linker flags, link groups, the libraries
# the native build takes from the system, and the page's files. Included before the packages.

# wasm-ld needs no rescanning of archives, but CMake knows no link groups on this platform.
set(CMAKE_LINK_GROUP_USING_RESCAN "LINKER:--start-group" "LINKER:--end-group")
set(CMAKE_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)

# Routines are coroutines: this libc++ has them only under <experimental/>, and symmetric transfer
# between them needs wasm tail calls. The code relies on exceptions, which Emscripten drops unless
# asked.
add_compile_options(-fcoroutines-ts -Wno-deprecated-experimental-coroutine -mtail-call -fexceptions)
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/include)
add_link_options(-fexceptions -mtail-call)

set(TIDEWELL_TESTS OFF CACHE BOOL "" FORCE)
set(TIDEWELL_BENCH OFF CACHE BOOL "" FORCE)
# The linker's own LTO and section flags do not apply; wasm-opt shrinks the result instead.
set(TIDEWELL_LTO OFF CACHE BOOL "" FORCE)

# stb_image_write compiled from Debian's header (natively it comes from Debian's libstb).
find_path(TW_STB_INCLUDE stb_image_write.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(tw_stb STATIC ${PROJECT_SOURCE_DIR}/cmake/web/stb_image_write.c)
target_include_directories(tw_stb SYSTEM PUBLIC ${TW_STB_INCLUDE})
add_library(PkgConfig::STB ALIAS tw_stb)

# A static-only SDL2_ttf exports SDL2_ttf::SDL2_ttf-static alone.
find_package(SDL2_ttf CONFIG REQUIRED)
if(TARGET SDL2_ttf::SDL2_ttf-static AND NOT TARGET SDL2_ttf::SDL2_ttf)
  add_library(SDL2_ttf::SDL2_ttf ALIAS SDL2_ttf::SDL2_ttf-static)
endif()

# tw_web_executable(target): the page's data (content, the two font faces cut to the characters the
# game can show), its own HTML page, and the link flags.
function(tw_web_executable target)
  set(fonts ${CMAKE_BINARY_DIR}/fonts)
  set(dejavu /usr/share/fonts/truetype/dejavu)
  # Printable ASCII (all the game's texts), Latin-1, common punctuation and the replacement mark.
  set(unicodes "U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+FFFD")
  set(faces)
  foreach(face DejaVuSans DejaVuSans-Bold)
    add_custom_command(OUTPUT ${fonts}/${face}.ttf
      COMMAND ${CMAKE_COMMAND} -E make_directory ${fonts}
      COMMAND pyftsubset ${dejavu}/${face}.ttf --unicodes=${unicodes} --layout-features=kern,liga
        --no-hinting --desubroutinize --output-file=${fonts}/${face}.ttf
      DEPENDS ${dejavu}/${face}.ttf VERBATIM)
    list(APPEND faces ${fonts}/${face}.ttf)
  endforeach()
  file(GLOB_RECURSE content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
  set(page ${PROJECT_SOURCE_DIR}/tools/web/index.html)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${CMAKE_BINARY_DIR}/index.html DEPENDS ${page} VERBATIM)
  add_custom_target(${target}_page DEPENDS ${faces} ${CMAKE_BINARY_DIR}/index.html)
  add_dependencies(${target} ${target}_page)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content} ${faces})
  # The fonts go where the game looks for them natively, so the same paths serve both.
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -lidbfs.js -sEXIT_RUNTIME=0
    # SDL's audio reaches for these helpers from its inline script; they are not in by default.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web/library_funcs.json
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${dejavu}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${dejavu}/DejaVuSans-Bold.ttf")
endfunction()

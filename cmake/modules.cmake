# Build helpers shared by every folder: compile options and the module functions.

add_library(tw_options INTERFACE)
target_include_directories(tw_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(tw_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wno-missing-field-initializers)
# GCC 12 reports false -Wrestrict hits inside std::string at -O2 (a known compiler fault).
# The allocation-counting tests replace the global allocation functions with malloc and free; with
# the sanitizers on, GCC 12 takes those for mismatched pairs.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(tw_options INTERFACE -Wno-restrict)
  if(TIDEWELL_SANITIZE)
    target_compile_options(tw_options INTERFACE -Wno-mismatched-new-delete)
  endif()
endif()
if(TIDEWELL_WERROR)
  target_compile_options(tw_options INTERFACE -Werror)
endif()
if(TIDEWELL_SANITIZE)
  target_compile_options(tw_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(tw_options INTERFACE -fsanitize=address,undefined)
endif()
# A small release binary: code in sections the linker can drop, and link-time optimisation of the
# game itself (tw_release_binary). The objects carry plain code beside their LTO form, and every
# other executable is linked without LTO, so test links stay quick.
set(TW_RELEASE_LTO OFF)
if(TIDEWELL_LTO AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT TIDEWELL_SANITIZE)
  set(TW_RELEASE_LTO ON)
  target_compile_options(tw_options INTERFACE -ffunction-sections -fdata-sections -flto=auto
    -ffat-lto-objects)
  target_link_options(tw_options INTERFACE "$<IF:$<BOOL:$<TARGET_PROPERTY:TW_LTO>>,-flto=auto,-fno-lto>")
  # The position-independent binary keeps its address randomisation; packed relative relocations
  # (binutils 2.38) make its table of them 600 bytes instead of about 80 KB. Systems older than
  # glibc 2.36 cannot load such a binary: -DTIDEWELL_PACKED_RELOCS=OFF builds one for them.
  if(TIDEWELL_PACKED_RELOCS)
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" TW_PACKED_RELOCS)
  endif()
endif()
function(tw_release_binary target)
  if(TW_RELEASE_LTO)
    set_target_properties(${target} PROPERTIES TW_LTO ON)
    target_link_options(${target} PRIVATE -Wl,--gc-sections -s)
    if(TIDEWELL_PACKED_RELOCS AND TW_PACKED_RELOCS)
      target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
    endif()
  endif()
endfunction()
# Coverage hooks for libFuzzer in every library; only the fuzz targets link the fuzzer itself.
if(TIDEWELL_FUZZ)
  target_compile_options(tw_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
# The source tree's content folder, for development runs and the tests. Kept off the common options
# so that compiler caches are shared between checkouts in different folders.
add_library(tw_content_dir INTERFACE)
target_compile_definitions(tw_content_dir INTERFACE TIDEWELL_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

# tw_engine_module(name DEPS ...): engine/<name>/*.cpp becomes engine_<name>; files named
# sdl_*.cpp form engine_<name>_sdl, the windowed backend, linked only by the windowed game.
# A file web_<file>.cpp takes the place of <file>.cpp in the browser build and is left out natively.
function(tw_engine_module name)
  cmake_parse_arguments(M "" "" "DEPS;SDL_DEPS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB web CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web_*.cpp)
  list(FILTER all EXCLUDE REGEX "/web_[^/]*\\.cpp$")
  if(EMSCRIPTEN)
    foreach(file ${web})
      get_filename_component(base ${file} NAME)
      string(REGEX REPLACE "^web_" "" base ${base})
      list(REMOVE_ITEM all ${CMAKE_CURRENT_SOURCE_DIR}/${base})
    endforeach()
    list(APPEND all ${web})
  endif()
  set(core ${all})
  set(sdl ${all})
  list(FILTER core EXCLUDE REGEX "/sdl_[^/]*\\.cpp$")
  list(FILTER sdl INCLUDE REGEX "/sdl_[^/]*\\.cpp$")
  add_library(engine_${name} STATIC ${core})
  target_link_libraries(engine_${name} PUBLIC tw_options ${M_DEPS})
  if(sdl)
    add_library(engine_${name}_sdl STATIC ${sdl})
    target_link_libraries(engine_${name}_sdl PUBLIC engine_${name} SDL2::SDL2 ${M_SDL_DEPS})
    set_property(GLOBAL APPEND PROPERTY TW_SDL_MODULES engine_${name}_sdl)
  endif()
  set_property(GLOBAL APPEND PROPERTY TW_ENGINE_MODULES engine_${name})
endfunction()

# tw_game_module(name): game/<name>/*.cpp becomes game_<name>. Game subsystems call each other
# freely, so the executables link them as one group (tidewell_game).
function(tw_game_module name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(game_${name} STATIC ${srcs})
  target_link_libraries(game_${name} PUBLIC tw_engine)
  set_property(GLOBAL APPEND PROPERTY TW_GAME_MODULES game_${name})
endfunction()

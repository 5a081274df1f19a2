# Installs the build into a fresh prefix and runs the installed game headless for 600 frames from
# another folder: it must find the installed content, not the source tree's.
# cmake -DBUILD=<build folder> -DPREFIX=<scratch prefix> -P install_test.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed (${rc}): ${err}")
endif()
foreach(f bin/tidewell share/tidewell/content/settings.json share/tidewell/content/Scenes/Game.json
    share/applications/tidewell.desktop share/icons/hicolor/256x256/apps/tidewell.png)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

file(MAKE_DIRECTORY ${PREFIX}/elsewhere)
set(ENV{SDL_VIDEODRIVER} dummy)
set(ENV{SDL_AUDIODRIVER} dummy)
execute_process(COMMAND ${PREFIX}/bin/tidewell --headless --frames 600 --data-dir ${PREFIX}/data
  WORKING_DIRECTORY ${PREFIX}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${rc}): ${out} ${err}")
endif()
file(REAL_PATH ${PREFIX}/share/tidewell/content content)
if(NOT out MATCHES "\"frames\":600" OR NOT out MATCHES "\"scene\":\"Game\"")
  message(FATAL_ERROR "the installed game did not play 600 frames of the game scene: ${out}")
endif()
string(FIND "${out}" "\"content\":\"${content}\"" at)
if(at LESS 0)
  message(FATAL_ERROR "the installed game did not use ${content}: ${out}")
endif()

execute_process(COMMAND ${PREFIX}/bin/tidewell --headless --frames 1 --content-dir ${PREFIX}/no-such-folder
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "no-such-folder")
  message(FATAL_ERROR "a missing --content-dir must fail with exit 2 and name the folder (${rc}): ${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})

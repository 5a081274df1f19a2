# Installing the game: the binary, its content, a desktop entry and an icon painted from a recipe at
# build time. `P/bin/tidewell` finds `P/share/tidewell/content` beside itself.
add_executable(tidewell_paint_icon ${PROJECT_SOURCE_DIR}/app/tools/paint_icon.cpp)
target_link_libraries(tidewell_paint_icon PRIVATE tw_engine)
set(TW_ICON_RECIPE ${PROJECT_SOURCE_DIR}/content/Icon/tidewell.json)
set(TW_ICON ${CMAKE_BINARY_DIR}/tidewell.png)
add_custom_command(OUTPUT ${TW_ICON}
  COMMAND tidewell_paint_icon ${TW_ICON_RECIPE} ${TW_ICON}
  DEPENDS tidewell_paint_icon ${TW_ICON_RECIPE}
  COMMENT "Painting the desktop icon")
add_custom_target(tidewell_icon ALL DEPENDS ${TW_ICON})

# The content as installed: the same files, JSON without spacing or comments.
add_executable(tidewell_pack_content ${PROJECT_SOURCE_DIR}/app/tools/pack_content.cpp)
target_link_libraries(tidewell_pack_content PRIVATE tw_options nlohmann_json::nlohmann_json)
file(GLOB_RECURSE TW_CONTENT_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
set(TW_PACKED_CONTENT ${CMAKE_BINARY_DIR}/packed-content)
add_custom_command(OUTPUT ${TW_PACKED_CONTENT}.stamp
  COMMAND tidewell_pack_content ${PROJECT_SOURCE_DIR}/content ${TW_PACKED_CONTENT}
  COMMAND ${CMAKE_COMMAND} -E touch ${TW_PACKED_CONTENT}.stamp
  DEPENDS tidewell_pack_content ${TW_CONTENT_FILES}
  COMMENT "Packing the content for the install")
add_custom_target(tidewell_content ALL DEPENDS ${TW_PACKED_CONTENT}.stamp)

install(TARGETS tidewell RUNTIME DESTINATION bin)
install(DIRECTORY ${TW_PACKED_CONTENT}/ DESTINATION share/tidewell/content PATTERN "Icon" EXCLUDE)
install(FILES ${TW_ICON} DESTINATION share/icons/hicolor/256x256/apps)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/tidewell.desktop DESTINATION share/applications)

# `make dist`: the install tree as build/tidewell-<version>-linux-<arch>.tar.gz.
set(TW_DIST_NAME tidewell-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
add_custom_target(dist
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/dist
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${CMAKE_BINARY_DIR}/dist/${TW_DIST_NAME}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/dist
    ${CMAKE_COMMAND} -E tar czf ${CMAKE_BINARY_DIR}/${TW_DIST_NAME}.tar.gz ${TW_DIST_NAME}
  DEPENDS tidewell tidewell_icon tidewell_content
  COMMENT "Packing ${TW_DIST_NAME}.tar.gz")

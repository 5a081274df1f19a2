# The small release binary: code off the frame path (start-up, content reading, saving, services,
# the command line) is optimised for size; the frame path keeps the release build's speed.
# Included after every target exists.
if(NOT TW_RELEASE_LTO)
  return()
endif()

# Whole libraries that no frame spends time in.
foreach(target engine_content engine_save engine_platform game_services game_progress tidewell_app
    tidewell_window)
  target_compile_options(${target} PRIVATE -Os)
endforeach()
# The bot plays every level in `make level-check`: it keeps its speed.
set_source_files_properties(${PROJECT_SOURCE_DIR}/app/bot.cpp ${PROJECT_SOURCE_DIR}/app/bot_sight.cpp
  TARGET_DIRECTORY tidewell_app PROPERTIES COMPILE_OPTIONS -O3)

function(tw_small_sources target)
  list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -Os)
endfunction()
# Content readers, component registration (the factories' constructors are inlined there) and
# set-up inside the libraries a frame does use.
tw_small_sources(engine_anim engine/anim/animation_clip.cpp engine/anim/animator_controller.cpp
  engine/anim/anim_components.cpp)
tw_small_sources(engine_clock engine/clock/clock_components.cpp)
tw_small_sources(engine_input engine/input/input_components.cpp engine/input/input_recording.cpp)
tw_small_sources(engine_physics engine/physics/collider_fields.cpp engine/physics/physics_components.cpp)
tw_small_sources(engine_render engine/render/sprite_recipe.cpp engine/render/sorting_layers.cpp
  engine/render/render_components.cpp)
tw_small_sources(engine_ui engine/ui/color_gradient.cpp engine/ui/icon_sheet.cpp engine/ui/ui_components.cpp)
tw_small_sources(game_flow game/flow/content_check.cpp game/flow/game_host.cpp game/flow/game_components.cpp)
tw_small_sources(game_player game/player/heroine_data.cpp game/player/register_player.cpp)
tw_small_sources(game_rewards game/rewards/register_rewards.cpp)
tw_small_sources(game_ui game/ui/register_hud.cpp)
tw_small_sources(game_util game/util/register_util_components.cpp)
tw_small_sources(game_world game/world/level_data.cpp game/world/world_data.cpp game/world/level_table.cpp
  game/world/register_hazards.cpp game/world/register_line_level.cpp game/world/register_world.cpp)

# The libraries of the browser build, built static with emscripten by scripts/web into one prefix
# (TAPWALK_WEB_PREFIX), under the target names the native build finds on the system. Declared here
# rather than found through the libraries' own config files: SDL2_image's asks for libjpeg and libpng
# even when stb decodes those formats.
if(NOT TAPWALK_WEB_PREFIX OR NOT EXISTS "${TAPWALK_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "TAPWALK_WEB_PREFIX must name the libraries built by scripts/web "
                      "(got \"${TAPWALK_WEB_PREFIX}\"); run scripts/web")
endif()

function(tapwalk_web_library target file)  # tapwalk_web_library(TARGET FILE [DEPENDENCY...])
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${TAPWALK_WEB_PREFIX}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${TAPWALK_WEB_PREFIX}/include;${TAPWALK_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

tapwalk_web_library(SDL2::SDL2 libSDL2.a)
tapwalk_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
tapwalk_web_library(tapwalk_web_freetype libfreetype.a)
tapwalk_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 tapwalk_web_freetype)
tapwalk_web_library(box2d::box2d libbox2d.a)
tapwalk_web_library(SQLite::SQLite3 libsqlite3.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TAPWALK_WEB_PREFIX}/include")

# The browser build of the game: build-web/index.html with tapwalk.js, tapwalk.wasm and tapwalk.data
# (the content and the fonts). Single-threaded; no tests, benchmarks or tools.

# The web's own entry point and what it uses of the command line's sources.
file(GLOB TAPWALK_WEB_SOURCES CONFIGURE_DEPENDS app/web/*.cpp)
add_executable(tapwalk ${TAPWALK_WEB_SOURCES} app/AppOptions.cpp app/LevelSession.cpp)
target_link_libraries(tapwalk PRIVATE tapwalk_all)
set_target_properties(tapwalk PROPERTIES SUFFIX ".html")

# Everything the game reads, at the paths it reads them from: the content at /content, the fonts
# where Debian keeps them.
set(TAPWALK_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(TAPWALK_WEB_FILES
  "${CMAKE_SOURCE_DIR}/content@/content"
  "${TAPWALK_FONT_DIR}/DejaVuSans.ttf@${TAPWALK_FONT_DIR}/DejaVuSans.ttf"
  "${TAPWALK_FONT_DIR}/DejaVuSans-Bold.ttf@${TAPWALK_FONT_DIR}/DejaVuSans-Bold.ttf")
file(WRITE ${CMAKE_BINARY_DIR}/library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(TAPWALK_WEB_LINK_OPTIONS
  -fwasm-exceptions -mtail-call
  -sALLOW_MEMORY_GROWTH=1
  -sMINIFY_HTML=0
  # SDL's audio wants these from the JavaScript library; read from a file, as a '$' on the
  # command line would be taken for a shell variable.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-functions.json"
  -lidbfs.js
  # The packed content is LZ4-compressed and each file unpacked when it is first read.
  -sLZ4=1
  "--exclude-file=*/README.md")
foreach(file ${TAPWALK_WEB_FILES})
  list(APPEND TAPWALK_WEB_LINK_OPTIONS "SHELL:--preload-file ${file}")
endforeach()
# The page and the script run before the game; each lands on its own, so both are optional.
set(TAPWALK_WEB_LINK_DEPENDS)
if(EXISTS ${CMAKE_SOURCE_DIR}/app/web/shell.html)
  list(APPEND TAPWALK_WEB_LINK_OPTIONS "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/app/web/shell.html")
  list(APPEND TAPWALK_WEB_LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/shell.html)
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/app/web/pre.js)
  list(APPEND TAPWALK_WEB_LINK_OPTIONS "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/pre.js")
  list(APPEND TAPWALK_WEB_LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/pre.js)
endif()
target_link_options(tapwalk PRIVATE ${TAPWALK_WEB_LINK_OPTIONS})
# An edited content file packs the data again.
file(GLOB_RECURSE TAPWALK_CONTENT_FILES CONFIGURE_DEPENDS content/*)
set_property(TARGET tapwalk PROPERTY LINK_DEPENDS ${TAPWALK_CONTENT_FILES} ${TAPWALK_WEB_LINK_DEPENDS})
# Debian's emscripten runs its JavaScript tools with node and the packaged modules.
set_property(TARGET tapwalk PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
# Static hosts serve index.html for the folder.
add_custom_command(TARGET tapwalk POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy tapwalk.html index.html
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

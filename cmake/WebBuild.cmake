# The browser build (a CMake configuration with tools/web/toolchain.cmake; ./run.sh --web makes
# it). The game only: no tests, benchmarks, bakers or desktop helpers. Content comes baked by a
# desktop build (SLIME_WEB_BAKED_CONTENT) and is packed into the page's data file.
set(SLIME_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(SLIME_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(SLIME_WEB_BAKED_CONTENT "" CACHE PATH "The baked content of a desktop build (build/release/content)")
if(NOT IS_DIRECTORY "${SLIME_WEB_BAKED_CONTENT}")
  message(FATAL_ERROR "The web build needs -DSLIME_WEB_BAKED_CONTENT=<desktop build>/content (./run.sh --web bakes it)")
endif()

# The libraries are static: SDL's package names its static target only, and pkg-config's files
# leave out what a static library needs in turn (those are named at the page's link below).
set(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL ON)
find_package(SDL2 REQUIRED)
if(NOT TARGET SDL2::SDL2 AND TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()

# What emscripten 3.1.6's C++ library (libc++ 13) lacks of C++20 and the engine uses.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/tools/web/compat")

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Box2D was built with the settings of tools/web/box2d/b2_user_settings.h (64-bit user data).
add_compile_definitions(B2_USER_SETTINGS)

# The engine throws and catches exceptions everywhere; emscripten turns catching off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Where the game finds its content inside the page's file system.
set(SLIME_CONTENT_SOURCE_DIR "/content")
set(SLIME_CONTENT_BAKED_DIR "/baked")

# The page: slime-parade.js, .wasm and .data (the content) beside index.html.
function(slime_web_page)
  # Only what the game reads at run time goes into the data file (tools/web/stage-content.py).
  set(stage "${CMAKE_BINARY_DIR}/page-content")
  add_custom_target(page-content
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/tools/web/stage-content.py"
            --content "${CMAKE_SOURCE_DIR}/content" --baked "${SLIME_WEB_BAKED_CONTENT}"
            --out "${stage}/files" --stamp "${stage}/stamp"
    BYPRODUCTS "${stage}/stamp"
    COMMENT "Staging the page's content" VERBATIM)
  add_dependencies(slime-parade page-content)
  set_target_properties(slime-parade PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/page")
  target_link_options(slime-parade PRIVATE
    "SHELL:--preload-file ${stage}/files/content@/content"
    "SHELL:--preload-file ${stage}/files/baked@/baked"
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=33554432
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sFETCH=1
    # What SDL's audio calls from its JavaScript (sound resumed on the first touch, the mix callback).
    # (from a file: their names begin with a dollar sign, which no shell line keeps)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/tools/web/page/library-functions.json"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','UTF8ToString']"
    "-sEXPORTED_FUNCTIONS=['_main','_slime_web_check','_slime_web_tap_point','_slime_web_scene','_slime_web_frame_times','_malloc','_free']"
    --pre-js "${CMAKE_SOURCE_DIR}/tools/web/page/pre.js")
  target_link_directories(slime-parade PRIVATE "${SLIME_WEB_PREFIX}/lib")
  target_link_libraries(slime-parade PRIVATE freetype png16 z vorbis ogg)
  set_property(TARGET slime-parade APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/tools/web/page/pre.js" "${stage}/stamp")
  configure_file("${CMAKE_SOURCE_DIR}/tools/web/page/index.html" "${CMAKE_BINARY_DIR}/page/index.html" COPYONLY)
endfunction()

# The browser build (emscripten): compile and link settings shared by every target,
# content at fixed places of the page's file system, and test binaries as pages.
# Configured by tools/web/build (see ./web), with the third-party libraries in
# HW_WEB_PREFIX found through pkg-config and CMake package files.

# Coroutine bodies need tail calls (await_suspend returns handles); the JSON
# reader reports errors with exceptions.
add_compile_options(-mtail-call -fwasm-exceptions)
# This libc++ lacks <coroutine> and std::bit_cast: small stand-ins, found first.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/engine/platform/web/compat")
add_link_options(-mtail-call -fwasm-exceptions -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1 -sMINIFY_HTML=0 -lopenal -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','ccall']"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/tools/web/page_library.js")

# The page's file system: content as shipped under /content, the generated sounds
# (Ogg Vorbis for the web, see tools/web/build) under /generated.
set(HW_CONTENT_DIR "/content")
set(HW_GENERATED_CONTENT_DIR "/generated")
set(HW_WEB_SOURCE_CONTENT "${CMAKE_SOURCE_DIR}/content")
set(HW_WEB_AUDIO_DIR "" CACHE PATH "Folder of the generated sounds as Ogg Vorbis, packed as /generated/audio")
# (SHELL: keeps each option with its value: CMake merges repeated options otherwise.)
set(HW_WEB_PRELOAD "SHELL:--preload-file ${HW_WEB_SOURCE_CONTENT}@/content")
if(HW_WEB_AUDIO_DIR)
  list(APPEND HW_WEB_PRELOAD "SHELL:--preload-file ${HW_WEB_AUDIO_DIR}@/generated/audio")
endif()
# The fonts the text engine uses (Latin, Arabic, and the symbols the others lack):
# cut down to the glyphs of the game's own texts (tools/fonts/subset-fonts, with
# fontTools) and packed at /fonts, where the browser build's text engine looks.
# The complete fonts are files beside the page, fetched only when a text from the
# network needs a glyph outside the cut (see engine/text/font_library.h).
set(HW_WEB_FONT_DIR /usr/share/fonts/truetype/noto)
set(HW_WEB_FONTS NotoSans-Regular.ttf NotoSans-Bold.ttf NotoSansArabic-Regular.ttf NotoSansArabic-Bold.ttf
  NotoSansMath-Regular.ttf)
set(HW_WEB_SUBSET_FONT_DIR "${CMAKE_BINARY_DIR}/fonts")
find_program(HW_FONTTOOLS_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT HW_FONTTOOLS_PYTHON)
  find_program(HW_FONTTOOLS_PYTHON python3 REQUIRED)
endif()
file(GLOB_RECURSE HW_WEB_FONT_TEXT_INPUTS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/text/*"
  "${CMAKE_SOURCE_DIR}/content/scenes/*.json" "${CMAKE_SOURCE_DIR}/content/templates/*.json"
  "${CMAKE_SOURCE_DIR}/game/*.cpp" "${CMAKE_SOURCE_DIR}/game/*.h" "${CMAKE_SOURCE_DIR}/app/*.cpp")
set(HW_WEB_SUBSET_FONT_FILES)
foreach(font ${HW_WEB_FONTS})
  list(APPEND HW_WEB_SUBSET_FONT_FILES "${HW_WEB_SUBSET_FONT_DIR}/${font}")
endforeach()
add_custom_command(OUTPUT ${HW_WEB_SUBSET_FONT_FILES} "${HW_WEB_SUBSET_FONT_DIR}/characters.txt"
  COMMAND "${HW_FONTTOOLS_PYTHON}" "${CMAKE_SOURCE_DIR}/tools/fonts/subset-fonts"
    --content "${CMAKE_SOURCE_DIR}/content" --sources "${CMAKE_SOURCE_DIR}/game" "${CMAKE_SOURCE_DIR}/app"
    --fonts "${HW_WEB_FONT_DIR}" --out "${HW_WEB_SUBSET_FONT_DIR}" ${HW_WEB_FONTS}
  DEPENDS "${CMAKE_SOURCE_DIR}/tools/fonts/subset-fonts" ${HW_WEB_FONT_TEXT_INPUTS}
  COMMENT "Cutting the fonts down to the game's texts" VERBATIM)
add_custom_target(hw_web_fonts DEPENDS ${HW_WEB_SUBSET_FONT_FILES})
foreach(font ${HW_WEB_FONTS})
  list(APPEND HW_WEB_PRELOAD "SHELL:--preload-file ${HW_WEB_SUBSET_FONT_DIR}/${font}@/fonts/${font}")
endforeach()

# hw_web_page(TARGET SHELL): links TARGET as an HTML page with the preloaded content.
function(hw_web_page target shell)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE ${HW_WEB_PRELOAD} "SHELL:--shell-file ${shell}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${shell}" "${CMAKE_SOURCE_DIR}/tools/web/page_library.js"
    ${HW_WEB_SUBSET_FONT_FILES})
  add_dependencies(${target} hw_web_fonts)
endfunction()

# Targets that need the generated sounds depend on this; here they come ready
# made from the host build (HW_WEB_AUDIO_DIR), so there is nothing to run.
add_custom_target(hw_generated_audio)

# Test pages: the build folder (where tests write their pictures) exists on the
# page's file system too.
set(HW_WEB_TEST_PRE_JS "${CMAKE_BINARY_DIR}/test-pre.js")
file(WRITE "${HW_WEB_TEST_PRE_JS}"
  "Module.preRun = (Module.preRun || []).concat(function () { FS.mkdirTree('${CMAKE_BINARY_DIR}'); });\n")

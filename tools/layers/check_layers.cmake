# Checks the include order between the folders of game/ (and that engine/ never
# includes game/). Run as a script:
#
#   cmake -DROOT=<source tree> -P tools/layers/check_layers.cmake
#
# The game's folders form three layers:
#
#   0  game/core     keys, names, shared counters, the coin bank
#   1  game/player   the craft; tells the rest what happened through events and asks
#                    through interfaces declared at or below its own layer
#   2  every other game folder (run, modes, endless, effects, audio, loading,
#      levels, menu, ads, language, ui, ...)
#
# A folder may include its own folder and the layers below it. Folders of the top
# layer may include each other, but never in a circle. Files directly in game/ (the
# list of every folder's registration) may include anything.
#
# Each include against the order is printed as "layers: FILE includes HEADER: WHY"
# and the script fails; there are no exceptions.

if(NOT ROOT)
  message(FATAL_ERROR "layers: give the source tree as -DROOT=DIR")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

function(layer_of folder out)
  if(folder STREQUAL "core")
    set(${out} 0 PARENT_SCOPE)
  elseif(folder STREQUAL "player")
    set(${out} 1 PARENT_SCOPE)
  else()
    set(${out} 2 PARENT_SCOPE)
  endif()
endfunction()

set(failures 0)
set(edges "")  # "from>to" between top-layer folders
set(include_regex "^[ \t]*#[ \t]*include[ \t]*[\"<](game/[^\">]+)[\">]")

file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/game/*.h" "${ROOT}/game/*.cpp" "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp")
list(SORT sources)
foreach(file ${sources})
  file(STRINGS "${ROOT}/${file}" lines REGEX "${include_regex}")
  string(REGEX MATCH "^[a-z]+/[^/]+" top "${file}")
  foreach(line ${lines})
    string(REGEX REPLACE "${include_regex}.*" "\\1" header "${line}")
    set(why "")
    if(file MATCHES "^engine/")
      set(why "the engine never includes the game")
    elseif(file MATCHES "^game/[^/]+$")
      continue()  # the game's root
    else()
      string(REGEX REPLACE "^game/([^/]+)/.*" "\\1" from "${file}")
      string(REGEX MATCH "^game/[^/]+/" has_folder "${header}")
      if(NOT has_folder)
        continue()  # a header of the game's root
      endif()
      string(REGEX REPLACE "^game/([^/]+)/.*" "\\1" to "${header}")
      if(from STREQUAL to)
        continue()
      endif()
      layer_of(${from} from_layer)
      layer_of(${to} to_layer)
      if(to_layer GREATER from_layer)
        set(why "game/${from} (layer ${from_layer}) may not include game/${to} (layer ${to_layer})")
      elseif(from_layer EQUAL 2 AND to_layer EQUAL 2)
        list(APPEND edges "${from}>${to}")
      endif()
    endif()
    if(why)
      message("layers: ${file} includes ${header}: ${why}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()

# Circles among the top layer's folders: take away, again and again, every folder
# that includes no folder still left or that no folder still left includes;
# whatever remains lies on (or between) circles.
list(REMOVE_DUPLICATES edges)
set(left "")
foreach(e ${edges})
  string(REPLACE ">" ";" pair "${e}")
  list(APPEND left ${pair})
endforeach()
if(left)
  list(REMOVE_DUPLICATES left)
endif()
set(changed TRUE)
while(changed)
  set(changed FALSE)
  foreach(f ${left})
    set(sink TRUE)
    set(source TRUE)
    foreach(e ${edges})
      string(REPLACE ">" ";" pair "${e}")
      list(GET pair 0 a)
      list(GET pair 1 b)
      list(FIND left "${a}" ia)
      list(FIND left "${b}" ib)
      if(a STREQUAL f AND ib GREATER_EQUAL 0)
        set(sink FALSE)
      endif()
      if(b STREQUAL f AND ia GREATER_EQUAL 0)
        set(source FALSE)
      endif()
    endforeach()
    if(sink OR source)
      list(REMOVE_ITEM left "${f}")
      set(changed TRUE)
    endif()
  endforeach()
endwhile()
if(left)
  foreach(e ${edges})
    string(REPLACE ">" ";" pair "${e}")
    list(GET pair 0 a)
    list(GET pair 1 b)
    list(FIND left "${a}" ia)
    list(FIND left "${b}" ib)
    if(ia GREATER_EQUAL 0 AND ib GREATER_EQUAL 0)
      message("layers: game/${a} includes game/${b}, on a circle of folders")
    endif()
  endforeach()
  string(REPLACE ";" ", " names "${left}")
  message("layers: these folders include each other in a circle: ${names}")
  math(EXPR failures "${failures} + 1")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "layers: ${failures} include(s) against the layer order")
endif()
message(STATUS "layers: every include between folders follows the layer order")

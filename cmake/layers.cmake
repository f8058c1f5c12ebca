# The subsystems as layers, each reading only those below it: scene and gpu at the bottom,
# lighting over both, the exercises over lighting, app on top. Included by the top-level
# CMakeLists.txt once the libraries exist, it stops the configure when a library links one
# it may not; run as a script (-DSOURCE_DIR=<repository root>), the layers test, it fails on
# a source that includes a header from a folder its own may not read.
set(layers_below_scene "")
set(layers_below_gpu "")
set(layers_below_lighting scene gpu)
set(layers_below_exercises scene gpu lighting)
set(layers_below_app scene gpu lighting exercises)
set(layers scene gpu lighting exercises app)

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  set(faults "")
  foreach(layer ${layers})
    file(GLOB sources ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.h)
    foreach(source ${sources})
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
      file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
      foreach(line ${includes})
        string(REGEX REPLACE "^[^\"]*\"([a-z_]+)/.*$" "\\1" folder "${line}")
        if(NOT folder STREQUAL layer AND folder IN_LIST layers
            AND NOT folder IN_LIST layers_below_${layer})
          string(APPEND faults "\n  ${name}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "a layer reads one above or beside it:${faults}")
  endif()
  return()
endif()

foreach(layer ${layers})
  get_target_property(links quorvalight_${layer} LINK_LIBRARIES)
  foreach(link ${links})
    if(link MATCHES "^quorvalight_([a-z]+)$" AND CMAKE_MATCH_1 IN_LIST layers
        AND NOT CMAKE_MATCH_1 IN_LIST layers_below_${layer})
      message(FATAL_ERROR "quorvalight_${layer} links ${link}, which is not below it")
    endif()
  endforeach()
endforeach()

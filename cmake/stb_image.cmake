# The one place that chooses the image decoder's header, for every build (desktop,
# sanitizer, package, Windows, browser, fuzz): the system's stb_image.h when it is 2.28 or
# newer, else Debian 13's 2.30, fetched and checked by tools/fetch-stb.sh. Either way it is
# copied into the build tree: a cross build must not have the host's /usr/include on its
# path, where it would shadow the cross compiler's C headers.
# The encoder of saved pictures, stb_image_write.h, comes from the same place as the decoder.
# Sets STB_INCLUDE_DIR, which holds stb/stb_image.h and stb/stb_image_write.h.
#   QUORVALIGHT_ROOT            the project's top folder
#   QUORVALIGHT_STB_CACHE_DIR   where the fetched package is kept (default: build/stb-cache
#                               in the top folder, shared by its build trees)

set(QUORVALIGHT_STB_CACHE_DIR ${QUORVALIGHT_ROOT}/build/stb-cache CACHE PATH
  "Where Debian 13's libstb-dev is kept once fetched")

# The toolchains of the cross and browser builds search only their own roots, which hold
# no stb.
find_file(STB_IMAGE_SYSTEM_HEADER NAMES stb/stb_image.h stb_image.h PATHS /usr/include
  NO_CMAKE_FIND_ROOT_PATH)

function(stb_image_version header out)
  set(version "")
  if(header)
    file(STRINGS ${header} first LIMIT_COUNT 1 REGEX "stb_image - v[0-9]+\\.[0-9]+")
    string(REGEX MATCH "v([0-9]+\\.[0-9]+)" match "${first}")
    set(version ${CMAKE_MATCH_1})
  endif()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

set(STB_INCLUDE_DIR ${CMAKE_BINARY_DIR}/stb-include)
stb_image_version("${STB_IMAGE_SYSTEM_HEADER}" system_version)
if(system_version AND system_version VERSION_GREATER_EQUAL 2.28)
  configure_file(${STB_IMAGE_SYSTEM_HEADER} ${STB_INCLUDE_DIR}/stb/stb_image.h COPYONLY)
  get_filename_component(stb_system_dir ${STB_IMAGE_SYSTEM_HEADER} DIRECTORY)
  configure_file(${stb_system_dir}/stb_image_write.h ${STB_INCLUDE_DIR}/stb/stb_image_write.h
    COPYONLY)
  message(STATUS "stb_image: ${system_version} from ${STB_IMAGE_SYSTEM_HEADER}")
else()
  execute_process(
    COMMAND bash ${QUORVALIGHT_ROOT}/tools/fetch-stb.sh ${QUORVALIGHT_STB_CACHE_DIR} ${STB_INCLUDE_DIR}
    RESULT_VARIABLE fetched OUTPUT_VARIABLE package OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "stb_image: the system's header is "
      "${STB_IMAGE_SYSTEM_HEADER} (${system_version}), older than 2.28, and Debian 13's "
      "libstb-dev could not be fetched and checked (tools/fetch-stb.sh, above)")
  endif()
  stb_image_version(${STB_INCLUDE_DIR}/stb/stb_image.h fetched_version)
  string(REGEX REPLACE ".*\n" "" package "${package}")
  message(STATUS "stb_image: ${fetched_version} from Debian 13's ${package} (SHA-256 checked, "
    "kept in ${QUORVALIGHT_STB_CACHE_DIR}), in place of ${STB_IMAGE_SYSTEM_HEADER} (${system_version})")
endif()

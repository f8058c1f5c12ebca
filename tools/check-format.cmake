# Fails when a C++ source of ours differs from what clang-format 14 (Debian 12's) makes of
# it. Debian 13 has no 14, and its 19 writes a pointer to member's star with a space after
# it (`int T::* field`) where 14 writes none: with 19 each file is held against 19's output
# with that one space taken out. Without either version it says so and fails, which ctest
# counts as skipped.
# Run with -DSOURCE_DIR=<repository root> -DCLANG_FORMAT=<clang-format-14 or -19>.
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "format check skipped: neither clang-format-14 nor clang-format-19 is "
    "installed (the sources are formatted as clang-format 14 formats them; tools/setup.sh "
    "installs one where the machine's Debian has it)")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version MATCHES "clang-format version (14|19)\\.")
  message(FATAL_ERROR "${CLANG_FORMAT} is neither clang-format 14 nor 19: ${version}")
endif()
set(major ${CMAKE_MATCH_1})
set(sources)
foreach(folder app gpu scene lighting tests bench tools packaging web)
  file(GLOB_RECURSE found ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h
    ${SOURCE_DIR}/${folder}/*.c)
  list(APPEND sources ${found})
endforeach()
list(FILTER sources EXCLUDE REGEX "/node_modules/")
if(major EQUAL 14)
  execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${sources}
    RESULT_VARIABLE result ERROR_VARIABLE complaints)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "not formatted (run clang-format-14 -i on these):\n${complaints}")
  endif()
  return()
endif()
set(unformatted)
foreach(source ${sources})
  execute_process(COMMAND ${CLANG_FORMAT} ${source} OUTPUT_VARIABLE formatted
    RESULT_VARIABLE result)
  file(READ ${source} text)
  string(REPLACE "::* " "::*" formatted "${formatted}")
  if(NOT result EQUAL 0 OR NOT formatted STREQUAL text)
    list(APPEND unformatted ${source})
  endif()
endforeach()
if(unformatted)
  list(JOIN unformatted "\n" unformatted)
  message(FATAL_ERROR "not formatted as clang-format 14 formats them (clang-format-19 -i "
    "formats them so but for a pointer to member's star):\n${unformatted}")
endif()

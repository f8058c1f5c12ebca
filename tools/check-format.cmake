# Fails when a C++ source of ours differs from what clang-format 14 makes of it; without
# that version it says so and fails, which ctest counts as skipped.
# Run with -DSOURCE_DIR=<repository root> -DCLANG_FORMAT=<clang-format-14>.
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "format check skipped: clang-format-14 is not installed "
    "(the sources are formatted as clang-format 14 formats them; tools/setup.sh installs it "
    "where the machine's Debian has it)")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version MATCHES "clang-format version 14\\.")
  message(FATAL_ERROR "${CLANG_FORMAT} is not clang-format 14: ${version}")
endif()
file(GLOB_RECURSE sources
  ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/gpu/*.cpp ${SOURCE_DIR}/gpu/*.h
  ${SOURCE_DIR}/scene/*.cpp ${SOURCE_DIR}/scene/*.h ${SOURCE_DIR}/lighting/*.cpp
  ${SOURCE_DIR}/lighting/*.h ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h
  ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/bench/*.c
  ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h
  ${SOURCE_DIR}/packaging/*.cpp ${SOURCE_DIR}/packaging/*.h ${SOURCE_DIR}/packaging/*.c)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${sources}
  RESULT_VARIABLE result ERROR_VARIABLE complaints)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "not formatted (run clang-format-14 -i on these):\n${complaints}")
endif()

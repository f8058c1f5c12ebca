# Unpacks the Windows zip afresh into UNPACKED and makes the wine prefix PREFIX the tests
# run it in.
if(NOT EXISTS ${ZIP})
  message(FATAL_ERROR "no ${ZIP}: tools/windows.sh writes it")
endif()
file(REMOVE_RECURSE ${UNPACKED})
file(MAKE_DIRECTORY ${UNPACKED})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${UNPACKED}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot unpack ${ZIP}")
endif()
execute_process(COMMAND bash ${ROOT}/tools/wine-prefix.sh ${PREFIX} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot make the wine prefix ${PREFIX}")
endif()

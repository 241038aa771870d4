# Configures and builds tests/cmake/outer (which adds the project with add_subdirectory), then
# runs the program it links.
find_program(CCACHE ccache)
set(launcher)
if(CCACHE)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE} -DCMAKE_C_COMPILER_LAUNCHER=${CCACHE})
endif()
file(REMOVE_RECURSE ${OUTER_BINARY})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${OUTER_SOURCE} -B ${OUTER_BINARY} -G ${GENERATOR}
          -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_BUILD_TYPE=Debug -DHOTEL_DIR=${HOTEL_DIR} ${launcher}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the outer build does not configure")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${OUTER_BINARY} --target outer_program -j 4 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the outer program does not build against the project's libraries")
endif()
execute_process(COMMAND ${OUTER_BINARY}/outer_program OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "12.35 Hôtel")
  message(FATAL_ERROR "the outer program answered ${rc}: ${out}")
endif()

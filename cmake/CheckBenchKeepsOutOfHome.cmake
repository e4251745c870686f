# Runs a benchmark with HOME pointed at an empty folder and fails when anything appears there:
# benchmarks keep their files in a temp folder of their own, never in the player's data folder.
# -DBENCH=<binary> -DHOME_DIR=<folder> [-DARGS=<;-separated arguments>]
file(REMOVE_RECURSE ${HOME_DIR})
file(MAKE_DIRECTORY ${HOME_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=WRIGGLE_DATA_DIR HOME=${HOME_DIR} XDG_DATA_HOME=
                        ${BENCH} ${ARGS}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${BENCH} failed: ${rc}")
endif()
file(GLOB_RECURSE written LIST_DIRECTORIES true ${HOME_DIR}/*)
if(written)
  string(REPLACE ";" "\n" list "${written}")
  message(FATAL_ERROR "${BENCH} wrote into the home folder:\n${list}")
endif()
message(STATUS "nothing written into the home folder")

# Steps of the profile-guided build, run as `cmake -DMODE=... -P SortieTrain.cmake` (see SortieProfile.cmake).
#   MODE=build: configure the instrumented tree TREE from SOURCE with ARGS if it is new, and build its program.
#   MODE=train: run the instrumented PROGRAM through the training sessions, then copy each counts file named in LIST
#               from TREE to DEST where its contents differ, and touch STAMP.
cmake_minimum_required(VERSION 3.25)

function(run_checked what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc})")
  endif()
endfunction()

if(MODE STREQUAL "build")
  if(NOT EXISTS ${TREE}/build.ninja)
    run_checked("Configuring the instrumented tree" ${CMAKE_COMMAND} -S ${SOURCE} -B ${TREE} -G Ninja ${ARGS})
  endif()
  set(parallel)
  if(PARALLEL AND NOT DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
    set(parallel --parallel ${PARALLEL})
  endif()
  # GCC checks each function's counts against a checksum of its place that takes in the file's name as the compiler
  # was given it. The profiled objects are compiled with the names the build wrote (SortieProfile.cmake); ccache
  # would rewrite the names under its base directory relative to this tree, so it keeps them here too.
  run_checked("Building the instrumented program"
              ${CMAKE_COMMAND} -E env CCACHE_BASEDIR= ${CMAKE_COMMAND} --build ${TREE} --target sortie ${parallel})
  return()
endif()

if(NOT MODE STREQUAL "train")
  message(FATAL_ERROR "MODE is build or train, not '${MODE}'")
endif()

# Counts add up across runs: start from none.
file(GLOB_RECURSE stale ${TREE}/*.gcda)
if(stale)
  file(REMOVE ${stale})
endif()
file(REMOVE_RECURSE ${TREE}/training-data)

# The sessions: a whole battle (air combat, missiles, ground units, the AI's decisions), and the refuelling
# training (formation flight near another aircraft, the hose, a long stretch of the flight model alone).
set(sessions
    "--seed 1"
    "--training AerialRefuel --seconds 120")
# With the address space laid out the same way each run, the counts repeat from one training to the next (pointer
# values are profiled too), so a new training replaces only the counts of what changed.
set(fixed_layout)
find_program(SETARCH setarch)
if(SETARCH)
  execute_process(COMMAND ${SETARCH} -R true RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    set(fixed_layout ${SETARCH} -R)
  endif()
endif()
set(index 0)
foreach(session ${sessions})
  separate_arguments(session_args UNIX_COMMAND "${session}")
  math(EXPR index "${index} + 1")
  message(STATUS "Training: sortie run ${session}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SORTIE_CONTENT=${CONTENT}
                          ${fixed_layout} ${PROGRAM} run ${session_args} --data-dir ${TREE}/training-data/${index}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_FILE ${TREE}/training-${index}.log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "The training session `sortie run ${session}` failed (${rc}); see ${TREE}/training-${index}.log")
  endif()
endforeach()

file(STRINGS ${LIST} counts)
set(missing)
set(changed 0)
foreach(rel ${counts})
  if(NOT EXISTS ${TREE}/${rel})
    list(APPEND missing ${rel})
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${TREE}/${rel} ${DEST}/${rel} RESULT_VARIABLE differs
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT differs EQUAL 0)
    get_filename_component(dir ${DEST}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(COPY_FILE ${TREE}/${rel} ${DEST}/${rel})
    math(EXPR changed "${changed} + 1")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " text)
  message(FATAL_ERROR "The training wrote no counts for:\n  ${text}")
endif()
list(LENGTH counts total)
message(STATUS "Training counts: ${changed} of ${total} files changed")
file(TOUCH ${STAMP})

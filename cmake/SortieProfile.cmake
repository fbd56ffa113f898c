# Profile-guided optimisation of the release build.
#
# With SORTIE_PGO on, the build first makes an instrumented copy of the program in ${SORTIE_PGO_TREE} (same
# sources and flags, no link-time optimisation, counters in every function), lets it play a few sessions, and
# compiles the engine, the game and the program with the counts it gathered.  The tests, their support library and
# the benchmark harnesses are compiled without them: nothing of theirs runs while the program plays.
#
# The counts follow the sources: every build brings the instrumented program up to date, and a new program plays
# again.  Each object depends on its own counts file, which is only replaced when its contents change, so an edit
# rebuilds the objects whose counts moved and no others.
#
# A counts file is named after its object (GCC's auxiliary name: the object's path less ".o"), and both trees lay
# their objects out alike, so the instrumented tree's file for an object is found at the same relative path.

set(SORTIE_PGO_TREE ${CMAKE_BINARY_DIR}/pgo-train)
set(SORTIE_PGO_JOBS 4 CACHE STRING
    "Parallel jobs for the instrumented build, unless CMAKE_BUILD_PARALLEL_LEVEL is set in the environment")

# The training tree: counters, written beside each object when the program exits.  They are updated as by one
# thread (GCC's default without -pthread, which nothing here takes): naming -fprofile-update=single would make
# ccache pass every compile through uncached.
macro(sortie_profile_instrument)
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION OFF)
  add_compile_options(-fprofile-generate)
  add_link_options(-fprofile-generate)
endmacro()

# sortie_profile_use(TARGET...): compile the targets' sources with the counts of the training run, after it.
function(sortie_profile_use)
  set(list_file ${CMAKE_BINARY_DIR}/pgo-counts.txt)
  set(counts)
  foreach(target ${ARGN})
    get_target_property(sources ${target} SOURCES)
    get_target_property(src_dir ${target} SOURCE_DIR)
    get_target_property(bin_dir ${target} BINARY_DIR)
    set(profiled)
    foreach(source ${sources})
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      file(RELATIVE_PATH rel ${src_dir} ${source})
      if(rel MATCHES "^\\.\\./")
        message(FATAL_ERROR "${source} lies outside ${src_dir}: its object's place is not known here")
      endif()
      set(gcda ${bin_dir}/CMakeFiles/${target}.dir/${rel}.gcda)
      set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS ${gcda})
      file(RELATIVE_PATH gcda_rel ${CMAKE_BINARY_DIR} ${gcda})
      list(APPEND counts ${gcda_rel})
      list(APPEND profiled ${gcda})
    endforeach()
    target_compile_options(${target} PRIVATE -fprofile-use -fprofile-partial-training)
    # ccache cannot cache these compiles (it does not know -fprofile-partial-training and looks for the counts in
    # the wrong place), and the file names the compiler sees must be those of the instrumented compile.
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER "")
    add_dependencies(${target} sortie_profile)
    set(all_gcda ${all_gcda} ${profiled})
  endforeach()
  list(JOIN counts "\n" text)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${text}\n")

  # The instrumented tree: configured once, brought up to date by every build (a no-op when nothing changed; the
  # program's file keeps its time then, and the training does not run again).
  set(train_args -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DSORTIE_MONOLITHIC=${SORTIE_MONOLITHIC} -DSORTIE_SANITIZE=OFF
      -DSORTIE_PGO=OFF -DSORTIE_PGO_TRAINING=ON "-DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}"
      -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER})
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    list(APPEND train_args "-DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
  set(train_program ${SORTIE_PGO_TREE}/apps/sortie/sortie)
  add_custom_target(sortie_profile_program
    COMMAND ${CMAKE_COMMAND} -DMODE=build -DTREE=${SORTIE_PGO_TREE} -DSOURCE=${PROJECT_SOURCE_DIR}
            "-DARGS=${train_args}" "-DPARALLEL=${SORTIE_PGO_JOBS}" -P ${PROJECT_SOURCE_DIR}/cmake/SortieTrain.cmake
    BYPRODUCTS ${train_program}
    COMMENT "Building the instrumented program"
    USES_TERMINAL VERBATIM)

  # The training: the program playing, never the benchmarks' loops.
  set(stamp ${CMAKE_BINARY_DIR}/pgo-counts.stamp)
  add_custom_command(OUTPUT ${stamp}
    BYPRODUCTS ${all_gcda}
    COMMAND ${CMAKE_COMMAND} -DMODE=train -DPROGRAM=${train_program} -DTREE=${SORTIE_PGO_TREE} -DDEST=${CMAKE_BINARY_DIR}
            -DLIST=${list_file} -DCONTENT=${PROJECT_SOURCE_DIR}/content -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/SortieTrain.cmake
    DEPENDS ${train_program} ${list_file} ${PROJECT_SOURCE_DIR}/cmake/SortieTrain.cmake
    COMMENT "Training the instrumented program"
    USES_TERMINAL VERBATIM)
  add_custom_target(sortie_profile DEPENDS ${stamp})
  add_dependencies(sortie_profile sortie_profile_program)
endfunction()

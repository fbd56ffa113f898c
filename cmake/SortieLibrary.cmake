# sortie_library(NAME DIR [RECURSE] [DEPS ...]): one library of every .cpp in DIR (with RECURSE, of its theme
# subfolders too); in a monolithic build an object library, whose objects the programs take through
# sortie_bundle_objects.
function(sortie_library name dir)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  if(sources AND SORTIE_MONOLITHIC)
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  elseif(sources)
    add_library(${name} ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()  # a folder of headers only
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# sortie_test(NAME DIR [DEPS ...]): one GoogleTest executable of every .cpp in DIR, registered with CTest.
function(sortie_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  # SORTIE_TEST_ONLY=sub limits a suite to one subfolder while that folder is being written.
  if(SORTIE_TEST_ONLY AND IS_DIRECTORY ${dir}/${SORTIE_TEST_ONLY})
    set(dir ${dir}/${SORTIE_TEST_ONLY})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} sortie_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SORTIE_CONTENT=${PROJECT_SOURCE_DIR}/content")
endfunction()

# sortie_bundle_objects(INTERFACE_TARGET LIB...): in a monolithic build, every program that links the interface
# target links the object files of the libraries directly, so that each registration in them runs.
function(sortie_bundle_objects target)
  if(NOT SORTIE_MONOLITHIC)
    return()
  endif()
  foreach(lib ${ARGN})
    get_target_property(kind ${lib} TYPE)
    if(kind STREQUAL "OBJECT_LIBRARY")
      target_sources(${target} INTERFACE $<TARGET_OBJECTS:${lib}>)
    endif()
  endforeach()
endfunction()

# Helpers shared by every folder.

# Our own code is built with every warning as an error; third-party headers come in as SYSTEM.
function(hurtle_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # g++ 12 at -O3 reports string concatenations as overlapping copies (a known false positive).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# hurtle_library(NAME SOURCES a.cpp b.cpp DEPS other_lib ...)
function(hurtle_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  hurtle_warnings(${name})
endfunction()

# hurtle_test(NAME SOURCES a_test.cpp DEPS lib ...): one GoogleTest program, its cases run by CTest.
function(hurtle_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE HURTLE_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  hurtle_warnings(${name})
  # A case may take five minutes; the sanitizer build runs about ten times slower (the push-every-
  # vehicle-on-a-level cases take close to five minutes there on two processors).
  set(timeout 300)
  if(HURTLE_SANITIZE)
    set(timeout 900)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${timeout})
endfunction()

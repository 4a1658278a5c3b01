find_package(GTest REQUIRED)
include(GoogleTest)

# Every test executable is added to this target so that a sanitizer build can
# build the tests alone (`cmake --build . --target quill_all_tests`).
add_custom_target(quill_all_tests)

# quill_add_test(NAME SOURCES file... LIBS lib...)
# One GoogleTest executable; every test case becomes its own CTest test.
function(quill_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quill_test_support GTest::gtest GTest::gtest_main quill_options)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  add_dependencies(quill_all_tests ${name})
endfunction()

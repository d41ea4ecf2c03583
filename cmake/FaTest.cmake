# fa_add_test(<source.cpp> LIBS <targets...> [GUI] [CASES <prefixes...>] [SECONDS <s>])
#
# One test executable per test file, named after the file, linked against
# GoogleTest's main (or the project's Qt-aware main for GUI tests) and the
# given libraries. GUI tests run on Qt's offscreen platform so that they need
# no display. With CASES, each prefix of a test name is a ctest test of its
# own (<name>.<prefix>), so that long cases of one file run side by side.
# SECONDS is how long a slow test roughly takes, so that it starts early.
function(fa_add_test source)
  cmake_parse_arguments(ARG "GUI" "SECONDS" "LIBS;CASES" ${ARGN})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE fa_qt_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(tests ${name})
  if(ARG_CASES)
    set(tests "")
    foreach(case ${ARG_CASES})
      add_test(NAME ${name}.${case} COMMAND ${name} --gtest_filter=*.${case}*
               WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
      # A prefix that selects no test must not pass unnoticed.
      set_tests_properties(${name}.${case} PROPERTIES
        PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [1-9]"
        FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
      list(APPEND tests ${name}.${case})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  endif()
  set_tests_properties(${tests} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;FA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 300)
  # ctest starts the tests it expects to run longest first; a fresh build has
  # no timings of its own, so the slow tests say roughly how long they take.
  if(ARG_SECONDS)
    set_tests_properties(${tests} PROPERTIES COST ${ARG_SECONDS})
  endif()
endfunction()

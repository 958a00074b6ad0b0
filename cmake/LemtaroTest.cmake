find_package(Qt6 REQUIRED COMPONENTS Test)

# Every test program, and what it needs, without the program's run-only
# pieces: `cmake --build <dir> --target lemtaro_tests`.
if(NOT TARGET lemtaro_tests)
  add_custom_target(lemtaro_tests)
endif()

# lemtaro_add_test(NAME SOURCES a.cpp b.cpp LIBS Controller ...)
# Builds one Qt Test program into the program folder (so it finds the
# run-time folders) and registers it with ctest, headless.
#
# Every test has limits that only a hang reaches, each within the next, so
# that a hang is a failure that names what hung: a wait inside a test stops
# at two minutes (kWaitCapMs in tests/common/test_env.h) and names the wait;
# Qt Test ends a test function that runs for three minutes and names the
# function; ctest ends a test program that runs for four minutes and names
# the program. The slowest programs take about 20 to 35 s in the sanitizer
# build (tst_find_dialog, tst_chat_core), its slowest function about 17 s,
# so a busier machine that takes several times as long stays far below them.
function(lemtaro_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets ${T_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
  target_compile_definitions(${name} PRIVATE
    LEMTARO_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  add_dependencies(${name} runtime_files)
  add_dependencies(lemtaro_tests ${name})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${LEMTARO_BIN_DIR})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QTEST_FUNCTION_TIMEOUT=180000"
    TIMEOUT 240)
endfunction()

find_package(Qt6 REQUIRED COMPONENTS Test)

# lemtaro_add_test(NAME SOURCES a.cpp b.cpp LIBS Controller ...)
# Builds one Qt Test program into the program folder (so it finds the
# run-time folders) and registers it with ctest, headless.
function(lemtaro_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets ${T_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
  target_compile_definitions(${name} PRIVATE
    LEMTARO_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  add_dependencies(${name} runtime_files)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${LEMTARO_BIN_DIR})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    TIMEOUT 300)
endfunction()

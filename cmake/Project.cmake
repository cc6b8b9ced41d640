# yhckjx_add_test(NAME SOURCES file... LIBS lib...)
# One GoogleTest program, registered test by test with CTest. Every test runs under Qt's offscreen
# platform and sees where the ADO samples beside the checkout live (they may be absent).
include(GoogleTest)

set(YHCKJX_ADO_SAMPLES "${CMAKE_SOURCE_DIR}/../shared/samples/ado" CACHE PATH "Folder of record sets written by ADO")
set(YHCKJX_TEST_DATA "${CMAKE_SOURCE_DIR}/tests/data")

function(yhckjx_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    YHCKJX_ADO_SAMPLES="${YHCKJX_ADO_SAMPLES}"
    YHCKJX_TEST_DATA="${YHCKJX_TEST_DATA}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# yhckjx_add_bench(NAME SOURCES file... LIBS lib...)
function(yhckjx_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} bench_support benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_compile_definitions(${name} PRIVATE YHCKJX_TEST_DATA="${YHCKJX_TEST_DATA}")
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt, in name order.
function(yhckjx_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(dir ${child} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()

# veldra_test(<name> SOURCES <files...> LIBS <targets...> [TIMEOUT <s>])
# One GoogleTest executable registered as one CTest test.
function(veldra_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # Every test may use MPFR and GMP as exact or higher-precision oracles.
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main mpfr gmpxx gmp)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "VELDRA_SOURCE_DIR=${PROJECT_SOURCE_DIR};VELDRA_TESTDATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# veldra_tests(LIBS <targets...>)
# Every *_test.cc of the current folder becomes one test executable.
function(veldra_tests)
  cmake_parse_arguments(T "" "TIMEOUT" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cc)
  foreach(src IN LISTS tests)
    get_filename_component(base ${src} NAME_WE)
    veldra_test(${base} SOURCES ${src} LIBS ${T_LIBS} TIMEOUT ${T_TIMEOUT})
  endforeach()
endfunction()

# veldra_fuzzers(LIBS <targets...>)
# Every *_fuzz.cc of the current folder becomes one libFuzzer executable;
# its seed corpus is corpus/<name without _fuzz>/ beside it (scripts/fuzz).
function(veldra_fuzzers)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cc)
  foreach(src IN LISTS fuzzers)
    get_filename_component(base ${src} NAME_WE)
    add_executable(${base} ${src})
    target_link_libraries(${base} PRIVATE ${F_LIBS})
    target_link_options(${base} PRIVATE -fsanitize=fuzzer)
  endforeach()
endfunction()

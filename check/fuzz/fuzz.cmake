# The fuzz targets: libFuzzer entry points for the problem-string parser
# (problem), the wisdom import (wisdom) and the multi-precision reference
# (mp).  Included from check/CMakeLists.txt.
#
# In a build configured with VREK_FUZZ (clang), each becomes a libFuzzer
# program fuzz-TARGET-VARIANT, and the test of the same name runs it for
# VREK_FUZZ_SECONDS from its seed corpus (label "fuzz").  In every other
# build the same entry points make replay programs, and the tests
# fuzz-replay-TARGET-VARIANT run each one over its corpus, every crash ever
# found included.

set(VREK_FUZZ_TARGETS problem wisdom mp)
set(VREK_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VREK_FUZZ_SECONDS 60 CACHE STRING "Seconds each fuzz target runs in the test suite")

if(VREK_FUZZ)
  add_custom_target(vrek-fuzz)
endif()

foreach(v ${VREK_VARIANTS})
  if(NOT TARGET korrin2-${v})
    continue()
  endif()
  foreach(t ${VREK_FUZZ_TARGETS})
    set(sources ${VREK_FUZZ_DIR}/${t}_fuzz.cpp ${VREK_FUZZ_DIR}/fuzz_support.cpp)
    set(corpus ${VREK_FUZZ_DIR}/corpus/${t})
    if(VREK_FUZZ)
      set(name fuzz-${t}-${v})
      add_executable(${name} ${sources})
      target_link_options(${name} PRIVATE -fsanitize=fuzzer)
      add_dependencies(vrek-fuzz ${name})
      set(dict)
      if(EXISTS ${VREK_FUZZ_DIR}/${t}.dict)
        set(dict -DDICT=${VREK_FUZZ_DIR}/${t}.dict)
      endif()
      add_test(NAME ${name}
               COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}> -DSEEDS=${corpus}
                       -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/fuzz-work/${name} -DSECONDS=${VREK_FUZZ_SECONDS}
                       ${dict} -P ${VREK_FUZZ_DIR}/run_fuzz.cmake)
      math(EXPR limit "${VREK_FUZZ_SECONDS} + 300")
      set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT ${limit})
    else()
      set(name fuzz-replay-${t}-${v})
      add_executable(${name} ${sources} ${VREK_FUZZ_DIR}/replay_main.cpp)
      add_test(NAME ${name} COMMAND ${name} ${corpus})
    endif()
    target_link_libraries(${name} PRIVATE korrin2-${v} vrek-${v}-internal)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  endforeach()
endforeach()

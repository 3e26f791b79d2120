# vrek_add_variant(NAME SINGLE 0|1 ISA sse2|sse|none)
#
# One variant of the library and everything built on it: an archive
# vrek-NAME-LAYER of each layer of VREK_LAYERS (its sources in
# VREK_<layer>_SOURCES, VREK_<layer>_VECTOR_SOURCES and the generated
# VREK_<layer>_GENERATED_<set>_SOURCES), the static library vrek-NAME of
# the objects of all of them, the program bench-NAME, the unit tests of each layer
# check-NAME-LAYER and the micro-benchmarks benchmark-NAME.  SINGLE selects
# single precision; ISA the vector instruction set, none for a scalar build.
# The vector sources (hand-written and generated) join a layer only in a
# vector build, compiled as an object library of their own so that the
# instruction-set flag (-msse2, -msse) stays private to them.
function(vrek_add_variant name)
  cmake_parse_arguments(V "" "SINGLE;ISA" "" ${ARGN})
  set(simd 0)
  if(NOT V_ISA STREQUAL "none")
    set(simd 1)
  endif()
  set(defs VREK_SINGLE=${V_SINGLE} VREK_SIMD=${simd})

  # The layers' archives, and the objects of each, which make the library.
  set(lib vrek-${name})
  set(layers)
  set(lib_objects)
  foreach(layer ${VREK_LAYERS})
    set(target ${lib}-${layer})
    set(scalar ${VREK_${layer}_SOURCES} ${VREK_${layer}_GENERATED_SCALAR_SOURCES})
    set(vector)
    if(simd)
      set(vector ${VREK_${layer}_VECTOR_SOURCES} ${VREK_${layer}_GENERATED_VECTOR_SOURCES}
                 ${VREK_${layer}_GENERATED_${V_ISA}_SOURCES})
    endif()
    if(NOT scalar AND NOT vector)
      continue()
    endif()
    set(objects_${layer})
    if(vector)
      # x86-64 has SSE and SSE2 by default; the flag says which set the
      # vector files are written for, and nothing else is compiled with it.
      add_library(${target}-vector OBJECT ${vector})
      target_compile_definitions(${target}-vector PRIVATE ${defs})
      target_include_directories(${target}-vector PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
      target_link_libraries(${target}-vector PRIVATE Threads::Threads)
      target_compile_options(${target}-vector PRIVATE -m${V_ISA})
      if(TARGET vrek-generated)
        add_dependencies(${target}-vector vrek-generated)
      endif()
      list(APPEND objects_${layer} $<TARGET_OBJECTS:${target}-vector>)
    endif()
    add_library(${target} STATIC ${scalar} ${objects_${layer}})
    target_compile_definitions(${target} PRIVATE ${defs})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${target} PUBLIC Threads::Threads)
    if(TARGET vrek-generated)
      add_dependencies(${target} vrek-generated)
    endif()
    if(scalar)
      list(APPEND objects_${layer} $<TARGET_OBJECTS:${target}>)
    endif()
    list(APPEND layers ${layer})
    list(APPEND lib_objects ${objects_${layer}})
  endforeach()
  add_library(${lib} STATIC ${lib_objects})
  target_compile_definitions(${lib} PUBLIC ${defs})
  target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${lib} PUBLIC Threads::Threads)

  # The harness (korrin2/) and the hooks that join it to the library (tests/)
  # form a library of their own, so unit tests can reach them; main.cpp of
  # korrin2 makes the program.
  set(harness_sources ${VREK_BENCH_SOURCES})
  list(FILTER harness_sources EXCLUDE REGEX "/korrin2/main\\.cpp$")
  set(harness)
  if(harness_sources)
    set(harness korrin2-${name})
    add_library(${harness} STATIC ${harness_sources})
    target_link_libraries(${harness} PUBLIC ${lib})
    # bench reports the real compiler and flags of this variant, no fixed text
    # (the machine's paths left out).
    get_filename_component(cc_name ${CMAKE_CXX_COMPILER} NAME)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      set(cc_name g++)
    endif()
    string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
    get_directory_property(dir_options COMPILE_OPTIONS)
    list(FILTER dir_options EXCLUDE REGEX "^-fmacro-prefix-map=")
    set(cc_text "${cc_name} ${CMAKE_CXX_COMPILER_VERSION} ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}} -std=c++${CMAKE_CXX_STANDARD} ${dir_options}")
    if(simd)  # the text bench has always printed for both vector builds
      string(APPEND cc_text " -msse2")
    endif()
    string(REPLACE ";" " " cc_text "${cc_text}")
    string(REGEX REPLACE "  +" " " cc_text "${cc_text}")
    string(STRIP "${cc_text}" cc_text)
    target_compile_definitions(${harness} PRIVATE "VREK_BUILD_CC=\"${cc_text}\"")
  endif()
  if(EXISTS ${CMAKE_SOURCE_DIR}/korrin2/main.cpp)
    add_executable(bench-${name} ${CMAKE_SOURCE_DIR}/korrin2/main.cpp)
    target_link_libraries(bench-${name} PRIVATE ${harness} ${lib})
    set_target_properties(bench-${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  endif()

  # The unit tests: a program per layer (see VREK_CHECK_LAYERS), which
  # links that layer's objects and the archives of the layers it uses, or,
  # for the harness, the harness and the library.  They run as
  # VREK_CHECK_SHARDS ctest cases, each running a share of every program's
  # cases, so that ctest spreads them over the cores.
  set(programs)
  foreach(layer ${VREK_CHECK_LAYERS})
    if(NOT VREK_TESTS OR NOT VREK_CHECK_${layer}_SOURCES)
      continue()
    endif()
    set(program check-${name}-${layer})
    if(layer STREQUAL "harness")
      if(NOT harness)
        continue()
      endif()
      add_executable(${program} ${VREK_CHECK_${layer}_SOURCES})
      target_link_libraries(${program} PRIVATE ${harness} ${lib})
    else()
      add_executable(${program} ${VREK_CHECK_${layer}_SOURCES} ${objects_${layer}})
      set(links)
      foreach(used ${VREK_CHECK_${layer}_LINKS})
        if(used IN_LIST layers)
          list(APPEND links ${lib}-${used})
        endif()
      endforeach()
      target_compile_definitions(${program} PRIVATE ${defs})
      target_include_directories(${program} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
      target_link_libraries(${program} PRIVATE ${links} Threads::Threads)
      if(TARGET vrek-generated)
        add_dependencies(${program} vrek-generated)
      endif()
    endif()
    target_link_libraries(${program} PRIVATE GTest::gtest GTest::gtest_main)
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    list(APPEND programs $<TARGET_FILE:${program}>)
  endforeach()
  if(programs)
    string(REPLACE ";" "|" programs "${programs}")
    math(EXPR last "${VREK_CHECK_SHARDS} - 1")
    foreach(k RANGE ${last})
      add_test(NAME check-${name}-${k}
               COMMAND ${CMAKE_COMMAND} "-DPROGRAMS=${programs}" -P ${CMAKE_SOURCE_DIR}/check/run_shard.cmake)
      set_tests_properties(check-${name}-${k} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${VREK_CHECK_SHARDS};GTEST_SHARD_INDEX=${k}")
    endforeach()
  endif()

  if(VREK_TESTS AND VREK_BENCHMARK_SOURCES AND benchmark_FOUND)
    add_executable(benchmark-${name} ${VREK_BENCHMARK_SOURCES})
    target_link_libraries(benchmark-${name} PRIVATE ${lib} benchmark::benchmark benchmark::benchmark_main)
    set_target_properties(benchmark-${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  endif()
endfunction()

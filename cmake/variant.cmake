# vrek_add_variant(NAME SINGLE 0|1 ISA name|none)
#
# One variant of the library and everything built on it: the library
# vrek-NAME (alias vrek::NAME), the program bench-NAME, the unit tests of
# each layer check-NAME-LAYER and the micro-benchmarks benchmark-NAME.
# SINGLE selects single precision; ISA the vector instruction set, one of
# VREK_ISAS (the generator's target table), none for a scalar build.  Its
# sources see VREK_ISA set to the set's macro.  The library is made of its
# layers (VREK_LAYERS), each compiled from its sources (VREK_<layer>_SOURCES
# and the generated VREK_<layer>_GENERATED_SCALAR_SOURCES) as an object
# library vrek-NAME-LAYER-objects; the vector sources
# (VREK_<layer>_VECTOR_SOURCES and the generated vector sets) join a layer
# only in a vector build, compiled as an object library
# vrek-NAME-LAYER-vector of their own so that the set's compiler flag
# (-msse2, -msse) stays private to them.
#
# What a user of vrek-NAME sees is the public header alone (the include
# folder holding only vrek.h) and what linking needs.  The programs of this
# tree reach the library's internals as well: they link vrek-NAME-internal,
# which adds the source and generated folders and the precision and vector
# definitions.  In a shared build the library exports the public calls
# alone, so those programs link vrek-NAME-archive, a static archive of the
# same objects.  The unit tests link the layers they use, each a static
# archive vrek-NAME-LAYER of that layer's objects.
function(vrek_add_variant name)
  cmake_parse_arguments(V "" "SINGLE;ISA" "" ${ARGN})
  set(simd 0)
  if(NOT V_ISA STREQUAL "none")
    set(simd 1)
  endif()
  set(defs VREK_SINGLE=${V_SINGLE} VREK_SIMD=${simd} VREK_VERSION_NUMBER="${PROJECT_VERSION}")
  if(simd)
    list(APPEND defs VREK_ISA=${VREK_ISA_${V_ISA}_MACRO})
  endif()
  set(internal_dirs ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  set(pic ${VREK_PIC})
  if(BUILD_SHARED_LIBS)
    set(pic ON)
  endif()

  set(lib vrek-${name})
  # Each layer's objects and their archive.
  set(layers)
  set(objects)
  foreach(layer ${VREK_LAYERS})
    set(scalar ${VREK_${layer}_SOURCES} ${VREK_${layer}_GENERATED_SCALAR_SOURCES})
    set(vector)
    if(simd)
      set(vector ${VREK_${layer}_VECTOR_SOURCES} ${VREK_${layer}_GENERATED_VECTOR_SOURCES}
                 ${VREK_${layer}_GENERATED_${V_ISA}_SOURCES})
    endif()
    set(object_libs)
    if(scalar)
      add_library(${lib}-${layer}-objects OBJECT ${scalar})
      list(APPEND object_libs ${lib}-${layer}-objects)
    endif()
    if(vector)
      # x86-64 has SSE and SSE2 by default; the flag says which set the
      # vector files are written for, and nothing else is compiled with it.
      add_library(${lib}-${layer}-vector OBJECT ${vector})
      target_compile_options(${lib}-${layer}-vector PRIVATE ${VREK_ISA_${V_ISA}_FLAG})
      list(APPEND object_libs ${lib}-${layer}-vector)
    endif()
    if(NOT object_libs)
      continue()
    endif()
    set(objects_${layer})
    foreach(o ${object_libs})
      target_compile_definitions(${o} PRIVATE ${defs})
      target_include_directories(${o} PRIVATE ${internal_dirs})
      target_link_libraries(${o} PRIVATE Threads::Threads)
      set_target_properties(${o} PROPERTIES POSITION_INDEPENDENT_CODE ${pic})
      if(TARGET vrek-generated)
        add_dependencies(${o} vrek-generated)
      endif()
      list(APPEND objects_${layer} $<TARGET_OBJECTS:${o}>)
    endforeach()
    if(VREK_TESTS)
      add_library(${lib}-${layer} STATIC ${objects_${layer}})
      set_target_properties(${lib}-${layer} PROPERTIES LINKER_LANGUAGE CXX)
    endif()
    list(APPEND layers ${layer})
    list(APPEND objects ${objects_${layer}})
  endforeach()

  # The library: STATIC, or SHARED when BUILD_SHARED_LIBS is on.  What a
  # program linking the static library needs besides it (the C++ runtime
  # and libm for a program linked as C, the threads library) comes with it.
  add_library(${lib} ${objects})
  add_library(vrek::${name} ALIAS ${lib})
  set_target_properties(${lib} PROPERTIES LINKER_LANGUAGE CXX EXPORT_NAME ${name})
  target_include_directories(${lib} PUBLIC $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
                                           $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${lib} PRIVATE Threads::Threads ${VREK_RUNTIME_LIBS})
  set(tree_lib ${lib})
  if(BUILD_SHARED_LIBS)
    # A versioned soname; the version script keeps every symbol but the
    # public vrek_ and vrekf_ calls local.
    set_target_properties(${lib} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
                          LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/exports.map)
    target_link_options(${lib} PRIVATE "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map")
    set(tree_lib ${lib}-archive)
    add_library(${tree_lib} STATIC ${objects})
    set_target_properties(${tree_lib} PROPERTIES LINKER_LANGUAGE CXX)
    target_link_libraries(${tree_lib} PUBLIC Threads::Threads)
  endif()
  set(VREK_INSTALL_TARGETS ${VREK_INSTALL_TARGETS} ${lib} PARENT_SCOPE)

  add_library(${lib}-internal INTERFACE)
  target_compile_definitions(${lib}-internal INTERFACE ${defs})
  target_include_directories(${lib}-internal INTERFACE ${internal_dirs})
  target_link_libraries(${lib}-internal INTERFACE ${tree_lib} Threads::Threads)
  if(TARGET vrek-generated)
    add_dependencies(${lib}-internal vrek-generated)
  endif()

  # The harness (korrin2/) and the hooks that join it to the library (tests/)
  # form a library of their own, so unit tests can reach them; main.cpp of
  # korrin2 makes the program.
  set(harness_sources ${VREK_BENCH_SOURCES})
  list(FILTER harness_sources EXCLUDE REGEX "/korrin2/main\\.cpp$")
  set(harness)
  if(harness_sources)
    set(harness korrin2-${name})
    add_library(${harness} STATIC ${harness_sources})
    target_link_libraries(${harness} PUBLIC ${lib}-internal)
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
  if(VREK_BENCH AND EXISTS ${PROJECT_SOURCE_DIR}/korrin2/main.cpp)
    add_executable(bench-${name} ${PROJECT_SOURCE_DIR}/korrin2/main.cpp)
    target_link_libraries(bench-${name} PRIVATE ${harness} ${lib}-internal)
    set_target_properties(bench-${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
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
      target_link_libraries(${program} PRIVATE ${harness} ${lib}-internal)
    else()
      add_executable(${program} ${VREK_CHECK_${layer}_SOURCES} ${objects_${layer}})
      set(links)
      foreach(used ${VREK_CHECK_${layer}_LINKS})
        if(used IN_LIST layers)
          list(APPEND links ${lib}-${used})
        endif()
      endforeach()
      target_compile_definitions(${program} PRIVATE ${defs})
      target_include_directories(${program} PRIVATE ${internal_dirs})
      target_link_libraries(${program} PRIVATE ${links} Threads::Threads)
      if(TARGET vrek-generated)
        add_dependencies(${program} vrek-generated)
      endif()
    endif()
    target_link_libraries(${program} PRIVATE GTest::gtest GTest::gtest_main)
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    list(APPEND programs $<TARGET_FILE:${program}>)
  endforeach()
  if(programs)
    string(REPLACE ";" "|" programs "${programs}")
    math(EXPR last "${VREK_CHECK_SHARDS} - 1")
    foreach(k RANGE ${last})
      add_test(NAME check-${name}-${k}
               COMMAND ${CMAKE_COMMAND} "-DPROGRAMS=${programs}" -P ${PROJECT_SOURCE_DIR}/check/run_shard.cmake)
      set_tests_properties(check-${name}-${k} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${VREK_CHECK_SHARDS};GTEST_SHARD_INDEX=${k}")
    endforeach()
  endif()

  if(VREK_TESTS AND VREK_BENCHMARK_SOURCES AND benchmark_FOUND)
    add_executable(benchmark-${name} ${VREK_BENCHMARK_SOURCES})
    target_link_libraries(benchmark-${name} PRIVATE ${lib}-internal benchmark::benchmark benchmark::benchmark_main)
    set_target_properties(benchmark-${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  endif()
endfunction()

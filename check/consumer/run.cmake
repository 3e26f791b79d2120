# One step of the consumer tests (consumer.cmake), run with cmake -P.
#
# STEP=install: installs BUILD_TREE into a fresh PREFIX and checks the tree:
# the header alone in the include folder, no programs.
#
# STEP=build: configures the project SOURCE afresh in WORK (CONSUME package,
# pkg-config or subdirectory; the install in PREFIX, or VREK_SOURCE_DIR),
# builds it and runs PROGRAM, which must succeed.  With SHARED, the shared
# libraries of vrek built there must export the public calls alone and
# carry a versioned soname, and the consumer's shared object must need one
# of them.
cmake_minimum_required(VERSION 3.21)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${rc}): ${command}\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

if(STEP STREQUAL "install")
  file(REMOVE_RECURSE ${PREFIX})
  run(${CMAKE_COMMAND} --install ${BUILD_TREE} --prefix ${PREFIX})
  file(GLOB headers RELATIVE ${PREFIX}/include ${PREFIX}/include/*)
  if(NOT headers STREQUAL "vrek.h")
    message(FATAL_ERROR "the include folder holds ${headers}, not vrek.h alone")
  endif()
  if(EXISTS ${PREFIX}/bin)
    file(GLOB programs ${PREFIX}/bin/*)
    message(FATAL_ERROR "programs installed: ${programs}")
  endif()
  return()
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# The settings go through an initial cache, which keeps lists whole.
set(cache "set(CMAKE_BUILD_TYPE Release CACHE STRING \"\")\n")
string(APPEND cache "set(VREK_CONSUME ${CONSUME} CACHE STRING \"\")\n")
if(CONSUME STREQUAL "package")
  string(APPEND cache "set(CMAKE_PREFIX_PATH \"${PREFIX}\" CACHE PATH \"\")\n")
elseif(CONSUME STREQUAL "subdirectory")
  string(APPEND cache "set(VREK_SOURCE_DIR \"${VREK_SOURCE_DIR}\" CACHE PATH \"\")\n")
  string(APPEND cache "set(VREK_VARIANTS \"double-sse2;single-sse\" CACHE STRING \"\")\n")
  string(APPEND cache "set(CMAKE_CXX_COMPILER \"${CXX_COMPILER}\" CACHE FILEPATH \"\")\n")
  # Built into another project, the library needs neither test framework.
  string(APPEND cache "set(CMAKE_DISABLE_FIND_PACKAGE_GTest ON CACHE BOOL \"\")\n")
  string(APPEND cache "set(CMAKE_DISABLE_FIND_PACKAGE_benchmark ON CACHE BOOL \"\")\n")
  if(SHARED)
    string(APPEND cache "set(BUILD_SHARED_LIBS ON CACHE BOOL \"\")\n")
  endif()
endif()
if(SOURCE MATCHES "cxx$")
  string(APPEND cache "set(CMAKE_CXX_COMPILER \"${CXX_COMPILER}\" CACHE FILEPATH \"\")\n")
endif()
# A compiler cache, when this build has one, serves the consumers too.
if(LAUNCHER)
  string(APPEND cache "set(CMAKE_C_COMPILER_LAUNCHER \"${LAUNCHER}\" CACHE STRING \"\")\n")
  string(APPEND cache "set(CMAKE_CXX_COMPILER_LAUNCHER \"${LAUNCHER}\" CACHE STRING \"\")\n")
endif()
file(WRITE ${WORK}/init.cmake "${cache}")

run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${PKG_CONFIG_DIR}
    ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build -G ${GENERATOR} -C ${WORK}/init.cmake)
run(${CMAKE_COMMAND} --build ${WORK}/build --parallel 4)
run(${WORK}/build/${PROGRAM})
message(STATUS "${output}")

if(SHARED)
  file(GLOB_RECURSE libraries ${WORK}/build/vrek/libvrek-*.so.*)
  set(checked 0)
  foreach(lib ${libraries})
    if(IS_SYMLINK ${lib})
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    get_filename_component(name ${lib} NAME)
    string(REGEX REPLACE "\\.so\\..*$" ".so" base ${name})
    run(${OBJDUMP} -p ${lib})
    if(NOT output MATCHES "SONAME +${base}\\.[0-9]+\n")
      message(FATAL_ERROR "${name}: no versioned soname ${base}.N:\n${output}")
    endif()
    run(${NM} -D --defined-only ${lib})
    string(REGEX MATCHALL "[^\n]+" lines "${output}")
    set(public 0)
    foreach(line ${lines})
      if(NOT line MATCHES " (vrekf?_[A-Za-z0-9_]+)$")
        message(FATAL_ERROR "${name} exports more than the public calls: ${line}")
      endif()
      math(EXPR public "${public} + 1")
    endforeach()
    if(NOT output MATCHES " vrekf?_execute\n")
      message(FATAL_ERROR "${name} does not export its execute call:\n${output}")
    endif()
    message(STATUS "${name}: ${public} public symbols, nothing else")
  endforeach()
  if(NOT checked EQUAL 2)
    message(FATAL_ERROR "expected the two shared libraries of vrek, found: ${libraries}")
  endif()
  run(${OBJDUMP} -p ${WORK}/build/libvrek-consumer-checks.so)
  if(NOT output MATCHES "NEEDED +libvrek-double-sse2\\.so\\.[0-9]+\n"
     OR NOT output MATCHES "NEEDED +libvrek-single-sse\\.so\\.[0-9]+\n")
    message(FATAL_ERROR "the consumer's shared object does not need vrek's shared libraries:\n${output}")
  endif()
endif()

# vrek_consumer_link(TARGET): links TARGET with vrek::vrek and vrek::vrekf
# the way VREK_CONSUME says a user's project finds them: package
# (find_package, from an install), pkg-config (from an install, linked
# statically) or subdirectory (add_subdirectory of the source tree
# VREK_SOURCE_DIR).  Shared by the C and the C++ project.
set(VREK_CONSUME package CACHE STRING "How vrek is found: package, pkg-config or subdirectory")
set(VREK_SOURCE_DIR "" CACHE PATH "vrek's source tree, for VREK_CONSUME=subdirectory")

function(vrek_consumer_link target)
  if(VREK_CONSUME STREQUAL "package")
    find_package(vrek 3 CONFIG REQUIRED)
    target_link_libraries(${target} PRIVATE vrek::vrek vrek::vrekf)
  elseif(VREK_CONSUME STREQUAL "pkg-config")
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(VREK REQUIRED vrek vrekf)
    target_compile_options(${target} PRIVATE ${VREK_STATIC_CFLAGS})
    target_link_libraries(${target} PRIVATE ${VREK_STATIC_LDFLAGS})
    # An install outside the system's folders: shared libraries found there
    # at run time.
    pkg_get_variable(vrek_libdir vrek libdir)
    target_link_options(${target} PRIVATE "LINKER:-rpath,${vrek_libdir}")
  elseif(VREK_CONSUME STREQUAL "subdirectory")
    add_subdirectory(${VREK_SOURCE_DIR} vrek EXCLUDE_FROM_ALL)
    target_link_libraries(${target} PRIVATE vrek::vrek vrek::vrekf)
  else()
    message(FATAL_ERROR "VREK_CONSUME is package, pkg-config or subdirectory, not ${VREK_CONSUME}")
  endif()
endfunction()

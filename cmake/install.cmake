# The install rules, included from the top-level CMakeLists.txt when
# VREK_INSTALL is on: the public header, the libraries of the variants
# built, the CMake package (vrekConfig.cmake, its version file and the
# exported targets) and a pkg-config file for each variant and for each
# precision's default.  The bench programs and the tests are not installed.
include(CMakePackageConfigHelpers)

set(VREK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vrek)
set(VREK_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES ${PROJECT_SOURCE_DIR}/api/vrek.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS ${VREK_INSTALL_TARGETS} EXPORT vrekTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT vrekTargets NAMESPACE vrek:: DESTINATION ${VREK_CMAKE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/vrekConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/package/vrekConfig.cmake
                              INSTALL_DESTINATION ${VREK_CMAKE_DIR} NO_SET_AND_CHECK_MACRO)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/vrekConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/vrekConfig.cmake ${PROJECT_BINARY_DIR}/package/vrekConfigVersion.cmake
        DESTINATION ${VREK_CMAKE_DIR})

# pkg-config files, relocatable: the prefix is found from the file's own
# folder, so an install with --prefix or DESTDIR needs no other setting.
# Libs.private holds what linking a static library needs besides it
# (pkg-config --static).
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(VREK_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
  set(VREK_PC_LIBDIR ${CMAKE_INSTALL_LIBDIR})
else()
  file(RELATIVE_PATH up /prefix/${VREK_PKGCONFIG_DIR} /prefix)
  string(REGEX REPLACE "/$" "" up "${up}")
  set(VREK_PC_PREFIX "\${pcfiledir}/${up}")
  set(VREK_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(VREK_PC_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})
else()
  set(VREK_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
set(VREK_PC_PRIVATE)
foreach(l ${VREK_RUNTIME_LIBS})
  list(APPEND VREK_PC_PRIVATE -l${l})
endforeach()
if(CMAKE_USE_PTHREADS_INIT)
  list(APPEND VREK_PC_PRIVATE -pthread)
endif()
string(REPLACE ";" " " VREK_PC_PRIVATE "${VREK_PC_PRIVATE}")

foreach(isa ${VREK_ISAS})
  string(TOUPPER ${isa} isa_upper)
  set(vrek_what_${VREK_ISA_${isa}_PRECISION}-${isa} "${VREK_ISA_${isa}_PRECISION} precision, ${isa_upper} kernels")
endforeach()
set(vrek_what_single "single precision, scalar kernels")
set(vrek_what_double "double precision, scalar kernels")
set(pc_files)
foreach(v ${VREK_VARIANTS})
  list(APPEND pc_files vrek-${v} vrek-${v})
endforeach()
if(VREK_DEFAULT_double)
  list(APPEND pc_files vrek ${VREK_DEFAULT_double})
endif()
if(VREK_DEFAULT_single)
  list(APPEND pc_files vrekf ${VREK_DEFAULT_single})
endif()
while(pc_files)
  list(POP_FRONT pc_files VREK_PC_NAME VREK_PC_LIB)
  string(REGEX REPLACE "^vrek-" "" v ${VREK_PC_LIB})
  set(VREK_PC_WHAT ${vrek_what_${v}})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/vrek.pc.in ${PROJECT_BINARY_DIR}/package/${VREK_PC_NAME}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/package/${VREK_PC_NAME}.pc DESTINATION ${VREK_PKGCONFIG_DIR})
endwhile()

# The library as its users take it: a C and a C++ project of their own
# (check/consumer/c, check/consumer/cxx), each configured afresh and built
# (a) against an install of this build through find_package, (b) through
# pkg-config, (c) with add_subdirectory of the source tree, and run.  The
# C++ project links vrek into a shared object of its own: the position-
# independent static library in (a) and (b), the shared library in (c),
# whose exported symbols are checked to be the public calls alone.  The
# installs and builds land in consumer-work/.  Included from
# check/CMakeLists.txt; label "consumer".  Left out of the sanitizer and
# fuzz builds, whose libraries need the sanitizer runtime, and of builds
# without both precisions.

if(VREK_INSTALL AND VREK_DEFAULT_double AND VREK_DEFAULT_single
   AND NOT VREK_SANITIZE AND NOT VREK_SANITIZE_THREAD AND NOT VREK_FUZZ)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/consumer-work)
  set(prefix ${work}/prefix)
  set(run ${CMAKE_COMMAND} -DCMAKE_COMMAND=${CMAKE_COMMAND} -DGENERATOR=${CMAKE_GENERATOR}
          -DCXX_COMPILER=${CMAKE_CXX_COMPILER} -DLAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
          -DNM=${CMAKE_NM} -DOBJDUMP=${CMAKE_OBJDUMP} -DPREFIX=${prefix}
          -DPKG_CONFIG_DIR=${prefix}/${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  set(driver ${CMAKE_CURRENT_LIST_DIR}/run.cmake)

  add_test(NAME consumer-install
           COMMAND ${run} -DSTEP=install -DBUILD_TREE=${PROJECT_BINARY_DIR} -P ${driver})
  set_tests_properties(consumer-install PROPERTIES LABELS consumer FIXTURES_SETUP vrek-install)

  foreach(lang c cxx)
    foreach(how package pkg-config)
      add_test(NAME consumer-${how}-${lang}
               COMMAND ${run} -DSTEP=build -DCONSUME=${how} -DSOURCE=${CMAKE_CURRENT_LIST_DIR}/${lang}
                       -DWORK=${work}/${how}-${lang} -DPROGRAM=vrek-consumer-${lang} -P ${driver})
      set_tests_properties(consumer-${how}-${lang} PROPERTIES LABELS consumer FIXTURES_REQUIRED vrek-install
                           PROCESSORS 2 TIMEOUT 300)
    endforeach()
  endforeach()

  # add_subdirectory builds the library again: one variant of each
  # precision, static for the C program, shared for the C++ one.
  add_test(NAME consumer-subdirectory-c
           COMMAND ${run} -DSTEP=build -DCONSUME=subdirectory -DSOURCE=${CMAKE_CURRENT_LIST_DIR}/c
                   -DWORK=${work}/subdirectory-c -DPROGRAM=vrek-consumer-c -DVREK_SOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -P ${driver})
  add_test(NAME consumer-subdirectory-shared-cxx
           COMMAND ${run} -DSTEP=build -DCONSUME=subdirectory -DSOURCE=${CMAKE_CURRENT_LIST_DIR}/cxx
                   -DWORK=${work}/subdirectory-shared-cxx -DPROGRAM=vrek-consumer-cxx
                   -DVREK_SOURCE_DIR=${PROJECT_SOURCE_DIR} -DSHARED=ON -P ${driver})
  set_tests_properties(consumer-subdirectory-c consumer-subdirectory-shared-cxx PROPERTIES
                       LABELS consumer PROCESSORS 4 TIMEOUT 900)
endif()

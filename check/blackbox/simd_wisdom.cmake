# Wisdom across builds: a vector build's wisdom read by the scalar build of
# its precision, with vector kernels in it and without (nosimd).  Included
# from check/CMakeLists.txt; needs both programs of a pair.
foreach(pair "double-sse2;double" "single-sse;single")
  list(GET pair 0 vector)
  list(GET pair 1 scalar)
  if(NOT TARGET bench-${vector} OR NOT TARGET bench-${scalar})
    continue()
  endif()
  foreach(c "vector-names-refused;1;-o,wisdom,-t,0.01,64,b64,16" "scalar-names-read;0;-o,nosimd,-o,wisdom,-t,0.01,64,b64,16")
    list(GET c 0 name)
    list(GET c 1 names)
    list(GET c 2 args)
    add_test(NAME wisdom-${vector}-to-${scalar}-${name}
             COMMAND ${CMAKE_COMMAND} -DVECTOR=$<TARGET_FILE:bench-${vector}> -DSCALAR=$<TARGET_FILE:bench-${scalar}>
                     "-DWRITE_ARGS=${args}" -DNAMES=${names}
                     -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/wisdom-work/${vector}-${name}
                     -P ${CMAKE_CURRENT_LIST_DIR}/simd_wisdom_run.cmake)
  endforeach()
endforeach()

# The random-problem sweep (sweep.cpp): VREK_SWEEP_CASES problems drawn from
# a fixed seed and verified in each program, one test per program.  A
# longer run: configure with -DVREK_SWEEP_CASES=N, or run vrek-sweep by hand
# (vrek-sweep --cases N --seed S bench-...).  Included from
# check/CMakeLists.txt.

set(VREK_SWEEP_CASES 300 CACHE STRING "Random problems the sweep verifies in each program")

add_executable(vrek-sweep ${CMAKE_CURRENT_LIST_DIR}/sweep.cpp)
set_target_properties(vrek-sweep PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

vrek_case(sweep "" COMMAND vrek-sweep --cases ${VREK_SWEEP_CASES} --seed 16 @BENCH@ TIMEOUT 1500)

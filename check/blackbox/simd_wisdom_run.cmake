# Wisdom written by a vector build, read by the scalar build of the same
# precision: refused exactly when it names a vector kernel, which the scalar
# build does not register.  Called as cmake -D...=... -P with
#   VECTOR, SCALAR  the two bench programs
#   WRITE_ARGS      the vector program's arguments, separated by commas
#   NAMES           1 when the written wisdom must name vector kernels, else 0
#   WORKDIR         a fresh working directory (wis.dat lives there)

cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
string(REPLACE "," ";" write_args "${WRITE_ARGS}")

execute_process(COMMAND "${VECTOR}" ${write_args} WORKING_DIRECTORY "${WORKDIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT EXISTS "${WORKDIR}/wis.dat")
  message(FATAL_ERROR "${VECTOR} ${write_args}: status ${rc}\n${out}${err}")
endif()
file(READ "${WORKDIR}/wis.dat" wisdom)
set(names 0)
if(wisdom MATCHES "_codelet_[a-z0-9]+[fb]v_[0-9]+ ")
  set(names 1)
endif()
if(NOT names EQUAL NAMES)
  message(FATAL_ERROR "the wisdom written by ${VECTOR} ${write_args} names vector kernels: ${names}, expected ${NAMES}\n${wisdom}")
endif()

execute_process(COMMAND "${SCALAR}" -o wisdom -t 0.01 16 WORKING_DIRECTORY "${WORKDIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(want "")
if(NAMES)
  set(want "bench: ERROR reading wisdom\n")
endif()
if(NOT rc EQUAL 0 OR NOT err STREQUAL want)
  message(FATAL_ERROR "${SCALAR} reading\n${wisdom}\nstatus ${rc}, stderr:\n${err}\nexpected:\n${want}")
endif()

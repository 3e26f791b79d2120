// The steps of the vector availability check that do not depend on the
// instruction set: the processor feature query, the trial of one
// instruction under a SIGILL handler, and the run-once logic that joins
// them.  have_simd (simd/simd.cpp) is these with the feature bit and the
// trial instruction of the build's vocabulary; the steps are open here so
// that tests can run them with a fake feature word and a trial that traps.
#ifndef VREK_SIMD_CHECK_H
#define VREK_SIMD_CHECK_H

#include <cstdint>

#include "kernel/precision.h"

namespace VREK_NS {

// What a check keeps: whether it has run, and its answer (0 or 1).
struct simd_check_state {
  int has_run = 0;
  int answer = 0;
};

// EDX of processor feature leaf 1; 0 when the processor has no leaf 1.
std::uint32_t cpu_feature_word();

// Runs trial with sigill_handler installed for SIGILL: 1 when the trial
// returned, 0 when it raised SIGILL (the handler jumps back here).  The
// handler that was installed before is back in place on both paths.  The
// trial must hold no object with a destructor: a trap leaves it by a jump.
int sigill_probe(void (*trial)());
// Resumes the running sigill_probe; never returns.
[[noreturn]] void sigill_handler(int signo);

// The cached answer once *state has run; otherwise asks feature_word() for
// bit `bit`, runs probe() only when the bit is set, and caches and
// returns the answer: 1 when the bit is set and probe() returned nonzero.
int simd_check(simd_check_state *state, std::uint32_t (*feature_word)(), int bit, int (*probe)());

// The line that the check's assertion on the sign mask reports, in both
// modules.  The assertion's text is fixed, module and line included, and
// callers match it; so this is not the line of the call in the source,
// and it must not follow that line when the file changes.
constexpr int sign_mask_assertion_line = 82;

}  // namespace VREK_NS

#endif

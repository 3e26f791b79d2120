// The availability check's steps on Linux x86-64: CPUID through the
// compiler's <cpuid.h>, the trial instruction under a SIGILL handler
// installed with sigaction and left by siglongjmp.  sigsetjmp saves the
// signal mask, so SIGILL is unblocked again after the jump.
#include "simd/check.h"

#include <cpuid.h>
#include <csetjmp>
#include <csignal>

namespace VREK_NS {

namespace {
// The jump buffer of the running probe.  Probes run while planning, one at
// a time.
sigjmp_buf probe_jump;
}  // namespace

std::uint32_t cpu_feature_word() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return 0;
  return edx;
}

void sigill_handler(int) { siglongjmp(probe_jump, 1); }

int sigill_probe(void (*trial)()) {
  struct sigaction handler = {}, previous = {};
  handler.sa_handler = sigill_handler;
  sigemptyset(&handler.sa_mask);
  // Without the handler a trap would end the process: run no trial then.
  if (sigaction(SIGILL, &handler, &previous) != 0) return 0;
  if (sigsetjmp(probe_jump, 1) == 0) {
    trial();
    sigaction(SIGILL, &previous, nullptr);
    return 1;
  }
  sigaction(SIGILL, &previous, nullptr);
  return 0;
}

int simd_check(simd_check_state *state, std::uint32_t (*feature_word)(), int bit, int (*probe)()) {
  if (state->has_run) return state->answer;
  int answer = 0;
  if ((feature_word() >> bit) & 1u) answer = probe() ? 1 : 0;
  state->answer = answer;
  state->has_run = 1;
  return answer;
}

}  // namespace VREK_NS

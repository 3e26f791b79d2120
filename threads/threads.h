// The library's one parallel primitive, the thread loop, and the switches
// that make the threaded solvers exist: the codelet hooks and the threaded
// solver table.
#ifndef VREK_THREADS_THREADS_H
#define VREK_THREADS_THREADS_H

#include "kernel/codelet.h"
#include "kernel/kernel.h"

namespace VREK_NS {

// One block of a thread loop.
struct loop_chunk {
  int min;      // first index of the block
  int max;      // one past its last index
  int thr_num;  // the block's number, 0 for the first
  void *data;   // the caller's work record, the same for every block
};

// Runs one block; the result is ignored.
using loop_worker = int (*)(loop_chunk *chunk);

// Cuts [0, loopmax) into blocks of ceil(loopmax / nthr) indices, hands
// every block but the last to a worker thread and runs the last in the
// calling thread, and returns when all have run; every index is processed
// exactly once.  A block for which no thread can be started, or that its
// worker has not begun by the time the calling thread is done with its
// own, runs in the calling thread.  nthr >= 1.  Safe to call from a worker
// and from several threads at once: the workers serve the loops of the
// thread that started them (threads/thread_pool.h).
void threads_run_loop(int loopmax, int nthr, loop_worker worker, void *data);

// Switch the threaded Cooley-Tukey solvers on for planners configured from
// now on (fills the three codelet hooks); returns 0.
int threads_hooks_set();
// Empties the three codelet hooks.
void threads_hooks_clear();
// Registers the threaded vector-loop solvers with the planner.
void threaded_solvers_register(planner *plnr);

// Entries of the threaded solver table: the threaded vector loops of each
// kind, preferences 1 (id 0) and -1 (id 1).
void VREK_X(dft_thr_vrank_geq1_register)(planner *plnr);
void VREK_X(rdft_thr_vrank_geq1_register)(planner *plnr);
void VREK_X(rdft2_thr_vrank_geq1_register)(planner *plnr);

// The threaded Cooley-Tukey solvers of a twiddle codelet, and the hooks
// that register them beside their plain twins: dft-dit-thr for the complex
// codelets, rdft-dit-thr for the halfcomplex forward ones (hf, hf2) and
// rdft-dif-thr for the backward ones (hb).
solver *dft_dit_thr_solver_create(dft_twiddle_codelet k, const dft_twiddle_desc *desc);
void dft_dit_thr_hook(planner *plnr, dft_twiddle_codelet k, const dft_twiddle_desc *desc);
solver *rdft_dit_thr_solver_create(rdft_twiddle_codelet k, const rdft_twiddle_desc *desc);
void rdft_dit_thr_hook(planner *plnr, rdft_twiddle_codelet k, const rdft_twiddle_desc *desc);
solver *rdft_dif_thr_solver_create(rdft_twiddle_codelet k, const rdft_twiddle_desc *desc);
void rdft_dif_thr_hook(planner *plnr, rdft_twiddle_codelet k, const rdft_twiddle_desc *desc);

}  // namespace VREK_NS

#endif

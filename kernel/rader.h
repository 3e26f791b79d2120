// Shared tables of the prime-size (Rader) solvers: reference-counted,
// process-wide lists of tables keyed by three ints, one list per kind of
// table, and the transformed omega table of the complex Rader convolution,
// which complex and real-data Rader plans share.
#ifndef VREK_KERNEL_RADER_H
#define VREK_KERNEL_RADER_H

#include <cstdint>

#include "kernel/kernel.h"
#include "kernel/shared_table.h"

namespace VREK_NS {

struct rader_table_entry {
  int k1, k2, k3;           ///< the key; its meaning is up to the list's user
  real *W;                  ///< the table, owned by the entry
  int refcount;             ///< holders
  rader_table_entry *next;  ///< next entry of the same list, older
};

// x^k mod p for k = 0 .. count - 1 (64-bit products): the order in which
// a Rader step reads its inputs, built when its plan wakes so that the
// applies only look it up.
inline kernel_array<int> powers_mod(int x, int count, int p) {
  kernel_array<int> t(kernel_new_array<int>(static_cast<std::size_t>(count)));
  std::int64_t h = 1;
  for (int k = 0; k < count; ++k, h = h * x % p) t[k] = static_cast<int>(h);
  return t;
}

// One list of tables (empty at start).
using rader_table_list = shared_table_cache<rader_table_entry>;

// Pushes a new entry with one reference at the head; the list takes W over.
void rader_table_insert(int k1, int k2, int k3, real *W, rader_table_list *list);
// The newest entry with this key gains a reference and its table is
// returned; null when none matches.
real *rader_table_find(int k1, int k2, int k3, rader_table_list *list);
// Drops a reference to the entry holding W, freeing W and the entry at the
// last one.  Null, or a W that no entry holds, does nothing.
void rader_table_release(const real *W, rader_table_list *list);

// Runs the omega child in place on the n - 1 interleaved complex values at
// W (real parts at W, imaginary parts at W + 1).  The kind that planned the
// child knows how its plans run on arrays.
using rader_omega_transform = void (*)(plan *child, real *W);

// The transformed omega table of the complex Rader convolution for the
// prime n and the inverse root ginv: n - 1 interleaved complex values, value
// k = (cos, -sin)(2 pi ginv^k / n) / (n - 1), transformed in place by child
// (a transform of size n - 1 planned in place on an interleaved array),
// which is woken around the transform.  From the process-wide omega list
// when it holds the key (one more reference), else built and cached.
real *rader_omega_acquire(plan *child, rader_omega_transform transform, int n, int ginv);
// Drops the holder's reference on the omega list; the holder becomes null.
void rader_omega_release(real **holder);

// The lists of the real-data Rader steps: the column twiddles of the
// halfcomplex Rader steps, keyed (m, r, g), and the convolution tables of
// the Hartley Rader step, keyed (n, n, ginv).
extern rader_table_list rader_halfcomplex_twiddles;
extern rader_table_list rader_hartley_omegas;

}  // namespace VREK_NS

#endif

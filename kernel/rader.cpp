// The Rader table lists and the complex omega table.
#include <cstdint>

#include "kernel/kernel.h"
#include "kernel/rader.h"
#include "kernel/trig.h"

namespace VREK_NS {

namespace {

// Complex omega tables, keyed (n, n, ginv).
rader_table_list omegas;

}  // namespace

rader_table_list rader_halfcomplex_twiddles;
rader_table_list rader_hartley_omegas;

void rader_table_insert(int k1, int k2, int k3, real *W, rader_table_list *list) {
  rader_table_entry key = {};
  key.k1 = k1;
  key.k2 = k2;
  key.k3 = k3;
  list->insert(key, W);
}

real *rader_table_find(int k1, int k2, int k3, rader_table_list *list) {
  const rader_table_entry *e = list->acquire(
      [=](const rader_table_entry &t) { return t.k1 == k1 && t.k2 == k2 && t.k3 == k3; });
  return e ? e->W : nullptr;
}

void rader_table_release(const real *W, rader_table_list *list) {
  if (!W) return;
  if (rader_table_entry *e = list->find([=](const rader_table_entry &t) { return t.W == W; }))
    list->release(e);
}

real *rader_omega_acquire(plan *child, rader_omega_transform transform, int n, int ginv) {
  if (real *W = rader_table_find(n, n, ginv, &omegas)) return W;

  real *W = kernel_new_array<real>(2 * static_cast<std::size_t>(n - 1));
  const double scale = n - 1;
  std::int64_t c = 1;  // ginv^k mod n
  for (int k = 0; k < n - 1; ++k) {
    W[2 * k] = static_cast<real>(cos2pi(static_cast<int>(c), n) / scale);
    W[2 * k + 1] = static_cast<real>(-sin2pi(static_cast<int>(c), n) / scale);
    c = ginv * c % n;
  }

  // Waking the child may take omega tables of its own: no position in the
  // list is held across it.
  plan_awake(child, 1);
  transform(child, W);
  plan_awake(child, 0);

  rader_table_insert(n, n, ginv, W, &omegas);
  return W;
}

void rader_omega_release(real **holder) {
  rader_table_release(*holder, &omegas);
  *holder = nullptr;
}

}  // namespace VREK_NS

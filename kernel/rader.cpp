#include "kernel/kernel.h"
#include "kernel/rader.h"

namespace X(core) {

void rader_table_insert(int k1, int k2, int k3, real *W, rader_table_list *list) {
  rader_table_entry *e = kernel_new_array<rader_table_entry>(1);
  e->k1 = k1;
  e->k2 = k2;
  e->k3 = k3;
  e->W = W;
  e->refcount = 1;
  e->next = *list;
  *list = e;
}

real *rader_table_find(int k1, int k2, int k3, rader_table_list *list) {
  for (rader_table_entry *e = *list; e; e = e->next) {
    if (e->k1 == k1 && e->k2 == k2 && e->k3 == k3) {
      ++e->refcount;
      return e->W;
    }
  }
  return nullptr;
}

void rader_table_release(const real *W, rader_table_list *list) {
  if (!W) return;
  rader_table_entry **link = list;
  while (*link && (*link)->W != W) link = &(*link)->next;
  rader_table_entry *e = *link;
  if (!e) return;
  if (--e->refcount > 0) return;
  *link = e->next;
  kernel_free(e->W);
  kernel_free(e);
}

}  // namespace X(core)

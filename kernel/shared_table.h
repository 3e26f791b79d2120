// The process-wide caches of precomputed tables (twiddle tables, Rader
// tables): a singly linked list of reference-counted entries, newest first.
// An entry record is plain data with at least
//   real *W;      the table, from the library allocator, owned by the entry
//   int refcount; its holders
//   Entry *next;  the next entry, older
// and whatever key its user matches on.  Entries and tables are built and
// dropped only while plans wake and sleep, in one thread; no lock is taken.
#ifndef VREK_KERNEL_SHARED_TABLE_H
#define VREK_KERNEL_SHARED_TABLE_H

#include "kernel/kernel.h"

namespace VREK_NS {

template <typename Entry>
class shared_table_cache {
 public:
  constexpr shared_table_cache() = default;
  shared_table_cache(const shared_table_cache &) = delete;
  shared_table_cache &operator=(const shared_table_cache &) = delete;

  // The newest entry that match accepts, or null; no reference is taken.
  template <typename Match>
  Entry *find(Match match) const {
    for (Entry *e = head_; e; e = e->next)
      if (match(*e)) return e;
    return nullptr;
  }

  // The newest entry that match accepts, with one more reference; null when
  // none does.
  template <typename Match>
  Entry *acquire(Match match) {
    Entry *e = find(match);
    if (e) ++e->refcount;
    return e;
  }

  // A new entry with the key fields of `key` and the table W, holding one
  // reference, pushed at the head.  The cache takes W over.
  Entry *insert(const Entry &key, real *W) {
    Entry *e = kernel_new_array<Entry>(1);
    *e = key;
    e->W = W;
    e->refcount = 1;
    e->next = head_;
    head_ = e;
    return e;
  }

  // Drops one reference; the last unlinks the entry and frees it and its
  // table.  The entry must be in this cache.
  void release(Entry *e) {
    if (--e->refcount > 0) return;
    Entry **link = &head_;
    while (*link && *link != e) link = &(*link)->next;
    // An entry that is not in the cache was released once too often.
    VREK_ASSERT(*link == e);
    *link = e->next;
    kernel_free(e->W);
    kernel_free(e);
  }

  Entry *head() const { return head_; }

 private:
  Entry *head_ = nullptr;
};

}  // namespace VREK_NS

#endif

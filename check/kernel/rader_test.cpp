#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kernel/kernel.h"
#include "kernel/primes.h"
#include "kernel/rader.h"

using namespace VREK_NS;

// ------------------------------------------------------------- table lists

namespace {

real *table(real first) {
  real *W = kernel_new_array<real>(2);
  W[0] = first;
  W[1] = 0;
  return W;
}

int length(const rader_table_list &l) {
  int k = 0;
  for (const rader_table_entry *e = l.head(); e; e = e->next) ++k;
  return k;
}

}  // namespace

TEST(RaderTables, ListsWithEqualKeysStaySeparate) {
  rader_table_list a, b;
  real *wa = table(1), *wb = table(2);
  rader_table_insert(17, 17, 6, wa, &a);
  rader_table_insert(17, 17, 6, wb, &b);
  EXPECT_EQ(rader_table_find(17, 17, 6, &a), wa);
  EXPECT_EQ(rader_table_find(17, 17, 6, &b), wb);
  EXPECT_EQ(a.head()->refcount, 2);
  EXPECT_EQ(b.head()->refcount, 2);
  // A table of one list released on the other: nothing happens.
  rader_table_release(wa, &b);
  EXPECT_EQ(b.head()->refcount, 2);
  for (int k = 0; k < 2; ++k) {
    rader_table_release(wa, &a);
    rader_table_release(wb, &b);
  }
  EXPECT_EQ(a.head(), nullptr);
  EXPECT_EQ(b.head(), nullptr);
}

TEST(RaderTables, FindMatchesAllThreeKeysNewestFirst) {
  rader_table_list l;
  real *old_w = table(1), *w = table(2), *other = table(3);
  rader_table_insert(5, 4, 3, old_w, &l);
  rader_table_insert(5, 4, 9, other, &l);
  rader_table_insert(5, 4, 3, w, &l);
  EXPECT_EQ(rader_table_find(5, 4, 3, &l), w);
  EXPECT_EQ(rader_table_find(5, 4, 9, &l), other);
  EXPECT_EQ(rader_table_find(4, 4, 3, &l), nullptr);
  EXPECT_EQ(rader_table_find(5, 5, 3, &l), nullptr);
  EXPECT_EQ(rader_table_find(5, 4, 4, &l), nullptr);
  ASSERT_EQ(length(l), 3);

  // Release frees at the last reference only, and unlinks from anywhere.
  rader_table_release(other, &l);
  EXPECT_EQ(length(l), 3);
  rader_table_release(other, &l);
  EXPECT_EQ(length(l), 2);
  rader_table_release(nullptr, &l);
  real unknown[2] = {0, 0};
  rader_table_release(unknown, &l);
  EXPECT_EQ(length(l), 2);
  rader_table_release(old_w, &l);
  EXPECT_EQ(l.head()->W, w);
  EXPECT_EQ(l.head()->next, nullptr);
  rader_table_release(w, &l);  // one reference from find remains
  EXPECT_EQ(length(l), 1);
  rader_table_release(w, &l);
  EXPECT_EQ(l.head(), nullptr);
}

// ------------------------------------------------------------ omega tables

namespace {

// A stand-in for the size n - 1 child: a plan of no kind that doubles the
// table in place, and records how it was run.
struct doubling_plan : plan {
  void solve(const problem *) override {}
  void print(printer *) const override {}

  void do_awake(int flag) override {
    // A nested Rader child takes its own omega table while waking.
    if (nested) {
      if (flag)
        nested_W = rader_omega_acquire(nested, transform, nested_n, nested_ginv);
      else
        rader_omega_release(&nested_W);
    }
  }

  static void transform(plan *p, real *W) {
    doubling_plan *d = static_cast<doubling_plan *>(p);
    ++d->applies;
    d->awake_during_apply = d->awake_count > 0;
    for (int k = 0; k < 2 * d->len; ++k) W[k] *= 2;
  }

  int len = 0;
  int applies = 0;
  bool awake_during_apply = false;
  doubling_plan *nested = nullptr;
  int nested_n = 0, nested_ginv = 0;
  real *nested_W = nullptr;
};

real *acquire(doubling_plan *child, int n, int ginv) {
  return rader_omega_acquire(child, doubling_plan::transform, n, ginv);
}

}  // namespace

TEST(RaderOmega, ValuesAreTheChildsTransformOfThePermutedRoots) {
  const double tol = 4 * std::numeric_limits<real>::epsilon();
  for (int n : {2, 3, 5, 17, 97}) {
    const int g = primitive_root(n), ginv = power_mod(g, n - 2, n);
    doubling_plan child;
    child.len = n - 1;
    real *W = acquire(&child, n, ginv);
    EXPECT_EQ(child.applies, 1);
    EXPECT_TRUE(child.awake_during_apply);
    EXPECT_EQ(child.awake_count, 0);
    long long c = 1;
    for (int k = 0; k < n - 1; ++k, c = c * ginv % n) {
      const long double a = 6.283185307179586476925286766559L * c / n;
      EXPECT_NEAR(W[2 * k], 2 * std::cos(a) / (n - 1), tol) << n << " value " << k;
      EXPECT_NEAR(W[2 * k + 1], -2 * std::sin(a) / (n - 1), tol) << n << " value " << k;
    }
    rader_omega_release(&W);
    EXPECT_EQ(W, nullptr);
  }
}

TEST(RaderOmega, SizeTwoIsMinusOne) {
  doubling_plan child;
  child.len = 1;
  real *W = acquire(&child, 2, 1);
  EXPECT_EQ(W[0], -2);  // (-1, 0) before the child's doubling
  EXPECT_EQ(W[1], 0);
  rader_omega_release(&W);
}

TEST(RaderOmega, SharedByKeyBuiltOnceFreedAtTheLastRelease) {
  doubling_plan child;
  child.len = 16;
  real *a = acquire(&child, 17, 6);
  real *b = acquire(&child, 17, 6);
  EXPECT_EQ(a, b);
  EXPECT_EQ(child.applies, 1);
  // ginv is part of the key.
  real *other = acquire(&child, 17, 3);
  EXPECT_NE(other, a);
  EXPECT_EQ(child.applies, 2);
  rader_omega_release(&other);

  rader_omega_release(&a);
  real *c = acquire(&child, 17, 6);  // still cached
  EXPECT_EQ(c, b);
  EXPECT_EQ(child.applies, 2);
  rader_omega_release(&b);
  rader_omega_release(&c);
  real *d = acquire(&child, 17, 6);  // gone: built again
  EXPECT_EQ(child.applies, 3);
  rader_omega_release(&d);
  real *none = nullptr;
  rader_omega_release(&none);
}

TEST(RaderOmega, ChildMayTakeOmegaTablesWhileWaking) {
  // n = 11: the size-10 child holds the table of its own prime factor 5.
  doubling_plan inner, outer;
  inner.len = 4;
  outer.len = 10;
  outer.nested = &inner;
  outer.nested_n = 5;
  outer.nested_ginv = 3;
  real *W = acquire(&outer, 11, 6);
  EXPECT_EQ(inner.applies, 1);
  EXPECT_EQ(outer.nested_W, nullptr);  // released again when the child slept
  real *again = acquire(&outer, 11, 6);
  EXPECT_EQ(again, W);
  EXPECT_EQ(outer.applies, 1);
  rader_omega_release(&W);
  rader_omega_release(&again);
  // Both tables are gone: building them again runs both children.
  W = acquire(&outer, 11, 6);
  EXPECT_EQ(outer.applies, 2);
  EXPECT_EQ(inner.applies, 2);
  rader_omega_release(&W);
}

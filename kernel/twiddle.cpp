// Twiddle tables built from programs, cached process-wide in one list
// (newest first) and shared by reference count.
#include "kernel/kernel.h"
#include "kernel/shared_table.h"
#include "kernel/trig.h"
#include "kernel/twiddle.h"

namespace VREK_NS {

// Indexed directly by a step's op, so the order has to follow twop_cos = 0, twop_sin = 1 and
// twop_zero = 2.
double (*const twiddle_value_functions[3])(int, int) = {cos2pi, sin2pi, trig_zero};

namespace {

shared_table_cache<twiddle_table> twiddles;

// The program's column step: the v of its twop_next step.
int column_step(twiddle_program p) {
  while (p->op != twop_next) ++p;
  return p->v;
}

bool programs_equal(twiddle_program a, twiddle_program b) {
  if (a == b) return true;
  // The ops are compared before the end test, so both programs reach twop_next together and
  // neither is read past its end. The final step's v counts too, since it sets the column spacing.
  for (;; ++a, ++b) {
    if (a->op != b->op || a->v != b->v || a->i != b->i) return false;
    if (a->op == twop_next) return true;
  }
}

real *twiddle_compute(twiddle_program program, int n, int r, int m) {
  const int v = column_step(program);
  VREK_ASSERT(v >= 1);
  const int L = twiddle_length(r, program);
  // One column of L reals for every j = 0, v, 2v, ... below m, also when m
  // is not a multiple of v.
  const int columns = (m + v - 1) / v;
  // With m = 10 and v = 4, columns is 13 / 4 = 3, for j = 0, 4 and 8. A negative m is clamped to
  // an empty table, and the loop below then writes nothing.
  real *W = kernel_new_array<real>(static_cast<std::size_t>(L) *
                                   static_cast<std::size_t>(imax(columns, 0)));
  // w runs on through the columns without being reset, so each step must write exactly the number
  // of reals twiddle_length counts for it.
  real *w = W;
  for (int j = 0; j < m; j += v) {
    for (twiddle_program p = program; p->op != twop_next; ++p) {
      switch (p->op) {
        case twop_all_powers:
          for (int k = 1; k < r; ++k) {
            *w++ = static_cast<real>(cos2pi(k * (j + p->v), n));
            *w++ = static_cast<real>(sin2pi(k * (j + p->v), n));
          }
          break;
        case twop_block_conj:
          // The step's own v plays no part here: with r = 4, column j = 2 covers k = 8 to 11.
          for (int k = r * j; k < r * j + r; ++k) {
            *w++ = static_cast<real>(cos2pi(k, n));
            *w++ = static_cast<real>(-sin2pi(k, n));
          }
          break;
        default:
          VREK_ASSERT(p->op < 3);
          *w++ = static_cast<real>(twiddle_value_functions[p->op](p->i * (j + p->v), n));
          break;
      }
    }
  }
  return W;
}

}  // namespace

// Must stay in step with the switch in twiddle_compute, because it sizes the allocation. The
// clamps match loops that run zero times, as twop_all_powers does for r = 1.
int twiddle_length(int r, twiddle_program program) {
  int L = 0;
  for (twiddle_program p = program; p->op != twop_next; ++p) {
    switch (p->op) {
      case twop_all_powers:
        L += imax(2 * r - 2, 0);
        break;
      case twop_block_conj:
        L += imax(2 * r, 0);
        break;
      default:
        L += 1;
        break;
    }
  }
  return L;
}

int twiddle_table_match(const twiddle_table *rec, twiddle_program program, int n, int r, int m) {
  // A column's reals do not depend on m, so a table built for m = 16 also serves m = 10, but not m
  // = 20.
  return rec->n == n && rec->r == r && rec->m >= m && programs_equal(rec->program, program);
}

void twiddle_acquire(twiddle_table **holder, twiddle_program program, int n, int r, int m) {
  if (*holder) return;
  *holder = twiddles.acquire(
      [&](const twiddle_table &t) { return twiddle_table_match(&t, program, n, r, m) != 0; });
  if (*holder) return;
  twiddle_table key = {};
  key.n = n;
  key.r = r;
  key.m = m;
  // Later lookups read the steps through this pointer, so the program must outlive the record.
  key.program = program;
  *holder = twiddles.insert(key, twiddle_compute(program, n, r, m));
}

void twiddle_release(twiddle_table **holder) {
  twiddle_table *t = *holder;
  *holder = nullptr;
  if (t) twiddles.release(t);
}

void twiddle_awake(int flag, twiddle_table **holder, twiddle_program program, int n, int r, int m) {
  if (flag)
    twiddle_acquire(holder, program, n, r, m);
  else
    twiddle_release(holder);
}

const twiddle_table *twiddle_cache_head() { return twiddles.head(); }

}  // namespace VREK_NS

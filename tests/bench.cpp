// The product hooks: the bridge from the harness to the library.  Each
// harness problem is planned through exactly one public planning entry,
// chosen by its shape; user options set the planning flags, the thread
// count and the use of the wisdom file.
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "api/vrek.h"
#include "korrin2/bench-main.h"
#include "korrin2/hooks.h"
#include "korrin2/speed.h"
#include "tests/hook.h"
#if VREK_SIMD
#include "simd_isa.h"  // VREK_ISA_NAME: the build's vector instruction set
#endif

namespace VREK_BENCH_NS {

// Turns a harness problem into a library plan, runs it and takes it down again. Options are folded
// into the variables below; can_do tries a plan and throws it away, hook_setup makes the one kept
// in the_plan, hook_run executes it and hook_done destroys it. Both planning hooks pass through
// read_wisdom_file, which readies threads and wisdom, and then bench_make_plan, which picks a
// builder by problem kind. Options must be handled before the first planning, and hook_cleanup
// comes last because it saves the wisdom and shuts the threads down.
int bench_flags = 0;
int use_paranoid = 0;
int use_wisdom = 0;
int use_amnesia = 0;
int thread_count = 1;
VREK_X(plan) the_plan = nullptr;

namespace {

// Set once the wisdom file has been looked for, and only when the wisdom option is on;
// write_wisdom_file does nothing while it is 0.
int wisdom_read_done = 0;
const char wisdom_file_name[] = "wis.dat";

const char *info_version() {
#if VREK_SIMD
  return VREK_VERSION "-" VREK_ISA_NAME;
#else
  return VREK_VERSION;
#endif
}

// The compiler and flags this build used, recorded when it was configured
// (cmake/variant.cmake).  "cc" and "codelet-optim" print these real flags
// rather than one fixed text, which would name flags this build was never
// compiled with.  The kernels are compiled with the library's flags, so
// "codelet-optim" prints what "cc" prints.
#ifndef VREK_BUILD_CC
#define VREK_BUILD_CC "unknown"
#endif
#ifndef VREK_BUILD_CODELET_OPTIM
#define VREK_BUILD_CODELET_OPTIM VREK_BUILD_CC
#endif
const char *info_cc() { return VREK_BUILD_CC; }
const char *info_codelet_optim() { return VREK_BUILD_CODELET_OPTIM; }

// "PREFIX%d" as scanf reads it: optional white space, an optional sign and
// at least one digit after the prefix, anything after the number ignored.
// The value is clamped to int.
bool match_number(const char *text, const char *prefix, int *value) {
  std::size_t n = std::strlen(prefix);
  if (std::strncmp(text, prefix, n) != 0) return false;
  const char *s = text + n;
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  const char *digits = s;
  if (*digits == '+' || *digits == '-') ++digits;
  // At least one digit is required: "nthreads=+4x" gives 4, while "nthreads=" fails with *value
  // untouched, so the option ends up reported as unknown.
  if (*digits < '0' || *digits > '9') return false;
  *value = bench_atoi(s);
  return true;
}

// ------------------------------------------------------------------ wisdom

void read_wisdom_file() {
  // After a completed wisdom read the thread count is not handed over again, so a later change of
  // thread_count would have no effect.
  if (wisdom_read_done) return;
  VREK_BENCH_ASSERT_TEXT(VREK_X(init_threads)(), "VREK(init_threads)()");
  VREK_X(plan_with_nthreads)(thread_count);
  // Returns with wisdom_read_done still 0: every later call sets the threads up again, and nothing
  // is written at cleanup.
  if (!use_wisdom) return;

  bench_timer_start();
  bool imported = false;
  std::FILE *f = std::fopen(wisdom_file_name, "r");
  if (f) {
    imported = VREK_X(import_wisdom_from_file)(f) != 0;
    std::fclose(f);
    if (!imported) std::fprintf(stderr, "bench: ERROR reading wisdom\n");
  }
  double t = bench_timer_stop();
  if (imported) {
    if (verbose_level > 1) bench_printf("READ WISDOM (%g seconds): ", t);
    if (verbose_level > 3) {
      std::fflush(stdout);
      VREK_X(export_wisdom_to_file)(stdout);
    }
    if (verbose_level > 1) bench_printf("\n");
  }
  // Set even when the file was missing or failed to import, so the wisdom gathered in this run is
  // still written at cleanup.
  wisdom_read_done = 1;
}

// The wisdom goes to a new file beside wis.dat that then replaces it, so
// that an interrupted write never leaves a truncated wisdom file and a
// link named wis.dat is replaced rather than written through.  Any failure
// leaves the old file and is silent.
void write_wisdom_file() {
  if (!wisdom_read_done) return;
  bench_timer_start();
  char tmp[64];
  // The process number keeps concurrent runs in one directory apart. Even a 20-digit number needs
  // only 7 + 1 + 20 + 4 characters and the terminator, 33 of the 64 bytes.
  std::snprintf(tmp, sizeof tmp, "%s.%ld.tmp", wisdom_file_name, static_cast<long>(getpid()));
  // O_EXCL makes the open fail if the name already exists, even as a link, so nothing already
  // there is overwritten.
  int fd = open(tmp, O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return;
  std::FILE *f = fdopen(fd, "w");
  // The descriptor passes to the stream only when fdopen succeeds; on failure it must be closed
  // here by hand.
  if (!f) {
    close(fd);
    unlink(tmp);
    return;
  }
  VREK_X(export_wisdom_to_file)(f);
  // Buffered output can fail as late as the flush or the close, on a full disk for example, so
  // both are checked before the old file is replaced.
  bool ok = std::fflush(f) == 0 && !std::ferror(f);
  // fclose stands on the left of && so that the stream is closed even when ok is already false.
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(tmp, wisdom_file_name) != 0) {
    unlink(tmp);
    return;
  }
  double t = bench_timer_stop();
  if (verbose_level > 1) bench_printf("write wisdom took %g seconds\n", t);
}

// ------------------------------------------------------------------ plans

void say(const char *entry) {
  if (verbose_level > 2) bench_printf("using %s\n", entry);
}

// k reals after p, by address arithmetic: before allocation the pointers
// are placeholders, never dereferenced.
bench_real *ptr_add_reals(bench_real *p, std::int64_t k) {
  return reinterpret_cast<bench_real *>(
      reinterpret_cast<std::uintptr_t>(p) +
      static_cast<std::uintptr_t>(k * static_cast<std::int64_t>(sizeof(bench_real))));
}

// Real and imaginary parts of a split complex side for the given sign.  Once
// allocated the imaginary part is at imag; before that (the placeholders
// can_do plans on) it lies n reals after the real part.  A backward
// transform exchanges the parts.
void split_pointers(int sign, std::int64_t n, bench_real *p, bench_real *imag, bench_real **r,
                    bench_real **i) {
  // The guess of n reals only has to give the planner a distinct imaginary address; an allocated
  // problem brings its own.
  bench_real *im = imag ? imag : ptr_add_reals(p, n);
  if (sign < 0) {
    *r = p;
    *i = im;
  } else {
    *r = im;
    *i = p;
  }
}

// Complex values on the halved side of a real transform: the last dimension l shrinks to l / 2 +
// 1. For a total of 32 and l = 8 this gives 32 / 8 * 5 = 20; an odd l = 7 keeps 4.
// make_plan_real_split uses it to place the imaginary part before allocation.
int halfcomplex_total_size(const bench_problem *p) {
  std::int64_t total = bench_problem_total_size(p);
  if (p->sz->rnk == 0) return static_cast<int>(total);
  int l = p->sz->dims[p->sz->rnk - 1].n;
  // Keeps a last length of 0 from dividing by zero. For lengths 0 and 1 the factor becomes 1 and
  // the total is returned unchanged.
  if (l < 2) l = 1;
  return static_cast<int>(total / l * (l / 2 + 1));
}

// Guru dimensions of a tensor; null for rank 0.
VREK_X(guru_dim) *guru_dims(const bench_tensor *t) {
  VREK_BENCH_ASSERT(t->rnk >= 0);
  if (t->rnk == 0) return nullptr;
  auto *d = static_cast<VREK_X(guru_dim) *>(bench_malloc_array(t->rnk, sizeof(VREK_X(guru_dim))));
  for (int i = 0; i < t->rnk; ++i) d[i] = {t->dims[i].n, t->dims[i].is, t->dims[i].os};
  return d;
}

// The guru dimensions of a problem's sizes and loops, freed together.
struct guru_args {
  explicit guru_args(const bench_problem *p)
      : rank(p->sz->rnk),
        dims(guru_dims(p->sz)),
        howmany_rank(p->vecsz->rnk),
        howmany_dims(guru_dims(p->vecsz)) {}
  ~guru_args() {
    bench_free(dims);
    bench_free(howmany_dims);
  }
  guru_args(const guru_args &) = delete;
  guru_args &operator=(const guru_args &) = delete;

  int rank;
  VREK_X(guru_dim) *dims;
  int howmany_rank;
  VREK_X(guru_dim) *howmany_dims;
};

// Returns a fresh array that the caller frees with bench_free.
int *lengths(const bench_tensor *t) {
  auto *n = static_cast<int *>(bench_malloc_array(t->rnk, sizeof(int)));
  for (int i = 0; i < t->rnk; ++i) n[i] = t->dims[i].n;
  return n;
}

// The lengths, innermost strides and loop of a problem for a many entry.
struct many_args {
  // Valid only for a transform rank of at least 1 and a loop of rank 1, which choose_entry has
  // checked before it answers many. rank is declared first, so it is set by the time last is
  // looked up with it.
  explicit many_args(const bench_problem *p)
      : rank(p->sz->rnk), n(lengths(p->sz)), last(p->sz->dims[rank - 1]), v(p->vecsz->dims[0]) {}
  ~many_args() { bench_free(n); }
  many_args(const many_args &) = delete;
  many_args &operator=(const many_args &) = delete;

  int rank;
  int *n;
  // References into the problem's own tensors, so the problem must outlive this object.
  const bench_tensor_dim &last;
  const bench_tensor_dim &v;
};

// The shape of an interleaved problem decides the entry.
enum class entry { plain, many, guru };

// a is a non-zero multiple of b (in 64 bits: INT_MIN / -1 is no trap) and
// the quotient fits an int.
bool multiple(int a, int b, int *q) {
  // A zero stride divides nothing; refusing it here sends the problem to the guru entry.
  if (b == 0) return false;
  std::int64_t a64 = a, b64 = b;
  if (a64 % b64 != 0) return false;
  std::int64_t quotient = a64 / b64;
  // INT_MIN over -1 gives 2147483648, one more than INT_MAX, and is refused.
  if (quotient < INT_MIN || quotient > INT_MAX) return false;
  *q = static_cast<int>(quotient);
  return true;
}

// For the many entry: inembed and onembed, element 0 unused.
struct embed {
  // Both stay null unless choose_entry tries the many entry. The builder keeps the object alive
  // across the planning call, which reads the arrays.
  int *in = nullptr;
  int *on = nullptr;
  ~embed() {
    bench_free(in);
    bench_free(on);
  }
};

entry choose_entry(const bench_problem *p, embed *e) {
  const bench_tensor *sz = p->sz;
  bool row_major = p->kind == PROBLEM_REAL
                       ? bench_tensor_is_real_row_major(sz, p->sign, p->in_place)
                       : bench_tensor_is_row_major(sz);
  if (p->vecsz->rnk == 0 && bench_tensor_is_unit_stride(sz) && row_major) return entry::plain;
  if (p->vecsz->rnk == 1 && sz->rnk >= 1) {
    int r = sz->rnk;
    e->in = static_cast<int *>(bench_malloc_array(r, sizeof(int)));
    e->on = static_cast<int *>(bench_malloc_array(r, sizeof(int)));
    e->in[0] = e->on[0] = 0;
    bool ok = true;
    for (int i = r - 2; i >= 0 && ok; --i) {
      ok = multiple(sz->dims[i].is, sz->dims[i + 1].is, &e->in[i + 1]) &&
           multiple(sz->dims[i].os, sz->dims[i + 1].os, &e->on[i + 1]);
    }
    if (ok) return entry::many;
  }
  return entry::guru;
}

VREK_X(plan) make_plan_dft(bench_problem *p, int flags) {
  const bench_tensor *sz = p->sz;
  embed e;
  VREK_X(plan) pln = nullptr;
  switch (choose_entry(p, &e)) {
    case entry::plain: {
      const bench_tensor_dim *d = sz->dims;
      if (sz->rnk == 1) {
        say("plan_dft_1d");
        pln = VREK_X(plan_dft_1d)(d[0].n, p->in, p->out, p->sign, flags);
      } else if (sz->rnk == 2) {
        say("plan_dft_2d");
        pln = VREK_X(plan_dft_2d)(d[0].n, d[1].n, p->in, p->out, p->sign, flags);
      } else if (sz->rnk == 3) {
        say("plan_dft_3d");
        pln = VREK_X(plan_dft_3d)(d[0].n, d[1].n, d[2].n, p->in, p->out, p->sign, flags);
      } else {
        int *n = lengths(sz);
        say("plan_dft");
        pln = VREK_X(plan_dft)(sz->rnk, n, p->in, p->out, p->sign, flags);
        bench_free(n);
      }
      break;
    }
    case entry::many: {
      const many_args m(p);
      say("plan_many_dft");
      pln = VREK_X(plan_many_dft)(m.rank, m.n, m.v.n, p->in, e.in, m.last.is, m.v.is, p->out, e.on,
                                  m.last.os, m.v.os, p->sign, flags);
      break;
    }
    case entry::guru: {
      const guru_args g(p);
      say("plan_guru_dft");
      pln = VREK_X(plan_guru_dft)(g.rank, g.dims, g.howmany_rank, g.howmany_dims, p->in, p->out,
                                  p->sign, flags);
      break;
    }
  }
  return pln;
}

VREK_X(plan) make_plan_dft_split(bench_problem *p, int flags) {
  std::int64_t n = bench_problem_total_size(p);
  bench_real *ri, *ii, *ro, *io;
  split_pointers(p->sign, n, p->in, p->in_imag, &ri, &ii);
  split_pointers(p->sign, n, p->out, p->out_imag, &ro, &io);
  const guru_args g(p);
  say("plan_guru_split_dft");
  VREK_X(plan)
  pln = VREK_X(plan_guru_split_dft)(g.rank, g.dims, g.howmany_rank, g.howmany_dims, ri, ii, ro, io,
                                    flags);
  return pln;
}

VREK_X(plan) make_plan_r2c_c2r(bench_problem *p, int flags) {
  const bench_tensor *sz = p->sz;
  bool r2c = p->sign < 0;
  embed e;
  VREK_X(plan) pln = nullptr;
  switch (choose_entry(p, &e)) {
    case entry::plain: {
      const bench_tensor_dim *d = sz->dims;
      if (sz->rnk == 1) {
        say(r2c ? "plan_dft_r2c_1d" : "plan_dft_c2r_1d");
        pln = r2c ? VREK_X(plan_dft_r2c_1d)(d[0].n, p->in, p->out, flags)
                  : VREK_X(plan_dft_c2r_1d)(d[0].n, p->in, p->out, flags);
      } else if (sz->rnk == 2) {
        say(r2c ? "plan_dft_r2c_2d" : "plan_dft_c2r_2d");
        pln = r2c ? VREK_X(plan_dft_r2c_2d)(d[0].n, d[1].n, p->in, p->out, flags)
                  : VREK_X(plan_dft_c2r_2d)(d[0].n, d[1].n, p->in, p->out, flags);
      } else if (sz->rnk == 3) {
        say(r2c ? "plan_dft_r2c_3d" : "plan_dft_c2r_3d");
        pln = r2c ? VREK_X(plan_dft_r2c_3d)(d[0].n, d[1].n, d[2].n, p->in, p->out, flags)
                  : VREK_X(plan_dft_c2r_3d)(d[0].n, d[1].n, d[2].n, p->in, p->out, flags);
      } else {
        int *n = lengths(sz);
        say(r2c ? "plan_dft_r2c" : "plan_dft_c2r");
        pln = r2c ? VREK_X(plan_dft_r2c)(sz->rnk, n, p->in, p->out, flags)
                  : VREK_X(plan_dft_c2r)(sz->rnk, n, p->in, p->out, flags);
        bench_free(n);
      }
      break;
    }
    case entry::many: {
      const many_args m(p);
      say(r2c ? "plan_many_dft_r2c" : "plan_many_dft_c2r");
      pln = r2c ? VREK_X(plan_many_dft_r2c)(m.rank, m.n, m.v.n, p->in, e.in, m.last.is, m.v.is,
                                            p->out, e.on, m.last.os, m.v.os, flags)
                : VREK_X(plan_many_dft_c2r)(m.rank, m.n, m.v.n, p->in, e.in, m.last.is, m.v.is,
                                            p->out, e.on, m.last.os, m.v.os, flags);
      break;
    }
    case entry::guru: {
      const guru_args g(p);
      say(r2c ? "plan_guru_dft_r2c" : "plan_guru_dft_c2r");
      pln = r2c ? VREK_X(plan_guru_dft_r2c)(g.rank, g.dims, g.howmany_rank, g.howmany_dims, p->in,
                                            p->out, flags)
                : VREK_X(plan_guru_dft_c2r)(g.rank, g.dims, g.howmany_rank, g.howmany_dims, p->in,
                                            p->out, flags);
      break;
    }
  }
  return pln;
}

VREK_X(plan) make_plan_real_split(bench_problem *p, int flags) {
  int h = halfcomplex_total_size(p);
  const guru_args g(p);
  VREK_X(plan) pln;
  if (p->sign < 0) {
    bench_real *io = p->out_imag ? p->out_imag : ptr_add_reals(p->out, h);
    say("plan_guru_split_dft_r2c");
    pln = VREK_X(plan_guru_split_dft_r2c)(g.rank, g.dims, g.howmany_rank, g.howmany_dims, p->in,
                                          p->out, io, flags);
  } else {
    bench_real *ii = p->in_imag ? p->in_imag : ptr_add_reals(p->in, h);
    say("plan_guru_split_dft_c2r");
    pln = VREK_X(plan_guru_split_dft_c2r)(g.rank, g.dims, g.howmany_rank, g.howmany_dims, p->in, ii,
                                          p->out, flags);
  }
  return pln;
}

VREK_X(plan) make_plan_r2r(bench_problem *p, int flags) {
  const bench_tensor *sz = p->sz;
  auto *k = static_cast<VREK_X(r2r_kind) *>(bench_malloc_array(sz->rnk, sizeof(VREK_X(r2r_kind))));
  for (int i = 0; i < sz->rnk; ++i) {
    int kind = p->r2r_kinds[i];
    if (kind < R2R_R2HC || kind > R2R_RODFT11) VREK_BENCH_ASSERT(0);
    k[i] = kind;
  }
  embed e;
  VREK_X(plan) pln = nullptr;
  switch (choose_entry(p, &e)) {
    case entry::plain: {
      const bench_tensor_dim *d = sz->dims;
      if (sz->rnk == 1) {
        say("plan_r2r_1d");
        pln = VREK_X(plan_r2r_1d)(d[0].n, p->in, p->out, k[0], flags);
      } else if (sz->rnk == 2) {
        say("plan_r2r_2d");
        pln = VREK_X(plan_r2r_2d)(d[0].n, d[1].n, p->in, p->out, k[0], k[1], flags);
      } else if (sz->rnk == 3) {
        say("plan_r2r_3d");
        pln = VREK_X(plan_r2r_3d)(d[0].n, d[1].n, d[2].n, p->in, p->out, k[0], k[1], k[2], flags);
      } else {
        int *n = lengths(sz);
        say("plan_r2r");
        pln = VREK_X(plan_r2r)(sz->rnk, n, p->in, p->out, k, flags);
        bench_free(n);
      }
      break;
    }
    case entry::many: {
      const many_args m(p);
      say("plan_many_r2r");
      pln = VREK_X(plan_many_r2r)(m.rank, m.n, m.v.n, p->in, e.in, m.last.is, m.v.is, p->out, e.on,
                                  m.last.os, m.v.os, k, flags);
      break;
    }
    case entry::guru: {
      const guru_args g(p);
      say("plan_guru_r2r");
      pln = VREK_X(plan_guru_r2r)(g.rank, g.dims, g.howmany_rank, g.howmany_dims, p->in, p->out, k,
                                  flags);
      break;
    }
  }
  bench_free(k);
  return pln;
}

VREK_X(plan) bench_make_plan(bench_problem *p, int flags) {
  switch (p->kind) {
    case PROBLEM_COMPLEX:
      return p->split ? make_plan_dft_split(p, flags) : make_plan_dft(p, flags);
    case PROBLEM_REAL:
      return p->split ? make_plan_real_split(p, flags) : make_plan_r2c_c2r(p, flags);
    case PROBLEM_R2R:
      return make_plan_r2r(p, flags);
  }
  VREK_BENCH_ASSERT(0);
  return nullptr;
}

}  // namespace

info_entry info_table[] = {
    {"name", "vrek3", nullptr},  {"version", nullptr, info_version},
    {"cc", nullptr, info_cc},    {"codelet-optim", nullptr, info_codelet_optim},
    {nullptr, nullptr, nullptr},
};

void hook_user_option(const char *option) {
  int n;
  if (!std::strcmp(option, "patient"))
    bench_flags |= VREK_PATIENT;
  else if (!std::strcmp(option, "estimate"))
    bench_flags |= VREK_ESTIMATE;
  else if (!std::strcmp(option, "exhaustive"))
    bench_flags |= VREK_EXHAUSTIVE;
  else if (!std::strcmp(option, "unaligned"))
    bench_flags |= VREK_UNALIGNED;
  else if (!std::strcmp(option, "nosimd"))
    bench_flags |= VREK_NO_SIMD;
  else if (match_number(option, "flag=", &n))
    bench_flags |= n;
  else if (!std::strcmp(option, "paranoid"))
    use_paranoid = 1;
  else if (!std::strcmp(option, "wisdom"))
    use_wisdom = 1;
  else if (!std::strcmp(option, "amnesia"))
    use_amnesia = 1;
  else if (match_number(option, "nthreads=", &n))
    thread_count = n;
  else
    std::fprintf(stderr, "unknown user option: %s.  Ignoring.\n", option);
}

int can_do(bench_problem *p) {
  if (verbose_level > 2 && p->text) bench_printf("Planning %s...\n", p->text);
  read_wisdom_file();
  // The estimate flag is added whatever the user chose, because this plan is only a test of
  // feasibility and is never executed.
  int flags = bench_flags | (p->destroy_input ? VREK_DESTROY_INPUT : 0) | VREK_ESTIMATE;
  // This function does not install the planner hook; the paranoid check would run the transform on
  // arrays that may still be placeholders.
  VREK_X(plan) pln = bench_make_plan(p, flags);
  if (!pln) return 0;
  VREK_X(destroy_plan)(pln);
  return 1;
}

void hook_setup(bench_problem *p) {
  // The destroy-input flag belongs to this problem alone, so the user's flags are put back at the
  // end.
  int saved_flags = bench_flags;
  if (p->destroy_input) bench_flags |= VREK_DESTROY_INPUT;
  // After the flag word is made: the complex-to-real entries may destroy
  // the input out of place by themselves.
  if (p->kind == PROBLEM_REAL && p->sign > 0 && !p->in_place) p->destroy_input = 1;
  // Done before the read, so wisdom imported by this very call survives; once the file has been
  // read it is not imported again.
  if (use_amnesia) VREK_X(forget_wisdom)();
  read_wisdom_file();
  planner_hook_install();
  if (verbose_level > 1 && thread_count > 1) bench_printf("NTHREADS = %d\n", thread_count);
  bench_timer_start();
  // The planner hook runs inside this call, so with the paranoid option the reported time includes
  // the checks.
  the_plan = bench_make_plan(p, bench_flags);
  double t = bench_timer_stop();
  if (verbose_level > 1) bench_printf("planner time: %g s\n", t);
  VREK_BENCH_ASSERT(the_plan);
  if (verbose_level > 1) {
    std::fflush(stdout);
    VREK_X(print_plan)(the_plan);
    bench_printf("\n");
    double add, mul, fma;
    VREK_X(flops)(the_plan, &add, &mul, &fma);
    bench_printf("flops: %0.0f add, %0.0f mul, %0.0f fma\n", add, mul, fma);
  }
  bench_flags = saved_flags;
}

void hook_run(int iterations, bench_problem *) {
  for (int i = 0; i < iterations; ++i) VREK_X(execute)(the_plan);
}

// Pairs with hook_setup. Clearing the_plan leaves no pointer to a destroyed plan.
void hook_done(bench_problem *) {
  VREK_X(destroy_plan)(the_plan);
  the_plan = nullptr;
  planner_hook_uninstall();
}

void hook_cleanup() {
  // Exporting needs the library's state, so it precedes the cleanup.
  write_wisdom_file();
  VREK_X(cleanup_threads)();
}

}  // namespace VREK_BENCH_NS

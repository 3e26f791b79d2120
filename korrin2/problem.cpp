// Problem strings: prefix letters, a size list with optional strides and
// real-to-real kind suffixes, an optional vector part, then the default
// strides of a dense row-major layout.  All arithmetic on the numbers of the
// text is done in 64 bits; a value that does not fit an int is an assertion.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "korrin2/bench.h"

namespace VREK_BENCH_NS {

namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

int checked_int(std::int64_t value) {
  VREK_BENCH_ASSERT(value >= INT_MIN && value <= INT_MAX);
  return static_cast<int>(value);
}

// An optional sign and one or more decimal digits.
int parse_int(const char **sp) {
  const char *s = *sp;
  bool negative = false;
  if (*s == '-' || *s == '+') negative = *s++ == '-';
  VREK_BENCH_ASSERT_TEXT(is_digit(*s), "isdigit(*s)");
  std::int64_t value = 0;
  while (is_digit(*s)) {
    value = value * 10 + (*s++ - '0');
    VREK_BENCH_ASSERT(value <= static_cast<std::int64_t>(INT_MAX) + 1);
  }
  *sp = s;
  return checked_int(negative ? -value : value);
}

// The number after an e or o suffix picks one of four kinds.
int even_odd_kind(int first, int number) {
  switch (number) {
    case 0:
      return first;
    case 1:
      return first + 1;
    case 10:
      return first + 2;
    case 11:
      return first + 3;
    default:
      VREK_BENCH_ASSERT(0);
      return 0;
  }
}

int parse_kind(const char **sp) {
  const char *s = *sp;
  int kind = R2R_R2HC;
  switch (lower(*s)) {
    case 'f':
      ++s;
      kind = R2R_R2HC;
      break;
    case 'b':
      ++s;
      kind = R2R_HC2R;
      break;
    case 'h':
      ++s;
      kind = R2R_DHT;
      break;
    case 'e':
      ++s;
      kind = even_odd_kind(R2R_REDFT00, parse_int(&s));
      break;
    case 'o':
      ++s;
      kind = even_odd_kind(R2R_RODFT00, parse_int(&s));
      break;
    default:
      break;
  }
  *sp = s;
  return kind;
}

}  // namespace

// One size list: dimensions separated by x or X, each a length, optional
// ":is" and ":os" strides and an optional kind suffix.  Kinds are returned
// only when wanted.
bench_tensor *bench_tensor_parse(const char **sp, bool want_kinds, int **kinds) {
  const char *s = *sp;
  std::vector<bench_tensor_dim> dims;
  std::vector<int> ks;
  for (;;) {
    bench_tensor_dim d{};
    d.n = parse_int(&s);
    if (*s == ':') {
      ++s;
      d.is = d.os = parse_int(&s);
      if (*s == ':') {
        ++s;
        d.os = parse_int(&s);
      }
    }
    ks.push_back(parse_kind(&s));
    dims.push_back(d);
    if (*s != 'x' && *s != 'X') break;
    ++s;
  }
  bench_tensor *t = bench_tensor_create(checked_int(static_cast<std::int64_t>(dims.size())));
  std::memcpy(t->dims, dims.data(), sizeof(bench_tensor_dim) * dims.size());
  if (want_kinds) {
    *kinds =
        static_cast<int *>(bench_malloc_array(static_cast<std::ptrdiff_t>(ks.size()), sizeof(int)));
    std::memcpy(*kinds, ks.data(), sizeof(int) * ks.size());
  }
  *sp = s;
  return t;
}

namespace {

// Padded lengths: the last dimension of a real problem's sz holds n/2+1
// complex values on its complex side, and whole complex values' worth of
// reals on its real side in place.
std::int64_t padded_in(const bench_problem *p, const bench_tensor_dim &d, bool last_of_sz) {
  const std::int64_t n = d.n;
  if (!last_of_sz || p->kind != PROBLEM_REAL) return n;
  if (p->sign < 0) return p->in_place ? 2 * (n / 2) + 2 : n;
  return n / 2 + 1;
}

std::int64_t padded_out(const bench_problem *p, const bench_tensor_dim &d, bool last_of_sz) {
  const std::int64_t n = d.n;
  if (!last_of_sz || p->kind != PROBLEM_REAL) return n;
  if (p->sign < 0) return n / 2 + 1;
  return p->in_place ? 2 * (n / 2) + 2 : n;
}

struct stride_walk {
  const bench_problem *p;
  bench_tensor_dim prev{1, 1, 1};
  bool prev_last_of_sz = false;

  // Innermost dimension first.
  void run(bench_tensor *t, bool is_sz) {
    for (int i = t->rnk - 1; i >= 0; --i) {
      bench_tensor_dim &d = t->dims[i];
      if (d.is == 0) d.is = checked_int(padded_in(p, prev, prev_last_of_sz) * prev.is);
      if (d.os == 0) d.os = checked_int(padded_out(p, prev, prev_last_of_sz) * prev.os);
      prev = d;
      prev_last_of_sz = is_sz && i == t->rnk - 1;
    }
  }
};

}  // namespace

bench_problem *bench_problem_parse(const char *text) {
  auto *p = static_cast<bench_problem *>(bench_malloc(sizeof(bench_problem)));
  std::memset(static_cast<void *>(p), 0, sizeof *p);
  p->kind = PROBLEM_COMPLEX;
  p->sign = -1;
  std::size_t len = std::strlen(text);
  p->text = static_cast<char *>(bench_malloc(static_cast<std::ptrdiff_t>(len + 1)));
  std::memcpy(p->text, text, len + 1);

  const char *s = text;
  bool transpose = false;
  for (bool prefix = true; prefix;) {
    switch (lower(*s)) {
      case 'f':
      case '-':
        p->sign = -1;
        break;
      case 'b':
      case '+':
        p->sign = 1;
        break;
      case 'i':
        p->in_place = 1;
        break;
      case 'o':
        p->in_place = 0;
        break;
      case 'd':
        p->destroy_input = 1;
        break;
      case '/':
        p->split = 1;
        break;
      case 'c':
        p->kind = PROBLEM_COMPLEX;
        break;
      case 'r':
        p->kind = PROBLEM_REAL;
        break;
      case 'k':
        p->kind = PROBLEM_R2R;
        break;
      case 't':
        transpose = true;
        break;
      default:
        prefix = false;
        continue;
    }
    ++s;
  }

  p->sz = bench_tensor_parse(&s, p->kind == PROBLEM_R2R, &p->r2r_kinds);
  char vector = 0;
  if (*s == '*' || *s == 'v' || *s == 'V') {
    vector = lower(*s++);
    p->vecsz = bench_tensor_parse(&s, false, nullptr);
  } else {
    p->vecsz = bench_tensor_create(0);
  }
  VREK_BENCH_ASSERT(!*s);

  stride_walk walk{p};
  if (vector == 'v') {
    walk.run(p->vecsz, false);
    walk.run(p->sz, true);
  } else {
    walk.run(p->sz, true);
    walk.run(p->vecsz, false);
  }

  if (transpose && p->sz->rnk > 0) {
    bench_tensor_dim *d = p->sz->dims;
    int r = p->sz->rnk;
    d[0].os = d[r - 1].os;
    for (int j = 1; j < r; ++j) {
      d[j].os = checked_int(static_cast<std::int64_t>(d[j - 1].os) * d[j - 1].n);
    }
  }

  // Out of place, the output pointer is a placeholder that differs from the
  // input and keeps its alignment, so that a problem can be planned before
  // its arrays exist.  It is never dereferenced.
  p->in = nullptr;
  p->out = p->in_place
               ? p->in
               : reinterpret_cast<bench_real *>(reinterpret_cast<std::uintptr_t>(p->in) + 8388608u);
  VREK_BENCH_ASSERT(p->sz && p->vecsz);
  return p;
}

void bench_problem_destroy(bench_problem *p) {
  VREK_BENCH_ASSERT(p);
  bench_problem_free(p);
  bench_free_nonnull(p->r2r_kinds);
  bench_free_nonnull(p->text);
  bench_free(p);
}

int bench_problem_total_size(const bench_problem *p) {
  std::int64_t n =
      static_cast<std::int64_t>(bench_tensor_size(p->sz)) * bench_tensor_size(p->vecsz);
  return checked_int(n);
}

}  // namespace VREK_BENCH_NS

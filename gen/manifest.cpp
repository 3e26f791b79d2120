// The rows of the manifest, and what checks them.
#include "manifest.h"

#include "definition_real.h"

#include <set>
#include <stdexcept>

#include "definition_simd.h"

namespace gen {

namespace {

// The kinds and the rows are tables, one entry a line: laid out by hand.
// clang-format off
// ------------------------------------------------------------------ kinds

// No-twiddle complex: n1 and m1.
const Kind direct{define_direct, nullptr, {&dft_direct_interface, "dft_direct_codelet_register", "n1_traits"}};
// Twiddle complex: t1 reads every power, t2 its stored powers.
const Kind twiddle{define_twiddle, nullptr, {&dft_twiddle_interface, "dft_twiddle_codelet_register", "twiddle_traits"}};
// Square twiddle: q1.
const Kind square{define_square, nullptr, {&dft_ditf_interface, "dft_ditf_codelet_register", "twiddle_traits"}};

// Real to halfcomplex: r2hc and mr2hc, r2hcII and mr2hcII (frequencies k + 1/2).
const Kind r2hc{define_r2hc, nullptr, {&r2hc_direct_interface, "r2hc_codelet_register", "r2hc_traits"}};
// r2hcII keeps the interface and registration function of r2hc; the definition and the traits
// record are what tell the two kinds apart.
const Kind r2hcII{define_r2hcII, nullptr, {&r2hc_direct_interface, "r2hc_codelet_register", "r2hcII_traits"}};
// Halfcomplex to real: hc2r and mhc2r, hc2rIII and mhc2rIII.
const Kind hc2r{define_hc2r, nullptr, {&hc2r_direct_interface, "hc2r_codelet_register", "hc2r_traits"}};
// Pairs with hc2r the way r2hcII pairs with r2hc. The registration function and traits are given
// by name, and validate asks only that a name is present, so a wrong name here passes it
// unnoticed.
const Kind hc2rIII{define_hc2rIII, nullptr, {&hc2r_direct_interface, "hc2r_codelet_register", "hc2rIII_traits"}};
// Halfcomplex twiddle steps: hf and hf2 forward, hb backward.
const Kind hf{define_hf, nullptr, {&rdft_twiddle_interface, "hc2hc_dit_codelet_register", "hf_traits"}};
// hb shares the interface of hf but registers through the dif function instead of the dit one. Its
// row joins the halfcomplex-to-real table, while the hf and hf2 rows join the real-to-halfcomplex
// one.
const Kind hb{define_hb, nullptr, {&rdft_twiddle_interface, "hc2hc_dif_codelet_register", "hb_traits"}};
// Real to real of size 8: redft01 and redft10.
const Kind e01{define_e01, nullptr, {&r2r_direct_interface, "r2r_codelet_register", "r2r_traits", {}, 10}};
// Interface, registration function and traits record are those of e01. Within the binding only the
// last number tells the two kinds apart, so a copied line must change it along with the
// definition.
const Kind e10{define_e10, nullptr, {&r2r_direct_interface, "r2r_codelet_register", "r2r_traits", {}, 11}};

// ----------------------------------------------------------- vector kinds
//
// The f and b twins of each vector family differ in their definition and
// traits record; the n2 and m2 families store consecutive outputs, the m
// families run their step as a function of its own.

const Binding simd_direct(const char *traits) {
  return {&dft_direct_interface, "dft_direct_codelet_register", traits};
}
// The n2 families have an interface of their own, yet they register through the same function as
// simd_direct.
const Binding simd_direct_n2(const char *traits) {
  return {&dft_direct_n2_interface, "dft_direct_codelet_register", traits, {0, 2, 0, 0}};
}
// Works on its own copy of the binding, so an m kind can start from the binding of the matching n
// kind and leave that one unchanged.
Binding with_body(Binding b) {
  b.body_function = true;
  return b;
}

const Kind n1fv{define_simd_direct_f, nullptr, simd_direct("n1fv_traits")};
const Kind n1bv{define_simd_direct_b, nullptr, simd_direct("n1bv_traits")};
const Kind n2fv{define_simd_direct_f, nullptr, simd_direct_n2("n2fv_traits")};
const Kind n2bv{define_simd_direct_b, nullptr, simd_direct_n2("n2bv_traits")};
// m1fv differs from n1fv in body_function alone. A change to define_simd_direct_f therefore
// reaches four families, n1fv, n2fv, m1fv and m2fv, and a change to define_simd_direct_b the four
// b ones.
const Kind m1fv{define_simd_direct_f, nullptr, with_body(simd_direct("n1fv_traits"))};
const Kind m1bv{define_simd_direct_b, nullptr, with_body(simd_direct("n1bv_traits"))};
const Kind m2fv{define_simd_direct_f, nullptr, with_body(simd_direct_n2("n2fv_traits"))};
const Kind m2bv{define_simd_direct_b, nullptr, with_body(simd_direct_n2("n2bv_traits"))};
// t1fv_32, t1fv_64 (t1bv_32, t1bv_64) and q1fv_8 (q1bv_8) take some of
// their twiddle products from the out-of-line routines.
const Kind t1fv{define_simd_twiddle_f, nullptr,
                {&dft_twiddle_interface, "dft_twiddle_codelet_register", "t1fv_traits", {}, 0, 32}};
const Kind t1bv{define_simd_twiddle_b, nullptr,
                {&dft_twiddle_interface, "dft_twiddle_codelet_register", "t1bv_traits", {}, 0, 32}};
const Kind q1fv{define_simd_square_f, nullptr,
                {&dft_ditf_interface, "dft_ditf_codelet_register", "q1fv_traits", {}, 0, 8}};
const Kind q1bv{define_simd_square_b, nullptr,
                {&dft_ditf_interface, "dft_ditf_codelet_register", "q1bv_traits", {}, 0, 8}};

}  // namespace

namespace {

// Built on the first call and kept until the program ends, because Manifest holds a reference to
// this vector. Rows find their entry by comparing names, so renaming a table means changing its
// rows too. The last field has to agree with the targets of the rows that join: true goes with
// Targets::simd, false with Targets::scalar.
const std::vector<TableSpec> &tables() {
  static const std::vector<TableSpec> t = {
      {"dft_codelet_table", "dft", false},       {"dft_q1_codelet_table", "dft", false},
      {"dft_simd_codelet_table", "dft", true},   {"rdft_r2hc_codelet_table", "rdft", false},
      {"rdft_hc2r_codelet_table", "rdft", false}, {"rdft_r2r_codelet_table", "rdft", false},
  };
  return t;
}

// The members the f and b rows of a vector family share.
std::vector<Member> simd_no_twiddle() {
  // Returned by value, so each of the four n rows owns a copy, and an edit here changes the
  // descriptors of all four families. A fused pair counts both as an addition and as a
  // multiplication: {5, 13, 3, 3} stands for 16 additions and 6 multiplications.
  return {{2, 2, 0, 0},   {3, 5, 1, 1},   {4, 8, 0, 0},    {5, 13, 3, 3},   {6, 16, 2, 2},
          {7, 18, 6, 12}, {8, 26, 2, 0},  {9, 30, 10, 16}, {10, 36, 6, 6},  {11, 30, 10, 40},
          {12, 44, 4, 4}, {13, 69, 15, 19}, {14, 50, 12, 24}, {15, 64, 11, 14}, {16, 68, 8, 4}};
}
// Size 16 carries the same counts as in simd_no_twiddle, since n1fv_16 and m1fv_16 come from one
// definition function. The two entries have to change together.
std::vector<Member> simd_large() { return {{16, 68, 8, 4}, {32, 170, 26, 16}, {64, 404, 72, 52}}; }
std::vector<Member> simd_twiddle() {
  // Each entry is the no-twiddle count of its size plus one complex product for each of the n - 1
  // twiddled inputs, at 1 addition and 2 multiplications apiece. For size 4, {8, 0, 0} plus 3
  // products gives {11, 6, 0}; for size 64, {404, 72, 52} plus 63 products gives {467, 198, 52}.
  return {{2, 3, 2, 0},    {3, 7, 5, 1},    {4, 11, 6, 0},   {5, 17, 11, 3},   {6, 21, 12, 2},
          {7, 24, 18, 12}, {8, 33, 16, 0},  {9, 38, 26, 16}, {10, 45, 24, 6},  {12, 55, 26, 4},
          {15, 78, 39, 14}, {16, 83, 38, 4}, {32, 201, 88, 16}, {64, 467, 198, 52}};
}
// A square step of size n counts as n twiddle steps of that size: for 4, four times {11, 6, 0} is
// {44, 24, 0}. A change to an entry of simd_twiddle for size 2, 4 or 8 therefore has to be carried
// over here.
std::vector<Member> simd_square() { return {{2, 6, 4, 0}, {4, 44, 24, 0}, {8, 264, 128, 0}}; }

// Members: {size, add, mul, fma} as the descriptors state them, and for t2
// the powers read from the table.
const std::vector<Row> &rows() {
  // Row keeps a reference to its kind, so the kinds must be objects that outlive this vector; a
  // temporary Kind written in a row would dangle. Order matters twice: rows set the order of the
  // kernel files, and members stand in table order, which is not always by size (q1 lists 2, 4, 8
  // and then 3, 5, 6). The hf and hb rows repeat the counts of t1, and hf2 those of t2 with the
  // same stored powers.
  static const std::vector<Row> rows = {
      {"n1", direct,
       {{2, 4, 0, 0}, {3, 10, 2, 2}, {4, 16, 0, 0}, {5, 26, 6, 6}, {6, 32, 4, 4}, {7, 36, 12, 24},
        {8, 52, 4, 0}, {9, 60, 20, 20}, {10, 72, 12, 12}, {11, 60, 20, 80}, {12, 88, 8, 8}, {13, 138, 30, 38},
        {14, 100, 24, 48}, {15, 128, 28, 28}, {16, 136, 16, 8}},
       "dft_codelet_table", Targets::scalar},
      {"m1", direct, {{16, 136, 16, 8}, {32, 340, 52, 32}, {64, 808, 144, 104}}, "dft_codelet_table",
       Targets::scalar},
      {"t1", twiddle,
       {{2, 4, 2, 2}, {3, 10, 6, 6}, {4, 16, 6, 6}, {5, 26, 14, 14}, {6, 32, 14, 14}, {7, 36, 24, 36},
        {8, 52, 18, 14}, {9, 60, 36, 36}, {10, 72, 30, 30}, {12, 88, 30, 30}, {15, 128, 56, 56},
        {16, 136, 46, 38}, {32, 340, 114, 94}, {64, 808, 270, 230}},
       "dft_codelet_table", Targets::scalar},
      {"t2", twiddle,
       {{4, 16, 8, 8, {1, 3}}, {8, 56, 26, 18, {1, 3, 7}}, {16, 156, 68, 40, {1, 3, 9, 15}},
        {32, 376, 168, 112, {1, 3, 9, 27}}, {64, 880, 386, 274, {1, 3, 9, 27, 63}}},
       "dft_codelet_table", Targets::scalar},
      {"q1", square,
       {{2, 8, 4, 4}, {4, 64, 24, 24}, {8, 416, 144, 112}, {3, 30, 18, 18}, {5, 130, 70, 70}, {6, 192, 84, 84}},
       "dft_q1_codelet_table", Targets::scalar},
      {"r2hc", r2hc,
       {{2, 2, 0, 0}, {3, 3, 1, 1}, {4, 6, 0, 0}, {5, 9, 3, 3}, {6, 12, 2, 2}, {7, 12, 6, 12}, {8, 20, 2, 0},
        {9, 21, 9, 17}, {10, 28, 6, 6}, {11, 20, 10, 40}, {12, 34, 4, 4}, {13, 57, 15, 19}, {14, 38, 12, 24},
        {15, 50, 11, 14}, {16, 54, 8, 4}, {32, 140, 26, 16}},
       "rdft_r2hc_codelet_table", Targets::scalar},
      {"mr2hc", r2hc, {{32, 140, 26, 16}, {64, 342, 72, 52}, {128, 812, 186, 144}}, "rdft_r2hc_codelet_table",
       Targets::scalar},
      {"hf", hf,
       {{2, 4, 2, 2}, {3, 10, 6, 6}, {4, 16, 6, 6}, {5, 26, 14, 14}, {6, 32, 14, 14}, {7, 36, 24, 36},
        {8, 52, 18, 14}, {9, 60, 36, 36}, {10, 72, 30, 30}, {12, 88, 30, 30}, {15, 128, 56, 56},
        {16, 136, 46, 38}, {32, 340, 114, 94}, {64, 808, 270, 230}},
       "rdft_r2hc_codelet_table", Targets::scalar},
      {"hf2", hf,
       {{4, 16, 8, 8, {1, 3}}, {8, 56, 26, 18, {1, 3, 7}}, {16, 156, 68, 40, {1, 3, 9, 15}},
        {32, 376, 168, 112, {1, 3, 9, 27}}, {64, 880, 386, 274, {1, 3, 9, 27, 63}}},
       "rdft_r2hc_codelet_table", Targets::scalar},
      {"r2hcII", r2hcII,
       {{2, 0, 0, 0}, {3, 3, 1, 1}, {4, 6, 2, 0}, {5, 9, 3, 3}, {6, 11, 2, 2}, {7, 12, 6, 12}, {8, 18, 6, 4},
        {9, 25, 13, 17}, {10, 26, 6, 6}, {12, 39, 8, 4}, {15, 54, 15, 18}, {16, 54, 18, 12}, {32, 138, 46, 36}},
       "rdft_r2hc_codelet_table", Targets::scalar},
      {"mr2hcII", r2hcII, {{32, 138, 46, 36}, {64, 342, 114, 92}}, "rdft_r2hc_codelet_table", Targets::scalar},
      {"hc2r", hc2r,
       {{3, 3, 1, 1}, {4, 6, 2, 0}, {5, 8, 3, 4}, {6, 12, 2, 2}, {7, 11, 6, 13}, {8, 20, 6, 0}, {9, 22, 8, 10},
        {10, 26, 6, 8}, {11, 19, 10, 41}, {12, 34, 6, 4}, {13, 56, 15, 20}, {14, 36, 12, 26}, {15, 47, 14, 17},
        {16, 54, 14, 4}, {32, 140, 34, 16}},
       "rdft_hc2r_codelet_table", Targets::scalar},
      {"mhc2r", hc2r, {{32, 140, 34, 16}, {64, 342, 82, 52}, {128, 812, 198, 144}}, "rdft_hc2r_codelet_table",
       Targets::scalar},
      {"hb", hb,
       {{2, 4, 2, 2}, {3, 10, 6, 6}, {4, 16, 6, 6}, {5, 26, 14, 14}, {6, 32, 14, 14}, {7, 36, 24, 36},
        {8, 52, 18, 14}, {9, 60, 36, 36}, {10, 72, 30, 30}, {12, 88, 30, 30}, {15, 128, 56, 56},
        {16, 136, 46, 38}, {32, 340, 114, 94}, {64, 808, 270, 230}},
       "rdft_hc2r_codelet_table", Targets::scalar},
      {"hc2rIII", hc2rIII,
       {{2, 0, 2, 0}, {3, 3, 1, 1}, {4, 6, 4, 0}, {5, 8, 3, 4}, {6, 10, 4, 2}, {7, 9, 4, 15}, {8, 18, 8, 4},
        {9, 22, 8, 10}, {10, 26, 10, 6}, {12, 38, 16, 4}, {15, 49, 11, 15}, {16, 54, 20, 12}, {32, 138, 48, 36}},
       "rdft_hc2r_codelet_table", Targets::scalar},
      {"mhc2rIII", hc2rIII, {{32, 138, 48, 36}, {64, 342, 116, 92}}, "rdft_hc2r_codelet_table", Targets::scalar},
      {"e01", e01, {{8, 20, 9, 6}}, "rdft_r2r_codelet_table", Targets::scalar},
      {"e10", e10, {{8, 20, 10, 6}}, "rdft_r2r_codelet_table", Targets::scalar},
      // ------------------------------------------------- vector families
      // Counts are vector operations, the same in both vector builds.
      {"n1fv", n1fv, simd_no_twiddle(), "dft_simd_codelet_table", Targets::simd},
      {"n1bv", n1bv, simd_no_twiddle(), "dft_simd_codelet_table", Targets::simd},
      {"n2fv", n2fv, simd_no_twiddle(), "dft_simd_codelet_table", Targets::simd},
      {"n2bv", n2bv, simd_no_twiddle(), "dft_simd_codelet_table", Targets::simd},
      {"m1fv", m1fv, simd_large(), "dft_simd_codelet_table", Targets::simd},
      {"m1bv", m1bv, simd_large(), "dft_simd_codelet_table", Targets::simd},
      {"m2fv", m2fv, simd_large(), "dft_simd_codelet_table", Targets::simd},
      {"m2bv", m2bv, simd_large(), "dft_simd_codelet_table", Targets::simd},
      {"t1fv", t1fv, simd_twiddle(), "dft_simd_codelet_table", Targets::simd},
      {"t1bv", t1bv, simd_twiddle(), "dft_simd_codelet_table", Targets::simd},
      {"q1fv", q1fv, simd_square(), "dft_simd_codelet_table", Targets::simd},
      {"q1bv", q1bv, simd_square(), "dft_simd_codelet_table", Targets::simd},
  };
  return rows;
}

}  // namespace

// Holds two references to function-level statics, so a copy of the result stays valid and sees the
// same rows and tables.
Manifest manifest() { return {rows(), tables()}; }

// Keyed by member_name; a key that matches no member waives nothing and raises no error. A waiver
// lifts the comparison of counts only, and the numerical self-check still runs. The reasons give
// counts as add/mul/fma: 22/8/10 is 32 additions and 18 multiplications, and 25/13/17 is 42 and
// 30, hence the 10 and 12 in the first entry.
const std::map<std::string, std::string> &count_waivers() {
  // The shifted real-to-halfcomplex members of sizes 9, 12 and 15: their
  // networks do less than the tabled counts.  Their descriptors keep the
  // tabled counts all the same: the planner estimates from the descriptors,
  // so the plans it picks by estimate and the counts it reports of a plan
  // stay what every build has had, while a network that did the extra work
  // only to meet the table would be slower for nothing.
  static const std::map<std::string, std::string> w = {
      {"r2hcII_9",
       "Cooley-Tukey 3 x 3 with two twiddles counts 22/8/10; the tabled 25/13/17 is that of a network "
       "that twiddles each output on its own, 10 additions and 12 multiplications more"},
      {"r2hcII_12",
       "the rotations of the odd b take the size-3 constants and share their sums: 38/8/4, one "
       "addition less than the tabled 39/8/4"},
      {"r2hcII_15",
       "the prime-factor split into 3 and 5 on the constants of sizes 3 and 5, none a product of them "
       "(five shifted 3-point steps, then a shifted 5-point step over their real values and one over "
       "their complex values), counts 48/16/16; the tabled 54/15/18 is 8 additions and 1 multiplication "
       "more than that network needs"},
  };
  return w;
}

// clang-format on

// ------------------------------------------------------------------ rules

std::string member_name(const Row &r, const Member &m) {
  // Family "r2hcII" with size 9 gives "r2hcII_9". The same string is handed to the definition
  // function, looked up among the waivers and put in front of error messages, so its form cannot
  // change in one place only.
  return std::string(r.family) + "_" + std::to_string(m.n);
}

// The reference returned points into mf.tables and lives as long as that vector.
const TableSpec &table_of(const Manifest &mf, const Row &r) {
  // Both names are char pointers; going through std::string compares the text and not the
  // addresses.
  for (const TableSpec &t : mf.tables)
    if (std::string(t.name) == r.table) return t;
  throw std::runtime_error(std::string(r.family) + ": no codelet table " + r.table);
}

// A scalar row yields one target; a simd row yields whatever vector_targets lists, so adding an
// instruction set there extends every simd row without a change to the manifest.
std::vector<const Target *> targets_of(const Row &r) {
  if (r.targets == Targets::scalar) return {&scalar_target()};
  return vector_targets();
}

// Stops at the first problem. Tables are checked before rows, so the name lookup for a row can
// match one table at most.
void validate(const Manifest &mf) {
  std::set<std::string> families, members, names;
  // insert reports false in second when the name was already in the set; the family and member
  // checks below rely on the same result.
  for (const TableSpec &t : mf.tables)
    if (!names.insert(t.name).second)
      throw std::runtime_error(std::string("table ") + t.name + " named twice");
  for (const Row &r : mf.rows) {
    const std::string fam = r.family;
    if (!families.insert(fam).second) throw std::runtime_error("family " + fam + " named twice");
    if (r.members.empty()) throw std::runtime_error("family " + fam + " has no members");
    const TableSpec *table = nullptr;
    for (const TableSpec &t : mf.tables)
      if (std::string(t.name) == r.table) table = &t;
    if (!table) throw std::runtime_error(fam + ": no codelet table " + r.table);
    // For a row n1fv that named dft_codelet_table, vector is false while the target test is true,
    // and the message says that a vector family is in the scalar table.
    if (table->vector != (r.targets == Targets::simd))
      throw std::runtime_error(fam + ": " +
                               (table->vector ? "a scalar family in the vector table "
                                              : "a vector family in the scalar table ") +
                               r.table);
    // passes is left out of this test because null is a legal value for it. define must be set,
    // since checked_definition calls it without looking.
    if (!r.kind.define || !r.kind.binding.iface || !r.kind.binding.registrar ||
        !r.kind.binding.traits)
      throw std::runtime_error(fam + ": an incomplete kind");
    // The set spans all rows. As families are already known to differ, what this mainly catches is
    // a size listed twice in one row, such as two entries for 8 that would both be named n1_8.
    for (const Member &m : r.members)
      if (!members.insert(member_name(r, m)).second)
        throw std::runtime_error("member " + member_name(r, m) + " named twice");
  }
}

// The passes run before the self-check and the count, so what is verified is the graph that is
// returned and not the one first constructed. Reversing that order would let a faulty pass
// through.
Definition checked_definition(const Row &r, const Member &m) {
  const std::string nm = member_name(r, m);
  try {
    Definition d = r.kind.define(nm, m);
    if (r.kind.passes) r.kind.passes(d);
    self_check(d);
    Counts c = counted(d);
    // The descriptor's counts travel inside the definition; this is a reference into d, so d must
    // not be replaced while t is in use.
    const Counts &t = d.counts;
    if (!count_waivers().count(nm)) {
      // Totals come first, then the pairing. A graph counted as 32/12/0 has the same 32 additions
      // and 12 multiplications as a descriptor of 26/6/6, and only the fma comparison below tells
      // them apart. With equal totals and equal fma, the separate additions and multiplications
      // agree as well.
      if (c.additions() != t.additions() || c.multiplications() != t.multiplications())
        throw std::runtime_error(
            "counted " + std::to_string(c.additions()) + " additions and " +
            std::to_string(c.multiplications()) + " multiplications, the descriptor says " +
            std::to_string(t.additions()) + " and " + std::to_string(t.multiplications()));
      // the same totals, paired as the descriptor pairs them
      if (c.fma != t.fma)
        throw std::runtime_error("counted " + std::to_string(c.fma) +
                                 " fused pairs, the descriptor says " + std::to_string(t.fma));
    }
    return d;
  } catch (const std::exception &e) {
    // Any standard exception, including a logic_error from a pass, leaves here as a runtime_error
    // that starts with the member's name.
    throw std::runtime_error(nm + ": " + e.what());
  }
}

std::vector<Definition> checked_definitions(const Row &r) {
  std::vector<Definition> defs;
  // Member order is kept. The first member that fails throws, so a caller gets the whole row or
  // nothing.
  for (const Member &m : r.members) defs.push_back(checked_definition(r, m));
  return defs;
}

}  // namespace gen

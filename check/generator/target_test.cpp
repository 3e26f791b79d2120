// The targets: the calling conventions are those kernel/codelet.h declares,
// memory references follow each convention's layout, and the vector targets
// write nothing but the project's vector primitives.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "gen/passes.h"
#include "gen/target.h"

namespace gen {
namespace {

// Reduces a run of whitespace to one blank and drops it at both ends, so a type broken over
// several lines compares equal to the same type on one line. The cast is needed because isspace is
// undefined for negative char values.
std::string squeeze(const std::string &s) {
  std::string out;
  for (char c : s) {
    if (std::isspace((unsigned char)c)) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Every "using NAME = TYPE;" of the kernel contract.
std::map<std::string, std::string> contract_types() {
  // A file that cannot be opened yields empty text and so an empty map, which the test reports
  // through its first assertion.
  std::ifstream in(VREK_SOURCE_DIR "/kernel/codelet.h");
  std::stringstream text;
  text << in.rdbuf();
  std::map<std::string, std::string> types;
  const std::string s = text.str();
  for (std::size_t at = s.find("using "); at != std::string::npos; at = s.find("using ", at + 1)) {
    std::size_t eq = s.find(" = ", at), end = s.find(';', at);
    // Skips a "using" that is no alias. In "using namespace x;" the next " = " either does not
    // exist or lies beyond the semicolon.
    if (eq == std::string::npos || end == std::string::npos || eq > end) continue;
    // The offsets are the lengths of "using " (6) and " = " (3).
    types[s.substr(at + 6, eq - at - 6)] = squeeze(s.substr(eq + 3, end - eq - 3));
  }
  return types;
}

TEST(Interfaces, AreTheKernelTypesOfTheCodeletContract) {
  std::map<std::string, std::string> types = contract_types();
  ASSERT_FALSE(types.empty()) << "cannot read kernel/codelet.h";
  for (const Interface *f : interfaces()) {
    SCOPED_TRACE(f->kernel_type);
    // The count comes first because operator[] on the next line would insert an empty type for a
    // missing name and hide the real cause.
    ASSERT_EQ(types.count(f->kernel_type), 1u);
    EXPECT_EQ(pointer_type(*f), types[f->kernel_type]);
  }
}

// One slot of one convention and its two spellings. The size n matters for the square layout,
// where idx is row * n + point: with n = 4, index 7 is row 1, point 3, hence vs[1] + is[3], and
// index 4 is row 1, point 0, which adds no is term.
struct Case {
  const Interface *f;
  int arr, idx, n;
  const char *scalar;  // the element as the scalar target reads it
  const char *vector;  // its address as the vector targets pass it
};

// Layouts of the conventions: stride tables from entry 1, square rows
// before points, the imaginary half of a halfcomplex pair through a negated
// table, twiddles at literal offsets.
const Case kCases[] = {
    {&dft_direct_interface, RI, 0, 4, "ri[0]", "ri"},
    {&dft_direct_interface, IO, 3, 4, "io[os[3]]", "io + os[3]"},
    {&dft_twiddle_interface, II, 2, 4, "ii[ios[2]]", "ii + ios[2]"},
    {&dft_twiddle_interface, W, 0, 4, "W[0]", "W"},
    {&dft_ditf_interface, RI, 7, 4, "ri[vs[1] + is[3]]", "ri + vs[1] + is[3]"},
    {&dft_ditf_interface, II, 4, 4, "ii[vs[1]]", "ii + vs[1]"},
    {&rdft_twiddle_interface, B, 2, 3, "B[-ios[2]]", "B - ios[2]"},
    {&rdft_twiddle_interface, A, 0, 3, "A[0]", "A"},
    {&r2hc_direct_interface, IO, 1, 5, "io[ios[1]]", "io + ios[1]"},
    {&hc2r_direct_interface, II, 2, 5, "ii[iis[2]]", "ii + iis[2]"},
    {&r2r_direct_interface, O, 7, 8, "O[os[7]]", "O + os[7]"},
};

// A definition that copies one slot to another, through the given arrays.
Definition copy(int from, int idx_from, int to, int idx_to, int n, bool vector) {
  Definition d = define("k_" + std::to_string(n), {n, 0, 0, 0},
                        [&](Definition &) { store(to, idx_to, load(from, idx_from)); });
  // The flag must agree with the target that writes the definition: a scalar and a vector target
  // each refuse the other kind, as RefuseWhatTheyCannotSpell shows.
  d.vector = vector;
  return d;
}

// Writes the whole member and keeps the lines indented by at least four blanks, with four removed.
// The loop head sits at two blanks and drops out, which leaves the text of the steps for the
// searches.
std::string step_lines(const Target &t, const Interface &f, const Definition &d) {
  std::istringstream in(t.member({&f, "reg", "tr"}, d, schedule(d.graph)));
  std::string s;
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, 4, "    ") == 0) s += line.substr(4) + "\n";
  return s;
}

TEST(Addressing, FollowsEachConvention) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(std::string(c.f->kernel_type) + " " + c.scalar);
    // a store to the slot, fed by a load of the first array of the convention
    int src = c.f->arrays.front().arr;
    // When the slot under test lies in the array that is also loaded, another index is read, so
    // that the definition never copies a slot onto itself: a store to RI 0 loads RI 1, a store to
    // RI 7 loads RI 0.
    bool reads_itself = src == c.arr;
    int from_idx = reads_itself ? (c.idx == 0 ? 1 : 0) : 0;
    Definition d = copy(src, from_idx, c.arr, c.idx, c.n, false);
    std::string s = step_lines(scalar_target(), *c.f, d);
    // The " = T" ties the match to an assignment from a temporary, so a load of the same element
    // cannot satisfy it.
    EXPECT_NE(s.find(std::string(c.scalar) + " = T"), std::string::npos) << s;
    Definition v = copy(src, from_idx, c.arr, c.idx, c.n, true);
    std::string t = step_lines(sse2_target(), *c.f, v);
    EXPECT_NE(t.find(std::string("simd_store(") + c.vector + ", T"), std::string::npos) << t;
  }
}

TEST(Loops, AdvanceWhatEachConventionAdvances) {
  // The heads show which pointers move and by how much. The rdft twiddle loop is the unusual one:
  // A climbs while B descends, and an iteration uses up two of m after two are taken off at the
  // start, so m = 8 gives left = 6, 4, 2 and three iterations.
  struct LoopCase {
    const Interface *f;
    const char *head;
  } cases[] = {
      {&dft_direct_interface, "for (; v > 0; --v, ri += ivs, ii += ivs, ro += ovs, io += ovs) {"},
      {&dft_twiddle_interface, "for (; m > 0; --m, ri += dist, ii += dist, W += 2) {"},
      {&rdft_twiddle_interface,
       "for (int left = m - 2; left > 0; left -= 2, A += dist, B -= dist, W += 2) {"},
      {&r2hc_direct_interface, "for (; v > 0; --v, I += ivs, ro += ovs, io += ovs) {"},
      {&hc2r_direct_interface, "for (; v > 0; --v, ri += ivs, ii += ivs, O += ovs) {"},
      {&r2r_direct_interface, "for (; v > 0; --v, I += ivs, O += ovs) {"},
  };
  for (const LoopCase &c : cases) {
    int in = c.f->arrays.front().arr, out = c.f->arrays[1].arr;
    Definition d = copy(in, 0, out, 1, 2, false);
    // The twiddle power is set for each convention alike, so whether "return W;" appears depends
    // on the convention's own loop.twiddles flag and not on the definition.
    d.twiddles = {1};
    std::string text = scalar_target().member({c.f, "reg", "tr"}, d, schedule(d.graph));
    EXPECT_NE(text.find(c.head), std::string::npos) << text;
    EXPECT_EQ(text.find("return W;") != std::string::npos, c.f->loop.twiddles) << c.f->kernel_type;
  }
}

// A vector twiddle step of radix 2: one point times the conjugate of its
// twiddle, a constant product and a butterfly, on complex vectors.
Definition vector_step() {
  // With b the twiddled point, the outputs are a + 0.5 i b and a - b. The factor 0.5 is the one
  // constant of the step, which the tests below look for as KC0.
  Definition d = define("t1fv_2", {2, 2, 2, 1}, [](Definition &) {
    V a = load(RI, 0), b = twiddle_mul_conj(W, 0, load(RI, 1));
    V t = times_i(b);
    store(RI, 0, a + 0.5L * t);
    store(RI, 1, a - b);
  });
  d.vector = true;
  d.twiddles = {1};
  return d;
}

TEST(VectorTargets, WriteOnlyTheVectorPrimitives) {
  const std::set<std::string> vocabulary = {"simd_load",
                                            "simd_store",
                                            "simd_load_pair",
                                            "simd_store_pair",
                                            "simd_add",
                                            "simd_sub",
                                            "simd_mul_const",
                                            "simd_times_i",
                                            "simd_twiddle_mul",
                                            "simd_twiddle_mul_conj",
                                            "simd_twiddle_mul_inline",
                                            "simd_twiddle_mul_conj_inline"};
  // the names called in a text: identifiers right before "("
  auto calls = [](const std::string &s) {
    // Walks back from an opening parenthesis over letters, digits and underscores: "simd_store(ri,
    // T3)" yields simd_store. A parenthesis that only groups has no identifier before it, so b
    // stays at p and nothing is recorded.
    std::set<std::string> names;
    for (std::size_t p = s.find('('); p != std::string::npos; p = s.find('(', p + 1)) {
      std::size_t b = p;
      while (b > 0 && (std::isalnum((unsigned char)s[b - 1]) || s[b - 1] == '_')) --b;
      if (b < p) names.insert(s.substr(b, p - b));
    }
    return names;
  };
  const Definition d = vector_step();
  for (const Target *t : {&sse2_target(), &sse_target()}) {
    SCOPED_TRACE(t->name());
    std::string s = step_lines(*t, dft_twiddle_interface, d);
    for (const std::string &f : calls(s)) EXPECT_EQ(vocabulary.count(f), 1u) << f << " in\n" << s;
    EXPECT_NE(s.find("simd_twiddle_mul_conj_inline(W, T"), std::string::npos) << s;
    EXPECT_NE(s.find("simd_mul_const(KC0, T"), std::string::npos) << s;
    // Searches the raw text as well, so an intrinsic prefix is caught even where no call
    // parenthesis follows the name.
    EXPECT_EQ(s.find("_mm_"), std::string::npos);
  }
}

TEST(VectorTargets, StepOverTheirLanes) {
  const Definition d = vector_step();
  const Binding b{&dft_twiddle_interface, "dft_twiddle_codelet_register", "t1fv_traits"};
  std::string sse2 = sse2_target().member(b, d, schedule(d.graph));
  std::string sse = sse_target().member(b, d, schedule(d.graph));
  // one column per step in double, two side by side in single
  EXPECT_NE(sse2.find("for (; m > 0; --m, ri += dist, ii += dist, W += 2) {"), std::string::npos)
      << sse2;
  // A step of two columns doubles the strides and the count. The step has one twiddle of two reals
  // per column, so W moves by 2 in double and by 4 in single.
  EXPECT_NE(sse.find("for (; m > 0; m -= 2, ri += 2 * dist, ii += 2 * dist, W += 4) {"),
            std::string::npos)
      << sse;
  // The twiddle table must match the loop: a cosine and a sine entry per column for power 1,
  // closed by twop_next with the number of columns a step consumes, 1 here and 2 for single.
  EXPECT_NE(sse2.find("{{twop_cos, 0, 1}, {twop_sin, 0, 1}, {twop_next, 1, 0}}"), std::string::npos)
      << sse2;
  EXPECT_NE(
      sse.find(
          "{{twop_cos, 0, 1}, {twop_cos, 1, 1}, {twop_sin, 0, 1}, {twop_sin, 1, 1}, {twop_next, 2, 0}}"),
      std::string::npos)
      << sse;
  // Matching the loop head right after the constant pins its place outside the loop.
  EXPECT_NE(sse2.find("  VREK_SIMD_CONSTANT(KC0, 0.5);\n  for ("), std::string::npos) << sse2;
  EXPECT_NE(sse.find("  VREK_SIMD_CONSTANT(KC0, 0.5);\n  for ("), std::string::npos) << sse;
  // the largest members call the out-of-line twiddle products
  Binding calls = b;
  // A threshold of 2 already covers this radix-2 step and switches it to the called product. The
  // change is made on a copy, so b keeps the inline form.
  calls.twiddle_calls_from = 2;
  EXPECT_NE(sse2_target().member(calls, d, schedule(d.graph)).find("simd_twiddle_mul_conj(W, T"),
            std::string::npos);
  // the pairs of a single-precision step: two transforms ivs apart
  Definition n = copy(RI, 0, RO, 1, 2, true);
  std::string pair = step_lines(sse_target(), dft_direct_interface, n);
  EXPECT_NE(pair.find("simd_load_pair(ri, ivs)"), std::string::npos) << pair;
  EXPECT_NE(pair.find("simd_store_pair(ro + os[1], ovs, T"), std::string::npos) << pair;
}

// The table of vector instruction sets: the vector targets are its rows, in
// its order, each spelling its own lanes.
TEST(TargetTable, GivesTheVectorTargets) {
  // Fatal, because the loop below indexes both tables with one counter.
  ASSERT_EQ(vector_targets().size(), vector_isas().size());
  for (std::size_t i = 0; i < vector_isas().size(); ++i) {
    const VectorIsa &isa = vector_isas()[i];
    EXPECT_EQ(vector_targets()[i]->name(), std::string(isa.name));
    // Compares addresses: a lookup by name must return the very object in the table, not an equal
    // one.
    EXPECT_EQ(&target(isa.name), vector_targets()[i]);
    EXPECT_TRUE(vector_targets()[i]->vector());
  }
  EXPECT_EQ(&target("sse2"), &sse2_target());
  EXPECT_EQ(&target("sse"), &sse_target());
  // Pins the first row of the table to sse2, so reordering the rows breaks this line.
  EXPECT_EQ(isa_macro(vector_isas().front()), "VREK_ISA_SSE2");
  EXPECT_THROW(target("nosuch"), std::runtime_error);
  EXPECT_NO_THROW(validate(vector_isas()));
}

TEST(TargetTable, RefusesRowsThatNameNoBuild) {
  struct Case {
    const char *message;
    VectorIsa isa;
  };
  // A valid row that precedes the bad one in each case, so the refusal must come from the second
  // row. Repeating it is itself the duplicate case, and "vector" is refused with the same message
  // although no other row here bears that name.
  const VectorIsa good{"sse2", "double", 1, 16, "-msse2"};
  const Case cases[] = {
      {"not a name", {"SSE2", "double", 1, 16, "-msse2"}},
      {"not a name", {"", "double", 1, 16, "-msse2"}},
      {"not a name", {"sse-2", "double", 1, 16, "-msse2"}},
      {"named twice", good},
      {"named twice", {"vector", "double", 1, 16, "-msse2"}},
      {"not double or single", {"next", "half", 1, 16, "-mnext"}},
      {"no lanes", {"next", "double", 0, 16, "-mnext"}},
      {"not a power of two", {"next", "double", 1, 12, "-mnext"}},
      {"no compiler flag", {"next", "double", 1, 16, "mnext"}},
  };
  for (const Case &c : cases) {
    try {
      validate({good, c.isa});
      // Reached only when validate() returns normally, which means a bad row was accepted.
      ADD_FAILURE() << "passed: " << c.message;
    } catch (const std::runtime_error &e) {
      // Checks which rule refused the row, since the rules share one exception type and a row
      // stopped by the wrong rule would otherwise pass.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(Targets, RefuseWhatTheyCannotSpell) {
  const Binding b{&dft_twiddle_interface, "reg", "tr"};
  const Definition v = vector_step();
  EXPECT_THROW(scalar_target().member(b, v, schedule(v.graph)), std::logic_error);
  // Works on a copy so that v stays a vector definition; clearing the flag is the sole difference
  // between the two.
  Definition s = v;
  s.vector = false;
  EXPECT_THROW(sse2_target().member(b, s, schedule(s.graph)), std::logic_error);
  // a negation the additions did not absorb, and a product of two vectors
  for (bool product : {false, true}) {
    Definition d = define("k_2", {2, 0, 0, 0}, [&](Definition &) {
      V a = load(RI, 0), c = load(RI, 1);
      store(RI, 0, product ? a * c : -a);
    });
    // Needed for the test to mean anything: a scalar definition would be refused with the same
    // exception type, before the negation or the product mattered.
    d.vector = true;
    EXPECT_THROW(sse_target().member(b, d, schedule(d.graph)), std::logic_error);
  }
}

}  // namespace
}  // namespace gen

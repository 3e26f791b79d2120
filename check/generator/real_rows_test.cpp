// What the real-data rows need of the generator: a folder's declarations
// include that folder's codelet header, a row whose registration function
// has no solvers yet is written without registration functions and stays
// out of its table, and parameters a small kernel never uses are marked.
#include <gtest/gtest.h>

#include "gen/definition_real.h"
#include "gen/files.h"
#include "gen/manifest.h"

namespace gen {
namespace {

const Kind r2hc_kind{
    define_r2hc, nullptr, {&r2hc_direct_interface, "r2hc_codelet_register", "r2hc_traits"}};
const Kind hf_kind{
    define_hf, nullptr, {&rdft_twiddle_interface, "hc2hc_dit_codelet_register", "hf_traits"}};

const std::vector<TableSpec> kTables = {{"rdft_r2hc_codelet_table", "rdft", false}};

struct RealRows : ::testing::Test {
  std::vector<Row> rows = {
      {"r2hc", r2hc_kind, {{2, 2, 0, 0}}, "rdft_r2hc_codelet_table", Targets::scalar},
      {"hf", hf_kind, {{2, 4, 2, 2}}, "rdft_r2hc_codelet_table", Targets::scalar, false}};
  Manifest mf{rows, kTables};
  std::string file(const std::string &name) {
    for (const Output &o : outputs(mf))
      if (o.file == name) return render(mf, o, o.file);
    ADD_FAILURE() << "no output " << name;
    return std::string();
  }
};

TEST_F(RealRows, DeclarationsIncludeTheirFoldersCodeletHeader) {
  EXPECT_NE(file("rdft_codelets.h").find("#include \"rdft/codelet.h\"\n"), std::string::npos);
}

TEST_F(RealRows, UnregisteredRowsAreWrittenButNotRegistered) {
  std::string h = file("rdft_codelets.h"), k = file("rdft_hf.cpp"),
              t = file("rdft_codelet_tables.cpp");
  EXPECT_NE(
      h.find("const real *hf_2(real *A, real *B, const real *W, const int *ios, int m, int dist);"),
      std::string::npos)
      << h;
  EXPECT_NE(h.find("extern const rdft_twiddle_desc hf_2_desc;"), std::string::npos);
  EXPECT_NE(
      k.find(
          "const rdft_twiddle_desc hf_2_desc = {2, \"hf_2\", hf_2_program, {4, 2, 2, 0}, &hf_traits"),
      std::string::npos)
      << k;
  for (const std::string &text : {h, k, t})
    EXPECT_EQ(text.find("codelet_hf_2"), std::string::npos) << text;
  EXPECT_EQ(k.find("hc2hc_dit_codelet_register"), std::string::npos);
  EXPECT_NE(
      t.find("rdft_r2hc_codelet_table[] = {\n    VREK_SOLVER_TABLE_ENTRY(VREK_X(codelet_r2hc_2)),\n"
             "    VREK_SOLVER_TABLE_END,\n};"),
      std::string::npos)
      << t;
}

TEST_F(RealRows, UnusedParametersAreMarked) {
  // r2hc_2 writes no imaginary part: its table is never read
  std::string k = file("rdft_r2hc.cpp");
  std::string::size_type head = k.find("void r2hc_2("), body = k.find("{\n", head);
  ASSERT_NE(head, std::string::npos);
  const std::string opening = "{\n  (void)ios;\n  for ";
  EXPECT_EQ(k.compare(body, opening.size(), opening), 0) << k.substr(head, 300);
  EXPECT_EQ(k.find("(void)ros;"), std::string::npos);
}

// The build stops on a member that pairs its products otherwise than its
// descriptor, even with the same totals (r2hc_3 is 3/1/1).
TEST(RealRowsCheck, PairingCountsApart) {
  Row row{"r2hc", r2hc_kind, {{3, 2, 0, 2}}, "rdft_r2hc_codelet_table", Targets::scalar};
  try {
    checked_definitions(row);
    ADD_FAILURE() << "a wrong pairing passed";
  } catch (const std::runtime_error &e) {
    EXPECT_EQ(std::string(e.what()), "r2hc_3: counted 1 fused pairs, the descriptor says 2");
  }
}

}  // namespace
}  // namespace gen

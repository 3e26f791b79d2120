// Wisdom text: the exact bytes written, reading back what was written (also
// in looser layouts), and imports that fail leaving the memo untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "check/kernel/planner_stubs.h"
#include "kernel/print.h"

using namespace stubs;

namespace {

// The opening of a wisdom text up to the precision word, without a line break, so that tests can
// choose the whitespace after it. other_header names the precision that real does not have.
const std::string header =
    std::string("(vrek-3.0.1 ") + (sizeof(real) == 4 ? "vrekf" : "vrek") + "_wisdom";
const std::string other_header =
    std::string("(vrek-3.0.1 ") + (sizeof(real) == 4 ? "vrek" : "vrekf") + "_wisdom";

// A byte copy of the whole memo table. Comparing images is stricter than comparing entries: an
// entry that moved to another slot or changed a flag also counts as a difference.
struct memo_image {
  unsigned size, count;
  std::vector<unsigned char> bytes;
  bool operator==(const memo_image &o) const {
    return size == o.size && count == o.count && bytes == o.bytes;
  }
};

class Wisdom : public ::testing::Test {
 protected:
  void SetUp() override { plnr = fresh(); }
  void TearDown() override { planner_destroy(plnr); }

  // Solvers "stub_a_register" 0 and 1, "stub_b_register" 0.
  planner *fresh() {
    planner *p = planner_create();
    add_solver(p, 0, &lg, "stub_a_register");
    add_solver(p, 1, &lg, "stub_a_register");
    // Ids count within one registration name, so the counter goes back to 0 for the second name.
    // The texts below refer to this solver as stub_b_register 0, while its index in the planner is
    // 2.
    p->cur_reg_id = 0;
    add_solver(p, 2, &lg, "stub_b_register");
    return p;
  }

  static std::string exported(planner *p) {
    std::string out;
    printer *prt = printer_create_string(&out);
    p->export_wisdom(prt);
    printer_destroy(prt);
    return out;
  }

  // Returns the result of the import, which is 1 on success and 0 on failure.
  static int imported(planner *p, const std::string &text) {
    scanner *sc = scanner_create_string(text);
    int ok = p->import_wisdom(sc);
    scanner_destroy(sc);
    return ok;
  }

  static memo_image image(const planner *p) {
    // Covers memo_size slots, the capacity of the table and not just the entries in use, so unused
    // slots are compared too.
    const unsigned char *b = reinterpret_cast<const unsigned char *>(p->memo);
    return {p->memo_size, p->memo_count,
            std::vector<unsigned char>(b, b + p->memo_size * sizeof(memo_entry))};
  }

  static std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    // Sorting makes the comparison independent of the order in which entries are written.
    std::sort(v.begin(), v.end());
    return v;
  }

  // Five kept entries of three solvers under various flags.
  void fill(planner *p) {
    // The solver index runs 0, 1, 2, 0, 1, and entries 1 and 3 also carry NO_BUFFERING.
    for (uint32_t i = 0; i < 5; ++i)
      planner_insert(p, sig_of(0x10000000u * i + 1, 0xdeadbeefu - i, i, 0xffffffffu),
                     ESTIMATE | KEEP | (i % 2 ? NO_BUFFERING : 0u), int(i % 3));
  }

  planner *plnr = nullptr;
  log lg;
};

}  // namespace

TEST_F(Wisdom, EmptyMemoIsHeaderAndClosing) {
  EXPECT_EQ(exported(plnr), header + "\n  )\n");
  memo_image before = image(plnr);
  EXPECT_EQ(imported(plnr, exported(plnr)), 1);
  EXPECT_TRUE(image(plnr) == before);
}

TEST_F(Wisdom, WritesKeptEntriesWithAPlanOnly) {
  // This is the only insert that is both kept and has a solver. It is written as solver 1 with
  // flags d000, which is the c000 of KEEP and VALID plus the bit of ESTIMATE.
  planner_insert(plnr, sig_of(0x0123abcd, 0x00000005, 0xfedcba98, 0), ESTIMATE | KEEP, 1);
  planner_insert(plnr, sig_of(7, 7, 7, 7), ESTIMATE, 0);          // not kept
  planner_insert(plnr, sig_of(8, 8, 8, 8), ESTIMATE | KEEP, -1);  // no plan
  EXPECT_EQ(exported(plnr), header +
                                "\n  (stub_a_register 1 #xd000 #x0123abcd #x00000005 #xfedcba98 "
                                "#x00000000)\n  )\n");
}

TEST_F(Wisdom, ExportRunsTheKeepPass) {
  // {} and {TRUST_COST|KEEP} for one signature and solver: the mark moves
  // to the less restricted entry, which is what gets written.
  planner_insert(plnr, sig_of(9, 4), ESTIMATE, 0);
  planner_insert(plnr, sig_of(9, 4), TRUST_COST | KEEP, 0);
  planner_insert(plnr, sig_of(9, 4), 0, 0);
  EXPECT_EQ(exported(plnr), header +
                                "\n  (stub_a_register 0 #xc000 #x00000009 #x00000004 #x00000000 "
                                "#x00000000)\n  )\n");
  // The export changes the memo as well as the text: a lookup under TRUST_COST now finds the
  // unrestricted entry, and that entry carries the keep mark.
  EXPECT_EQ(planner_lookup(plnr, sig_of(9, 4), TRUST_COST)->flags, KEEP | VALID);
}

TEST_F(Wisdom, ReadsBackWhatItWrites) {
  fill(plnr);
  const std::string text = exported(plnr);
  planner *other = fresh();
  ASSERT_EQ(imported(other, text), 1);
  EXPECT_EQ(other->memo_count, 5u);
  EXPECT_EQ(lines(exported(other)), lines(text));
  for (uint32_t i = 0; i < 5; ++i) {
    // 0x1fff sets all of the low thirteen flag bits, so the lookup accepts entries made under
    // ESTIMATE with or without NO_BUFFERING.
    const memo_entry *e =
        planner_lookup(other, sig_of(0x10000000u * i + 1, 0xdeadbeefu - i, i, 0xffffffffu), 0x1fff);
    ASSERT_NE(e, nullptr) << i;
    EXPECT_EQ(e->slvndx, int(i % 3));
  }
  // Imported entries are kept by the forget that follows each plan.
  planner_forget(other, 0);
  EXPECT_EQ(other->memo_count, 5u);
  // A second import of the same text changes nothing.
  memo_image once = image(other);
  // Importing entries that are already present must neither add duplicates nor move anything,
  // hence the byte comparison.
  ASSERT_EQ(imported(other, text), 1);
  EXPECT_TRUE(image(other) == once);
  planner_destroy(other);
}

TEST_F(Wisdom, LooserLayoutsReadTheSame) {
  // The variants differ in line ends, tabs, the case of hexadecimal digits, leading zeros, a plus
  // sign, and missing space around parentheses. Text after the closing parenthesis is ignored.
  const std::string loose[] = {
      header + "\n  (stub_b_register 0 #xd000 #x0000000a #x0000000b #x0000000c #x0000000d)\n  )\n",
      "  \r\n" + header +
          "\r\n(stub_b_register\n\t0   #xD000 #xA #xB\n #xc #x0000000D)   ) trailing",
      header + "(stub_b_register 0 #x+d000 #x0a #x00b #xC #xd))",
  };
  for (const std::string &text : loose) {
    SCOPED_TRACE(text);
    planner *p = fresh();
    ASSERT_EQ(imported(p, text), 1);
    const memo_entry *e = planner_lookup(p, sig_of(10, 11, 12, 13), 0x1fff);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->flags, 0xd000u);
    EXPECT_EQ(e->slvndx, 2);
    planner_destroy(p);
  }
}

TEST_F(Wisdom, FailedImportLeavesTheMemoAsItWas) {
  // This record is valid and precedes the bad one in many cases, so the import has something to
  // undo when it fails.
  const std::string good =
      "  (stub_a_register 1 #xd000 #x00000001 #x00000002 #x00000003 #x00000004)\n";
  // Enough good records before the bad one to grow the table.
  std::string many;
  // The digits 100 to 111 are read as hexadecimal, which still gives twelve distinct signatures.
  for (int i = 0; i < 12; ++i)
    many += "(stub_a_register 0 #xd000 #x" + std::to_string(100 + i) + " #x1 #x2 #x3)\n";
  // Dropping 12 characters from header removes its opening parenthesis, first word and space, so
  // the first word case changes nothing but that word.
  struct Case {
    const char *what;
    std::string text;
  } const cases[] = {
      {"other precision", other_header + "\n" + good + "  )\n"},
      {"first word", "(vrekf-3.0.1 " + header.substr(12) + "\n  )\n"},
      {"unknown name",
       header + "\n" + good + "  (stub_c_register 0 #xd000 #x1 #x2 #x3 #x4)\n  )\n"},
      {"id beyond the function's",
       header + "\n" + good + "  (stub_b_register 1 #xd000 #x1 #x2 #x3 #x4)\n  )\n"},
      {"malformed record",
       header + "\n" + good + "  (stub_a_register 0 #xd000 #x1 #x2 #x3)\n  )\n"},
      {"missing word marker",
       header + "\n" + good + "  (stub_a_register 0 d000 #x1 #x2 #x3 #x4)\n  )\n"},
      {"ends before the closing", header + "\n" + good},
      {"grown, then a bad record",
       header + "\n" + many + "  (stub_z_register 0 #xd000 #x1 #x2 #x3 #x4)\n  )\n"},
      {"long name", header + "\n  (" + std::string(100, 's') + " 0 #xd000 #x1 #x2 #x3 #x4)\n  )\n"},
  };
  // The memo starts with five entries, so a failed import has to restore them. Merely clearing the
  // table would not pass.
  fill(plnr);
  const memo_image before = image(plnr);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(imported(plnr, c.text), 0);
    EXPECT_TRUE(image(plnr) == before);
  }
  // The same twelve records with a proper closing are accepted, so the earlier failure came from
  // the bad record after them. They join the five entries already there, giving 17.
  EXPECT_EQ(imported(plnr, header + "\n" + many + "  )\n"), 1);
  EXPECT_EQ(plnr->memo_count, 5u + 12u);
}

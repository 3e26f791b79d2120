/*
 * Drives the printer and the scanner through their string and file versions and compares exact
 * text, return values and the next unread character. Most tests are tables: a row holds an input
 * and its expected result, and a fresh printer or scanner runs it, so no indent or read position
 * carries over between rows. The small plan and problem types supply objects whose print methods
 * call back into the same printer. The scanner tests read one more character after a call, because
 * what a match consumes matters as much as what it returns. One test scans text the printer has
 * just written, which ties the two formats together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kernel/kernel.h"
#include "kernel/print.h"
#include "kernel/tensor.h"

using namespace VREK_NS;

namespace {

// Objects that print themselves: a leaf in one call, and a parent that
// nests its child the way solver plans do.
struct leaf_plan : plan {
  void solve(const problem *) override {}
  void print(printer *p) const override { p->print("(leaf)"); }
};

struct parent_plan : plan {
  const plan *child = nullptr;
  void solve(const problem *) override {}
  // The child's own print runs on the same printer while the indent is raised, so a leaf comes out
  // as "(parent", a newline, two spaces and "(leaf))".
  void print(printer *p) const override { p->print("(parent%(%p%))", child); }
};

struct named_problem : problem {
  named_problem() : problem(problem_kind::other) {}
  void hash(md5 *) const override {}
  void zero() const override {}
  void print(printer *p) const override { p->print("(prob %d)", 7); }
};

std::string printed(const std::function<void(printer *)> &f) {
  std::string out;
  // The printer keeps writing through this pointer, so the string has to outlive it.
  printer *p = printer_create_string(&out);
  f(p);
  printer_destroy(p);
  return out;
}

struct print_case {
  const char *name;
  std::function<void(printer *)> run;
  std::string expected;
};

// 1e300 takes 301 digits before the point, then the point and six decimals: 308 characters, which
// fit in 400 with the terminating zero.
std::string large_f() {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%f", 1e300);
  return buf;
}

}  // namespace

TEST(Printer, Directives) {
  leaf_plan leaf;
  parent_plan parent;
  parent.child = &leaf;
  named_problem prob;
  tensor_ptr t = tensor_create_2d(8, 1, 1, 4, 8, 8);
  tensor_ptr minfty = tensor_create(RNK_MINFTY);

  // The lambdas capture the plans, the problem and the tensors by reference, so these must live
  // until the loop has run. Some results are easy to misread: %v writes "-x2" for 2 but nothing
  // for 1, 0 or -4; %o takes the name up to "=" and writes "/is=3" for 3 but nothing for 0. An
  // unknown directive drops one letter and takes no argument, so "%ld" leaves a plain "d" and "%%"
  // writes nothing.
  const std::vector<print_case> cases = {
      {"plain", [](printer *p) { p->print("abc\n"); }, "abc\n"},
      {"M_zero", [](printer *p) { p->print("%M", 0u); }, "00000000"},
      {"M_word", [](printer *p) { p->print("#x%M", 0xdeadbeefu); }, "#xdeadbeef"},
      {"x", [](printer *p) { p->print("%x", 0xc011u); }, "c011"},
      {"u", [](printer *p) { p->print("%u", 4294967295u); }, "4294967295"},
      {"d", [](printer *p) { p->print("%d,%d", -5, 2147483647); }, "-5,2147483647"},
      {"c_low_byte", [](printer *p) { p->print("%c", 'A' + 256); }, "A"},
      {"s", [](printer *p) { p->print("[%s]", "abc"); }, "[abc]"},
      {"s_null", [](printer *p) { p->print("%s", static_cast<const char *>(nullptr)); }, "(null)"},
      {"P_null", [](printer *p) { p->print("%P", static_cast<const problem *>(nullptr)); },
       "(null)"},
      {"p_null", [](printer *p) { p->print("%p", static_cast<const plan *>(nullptr)); }, "(null)"},
      {"T_null", [](printer *p) { p->print("%T", static_cast<const tensor *>(nullptr)); },
       "(null)"},
      {"P", [&](printer *p) { p->print("<%P>", static_cast<const problem *>(&prob)); },
       "<(prob 7)>"},
      {"T", [&](printer *p) { p->print("%T", t.get()); }, "((8 1 1) (4 8 8))"},
      {"T_minfty", [&](printer *p) { p->print("%T", minfty.get()); }, "rank-minfty"},
      {"td_64bit", [](printer *p) { p->print("%td", static_cast<std::ptrdiff_t>(5000000000)); },
       "5000000000"},
      {"td_negative", [](printer *p) { p->print("%td|", static_cast<std::ptrdiff_t>(-3)); }, "-3|"},
      {"v", [](printer *p) { p->print("a%vb%vc%vd%v", 2, 1, 0, -4); }, "a-x2bcd"},
      {"o_set", [](printer *p) { p->print("x%ois=;", 3); }, "x/is=3;"},
      {"o_zero", [](printer *p) { p->print("x%ois=;", 0); }, "x;"},
      {"percent_percent", [](printer *p) { p->print("a%%b"); }, "ab"},
      {"ld", [](printer *p) { p->print("%ld"); }, "d"},
      {"unknown_takes_no_argument", [](printer *p) { p->print("%q%d", 7); }, "7"},
      {"e_g", [](printer *p) { p->print("%e %g", 1.5, 0.25); }, "1.500000e+00 0.25"},
      {"f_huge", [](printer *p) { p->print("%f", 1e300); }, large_f()},
      {"lone_percent", [](printer *p) { p->print("ab%"); }, "ab"},
      {"t_at_end", [](printer *p) { p->print("ab%t"); }, "ab"},
      {"o_without_equals", [](printer *p) { p->print("ab%oname", 1); }, "ab"},
      {"nested_plan", [&](printer *p) { p->print("%p", static_cast<const plan *>(&parent)); },
       "(parent\n  (leaf))"},
  };
  for (const print_case &c : cases) EXPECT_EQ(printed(c.run), c.expected) << c.name;
}

TEST(Printer, IndentOnlyAtTheStartOfEachCall) {
  std::string out;
  printer *p = printer_create_string(&out);
  EXPECT_EQ(p->indent, 0);
  EXPECT_EQ(p->indent_incr, 2);
  // The directive %( ends the line and raises the indent; the spaces come only when the next call
  // starts. So "b" gets two spaces, "c" after a literal newline gets none, "d" gets four, and "e"
  // gets two because %) had lowered the indent before that call.
  p->print("a%(");
  p->print("b\nc%(");
  p->print("d%)");
  p->print("e%)");
  p->print("f");
  // The text is compared while the printer is still alive, so a string printer must have delivered
  // everything by the end of each call.
  EXPECT_EQ(out, "a\n  b\nc\n    d  ef");
  EXPECT_EQ(p->indent, 0);

  // A tensor prints in several calls, each indented: odd spaces inside
  // nested tensors are part of the format.
  out.clear();
  p->indent = 2;
  tensor_ptr t = tensor_create_2d(8, 1, 1, 4, 8, 8);
  tensor_print(t.get(), p);
  EXPECT_EQ(out, "  (  (8 1 1)   (4 8 8)  )");
  printer_destroy(p);
}

TEST(Printer, FilePrinterFlushesThroughTheBuffer) {
  std::FILE *f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::string expected;
  printer *p = printer_create_file(f);
  // A hundred records of 18 or 19 characters give 1890 in total. The unsigned product wraps modulo
  // 2^32, which spreads the values over all eight hex digits.
  for (int i = 0; i < 100; ++i) {
    p->print("(rec %d #x%M)", i, static_cast<unsigned>(i * 2654435761u));
    char buf[64];
    std::snprintf(buf, sizeof buf, "(rec %d #x%08x)", i, static_cast<unsigned>(i * 2654435761u));
    expected += buf;
  }
  // Destroying the printer has to come before the file is read back. It leaves the file open,
  // since the test goes on to rewind and close it.
  printer_destroy(p);
  ASSERT_GT(expected.size(), 256u);

  std::rewind(f);
  std::string got;
  for (int c; (c = std::fgetc(f)) != EOF;) got.push_back(static_cast<char>(c));
  EXPECT_EQ(got, expected);
  std::fclose(f);
}

// ------------------------------------------------------------------ scanner

namespace {

// One %d, %x or %M (or none) per case; "next" is the character the scanner
// delivers after the call.
struct scan_case {
  const char *name;
  std::string input;
  const char *format;
  int ret;
  // Rows without a number directive expect the initial 0.
  int value;
  int next;
};

}  // namespace

TEST(Scanner, Matching) {
  // Letters count as digits from a = 10 in either base: "1a" under %d is 1 * 10 + 10 = 20, and "g"
  // under %x is 16. Overflow wraps: 99999999999 - 23 * 2^32 = 1215752191. Parentheses in a format
  // skip blanks first, even when they then fail, while %d skips none. A lone sign is consumed
  // although the match fails.
  const std::vector<scan_case> cases = {
      {"space_matches_none", "x", " x", 1, 0, -1},
      {"space_matches_all_blanks", std::string(" \t\n\0\0x", 6), " x", 1, 0, -1},
      {"open_paren_skips_blanks", "  (y", "(", 1, 0, 'y'},
      {"close_paren_fails_on_open", "  (y", ")", 0, 0, '('},
      {"literal_mismatch", "ab", "ac", 0, 0, 'b'},
      {"high_byte_literal", "\xe9z", "\xe9", 1, 0, 'z'},
      {"d_negative", "-12)", "%d", 1, -12, ')'},
      {"d_plus", "+7", "%d", 1, 7, -1},
      {"d_letters_are_digits", "1a ", "%d", 1, 20, ' '},
      {"d_no_digit", "?", "%d", 0, 0, '?'},
      {"d_sign_only", "-)", "%d", 0, 0, ')'},
      {"d_every_letter_is_a_digit", "x", "%d", 1, 33, -1},
      {"d_no_skip_before_number", " 5", "%d", 0, 0, ' '},
      {"d_wraps_modulo_2_32", "99999999999", "%d", 1, 1215752191, -1},
      {"d_int_min", "-2147483648", "%d", 1, INT32_MIN, -1},
      {"x_upper", "C011", "%x", 1, 0xc011, -1},
      {"x_lower", "c011 ", "%x", 1, 0xc011, ' '},
      {"x_g_is_16", "g", "%x", 1, 16, -1},
      {"M_all_bits", "ffffffff", "%M", 1, -1, -1},
      {"M_word", "#x0000C011", "#x%M", 1, 0xc011, -1},
      {"unknown_directive", "5", "%q%d", 1, 5, -1},
      {"lone_percent_at_end", "5", "%d%", 1, 5, -1},
  };
  for (const scan_case &c : cases) {
    scanner *s = scanner_create_string(c.input);
    int value = 0;
    uint32_t word = 0;
    const std::string f = c.format;
    int ret;
    if (f.find("%M") != std::string::npos) {
      ret = s->scan(c.format, &word);
      value = static_cast<int>(word);
    } else if (f.find("%d") != std::string::npos || f.find("%x") != std::string::npos) {
      // No row expects 99, so the failing %d rows that expect 0 show that the target is written
      // even without a digit.
      value = 99;
      ret = s->scan(c.format, &value);
    } else {
      ret = s->scan(c.format);
    }
    EXPECT_EQ(ret, c.ret) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
    EXPECT_EQ(scanner_getchr(s), c.next) << c.name;
    scanner_destroy(s);
  }
}

TEST(Scanner, Tokens) {
  struct token_case {
    const char *name;
    std::string input;
    // At most the size of buf below, as the scanner is told nothing else about the room it has.
    int size;  // -1: %s without a size
    int ret;
    std::string token;
    int next;
  };
  const std::string long_token(70, 'k');
  // The delimiter stays unread, and a zero byte is one too. Byte 0xff reads as the end of input,
  // so it stops a token where 0xe9 does not. With size 64, 63 of the 70 letters are stored plus
  // the terminating zero, and the next "k" is still waiting.
  const std::vector<token_case> cases = {
      {"ends_at_blank", "name 3", 64, 1, "name", ' '},
      {"empty_before_paren", "(x", 64, 1, "", '('},
      {"ends_at_close_paren", "ab)", 64, 1, "ab", ')'},
      {"ends_at_nul", std::string("ab\0c", 4), 64, 1, "ab", 0},
      {"high_bytes_are_token_characters", "\xe9\xff", 64, 1, "\xe9", -1},
      {"longer_than_buffer", long_token + " ", 64, 1, long_token.substr(0, 63), 'k'},
      {"size_zero_fails_at_once", "abc", 0, 0, "?", 'a'},
      {"no_size_stores_only_nul", "abc", -1, 1, "", 'a'},
  };
  for (const token_case &c : cases) {
    scanner *s = scanner_create_string(c.input);
    // The "?" tells an untouched buffer (size zero) from one that received an empty string.
    char buf[64] = "?";
    int ret = c.size < 0 ? s->scan("%s", buf) : s->scan("%*s", c.size, buf);
    EXPECT_EQ(ret, c.ret) << c.name;
    EXPECT_EQ(std::string(buf), c.token) << c.name;
    EXPECT_EQ(scanner_getchr(s), c.next) << c.name;
    scanner_destroy(s);
  }
}

TEST(Scanner, FailedMatchLeavesTheCharacterForTheNextTry) {
  // The way wisdom is read: try ")" and, when it fails, a record.
  scanner *s = scanner_create_string(" (vrek_codelet_n1_4 2 #x0000c3d7)");
  EXPECT_EQ(s->scan(")"), 0);
  char name[64];
  int id = 0, flags = 0;
  EXPECT_EQ(s->scan("(%*s %d #x%x)", 64, name, &id, &flags), 1);
  EXPECT_STREQ(name, "vrek_codelet_n1_4");
  EXPECT_EQ(id, 2);
  EXPECT_EQ(flags, 0xc3d7);
  EXPECT_EQ(scanner_getchr(s), -1);
  scanner_destroy(s);
}

TEST(Scanner, ReadsBackWhatThePrinterWrites) {
  const uint32_t words[4] = {0xd98c1dd4u, 0x04b2008fu, 0u, 0xffffffffu};
  std::string text;
  printer *p = printer_create_string(&text);
  p->print("(header %(");
  // Neighbouring records share a word, so three records need four words.
  for (int i = 0; i < 3; ++i)
    p->print("(solver_%d %d #x%x #x%M #x%M)\n", i, -i, 0xd3f7u + i, words[i], words[i + 1]);
  p->print("%))\n");
  printer_destroy(p);

  scanner *s = scanner_create_string(text);
  char name[64];
  ASSERT_EQ(s->scan("(%*s", 64, name), 1);
  EXPECT_STREQ(name, "header");
  for (int i = 0; i < 3; ++i) {
    int id, flags;
    uint32_t w0, w1;
    // The leading blank in the format absorbs the newline and the indentation that the printer put
    // before each record. A failed match has to stop the test here, because the variables compared
    // below have no initial values.
    ASSERT_EQ(s->scan(" (%*s %d #x%x #x%M #x%M)", 64, name, &id, &flags, &w0, &w1), 1) << i;
    EXPECT_EQ(std::string(name), "solver_" + std::to_string(i));
    EXPECT_EQ(id, -i);
    EXPECT_EQ(flags, 0xd3f7 + i);
    EXPECT_EQ(w0, words[i]);
    EXPECT_EQ(w1, words[i + 1]);
  }
  EXPECT_EQ(s->scan(" )"), 1);
  EXPECT_EQ(s->scan("("), 0);
  scanner_destroy(s);
}

TEST(Scanner, FileScannerRefillsAndReadsByte0xffAsTheEnd) {
  std::FILE *f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::string text;
  for (int i = 0; i < 80; ++i) text += std::to_string(i) + " ";
  // The literal is split because a hex escape takes every hex digit that follows, so the two nines
  // would otherwise join it.
  text +=
      "\xff"
      "99";  // the byte reads as the end, whatever follows
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);

  scanner *s = scanner_create_file(f);
  for (int i = 0; i < 80; ++i) {
    int v = -1;
    ASSERT_EQ(s->scan(" %d", &v), 1) << i;
    EXPECT_EQ(v, i);
  }
  // The last %d stopped at the blank after 79 without consuming it.
  EXPECT_EQ(scanner_getchr(s), ' ');
  EXPECT_EQ(scanner_getchr(s), -1);
  scanner_destroy(s);

  // An empty stream is at its end at once, and stays there.
  std::FILE *e = std::tmpfile();
  scanner *t = scanner_create_file(e);
  EXPECT_EQ(scanner_getchr(t), -1);
  EXPECT_EQ(scanner_getchr(t), -1);
  scanner_destroy(t);
  std::fclose(e);
  std::fclose(f);
}

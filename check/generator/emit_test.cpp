// The order a kernel step is written in: every live operation once, each
// temporary defined before it is used, and no store before the last load
// (the arrays may alias).
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>

#include "gen/manifest.h"
#include "gen/passes.h"
#include "gen/target.h"

namespace gen {
namespace {

struct Emitted {
  std::vector<std::string> lines;
  int last_load = -1, first_store = -1, stores = 0;
};

// Whether a line of the step defines a temporary.
bool defines(const std::string &line) {
  return line.rfind("const E ", 0) == 0 || line.rfind("const simd_vector ", 0) == 0;
}

// The step's lines of a member as a target writes it: the temporaries'
// definitions and the stores, wherever the step is (its loop, or a step
// function of its own).
Emitted emitted(const Binding &b, const Definition &d, const Target &t = scalar_target()) {
  Emitted e;
  std::istringstream in(
      t.member(b, d, schedule(d.graph, eagerness(d.vector, !d.twiddles.empty()))));
  for (std::string text; std::getline(in, text);) {
    std::size_t indent = text.find_first_not_of(' ');
    if (indent == std::string::npos || indent < 2) continue;
    const std::string line = text.substr(indent);
    const bool def = defines(line);
    if (!def && line.rfind("simd_store", 0) != 0 && line.find("] = ") == std::string::npos)
      continue;
    int at = int(e.lines.size());
    e.lines.push_back(line);
    bool memory = t.vector()
                      ? line.find("simd_load") != std::string::npos
                      : line.find('[') != std::string::npos && line.find("K(") == std::string::npos;
    if (def && memory) e.last_load = at;
    if (!def) {
      ++e.stores;
      if (e.first_store < 0) e.first_store = at;
    }
  }
  return e;
}

// The temporaries a line names, in order.
std::vector<std::string> temps(const std::string &line) {
  std::vector<std::string> t;
  for (std::size_t i = 0; i < line.size(); ++i) {
    bool start = line[i] == 'T' && (i == 0 || !std::isalnum((unsigned char)line[i - 1])) &&
                 i + 1 < line.size() && std::isdigit((unsigned char)line[i + 1]);
    if (!start) continue;
    std::size_t j = i + 1;
    while (j < line.size() && std::isdigit((unsigned char)line[j])) ++j;
    t.push_back(line.substr(i, j - i));
    i = j;
  }
  return t;
}

// Scalar and vector members alike, on every target they are written for.
TEST(Emit, EveryMemberReadsAllBeforeWritingAndDefinesBeforeUse) {
  for (const Row &r : manifest().rows)
    for (const Member &m : r.members)
      for (const Target *target : targets_of(r)) {
        SCOPED_TRACE(member_name(r, m) + " " + target->name());
        Definition d = r.kind.define(member_name(r, m), m);
        Emitted e = emitted(r.kind.binding, d, *target);
        EXPECT_EQ(e.stores, int(d.graph.stores().size()));
        EXPECT_LT(e.last_load, e.first_store);
        // one definition per live node other than zero, none used before it
        std::vector<bool> live = d.graph.live();
        int want = 0;
        for (std::size_t i = 1; i < live.size(); ++i) want += live[i] ? 1 : 0;
        std::map<std::string, int> defined;
        for (const std::string &line : e.lines) {
          bool def = defines(line), first = true;
          for (const std::string &t : temps(line)) {
            if (def && first) {
              EXPECT_EQ(defined[t]++, 0) << t << " defined twice";
            } else {
              EXPECT_EQ(defined.count(t), 1u) << t << " used before its definition";
            }
            first = false;
          }
        }
        EXPECT_EQ(int(defined.size()), want);
      }
}

// A value final before the last load is stored only after it.
TEST(Emit, AStoreWaitsForTheLastLoad) {
  Definition d = define("n1_2", {2, 0, 0, 0}, [](Definition &) {
    V x0 = load(RI, 0), early = 0.5L * x0;
    store(RO, 0, early);
    store(RO, 1, x0 + load(RI, 1));
  });
  Emitted e = emitted({&dft_direct_interface, "dft_direct_codelet_register", "n1_traits"}, d);
  ASSERT_EQ(e.stores, 2);
  EXPECT_LT(e.last_load, e.first_store);
  EXPECT_NE(e.lines[e.last_load].find("ri[is[1]]"), std::string::npos);
}

}  // namespace
}  // namespace gen

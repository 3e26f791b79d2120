// The order the scalar emitter writes a kernel body in: every live operation
// once, each temporary defined before it is used, and no store before the
// last load (the arrays may alias).
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "gen/families.h"

namespace gen {
namespace {

struct Emitted {
  std::vector<std::string> lines;
  int last_load = -1, first_store = -1, stores = 0;
};

Emitted emitted(const Family &f, const Member &m, const Dag &d) {
  Emitted e;
  std::istringstream in(f.body(d, m));
  for (std::string line; std::getline(in, line);) {
    int at = int(e.lines.size());
    e.lines.push_back(line);
    bool def = line.find("const E ") != std::string::npos;
    bool memory = line.find('[') != std::string::npos && line.find("K(") == std::string::npos;
    if (def && memory) e.last_load = at;
    if (!def) {
      ++e.stores;
      if (e.first_store < 0) e.first_store = at;
    }
  }
  return e;
}

TEST(Emit, EveryMemberReadsAllBeforeWritingAndDefinesBeforeUse) {
  const std::regex temp("T[0-9]+");
  for (const auto &f : families())
    for (const Member &m : f->members) {
      SCOPED_TRACE(f->member_name(m));
      Dag d;
      set_current(&d);
      f->build(d, m);
      set_current(nullptr);
      Emitted e = emitted(*f, m, d);
      EXPECT_EQ(e.stores, int(d.stores().size()));
      EXPECT_LT(e.last_load, e.first_store);
      // one definition per live node other than zero, none used before it
      std::vector<bool> live = d.live();
      int want = 0;
      for (std::size_t i = 1; i < live.size(); ++i) want += live[i] ? 1 : 0;
      std::map<std::string, int> defined;
      for (const std::string &line : e.lines) {
        std::sregex_iterator it(line.begin(), line.end(), temp), end;
        bool def = line.find("const E ") != std::string::npos;
        for (bool first = true; it != end; ++it, first = false) {
          if (def && first) {
            EXPECT_EQ(defined[it->str()]++, 0) << it->str() << " defined twice";
          } else {
            EXPECT_EQ(defined.count(it->str()), 1u) << it->str() << " used before its definition";
          }
        }
      }
      EXPECT_EQ(int(defined.size()), want);
    }
}

// A value final before the last load is stored only after it.
TEST(Emit, AStoreWaitsForTheLastLoad) {
  const Family &n1 = *families()[0];
  Member m{2, 0, 0, 0};
  Dag d;
  set_current(&d);
  V x0 = load(0, 0), early = 0.5L * x0;
  store(2, 0, early);
  store(2, 1, x0 + load(0, 1));
  set_current(nullptr);
  Emitted e = emitted(n1, m, d);
  ASSERT_EQ(e.stores, 2);
  EXPECT_LT(e.last_load, e.first_store);
  EXPECT_NE(e.lines[e.last_load].find("ri[is[1]]"), std::string::npos);
}

}  // namespace
}  // namespace gen

// MD5 on the RFC 1321 vectors and the padding boundaries, the byte
// encodings the signatures use, and the registration-name hash.
#include <gtest/gtest.h>

#include <string>

#include "kernel/md5.h"
#include "kernel/planner.h"

using namespace VREK_NS;

namespace {

struct Words {
  uint32_t w[4];
};

// Takes the bytes by pointer and size, not up to a NUL, so a text with zero bytes inside it is
// hashed whole.
Words digest_of(const std::string &s) {
  md5 m;
  md5_begin(&m);
  md5_putb(&m, s.data(), s.size());
  md5_end(&m);
  return {{m.s[0], m.s[1], m.s[2], m.s[3]}};
}

// The feed runs between md5_begin and md5_end, so it should only add input and never begin or end
// the digest itself.
template <typename Feed>
Words digest_fed(Feed feed) {
  md5 m;
  md5_begin(&m);
  feed(&m);
  md5_end(&m);
  return {{m.s[0], m.s[1], m.s[2], m.s[3]}};
}

void expect_words(const Words &got, const Words &want) {
  for (int i = 0; i < 4; ++i) EXPECT_EQ(got.w[i], want.w[i]) << "word " << i;
}

}  // namespace

TEST(Md5, VectorsAndPaddingBoundaries) {
  // The digest read as four little-endian words.  55, 56 and 64 bytes put
  // the length and the 0x80 byte on either side of a block boundary.
  struct Case {
    std::string text;
    Words want;
  } const cases[] = {
      {"", {{0xd98c1dd4, 0x04b2008f, 0x980980e9, 0x7e42f8ec}}},
      {"abc", {{0x98500190, 0xb04fd23c, 0x7d3f96d6, 0x727fe128}}},
      {std::string(55, 'a'), {{0xb67217ef, 0x22a1f9df, 0x95528535, 0x65dfd04a}}},
      {std::string(56, 'a'), {{0xc78a0c3b, 0xb028f803, 0x70196c4c, 0x1872d106}}},
      {std::string(63, 'a'), {{0xf32165b0, 0x18d65391, 0xbe060655, 0xd5667429}}},
      {std::string(64, 'a'), {{0xd4424801, 0x4971b580, 0x63034a5a, 0x67733f79}}},
      {std::string(120, 'a'), {{0xccc0615f, 0x44ac4cad, 0x05f55fc7, 0x37e5f1e1}}},
  };
  // Padding adds the 0x80 byte and an 8-byte length: 55 + 1 + 8 = 64 fills one block exactly,
  // while 56 spills into a second. 120 = 64 + 56 repeats the spill after a full block.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text.size());
    expect_words(digest_of(c.text), c.want);
  }
}

TEST(Md5, IntsLeastSignificantFirstAndStringsWithTheirNul) {
  // The explicit length keeps the zero bytes, at which construction from a bare literal would
  // stop.
  expect_words(digest_fed([](md5 *m) { md5_int(m, 1); }), digest_of(std::string("\1\0\0\0", 4)));
  expect_words(digest_fed([](md5 *m) { md5_int(m, -1); }), digest_of("\xff\xff\xff\xff"));
  expect_words(digest_fed([](md5 *m) { md5_int(m, 0x01020304); }), digest_of("\4\3\2\1"));
  expect_words(digest_fed([](md5 *m) { md5_unsigned(m, 0x80000000u); }),
               digest_of(std::string("\0\0\0\x80", 4)));
  expect_words(digest_fed([](md5 *m) { md5_puts(m, "dft"); }), digest_of(std::string("dft\0", 4)));
  expect_words(digest_fed([](md5 *m) { md5_puts(m, ""); }), digest_of(std::string(1, '\0')));
}

TEST(StringHash, SeedTimesSeventeenThenSignedBytes) {
  EXPECT_EQ(string_hash(""), 0xc989addfu);
  EXPECT_EQ(string_hash("vrek_codelet_n1_4"), 0x1665bf47u);
  EXPECT_EQ(string_hash("vrekf_codelet_n1_4"), 0x34623e5du);
  // Bytes from 0x80 count as negative.
  EXPECT_EQ(string_hash("\xff\x80"), 0x846d3f1eu);
}

TEST(NextPrime, SmallestPrimeNotBelow) {
  const int cases[][2] = {{-5, 2}, {0, 2},   {1, 2},   {2, 2},   {3, 3},     {4, 5},
                          {8, 11}, {13, 13}, {14, 17}, {25, 29}, {121, 127}, {7919, 7919}};
  // 25 and 121 are squares of primes, so a divisor search that stopped short of the square root
  // would wrongly return them.
  for (const auto &c : cases) EXPECT_EQ(next_prime(c[0]), c[1]) << c[0];
}

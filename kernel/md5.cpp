// MD5 of RFC 1321, fed one byte at a time: the 64-byte block is compressed as
// soon as it fills, so signatures need no buffer beyond it.
#include "kernel/md5.h"

namespace VREK_NS {
namespace {

// floor(|sin(i + 1)| * 2^32), i = 0..63.
constexpr uint32_t sine_table[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left rotations of the four rounds, four per round.
constexpr int shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

inline uint32_t rotl(uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

void compress(md5 *m) {
  uint32_t w[16];
  for (int i = 0; i < 16; ++i)  // the block as little-endian words
    w[i] = uint32_t(m->c[4 * i]) | uint32_t(m->c[4 * i + 1]) << 8 |
           uint32_t(m->c[4 * i + 2]) << 16 | uint32_t(m->c[4 * i + 3]) << 24;

  uint32_t a = m->state[0], b = m->state[1], c = m->state[2], d = m->state[3];
  // One step: a = b + ((a + f + T[i] + w[g]) <<< s), then rotate the names.
  auto step = [&](uint32_t f, int i, int g) {
    uint32_t t = d;
    d = c;
    c = b;
    b = b + rotl(a + f + sine_table[i] + w[g], shifts[i / 16][i % 4]);
    a = t;
  };
  for (int i = 0; i < 16; ++i) step((b & c) | (~b & d), i, i);
  for (int i = 16; i < 32; ++i) step((d & b) | (~d & c), i, (5 * i + 1) % 16);
  for (int i = 32; i < 48; ++i) step(b ^ c ^ d, i, (3 * i + 5) % 16);
  for (int i = 48; i < 64; ++i) step(c ^ (b | ~d), i, (7 * i) % 16);
  m->state[0] += a;
  m->state[1] += b;
  m->state[2] += c;
  m->state[3] += d;
}

}  // namespace

void md5_begin(md5 *m) {
  m->state[0] = 0x67452301;
  m->state[1] = 0xefcdab89;
  m->state[2] = 0x98badcfe;
  m->state[3] = 0x10325476;
  m->l = 0;
}

void md5_putc(md5 *m, unsigned char c) {
  m->c[m->l % 64] = c;
  if (++m->l % 64 == 0) compress(m);
}

void md5_putb(md5 *m, const void *d, std::size_t len) {
  const unsigned char *p = static_cast<const unsigned char *>(d);
  for (std::size_t i = 0; i < len; ++i) md5_putc(m, p[i]);
}

void md5_puts(md5 *m, const char *s) {
  do {
    md5_putc(m, static_cast<unsigned char>(*s));
  } while (*s++);
}

void md5_unsigned(md5 *m, unsigned i) {
  for (int k = 0; k < 4; ++k) md5_putc(m, static_cast<unsigned char>((i >> (8 * k)) & 0xff));
}

void md5_int(md5 *m, int i) { md5_unsigned(m, static_cast<unsigned>(i)); }

void md5_end(md5 *m) {
  // The bit count of what was fed, taken before the padding; the byte count
  // is 32 bits wide, so the upper half of the 64-bit length is zero.
  uint32_t bits = m->l * 8u;
  md5_putc(m, 0x80);
  while (m->l % 64 != 56) md5_putc(m, 0x00);
  md5_unsigned(m, bits);
  md5_unsigned(m, 0);
  for (int i = 0; i < 4; ++i) m->s[i] = m->state[i];
}

}  // namespace VREK_NS

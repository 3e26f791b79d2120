// MD5 (RFC 1321) as the planner feeds it: bytes in explicitly, never the
// image of a host structure.
#ifndef VREK_KERNEL_MD5_H
#define VREK_KERNEL_MD5_H

#include <cstdint>

#include "kernel/kernel.h"

namespace VREK_NS {

struct md5 {
  uint32_t s[4];        // digest words after md5_end
  uint32_t state[4];    // running state
  unsigned char c[64];  // the block being filled
  unsigned l;           // bytes fed so far (mod 2^32)
};

void md5_begin(md5 *m);
void md5_putb(md5 *m, const void *d, std::size_t len);
void md5_putc(md5 *m, unsigned char c);
void md5_puts(md5 *m, const char *s);  // the bytes and the terminating NUL
void md5_int(md5 *m, int i);           // four bytes, least significant first
void md5_unsigned(md5 *m, unsigned i);
void md5_end(md5 *m);

}  // namespace VREK_NS

#endif

// The printer and the scanner: all library text goes out through a printer
// (a % directive formatter over a one-character sink) and comes back in
// through a scanner (a format matcher over a one-character source with one
// character of push-back).  Concrete sinks and sources derive from them.
#ifndef VREK_KERNEL_PRINT_H
#define VREK_KERNEL_PRINT_H

#include <cstdarg>
#include <cstdio>
#include <string>

#include "kernel/kernel.h"

namespace VREK_NS {

// Directives of print and vprint (arguments in order):
//   %(  newline, then indent += indent_incr     %)  indent -= indent_incr
//   %M  uint32_t as 8 hex digits                %P %p %T  problem, plan,
//   %c  int, its low byte                           tensor prints itself
//   %d  int    %u %x  unsigned                  %e %f %g  double
//   %s  string                                  %td  ptrdiff_t
//   %v  int v: "-x<v>" when v > 1               %oNAME=  int v: "/NAME=<v>"
//                                                        when v != 0
// Any other byte after % drops both and takes no argument.  Null %s, %P,
// %p and %T write "(null)".  The argument types are read exactly as listed
// (on LP64 an int passed for %td is garbage); %P and %p read pointers to
// the base records problem and plan.  Every print call starts by writing indent
// spaces; newlines inside a call are not followed by spaces.
struct printer : kernel_object {
  printer() = default;
  printer(const printer &) = delete;
  printer &operator=(const printer &) = delete;
  virtual ~printer() = default;

  void print(const char *format, ...);
  void vprint(const char *format, std::va_list ap);

  // The sink: writes the low byte of c.
  virtual void putchr(int c) = 0;
  // Run by printer_destroy before the record is freed.
  virtual void cleanup() {}

  int indent = 0;
  int indent_incr = 2;
};

void printer_destroy(printer *p);

// A printer writing to a stdio stream through a 256-byte buffer, flushed
// when full and by printer_destroy.  The stream is not owned.
printer *printer_create_file(std::FILE *f);
// A printer appending to *out, which must outlive it.
printer *printer_create_string(std::string *out);

// scan and vscan return 1 when the whole format matched, 0 at the first
// failure.  Format whitespace (codes 1 to 32) skips input whitespace (codes
// 0 to 32); "(" and ")" skip whitespace, then match; other bytes match
// literally.  Directives: %d and %x (int *), %M (uint32_t *): an optional
// sign, then digits where letters count 10 to 35, no whitespace skipped;
// %*s (int size, char *buffer): a token of at most size - 1 characters.
// A size of 0 given through * fails at once.
struct scanner : kernel_object {
  scanner() = default;
  scanner(const scanner &) = delete;
  scanner &operator=(const scanner &) = delete;
  virtual ~scanner() = default;

  int scan(const char *format, ...);
  int vscan(const char *format, std::va_list ap);

  // The source: the next character as a signed 8-bit value widened to int,
  // or -1 at the end (and from then on).
  virtual int getchr() = 0;

  int ungotc = -1;  // the pushed-back character, -1 for none
};

// The next character: the pushed-back one first, else the source's.
int scanner_getchr(scanner *s);
void scanner_destroy(scanner *s);

// A scanner reading a stdio stream through a 256-byte buffer; a byte 0xff
// reads as the end.  The stream is not owned.
scanner *scanner_create_file(std::FILE *f);
// A scanner reading a copy of the given bytes (NUL bytes included).
scanner *scanner_create_string(const char *s, std::size_t len);
scanner *scanner_create_string(const std::string &s);

}  // namespace VREK_NS

#endif

// The scanner's format matcher and the string and file scanners.  Numbers
// accumulate in 32-bit unsigned arithmetic, so long digit strings wrap
// modulo 2^32 instead of overflowing.
#include <cstdint>
#include <cstring>

#include "kernel/print.h"

namespace VREK_NS {

int scanner_getchr(scanner *s) {
  int c = s->ungotc;
  if (c != -1) {
    s->ungotc = -1;
    return c;
  }
  return s->getchr();
}

namespace {

bool is_space(int c) { return c >= 0 && c <= 32; }

// Value of c as a digit in any base: letters count 10 to 35; -1 for none.
int digit_value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return -1;
}

void skip_space(scanner *s) {
  int c;
  do c = scanner_getchr(s);
  while (is_space(c));
  s->ungotc = c;
}

// Optional sign and digits.  The value is stored also when no digit came;
// the result says whether one did.
bool read_number(scanner *s, uint32_t base, uint32_t *value) {
  int c = scanner_getchr(s);
  bool negative = false;
  if (c == '-' || c == '+') {
    negative = c == '-';
    c = scanner_getchr(s);
  }
  uint32_t v = 0;
  bool any = false;
  for (int d; (d = digit_value(c)) >= 0; c = scanner_getchr(s)) {
    v = v * base + static_cast<uint32_t>(d);
    any = true;
  }
  s->ungotc = c;
  *value = negative ? 0u - v : v;
  return any;
}

}  // namespace

int scanner::scan(const char *format, ...) {
  std::va_list ap;
  va_start(ap, format);
  int r = vscan(format, ap);
  va_end(ap);
  return r;
}

int scanner::vscan(const char *format, std::va_list ap) {
  const char *f = format;
  for (;;) {
    // Format bytes compare as signed 8-bit values, as the source delivers.
    int fc = static_cast<signed char>(*f++);
    if (fc == 0) return 1;
    if (is_space(fc)) {
      skip_space(this);
      continue;
    }
    if (fc != '%') {
      if (fc == '(' || fc == ')') skip_space(this);
      int c = scanner_getchr(this);
      if (c != fc) {
        ungotc = c;
        return 0;
      }
      continue;
    }

    int size = 0;
    while (*f == '*') {
      ++f;
      size = va_arg(ap, int);
      if (size == 0) return 0;
    }
    switch (*f) {
      case '\0':  // a lone % ends the format
        return 1;
      case 'd':
      case 'x': {
        int *target = va_arg(ap, int *);
        uint32_t v;
        bool any = read_number(this, *f == 'd' ? 10 : 16, &v);
        *target = static_cast<int>(v);  // two's complement, as in 32-bit arithmetic
        if (!any) return 0;
        break;
      }
      case 'M': {
        uint32_t *target = va_arg(ap, uint32_t *);
        bool any = read_number(this, 16, target);
        if (!any) return 0;
        break;
      }
      case 's': {
        char *buf = va_arg(ap, char *);
        VREK_ASSERT(buf != nullptr);
        int c = scanner_getchr(this);
        int k = 0;
        while (k < size - 1 && c != -1 && !is_space(c) && c != '(' && c != ')') {
          buf[k++] = static_cast<char>(c);
          c = scanner_getchr(this);
        }
        buf[k] = '\0';
        ungotc = c;
        break;
      }
      default:  // unknown: nothing read, no argument taken
        break;
    }
    ++f;
  }
}

void scanner_destroy(scanner *s) { delete s; }

// ---------------------------------------------------------- concrete sources

namespace {

struct string_scanner final : scanner {
  string_scanner(const char *s, std::size_t len) : text(s, len) {}
  int getchr() override {
    if (ended || pos >= text.size()) return -1;
    int c = static_cast<signed char>(text[pos++]);
    ended = c == -1;  // a byte 0xff ends the input for good
    return c;
  }
  std::string text;
  std::size_t pos = 0;
  bool ended = false;
};

struct file_scanner final : scanner {
  explicit file_scanner(std::FILE *f) : stream(f) {}
  int getchr() override {
    if (ended) return -1;
    if (pos == end) {
      // Read errors look like the end of the stream.
      end = std::fread(buffer, 1, sizeof buffer, stream);
      pos = 0;
      if (end == 0) {
        ended = true;
        return -1;
      }
    }
    // A byte 0xff reads as -1, the end, and the end lasts.
    int c = static_cast<signed char>(buffer[pos++]);
    ended = c == -1;
    return c;
  }
  std::FILE *stream;
  unsigned char buffer[256];
  std::size_t pos = 0;
  std::size_t end = 0;
  bool ended = false;
};

}  // namespace

scanner *scanner_create_string(const char *s, std::size_t len) {
  return new string_scanner(s, len);
}

scanner *scanner_create_string(const std::string &s) {
  return new string_scanner(s.data(), s.size());
}

scanner *scanner_create_file(std::FILE *f) { return new file_scanner(f); }

}  // namespace VREK_NS

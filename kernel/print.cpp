// The printer's directive formatter and the string and file printers.
// Numbers are formatted by snprintf into a buffer on the stack that holds
// any of them ("%f" of the largest double is 317 characters).
#include "kernel/print.h"

#include <cstddef>
#include <cstdint>

#include "kernel/tensor.h"

namespace VREK_NS {

namespace {

void put_string(printer *p, const char *s) {
  while (*s) p->putchr(*s++);
}

// The arguments arrive as va_arg read them, already promoted, so fmt must match those types.
// snprintf cuts longer text at 511 characters instead of overrunning buf.
template <typename... Args>
void put_formatted(printer *p, const char *fmt, Args... args) {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, args...);
  put_string(p, buf);
}

}  // namespace

void printer::print(const char *format, ...) {
  std::va_list ap;
  va_start(ap, format);
  vprint(format, ap);
  va_end(ap);
}

// Objects print themselves by calling print on this same printer, so indent is shared down the
// recursion. With indent 0 and indent_incr 2, "(a%(%p%))" writes "(a" and a newline and raises
// indent to 2; the child's own print call then starts with two spaces, and %) brings indent back
// to 0 before the last parenthesis.
void printer::vprint(const char *format, std::va_list ap) {
  for (int i = 0; i < indent; ++i) putchr(' ');

  const char *s = format;
  while (char c = *s++) {
    if (c != '%') {
      putchr(c);
      continue;
    }
    switch (c = *s++) {
      // s already stands past the terminator here, so this must return: another turn of the loop
      // would read beyond the string.
      case '\0':  // a lone % ends the format
        return;
      case '(':
        putchr('\n');
        indent += indent_incr;
        break;
      case ')':
        indent -= indent_incr;
        break;
      case 'M':
        put_formatted(this, "%08x", va_arg(ap, unsigned));
        break;
      case 'P': {
        const problem *x = va_arg(ap, const problem *);
        if (x)
          x->print(this);
        else
          put_string(this, "(null)");
        break;
      }
      case 'p': {
        const plan *x = va_arg(ap, const plan *);
        if (x)
          x->print(this);
        else
          put_string(this, "(null)");
        break;
      }
      case 'T': {
        const tensor *x = va_arg(ap, const tensor *);
        if (x)
          tensor_print(x, this);
        else
          put_string(this, "(null)");
        break;
      }
      case 'c':
        // A char passed through varargs is promoted to int, so it is read as int.
        putchr(va_arg(ap, int) & 0xff);
        break;
      case 'd':
        put_formatted(this, "%d", va_arg(ap, int));
        break;
      case 'u':
        put_formatted(this, "%u", va_arg(ap, unsigned));
        break;
      case 'x':
        put_formatted(this, "%x", va_arg(ap, unsigned));
        break;
      case 'e':
        put_formatted(this, "%e", va_arg(ap, double));
        break;
      case 'f':
        put_formatted(this, "%f", va_arg(ap, double));
        break;
      case 'g':
        put_formatted(this, "%g", va_arg(ap, double));
        break;
      case 's': {
        const char *x = va_arg(ap, const char *);
        put_string(this, x ? x : "(null)");
        break;
      }
      case 't':
        // The byte after t (always d) belongs to the directive.
        if (*s++ == '\0') return;
        put_formatted(this, "%td", va_arg(ap, std::ptrdiff_t));
        break;
      case 'v': {
        // The argument is taken even when nothing is written, which keeps later directives on
        // their own arguments. 4 gives "-x4", 1 gives nothing.
        int v = va_arg(ap, int);
        if (v > 1) put_formatted(this, "-x%d", v);
        break;
      }
      case 'o': {
        // %oNAME=: the name up to '=' is part of the directive.
        const char *name = s;
        while (*s && *s != '=') ++s;
        if (*s == '\0') return;
        // end stays on '=' while s moves past it, so the name is copied without it: "%oflag=" with
        // 3 writes "/flag=3".
        const char *end = s++;
        int v = va_arg(ap, int);
        if (v != 0) {
          putchr('/');
          for (const char *q = name; q != end; ++q) putchr(*q);
          put_formatted(this, "=%d", v);
        }
        break;
      }
      default:  // unknown: both bytes dropped, no argument taken
        break;
    }
  }
}

// cleanup has to run before delete, since no destructor here flushes: a file printer deleted
// directly would lose the bytes still in its buffer.
void printer_destroy(printer *p) {
  if (!p) return;
  p->cleanup();
  delete p;
}

// ------------------------------------------------------------ concrete sinks

namespace {

struct string_printer final : printer {
  explicit string_printer(std::string *o) : out(o) {}
  void putchr(int c) override { out->push_back(static_cast<char>(c)); }
  std::string *out;
};

struct file_printer final : printer {
  explicit file_printer(std::FILE *f) : stream(f) {}

  void putchr(int c) override {
    // Flushing before the store keeps pos within the buffer: the 257th character first sends out
    // the 256 held.
    if (pos == sizeof buffer) flush();
    buffer[pos++] = static_cast<unsigned char>(c);
  }
  void cleanup() override { flush(); }

  // This only hands the bytes to stdio; the stream's own buffer is not flushed.
  void flush() {
    // Output errors are the stream's business.
    if (pos) (void)std::fwrite(buffer, 1, pos, stream);
    pos = 0;
  }

  std::FILE *stream;
  unsigned char buffer[256];
  std::size_t pos = 0;
};

}  // namespace

printer *printer_create_string(std::string *out) { return new string_printer(out); }

printer *printer_create_file(std::FILE *f) { return new file_printer(f); }

}  // namespace VREK_NS

// What the fuzz targets share.  A harness assertion, which ends bench, is
// thrown as fuzz_rejected, so that a target can tell input the harness
// refuses from a fault; a library assertion and a broken property of an
// input abort, so that the fuzzer keeps the input that caused them.
#ifndef VREK_CHECK_FUZZ_SUPPORT_H
#define VREK_CHECK_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>

// What the harness assertion would have printed.
struct fuzz_rejected {
  const char *text;
  int line;
  const char *file;
};

// Prints "fuzz: " and the message on standard error, then aborts.
[[noreturn]] void fuzz_fail(const char *format, ...) __attribute__((format(printf, 1, 2)));

// While one exists, allocations are not reported as leaks: a harness call
// abandoned by its assertion leaves behind what it had allocated, as bench
// does when it exits there.
struct fuzz_leaks_ignored {
  fuzz_leaks_ignored();
  ~fuzz_leaks_ignored();
  fuzz_leaks_ignored(const fuzz_leaks_ignored &) = delete;
  fuzz_leaks_ignored &operator=(const fuzz_leaks_ignored &) = delete;
};

// The entry point of every target; the replay program calls it for each
// file of a corpus.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

#endif

// Scratch memory that lives for one apply: on the stack when it is small,
// else from the library allocator.  Either way 16-byte aligned, as the
// children were planned on memory of the allocator's alignment.
#ifndef VREK_KERNEL_SCRATCH_H
#define VREK_KERNEL_SCRATCH_H

#include <cstddef>

#include "kernel/kernel.h"

namespace VREK_NS {

template <std::size_t N>
class apply_scratch {
 public:
  explicit apply_scratch(std::size_t nreals)
      : p_(nreals <= N ? local_ : kernel_new_array<real>(nreals)) {}
  ~apply_scratch() {
    if (p_ != local_) kernel_free(p_);
  }
  apply_scratch(const apply_scratch &) = delete;
  apply_scratch &operator=(const apply_scratch &) = delete;

  real *get() const { return p_; }

 private:
  alignas(16) real local_[N];
  real *p_;
};

// Small enough for a stack frame: 128 complex values.
constexpr std::size_t small_scratch_reals = 256;

}  // namespace VREK_NS

#endif

// Test helpers for tensors: comparing and printing dimensions in
// assertions, and building tensors from a list of dimensions.
#ifndef VREK_CHECK_TENSOR_CHECK_H
#define VREK_CHECK_TENSOR_CHECK_H

#include <ostream>
#include <vector>

#include "kernel/tensor.h"

namespace VREK_NS {
inline bool operator==(const tensor_dim &a, const tensor_dim &b) {
  return a.n == b.n && a.is == b.is && a.os == b.os;
}
inline void PrintTo(const tensor_dim &d, std::ostream *os) {
  *os << "(" << d.n << " " << d.is << " " << d.os << ")";
}
}  // namespace VREK_NS

namespace tensor_check {

using namespace VREK_NS;
using dims = std::vector<tensor_dim>;

inline tensor_ptr make(const dims &d) {
  tensor_ptr t = tensor_create(static_cast<int>(d.size()));
  for (std::size_t i = 0; i < d.size(); ++i) t->dims[i] = d[i];
  return t;
}

inline dims dims_of(const tensor *t) {
  if (!FINITE_RNK(t->rnk)) return {};
  return dims(t->dims, t->dims + t->rnk);
}

}  // namespace tensor_check

#endif

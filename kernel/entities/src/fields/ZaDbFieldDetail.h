// Helpers the field object's files share: trimming, the evaluator lookup
// and the bound on walks down the tree of child fields.
#pragma once

#include <string>

class ZaDbField;
class ZaFdFieldEvaluator;

namespace zafield_detail {
std::wstring trim(const std::wstring& s);
/// By id when the field has one, else asking the loaders (unless
/// `byIdOnly`); null without an engine or evaluator.
ZaFdFieldEvaluator* findEvaluator(ZaDbField* field, bool byIdOnly);

/// Walks down child fields nest at most this deep: a file whose fields
/// contain themselves ends the walk instead of the stack.
inline constexpr int kMaxDepth = 64;
extern thread_local int g_depth;
class DepthGuard {
 public:
  DepthGuard() { ++g_depth; }
  ~DepthGuard() { --g_depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  bool ok() const { return g_depth <= kMaxDepth; }
};
}  // namespace zafield_detail

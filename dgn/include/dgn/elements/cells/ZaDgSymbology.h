// The symbology of a graphic element as stored (level, colour, line style,
// line weight) and the overrides a shared cell instance puts on the
// elements of its definition while it draws them.
#pragma once

#include <cstdint>

#include "dgn/elements/ZaDgElementGeneral.h"

struct ZaDgSymbology {
  std::uint32_t level = 0;
  std::uint32_t color = 0;
  std::int32_t style = 0;
  std::uint32_t weight = 0;
  bool operator==(const ZaDgSymbology& o) const {
    return level == o.level && color == o.color && style == o.style && weight == o.weight;
  }
};

/// Which parts of the symbology an instance overrides, and with what.
struct ZaDgSymbologyOverrides {
  bool level = false, color = false, style = false, weight = false;
  ZaDgSymbology values;
};

/// The element's own symbology from its headers.
ZaDgSymbology zadgOwnSymbology(const CDGElementGeneral& record);
/// The symbology an element draws with: its own, with the overrides of the
/// shared cell instances being drawn (the outermost instance wins).
ZaDgSymbology zadgEffectiveSymbology(const CDGElementGeneral& record);

/// Puts overrides in force on this thread for its lifetime.
class ZaDgSymbologyOverrideScope {
 public:
  explicit ZaDgSymbologyOverrideScope(const ZaDgSymbologyOverrides& overrides);
  ~ZaDgSymbologyOverrideScope();
  ZaDgSymbologyOverrideScope(const ZaDgSymbologyOverrideScope&) = delete;
  ZaDgSymbologyOverrideScope& operator=(const ZaDgSymbologyOverrideScope&) = delete;
};

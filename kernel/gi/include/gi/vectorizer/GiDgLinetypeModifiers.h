// Per-element changes to a complex line style (width, shift, corners, dash
// and gap scales), carried by the traits of the primitive being drawn.
#pragma once

#include <cstdint>

class ZaGiDgLinetypeModifiers {
 public:
  /// Which modifiers are in force and their modes; 0: none.
  std::uint32_t flags = 0;
  double dashScale = 1.0;
  double gapScale = 1.0;
  double startWidth = 0.0;
  double endWidth = 0.0;
  /// The shift distance or fraction, as the shift mode says.
  double shift = 0.0;

  /// Field by field, the doubles exactly.
  bool operator==(const ZaGiDgLinetypeModifiers&) const = default;
};

// The abstract colour interface that the colour value classes implement.
// Minimal version: the drawing object model owns the colour value classes;
// the runtime only passes colours on and reads them through this interface.
#pragma once

#include <cstdint>

#include "ZaCmEntityColor.h"
#include "ZaString.h"

/// The abstract colour of the colour value classes: method, value, colour
/// name and colour book name.
class ZaCmColorBase {
 public:
  virtual ~ZaCmColorBase() = default;
  virtual ZaCmEntityColor::ColorMethod colorMethod() const = 0;
  /// The packed colour word (see ZaCmEntityColor).
  virtual std::uint32_t color() const = 0;
  virtual ZaString colorName() const = 0;
  virtual ZaString bookName() const = 0;
};

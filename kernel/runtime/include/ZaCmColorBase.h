// The abstract colour interface that the colour value classes implement.
// Minimal version: the drawing object model owns the full interface (colour
// names and book names); the runtime only reads the packed colour.
#pragma once

#include <cstdint>

/// A colour value as the runtime reads it: its packed 32-bit colour, the
/// method in the top byte (see ZaCmEntityColor).
class ZaCmColorBase {
 public:
  virtual ~ZaCmColorBase() = default;
  virtual std::uint32_t color() const = 0;
};

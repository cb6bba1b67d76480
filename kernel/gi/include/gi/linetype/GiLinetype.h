// The plain description of a dash-list linetype as the pipeline receives it:
// pattern elements (dashes, gaps, dots, embedded shapes and text), the
// pattern length and the flags. Linetype records fill it; the linetyper and
// its applier read it.
#pragma once

#include <cmath>
#include <cstdint>

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "runtime/text/ZaString.h"

class ZaDbStub;

/// One element of a linetype pattern. A positive length is a dash, a
/// negative one a gap of the absolute length, zero a dot. An element may
/// carry a shape of a shape font or a text string placed at its start.
class ZaGiLinetypeDash {
 public:
  enum Flags : std::uint16_t {
    kOffsetRotation = 0x1,  // rotation is absolute, not along the curve
    kEmbeddedText = 0x2,
    kEmbeddedShape = 0x4,
    kUprightRotation = 0x8  // text kept readable
  };

  double length = 0.0;
  double shapeScale = 0.0;
  double shapeRotation = 0.0;
  std::uint16_t flags = 0;
  std::uint16_t shapeNumber = 0;
  ZaGeVector2d shapeOffset{0.0, 0.0};
  ZaString textString;
  ZaDbStub* styleId = nullptr;

  bool isEmbeddedTextString() const { return (flags & kEmbeddedText) != 0; }
  bool isEmbeddedShape() const { return (flags & kEmbeddedShape) != 0; }
  bool isRotationAbsolute() const { return (flags & kOffsetRotation) != 0; }
  bool isRotationUpright() const { return (flags & kUprightRotation) != 0; }
  void setRotationAbsolute(bool on) { setFlag(kOffsetRotation, on); }
  void setEmbeddedTextString(bool on) { setFlag(kEmbeddedText, on); }
  void setEmbeddedShape(bool on) { setFlag(kEmbeddedShape, on); }
  void setRotationUpright(bool on) { setFlag(kUprightRotation, on); }
  /// Shape or text.
  bool hasEmbedded() const { return (flags & (kEmbeddedText | kEmbeddedShape)) != 0; }

 private:
  void setFlag(std::uint16_t bit, bool on) { flags = on ? std::uint16_t(flags | bit) : std::uint16_t(flags & ~bit); }
};

using ZaGiLinetypeDashArray = ZaArray<ZaGiLinetypeDash>;

/// A whole pattern. Its element array is shared copy-on-write between the
/// record that filled it and every stage that keeps it.
class ZaGiLinetype {
 public:
  enum Flags : std::uint32_t { kByBlock = 0x1, kByLayer = 0x2, kPatternLengthValid = 0x4 };

  std::uint32_t flags() const { return m_flags; }
  void setFlags(std::uint32_t flags) { m_flags = flags; }
  double patternLength() const { return m_patternLength; }
  /// Marks the length valid unless it is zero within 1e-10.
  void setPatternLength(double length) {
    m_patternLength = length;
    if (std::fabs(length) > 1e-10)
      m_flags |= kPatternLengthValid;
    else
      m_flags &= ~std::uint32_t(kPatternLengthValid);
  }
  const ZaGiLinetypeDashArray& dashes() const { return m_dashes; }
  ZaGiLinetypeDashArray& dashes() { return m_dashes; }
  /// Shares the array; the pattern length must be recomputed.
  void setDashes(const ZaGiLinetypeDashArray& dashes) {
    m_dashes = dashes;
    m_flags &= ~std::uint32_t(kPatternLengthValid);
  }
  bool isPatternLengthValid() const { return (m_flags & kPatternLengthValid) != 0; }
  /// Sum of the absolute element lengths, last to first.
  double dashSum() const {
    double sum = 0.0;
    for (std::uint32_t i = m_dashes.size(); i-- > 0;) sum += std::fabs(m_dashes[i].length);
    return sum;
  }

 private:
  std::uint32_t m_flags = kPatternLengthValid;
  double m_patternLength = 0.0;
  ZaGiLinetypeDashArray m_dashes;
};

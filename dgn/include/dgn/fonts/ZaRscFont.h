// The font object of a resource (RSC) font for text drawing: made from a
// descriptor, shared by name through the process-wide font table, with its
// metrics (above, below, ratio factor), character lookups, the fraction
// range, the drawing of one character and the filled-font test.
#pragma once

#include <map>
#include <thread>

#include "dgn/fonts/ZaRscFontDescriptor.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/base/ZaMutex.h"
#include "runtime/gi/ZaFont.h"

class ZaGeExtents2d;


/// One cached filled glyph of an RSC font: the shell's face list (each
/// contour's point count, negated for a hole, then its vertex indices) and
/// its vertices, in the glyph's horizontal frame (no cell offset).
struct ZaRscFontFilledSymbolMapItem {
  std::vector<std::int32_t> faces;
  std::vector<ZaGePoint3d> vertices;
};

/// A resource font. Glyph points become drawing points as
/// (x × c + ox, y × c + oy) with c = capHeight / units (1 when either is
/// 0); vertical text centres each glyph in a cell `units` wide one step
/// below the pen.
class ZaRscFont : public ZaFont {
 public:
  ZA_DECLARE_MEMBERS(ZaRscFont);
  ZaRscFont();

  /// The font registered under the descriptor's name, made and initialised
  /// on first use. Throws ZaError(eNotInitializedYet) without the class.
  static ZaSmartPtr<ZaRscFont> createFont(const ZaRscFontDescriptor& descriptor);

  /// Copies the descriptor and computes glyph extents and metrics (the cap
  /// height and units follow the glyph of "A"). A glyph whose counts run
  /// past its words throws ZaError_InvalidIndex.
  virtual ZaResult initialize(const ZaRscFontDescriptor& descriptor);
  /// Reads nothing: eOk.
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  /// Draws the glyph of `ch` (or the replacement character) at the cell
  /// origin and returns the advance; always eOk, a missing character is
  /// not an error. Damaged glyph words throw ZaError_InvalidIndex.
  ZaResult drawCharacter(wchar_t ch, ZaGePoint2d& advance, ZaGiCommonDraw* pDraw, ZaTextProperties& props) override;
  /// The same into a conveyor: open strokes as polylines, filled contours
  /// as one shell per glyph with its holes marked, cached per character.
  ZaResult drawCharacter(wchar_t ch, ZaGePoint2d& advance, ZaGiConveyorGeometry* pGeom,
                         ZaTextProperties& props) override;
  double getAbove() const override { return m_above; }
  double getBelow() const override { return m_below; }
  double getRatioFactor() const { return m_ratio; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>& codes) override;
  /// By the low 16 bits of `ch`.
  bool hasCharacter(wchar_t ch) const override;
  /// True when the range is set: last not 0, first above 0 and below the
  /// header's last code.
  bool getFractionInterval(wchar_t& first, wchar_t& last) const;
  /// Whether a glyph has a filled contour (computed once).
  bool isFilledFont() const;
  std::uint16_t getLastWidth() const;
  void setLastWidth(std::uint16_t width);
  const ZaRscFontDescriptor& descriptor() const { return m_desc; }
  /// Writes the font as an SHX shape font in the unifont layout at `path`
  /// (replacing a file there; fonts/ZaRscFontShx.cpp). False when no file
  /// comes back; the system services' error for a path that cannot be
  /// created passes to the caller.
  bool saveToShxFont(const ZaString& path) const;

  /// Marks as holes (negative counts) the contours lying inside an odd
  /// number of others; the first face is never a hole.
  static void markShellHoles(const std::vector<ZaGePoint3d>& vertices, std::vector<std::int32_t>& faces);
  static bool isContourInsideContour(const std::vector<ZaGePoint2d>& inner, const std::vector<ZaGePoint2d>& outer,
                                     const ZaGeExtents2d& outerExtents);
  /// Ray crossing; throws ZaError_InvalidIndex for a contour without points.
  static bool isPointInsideContour(const ZaGePoint2d& p, const std::vector<ZaGePoint2d>& contour,
                                   const ZaGeExtents2d& extents);

  /// The filled glyph the conveyor drawing cached for `ch`; false when it
  /// drew none (not drawn yet, or a glyph without filled contours).
  bool getFilledSymbol(wchar_t ch, ZaRscFontFilledSymbolMapItem& item) const;

 private:
  struct Cell {
    std::uint32_t position = 0xFFFFFFFFu;  // the glyph drawn, none when missing
    double width = 0;                       // the advance width in font units
    ZaGePoint2d offset;                     // the cell offset
  };
  Cell lookUp(wchar_t ch, const ZaTextProperties& props, bool common);
  double cellScale() const;
  ZaGePoint2d finalAdvance(double width, const ZaTextProperties& props) const;
  ZaGePoint3d point(const std::vector<std::int16_t>& words, std::size_t at, const ZaGePoint2d& offset) const;
  void drawFilled(const std::vector<std::int16_t>& words, wchar_t ch, const ZaGePoint2d& offset,
                  ZaGiConveyorGeometry* pGeom);

  ZaRscFontDescriptor m_desc;
  double m_above = 1.0;
  double m_below = 0.0;
  double m_ratio = 1.0;
  mutable ZaMutex m_mutex;
  std::map<std::thread::id, std::uint16_t> m_lastWidths;
  mutable bool m_filledKnown = false;
  mutable bool m_filled = false;
  std::map<wchar_t, ZaRscFontFilledSymbolMapItem> m_filledCache;
};
using ZaRscFontPtr = ZaSmartPtr<ZaRscFont>;

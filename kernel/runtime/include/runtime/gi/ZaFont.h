// The font interface every font kind implements (shape fonts, big fonts,
// TrueType fonts, resource fonts), with the per-character properties that
// text drawing hands to a font and the defaults of its operations.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/gi/Gi.h"
#include "runtime/rx/RxObject.h"
#include "runtime/rx/RxClass.h"
#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaArrayAllocators.h"
#include "runtime/base/ZaResult.h"
#include "runtime/text/ZaString.h"

class ZaStreamBuf;
class ZaGiCommonDraw;
class ZaTtfDescriptor;
class ZaTrVisRawTexture;

/// What the drawing code tells a font about one character: the tracking
/// factor applied to the advance, the flags below and the text quality.
struct ZaTextProperties {
  enum Flags : std::uint16_t {
    kVertical = 0x2,
    kUnderline = 0x4,
    kOverline = 0x8,
    kLastChar = 0x10,
    kIncludePenUps = 0x40,
    kZeroNormals = 0x80,
    kTtfPolyDraw = 0x100,
    kStrikethrough = 0x200,
    kBoundaryOnly = 0x400,
    kTtfTriangleCache = 0x800,
    kConveyorOption = 0x1000
  };
  double m_trackingPercent = 1.0;
  std::uint16_t m_flags = 0;
  std::uint16_t m_textQuality = 50;
  std::uint32_t m_reserved = 0;

  bool has(std::uint16_t flag) const { return (m_flags & flag) != 0; }
};

/// A loaded font. The flags word tells the kinds apart (see the constants);
/// the concrete fonts implement loading, drawing and the metrics, the other
/// operations have the defaults documented with them.
class ZaFont : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaFont);

  enum FontFlags : std::uint32_t {
    kBigFont = 0x1,
    kUnicodeFont = 0x2,
    kShapeFont10 = 0x4,
    kShapeFont11 = 0x8,
    kSpecialSymbols248 = 0x10,
    kTrueTypeFont = 0x20,
    kGdtFont = 0x40,
    kPlusMinus177 = 0x80,
    kShapeFile = 0x100,
    kResourceFont = 0x200,
    kAnyShapeFont = 0x1DF
  };

  std::uint32_t getFlags() const { return m_flags; }
  std::uint32_t flags() const { return m_flags; }

  /// Loads the font from the stream; a result other than eOk when the
  /// stream holds no font of this kind.
  virtual ZaResult initialize(ZaStreamBuf* pStream) = 0;
  /// Draws `ch` in font units and returns the offset to the next origin in
  /// `advance`; eCharacterNotFound when the font cannot draw it.
  virtual ZaResult drawCharacter(wchar_t ch, ZaGePoint2d& advance, ZaGiCommonDraw* pDraw,
                                 ZaTextProperties& props) = 0;
  virtual ZaResult drawCharacter(wchar_t ch, ZaGePoint2d& advance, ZaGiConveyorGeometry* pGeom,
                                 ZaTextProperties& props) = 0;
  /// An empty pointer.
  virtual std::shared_ptr<ZaTrVisRawTexture> createCharacterTexture(wchar_t ch, unsigned, unsigned,
                                                                    ZaTextProperties& props);
  virtual double getAbove() const = 0;
  virtual double getBelow() const = 0;
  /// Fills `codes` with every code the font defines; returns their number.
  virtual int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>& codes) = 0;
  virtual bool hasCharacter(wchar_t ch) const = 0;
  /// getAbove() + getBelow().
  virtual double getHeight() const;
  /// 0.
  virtual double getInternalLeading() const;
  /// -0.2 × height.
  virtual double getUnderlinePos(double height) const;
  /// 1.2 × height.
  virtual double getOverlinePos(double height) const;
  /// Whether this is a shape font: true here, TrueType fonts answer false.
  virtual bool isShxFont() const;
  /// 0.
  virtual double getAverageWidth();
  /// The advance of `ch` without drawing, with the score segments; does
  /// nothing here.
  virtual void getScore(wchar_t ch, ZaGePoint2d& advance, ZaGePoint3d* pOverline, ZaGePoint3d* pUnderline,
                        const ZaTextProperties& props);
  /// 0xFFFFFFFF: no data.
  virtual unsigned getFontData(unsigned table, unsigned offset, void* buffer, unsigned length) const;
  /// false.
  virtual bool supportsVerticalMode();
  /// The empty string.
  virtual ZaString getFileName() const;
  /// Leaves the descriptor unchanged.
  virtual void getDescriptor(ZaTtfDescriptor& descriptor) const;
  /// 0xFFFFFFFF.
  virtual unsigned getLogFont(void* pLogFont) const;

 protected:
  std::uint32_t m_flags = 0;
};

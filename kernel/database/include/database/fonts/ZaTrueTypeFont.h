// TrueType and OpenType fonts read with FreeType: the font classes with
// their metrics (all in one scaled unit system in which the reference
// capital is about 1000 units high), the glyph cache and character drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/ZaFont.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "runtime/base/ZaMutex.h"
#include "database/fonts/ZaTrueTypeGlyph.h"

struct ZaFTData;
class ZaGiConveyorGeometry;

/// Operations of every TrueType font beyond the font interface: glyph
/// indexes and layout capabilities. This engine does no shaping.
class ZaTrueTypeFontBase : public ZaFont {
 public:
  ZA_DECLARE_MEMBERS(ZaTrueTypeFontBase);
  /// `glyphs` becomes a copy of `chars`; `clusters`, when given, gets
  /// 0 .. n-1 appended. The flag and offset outputs are not touched.
  virtual void getGlyphIndexes(const std::vector<wchar_t>& chars, std::vector<std::uint32_t>& glyphs,
                               std::vector<int>* clusters, void* flags, void* offsets);
  virtual bool isSupportExtendedLayouting();
  virtual bool isSupportReorder();
  virtual ZaString getSubstituteFontByChar(wchar_t ch, void* data) const;
  /// For every logical index, the smallest visual position mapping to it,
  /// -1 for none. A cluster value of `count` or more throws
  /// ZaError_InvalidIndex.
  static void getLogicalIndicesFromVisual(const std::vector<int>& clusters, int count, std::vector<int>& result);
};

/// A TrueType font: metrics, flags and the glyph cache kept in its engine
/// record. Every metric is in scaled units.
class ZaTrueTypeFont : public ZaTrueTypeFontBase {
 public:
  ZA_DECLARE_MEMBERS(ZaTrueTypeFont);
  ZaTrueTypeFont();
  ~ZaTrueTypeFont() override;
  ZaTrueTypeFont(const ZaTrueTypeFont&) = delete;
  ZaTrueTypeFont& operator=(const ZaTrueTypeFont&) = delete;

  /// Opens the file and sets the font up; eInternalFreetypeError when the
  /// file cannot be opened or is not a usable font.
  virtual ZaResult initialize(const ZaString& path, const ZaTtfDescriptor& descriptor) = 0;
  using ZaFont::initialize;
  virtual bool isSupportSurrogatePairs() const;
  using ZaFont::drawCharacter;
  /// Draws `ch`; the second character is ignored.
  virtual ZaResult drawCharacter(wchar_t ch, wchar_t ch2, ZaGePoint2d& advance, ZaGiCommonDraw* pDraw,
                                 ZaTextProperties& props);
  virtual ZaResult drawCharacter(wchar_t ch, wchar_t ch2, ZaGePoint2d& advance, ZaGiConveyorGeometry* pGeom,
                                 ZaTextProperties& props);
  using ZaFont::hasCharacter;
  virtual bool hasCharacter(wchar_t ch, wchar_t ch2) const;
  /// Flags 0, the font's file name, an empty typeface.
  virtual ZaTtfDescriptor ttfdescriptor() const;

  /// Binary search of the ascending list of getAvailableChars.
  bool hasCharacter(wchar_t ch) const override;
  double getAbove() const override { return m_above; }
  double getBelow() const override { return m_below; }
  double getHeight() const override { return m_height; }
  double getInternalLeading() const override { return m_internalLeading; }
  double getUnderlinePos(double height) const override;
  double getOverlinePos(double height) const override;
  bool isShxFont() const override { return false; }
  double getAverageWidth() override { return m_averageWidth; }
  ZaString getFileName() const override { return m_fileName; }
  unsigned getLogFont(void*) const override { return 0xFFFFFFFFu; }

  /// Stores the raw flags; a double-byte character set (128, 129, 130, 134,
  /// 136 in bits 8-15) also sets the code page and the double-byte flag.
  void setRawTTFlags(std::uint32_t flags);
  std::uint32_t rawTTFlags() const { return m_rawFlags; }
  std::uint32_t codePage() const { return m_codePage; }
  bool isDoubleByte() const { return m_doubleByte; }
  bool isSyntheticBold() const { return m_syntheticBold; }
  bool isSyntheticItalic() const { return m_syntheticItalic; }
  double getAscent() const { return m_ascent; }

  /// Sends a glyph to a conveyor: filled (face list or cached triangles)
  /// and/or its contours, as the flags of `props` choose.
  void outCharacter(const ZaTtfInfo& info, ZaGiConveyorGeometry* pGeom, const ZaTextProperties& props) const;
  /// The underline, overline and strike-through lines up to `advanceX`.
  void drawScore(double advanceX, ZaGiCommonDraw* pDraw, const ZaGeBoundBlock3d& box,
                 const ZaTextProperties& props) const;
  /// Slants (synthetic italic), repairs and classifies the contours of a
  /// built glyph into faces and holes, then fills the triangle cache.
  void processContour(ZaTtfInfo& info) const;
  /// The triangle list and edge flags of the face list.
  static void fillTriangleCache(ZaTtfInfo& info);
  /// Turns the smooth outline into the glyph polygon at `deviation`.
  static void vectorizeOutline(ZaTtfInfo& info, double deviation);

  /// The engine record; null before the path form of initialize.
  ZaFTData* ftData() const { return m_pData; }

 protected:
  /// Score lines of a conveyor draw for the flags 0x4, 0x8, 0x200.
  void drawScoreLines(ZaGiConveyorGeometry* pGeom, double advanceX, const ZaTextProperties& props) const;
  void drawContours(const ZaTtfInfo& info, ZaGiConveyorGeometry* pGeom) const;

  mutable ZaMutex m_cacheLock;
  ZaFTData* m_pData = nullptr;
  double m_above = 0.0;
  double m_below = 0.0;
  double m_averageWidth = 0.0;
  double m_ascent = 0.0;
  bool m_doubleByte = false;
  bool m_syntheticItalic = false;
  bool m_syntheticBold = false;
  double m_height = 0.0;
  double m_internalLeading = 0.0;
  ZaGeBoundBlock3d m_scratchBox;
  ZaSmartPtr<ZaStreamBuf> m_pStream;
  std::uint32_t m_rawFlags = 0;
  std::uint32_t m_codePage = 0;
  ZaString m_fileName;
  bool m_nonTrueTypeOutline = false;
};

/// The FreeType font. Create it with the engine (or createObject followed
/// by the path form of initialize); nothing else works before that.
class ZaTrueTypeFontFT : public ZaTrueTypeFont {
 public:
  ZA_DECLARE_MEMBERS(ZaTrueTypeFontFT);
  ZaTrueTypeFontFT() = default;

  ZaResult initialize(const ZaString& path, const ZaTtfDescriptor& descriptor) override;
  /// eInternalFreetypeError for a null stream, a font without its engine
  /// record, or data FreeType cannot open as a usable face.
  ZaResult initialize(ZaStreamBuf* pStream) override;
  using ZaTrueTypeFont::drawCharacter;
  /// 0 for a control character (advance untouched) and for a character
  /// that cannot be built (it advances by the tracking only).
  ZaResult drawCharacter(wchar_t ch, ZaGePoint2d& advance, ZaGiConveyorGeometry* pGeom,
                         ZaTextProperties& props) override;
  /// eCharacterNotFound for a character that cannot be built.
  ZaResult drawCharacter(wchar_t ch, ZaGePoint2d& advance, ZaGiCommonDraw* pDraw,
                         ZaTextProperties& props) override;
  void getScore(wchar_t ch, ZaGePoint2d& advance, ZaGePoint3d* pOverline, ZaGePoint3d* pUnderline,
                const ZaTextProperties& props) override;
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>& codes) override;
  /// False for codes above U+FFFF (after the symbol offset).
  bool hasCharacter(wchar_t ch) const override;
  using ZaTrueTypeFont::hasCharacter;
  /// Table `table` (first letter in the lowest byte; 0 for the whole file):
  /// its size without a buffer, else the number of bytes copied from
  /// `offset` (at most `length`, nothing past the table or file end).
  /// 0xFFFFFFFF for a table the face lacks.
  unsigned getFontData(unsigned table, unsigned offset, void* buffer, unsigned length) const override;
  void getDescriptor(ZaTtfDescriptor& descriptor) const override;
  void getGlyphIndexes(const std::vector<wchar_t>& chars, std::vector<std::uint32_t>& glyphs,
                       std::vector<int>* clusters, void* flags, void* offsets) override;
  bool isSupportExtendedLayouting() override { return false; }
  bool isSupportReorder() override { return false; }

  /// Builds the glyph record of `ch` and caches it; eCharacterNotFound when
  /// its outline cannot be had. Only builds: a draw context is not used.
  ZaResult createOutlineAndDraw(wchar_t ch, ZaGePoint2d& advance, ZaGiCommonDraw* pDraw, ZaGeBoundBlock3d& box,
                                ZaTextProperties props, bool draw);
  /// The cached box and advance of `ch`, building the glyph at quality 50
  /// when needed; eCharacterNotFound when it cannot be built.
  ZaResult getBBox(wchar_t ch, ZaGeBoundBlock3d& box, ZaGePoint2d& advance, bool flag);
  /// Sends the contours of a glyph as polylines to the raw geometry.
  void outCharacter(const ZaTtfInfo& info, ZaGiCommonDraw* pDraw) const;
  using ZaTrueTypeFont::outCharacter;
  /// The cached record of `ch`, or null.
  const ZaTtfInfo* cachedGlyph(wchar_t ch) const;

 private:
  ZaResult openFace(ZaFTData& data);
  void chooseCharmap(ZaFTData& data);
  ZaResult readMetrics(ZaFTData& data);
  void initAbove(std::uint32_t renderingMode);
  const ZaTtfInfo* lookUpOrBuild(wchar_t ch, ZaTextProperties& props, ZaGeBoundBlock3d& box, ZaResult& built);
};

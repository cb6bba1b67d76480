// The text style value every text drawing call carries: which font (an SHX
// shape font with an optional big font, or a TrueType typeface), the loaded
// fonts, and the geometry and decoration of the text.
#pragma once

#include <cstdint>

#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/text/ZaCodePageId.h"
#include "runtime/text/ZaString.h"

/// The TrueType part of a text style: a flags word (bits 0-7 pitch and
/// family, bits 8-15 character set, bit 24 italic, bit 25 bold, other bits
/// kept as given), the font file name and the typeface name.
class ZaTtfDescriptor {
 public:
  ZaTtfDescriptor() = default;

  const ZaString& typeface() const { return m_typeface; }
  const ZaString& fileName() const { return m_fileName; }
  void setTypeFace(const ZaString& typeface) { m_typeface = typeface; }
  void setFileName(const ZaString& fileName) { m_fileName = fileName; }
  void clearFileName() { m_fileName.empty(); }

  bool isBold() const { return (m_flags & kBold) != 0; }
  bool isItalic() const { return (m_flags & kItalic) != 0; }
  int charSet() const { return int((m_flags >> 8) & 0xFF); }
  int pitchAndFamily() const { return int(m_flags & 0xFF); }
  void setBold(bool bold) { m_flags = bold ? (m_flags | kBold) : (m_flags & ~kBold); }
  void setItalic(bool italic) { m_flags = italic ? (m_flags | kItalic) : (m_flags & ~kItalic); }
  /// Replaces bits 8-15 with the low 8 bits of `charSet`.
  void setCharSet(int charSet) { m_flags = (m_flags & ~0xFF00u) | ((std::uint32_t(charSet) & 0xFF) << 8); }
  /// Replaces bits 0-7 with the low 8 bits of `pitchAndFamily`.
  void setPitchAndFamily(int pitchAndFamily) { m_flags = (m_flags & ~0xFFu) | (std::uint32_t(pitchAndFamily) & 0xFF); }
  void setTtfFlags(std::uint32_t flags) { m_flags = flags; }
  void setTtfFlags(bool bold, bool italic, int charSet, int pitchAndFamily);
  std::uint32_t getTtfFlags() const { return m_flags; }
  /// The TrueType rendering mode (a TextRenderingMode value), 0 by default.
  std::uint32_t renderingMode() const { return m_renderingMode; }
  void setRenderingMode(std::uint32_t mode) { m_renderingMode = mode; }
  void getTtfFlags(bool& bold, bool& italic, int& charSet, int& pitchAndFamily) const;
  /// The synthetic-style word a TrueType font fills: bit 0 synthetic
  /// italic, bit 1 synthetic bold.
  std::uint16_t syntheticStyle() const { return std::uint16_t(m_reserved2); }
  void setSyntheticStyle(std::uint16_t style) { m_reserved2 = std::int16_t(style); }

 private:
  static constexpr std::uint32_t kItalic = 1u << 24;
  static constexpr std::uint32_t kBold = 1u << 25;

  std::uint32_t m_flags = 0;
  ZaString m_fileName;
  ZaString m_typeface;
  std::uint32_t m_renderingMode = 0;
  // The synthetic-style word, copied with the descriptor.
  std::int16_t m_reserved2 = 0;
};

/// A text style value. It does not load fonts itself: it asks the font
/// services registered in the system registry and caches the fonts and
/// font paths it gets. The caches (fonts, paths and the SHX, preloaded and
/// shape-loaded flags) may be filled on a constant style. One style is used
/// by one thread at a time.
class ZaGiTextStyle {
 public:
  /// Defaults: size 0.2, x scale 1, obliquing 0, tracking 1, flags 0, code
  /// page 0, names empty; the font is the font services' default font, or
  /// null when none are registered or the runtime is down. Throws
  /// ZaError_NotThatKindOfClass when the registry entry is no ZaFontServices.
  ZaGiTextStyle();

  double textSize() const { return m_textSize; }
  double xScale() const { return m_xScale; }
  double obliquingAngle() const { return m_obliquingAngle; }
  double trackingPercent() const { return m_trackingPercent; }
  double getIntercharSpacing() const { return m_intercharSpacing; }
  ZaCodePageId getCodePage() const { return m_codePage; }
  const ZaString& bigFontFileName() const { return m_bigFontFileName; }
  const ZaString& styleName() const { return m_styleName; }
  const ZaTtfDescriptor& ttfdescriptor() const { return m_ttfDescriptor; }
  ZaTtfDescriptor& ttfdescriptor() { return m_ttfDescriptor; }
  ZaFont* getFont() const { return m_pFont.get(); }
  ZaFont* getBigFont() const { return m_pBigFont.get(); }

  void setTextSize(double size) { m_textSize = size; }
  void setIntercharSpacing(double spacing) { m_intercharSpacing = spacing; }
  void setCodePage(ZaCodePageId codePage) { m_codePage = codePage; }
  void setStyleName(const ZaString& name) { m_styleName = name; }
  /// Values not above 0 (and NaN) become 1.0.
  void setXScale(double xScale);
  /// Reduced modulo 2 pi into [0, 2 pi); angles strictly between 85 and 275
  /// degrees become 0.
  void setObliquingAngle(double angle);
  /// Clamped to [0.75, 4.0].
  void setTrackingPercent(double percent);

  /// An SHX font file: empties the typeface and the TrueType flags.
  void setFileName(const ZaString& fontName);
  void setBigFontFileName(const ZaString& bigFontFileName);
  /// A TrueType typeface: empties both SHX file names.
  void setFont(const ZaString& typeface, bool bold, bool italic, int charset, int pitchAndFamily);
  void font(ZaString& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;
  /// Sets every font and geometry value at once, as the single setters do.
  void set(const ZaString& fontName, const ZaString& bigFontName, double textSize, double xScale,
           double obliquingAngle, double trackingPercent, bool isBackward, bool isUpsideDown, bool isVertical,
           bool isOverlined, bool isUnderlined);
  /// Fills the font caches; the font services call it while loading.
  void setFontObjects(ZaFont* pFont, ZaFont* pBigFont) const;
  /// Fill the cached font paths; the font services call them while loading.
  void setFontFilePath(const ZaString& path) const { m_fontFilePath = path; }
  void setBigFontFilePath(const ZaString& path) const { m_bigFontFilePath = path; }

  /// Loads the fonts through the font services unless preloaded, then marks
  /// the style preloaded. Throws ZaError_NotThatKindOfClass when the
  /// registry entry is no ZaFontServices; without font services nothing
  /// happens and the style stays not preloaded.
  void loadStyleRec(ZaRxObject* pDb) const;
  /// The font file path: the cache when preloaded, otherwise the font
  /// services' answer, which is cached. Without font services the cache is
  /// returned. Throws as loadStyleRec.
  ZaString getFontFilePath(ZaRxObject* pDb) const;
  /// The big font file path, by the same rules.
  ZaString getBigFontFilePath(ZaRxObject* pDb) const;

  bool isShape() const { return flag(kShape); }
  bool isUpsideDown() const { return flag(kUpsideDown); }
  bool isVertical() const { return flag(kVertical); }
  bool isUnderlined() const { return flag(kUnderlined); }
  bool isOverlined() const { return flag(kOverlined); }
  bool isShxFont() const { return flag(kShxFont); }
  bool isTtfFont() const { return !isShxFont(); }
  bool isPreLoaded() const { return flag(kPreLoaded); }
  bool isBackward() const { return flag(kBackward); }
  bool isShapeLoaded() const { return flag(kShapeLoaded); }
  bool isStriked() const { return flag(kStriked); }
  /// The font loading skips the host's preferable font.
  bool isNoPreferableFont() const { return flag(kNoPreferableFont); }
  /// The intercharacter spacing sets the spacing (the tracking then counts as 1).
  bool isUseIntercharSpacing() const { return flag(kUseIntercharSpacing); }
  /// The intercharacter spacing replaces each character's own advance.
  bool isFixedIntercharSpacing() const { return flag(kFixedIntercharSpacing); }
  void setIsShape(bool on) { setFlag(kShape, on); }
  void setUpsideDown(bool on) { setFlag(kUpsideDown, on); }
  void setVertical(bool on) { setFlag(kVertical, on); }
  void setUnderlined(bool on) { setFlag(kUnderlined, on); }
  void setOverlined(bool on) { setFlag(kOverlined, on); }
  void setShxFont(bool on) const { setFlag(kShxFont, on); }
  void setPreLoaded(bool on) const { setFlag(kPreLoaded, on); }
  void setBackward(bool on) { setFlag(kBackward, on); }
  void setShapeLoaded(bool on) const { setFlag(kShapeLoaded, on); }
  void setStriked(bool on) { setFlag(kStriked, on); }
  void setNoPreferableFont(bool on) { setFlag(kNoPreferableFont, on); }
  void setUseIntercharSpacing(bool on) { setFlag(kUseIntercharSpacing, on); }
  void setFixedIntercharSpacing(bool on) { setFlag(kFixedIntercharSpacing, on); }

 private:
  enum : std::uint16_t {
    kShape = 0x001,
    kUpsideDown = 0x002,
    kVertical = 0x004,
    kUnderlined = 0x008,
    kOverlined = 0x010,
    kShxFont = 0x020,
    kPreLoaded = 0x040,
    kBackward = 0x080,
    kShapeLoaded = 0x100,
    kStriked = 0x200,
    kUseIntercharSpacing = 0x400,
    kFixedIntercharSpacing = 0x800,
    kNoPreferableFont = 0x1000
  };
  bool flag(std::uint16_t bit) const { return (m_flags & bit) != 0; }
  void setFlag(std::uint16_t bit, bool on) const { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }

  // Destroyed in reverse: the strings, then the big font and the font, then the descriptor.
  ZaTtfDescriptor m_ttfDescriptor;
  mutable ZaSmartPtr<ZaFont> m_pFont;
  mutable ZaSmartPtr<ZaFont> m_pBigFont;
  mutable ZaString m_fontFilePath;
  mutable ZaString m_bigFontFilePath;
  ZaString m_bigFontFileName;
  double m_textSize = 0.2;
  double m_xScale = 1.0;
  double m_obliquingAngle = 0.0;
  double m_trackingPercent = 1.0;
  mutable std::uint16_t m_flags = 0;
  ZaCodePageId m_codePage = ZaCodePageId(0);
  ZaString m_styleName;
  double m_intercharSpacing = 0.0;
};

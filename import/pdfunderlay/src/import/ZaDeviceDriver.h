// The import's device driver: it receives a page's content from the
// library's content device and turns every painted object into calls on the
// grabber, in page inches, keeping the clips in force to tell the grabber
// whether an object crosses them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pdfunderlay/import/ZaPdfImport.h"
#include "pdfunderlay/library/ZaPdfDevice.h"
#include "pdfunderlay/library/zav_functions.h"

/// Bits of the import flags.
enum ZaPdfImportFlag : std::int64_t {
  /// Type 3 text arrives as text (not as its glyph procedures) and every
  /// visible text object is filled, whatever its rendering mode.
  kZaImportType3AsText = 2,
  /// The driver tests that the font has every character of a run.
  kZaImportCheckGlyphs = 4,
  /// Form fields (widget annotations) are imported after the annotations.
  kZaImportWidgets = 8,
  /// The face's character map may give a glyph's character.
  kZaImportFaceCharMap = 16,
  /// Text in a pattern colour is drawn in plain colour, and clip-only text
  /// is filled.
  kZaImportPlainTextColors = 32,
};

/// One text run as the text processing hands it to the driver: glyphs of
/// one font, one segment of a text object and one character set.
struct ZaImportTextRun {
  std::wstring text;
  /// At least one glyph had a character from the font's mappings; when not,
  /// `text` holds the glyph numbers.
  bool stringBuilt = false;
  /// 177 Hebrew, 178 Arabic, otherwise 0.
  std::uint8_t charset = 0;
  /// The first glyph's origin on the page, in points, and the run's length
  /// along its baseline from there.
  ZaPdfDevicePoint origin;
  double width = 0;
  /// The run's space width in points.
  double spaceWidth = 0;
  /// A Type 3 run's ink box and the height of its font's letter A.
  bool runMetrics = false;
  ZaPdfDeviceBox ink;
  double letterHeight = 0;
  bool checkGlyphs = false;
};

/// Cuts a text object's run into the runs the driver passes on: segments at
/// gaps wider than 1.5 spaces or steps backwards, a space inserted for a gap
/// of half a space or more, and runs cut where the character set changes.
std::vector<ZaImportTextRun> zaImportTextRuns(const ZaPdfDeviceText& text, std::int64_t flags);

/// The character set of a character: 177 Hebrew, 178 Arabic, otherwise 0.
std::uint8_t zaImportCharset(wchar_t c);

/// The font a run is passed with, and the strings its parameters point to.
struct ZaImportFontChoice {
  PdfImportFontParams params;
  std::string baseName, familyName, fontName, fontFile, embeddedName;
  bool extracted = false;
};

class ZaDeviceDriver : public ZaPdfDeviceSink {
 public:
  ZaDeviceDriver(ZaPdfImportBaseObjectGrabber& grabber, FPDF_PAGE page, std::int64_t flags);
  ~ZaDeviceDriver() override;

  void fillPath(const ZaPdfDevicePath& path, bool, const ZaPdfDeviceColor& color) override;
  void strokePath(const ZaPdfDevicePath& path, const ZaPdfDeviceStroke& stroke, const ZaPdfDeviceColor& color) override;
  void clipPath(const ZaPdfDevicePath& path, bool) override;
  void clipStrokePath(const ZaPdfDevicePath& path, const ZaPdfDeviceStroke& stroke) override;
  void clipMask(const ZaPdfDeviceBox& box) override;
  void clipText(const ZaPdfDeviceText& text) override;
  void popClip() override;
  void fillText(const ZaPdfDeviceText& text, const ZaPdfDeviceColor& color) override;
  void strokeText(const ZaPdfDeviceText& text, const ZaPdfDeviceStroke& stroke, const ZaPdfDeviceColor& color) override;
  bool type3AsText() const override { return (m_flags & kZaImportType3AsText) != 0; }
  bool wantImagePixels() const override;
  void fillImage(const ZaPdfDeviceImage& image) override;
  bool wantShadePixels() const override;
  void fillShade(const ZaPdfDeviceShade& shade) override;
  bool takeGradient(const ZaPdfDeviceGradient& gradient) override;

  /// One clip as it was set: its path in page points, its box in page
  /// points, whether it is an axis-parallel rectangle and whether it clips
  /// by the inside of the path (rather than by its stroke).
  struct ClipInfo {
    ZaPdfDevicePath path;
    ZaPdfDeviceBox box;
    bool isRect = false;
    bool isFill = true;
    double strokeWidth = 0;
    bool operator==(const ClipInfo& o) const;
  };
  enum class ClipClass { kInside, kCrossing, kOutside };

 private:
  /// The layer of the object being handed over: its innermost
  /// optional-content group's name, as the content run last set it.
  const wchar_t* currentLayer();
  void addPath(const std::vector<ZaPdfImportPathData>& points, const ZaPdfDeviceBox& box, const ZaPdfImportColor& fill,
               const ZaPdfImportColor& stroke, const float* width, const LineTypeInfo* lineType);
  void addCosmeticLine(const std::vector<ZaPdfImportPathData>& points, const ZaPdfDeviceColor& color);
  void addOutlines(const ZaPdfDeviceText& text, const ZaPdfImportColor& fill, const ZaPdfImportColor& stroke,
                   const float* width);
  bool addTextRun(const ZaImportTextRun& run, const ZaPdfDeviceText& text, const ZaPdfDeviceColor& color);
  bool chooseFont(const ZaImportTextRun& run, const ZaPdfDeviceText& text, const std::wstring& chars,
                  ZaImportFontChoice& choice);
  bool preferredFont(bool found, ZaImportFontChoice& choice);
  void extractFont(const ZaPdfDeviceText& text, ZaImportFontChoice& choice);
  bool glyphsCovered(const ZaImportTextRun& run, const ZaPdfDeviceText& text, const std::wstring& chars,
                     const ZaImportFontChoice& choice) const;
  bool isSameFontInfo(const ZaPdfDeviceText& text, const ZaImportTextRun& run, const ZaPdfImportMatrix& m,
                      const ZaPdfDeviceColor& color) const;
  double CheckSpace(const ZaPdfImportMatrix& m, double width, double spaceWidth, bool& join, bool& space) const;
  double combine(const ZaPdfDeviceText& text, const ZaImportTextRun& run, const ZaPdfDeviceColor& color,
                 const ZaPdfImportMatrix& m, double width, PdfImportFontParams& font);
  enum class TextPaint { kFill, kStroke, kClip };
  bool drawAsText(const ZaPdfDeviceText& text, const ZaPdfDeviceColor& color, TextPaint by);
  bool filledElsewhere(const ZaPdfDeviceText& text, TextPaint by) const;
  void pushClip(ClipInfo info, bool tellGrabber);
  ClipClass classify(const ZaPdfDeviceBox& box) const;
  ClipClass classifyImage(const ZaPdfDeviceBox& box) const;
  const char* getHyperlink(const ZaPdfDeviceBox& objectBox);
  bool runFitsClip(const ZaPdfDeviceBox& box) const;
  bool identify(const ZaPdfDeviceImage& image, ImageIndexInfo& index);
  void markClippedAway(const ZaPdfDeviceImage& image, const ImageIndexInfo& index);
  void passImage(const ZaPdfDeviceImage& image, const ZaPdfDeviceImage& shown, const ImageIndexInfo& index);

  ZaPdfImportBaseObjectGrabber& m_grabber;
  std::int64_t m_flags = 0;
  bool m_clipping = true;
  bool m_imageClipping = false;
  bool m_combineText = false;
  double m_joinFactor = 0.6;
  double m_spaceFactor = 1.5;
  /// The run passed last while runs are combined: its font, size, colour
  /// and placement, its own width and that of the combined run (inches).
  struct PendingText {
    std::uintptr_t fontTag = 0;
    bool bold = false, italic = false, vertical = false;
    double size = 0;
    ZaPdfDeviceColor color;
    ZaPdfImportMatrix matrix;
    double lastWidth = 0;
    double runWidth = 0;
    std::uint8_t charset = 0;
  } m_pending;
  std::vector<LinkInfo> m_links;
  std::string m_layerSource;
  std::wstring m_layerName;
  /// The clips in force, outermost first; each clip of the page opens a
  /// level (its first entry, and whether the grabber was told of it).
  struct ClipLevel {
    std::size_t start;
    bool toldGrabber;
  };
  std::vector<ClipInfo> m_clipInfos;
  std::vector<ClipLevel> m_levels;
  ClipInfo m_boundary;
  /// The text object last filled: its stroke and clip are not drawn again.
  std::uintptr_t m_lastFilledText = 0;
  TextPaint m_filledBy = TextPaint::kFill;
  /// The text object whose clip opened the innermost text clip level.
  std::uintptr_t m_lastClipText = 0;
  /// Per image: its number for the grabber, the clip lists it was drawn
  /// under (the position is the clip index), and for each list whether it
  /// came out empty there, with the placement it had.
  struct ImageRecord {
    std::uint32_t number = 0;
    std::vector<std::vector<ClipInfo>> clipStates;
    std::vector<bool> clippedAway;
    struct Placement {
      ZaPdfDevicePoint origin, uCorner, vCorner;
    };
    std::vector<Placement> clippedAt;
  };
  std::map<std::uintptr_t, ImageRecord> m_images;
  mutable bool m_imageWanted = false;
  mutable bool m_shadeWanted = false;
};

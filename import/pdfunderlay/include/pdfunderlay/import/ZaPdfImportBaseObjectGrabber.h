// The receiving end of a page import: a grabber is told every painted path,
// text run, image and shading of a page, and tells the importer what it
// wants. Positions are inches of the page (device units of 72 per inch
// divided by 72), x from the left edge, y up from the bottom edge; colours
// are red, green, blue and alpha bytes (alpha 0: not painted); stroke
// widths are millimetres.
#pragma once

#include <cstdint>
#include <vector>

struct ZaPdfImportPoint {
  double x = 0;
  double y = 0;
  ZaPdfImportPoint() = default;
  ZaPdfImportPoint(double xx, double yy) : x(xx), y(yy) {}
};

/// The kind of a path point, as the rendering library numbers them.
enum ZaPdfImportPtType : std::int32_t { kLine = 2, kBezier = 4, kMove = 6 };

struct ZaPdfImportPathData {
  ZaPdfImportPoint point;
  ZaPdfImportPtType type = kMove;
  bool closeFigure = false;
};

struct ZaPdfImportColor {
  std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
  ZaPdfImportColor() = default;
  ZaPdfImportColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
      : red(r), green(g), blue(b), alpha(a) {}
  bool operator==(const ZaPdfImportColor& o) const {
    return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
  }
};

struct ZaPdfImportRect {
  double left = 0, top = 0, right = 0, bottom = 0;
  ZaPdfImportRect() = default;
  ZaPdfImportRect(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
};

/// x' = a·x + c·y + e, y' = b·x + d·y + f.
struct ZaPdfImportMatrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  ZaPdfImportMatrix() = default;
  ZaPdfImportMatrix(double aa, double bb, double cc, double dd, double ee, double ff)
      : a(aa), b(bb), c(cc), d(dd), e(ee), f(ff) {}
};

/// Dashes positive, gaps negative, in inches.
struct LineTypeInfo {
  const float* pattern = nullptr;
  std::int32_t count = 0;
  float phase = 0;
};

struct BmiHeaderInfo {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t pitch = 0;
  std::int32_t bitsPerPixel = 0;
  const std::uint32_t* palette = nullptr;
  std::int32_t paletteSize = 0;
};

struct ImageIndexInfo {
  std::uint32_t objectNumber = 0;
  std::uint32_t clipIndex = 0;
  bool seenBefore = false;
};

struct PdfImportFontParams {
  const char* fontName = nullptr;
  bool bold = false;
  bool italic = false;
  double height = 0;
  double width = 0;
  bool joinedToPrevious = false;
  bool spaceToPrevious = false;
  float descentShiftX = 0;
  float descentShiftY = 0;
  bool runMetrics = false;
  bool preferred = false;
  const std::uint8_t* fontData = nullptr;
  std::uint32_t fontDataSize = 0;
  const char* embeddedFontName = nullptr;
  std::uint8_t charset = 0;
  bool rightToLeft = false;
  const char* preferredFontFile = nullptr;
};

enum ImportShadingType : std::int32_t { kLinear, kSymmetricLinear, kRadial };
enum ImportPreferableFontType : std::int32_t { kPreferableFontName = 0, kPreferableFontFile = 1 };

/// A grabber overrides what it takes; the defaults ignore the object or
/// answer no. Not reference counted: its user owns it for one import.
class ZaPdfImportBaseObjectGrabber {
 public:
  virtual ~ZaPdfImportBaseObjectGrabber() = default;
  /// The caller sets *result to true; true asks for the object, false
  /// declines it and reports *result to the interpreter.
  virtual bool needToAddGraphics(bool* result) = 0;
  virtual void addPath(const ZaPdfImportPathData* points, unsigned long count, const ZaPdfImportColor* fillColor,
                       const ZaPdfImportColor* strokeColor, const float* strokeWidth, bool visible,
                       const wchar_t* layerName, bool crossesClip, const LineTypeInfo* lineType, const char* hyperlink,
                       bool isTextOutline) = 0;
  virtual void addCosmeticLine(const ZaPdfImportPoint*, const ZaPdfImportPoint*, const ZaPdfImportColor*, bool,
                               const wchar_t*, const char*, bool) {}
  virtual void addPixel(const ZaPdfImportPoint*, const ZaPdfImportColor*, bool, const wchar_t*, const char*, bool) {}
  virtual bool addShadingAsHatch(const ZaPdfImportRect*, ImportShadingType, const ZaPdfImportColor (&)[2],
                                 const double (&)[2], double, double, const ZaPdfImportColor*, bool, const wchar_t*,
                                 int, const char*) {
    return false;
  }
  virtual bool getClipBoundary(std::vector<ZaPdfImportPathData>&) { return false; }
  virtual bool needToAddImage(bool*) { return false; }
  virtual bool isImageClippingEnabled() const { return false; }
  virtual bool ImportShadingAsGradientHatch() const { return false; }
  virtual double dpiMultiplierForImagePattern() const { return 1.0; }
  virtual bool useDownScaleForImagePattern() const { return false; }
  virtual void addImage(const BmiHeaderInfo*, const unsigned char*, const ZaPdfImportRect*, const ZaPdfImportMatrix*,
                        bool, const wchar_t*, const char*, const ImageIndexInfo*) {}
  virtual bool needToAddText(bool*) { return false; }
  virtual void addText(const wchar_t*, const PdfImportFontParams*, const ZaPdfImportColor*, const ZaPdfImportMatrix*,
                       bool, const wchar_t*, const char*) {}
  virtual bool combineTextObjects() const { return false; }
  virtual void getSpaceFactors(double& joinFactor, double& spaceFactor) const {
    joinFactor = 0.6;
    spaceFactor = 1.5;
  }
  virtual bool extractEmbeddedFonts() const { return false; }
  virtual bool needToAddShading(bool*) { return false; }
  virtual void addShading(const BmiHeaderInfo*, const unsigned char*, const ZaPdfImportRect*, const ZaPdfImportMatrix*,
                          bool, const wchar_t*, const char*) {}
  virtual void addClipPath(const ZaPdfImportPathData*, unsigned long) {}
  virtual void SaveClipState() {}
  virtual void RestoreClipState(bool) {}
  virtual bool isClippingEnabled() const = 0;
  /// The device size in device units: the page width, and the page height
  /// negated.
  virtual float getWidth() = 0;
  virtual float getHeight() = 0;
  virtual int getImportHyperlinkMethod() { return 0; }
  virtual void addHyperlinkAsTransparentRegion(const ZaPdfImportPathData*, unsigned long, const char*) {}
  virtual bool getPreferableFont(const char*, const char*, bool, ImportPreferableFontType, char*, unsigned int&) {
    return false;
  }
};

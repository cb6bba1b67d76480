// The record a host fills to export drawings to PDF, and the narrow seam
// through which the export reads the pages (layouts) it draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ZaString.h"

class ZaGiDrawable;
class ZaGiContext;
class ZaDbStub;

namespace KV_PDF_2D_EXPORT {

/// Paper size and margins: millimetres on input, points once converted.
struct PdfPageParams {
  double paperWidth = 210.0;
  double paperHeight = 297.0;
  double leftMargin = 0.0;
  double rightMargin = 0.0;
  double bottomMargin = 0.0;
  double topMargin = 0.0;
};

/// What one layout puts on its page: paper, the window of the drawing that
/// fills the printable area, and the drawables shown.
struct PdfLayoutPage {
  /// Paper as the layout holds it, before the plot rotation.
  PdfPageParams paper;
  /// Quarter turns counter-clockwise of the plot (0 to 3); 1 and 3 turn the
  /// paper to its other orientation.
  int plotRotation = 0;
  /// Plot window in drawing units; an empty window shows nothing.
  double plotMinX = 0.0, plotMinY = 0.0, plotMaxX = 0.0, plotMaxY = 0.0;
  std::vector<ZaGiDrawable*> drawables;
};

/// A drawing as the export sees it.
/// TODO-INTEGRATION: implemented over the drawing database, its layouts and
/// page setups (plot area, rotation) once those land.
class PdfExportDatabase {
 public:
  virtual ~PdfExportDatabase() = default;
  /// Name of the layout exported when the parameters name none.
  virtual ZaString activeLayoutName() const = 0;
  /// Fills `page` for the named layout; false when the layout is unknown.
  virtual bool layoutPage(const ZaString& layoutName, PdfLayoutPage& page) = 0;
  /// The drawing context the layout's drawables are drawn with.
  virtual ZaGiContext* giContext() = 0;
  /// The name of a layer (empty when unknown).
  virtual ZaString layerName(ZaDbStub* layerId) const = 0;
  /// False for a layer frozen where the drawable is drawn now (a viewport).
  virtual bool layerVisible(ZaDbStub*) const { return true; }
};

/// Bits of `PDFExportParams::flags`.
enum PDFExportFlags : std::uint32_t {
  kEmbededTTF = 0x1,
  kTTFTextAsGeometry = 0x2,
  kEnableLayers = 0x10,
  kIncludeOffLayers = 0x20,
  kEmbededOptimizedTTF = 0x40,
  kFlateCompression = 0x100,
  kASCIIHexEncoding = 0x200,
  kZoomToExtentsMode = 0x800,
  kMeasuring = 0x4000
};

/// One export: what to draw, where to write it and how.
struct PDFExportParams {
  /// 10 x major + minor (17 is PDF 1.7, 20 is PDF 2.0); 0 lets the export choose.
  std::int32_t version = 0;
  std::vector<PdfPageParams> pageParams;
  std::uint32_t flags = 0xB06;
  std::uint16_t geometryResolution = 600;
  std::uint32_t backgroundColor = 0xFFFFFF;
  bool stopOnLayoutError = true;
  /// The drawing; null fails the export.
  PdfExportDatabase* database = nullptr;
  /// Layouts to export, one page each; empty exports the active layout.
  std::vector<ZaString> layouts;
  /// Path of the PDF file (UTF-8). The file appears only when the export
  /// succeeds; it is written under a temporary name beside it first.
  std::string outputFile;
  std::vector<ZaString> resultStrings;
};

}  // namespace KV_PDF_2D_EXPORT

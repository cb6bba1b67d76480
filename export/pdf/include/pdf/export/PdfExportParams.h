// The record a host fills to export drawings to PDF.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"

class ZaRxObject;

namespace ZaPDF {
/// An object a host places in the parameters' `databases` to stand for a
/// drawing: it gives the drawing, and hears when its page begins and how
/// it ended (0, or the page's failure code).
class ZaDatabaseToPdfWrapperInterface : public ZaRxObject {
 public:
  virtual void beginPage() = 0;
  virtual void pageProcessed(std::uint32_t code) = 0;
  virtual ZaRxObjectPtr database() = 0;
};
}  // namespace ZaPDF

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

/// A text or picture stamped on pages as a watermark annotation.
struct Watermark {
  ZaString text;
  /// Fill and stroke colour, red in the lowest byte.
  std::uint32_t color = 0;
  std::uint16_t fontSize = 48;
  /// Percent; 100 or more is opaque.
  std::uint16_t opacity = 100;
  /// A standard Type 1 font, or -1 for the TrueType face `fontName`.
  std::int32_t font = -1;
  /// 0 centre turned by `rotation`; 1 and 2 centre along a page diagonal;
  /// 3 top left, 4 top right, 5 bottom right, 6 bottom left, 7 top centre,
  /// 8 bottom centre, 9 middle left, 10 middle right.
  std::uint32_t position = 0;
  /// Fit into the page; the offsets then narrow the page.
  bool scaleToPage = false;
  /// Millimetres.
  double offsetX = 0.0, offsetY = 0.0;
  /// Radians, counter-clockwise.
  double rotation = 0.0;
  /// The page to stamp; -1 for every page.
  std::int32_t pageIndex = -1;
  ZaString fontName;
  /// A picture file; a non-empty path makes a picture watermark.
  ZaString imagePath;
  /// Millimetres.
  std::uint16_t imageWidth = 0, imageHeight = 0;
};

/// Bits of `PDFExportParams::flags`.
enum PDFExportFlags : std::uint32_t {
  kEmbededTTF = 0x1,
  /// TrueType text, and shape-font text, drawn as geometry rather than
  /// as text objects.
  kTTFTextAsGeometry = 0x2,
  kSHXTextAsGeometry = 0x4,
  /// Polylines pass the path optimizer: joined where they meet, points
  /// merged along straight runs, closed axis-aligned quadrilaterals as
  /// rectangles, coordinates in whole device units.
  kGeometryOptimization = 0x8,
  kEnableLayers = 0x10,
  kIncludeOffLayers = 0x20,
  kEmbededOptimizedTTF = 0x40,
  kFlateCompression = 0x100,
  kASCIIHexEncoding = 0x200,
  /// Hyperlinks of entities become link annotations over their extents.
  kExportHyperLinks = 0x400,
  kZoomToExtentsMode = 0x800,
  /// Always pass the written file through post-processing, which then
  /// linearizes it.
  kLinearized = 0x1000,
  /// Colours of overlapping opaque geometry merge (darken blending) and
  /// translucent geometry keeps its alpha.
  kPdfTransparency = 0x2000,
  kMeasuring = 0x4000
};

/// Bits of `PDFExportParams::searchableTextFlags`: text of these fonts that
/// is drawn as geometry is carried as the contents of a text note too.
enum PDFSearchableTextFlags : std::uint32_t { kPdfSearchableShx = 0x1, kPdfSearchableTtf = 0x2 };

/// One export: what to draw, where to write it and how.
struct PDFExportParams {
  /// 10 x major + minor (17 is PDF 1.7, 20 is PDF 2.0); 0 lets the export choose.
  std::int32_t version = 0;
  std::vector<PdfPageParams> pageParams;
  std::uint32_t flags = 0xB06;
  /// The second flags word (`PDFSearchableTextFlags`).
  std::uint32_t searchableTextFlags = 0;
  /// Searchable text that the flags draw as geometry is written again as
  /// invisible text over it, instead of becoming a text note.
  bool searchableTextAsHiddenText = false;
  std::uint16_t geometryResolution = 600;
  /// Raster images are resampled towards these resolutions (dots per
  /// inch on the page): two-colour images towards the monochrome one,
  /// others towards the colour one. Neither may be 0.
  std::uint16_t colorImageResolution = 400;
  std::uint16_t monochromeImageResolution = 400;
  /// Raster images are cut to the pixels that can show in their view.
  bool imageCropping = true;
  /// Transparent two-colour images become stencil masks painted in the
  /// entity's colour.
  bool bitonalStencil = false;
  /// Images coarser than their resolution are enlarged too.
  bool allowImageUpsampling = false;
  /// Raster images are JPEG-compressed at `jpegQuality` (1 to 100).
  bool jpegImageCompression = false;
  std::uint16_t jpegQuality = 50;
  /// The zlib level (0 to 9) of Flate-encoded streams. Level 6 writes
  /// drawings' content streams some 20 % smaller than level 1 for a few
  /// per cent more export time; 9 saves little more than 6.
  std::int32_t flateCompressionLevel = 6;
  /// Bitmaps rendered for shaded viewports are JPEG-compressed too.
  bool jpegForRenderedBitmaps = false;
  /// Colours as drawn: 1 monochrome (all but white black), 2 grayscale,
  /// other values unchanged.
  std::int32_t colorPolicy = 0;
  /// Page coordinates at 72 units per inch written with one decimal.
  bool useNativeResolution = false;
  std::uint32_t backgroundColor = 0xFFFFFF;
  bool stopOnLayoutError = true;
  /// The drawing database (reached through its ZaDbBaseDatabasePE); null
  /// fails the export. Layouts are drawn through the views the database
  /// sets up; what the export changes in it is undone afterwards.
  ZaRxObject* database = nullptr;
  /// Layouts to export, one page each; empty exports the active layout.
  std::vector<ZaString> layouts;
  /// When several drawings are exported: one database a layout, in the
  /// order of `layouts` (then `database` may be null), or a host's wrapper
  /// standing for one (ZaPDF::ZaDatabaseToPdfWrapperInterface); empty
  /// draws every layout from `database`.
  std::vector<ZaRxObjectPtr> databases;
  /// One object a database of `databases`; dropped when their counts differ.
  std::vector<ZaRxObjectPtr> databaseObjects;
  /// Path of the PDF file (UTF-8). The file appears only when the export
  /// succeeds; it is written under a temporary name beside it first.
  std::string outputFile;
  std::vector<ZaString> resultStrings;
  /// Passwords of the file; either makes the export encrypt it (PDF 1.3
  /// and later). They come from the caller and are kept nowhere else.
  ZaString userPassword;
  ZaString ownerPassword;
  /// Bits 0 to 6: extract, assemble, annotate and forms, fill forms, modify
  /// other, print at full quality, print at low quality.
  std::uint32_t accessPermissions = 41;
  std::vector<Watermark> watermarks;
  /// With flag kMeasuring: 1 geographic measures for the views whose
  /// drawing has a geographic location (PDF 2.0), else rectilinear ones.
  int measuringMode = 0;
  /// One outline entry per page (the layout's title, prefixed with the
  /// drawing's file name when there are several layouts), with the
  /// layout's named views under it.
  bool createBookmarks = false;
  /// One title per layout for the outline entries; empty: the layout names.
  std::vector<ZaString> bookmarkTitles;
  /// The document information; an empty producer writes the exporter's own.
  ZaString title, author, subject, keywords, creator, producer;
  /// The name of each layer's optional-content group, by layer name;
  /// layers not listed keep their own name.
  std::map<ZaString, ZaString> layerNames;
  /// With `useGsCache` as well: a block inserted several times on a page
  /// is written once, as a form XObject, and each insertion that draws
  /// alike paints that form (insertions with attributes, clip filters or of
  /// external references are drawn in place).
  std::uint8_t useGsCache = 0;
  /// 0 plain PDF; 1 PDF/A-1b (PDF 1.4: no layers, no transparency, fonts
  /// embedded); 2 and 3 the later parts. Files in PDF/A carry XMP metadata
  /// and an sRGB output intent whose profile is read from the system's
  /// colour profiles (an export without one fails).
  int pdfAMode = 0;
  bool blocksAsForms = false;
  /// Solid fills that are not gradients: 1 as ordinary shells, 2 and 3 as
  /// PDF paths of the hatch's loops filled even-odd; other values ask for
  /// images, which this device draws as ordinary shells.
  std::int32_t solidHatchMode = 0;
  /// Gradient fills and other hatches: 0 asks for images, which this
  /// device draws as ordinary geometry like any other value.
  std::int32_t gradientHatchMode = 0;
};

}  // namespace KV_PDF_2D_EXPORT

// The PDF 2D export device: one per page. Its views vectorize the layout's
// drawables and its geometry sink turns what arrives into page content.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsBaseVectorizeView.h"
#include "pdf/export/PdfExportParamsHolder.h"
#include "pdf/document/PdfGeometry2d.h"
#include "pdf/document/PdfObject.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

class ZaGiSubEntityTraitsData;
struct ZaPsPlotStyleData;
class ZaDbStub;
class ZaDbBaseHostAppServices;
class ZaDbEntity;
class ZaGeEllipArc2d;
class ZaGeNurbCurve3d;

namespace KV_PDF {
class PDFDictionary;
class PDFImage;
class PDFXObjectForm;
}  // namespace KV_PDF

namespace KV_PDF_2D_EXPORT {

class PDF2dExportVectorizer;
class PDF2dExportDevice;
namespace pdf_export_bitonal_detail {
struct TwoColourStyle;
}
namespace pdf_export_image_detail {
struct PagePicture;
}
struct PdfHatchPath;

/// What makes two insertions of a block draw alike: the block, the view
/// (its frozen layers and scale), and the traits its by-block and layer-0
/// entities take from the insertion.
struct PdfBlockDesc {
  const void* block = nullptr;
  const void* view = nullptr;
  const void* layer = nullptr;
  const void* linetype = nullptr;
  const void* plotStyleName = nullptr;
  std::uint32_t color = 0;
  std::uint32_t transparency = 0;
  std::int32_t lineweight = 0;
  double linetypeScale = 1.0;
  auto operator<=>(const PdfBlockDesc&) const = default;
};

/// A text as its fonts draw it: each character's code, whether the big
/// font draws it, and its Unicode value.
struct PdfDecodedText {
  bool decoded = false;
  std::vector<wchar_t> codes;
  std::vector<bool> inBigFont;
  std::vector<wchar_t> unicodes;
  /// The Unicode values as text; the text as given when it was not decoded.
  ZaString unicodeText(const wchar_t* msg, std::int32_t length) const {
    if (!decoded) return length < 0 ? ZaString(msg) : ZaString(msg, length);
    return unicodes.empty() ? ZaString() : ZaString(unicodes.data(), int(unicodes.size()));
  }
};

/// Appends to `stack` the groups a layer name nests its layer in: every
/// part of the name that a "|" follows, outermost first ("A|B|C" gives A
/// and B; a name without "|" none).
void get_layer_stack_for_layer_name(const ZaString& name, std::vector<ZaString>& stack);

/// A point in device units.
struct PDFDevicePoint {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const PDFDevicePoint& other) const { return x == other.x && y == other.y; }
};

/// The geometry sink of a page: paths in device units, colours,
/// lineweights and layers as optional content.
class PDF2dExportGeometry : public ZaGiGeometrySimplifier {
 public:
  void setParams(PdfExportParamsHolder* holder) { m_holder.set(holder); }
  PdfExportParamsHolder& holder() const { return *m_holder.safeGetPointer(); }
  void setWorldToDevice(const ZaGeMatrix3d& xfm) { m_worldToDevice = xfm; }
  const ZaGeMatrix3d& worldToDevice() const { return m_worldToDevice; }
  /// The rectangle (device units) of the view being drawn: infinite lines
  /// are cut to it.
  void setViewRect(const ZaGsDCRectDouble& rect) { m_viewRect = rect, m_hasViewRect = true; }
  /// Images are cropped to the box of the page's clip outline (device
  /// units, whole numbers), when it has four corners; otherwise not at all.
  void setPageClipOutline(const std::vector<ZaGePoint2d>& outline);
  /// Images drawn before any view begins are cropped whatever the
  /// parameters' `imageCropping` says; from the first view on, as it says.
  void viewVectorizationBegins() { m_forcedCrop = false; }
  /// How coordinates are written: one decimal with the parameters'
  /// `useNativeResolution`, else as they are.
  KV_PDF::CoordinatesProcessing coordMode() const;
  /// How the path optimizer's points are written: one decimal, or whole units.
  KV_PDF::CoordinatesProcessing pointMode() const;
  /// Shapes smaller than this (device units) are drawn as a segment by the
  /// path optimizer: a tenth of a unit with one-decimal coordinates, else one.
  double smallShape() const;
  /// The packed colour (red in the low byte) under the parameters' colour
  /// policy: grayscale (30 R + 59 G + 11 B) / 100, or monochrome (white
  /// stays, all else black); the top byte is kept.
  std::uint32_t policyColor(std::uint32_t rgb) const;
  /// The palette colour indices plot in: the plot palette (7 black) on a
  /// light background, the dark background's palette (7 white) on a dark
  /// one, so that index 7 never vanishes into the page.
  const std::uint32_t* palette() const;
  /// Lineweights (1/100 mm) become device units at this resolution.
  void setResolution(double dotsPerInch) { m_dpi = dotsPerInch; }
  /// Takes the colour, lineweight and layer of what is drawn next; with a
  /// plot style (as drawn), its colour, lineweight (mm) and end and join
  /// styles instead of the traits' colour and lineweight, and with
  /// `secondaryStyleColor` the colour the plot style gives the secondary
  /// colour instead of that colour.
  void setTraits(const ZaGiSubEntityTraitsData& traits, const ZaString& layerName,
                 const ZaPsPlotStyleData* plotStyle = nullptr, const ZaCmEntityColor* secondaryStyleColor = nullptr);
  /// The loops of a solid hatch as one path, closed, filled even-odd and
  /// outlined with the lineweight in force ("b*").
  void fillHatchPath(const PdfHatchPath& path);
  /// Fills the page (device units) with the background colour under the
  /// colour policy before anything is drawn; nothing for white, nor under
  /// the monochrome policy (which would paint the page black beneath black
  /// lines).
  void beginOutput(std::uint32_t background, double width, double height);
  /// Closes the open layer bracket at the end of a page (or view) and
  /// forgets the selected graphics state.
  void endPage();
  /// Blending of what is drawn next: kBlendReset forgets the selected state
  /// (the view's graphics state is restored after it), kBlendDarken merges
  /// overlapping colours, kBlendDarkenAlpha does so with an alpha and
  /// kBlendNormal paints with the alpha.
  enum BlendMode { kBlendReset = 0, kBlendDarken = 1, kBlendDarkenAlpha = 2, kBlendNormal = 4 };
  /// Selects the shared graphics state ("GM", "GMX", or "GT" and the alpha
  /// byte) made once per document in the page tree's resources.
  void dc_transparency(double alpha, std::uint8_t alphaByte, BlendMode mode);
  /// Sends the transparency of the traits: with kPdfTransparency colours
  /// merge, and with the page's plot transparency translucent traits keep
  /// their alpha.
  void exportTransparency(const ZaGiSubEntityTraitsData& traits);
  /// Stroke and fill colour as an index into the drawing palette, the
  /// indexed colour space "DWGPalette" (`palette`) made once per
  /// document and named in the page's resources.
  void setColorIndex(std::uint8_t index);
  /// A link annotation over the rectangle (points) going to the address, or
  /// for a layout link to the page of the layout (its index in the export's
  /// layouts, or found by name when -1), shown with the layer's optional
  /// content when a layer is named. Nothing for an empty rectangle, an
  /// address that cannot be written as a URI, an unknown layout or a layer
  /// without a group.
  void dc_hyperlink(double minX, double minY, double maxX, double maxY, const ZaString& url,
                    const ZaString& layerName, bool isLayoutLink, int layoutIndex);
  /// A borderless square annotation over the rectangle (points) whose
  /// contents viewers search: text drawn as geometry. Bound to the layer as
  /// links are.
  void dc_textAnnot(double minX, double minY, double maxX, double maxY, const ZaString& title,
                    const ZaString& contents, const ZaString& layerName);
  /// Binds the annotation to the optional-content group of the layer (its
  /// name passed through the parameters' layer-name map), made when
  /// missing; the first binding on a page also puts an empty annotation of
  /// a locked group of its own ahead of it. False when nothing was bound.
  /// The searchable text drawn as geometry since the last call, its pieces
  /// joined by a space, and the box (device units) of what it drew; emptied.
  ZaString takeAnnotationText(ZaGeExtents3d& box);
  bool applyLayerToAnnotation(const ZaString& layerName,
                              const KV_PDF::PDFSmartPtr<KV_PDF::PDFDictionary>& annotation);

  /// Paints the form with the transformation (block to page, device
  /// units): "q", "cm", "Do", "Q", outside any layer bracket. False for an
  /// empty name.
  bool placeBlock(const ZaString& name, const ZaGeMatrix3d& xform,
                  const KV_PDF::PDFSmartPtr<KV_PDF::PDFXObjectForm>& form);
  /// What the page stream had selected while a block's form is drawn.
  struct SavedStream {
    KV_PDF::PDFIContentCommands* commands = nullptr;
    bool traitsWritten = false;
    bool indexed = false;
    std::uint32_t color = 0;
    double width = 0.0;
    int cap = 0;
    int join = 0;
    std::string stateName;
    bool darkenRegistered = false;
  };
  /// Sends what is drawn next into the form, starting from a fresh state.
  SavedStream beginBlock(KV_PDF::PDFXObjectForm& form);
  /// Back to the stream that `beginBlock` left, with its state.
  void endBlock(const SavedStream& saved);

  void polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) override;
  /// Construction lines and rays as the part of them inside the view.
  void xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override;
  void rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override;
  void polygonOut(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal) override;
  using ZaGiGeometrySimplifier::polylineOut;
  void circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                  const ZaGeVector3d* pExtrusion) override;
  using ZaGiGeometrySimplifier::circleProc;
  void circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                       const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                       const ZaGeVector3d* pExtrusion) override;
  using ZaGiGeometrySimplifier::circularArcProc;
  void ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides, ZaGiArcType arcType,
                    const ZaGeVector3d* pExtrusion) override;
  using ZaGiGeometrySimplifier::ellipArcProc;
  /// Polynomial NURBS curves of degree 2 or 3 (clamped after trimming to
  /// their interval, equal weights) in a parallel view as cubic Bezier
  /// pieces cut at their knots; others through the simplifier.
  void nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) override;
  /// One cubic Bezier piece (device units) stroked on its own; with the
  /// path optimizer a piece shorter than `smallShape` or no further than it
  /// from its chord is drawn as that chord.
  void dc_nurb(const ZaGePoint2d (&points)[4]);
  /// Faces (with their holes) filled even-odd, or their edges stroked.
  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                 const ZaGiVertexData* pVertexData) override;
  /// The image as an RGB image XObject over the parallelogram of `u` (one
  /// pixel along a row) and `v` (one row up); scan line 0 is the bottom row.
  /// Cut to the pixels that can show on the page (the box of its clip
  /// outline, with the parameters' `imageCropping` for images of more than
  /// one pixel each way, or before any view began), resampled towards the image resolution
  /// of the parameters (10 % either way is kept) and clipped to its
  /// boundary. Brightness, contrast and fade (towards the background) other
  /// than 50, 50 and 0 reach the pixels through the module
  /// "RasterProcessor" (left out when it is missing or cannot convert the
  /// image). An alpha channel becomes a soft mask (with `transparency`
  /// and partly transparent pixels) or a mask of the clear pixels.
  /// Two-colour images are drawn at one bit per pixel in the
  /// darker and lighter of the entity's and the background colour
  /// (dithered when reduced); transparent ones show only their darker
  /// pixels, as a stencil in the entity's colour with `bitonalStencil`.
  void rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                       const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary, std::uint32_t numBoundPts,
                       bool transparency, double brightness, double contrast, double fade) override;
  /// A bitmap filling a rectangle of the page (device units), as the
  /// bitmaps rendered for shaded viewports are placed: no boundary, no
  /// transparency, brightness and contrast 50, no fade; JPEG-compressed
  /// only with `jpegForRenderedBitmaps` (and the document's JPEG switch).
  void dc_raster_image(const ZaGiRasterImage& image, const ZaGsDCRectDouble& rect);
  /// Clips to the image's boundary (pixel corners, column and row from the
  /// top left `topLeft`; two points span a rectangle). An outline that
  /// crosses itself clips to the area it encloses an odd number of times.
  void imageClip(const ZaGePoint3d& topLeft, const ZaGeVector3d& u, const ZaGeVector3d& v, const ZaGePoint2d* boundary,
                 std::uint32_t count);
  /// TrueType text as a Type 0 font, shape-font text as Type 3 glyphs,
  /// both decoded as the drawing's fonts draw them ("%%" codes unless raw,
  /// escapes, code pages, big-font characters). Text out of the page
  /// plane, with score lines, vertical, spaced by a rule the text objects
  /// do not follow, or that the export flags send to geometry is drawn by
  /// the simplifier; searchable text drawn as geometry becomes the contents
  /// of a text note, and when the export flags send it to geometry it also
  /// gets an invisible copy with `searchableTextAsHiddenText`.
  void textProc(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* pTextStyle,
                const ZaGeVector3d* pExtrusion) override;

 private:
  /// The packed RGB of the colour last written (black before any).
  std::uint32_t traitsRgb() const;
  /// The colours of a two-colour image: the entity's and the background
  /// (or the secondary colour), under the colour policy.
  pdf_export_bitonal_detail::TwoColourStyle twoColourStyle(bool transparency) const;
  /// The image XObject of the picture resampled by the factor: two-colour
  /// images in the drawing's colours, others under the colour policy with
  /// their alpha mask.
  KV_PDF::PDFSmartPtr<KV_PDF::PDFImage> imageXObject(pdf_export_image_detail::PagePicture& picture, double scale,
                                                    bool transparency);
  /// A closed subpath through the points (device units).
  void outlinePath(const ZaGePoint2d* points, std::size_t count);
  /// The even-odd area of the outline as triangular subpaths.
  void imageClipFaces(const std::vector<ZaGePoint2d>& outline);
  /// The page's content stream, after the open path has been written out:
  /// every operator but the path's own goes through here.
  KV_PDF::PDFIContentCommands& commands();
  KV_PDF::PDFIContentCommands& stream() const;
  /// Ends the open layer bracket and those of its parent groups.
  void closeLayer();
  /// Brackets what follows with the layer's group, inside the brackets of
  /// the groups its name nests it in ("A|B|C" is C inside B inside A):
  /// those it shares with the layer before stay open, the others close.
  void switchLayer(const ZaString& layerName);
  /// "BDC" of the group of a layer name (made, visible as the layer was
  /// before the export, when missing).
  void openLayerBracket(const ZaString& layerName);

  // The path optimizer (flag kGeometryOptimization): consecutive polylines
  // that meet join into one path, points between their neighbours within
  // the merge tolerance of the chord are dropped, repeated points are
  // dropped and an axis-aligned closed four-sided path becomes a rectangle.
  bool optimizing() const;
  void optimizedPolyline(std::int32_t numPoints, const ZaGePoint3d* vertexList);
  /// One point (device units) of an optimized polyline, the first one
  /// starting it.
  void optimizedPoint(const ZaGePoint3d& devicePoint, bool first);
  /// Writes the open path out and forgets it.
  void GraphStateChanged();
  void StartNewPolyline(const PDFDevicePoint& point);
  void ContinuePolyline(const PDFDevicePoint& point);
  void saveGraphState(const PDFDevicePoint& point);
  void saveLastPoint(const PDFDevicePoint& point);
  bool isDublicatedSegment(const PDFDevicePoint& point) const { return point == m_lastPoint; }
  bool needNewPolyline() const { return !m_pathOpen; }
  /// The deviation of the buffered point `b` from the chord `a`-`p`; 1 when
  /// it does not lie between them.
  static double chordDeviation(const PDFDevicePoint& a, const PDFDevicePoint& b, const PDFDevicePoint& p);
  /// Five buffered points closing an axis-aligned quadrilateral as "re".
  bool writeRectangle(std::uint32_t count);

  /// The colour, width and line ends last written to the page.
  struct PageTraits {
    bool indexed = false;
    std::uint32_t color = 0;
    double width = 0.0;
    int cap = 0;
    int join = 0;
    bool operator==(const PageTraits&) const = default;
  };
  PageTraits m_pageTraits;
  bool m_traitsWritten = false;
  /// Stroke and fill colour of the page traits.
  void writePageColor();
  /// A polygon filled in the secondary colour and outlined in its own.
  void secondaryFill(std::int32_t numPoints, const ZaGePoint3d* vertexList);
  /// Draw flag of polygons filled in their secondary colour.
  static constexpr std::uint32_t kSecondaryFillDrawFlag = 0x8000;
  bool m_secondaryFill = false;
  std::uint32_t m_secondaryColor = 0;
  /// The plot style gives the geometry a colour of its own, which shaded
  /// shells (gradients) take as a plain fill.
  bool m_styleColor = false;

  bool m_pathOpen = false;
  bool m_lonePoint = true;
  std::uint32_t m_pointCount = 0;
  PDFDevicePoint m_window[6];
  PDFDevicePoint m_lastPoint{-HUGE_VAL, -HUGE_VAL};
  /// Draws the arc as Bezier segments when it lies flat in the page plane.
  bool flatArc(const ZaGePoint3d& center, const ZaGeVector3d& major, const ZaGeVector3d& minor, double start,
               double end, ZaGiArcType arcType);
  /// With the path optimizer, an arc smaller than `smallShape` as a
  /// segment: a closed one across its major axis (a dot when both radii
  /// are small), an open one across its extents. False when it is larger.
  bool smallArc(const ZaGeEllipArc2d& arc, bool closed);
  bool fillsPolygons() const;
  /// The curve as Bezier pieces; false (nothing written) when it is not a
  /// polynomial spline of degree 2 or 3 or the view is not parallel.
  bool bezierNurbs(const ZaGeNurbCurve3d& curve);
  void infiniteLine(const ZaGePoint3d& base, const ZaGePoint3d& through, bool isRay);
  /// Triangles with vertex colours as a smooth shading; false (nothing
  /// written) for faces other than triangles, a bad index or no area.
  bool shadedTriangles(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                       const std::int32_t* faceList, const ZaCmEntityColor* colors);
  /// One loop of a shell face as a closed subpath; false for a bad index.
  bool shellLoop(std::int32_t numVertices, const ZaGePoint3d* vertexList, const std::int32_t* indices,
                 std::int32_t count);
  /// The decoded text as a text object: Type 3 glyphs of a shape font, or
  /// a Type 0 font of a TrueType face (tracked by its style); false when
  /// no font can show it or the kernel fails (the geometry draws it). A
  /// font the document cannot take leaves the text out with the warning
  /// "Cannot export the font: " and the typeface.
  bool textObject(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                  const PdfDecodedText& text, const ZaGiTextStyle& style);
  /// The text once more as an invisible text object ("Tr" 3) over what the
  /// geometry drew, for viewers to search and select.
  void hiddenCopy(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                  const PdfDecodedText& text, const ZaGiTextStyle& style);
  bool m_hiddenText = false;
  bool shapeText(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                 const PdfDecodedText& text, const ZaGiTextStyle& style);
  bool trueTypeText(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                    const PdfDecodedText& text, const ZaGiTextStyle& style);

  PdfExportParamsHolderPointer m_holder;
  ZaGeMatrix3d m_worldToDevice;
  ZaGsDCRectDouble m_viewRect{};
  bool m_hasViewRect = false;
  ZaGsDCRectDouble m_cropRect{};
  bool m_hasCropRect = false;
  bool m_forcedCrop = true;
  double m_dpi = 600.0;
  double m_lineWidth = 0.0;
  ZaString m_layer;
  bool m_layerOpen = false;
  /// The parent groups whose brackets are open, outermost first.
  std::vector<ZaString> m_layerStack;
  std::string m_stateName;
  bool m_darkenRegistered = false;
  void boundText(std::int32_t numPoints, const ZaGePoint3d* vertexList);

  ZaString m_annotationText;
  ZaGeExtents3d m_annotationBox;
  bool m_boundingText = false;
  /// The page that has its layer placeholder annotation.
  const void* m_placeholderPage = nullptr;
};

/// A view of a layout on the page: draws its drawables through the
/// vectorizer into the device's geometry with the view's own camera,
/// clipped to its rectangle on the sheet (and its clip region when it has
/// one), without the layers frozen in it.
class PDF2dExportView : public ZaGsBaseVectorizeView {
 public:
  PDF2dExportView();
  ~PDF2dExportView() override;
  void update() override;
  /// The view's vectorizer, lent only while the view draws its page (the
  /// vectorizer sends to the page's geometry); none otherwise.
  ZaGsBaseVectorizer* getVectorizer(bool forDisplay) override;
  void releaseVectorizer(ZaGsBaseVectorizer* vectorizer) override;

 protected:
  friend class PDF2dExportVectorizer;

  /// The drawable's first hyperlink as a link annotation over its extents
  /// on the page, unless they lie outside the view.
  void passHyperlinkToGeometry(const ZaGiDrawable& drawable);
  /// The exported layout a link names (its sub-location after the first
  /// ","; the drawing `file`, empty for the page's own) and its page, found
  /// by the export's layout pages or else among the layouts of the page's
  /// drawing (-1, to be found by name, for the page's own drawing); false
  /// when the export has one layout or none of that name.
  bool layoutLinkPage(PDF2dExportDevice& device, const ZaString& file, const ZaString& subLocation, ZaString& layout,
                      std::int32_t& page);
  /// The searchable text the drawable drew as geometry as a text note over
  /// what it drew.
  void passTextAnnotationToGeometry(const ZaGiDrawable& drawable);

 private:
  void clipToViewport(KV_PDF::PDFIContentCommands& commands) const;
  /// The entity's extents on the page in points; false when it has none or
  /// they lie wholly outside the view.
  bool extentsOnPage(const ZaDbEntity& entity, double rect[4]);
  /// The layer group the entity's links and notes bind to; empty when the
  /// page has no layers.
  ZaString entityLayerGroup(const ZaDbEntity& entity);
  /// Freezes the layers frozen in the view's viewport; with
  /// `kIncludeOffLayers` notes them instead, to be drawn hidden.
  void freezeViewportLayers();
  std::set<ZaDbStub*> m_viewportFrozen;

 public:
  /// Whether the layer is frozen in this viewport and drawn all the same.
  bool isViewportFrozen(ZaDbStub* layer) const { return m_viewportFrozen.count(layer) != 0; }
  /// The page's layer group of a layer named `name`: a layer frozen in
  /// this viewport alone (drawn when off layers are included) has a hidden
  /// group of its own, the name followed by "_VpFrozen".
  ZaString layerGroupName(ZaDbStub* layer, const ZaString& name);
  /// The object-to-device matrix of the drawable being drawn: the lent
  /// vectorizer's, else (between drawables) the world-to-device matrix.
  ZaGeMatrix3d objectToDeviceMatrix() const;

 private:

  std::unique_ptr<PDF2dExportVectorizer> m_vectorizer;
  bool m_lending = false;
};

/// Extents in PDF units: carried to the device by the view's
/// object-to-device matrix and scaled by 72 / the geometry resolution, as
/// a 2D box. False for invalid extents and for extents of a recorded
/// metafile (`fromMetafile`), which this view does not record.
bool textExtentsTo2d(const PDF2dExportView& view, const ZaGeExtents3d& extents, bool fromMetafile,
                     ZaGeExtents2d& result);

/// The page of every exported layout by the full path of its drawing's
/// file and its name, shared by the pages of one export; filled once, on
/// first use, by whichever thread comes first.
class DbLayout2Page {
 public:
  explicit DbLayout2Page(const PdfExportParamsHolder& holder) : m_holder(&holder) {}
  /// Fills the map unless it is filled: a layout of a database without a
  /// file name adds nothing; a later layout of the same key wins.
  void init();
  bool initialised() const { return m_initialised.load() != 0; }
  /// The name as the host's services find it for the database (its own
  /// file for an empty name); the name itself without services.
  ZaString getFullPath(const ZaString& name, ZaRxObject* database) const;
  /// The page of the layout; -1 when the map has none.
  std::int32_t pageOf(const ZaString& fullPath, const ZaString& layout) const;

 private:
  std::map<std::pair<ZaString, ZaString>, std::uint32_t> m_layoutPages;
  const PdfExportParamsHolder* m_holder;
  ZaDbBaseHostAppServices* m_hostApp = nullptr;
  std::recursive_mutex m_mutex;
  std::atomic<int> m_initialised{0};
};

/// The device of one page; the database's layout helper wraps it and sets
/// up its views.
class PDF2dExportDevice : public ZaGsBaseVectorizeDevice {
 public:
  PDF2dExportDevice();
  ~PDF2dExportDevice() override;
  void setParams(PdfExportParamsHolder* holder);
  PDF2dExportGeometry& geometry() { return m_geometry; }
  /// A PDF view appended to the device's views; the device keeps it alive
  /// as long as it lives.
  ZaSmartPtr<ZaGsView> createView() override;
  /// The name of a layer (the geometry maps it to its optional-content
  /// group); empty when unknown.
  ZaString layerName(ZaDbStub* layerId);

  // Blocks drawn once per page as form XObjects and placed for every
  // insertion that draws alike.
  struct PDFBlockParams {
    /// Inverse of the first insertion's block-to-page transformation.
    ZaGeMatrix3d transform;
    PdfBlockDesc desc;
    ZaGeVector3d normal;
    KV_PDF::PDFSmartPtr<KV_PDF::PDFXObjectForm> form;
  };
  /// Makes the name unique for the descriptor and orientation: kept when
  /// new (and claimed) or when its entry has the same descriptor and the
  /// same rotation and scale or a codirectional normal; otherwise "_x" (other
  /// descriptor) or "_r" (other orientation) is appended and tried again.
  bool findBlockNameByDesc(ZaString& name, const PdfBlockDesc& desc, const ZaGeMatrix3d& xform,
                           const ZaGeVector3d& normal);
  /// The form of the name; null when none was made yet.
  KV_PDF::PDFSmartPtr<KV_PDF::PDFXObjectForm> findBlock(const ZaString& name) const;
  /// A new form under the name, known by it in the page tree's shared
  /// "XObject" resources; PdfException 6 without a page tree.
  KV_PDF::PDFSmartPtr<KV_PDF::PDFXObjectForm> createBlock(const ZaString& name);
  PDFBlockParams& blockParams(const ZaString& name);
  /// The page's index: the prefix of its block names.
  void setPageIndex(std::int32_t index) { m_pageIndex = index; }
  std::int32_t pageIndex() const { return m_pageIndex; }
  /// The corners of the plotted area (device units) that the page clips
  /// to; its geometry crops images to them.
  void setPageClipOutline(const std::vector<ZaGePoint2d>& outline);
  const std::vector<ZaGePoint2d>& pageClipOutline() const { return m_pageClipOutline; }
  /// The export's pages of layouts, which links to layouts find their
  /// page in; null unless hyperlinks are exported.
  void setLayout2Page(std::shared_ptr<DbLayout2Page> map) { m_layout2Page = std::move(map); }
  DbLayout2Page* layout2Page() const { return m_layout2Page.get(); }

 private:
  std::vector<ZaGePoint2d> m_pageClipOutline;
  std::shared_ptr<DbLayout2Page> m_layout2Page;
  std::map<ZaString, PDFBlockParams> m_blocks;
  std::int32_t m_pageIndex = 0;
  PDF2dExportGeometry m_geometry;
  std::map<ZaDbStub*, ZaString> m_layerNames;
  std::vector<ZaSmartPtr<ZaGsView>> m_createdViews;
};

}  // namespace KV_PDF_2D_EXPORT

// The PDF view and its vectorizer: drawables pass the kernel's vectorizer
// and leave into the device's PDF geometry, clipped to the view's place on
// the sheet.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>

#include "runtime/color/ColorMapping.h"
#include "gi/vectorizer/GiBaseVectorizer.h"
#include "gs/GiBaseVectorizerImpl.h"
#include "gs/GsBaseVectorizer.h"
#include "gi/nodes/GiConveyorEmbranchment.h"
#include "runtime/gi/GiContext.h"
#include "gi/conveyor/GiEmptyGeometry.h"
#include "gi/conveyor/GiSubEntityTraitsData.h"
#include "gi/vectorizer/GiTextBasis.h"
#include "runtime/gi/GiTextStyle.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "pdf/export/PDF2dExportDevice.h"
#include "export/PDF2dExportHatch.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbBasePEs.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/fonts/ZaDbTextIterator.h"
#include "pdf/document/PdfContentStream.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "pdf/document/PdfSimpleObjects.h"
#include "pdf/document/PdfStream.h"
#include "pdf/document/PdfPages.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbBlockReference.h"
#include "gi/conveyor/GiDrawableDesc.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbHyperlink.h"
#include "database/object/ZaDbObjectId.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/viewport/ZaDbViewport.h"
#include "geometry/basics/ZaGeDoubleArray.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_export_view_detail {
/// Draw flag of geometry that plots without a plot style.
constexpr std::uint32_t kNoPlotStyleDrawFlag = 0x80;
/// Draw flag of geometry that carries a secondary colour (a contour fill).
constexpr std::uint32_t kSecondaryColorDrawFlag = 0x8000;

/// Boundary information of the clippers: a box partly or wholly clipped.
constexpr std::uint32_t kPartlyClipped = 0x8, kFullyClipped = 0x10;

/// Whether a text may be cut into fragments of its own characters: laid
/// out along its baseline, and each character of the string one character
/// as drawn (no "%%" codes or escapes), as the database's text iterator
/// counts them (`characters`, -1 when the database has no iterator: then
/// raw text or text without '%' and '\\' alone qualifies).
bool fragmentable(const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle& style,
                  std::int32_t characters) {
  if (msg == nullptr || length == 0 || style.isVertical() || style.getBigFont() != nullptr) return false;
  const std::int32_t count = length < 0 ? std::int32_t(std::wcslen(msg)) : length;
  if (characters >= 0) return characters == count;
  for (std::int32_t i = 0; i < count; ++i)
    if (!raw && (msg[i] == L'%' || msg[i] == L'\\')) return false;
  return true;
}

/// A device coordinate as a 32-bit whole number, clamped.
std::int32_t pageUnit(double v) { return std::int32_t(std::clamp(v, -2147483647.0, 2147483647.0)); }

/// The warning for a drawable that failed and was left off the page: the
/// failure, and the object by its handle when it has one.
ZaString failureText(ZaDbStub* id, const ZaError& error) {
  ZaString text = L"An object could not be drawn and was left out: ";
  text += error.description();
  if (id != nullptr) text += ZaString(L" (handle ") + ZaDbObjectId(id).getHandle().ascii() + L")";
  return text;
}
}  // namespace pdf_export_view_detail

/// Sends the vectorizer's output and traits to a page's geometry. The
/// view-bound vectorizer of the graphics system resolves the view's
/// linetypes (dashes reach the geometry already cut), fills and layers.
class PDF2dExportVectorizer : public ZaGsBaseVectorizer {
 public:
  void addRef() override {}
  void release() override {}
  void attach(PDF2dExportGeometry* geometry, PDF2dExportDevice* device, ZaGsViewImpl* view) {
    m_geometry = geometry;
    m_device = device;
    setUp(*view);
    // Drawables that draw per viewport (raster images, text of annotation
    // scales) take their viewport draw too.
    setVectorizerFlags(kWorldDrawOnly, false);
    // Layers that are off or frozen are drawn too, into groups that start hidden.
    if ((geometry->holder().params().flags & kIncludeOffLayers) != 0)
      setVectorizerFlags(kDrawLayerOff | kDrawLayerFrozen, true);
    pageOutput().setDestGeometry(*geometry);
    geometry->setDrawContext(this);
  }
  /// The page geometry takes world coordinates to the device itself.
  void beginViewVectorization() override {
    ZaGsBaseVectorizer::beginViewVectorization();
    setEyeToOutputTransform(view().eyeToWorldMatrix());
  }
  /// A drawable that fails is reported through the host; the others are
  /// still drawn.
  void reportUpdateError(ZaDbStub* id, const ZaError& error) override {
    const ZaString text = pdf_export_view_detail::failureText(id, error);
    if (ZaDbBaseHostAppServices* host = m_device ? m_device->hostServices() : nullptr) host->warning(nullptr, text);
    else if (ZaGsBaseVectorizeView* v = vectorizeView()) v->reportDrawableFailure(text);
  }
  /// The kernel's viewport draw, which passes raster images on to the page;
  /// the base's guard around it keeps a failing drawable from ending the
  /// view or the block it sits in.
  bool drawGuarded(std::uint32_t attributeFlags, const ZaGiDrawable* drawable) override {
    const ZaDbBlockReference* reference = formBlockReference(drawable);
    if (reference != nullptr) return drawBlockAsForm(attributeFlags, *reference);
    ZaSmartPtr<ZaDbBaseHatchPE> hatch = drawable ? ZaDbBaseHatchPE::cast(drawable) : ZaSmartPtr<ZaDbBaseHatchPE>();
    if (!hatch.isNull()) return drawHatch(attributeFlags, drawable, *hatch);
    return ZaGiBaseVectorizer::doDraw(attributeFlags, drawable);
  }
  /// The fill shell of a solid hatch drawn as paths becomes the hatch's own
  /// loops as one path; any other shell is drawn as it comes.
  void shell(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
             const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData = nullptr,
             const ZaGiFaceData* pFaceData = nullptr, const ZaGiVertexData* pVertexData = nullptr) override {
    if (m_solidHatch != nullptr && hatchAsPaths()) return;
    ZaGsBaseVectorizer::shell(numVertices, vertexList, faceListSize, faceList, pEdgeData, pFaceData,
                                  pVertexData);
  }
  /// Text crossing a clip boundary of the drawable is cut into fragments of
  /// characters alike clipped: those wholly outside are left out, the
  /// others drawn as they come; text wholly outside draws nothing. A
  /// string that fails to be measured or drawn is left out (what it drew
  /// stays) and the rest of its drawable is still drawn.
  void text(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
            const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* pTextStyle) override {
    try {
      clippedText(position, normal, direction, msg, length, raw, pTextStyle);
    } catch (const ZaGsDrawCancelException&) {
      throw;
    } catch (const ZaError& error) {
      if (error.code() == eOutOfMemory) throw;
    }
  }
  void clippedText(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
                   const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* pTextStyle) {
    using namespace pdf_export_view_detail;
    if (pTextStyle == nullptr || !isClipping() ||
        !fragmentable(msg, length, raw, *pTextStyle, iteratedTextLen(msg, length, raw, *pTextStyle)))
      return ZaGsBaseVectorizer::text(position, normal, direction, msg, length, raw, pTextStyle);
    ZaGeVector3d u, v;
    zagiCalculateTextBasis(u, v, normal, direction, pTextStyle->textSize(), pTextStyle->xScale(),
                           pTextStyle->obliquingAngle(), pTextStyle->isBackward(), pTextStyle->isUpsideDown());
    if (u.isZeroLength() || v.isZeroLength()) return;
    u.normalize(), v.normalize();
    ZaGePoint3d end;
    std::uint32_t status = 0;
    if (length < 0) length = std::int32_t(std::wcslen(msg));
    // A context that does not measure text leaves it whole to the clippers.
    const int measured = textClipStatus(position, u, v, *pTextStyle, msg, length, raw, false, end, status);
    if (measured < 0) return ZaGsBaseVectorizer::text(position, normal, direction, msg, length, raw, pTextStyle);
    if (measured == 0 || (status & kFullyClipped)) return;
    if (status & kPartlyClipped)
      return drawTextByFragments(position, normal, direction, msg, length, raw, *pTextStyle, u, v);
    ZaGsBaseVectorizer::text(position, normal, direction, msg, length, raw, pTextStyle);
  }
  /// Fully transparent geometry reaches nothing until the traits change.
  void onTraitsModified() override {
    ZaGsBaseVectorizer::onTraitsModified();
    const ZaGiSubEntityTraitsData& traits = effectiveTraits();
    const ZaCmTransparency& transparency = traits.transparency();
    if (transparency.isByAlpha() && transparency.alpha() == 0) {
      pageOutput().setDestGeometry(ZaGiEmptyGeometry::kVoid);
      return;
    }
    pageOutput().setDestGeometry(*m_geometry);
    passTraits(traits, false);
    m_geometry->exportTransparency(traits);
  }
  /// Draws the drawable; an entity of the view's own space then passes its
  /// hyperlink on.
  void draw(const ZaGiDrawable* drawable) override {
    const ZaGiDrawableDesc* parent = currentDrawableDesc();
    ZaGiBaseVectorizer::draw(drawable);
    // Entities of the view's own space (or the view's own drawables) pass
    // their links and notes on.
    if (!drawable || !m_notes || (parent && parent->parent != nullptr)) return;
    if (m_pdfView && parent) m_pdfView->passHyperlinkToGeometry(*drawable);
    m_notes->passTextAnnotationToGeometry(*drawable);
  }
  void setPdfView(PDF2dExportView* view, PDF2dExportView* notes) { m_pdfView = view, m_notes = notes; }
  /// The number of characters of a string as the database's text iterator
  /// reads it ("%%d" is one). Throws ZaError_NotThatKindOfClass when the
  /// context's database has no database protocol extension.
  std::int32_t calculateTextLen(const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle& style) {
    ZaRxObject* database = giContext().database();
    ZaSmartPtr<ZaDbBaseDatabasePE> pe = database ? ZaDbBaseDatabasePE::cast(database) : ZaSmartPtr<ZaDbBaseDatabasePE>();
    if (pe.isNull())
      throw ZaError_NotThatKindOfClass(database ? database->isA() : nullptr, ZaDbBaseDatabasePE::desc());
    ZaRxObjectPtr object = pe->createTextIterator(database, msg, length, raw, &style);
    auto* iterator = dynamic_cast<ZaBaseTextIterator*>(object.get());
    if (iterator == nullptr) return 0;
    std::int32_t count = 0;
    while (iterator->nextChar() != 0) {
      ++count;
      if (iterator->currProperties().lastChar) break;
    }
    return count;
  }

 private:
  /// Colour, lineweight (none when `thinnest`) and layer of the traits, or
  /// of their plot style, to the page.
  void passTraits(const ZaGiSubEntityTraitsData& traits, bool thinnest) {
    ZaPsPlotStyleData style;
    const bool styled = plotStyleOf(traits, style);
    ZaGiSubEntityTraitsData thin;
    if (thinnest) {
      thin = traits;
      thin.setLineWeight(ZaDb::kLnWt000);
      style.m_lineweight = 0.0;
    }
    ZaCmEntityColor secondary;
    const bool styledSecondary = styled && secondaryStyleColor(traits, secondary);
    m_geometry->setTraits(thinnest ? thin : traits, layerName(traits.layer()), styled ? &style : nullptr,
                          styledSecondary ? &secondary : nullptr);
  }
  /// The colour the plot style gives the traits' secondary colour (the
  /// style computed as for that colour); false without one.
  bool secondaryStyleColor(const ZaGiSubEntityTraitsData& traits, ZaCmEntityColor& color) const {
    if (!(traits.drawFlags() & pdf_export_view_detail::kSecondaryColorDrawFlag)) return false;
    ZaGiSubEntityTraitsData asSecondary = traits;
    asSecondary.setTrueColor(traits.secondaryTrueColor());
    ZaPsPlotStyleData style;
    if (!plotStyleOf(asSecondary, style)) return false;
    color = style.m_color;
    return true;
  }
  /// The layer's group on the page (see `layerGroupName`).
  ZaString layerName(ZaDbStub* layer) {
    const ZaString name = m_device->layerName(layer);
    return m_notes == nullptr ? name : m_notes->layerGroupName(layer, name);
  }
  /// `calculateTextLen`, or -1 when the database cannot say.
  std::int32_t iteratedTextLen(const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle& style) {
    try {
      return calculateTextLen(msg, length, raw, style);
    } catch (const ZaError&) {
      return -1;
    }
  }
  /// The clip status of the box of the text at `position` along the unit
  /// vectors `u` and `v` (a character's box spans its advance) into
  /// `flags`: 1, or 0 when the text has no extents, -1 when the context
  /// does not measure text. `end` gets its end point in its own frame.
  int textClipStatus(const ZaGePoint3d& position, const ZaGeVector3d& u, const ZaGeVector3d& v,
                     const ZaGiTextStyle& style, const wchar_t* msg, std::int32_t length, bool raw, bool character,
                     ZaGePoint3d& end, std::uint32_t& flags) {
    const double unset = std::numeric_limits<double>::quiet_NaN();
    ZaGePoint3d lo(unset, unset, 0.0), hi = lo;
    end = ZaGePoint3d::kOrigin;
    giContext().textExtentsBox(style, msg, length, raw ? 4u : 0u, lo, hi, &end);
    if (std::isnan(lo.x) || std::isnan(hi.x)) return -1;
    if (!(hi.x >= lo.x && hi.y >= lo.y)) return 0;
    const double width = character ? end.x - lo.x : hi.x - lo.x;
    flags = 0;
    modelDestination().conveyorBoundaryInfoProc(
        ZaGeBoundBlock3d(position + u * lo.x + v * lo.y, u * width, v * (hi.y - lo.y), u.crossProduct(v) * 1e-9),
        flags);
    flags &= pdf_export_view_detail::kPartlyClipped | pdf_export_view_detail::kFullyClipped;
    return 1;
  }
  /// Draws the runs of characters that share their clip status, each at
  /// its place; runs wholly outside are left out. A failure leaves what was
  /// drawn.
  void drawTextByFragments(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
                           const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle& style,
                           const ZaGeVector3d& u, const ZaGeVector3d& v) {
    using namespace pdf_export_view_detail;
    const std::int32_t count = length;
    ZaGePoint3d p = position, start = position;
    std::int32_t from = 0;
    std::uint32_t previous = 0;
    auto flush = [&](std::int32_t to) {
      if (to > from && !(previous & kFullyClipped))
        ZaGsBaseVectorizer::text(start, normal, direction, msg + from, to - from, raw, &style);
    };
    try {
      for (std::int32_t i = 0; i < count; ++i) {
        ZaGePoint3d end;
        std::uint32_t status = previous;  // a character without extents (a space) goes with its run
        textClipStatus(p, u, v, style, msg + i, 1, raw, true, end, status);
        if (i > from && status != previous) {
          flush(i);
          from = i, start = p;
        }
        previous = status;
        p += u * end.x + v * end.y;
      }
      flush(count);
    } catch (...) {
    }
  }
  /// Draws the hatch; a solid fill that is not a gradient becomes PDF paths
  /// when the parameters ask for them (modes 2 and 3).
  bool drawHatch(std::uint32_t attributeFlags, const ZaGiDrawable* drawable, const ZaDbBaseHatchPE& pe) {
    const std::int32_t mode = m_geometry->holder().params().solidHatchMode;
    const bool paths = (mode == 2 || mode == 3) && pe.isSolidFill(drawable) && !pe.isGradient(drawable);
    struct Restore {
      PDF2dExportVectorizer& self;
      const ZaGiDrawable* hatch;
      const ZaDbBaseHatchPE* pe;
      ~Restore() { self.m_solidHatch = hatch, self.m_hatchPE = pe; }
    } restore{*this, m_solidHatch, m_hatchPE};
    m_solidHatch = paths ? drawable : nullptr;
    m_hatchPE = paths ? &pe : nullptr;
    return ZaGiBaseVectorizer::doDraw(attributeFlags, drawable);
  }
  /// The loops of the hatch being drawn as one path, filled even-odd and
  /// outlined with the thinnest line; false (the shell is drawn instead)
  /// under a clip boundary of the drawable, in a perspective view, or when
  /// the loop bits leave no loop to fill (the shell's own choice of loops
  /// by their nesting then fills it).
  bool hatchAsPaths() {
    const ZaGiDrawable* hatch = m_solidHatch;
    m_solidHatch = nullptr;  // one path per hatch
    if (isClipping() || view().isPerspective()) return false;
    if (!effectivelyVisible()) return true;
    const ZaGeMatrix3d planeToDevice = m_geometry->worldToDevice() * getModelToWorldTransform();
    const double scale = std::hypot(planeToDevice.entry[0][0], planeToDevice.entry[1][0]);
    const PdfHatchPath path = pdfHatchPath(*m_hatchPE, hatch, planeToDevice, scale > 1e-300 ? 0.5 / scale : 1e-3);
    if (path.loops.empty()) return false;
    onTraitsModified();
    const ZaGiSubEntityTraitsData& traits = effectiveTraits();
    if (traits.transparency().isByAlpha() && traits.transparency().alpha() == 0) return true;
    passTraits(traits, true);
    m_geometry->fillHatchPath(path);
    passTraits(traits, false);
    return true;
  }

  /// The drawable as a block reference of the view's own space that may be
  /// drawn as a form: blocks as forms asked for, a plain insertion (no
  /// attributes, no clip filter or other extension data) of a block that
  /// is not an external reference; null otherwise.
  const ZaDbBlockReference* formBlockReference(const ZaGiDrawable* drawable) const {
    const PDFExportParams& p = m_geometry->holder().params();
    if (!p.blocksAsForms || p.useGsCache == 0 || drawable == nullptr || drawable->isA() != ZaDbBlockReference::desc())
      return nullptr;
    const ZaGiDrawableDesc* current = currentDrawableDesc();
    // Drawn straight from the view's space block.
    if (current == nullptr || (current->parent != nullptr && current->parent->parent != nullptr) ||
        view().isPerspective())
      return nullptr;
    auto* reference = static_cast<const ZaDbBlockReference*>(drawable);
    if (!reference->extensionDictionary().isNull() || !reference->attributeIterator()->done()) return nullptr;
    ZaSmartPtr<ZaDbObject> object;
    if (reference->blockTableRecord().openObject(object, ZaDb::kForRead) != eOk) return nullptr;
    auto* block = dynamic_cast<ZaDbBlockTableRecord*>(object.get());
    return block == nullptr || block->isFromExternalReference() ? nullptr : reference;
  }
  /// The block's form name on this page: the page index, "_" and the
  /// block's name with every character but letters, digits, "-" and "."
  /// as "_".
  ZaString blockFormName(const ZaDbBlockReference& reference) const {
    ZaSmartPtr<ZaDbObject> object;
    ZaString block;
    if (reference.blockTableRecord().openObject(object, ZaDb::kForRead) == eOk)
      if (auto* record = dynamic_cast<ZaDbSymbolTableRecord*>(object.get())) block = record->getName();
    ZaString name;
    name.format(L"%d_", int(m_device->pageIndex()));
    for (int i = 0; i < block.getLength(); ++i) {
      const wchar_t c = block.getAt(i);
      const bool plain = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                         c == L'-' || c == L'.';
      name += ZaString(plain ? c : L'_', 1);
    }
    return name;
  }
  PdfBlockDesc blockDesc(const ZaDbBlockReference& reference) const {
    const ZaGiSubEntityTraitsData& t = effectiveTraits();
    PdfBlockDesc desc;
    desc.block = static_cast<ZaDbStub*>(reference.blockTableRecord());
    desc.view = &view();
    desc.layer = t.layer();
    desc.linetype = t.lineType();
    desc.plotStyleName = t.plotStyleNameId();
    desc.color = t.trueColor().color();
    desc.transparency = t.transparency().serializeOut();
    desc.lineweight = std::int32_t(t.lineWeight());
    desc.linetypeScale = t.lineTypeScale();
    return desc;
  }
  /// The first insertion on the page draws the block into a new form; every
  /// insertion paints the form with its own placement.
  bool drawBlockAsForm(std::uint32_t attributeFlags, const ZaDbBlockReference& reference) {
    const ZaGeMatrix3d blockXform = reference.blockTransform();
    const ZaGeMatrix3d worldToDevice = view().worldToDeviceMatrix();
    const ZaGeMatrix3d xform = worldToDevice * blockXform;
    ZaGeVector3d eye = blockXform.inverse() * view().eyeVector();
    if (!eye.isParallelTo(ZaGeVector3d::kZAxis)) eye = ZaGeVector3d::kIdentity;
    ZaString name = blockFormName(reference);
    m_device->findBlockNameByDesc(name, blockDesc(reference), xform, eye);
    KV_PDF::PDFSmartPtr<KV_PDF::PDFXObjectForm> form = m_device->findBlock(name);
    if (!form.isNull()) {
      return m_geometry->placeBlock(name, xform * m_device->blockParams(name).transform, form);
    }
    form = m_device->createBlock(name);
    const PDF2dExportGeometry::SavedStream saved = m_geometry->beginBlock(*form);
    bool drawn = false;
    try {
      onTraitsModified();  // the traits in force start the form
      drawn = ZaGiBaseVectorizer::doDraw(attributeFlags, &reference);
    } catch (...) {
      m_geometry->endBlock(saved);
      throw;
    }
    const double halfWidth = form->maxLineWidth() / 2;
    m_geometry->endBlock(saved);
    m_device->blockParams(name).transform = xform.inverse();
    m_geometry->placeBlock(name, ZaGeMatrix3d::kIdentity, form);
    // The form's box: the insertion's extents on the page and the view's
    // rectangle grown by its size on every side (extents may miss some of
    // what a block draws, and later insertions move the form), widened by
    // half the widest line.
    ZaGeExtents3d extents;
    if (reference.getGeomExtents(extents) == eOk && extents.isValidExtents()) extents.transformBy(worldToDevice);
    else extents = ZaGeExtents3d();
    ZaGsDCRectDouble rect;
    static_cast<const ZaGsViewImpl&>(view()).getViewport(rect);
    const double w = std::fabs(rect.m_maxX - rect.m_minX), h = std::fabs(rect.m_maxY - rect.m_minY);
    extents.addPoint(ZaGePoint3d(std::min(rect.m_minX, rect.m_maxX) - w, std::min(rect.m_minY, rect.m_maxY) - h, 0));
    extents.addPoint(ZaGePoint3d(std::max(rect.m_minX, rect.m_maxX) + w, std::max(rect.m_minY, rect.m_maxY) + h, 0));
    const ZaGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
    auto box = KV_PDF::PDFRectangle::createObject(m_geometry->holder().document(), false);
    box->set(pdf_export_view_detail::pageUnit(std::floor(lo.x - halfWidth - 1)),
             pdf_export_view_detail::pageUnit(std::floor(lo.y - halfWidth - 1)),
             pdf_export_view_detail::pageUnit(std::ceil(hi.x + halfWidth + 1)),
             pdf_export_view_detail::pageUnit(std::ceil(hi.y + halfWidth + 1)));
    form->dictionary()->AddItem("BBox", box);
    return drawn;
  }
  /// The plot style the context gives the traits (by style name for a
  /// named table, by colour index for a colour-dependent one), as drawn on
  /// the device's background; false when the page plots without styles.
  bool plotStyleOf(const ZaGiSubEntityTraitsData& traits, ZaPsPlotStyleData& style) const {
    const ZaGiContext& context = giContext();
    const std::uint32_t kind = context.plotStyleType();
    if (!context.isPlotGeneration() || kind == 0) return false;
    style = ZaPsPlotStyleData::kDefault;
    if (!(traits.drawFlags() & pdf_export_view_detail::kNoPlotStyleDrawFlag)) {
      if (kind & 0x2) context.plotStyle(traits.plotStyleNameId(), style);
      const ZaCmEntityColor& color = traits.trueColor();
      if ((kind & 0x1) && (color.isByACI() || color.isByDgnIndex())) context.plotStyle(color.indirect(), style);
      else if (kind & 0x1) style = ZaPsPlotStyleData::kDefault;
    }
    int count = 0;
    const std::uint32_t* palette = m_device->getLogicalPalette(count);
    if (palette == nullptr || count < 256) palette = zacmZevuPlotPalette(), count = 256;
    const std::uint32_t bg = m_device->getPaletteBackground();
    style = zaGiEffectivePlotStyle(style, traits, ZaCmEntityColor(std::uint8_t(bg), std::uint8_t(bg >> 8),
                                                                   std::uint8_t(bg >> 16)), palette, count);
    return true;
  }

  /// Where the drawn geometry leaves for the page.
  ZaGiConveyorOutput& pageOutput() { return outputEmbranchment().output(); }

  PDF2dExportGeometry* m_geometry = nullptr;
  PDF2dExportDevice* m_device = nullptr;
  PDF2dExportView* m_pdfView = nullptr;
  PDF2dExportView* m_notes = nullptr;
  /// The solid hatch whose fill shell is awaited, and its extension.
  const ZaGiDrawable* m_solidHatch = nullptr;
  const ZaDbBaseHatchPE* m_hatchPE = nullptr;
};

PDF2dExportView::PDF2dExportView() : m_vectorizer(std::make_unique<PDF2dExportVectorizer>()) {}

PDF2dExportView::~PDF2dExportView() = default;

namespace pdf_export_view_detail {
/// Half a device unit in drawing units: the chordal deviation of sampled curves.
double worldDeviation(const ZaGeMatrix3d& worldToDevice) {
  const double scale = std::hypot(worldToDevice.entry[0][0], worldToDevice.entry[1][0]);
  return scale > 0.0 ? 0.5 / scale : 1.0;
}

/// Lends the view's vectorizer for the length of one page update.
class Lending {
 public:
  explicit Lending(bool& flag) : m_flag(flag) { m_flag = true; }
  ~Lending() { m_flag = false; }
  Lending(const Lending&) = delete;
  Lending& operator=(const Lending&) = delete;

 private:
  bool& m_flag;
};
}  // namespace pdf_export_view_detail

void PDF2dExportView::freezeViewportLayers() {
  m_viewportFrozen.clear();
  ZaSmartPtr<ZaDbObject> object;
  const ZaDbObjectId id(viewportObjectId());
  if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) return;
  auto* viewport = dynamic_cast<ZaDbViewport*>(object.get());
  if (!viewport) return;
  ZaDbObjectIdArray frozen;
  viewport->getFrozenLayerList(frozen);
  auto* pdfDevice = dynamic_cast<PDF2dExportDevice*>(device());
  const bool drawn = pdfDevice && (pdfDevice->geometry().holder().params().flags & kIncludeOffLayers) != 0;
  for (const ZaDbObjectId& layer : frozen) {
    if (drawn) m_viewportFrozen.insert(static_cast<ZaDbStub*>(layer));
    else freezeLayer(layer);
  }
}

void PDF2dExportView::clipToViewport(KV_PDF::PDFIContentCommands& cc) const {
  std::vector<int> counts;
  std::vector<ZaGePoint2d> points;
  viewportClipRegion(counts, points);
  if (counts.empty()) {
    ZaGsDCRectDouble r;
    getViewport(r);
    cc.re(std::min(r.m_minX, r.m_maxX), std::min(r.m_minY, r.m_maxY), std::fabs(r.m_maxX - r.m_minX),
          std::fabs(r.m_maxY - r.m_minY));
  } else {
    std::size_t at = 0;
    for (int count : counts) {
      for (int i = 0; i < count && at < points.size(); ++i, ++at) {
        if (i == 0) cc.m(points[at].x, points[at].y, KV_PDF::kRealCoords);
        else cc.l(points[at].x, points[at].y, KV_PDF::kRealCoords);
      }
      cc.h();
    }
  }
  cc.W();
  cc.n();
}

void PDF2dExportView::update() {
  auto* pdfDevice = dynamic_cast<PDF2dExportDevice*>(device());
  if (pdfDevice == nullptr) return ZaGsBaseVectorizeView::update();
  PDF2dExportGeometry& geometry = pdfDevice->geometry();
  ZaGsDCRectDouble rect;
  getViewport(rect);
  // A view less than a whole device unit wide or high shows nothing.
  const double width = std::trunc(std::fabs(rect.m_maxX - rect.m_minX));
  const double height = std::trunc(std::fabs(rect.m_maxY - rect.m_minY));
  if (!(width >= 1.0 && width <= 2147483647.0) || !(height >= 1.0 && height <= 2147483647.0)) return;
  const ZaGeMatrix3d xfm = worldToDeviceMatrix();
  geometry.setWorldToDevice(xfm);
  geometry.setViewRect(rect);
  ZaGeDoubleArray deviations;
  for (int i = 0; i < 5; ++i) deviations.append(pdf_export_view_detail::worldDeviation(xfm));
  geometry.setDeviation(deviations);
  freezeViewportLayers();
  geometry.viewVectorizationBegins();
  m_vectorizer->attach(&geometry, pdfDevice, this);
  m_vectorizer->setPdfView((geometry.holder().params().flags & kExportHyperLinks) != 0 ? this : nullptr, this);
  KV_PDF::PDFIContentCommands* cc = geometry.holder().contentCommands();
  if (cc) cc->q(), clipToViewport(*cc);
  {
    const pdf_export_view_detail::Lending lending(m_lending);
    ZaGsBaseVectorizeView::update();
  }
  geometry.endPage();
  if (cc) cc->Q();
}

ZaGsBaseVectorizer* PDF2dExportView::getVectorizer(bool) { return m_lending ? m_vectorizer.get() : nullptr; }

void PDF2dExportView::releaseVectorizer(ZaGsBaseVectorizer*) {}

ZaString PDF2dExportView::layerGroupName(ZaDbStub* layer, const ZaString& name) {
  auto* pdfDevice = dynamic_cast<PDF2dExportDevice*>(device());
  if (pdfDevice == nullptr || !isViewportFrozen(layer) || name.isEmpty()) return name;
  PdfExportParamsHolder& holder = pdfDevice->geometry().holder();
  if (!holder.isLayerOriginallyVisible(name)) return name;
  const ZaString group = name + L"_VpFrozen";
  holder.addFrozenLayer(group);
  return group;
}

/// The layer group a link or note of the entity binds to: the one its
/// geometry went into.
ZaString PDF2dExportView::entityLayerGroup(const ZaDbEntity& entity) {
  auto* pdfDevice = dynamic_cast<PDF2dExportDevice*>(device());
  if (pdfDevice == nullptr || !pdfDevice->geometry().holder().layersEnabled()) return ZaString();
  return layerGroupName(static_cast<ZaDbStub*>(entity.layerId()), entity.layer());
}

ZaGeMatrix3d PDF2dExportView::objectToDeviceMatrix() const {
  return m_lending && m_vectorizer ? m_vectorizer->objectToDeviceMatrix() : worldToDeviceMatrix();
}

bool textExtentsTo2d(const PDF2dExportView& view, const ZaGeExtents3d& extents, bool fromMetafile,
                     ZaGeExtents2d& result) {
  if (fromMetafile || !extents.isValidExtents()) return false;
  auto* pdfDevice = dynamic_cast<PDF2dExportDevice*>(const_cast<PDF2dExportView&>(view).device());
  if (pdfDevice == nullptr) return false;
  const ZaGeMatrix3d m = view.objectToDeviceMatrix();
  const double k = 72.0 / pdfDevice->geometry().holder().params().geometryResolution;
  const ZaGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  result = ZaGeExtents2d();
  for (int i = 0; i < 8; ++i) {
    const ZaGePoint3d p = m * ZaGePoint3d((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    result.addPoint(ZaGePoint2d(p.x * k, p.y * k));
  }
  return true;
}

bool PDF2dExportView::extentsOnPage(const ZaDbEntity& entity, double rect[4]) {
  ZaGeExtents3d extents;
  ZaGeExtents2d onPage;
  if (entity.getGeomExtents(extents) != eOk || !textExtentsTo2d(*this, extents, false, onPage)) return false;
  auto* pdfDevice = static_cast<PDF2dExportDevice*>(device());
  const double k = 72.0 / pdfDevice->geometry().holder().params().geometryResolution;
  ZaGsDCRectDouble r;
  getViewport(r);
  if (onPage.maxPoint().x < std::min(r.m_minX, r.m_maxX) * k || onPage.minPoint().x > std::max(r.m_minX, r.m_maxX) * k ||
      onPage.maxPoint().y < std::min(r.m_minY, r.m_maxY) * k || onPage.minPoint().y > std::max(r.m_minY, r.m_maxY) * k)
    return false;  // wholly clipped
  rect[0] = onPage.minPoint().x, rect[1] = onPage.minPoint().y;
  rect[2] = onPage.maxPoint().x, rect[3] = onPage.maxPoint().y;
  return true;
}

void PDF2dExportView::passHyperlinkToGeometry(const ZaGiDrawable& drawable) {
  auto* object = const_cast<ZaGiDrawable*>(&drawable);
  ZaSmartPtr<ZaDbEntityHyperlinkPE> pe = ZaDbEntityHyperlinkPE::cast(object);
  auto* entity = dynamic_cast<const ZaDbEntity*>(&drawable);
  auto* pdfDevice = dynamic_cast<PDF2dExportDevice*>(device());
  if (pe.isNull() || entity == nullptr || pdfDevice == nullptr) return;
  ZaSmartPtr<ZaDbHyperlinkCollection> links = pe->getHyperlinkCollection(object, true);
  if (links.isNull() || links->count() < 1 || links->item(0) == nullptr) return;
  double rect[4];
  if (!extentsOnPage(*entity, rect)) return;
  const ZaDbHyperlink& link = *links->item(0);
  ZaString url = link.name();
  const ZaString layer = entityLayerGroup(*entity);
  const bool isUrl = url.getLength() > 4 && (url.left(4).iCompare(L"http") == 0 || url.left(4).iCompare(L"www.") == 0);
  if (isUrl || (link.subLocation().isEmpty() && !url.isEmpty())) {
    url.replace(L'\\', L'/');
    return pdfDevice->geometry().dc_hyperlink(rect[0], rect[1], rect[2], rect[3], url, layer, false, -1);
  }
  ZaString layout;
  std::int32_t page = -1;
  if (!layoutLinkPage(*pdfDevice, url, link.subLocation(), layout, page)) return;
  pdfDevice->geometry().dc_hyperlink(rect[0], rect[1], rect[2], rect[3], layout, layer, true, page);
}

bool PDF2dExportView::layoutLinkPage(PDF2dExportDevice& device, const ZaString& file, const ZaString& subLocation,
                                     ZaString& layout, std::int32_t& page) {
  PdfExportParamsHolder& holder = device.geometry().holder();
  const PDFExportParams& p = holder.params();
  if (p.layouts.size() <= 1) return false;
  const int comma = subLocation.find(L',');
  layout = comma < 0 ? subLocation : subLocation.mid(comma + 1);
  if (std::find(p.layouts.begin(), p.layouts.end(), layout) == p.layouts.end()) return false;
  page = -1;
  if (DbLayout2Page* pages = device.layout2Page()) {
    if (!pages->initialised()) pages->init();
    page = pages->pageOf(pages->getFullPath(file, p.database), layout);
  }
  for (std::uint32_t i = 0; page < 0 && i < p.layouts.size(); ++i)
    if (p.layouts[i] == layout && (p.databases.empty() || holder.getDatabase(i).get() == p.database))
      page = std::int32_t(i);
  return page >= 0 || file.isEmpty();
}

void PDF2dExportView::passTextAnnotationToGeometry(const ZaGiDrawable& drawable) {
  auto* pdfDevice = dynamic_cast<PDF2dExportDevice*>(device());
  if (pdfDevice == nullptr) return;
  ZaGeExtents3d box;
  const ZaString contents = pdfDevice->geometry().takeAnnotationText(box);
  auto* entity = dynamic_cast<const ZaDbEntity*>(&drawable);
  if (contents.isEmpty() || !box.isValidExtents()) return;
  const PdfExportParamsHolder& holder = pdfDevice->geometry().holder();
  const ZaString layer = entity ? entityLayerGroup(*entity) : ZaString();
  const double k = 72.0 / holder.params().geometryResolution;
  pdfDevice->geometry().dc_textAnnot(box.minPoint().x * k, box.minPoint().y * k, box.maxPoint().x * k,
                                     box.maxPoint().y * k, ZaString(L"Text"), contents, layer);
}

void PDF2dExportDevice::setPageClipOutline(const std::vector<ZaGePoint2d>& outline) {
  m_pageClipOutline = outline;
  m_geometry.setPageClipOutline(outline);
}

void PDF2dExportDevice::setParams(PdfExportParamsHolder* holder) {
  m_geometry.setParams(holder);
  m_geometry.setResolution(holder->params().geometryResolution);
}

ZaSmartPtr<ZaGsView> PDF2dExportDevice::createView() {
  ZaSmartPtr<ZaGsView> view = ZaRxObjectImpl<PDF2dExportView, ZaGsView>::createObject();
  addView(view.get());
  m_createdViews.push_back(view);
  return view;
}

ZaString PDF2dExportDevice::layerName(ZaDbStub* layerId) {
  auto found = m_layerNames.find(layerId);
  if (found != m_layerNames.end()) return found->second;
  ZaString name;
  ZaSmartPtr<ZaDbObject> object;
  const ZaDbObjectId id(layerId);
  if (!id.isNull() && id.openObject(object, ZaDb::kForRead) == eOk) {
    if (auto* record = dynamic_cast<ZaDbSymbolTableRecord*>(object.get())) name = record->getName();
  }
  return m_layerNames[layerId] = name;
}

}  // namespace KV_PDF_2D_EXPORT

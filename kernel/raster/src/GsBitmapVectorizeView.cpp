/*
 * Turns vectorized geometry into pixels of a bitmap device. Primitives leave the view's output,
 * run through a clipper, a perspective node and a transform node, and come back to the view's own
 * callbacks as device coordinates; a hidden-line remover joins the end of that chain when the
 * render mode asks for it. beginViewVectorization must run first, because it wires up the
 * matrices, styles and colour cache that the drawing relies on. Trait changes are boiled down to a
 * colour word, a width and line styles, which the callbacks read when geometry arrives. Filled
 * areas, images and the mask of a non-rectangular viewport share one scan-line routine.
 */
#include "raster/GsBitmapVectorizeView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gs/GsCommonDeviceProps.h"
#include "gs/GsViewImpl.h"
#include "gs/GsViewportProperties.h"
#include "raster/ExExtendedLineWeightStyleClient.h"
#include "raster/GsBitmapVectorizeDevice.h"
#include "raster/RasterProcessingServices.h"
#include "runtime/color/ColorMapping.h"
#include "runtime/color/ZaCmTransparency.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiVertexData.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"

namespace {
// Saturates far off the device (not-a-number too) at 2^30 pixels, where
// the device's clipping products still fit 64 bits.
std::int32_t toPixel(double v) {
  constexpr double kFar = 1073741824.0;
  // Not-a-number fails both comparisons, so it enters this branch, and since it is not above zero
  // it comes out as -1073741824.
  if (!(v > -kFar && v < kFar)) return v > 0.0 ? std::int32_t(kFar) : -std::int32_t(kFar);
  // Halves go up: 2.5 gives 3, and -2.5 has floor -3 with a remainder of 0.5, which gives -2.
  const double f = std::floor(v);
  return std::int32_t(v - f >= 0.5 ? f + 1.0 : f);
}

// Colour methods that colorOf resolves through a palette index instead of reading red, green and
// blue.
constexpr std::uint8_t kByACI = 0xC3, kByDgnIndex = 0xC7;

// The pieces of a wide polyline as device triangles and discs.
class BitmapLineweightClient : public ZaExExtendedLineWeightStyleClient {
 public:
  // Keeps a reference to the device, so the client must not outlive it; drawWideSegments creates
  // it on the stack for one polyline.
  BitmapLineweightClient(ZaGsBitmapVectorizeDevice& device, std::uint32_t color) : m_device(device), m_color(color) {}
  // Reads p[2] whatever n is, so the caller must pass at least three points.
  bool elsPolygonOut(const ZaGePoint3d* p, std::uint32_t n) override {
    m_device.draw_triangle(toPixel(p[0].x), toPixel(p[0].y), toPixel(p[1].x), toPixel(p[1].y),
                           toPixel(p[2].x), toPixel(p[2].y), m_color);
    // A quad is cut along the diagonal from p[0] to p[2]; the first half was drawn above, and this
    // is the half with p[3].
    if (n == 4)
      m_device.draw_triangle(toPixel(p[0].x), toPixel(p[0].y), toPixel(p[2].x), toPixel(p[2].y),
                             toPixel(p[3].x), toPixel(p[3].y), m_color);
    return true;
  }
  // The normal is ignored because the disc lies in the device plane. The centre snaps to a pixel
  // while the radius keeps its fraction.
  bool elsCircleOut(const ZaGePoint3d& centre, const ZaGeVector3d&, double radius) override {
    m_device.draw_filled_circle(toPixel(centre.x), toPixel(centre.y), radius, m_color);
    return true;
  }

 private:
  ZaGsBitmapVectorizeDevice& m_device;
  std::uint32_t m_color;
};
}  // namespace

// Must be called whenever the converter may have changed, because the cached outputs belong to the
// previous one.
void ZaColorConverterCallbackCaching::setConverter(const ZaColorConverterCallback* converter) {
  m_converter = converter;
  // Resetting the count is enough to forget the entries, since lookups stop at m_used.
  m_used = 0;
}

// Remembers up to four recent conversions, the latest first. A hit moves to the front, so the
// entry that falls out is the one unused for longest.
std::uint32_t ZaColorConverterCallbackCaching::convert(std::uint32_t color) {
  if (!m_converter) return color;
  for (std::uint32_t i = 0; i < m_used; ++i) {
    if (m_entries[i].input != color) continue;
    // Copied before the shift below, which overwrites slot i.
    const Entry hit = m_entries[i];
    // Moves the entries ahead of the hit back by one: with i = 2, slots 0 and 1 go to 1 and 2, and
    // slot 3 stays where it is.
    std::move_backward(m_entries, m_entries + i, m_entries + i + 1);
    m_entries[0] = hit;
    return hit.output;
  }
  // Once four are in use the count stays at 4, and the shift below moves slots 0 to 2 into 1 to 3,
  // dropping the old last entry.
  if (m_used < 4) ++m_used;
  std::move_backward(m_entries, m_entries + m_used - 1, m_entries + m_used);
  m_entries[0] = Entry{color, m_converter->convert(color)};
  return m_entries[0].output;
}

namespace {
// Creates a conveyor node through its runtime class. An unregistered class or an empty result
// raises eNotInitializedYet, so callers can use the pointer without a null test.
template <class Node>
ZaSmartPtr<Node> newNode() {
  if (!Node::desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<Node> node = Node::createObject();
  if (node.isNull()) throw ZaError(eNotInitializedYet);
  return node;
}
}  // namespace

ZaGsBitmapVectorizeView::ZaGsBitmapVectorizeView()
    : m_perspective(newNode<ZaGiPerspectivePreprocessor>()),
      m_clipper(newNode<ZaGiOrthoClipper>()),
      m_xform(newNode<ZaGiXform>()) {
  m_clipper->input().addSourceNode(output());
  m_perspective->input().addSourceNode(m_clipper->output());
  // Off until setUpConveyor reads the projection of the view at the start of a drawing pass.
  m_perspective->enable(false);
  m_xform->input().addSourceNode(m_perspective->output());
  m_xform->output().setDestGeometry(static_cast<ZaGiGeometrySimplifier&>(*this));
  setDrawContext(this);
  // Drawables that draw per viewport (raster images among them) take their
  // viewport draw too.
  setVectorizerFlags(kWorldDrawOnly, false);
}

// Null when the view has no device or one of another kind. Drawing methods test for that and draw
// nothing, except drawWideSegments, which relies on its caller's test.
ZaGsBitmapVectorizeDevice* ZaGsBitmapVectorizeView::bitmapDevice() const {
  return dynamic_cast<ZaGsBitmapVectorizeDevice*>(device());
}

namespace {
// Halves away from zero; eArithmeticOverflow beyond the 64-bit range.
std::int64_t roundAway(double v) {
  // Adding the half before truncation gives 2.5 to 3 and -2.5 to -3, unlike toPixel, which rounds
  // -2.5 to -2.
  const double r = v >= 0.0 ? v + 0.5 : v - 0.5;
  // Written as a negated range test so that not-a-number throws too. The limit sits just under
  // 2^63, keeping the cast defined.
  if (!(r > -9.2e18 && r < 9.2e18)) throw ZaError(eArithmeticOverflow);
  return std::int64_t(r);
}
}  // namespace

// Scales the viewport's fractional corners by the device size and intersects the result with the
// viewport's screen rectangle.
void ZaGsBitmapVectorizeView::getViewportClipRect(ZaGsDCRect& rect) const {
  ZaGsDCRect output;
  device()->getSize(output);
  const double w = double(std::abs(output.m_maxX - output.m_minX));
  const double h = double(std::abs(output.m_maxY - output.m_minY));
  ZaGePoint2d lowerLeft, upperRight;
  getViewport(lowerLeft, upperRight);
  rect.m_minX = roundAway(w * lowerLeft.x), rect.m_maxX = roundAway(w * upperRight.x);
  // A device size with reversed y measures rows from the opposite edge. With h = 600, a lower edge
  // at 0.25 becomes 600 - 150 = 450, and an upper edge at 1 becomes 0.
  if (output.m_maxY < output.m_minY) {
    rect.m_minY = std::int64_t(h) - roundAway(h * lowerLeft.y);
    rect.m_maxY = std::int64_t(h) - roundAway(h * upperRight.y);
  } else {
    rect.m_minY = roundAway(h * lowerLeft.y), rect.m_maxY = roundAway(h * upperRight.y);
  }
  ZaGsDCRect screen;
  getViewport(screen);
  auto order = [](ZaGsDCRect& r) {
    if (r.m_maxX < r.m_minX) std::swap(r.m_minX, r.m_maxX);
    if (r.m_maxY < r.m_minY) std::swap(r.m_minY, r.m_maxY);
  };
  // The max and min below give the intersection only if both rectangles have their minimum first,
  // which a reversed device or screen rectangle would break.
  order(rect), order(screen);
  rect.m_minX = std::max(rect.m_minX, screen.m_minX), rect.m_maxX = std::min(rect.m_maxX, screen.m_maxX);
  rect.m_minY = std::max(rect.m_minY, screen.m_minY), rect.m_maxY = std::min(rect.m_maxY, screen.m_maxY);
  // Where the rectangles overlap, the result leaves with the larger y in m_minY. Callers must not
  // assume ascending y.
  std::swap(rect.m_minY, rect.m_maxY);
}

void ZaGsBitmapVectorizeView::getSnapShot(ZaSmartPtr<ZaGiRasterImage>& image, const ZaGsDCRect& rect) const {
  // Cleared first, so the caller gets null rather than an old image when the device is not a
  // bitmap device.
  image = nullptr;
  if (const ZaGsBitmapVectorizeDevice* d = bitmapDevice()) d->getSnapShot(image, rect, this);
}

// Limits drawing to this viewport when several share the device: a rectangle first, then a byte
// mask if the viewport has clip contours.
void ZaGsBitmapVectorizeView::loadViewport() {
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  if (!d) return;
  // The device was handed a pointer into m_mask, so the old mask is withdrawn before the vector is
  // refilled below.
  d->resetNRCClipping();
  if (d->numViews() <= 1) return;
  ZaGsDCRect rect;
  getViewportClipRect(rect);
  d->setClipRegion(rect);
  std::vector<int> counts;
  std::vector<ZaGePoint2d> points;
  viewportClipRegion(counts, points);
  // Read back from the device because scanLoops walks this same rectangle, and the mask is indexed
  // relative to it.
  const ZaGsDCRect& clip = d->clipRect();
  // Without contours the rectangle alone clips. An empty rectangle must stop here too, or the
  // unsigned width and height below would be meaningless.
  if (counts.empty() || clip.m_minX > clip.m_maxX || clip.m_minY > clip.m_maxY) return;
  std::vector<std::vector<ZaGePoint3d>> loops;
  std::size_t next = 0;
  // The sign of a count is dropped and only its size is used. The test against points.size() stops
  // a list of counts that promises more points than there are.
  for (int count : counts) {
    std::vector<ZaGePoint3d> loop;
    for (int k = 0; k < std::abs(count) && next < points.size(); ++k, ++next)
      loop.emplace_back(points[next].x, points[next].y, 0.0);
    loops.push_back(std::move(loop));
  }
  // Clip bounds are inclusive, hence the extra one: columns 10 to 19 make a width of 10.
  const auto width = std::uint32_t(clip.m_maxX - clip.m_minX + 1), height = std::uint32_t(clip.m_maxY - clip.m_minY + 1);
  m_mask.assign(std::size_t(width) * height, 0);
  const std::int64_t rows = d->pixelHeight();
  // Each contour marks 2; several combine by parity into 1 and 0.
  for (const auto& loop : loops) {
    // Scan y runs opposite to memory rows. With 100 rows and m_minY = 10, y = 80 is memory row 19
    // and mask row 9. scanLoops stays inside the clip, so the index stays inside the mask.
    scanLoops({loop}, [&](std::int64_t x, std::int64_t y) {
      m_mask[std::size_t(rows - 1 - y - clip.m_minY) * width + std::size_t(x - clip.m_minX)] |= 2;
    });
    // After a contour, 3 means it covered a pixel that was already inside, which becomes 0; a
    // fresh 2 becomes 1. A contour inside another therefore cuts a hole. A single contour needs no
    // merging and leaves its 2s.
    if (loops.size() > 1)
      for (std::uint8_t& byte : m_mask) byte = byte == 3 ? 0 : byte == 2 ? 1 : byte;
  }
  // Mask rows are packed with no padding, so width is also the row pitch. The mask is a member, so
  // its storage remains after this call.
  d->setNRCClipping(clip.m_minX, clip.m_minY, width, height, m_mask.data());
}

void ZaGsBitmapVectorizeView::drawViewportFrame() {
  // Collected lines are drawn now, while the viewport's own clip and mask still apply; the code
  // below widens the clip. Switching the remover off also makes the enabled() test in
  // endViewVectorization skip a second run.
  if (!m_hlr.isNull() && m_hlr->enabled() && removesHiddenLines()) {
    m_hlr->process();
    m_hlr->enable(false);
  }
  // The frame is drawn against the whole output, so neither the viewport's rectangle nor its mask
  // cuts into it.
  if (ZaGsBitmapVectorizeDevice* d = bitmapDevice()) {
    d->resetNRCClipping();
    ZaGsDCRect output;
    d->getSize(output);
    d->setClipRegion(output);
  }
  // The frame is drawn without smoothing. The flag is put back on both the normal and the throwing
  // path.
  const bool antiAlias = std::exchange(m_antiAlias, false);
  try {
    ZaGsBaseVectorizeViewDef::drawViewportFrame();
  } catch (...) {
    m_antiAlias = antiAlias;
    throw;
  }
  m_antiAlias = antiAlias;
}

void ZaGsBitmapVectorizeView::setRenderMode(int mode) {
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  // Mode 2 survives only when a bitmap device offers software hidden-line removal; otherwise it
  // becomes 1, as do modes 3 and up. Modes 0 and 1 pass unchanged.
  if (mode == 2 && !(d && d->softwareHLR())) mode = 1;
  else if (mode >= 3) mode = 1;
  ZaGsBaseVectorizeViewDef::setRenderMode(mode);
}

void ZaGsBitmapVectorizeView::beginViewVectorization() {
  ZaGsBaseVectorizeViewDef::beginViewVectorization();
  // Query and extents passes draw no pixels, so they leave the raster state alone.
  // onTraitsModified and endViewVectorization make the same test.
  if (passFlags() & (kQueryPass | kExtentsPass)) return;
  ZaGiLineweightOverride neutral;
  // Runs before geometry arrives so that the default end and join styles are loaded by the time
  // onTraitsModified needs them.
  updateLineweightOverride(neutral);
  const ZaGiContext* context = userGiContext();
  // Smoothing needs the low bit set in both the context's and the view's mode, and render mode 0.
  // It affects the thin lines of polylineOut.
  m_antiAlias = context && (context->antiAliasingMode() & 1) && (antiAliasingMode() & 1) &&
                ZaGsBaseVectorizeView::renderMode() == 0;
  // Transparency is dropped in just one case: the context is generating a plot and plot
  // transparency is off. onTraitsModified then keeps alpha at 255.
  m_transparency = isPlotTransparency() || !(context && context->isPlotGeneration());
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  // Setting the converter at each drawing pass also empties the cache, so no colour survives from
  // an earlier converter.
  m_colorCache.setConverter(d ? d->getColorConverter() : nullptr);
  setDrawContext(this);
  // One deviation for each type from 0 to 4, each from a base of 0.5. The same list goes to this
  // view and, through setUpHiddenLines, to the remover.
  ZaGeDoubleArray deviations;
  for (int type = 0; type < 5; ++type)
    deviations.append(handleDeviationMultiplier(ZaGiDeviationType(type), 0.5));
  setDeviation(deviations);
  setUpConveyor();
  setUpHiddenLines(deviations);
}

// Asks the device again instead of relying on the mode alone, so the device's setting at the time
// of the call decides.
bool ZaGsBitmapVectorizeView::removesHiddenLines() const {
  const ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  return ZaGsBaseVectorizeView::renderMode() == 2 && d && d->softwareHLR();
}

// The remover is created the first time a hidden-line view needs it. After that it stays linked
// between the transform node and this view, and other modes just disable it.
void ZaGsBitmapVectorizeView::setUpHiddenLines(const ZaGeDoubleArray& deviations) {
  const bool hidden = removesHiddenLines();
  if (m_hlr.isNull()) {
    // Without the remover the graphics module registers, newNode refuses
    // a hidden-line view (eNotInitializedYet).
    if (!hidden) return;
    m_hlr = newNode<ZaGiHLRemover>();
    m_hlr->input().addSourceNode(m_xform->output());
    m_hlr->output().setDestGeometry(static_cast<ZaGiGeometrySimplifier&>(*this));
  }
  m_hlr->setDrawContext(this);
  m_hlr->setDeviation(deviations);
  // Device depth grows away from the viewer.
  m_hlr->invertZ(true);
  m_hlr->enable(hidden);
}

// Decides where the eye-to-screen step happens. Clip distances are in eye units and perspective
// needs eye depth, so with either in use geometry must stay in eye space until it has passed those
// nodes.
void ZaGsBitmapVectorizeView::setUpConveyor() {
  const ZaGsViewImpl& v = view();
  const bool perspective = v.isPerspective(), frontClipped = v.isFrontClipped(), backClipped = v.isBackClipped();
  m_clipper->setDrawContext(this), m_perspective->setDrawContext(this);
  const ZaGiDeviation* deviation = static_cast<const ZaGiDeviation*>(this);
  m_clipper->setDeviation(deviation), m_perspective->setDeviation(deviation);
  double front = v.frontClip();
  bool upper = frontClipped;
  // Perspective division fails at the eye, so the front plane is forced on and kept at 0.9 of the
  // focal length or less. With a focal length of 100, a front clip of 95 becomes 90 while one of
  // 20 stays.
  if (perspective) {
    const double beforeEye = 0.9 * v.focalLength();
    front = frontClipped ? std::min(beforeEye, front) : beforeEye, upper = true;
  }
  m_perspective->enable(perspective);
  m_clipper->set(0, nullptr, backClipped, v.backClip(), upper, front);
  if (perspective || frontClipped || backClipped) {
    // The transform node now does the conversion, so the view's own output transform becomes
    // identity; otherwise the matrix would be applied twice.
    m_xform->setTransform(v.eyeToScreenMatrix());
    setEyeToOutputTransform(ZaGeMatrix3d());
  } else {
    // With nothing to clip or project, points reach the conveyor already in output coordinates,
    // and the node must leave them as they are.
    m_xform->setTransform(ZaGeMatrix3d());
  }
}

namespace {
// The viewport properties are classes of the graphics system's
// properties module; a runtime without them keeps no properties.
bool viewportPropertiesRegistered() { return !zarxClassDictionary()->getAt(L"ZaGsViewportProperties").isNull(); }
}  // namespace

void ZaGsBitmapVectorizeView::display(bool update) {
  if (getViewportPropertiesRoot() || viewportPropertiesRegistered()) updateViewportProperties(3);
  // The background has to be down before the base class draws the scene over it. Mode 0 skips this
  // step.
  if (ZaGsBaseVectorizeView::renderMode() != 0) displayViewportBackground();
  ZaGsBaseVectorizeViewDef::display(update);
}

void ZaGsBitmapVectorizeView::displayViewportBackground() {
  const ZaGsViewImpl& v = view();
  // The background covers the viewport in screen coordinates: it bypasses
  // the clipper (and the perspective and transform nodes behind it).
  struct Reroute {
    ZaGsBitmapVectorizeView& view;
    bool active;
    ZaGeMatrix3d eyeToOutput;
    std::uint32_t drawFlags;
    // Restores the conveyor, the transform and the draw flags when the scope ends, also when
    // drawing the background throws.
    ~Reroute() {
      if (active) {
        view.m_clipper->input().addSourceNode(view.output());
        view.setEyeToOutputTransform(eyeToOutput);
      }
      // Flags are written back only if they differ, which avoids a needless traits change.
      if (view.subEntityTraits().drawFlags() != drawFlags) view.subEntityTraits().setDrawFlags(drawFlags);
    }
  } reroute{*this, v.isPerspective() || v.isFrontClipped() || v.isBackClipped(), eyeToOutputTransform(),
            subEntityTraits().drawFlags()};
  // Needed just when setUpConveyor left the output in eye space. The output is pointed straight at
  // this view, and the eye-to-screen matrix, which the skipped transform node would have applied,
  // moves to the view.
  if (reroute.active) {
    m_clipper->input().removeSourceNode(output());
    output().setDestGeometry(static_cast<ZaGiGeometrySimplifier&>(*this));
    setEyeToOutputTransform(v.eyeToScreenMatrix());
  }
  // Flag 0x80 marks background geometry: onTraitsModified then leaves its colour unconverted
  // unless the converter asks for background colours as well.
  if (!(reroute.drawFlags & 0x80)) subEntityTraits().setDrawFlags(reroute.drawFlags | 0x80);
  displayViewportProperties(this, 3);
}

void ZaGsBitmapVectorizeView::endViewVectorization() {
  if (!(passFlags() & (kQueryPass | kExtentsPass))) {
    // Lines still held by the remover come out here, before the base class closes the pass.
    // Smoothing is cleared afterwards because those lines return through polylineOut.
    if (!m_hlr.isNull() && m_hlr->enabled() && removesHiddenLines()) m_hlr->process();
    m_antiAlias = false;
  }
  ZaGsBaseVectorizeViewDef::endViewVectorization();
}

void ZaGsBitmapVectorizeView::updateLineweightOverride(const ZaGiLineweightOverride& current) {
  ZaGsBaseVectorizeViewDef::updateLineweightOverride(current);
  // Styles come from the override if it carries them, else from the context; with neither, the
  // previous values stay. The point flag is taken from the context branch alone.
  if (current.flags & ZaGiLineweightOverride::kHasStyles) {
    m_defaultEndStyle = current.endStyle, m_defaultJoinStyle = current.joinStyle;
  } else if (const ZaGiContext* context = userGiContext()) {
    m_defaultEndStyle = std::int32_t(context->lineWeightConfiguration(ZaGiContext::LineWeightStyle(1)));
    m_defaultJoinStyle = std::int32_t(context->lineWeightConfiguration(ZaGiContext::LineWeightStyle(2)));
    m_pointLineweight = context->lineWeightConfiguration(ZaGiContext::LineWeightStyle(0)) != 0;
  }
  // Both styles being 2 lets drawWideSegments use the device's own wide line instead of building
  // joins and caps.
  m_defaultRoundStyles = m_defaultEndStyle == 2 && m_defaultJoinStyle == 2;
}

// Gives a word with red in the low byte: red 255, green 128, blue 0 is 0x0080FF. Callers set the
// top byte themselves.
std::uint32_t ZaGsBitmapVectorizeView::colorOf(const ZaCmEntityColor& color) const {
  const std::uint8_t method = std::uint8_t(color.colorMethod());
  if (method == kByACI || method == kByDgnIndex) {
    // An index past the device's palette takes the standard colour.
    const auto index = std::uint16_t(color.colorIndex());
    int count = 0;
    getPalette(&count);
    // The device palette comes first. Past its end, indices 1 to 255 use the standard plot
    // palette, and others, 0 included, give black.
    if (index < count) return paletteColor(index);
    return index >= 1 && index <= 255 ? zacmLookupRGB(index, zacmZevuPlotPalette()) & 0xFFFFFF : 0;
  }
  return std::uint32_t(color.red()) | std::uint32_t(color.green()) << 8 | std::uint32_t(color.blue()) << 16;
}

void ZaGsBitmapVectorizeView::onTraitsModified() {
  // The base class goes first, so the effective traits and plot style read below are current.
  ZaGsBaseVectorizeViewDef::onTraitsModified();
  if (passFlags() & (kQueryPass | kExtentsPass)) return;
  const ZaGiSubEntityTraitsData& traits = effectiveTraits();
  const bool byPlotStyle = plotStyleType() != 0;
  const ZaPsPlotStyleData* style = byPlotStyle ? &effectivePlotStyle() : nullptr;
  std::uint32_t alpha = 255;
  const ZaCmTransparency transparency = traits.transparency();
  if (m_transparency && transparency.isByAlpha()) alpha = transparency.alpha();
  // Alpha sits in the top byte: pure red at alpha 128 is 0x800000FF.
  m_color = (colorOf(style ? style->m_color : traits.trueColor()) & 0xFFFFFF) | alpha << 24;
  // Locked while polypointProc uses the width as a point size, so that a traits change between
  // points cannot replace it.
  if (!m_lineweightLocked) {
    if (style) {
      const double pixels = currentLineweightOverride() ? lineweightToPixelsOverride(style->m_lineweight, true)
                                                        : view().lineweightToPixels(style->m_lineweight);
      m_lineweight = std::int32_t(std::round(pixels));
    } else {
      m_lineweight = std::int32_t(currentLineweightOverride() ? lineweightToPixelsOverrideInt(traits.lineWeight())
                                                              : view().lineweightToPixels(int(traits.lineWeight())));
    }
  }
  // A plot style with end style 4 or join style 5 names no style of its own here, so the default
  // applies.
  m_endStyle = style && style->m_endStyle != 4 ? style->m_endStyle : m_defaultEndStyle;
  m_joinStyle = style && style->m_joinStyle != 5 ? style->m_joinStyle : m_defaultJoinStyle;
  m_roundStyles = style ? (m_endStyle == 2 && m_joinStyle == 2) : m_defaultRoundStyles;
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  ZaColorConverterCallback* converter = d ? d->getColorConverter() : nullptr;
  // Runs last because the converter takes the finished word, alpha included. Geometry flagged 0x80
  // is converted only when the converter wants background colours.
  if (converter && (converter->convertBackgroundColor() || !(traits.drawFlags() & 0x80)))
    m_color = m_colorCache.convert(m_color);
}

// Draws a point, a thin line or a wide line depending on the point count and m_lineweight.
// Coordinates are already device pixels.
void ZaGsBitmapVectorizeView::polylineOut(std::int32_t numPoints, const ZaGePoint3d* points) {
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  if (!d || numPoints <= 0) return;
  // Two coincident points are handled as a single point, since a zero-length segment has no
  // direction to widen.
  if (numPoints == 2 && points[0].isEqualTo(points[1])) numPoints = 1;
  if (numPoints == 1) {
    // A disc whose diameter is the line width, so width 6 gives radius 3. Width 1 or less, or
    // points without width, gives one pixel; putPixelAt takes a memory row, hence the flipped y.
    if (m_pointLineweight && m_lineweight > 1)
      d->draw_filled_circle(toPixel(points[0].x), toPixel(points[0].y), m_lineweight * 0.5, m_color);
    else
      d->putPixelAt(toPixel(points[0].x), std::int64_t(d->pixelHeight()) - toPixel(points[0].y), m_color);
    return;
  }
  // Widths 0 and 1 both go on to the thin-line loop below.
  if (m_lineweight >= 2) return drawWideSegments(numPoints, points);
  for (std::int32_t i = 0; i + 1 < numPoints; ++i) {
    const ZaGePoint3d &a = points[i], &b = points[i + 1];
    // The smoothed line gets unrounded coordinates, because its coverage depends on the position
    // within a pixel.
    if (m_antiAlias) d->draw_lineAntiAlias(a.x, a.y, b.x, b.y, m_color);
    else d->draw_line(toPixel(a.x), toPixel(a.y), toPixel(b.x), toPixel(b.y), m_color);
  }
}

// The caller must have checked that there is a bitmap device; the pointer is used here without a
// test.
void ZaGsBitmapVectorizeView::drawWideSegments(std::int32_t numPoints, const ZaGePoint3d* points) {
  ZaGsBitmapVectorizeDevice& d = *bitmapDevice();
  // Round ends overlap at shared vertices, so segments can be drawn one at a time with no separate
  // join.
  if (m_roundStyles) {
    for (std::int32_t i = 0; i + 1 < numPoints; ++i)
      d.draw_lwLine(toPixel(points[i].x), toPixel(points[i].y), toPixel(points[i + 1].x),
                    toPixel(points[i + 1].y), m_lineweight, m_color);
    return;
  }
  BitmapLineweightClient client(d, m_color);
  // The line lies in the device plane, so its normal is the z axis.
  client.m_normal = ZaGeVector3d(0.0, 0.0, 1.0);
  client.m_lineweight = m_lineweight;
  client.m_halfLineweight = m_lineweight * 0.5;
  client.m_endStyle = ZaPs::LineEndStyle(m_endStyle);
  client.m_joinStyle = ZaPs::LineJoinStyle(m_joinStyle);
  client.process(points, std::uint32_t(numPoints));
}

void ZaGsBitmapVectorizeView::polygonOut(std::int32_t numPoints, const ZaGePoint3d* points, const ZaGeVector3d*) {
  if (numPoints < 3) return polylineOut(numPoints, points);
  // Without fill the outline is drawn, closed by repeating the first point.
  if (!fillMode()) {
    std::vector<ZaGePoint3d> closed(points, points + numPoints);
    closed.push_back(points[0]);
    return polylineOut(std::int32_t(closed.size()), closed.data());
  }
  // Filled by parity scan rather than as a triangle fan, so concave outlines come out right.
  fillLoops({std::vector<ZaGePoint3d>(points, points + numPoints)});
}

void ZaGsBitmapVectorizeView::triangleOut(const std::int32_t* vertices, const ZaGeVector3d*) {
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  if (!d) return;
  ZaGePoint3d p[3];
  std::int32_t x[3], y[3];
  for (int i = 0; i < 3; ++i) {
    // Indices refer to the vertex list currently set on the simplifier. One out of range throws
    // before anything is drawn.
    if (vertices[i] < 0 || vertices[i] >= m_vertexCount) throw ZaError(eInvalidIndex);
    p[i] = m_pVertexList[vertices[i]];
    x[i] = toPixel(p[i].x), y[i] = toPixel(p[i].y);
  }
  const auto alpha = std::uint8_t(m_color >> 24);
  // Vertex colours win over a texture, and a texture wins over the flat colour.
  if (const ZaCmEntityColor* colors = m_pVertexData ? m_pVertexData->trueColors() : nullptr) {
    std::uint32_t c[3];
    // Colours are converted as opaque words and the alpha is passed separately, so the cache
    // entries do not depend on transparency.
    for (int i = 0; i < 3; ++i) c[i] = m_colorCache.convert(colorOf(colors[vertices[i]]) | 0xFF000000u);
    return d->draw_gouraud_triangle(x[0], y[0], c[0], x[1], y[1], c[1], x[2], y[2], c[2], alpha);
  }
  if (d->hasTexture()) return d->draw_textured_triangle(x[0], y[0], p[0], x[1], y[1], p[1], x[2], y[2], p[2], alpha);
  d->draw_triangle(x[0], y[0], x[1], y[1], x[2], y[2], m_color);
}

void ZaGsBitmapVectorizeView::meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                       const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                       const ZaGiVertexData* pVertexData) {
  // The base class draws the mesh first, so wires added below land on top of its faces.
  ZaGiGeometrySimplifier::meshProc(rows, columns, vertexList, pEdgeData, pFaceData, pVertexData);
  bool drawEdges = true;
  if (ZaGiGeometrySimplifier::renderMode() != 0 || (pVertexData && pVertexData->trueColors())) return;
  // shmFillMode updates drawEdges, and the last operand is evaluated after that call. Wires are
  // added when faces were filled and the edges were not asked for; fewer than two rows or columns
  // have no cells.
  if (rows < 2 || columns < 2 || !vertexList || !shmFillMode(drawEdges) || drawEdges) return;
  meshWires(rows, columns, vertexList, pEdgeData ? pEdgeData->visibility() : nullptr);
}

void ZaGsBitmapVectorizeView::meshWires(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                        const std::uint8_t* visible) {
  // Row edges come first, row by row, then column edges, column by column.
  const std::size_t cols = std::size_t(columns), rowEdges = std::size_t(rows) * (cols - 1);
  // No visibility array means that all edges show; otherwise a zero byte hides its edge.
  auto shown = [visible](std::size_t i) { return !visible || visible[i] != 0; };
  ZaGePoint3d segment[2];
  for (std::size_t r = 0; r < std::size_t(rows); ++r)
    for (std::size_t c = 0; c + 1 < cols; ++c)
      if (shown(r * (cols - 1) + c)) {
        segment[0] = vertexList[r * cols + c], segment[1] = vertexList[r * cols + c + 1];
        polylineOut(2, segment);
      }
  for (std::size_t c = 0; c < cols; ++c)
    for (std::size_t r = 0; r + 1 < std::size_t(rows); ++r)
      if (shown(rowEdges + c * (std::size_t(rows) - 1) + r)) {
        segment[0] = vertexList[r * cols + c], segment[1] = vertexList[(r + 1) * cols + c];
        polylineOut(2, segment);
      }
}

void ZaGsBitmapVectorizeView::polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                            const ZaCmEntityColor* pColors, const ZaCmTransparency* pTransparency,
                                            const ZaGeVector3d* pNormals, const ZaGeVector3d* pExtrusions,
                                            const std::int64_t* pSubEntMarkers, std::int32_t pointSize) {
  // Without a positive size, points keep the current line width and point flag.
  if (pointSize <= 0)
    return ZaGiGeometrySimplifier::polypointProc(numPoints, vertexList, pColors, pTransparency, pNormals, pExtrusions,
                                                 pSubEntMarkers, pointSize);
  // Puts the borrowed line state back on leaving, also if the base class throws.
  struct Restore {
    ZaGsBitmapVectorizeView& view;
    std::int32_t lineweight;
    bool pointLineweight, locked;
    ~Restore() {
      view.m_lineweight = lineweight, view.m_pointLineweight = pointLineweight, view.m_lineweightLocked = locked;
    }
  } restore{*this, m_lineweight, m_pointLineweight, m_lineweightLocked};
  // The point size borrows the line width, which polylineOut uses as the disc's diameter for a
  // single point. The lock keeps onTraitsModified from undoing this.
  m_lineweight = pointSize, m_pointLineweight = true, m_lineweightLocked = true;
  ZaGiGeometrySimplifier::polypointProc(numPoints, vertexList, pColors, pTransparency, pNormals, pExtrusions,
                                        pSubEntMarkers, pointSize);
}

// Walks a face list in which a count is followed by that many indices, and a negative count marks
// a hole in the face before it. {4,0,1,2,3,-3,4,5,6} is a quad with a triangular hole, both filled
// in one parity pass.
void ZaGsBitmapVectorizeView::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                        std::int32_t faceListSize, const std::int32_t* faceList,
                                        const ZaGiEdgeData*, const ZaGiFaceData*,
                                        const ZaGiVertexData* pVertexData) {
  if (numVertices <= 0 || !vertexList || faceListSize <= 0 || !faceList) return;
  const bool fill = fillMode();
  // Colours per vertex need triangles. If shadeShellFaces declines, nothing has been drawn yet and
  // the flat fill below takes over.
  if (fill && pVertexData && pVertexData->trueColors() &&
      shadeShellFaces(numVertices, vertexList, faceListSize, faceList, pVertexData))
    return;
  std::vector<std::vector<ZaGePoint3d>> loops;
  auto flush = [&] {
    if (fill && !loops.empty()) fillLoops(loops);
    loops.clear();
  };
  for (std::int32_t i = 0; i < faceListSize;) {
    const std::int32_t count = faceList[i++];
    // Widened before abs because the smallest 32-bit value has no positive counterpart.
    const std::int64_t n = std::abs(std::int64_t(count));
    // A zero count or one that runs past the list ends the walk; faces already collected are still
    // filled by the last flush.
    if (n == 0 || n > faceListSize - i) break;
    // A positive count starts a new face, so the previous one is complete with its holes.
    if (count > 0) flush();
    std::vector<ZaGePoint3d> loop;
    for (std::int64_t k = 0; k < n; ++k) {
      const std::int32_t index = faceList[i + k];
      // An index out of range drops that vertex alone, and the loop goes on with the rest.
      if (index >= 0 && index < numVertices) loop.push_back(vertexList[index]);
    }
    i += std::int32_t(n);
    // Without fill, outer loops and holes alike are drawn at once as closed outlines.
    if (!fill && loop.size() > 1) {
      loop.push_back(loop.front());
      polylineOut(std::int32_t(loop.size()), loop.data());
    } else {
      loops.push_back(std::move(loop));
    }
  }
  flush();
}

// Draws faces as colour-shaded triangle fans. Returns false before drawing if the list has a hole,
// which a fan cannot cut out.
bool ZaGsBitmapVectorizeView::shadeShellFaces(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                              std::int32_t faceListSize, const std::int32_t* faceList,
                                              const ZaGiVertexData* pVertexData) {
  for (std::int64_t i = 0; i < faceListSize; i += std::abs(std::int64_t(faceList[i])) + 1)
    if (faceList[i] < 0) return false;
  // triangleOut takes its vertices from the simplifier's members, so they are swapped for this
  // shell and put back on exit.
  struct Restore {
    ZaGsBitmapVectorizeView& view;
    std::int32_t count;
    const ZaGePoint3d* list;
    const ZaGiVertexData* data;
    ~Restore() { view.setVertexData(count, list, data); }
  } restore{*this, m_vertexCount, m_pVertexList, m_pVertexData};
  setVertexData(numVertices, vertexList, pVertexData);
  for (std::int32_t i = 0; i < faceListSize;) {
    const std::int32_t n = faceList[i++];
    if (n == 0 || n > faceListSize - i) break;
    const std::int32_t* face = faceList + i;
    i += n;
    // One bad index skips the whole face, so triangleOut cannot throw for it halfway through a
    // shell.
    if (std::any_of(face, face + n, [&](std::int32_t v) { return v < 0 || v >= numVertices; })) continue;
    // A fan around the first vertex: face 0,1,2,3 gives 0,1,2 and 0,2,3. Faces of one or two
    // vertices give nothing.
    for (std::int32_t k = 1; k + 1 < n; ++k) {
      const std::int32_t triangle[3] = {face[0], face[k], face[k + 1]};
      triangleOut(triangle, nullptr);
    }
  }
  return true;
}

// Calls pixel(x, y) for the pixels whose centres lie inside the loops by the even-odd rule,
// limited to the device's clip. The y passed on is a scan row, which callers flip to get a memory
// row.
template <class Pixel>
void ZaGsBitmapVectorizeView::scanLoops(const std::vector<std::vector<ZaGePoint3d>>& loops, Pixel pixel) {
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  if (!d || !d->scanLines()) return;
  double minY = 1e300, maxY = -1e300;
  for (const auto& loop : loops)
    for (const ZaGePoint3d& p : loop) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  // Empty loops leave the starting values in place, with minY above maxY, and end here.
  if (!(minY <= maxY)) return;
  const std::int64_t height = d->pixelHeight();
  const ZaGsDCRect& clip = d->clipRect();
  // Scan y covers memory row height - 1 - y; only rows inside the clip.
  const std::int64_t first = std::max<std::int64_t>(std::int64_t(std::floor(std::max(minY, -1e15))), height - 1 - clip.m_maxY);
  // Limiting to 1e15 before the cast keeps it defined for huge coordinates; the clip then narrows
  // the range.
  const std::int64_t last = std::min<std::int64_t>(std::int64_t(std::ceil(std::min(maxY, 1e15))), height - 1 - clip.m_minY);
  std::vector<double> crossings;
  for (std::int64_t y = first; y <= last; ++y) {
    // Rows are sampled at their centre line.
    const double yc = double(y) + 0.5;
    crossings.clear();
    for (const auto& loop : loops)
      for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
        const ZaGePoint3d &a = loop[i], &b = loop[(i + 1) % n];
        // Counting a vertex on the line with the lower side gives one crossing where an outline
        // passes through it, so crossings stay paired. Horizontal edges are skipped too, so the
        // division below cannot be by zero.
        if ((a.y <= yc) == (b.y <= yc)) continue;
        crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      // A pixel belongs to the span if its centre is at or after the left crossing and before the
      // right one. Crossings 2.3 and 5.5 give pixels 2 to 4, and a neighbour starting at 5.5
      // begins at 5, with no gap or overlap.
      const double from = std::max(std::ceil(crossings[k] - 0.5), double(clip.m_minX));
      const double to = std::min(std::ceil(crossings[k + 1] - 0.5) - 1.0, double(clip.m_maxX));
      for (auto x = std::int64_t(from); x <= std::int64_t(to); ++x) pixel(x, y);
    }
  }
}

void ZaGsBitmapVectorizeView::fillLoops(const std::vector<std::vector<ZaGePoint3d>>& loops) {
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  if (!d) return;
  const std::int64_t height = d->pixelHeight();
  // Spans of a row do not overlap, so a translucent colour is applied once per pixel.
  scanLoops(loops, [&](std::int64_t x, std::int64_t y) { d->putPixelAt(x, height - 1 - y, m_color); });
}

namespace {
// Brightness and contrast are neutral at 50 and fade at 0, in which case initTexture can skip the
// conversion.
bool neutralAdjustments(double brightness, double contrast, double fade) {
  return std::abs(brightness - 50.0) <= 1e-10 && std::abs(contrast - 50.0) <= 1e-10 && std::abs(fade) <= 1e-10;
}

/// The image in 32 bits (with alpha) or 24, adjusted and on `background`.
ZaSmartPtr<ZaGiRasterImage> convertedImage(const ZaGiRasterImage& image, bool alpha, double brightness,
                                           double contrast, double fade, std::uint32_t background) {
  ZaRasterImageImpl::Fields fields;
  fields.width = image.pixelWidth(), fields.height = image.pixelHeight();
  fields.depth = alpha ? 32 : 24;
  fields.format.setBGRA();
  // The layout was set up with four channels; an opaque image drops the alpha bits, leaving 24 per
  // pixel.
  if (!alpha) fields.format.numAlphaBits = 0, fields.format.bitsPerPixel = 24;
  ZaSmartPtr<ZaRasterImageImpl> description = ZaRxObjectImpl<ZaRasterImageImpl>::createObject(std::move(fields));
  return image.convert(true, brightness, contrast, fade, background, false, false, false, description.get(), false);
}

/// A one-bit image in two colours: index 0 the background, transparent
/// when asked, index 1 the foreground; colours are words with red low.
class BitonalImage : public ZaGiRasterImage {
 public:
  BitonalImage(const ZaGiRasterImage& source, std::uint32_t foreground, std::uint32_t background, bool transparent)
      : m_source(&source), m_transparent(transparent), m_colors{background & 0xFFFFFF, foreground & 0xFFFFFF} {}
  std::uint32_t pixelWidth() const override { return m_source->pixelWidth(); }
  std::uint32_t pixelHeight() const override { return m_source->pixelHeight(); }
  std::uint32_t colorDepth() const override { return 1; }
  std::uint32_t numColors() const override { return 2; }
  // Index 0 is the background, so marking it transparent lets what lies beneath show through.
  std::uint32_t transparentColor() const override { return m_transparent ? 0 : ZaGiRasterImage::transparentColor(); }
  std::uint32_t color(std::uint32_t index) const override { return index < 2 ? m_colors[index] : 0; }
  // Two entries of four bytes.
  std::uint32_t paletteDataSize() const override { return 8; }
  // Writes blue, green, red and a zero byte for each colour, so the word 0x0080FF becomes 00, 80,
  // FF, 00.
  void paletteData(std::uint8_t* bytes) const override {
    for (std::uint32_t c : m_colors)
      *bytes++ = std::uint8_t(c >> 16), *bytes++ = std::uint8_t(c >> 8), *bytes++ = std::uint8_t(c), *bytes++ = 0;
  }
  std::uint32_t scanLineSize() const override { return m_source->scanLineSize(); }
  // The bits come from the source unchanged; just the two colours they select are replaced.
  const std::uint8_t* scanLines() const override { return m_source->scanLines(); }
  void scanLines(std::uint8_t* bytes, std::uint32_t first, std::uint32_t count) const override {
    m_source->scanLines(bytes, first, count);
  }
  PixelFormatInfo pixelFormat() const override { return m_source->pixelFormat(); }
  std::uint32_t scanLinesAlignment() const override { return m_source->scanLinesAlignment(); }

 private:
  ZaSmartPtr<ZaGiRasterImage> m_source;
  bool m_transparent;
  std::uint32_t m_colors[2];
};

/// Whether a texture keeps the transparency asked for it.
bool keepsTransparency(const ZaGiRasterImage& image, bool asked) {
  const std::uint32_t depth = image.colorDepth();
  if (!asked) return false;
  // One-bit images are transparent through their background index and 32-bit ones through alpha.
  // Those up to 8 bits need a transparent index that is not negative as a signed number; 24-bit
  // images have no place for it.
  if (depth == 1 || depth == 32) return true;
  return depth <= 8 && std::int32_t(image.transparentColor()) >= 0;
}
}  // namespace

// Stands for the device's background colour; 0 when there is no bitmap device or its palette is
// empty.
std::uint32_t ZaGsBitmapVectorizeView::firstPaletteEntry() const {
  int count = 0;
  const std::uint32_t* palette = bitmapDevice() ? bitmapDevice()->getLogicalPalette(count) : nullptr;
  return count && palette ? palette[0] : 0;
}

ZaSmartPtr<ZaGiRasterImage> ZaGsBitmapVectorizeView::bitonal(const ZaGiRasterImage& image, bool transparency) {
  // Geometry that asks for it takes the secondary colour as background,
  // opaque; otherwise the device's background shows.
  const bool secondary = !transparency && (effectiveTraits().drawFlags() & 0x8000) && m_pTraits;
  const std::uint32_t background =
      secondary ? colorOf(m_pTraits->secondaryTrueColor()) | 0xFF000000u : firstPaletteEntry();
  // The colour is fixed at this moment from the current traits. Its alpha byte is masked off by
  // the image.
  return ZaRxObjectImpl<BitonalImage>::createObject(image, m_color, background, transparency);
}

void ZaGsBitmapVectorizeView::initTexture(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                          const ZaGiRasterImage* pImage, bool transparency, double brightness,
                                          double contrast, double fade) {
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  if (!d || !pImage) return;
  ZaSmartPtr<ZaGiRasterImage> texture(pImage);
  // One-bit images are recoloured first, so the transparency test and any conversion below see the
  // replacement.
  if (pImage->colorDepth() == 1) texture = bitonal(*pImage, transparency);
  transparency = keepsTransparency(*texture, transparency);
  // Conversion is needed when the device cannot read the layout, or when brightness, contrast or
  // fade is not neutral.
  if (!ZaGsBitmapVectorizeDevice::isRasterImageProcessible(*texture) ||
      !neutralAdjustments(brightness, contrast, fade))
    texture = convertedImage(*texture, transparency, brightness, contrast, fade, firstPaletteEntry());
  // A conversion that returns nothing sets no texture, so rasterImageProc tests hasTexture()
  // afterwards.
  if (texture) d->setRasterImage(texture.get(), transparency, origin, u, v);
}

void ZaGsBitmapVectorizeView::uninitTexture() {
  if (ZaGsBitmapVectorizeDevice* d = bitmapDevice()) d->clearRasterImage();
}

// Works backwards from the screen: it scans the image's outline and looks up the texel under each
// pixel. u and v are the steps for one image pixel.
void ZaGsBitmapVectorizeView::rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                              const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary,
                                              std::uint32_t numBoundPts, bool transparency, double brightness,
                                              double contrast, double fade) {
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  if (!d || !pImage || !pImage->pixelWidth() || !pImage->pixelHeight()) return;
  // The cross product of the axes. Near zero the image is seen edge-on and the division further
  // down has no solution.
  const double det = u.x * v.y - u.y * v.x;
  if (std::abs(det) < 1e-20) return;
  initTexture(origin, u, v, pImage, transparency, brightness, contrast, fade);
  if (!d->hasTexture()) return;
  const double w = d->textureWidth(), h = d->textureHeight();
  // Boundary points are counted from the top-left corner with y going down, while v points up from
  // the origin; hence this corner and the minus sign below.
  const ZaGePoint3d topLeft = origin + v * h;
  std::vector<ZaGePoint3d> outline;
  if (uvBoundary && numBoundPts >= 3) {
    // Whole numbers in the boundary mean pixel centres: (0, 0) lands half a pixel in from the
    // corner, and (-0.5, -0.5) is the corner itself.
    for (std::uint32_t i = 0; i < numBoundPts; ++i)
      outline.push_back(topLeft + u * (uvBoundary[i].x + 0.5) - v * (uvBoundary[i].y + 0.5));
  } else {
    outline = {origin, origin + u * w, origin + u * w + v * h, origin + v * h};
  }
  const std::int64_t height = d->pixelHeight();
  scanLoops({outline}, [&](std::int64_t x, std::int64_t y) {
    // The texel under the pixel centre: solve centre - origin = s u + t v.
    const double px = double(x) + 0.5 - origin.x, py = double(y) + 0.5 - origin.y;
    // With u = (2, 0) and v = (0, 2), det is 4; a pixel centre 5 right of and 3 above the origin
    // gives s = 2.5 and t = 1.5, so column 2, row 1 counted from the origin along v.
    const double s = (px * v.y - py * v.x) / det, t = (u.x * py - u.y * px) / det;
    // A boundary may reach past the image, and those pixels are left untouched.
    if (s < 0.0 || t < 0.0 || s >= w || t >= h) return;
    d->putTexel(x, height - 1 - y, std::int32_t(s), std::int32_t(t));
  });
  // Without this, later triangles would find hasTexture() true and be drawn with this image.
  uninitTexture();
}

// Direct output ignores the current traits: its colours are opaque and are converted only when the
// converter also handles background colours.
std::uint32_t ZaGsBitmapVectorizeView::directColor(const ZaCmEntityColor& color) {
  const std::uint32_t word = colorOf(color) | 0xFF000000u;
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  ZaColorConverterCallback* converter = d ? d->getColorConverter() : nullptr;
  return converter && converter->convertBackgroundColor() ? m_colorCache.convert(word) : word;
}

void ZaGsBitmapVectorizeView::directRenderOutputPoint(const ZaGePoint3d& point, const ZaCmEntityColor& color) {
  if (ZaGsBitmapVectorizeDevice* d = bitmapDevice())
    d->putPixelAt(toPixel(point.x), std::int64_t(d->pixelHeight()) - toPixel(point.y), directColor(color));
}

void ZaGsBitmapVectorizeView::directRenderOutputLineFlat(const ZaGePoint3d& from, const ZaGePoint3d& to,
                                                         const ZaCmEntityColor& color) {
  if (ZaGsBitmapVectorizeDevice* d = bitmapDevice())
    d->draw_line(toPixel(from.x), toPixel(from.y), toPixel(to.x), toPixel(to.y), directColor(color));
}

void ZaGsBitmapVectorizeView::directRenderOutputTriangleFlat(const ZaGePoint3d* p, const ZaCmEntityColor& color) {
  if (ZaGsBitmapVectorizeDevice* d = bitmapDevice())
    d->draw_triangle(toPixel(p[0].x), toPixel(p[0].y), toPixel(p[1].x), toPixel(p[1].y), toPixel(p[2].x),
                     toPixel(p[2].y), directColor(color));
}

void ZaGsBitmapVectorizeView::directRenderOutputTriangleGouraud(const ZaGePoint3d* p, const ZaCmEntityColor* colors) {
  if (ZaGsBitmapVectorizeDevice* d = bitmapDevice())
    d->draw_gouraud_triangle(toPixel(p[0].x), toPixel(p[0].y), directColor(colors[0]), toPixel(p[1].x),
                             toPixel(p[1].y), directColor(colors[1]), toPixel(p[2].x), toPixel(p[2].y),
                             directColor(colors[2]), 255);
}

void ZaGsBitmapVectorizeView::directRenderOutputPolygoneFlat(std::uint32_t numPoints, const ZaGePoint3d* points,
                                                             const ZaCmEntityColor& color) {
  // A fan around the first point: five points give three triangles. Comparing i + 3 rather than
  // numPoints - 3 avoids unsigned wrap-around below three points.
  for (std::uint32_t i = 0; i + 3 <= numPoints; ++i) {
    const ZaGePoint3d triangle[3] = {points[0], points[i + 1], points[i + 2]};
    directRenderOutputTriangleFlat(triangle, color);
  }
}

void ZaGsBitmapVectorizeView::directRenderOutputPolygoneGouraud(std::uint32_t numPoints, const ZaGePoint3d* points,
                                                                const ZaCmEntityColor* colors) {
  for (std::uint32_t i = 0; i + 3 <= numPoints; ++i) {
    const ZaGePoint3d triangle[3] = {points[0], points[i + 1], points[i + 2]};
    // Colours follow the same fan order as the points, so each corner keeps its own.
    const ZaCmEntityColor fan[3] = {colors[0], colors[i + 1], colors[i + 2]};
    directRenderOutputTriangleGouraud(triangle, fan);
  }
}

// Stretches an image over four corners with full opacity. The transparency flag and the
// adjustments passed in are not used.
void ZaGsBitmapVectorizeView::directRenderOutputImage(const ZaGePoint3d* corners, const ZaGiRasterImage* image,
                                                      bool, double, double, double) {
  ZaGsBitmapVectorizeDevice* d = bitmapDevice();
  if (!d || !corners || !image) return;
  ZaSmartPtr<ZaGiRasterImage> texture(image);
  if (!ZaGsBitmapVectorizeDevice::isRasterImageProcessible(*image))
    texture = convertedImage(*image, false, 50.0, 50.0, 0.0, 0);
  if (!texture) return;
  // No origin or axes are given, since the triangles below carry their own texture coordinates.
  d->setRasterImage(texture.get(), false);
  // Corners must go around the quad in this order, corner 0 taking image coordinate (0, 0) and
  // corner 2 taking (1, 1).
  const ZaGePoint3d uv[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  auto draw = [&](int a, int b, int c) {
    d->draw_textured_triangle(toPixel(corners[a].x), toPixel(corners[a].y), uv[a], toPixel(corners[b].x),
                              toPixel(corners[b].y), uv[b], toPixel(corners[c].x), toPixel(corners[c].y), uv[c], true,
                              true, 255);
  };
  // Two triangles that share the diagonal from corner 0 to corner 2.
  draw(0, 1, 2), draw(0, 2, 3);
  uninitTexture();
}

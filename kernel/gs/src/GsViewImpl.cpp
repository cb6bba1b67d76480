/*
 * Holds a view's camera, viewport, lineweight, layer and display settings and derives screen
 * rectangles, pixel densities and curve deviations from them. Many setters return early when the
 * value is unchanged, and otherwise store it and raise either kInvalid for the view or
 * kDrawablesInvalid for its drawables. Camera changes run through onWorldToEyeChanged(), which
 * drops the cached eye matrices so that the next request rebuilds them. Device coordinates pass
 * through saturating conversions to 64-bit integers. The stored deviations are a snapshot:
 * initDeviation() has to run after the camera and viewport are set, before getDeviation() reads
 * them.
 */
#include "gs/GsViewImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/gi/GiContext.h"
#include "gs/GsBaseModule.h"
#include "gs/GsCullingVolume.h"
#include "gs/GsClipBoundaryWithAbstractData.h"
#include "gs/GsViewportProperties.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeTol.h"

namespace zags_viewimpl {

// Positions of the standard lineweights in a 24-entry table.
constexpr int kStandardLineweights[24] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                          53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// A lineweight that is not in the table falls back to position 0, the entry of weight 0. Weight 25
// is found at position 7.
int standardPosition(int lineweight) {
  const int* end = kStandardLineweights + 24;
  const int* it = std::find(kStandardLineweights, end, lineweight);
  return it == end ? 0 : int(it - kStandardLineweights);
}

template <class T>
std::int64_t tableEntry(const std::vector<T>& table, int lineweight) {
  // A table of exactly 24 entries is indexed by standard position, one of another size by the
  // lineweight itself. Weight 25 reads entry 7 of the former and entry 25 of the latter.
  const int index = table.size() == 24 ? standardPosition(lineweight) : lineweight;
  if (index < 0 || std::size_t(index) >= table.size()) throw ZaError_InvalidIndex();
  return table[std::size_t(index)];
}

// Half a unit rounded down to a power of two: 0.5 * 2^(floor(log2 x) + 1).
double floorToPowerOfTwo(double x) {
  // Zero, negative, infinite and NaN values have no usable logarithm here and pass through
  // unchanged.
  if (!(x > 0.0) || !std::isfinite(x)) return x;
  // For x = 0.3 the logarithm is about -1.74, its floor -2, and 0.5 * 2^-1 gives 0.25. The result
  // never exceeds x, so rounding a deviation this way can only make it finer.
  return 0.5 * std::exp2(std::floor(std::log2(x)) + 1.0);
}

std::int64_t saturate(double v) {
  // As a double this literal becomes 2^63, one above the largest int64. The tests therefore have
  // to include equality, since converting 2^63 itself would be undefined.
  constexpr double kMax = 9223372036854775807.0;
  if (std::isnan(v)) return 0;
  if (v >= kMax) return std::numeric_limits<std::int64_t>::max();
  if (v <= -kMax) return std::numeric_limits<std::int64_t>::min();
  return std::int64_t(v);
}

}  // namespace zags_viewimpl

using namespace zags_viewimpl;

// Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
std::int64_t zaGsRoundToDc(double v) { return saturate(std::round(v)); }

ZaGsViewImpl::ZaGsViewImpl() {
  // Overlay 0 is active from the start; without this, extents set for it would be dropped and
  // reads would return invalid extents.
  activateOverlay(0);
  setClearColor(2);
}

// Mode 0 leaves kClearColor1 as it was, which is harmless because clearColor() tests kClearColor0
// first. Modes other than 0 and 1 read back as 2.
void ZaGsViewImpl::setClearColor(int mode) {
  if (mode == 0) {
    m_viewFlags |= kClearColor0;
  } else if (mode == 1) {
    m_viewFlags = (m_viewFlags & ~std::uint32_t(kClearColor0)) | kClearColor1;
  } else {
    m_viewFlags &= ~std::uint32_t(kClearColor0 | kClearColor1);
  }
}

int ZaGsViewImpl::clearColor() const {
  if (m_viewFlags & kClearColor0) return 0;
  return (m_viewFlags & kClearColor1) ? 1 : 2;
}

ZaGsViewImpl::~ZaGsViewImpl() {
  // Sent from the destructor body, while the members, m_moduleRef among them, still exist.
  if (m_module) m_module->fire_viewToBeDestroyed(this);
}

void ZaGsViewImpl::setModule(ZaGsBaseModule* module) {
  if (module == m_module) return;
  // The reference and the raw pointer used for calls must change together.
  m_moduleRef = ZaRxObjectPtr(module);
  m_module = module;
}

void ZaGsViewImpl::invalidate() {
  m_viewFlags |= kInvalid;
  forgetAnnotationScale();
}

bool ZaGsViewImpl::sameCamera(const ZaGePoint3d& position, const ZaGePoint3d& target, const ZaGeVector3d& up,
                              double w, double h, Projection projection) const {
  // So small a tolerance amounts to an exact comparison, and even a minute camera move counts as a
  // change.
  const ZaGeTol tol(1e-100);
  return position.isEqualTo(m_position, tol) && target.isEqualTo(m_target, tol) && up.isEqualTo(m_upVector, tol) &&
         std::fabs(w - m_fieldWidth) <= 1e-100 && std::fabs(h - m_fieldHeight) <= 1e-100 &&
         (projection == kPerspective) == ((m_viewFlags & kPerspectiveBit) != 0);
}

void ZaGsViewImpl::setView(const ZaGePoint3d& position, const ZaGePoint3d& target, const ZaGeVector3d& upVector,
                           double fieldWidth, double fieldHeight, Projection projection) {
  if (sameCamera(position, target, upVector, fieldWidth, fieldHeight, projection)) return;
  ZaGeVector3d eye = position - target;
  // Unusable cameras are dropped silently, before any reactor is told, so each viewToBeUpdated
  // sent here is followed by its viewWasUpdated unless something throws. The negated tests also
  // reject NaN lengths.
  if (!(eye.length() > 1e-12) || !(upVector.length() > 1e-12)) return;
  // With the up vector along the line of sight, the cross product below would be zero and the view
  // would have no x axis.
  if (eye.isParallelTo(upVector, ZaGeTol(1e-12))) return;
  // One side of the field may be zero, because getUnrotatedFieldSize() widens the smaller side to
  // the window's aspect; both may not.
  if (fieldWidth < 0.0 || fieldHeight < 0.0 || (fieldWidth <= 1e-12 && fieldHeight <= 1e-12)) return;
  if (m_module) m_module->fire_viewToBeUpdated(this, 1);
  m_position = position;
  m_target = target;
  m_upVector = upVector;
  // This call scales eye to unit length in place, so it has to precede the copy into m_eyeVector.
  m_eyeDistance = eye.normalizeGetLength(1e-300);
  m_eyeVector = eye;
  // The up vector is stored at the length it was given, and that length carries over into the x
  // vector. Up (0,1,0) and eye (0,0,1) give (1,0,0).
  m_xVector = upVector.crossProduct(m_eyeVector);
  m_fieldWidth = fieldWidth;
  m_fieldHeight = fieldHeight;
  if (projection == kPerspective)
    m_viewFlags |= kPerspectiveBit;
  else
    m_viewFlags &= ~std::uint32_t(kPerspectiveBit);
  onWorldToEyeChanged();
  if (m_module) m_module->fire_viewWasUpdated(this, 1);
}

void ZaGsViewImpl::onWorldToEyeChanged() {
  // Both matrix flags are cleared first, so matrices requested from here on are built from the new
  // camera.
  m_eyeFlags = 0;
  initCullingVolume();
  invalidate();
}

void ZaGsViewImpl::setLensLength(double lens) {
  if (std::fabs(lens - m_lensLength) <= ZaGeContext::gZeroTol.equalPoint()) return;
  m_lensLength = lens;
  invalidate();
}

void ZaGsViewImpl::setFrontClip(double d) {
  if (std::fabs(d - m_frontClip) <= ZaGeContext::gZeroTol.equalPoint()) return;
  m_frontClip = d;
  invalidate();
}

void ZaGsViewImpl::setBackClip(double d) {
  if (std::fabs(d - m_backClip) <= ZaGeContext::gZeroTol.equalPoint()) return;
  m_backClip = d;
  invalidate();
}

void ZaGsViewImpl::setEnableFrontClip(bool on) {
  if (isFrontClipped() == on) return;
  // Toggling is enough because the line above has returned when the bit already had the wanted
  // state.
  m_viewFlags ^= kFrontClip;
  invalidate();
}

void ZaGsViewImpl::setEnableBackClip(bool on) {
  if (isBackClipped() == on) return;
  m_viewFlags ^= kBackClip;
  invalidate();
}

void ZaGsViewImpl::setInversion(bool invertX, bool invertY) {
  m_invertX = invertX;
  m_invertY = invertY;
}

void ZaGsViewImpl::setViewport(const ZaGePoint2d& lowerLeft, const ZaGePoint2d& upperRight) {
  const ZaGeTol tol(1e-100);
  if (lowerLeft.isEqualTo(m_viewportLowerLeft, tol) && upperRight.isEqualTo(m_viewportUpperRight, tol)) return;
  m_viewportLowerLeft = lowerLeft;
  m_viewportUpperRight = upperRight;
  initCullingVolume();
  invalidate();
}

void ZaGsViewImpl::getViewport(ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const {
  lowerLeft = m_viewportLowerLeft;
  upperRight = m_viewportUpperRight;
}

void ZaGsViewImpl::setViewport(const ZaGsDCRect& r) {
  setViewport(ZaGsDCRectDouble{double(r.m_minX), double(r.m_minY), double(r.m_maxX), double(r.m_maxY)});
}

void ZaGsViewImpl::setViewport(const ZaGsDCRectDouble& r) {
  const double tol = ZaGeContext::gTol.equalPoint();
  const ZaGePoint2d a(r.m_minX, r.m_minY), b(r.m_maxX, r.m_maxY);
  // Corners within the general tolerance of the stored ones leave the old rectangle in place,
  // without a new culling volume or redraw.
  if (a.isEqualTo({m_dcRect.m_minX, m_dcRect.m_minY}, ZaGeTol(tol)) &&
      b.isEqualTo({m_dcRect.m_maxX, m_dcRect.m_maxY}, ZaGeTol(tol)))
    return;
  m_dcRect = r;
  initCullingVolume();
  invalidate();
}

void ZaGsViewImpl::getViewport(ZaGsDCRect& r) const {
  r = {zaGsRoundToDc(m_dcRect.m_minX), zaGsRoundToDc(m_dcRect.m_minY), zaGsRoundToDc(m_dcRect.m_maxX),
       zaGsRoundToDc(m_dcRect.m_maxY)};
}

void ZaGsViewImpl::getViewport(ZaGsDCRectDouble& r) const { r = m_dcRect; }

void ZaGsViewImpl::screenRect(ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const {
  const ZaGeMatrix3d m = screenMatrix();
  // Only x, y and the translation are applied, as screenMatrix() never mixes z into them.
  const auto toScreen = [&m](const ZaGePoint2d& p) {
    return ZaGePoint2d(m[0][0] * p.x + m[0][1] * p.y + m[0][3], m[1][0] * p.x + m[1][1] * p.y + m[1][3]);
  };
  lowerLeft = toScreen(m_viewportLowerLeft);
  upperRight = toScreen(m_viewportUpperRight);
  // Afterwards lowerLeft.x is the smaller value without inversion and the larger one with it. The
  // y line keeps the same rule.
  if ((lowerLeft.x > upperRight.x) != m_invertX) std::swap(lowerLeft.x, upperRight.x);
  if ((lowerLeft.y > upperRight.y) != m_invertY) std::swap(lowerLeft.y, upperRight.y);
}

void ZaGsViewImpl::screenRect(ZaGsDCPoint& lowerLeft, ZaGsDCPoint& upperRight) const {
  ZaGePoint2d a, b;
  screenRect(a, b);
  lowerLeft = {zaGsRoundToDc(a.x), zaGsRoundToDc(a.y)};
  upperRight = {zaGsRoundToDc(b.x), zaGsRoundToDc(b.y)};
}

void ZaGsViewImpl::screenRectNorm(ZaGsDCRect& rect) const {
  ZaGePoint2d a, b;
  screenRect(a, b);
  // Rounding outwards keeps partly covered pixels inside: 10.2 to 20.1 becomes 10 to 21. The
  // corners are sorted, so inversion does not show in the result.
  rect = {saturate(std::floor(std::min(a.x, b.x))), saturate(std::floor(std::min(a.y, b.y))),
          saturate(std::ceil(std::max(a.x, b.x))), saturate(std::ceil(std::max(a.y, b.y)))};
}

void ZaGsViewImpl::getNumPixelsInUnitSquare(const ZaGePoint3d& p, ZaGePoint2d& pixels, bool usePerspective) const {
  double w, h;
  getUnrotatedFieldSize(w, h);
  // A vanishing field is raised to 1e-15 with its sign kept, which avoids a division by zero
  // below.
  w = std::fabs(w) < 1e-15 ? std::copysign(1e-15, w) : w;
  h = std::fabs(h) < 1e-15 ? std::copysign(1e-15, h) : h;
  // Pixels per drawing unit: a device 800 wide, a viewport from 0 to 1 and a field of 20 give 40.
  pixels.x = std::fabs(deviceWidth() / w * (m_viewportUpperRight.x - m_viewportLowerLeft.x));
  pixels.y = std::fabs(deviceHeight() / h * (m_viewportUpperRight.y - m_viewportLowerLeft.y));
  if (!usePerspective || !isPerspective()) return;
  const ZaGePoint3d q = viewingMatrix() * p;
  const double f = focalLength(), r = std::fabs(f - q.z);
  // Density grows towards the eye: a point at half the focal length gets twice the pixels. In the
  // plane of the eye the factor would be infinite, so the unscaled value stays.
  if (r > 1e-10) pixels.x *= f / r, pixels.y *= f / r;
}

double ZaGsViewImpl::calcDeviation(int type, const ZaGePoint3d& p) const {
  // Without a device area there is no pixel size to work from, and a huge deviation stands in for
  // it.
  if (std::fabs(deviceWidth()) <= 1e-10 || std::fabs(deviceHeight()) <= 1e-10) return 1e100;
  ZaGePoint2d pixels;
  getNumPixelsInUnitSquare(p, pixels, false);
  if (type == 0) {
    // The zoom percentage affects type 0 alone. Values outside 1 to 20000 count as 100; 200
    // doubles the density and so halves the deviation.
    std::uint32_t percent = m_context ? m_context->circleZoomPercent(m_viewportObjectId) : 100;
    if (percent < 1 || percent > 20000) percent = 100;
    pixels.x *= percent / 100.0, pixels.y *= percent / 100.0;
  }
  // Half a pixel in drawing units, taken from the denser axis: 40 pixels per unit give 0.0125.
  const double d = 0.5 / std::max(std::fabs(pixels.x), std::fabs(pixels.y));
  if (!isPerspective()) return d;
  const ZaGePoint3d q = viewingMatrix() * p;
  // This is the inverse of the perspective factor in getNumPixelsInUnitSquare(), which was asked
  // for parallel densities above. At half the focal length the deviation is halved.
  return std::fabs((1.0 - q.z / focalLength()) * d);
}

void ZaGsViewImpl::initDeviation() {
  // In perspective the reference is the origin of eye space, which is the target. Its depth is 0,
  // so the stored values carry no perspective scaling.
  const ZaGePoint3d p = isPerspective() ? eyeToWorldMatrix() * ZaGePoint3d(0, 0, 0) : ZaGePoint3d(0, 0, 0);
  m_deviations[0] = floorToPowerOfTwo(calcDeviation(0, p));
  m_deviations[1] = m_deviations[2] = m_deviations[3] = floorToPowerOfTwo(calcDeviation(1, p));
  // Type 4 is kept exact, while the others are rounded down to a power of two.
  m_deviations[4] = calcDeviation(4, p);
}

double ZaGsViewImpl::getDeviation(int type, const ZaGePoint3d& p, bool recompute) const {
  // No range check is needed on this path, because calcDeviation() only tells type 0 from the
  // rest.
  if (recompute) return calcDeviation(type, p);
  if (type < 0 || type > 4) throw ZaError_InvalidIndex();
  return m_deviations[type];
}

double ZaGsViewImpl::getLinetypeGenerationCriteria() const {
  ZaGePoint2d pixels;
  getNumPixelsInUnitSquare(ZaGePoint3d(0, 0, 0), pixels, false);
  const double m = std::max(std::fabs(pixels.x), std::fabs(pixels.y));
  if (!(m > 0.0)) return 0.0;
  const bool plotting = m_context && m_context->isPlotGeneration();
  // At 40 pixels per unit this gives 0.3 / 40 = 0.0075 on screen and 2.5 / 40 = 0.0625 when
  // plotting.
  return (1.0 / m) * (plotting ? 2.5 : 0.3);
}

void ZaGsViewImpl::setLineweightToDcScale(double scale) {
  // The shortcut holds only while no pixel table is set. A table overrides the scale, so even an
  // unchanged scale must go on and clear it.
  if (m_lineweightPixels8.empty() && m_lineweightPixels16.empty() &&
      std::fabs(scale - m_lineweightToDcScale) <= ZaGeContext::gZeroTol.equalPoint())
    return;
  m_lineweightPixels8.clear();
  m_lineweightPixels16.clear();
  m_lineweightToDcScale = scale;
  invalidate();
}

void ZaGsViewImpl::setLineweightEnum(int n, const std::uint8_t* table8, const std::uint16_t* table16) {
  m_lineweightPixels8.clear();
  m_lineweightPixels16.clear();
  // A count of zero or less leaves both tables empty, which returns lineweightToPixels() to the
  // scale. When both tables are passed, the 16-bit one wins.
  const std::size_t count = n > 0 ? std::size_t(n) : 0;
  if (table16)
    m_lineweightPixels16.assign(table16, table16 + count);
  else if (table8)
    m_lineweightPixels8.assign(table8, table8 + count);
  invalidate();
}

std::int64_t ZaGsViewImpl::lineweightToPixels(int lineweight) const {
  if (!m_lineweightPixels16.empty()) return tableEntry(m_lineweightPixels16, lineweight);
  if (!m_lineweightPixels8.empty()) return tableEntry(m_lineweightPixels8, lineweight);
  return zaGsRoundToDc(lineweight * m_lineweightToDcScale);
}

// The factor 100 brings millimetres to the unit of the integer overload, so 0.25 matches
// lineweight 25. The result is not rounded and ignores the tables.
double ZaGsViewImpl::lineweightToPixels(double mm) const { return mm * m_lineweightToDcScale * 100.0; }

bool ZaGsViewImpl::isLayerVisible(ZaDbStub* layer) const {
  if (!layer) return true;
  const std::less<ZaDbStub*> before;
  // The binary search relies on freezeLayer() inserting in std::less order, which is defined even
  // for unrelated pointers.
  auto it = std::lower_bound(m_frozenLayers.begin(), m_frozenLayers.end(), layer, before);
  return it == m_frozenLayers.end() || *it != layer;
}

void ZaGsViewImpl::freezeLayer(ZaDbStub* layer) {
  if (!layer) return;
  auto it = std::lower_bound(m_frozenLayers.begin(), m_frozenLayers.end(), layer, std::less<ZaDbStub*>());
  // Each layer is stored once, so a single erase in thawLayer() is enough to thaw it.
  if (it != m_frozenLayers.end() && *it == layer) return;
  m_frozenLayers.insert(it, layer);
  m_viewFlags |= kDrawablesInvalid;
}

void ZaGsViewImpl::thawLayer(ZaDbStub* layer) {
  auto it = std::find(m_frozenLayers.begin(), m_frozenLayers.end(), layer);
  if (it == m_frozenLayers.end()) return;
  m_frozenLayers.erase(it);
  m_viewFlags |= kDrawablesInvalid;
}

void ZaGsViewImpl::clearFrozenLayers() {
  if (m_frozenLayers.empty()) return;
  m_frozenLayers.clear();
  m_viewFlags |= kDrawablesInvalid;
}

namespace za_gs_view_impl_detail {
int regenTypeOfMode(int mode) {
  if (mode == 2) return 3;
  if (mode >= 3 && mode <= 6) return 4;
  return mode == -1 ? 7 : 2;
}
}  // namespace za_gs_view_impl_detail

void ZaGsViewImpl::setRenderMode(int mode) {
  if (setModeOverride(mode)) invalidate();
}

// Changes the mode without invalidating and reports whether it did; setRenderMode() adds the
// invalidation.
bool ZaGsViewImpl::setModeOverride(int mode) {
  if (mode == m_renderMode) return false;
  if (mode == 2) {
    m_legacyWireframe = false;
  } else {
    m_legacyHidden = false;
    const bool plotting = m_context && m_context->isPlotGeneration();
    // While plotting, mode 1 turns into 0 unless legacy wireframe is on. Mode 1 keeps that flag,
    // and other modes drop it.
    if (mode == 1 && plotting && !m_legacyWireframe) mode = 0;
    else if (mode != 1) m_legacyWireframe = false;
  }
  m_renderMode = mode;
  m_regenType = za_gs_view_impl_detail::regenTypeOfMode(mode);
  return true;
}

void ZaGsViewImpl::setLegacyWireframeMode(bool on) {
  // The flag must be set before the mode, or a plotting view would turn mode 1 into 0. Switching
  // it off leaves the render mode as it is.
  m_legacyWireframe = on;
  if (on) setRenderMode(1);
}

void ZaGsViewImpl::setLegacyHiddenMode(bool on) {
  m_legacyHidden = on;
  if (on) setRenderMode(2);
}

void ZaGsViewImpl::setLinetypeScaleMultipliers(double multiplier, double alternate) {
  if (std::fabs(multiplier - m_linetypeScaleMultiplier) <= 1e-10 &&
      std::fabs(alternate - m_linetypeAlternateScaleMultiplier) <= 1e-10)
    return;
  m_linetypeScaleMultiplier = multiplier;
  m_linetypeAlternateScaleMultiplier = alternate;
  m_viewFlags |= kDrawablesInvalid;
}

std::int64_t ZaGsViewImpl::drawablesFilterFunction() const {
  return m_context ? std::int64_t(m_context->drawableFilterFunctionId(m_viewportObjectId)) : 0;
}

void ZaGsViewImpl::setVisualStyle(ZaDbStub* id) {
  if (id == m_visualStyleId) return;
  m_visualStyleId = id;
  invalidate();
}

void ZaGsViewImpl::setBackground(ZaDbStub* id) {
  if (id == m_backgroundId) return;
  m_backgroundId = id;
  invalidate();
}

void ZaGsViewImpl::enableAntiAliasing(std::uint32_t mode) {
  if (mode == m_antiAliasingMode) return;
  m_antiAliasingMode = mode;
  invalidate();
}

void ZaGsViewImpl::enableDefaultLighting(bool on, DefaultLightingType type) {
  if (isDefaultLightingOn() == on && m_defaultLightingType == type) return;
  m_viewFlags = on ? (m_viewFlags | kDefaultLighting) : (m_viewFlags & ~std::uint32_t(kDefaultLighting));
  m_defaultLightingType = type;
  invalidate();
}

void ZaGsViewImpl::enableSSAO(bool on) {
  if (ssaoMode() == on) return;
  m_viewFlags ^= kSSAO;
  invalidate();
}

void ZaGsViewImpl::setShowFrozenLayers(bool show) {
  if (show == m_showFrozenLayers) return;
  m_showFrozenLayers = show;
  m_viewFlags |= kDrawablesInvalid;
}

void ZaGsViewImpl::clientViewInfo(ZaGsClientViewInfo& info) const {
  info.viewportId = m_localViewportId;
  info.windowId = m_clientWindowId;
  info.viewportObjectId = m_viewportObjectId;
  info.contextualColors = m_contextualColors;
  info.viewportFlags = m_clientViewportFlags;
}

void ZaGsViewImpl::setClientViewInfo(const ZaGsClientViewInfo& info) {
  // Only with bit 0x8 set does the id replace the local one, cut to its low 32 bits.
  // clientViewInfo() reports that local id.
  if (info.viewportFlags & 0x8) m_localViewportId = std::uint32_t(std::uint64_t(info.viewportId));
  m_clientViewportId = info.viewportId;
  m_clientWindowId = info.windowId;
  setViewportObjectId(info.viewportObjectId);
  m_contextualColors = info.contextualColors;
  m_clientViewportFlags = info.viewportFlags;
}

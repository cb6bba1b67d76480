// A view's state in a state filer: what the view's client set up, written
// in one fixed order and read back in the same order.
#include "gs/GsViewImpl.h"

#include <cstdint>

#include "runtime/gi/GsFiler.h"
#include "runtime/rx/ZaError.h"

namespace za_gs_view_state {

void writePoint(ZaGsFilerGSS& f, const ZaGePoint3d& p) { f.wrDouble(p.x), f.wrDouble(p.y), f.wrDouble(p.z); }
// Named locals fix the order of the reads: x and y each have their own declarator, and z comes
// last in a braced list, which C++ evaluates left to right. As arguments of a plain call the reads
// could come out swapped.
ZaGePoint3d readPoint(ZaGsFilerGSS& f) {
  const double x = f.rdDouble(), y = f.rdDouble();
  return {x, y, f.rdDouble()};
}

/// Every count is checked against what the rest of a sane view can hold
/// before anything is allocated from it.
std::uint32_t readCount(ZaGsFilerGSS& f, std::uint32_t limit) {
  // The limit itself is allowed: 65536 entries pass against kMaxTable, 65537 throw.
  const std::uint32_t n = f.rdUInt32();
  if (n > limit) throw ZaError(eInvalidInput);
  return n;
}

// Both limits count entries, not bytes: 65536 for a table and 16777216 for the layers, which at
// eight bytes a pointer is already a 128 MiB vector.
constexpr std::uint32_t kMaxTable = 0x10000;
constexpr std::uint32_t kMaxLayers = 0x1000000;

}  // namespace za_gs_view_state

using namespace za_gs_view_state;

// The sequence of writes is the format. No names or tags go with the values, so a field added,
// dropped or moved here needs the same change in loadViewState. A null filer or one of another
// class fails the cast and gives false with nothing written.
bool ZaGsViewImpl::saveViewState(ZaGsFiler* filer) const {
  auto* f = dynamic_cast<ZaGsFilerGSS*>(filer);
  if (!f) return false;
  writePoint(*f, m_position);
  writePoint(*f, m_target);
  // The up vector travels as the point it reaches from the origin, so writePoint serves for it
  // too; the load turns it back with asVector.
  writePoint(*f, ZaGePoint3d::kOrigin + m_upVector);
  f->wrDouble(m_fieldWidth), f->wrDouble(m_fieldHeight), f->wrBool(isPerspective());
  f->wrDouble(m_lensLength), f->wrDouble(m_center.x), f->wrDouble(m_center.y);
  f->wrDouble(m_frontClip), f->wrDouble(m_backClip), f->wrBool(isFrontClipped()), f->wrBool(isBackClipped());
  f->wrDouble(m_viewportLowerLeft.x), f->wrDouble(m_viewportLowerLeft.y);
  f->wrDouble(m_viewportUpperRight.x), f->wrDouble(m_viewportUpperRight.y);
  f->wrInt(m_renderMode), f->wrUInt32(m_antiAliasingMode), f->wrBool(ssaoMode());
  f->wrBool(isDefaultLightingOn()), f->wrInt(m_defaultLightingType);
  f->wrHandle(m_visualStyleId), f->wrHandle(m_backgroundId);
  f->wrDouble(m_linetypeScaleMultiplier), f->wrDouble(m_linetypeAlternateScaleMultiplier);
  f->wrDouble(m_lineweightToDcScale);
  // Each table goes out as its length and then its entries, so an empty one is just a zero.
  // Entries are widened to 32 bits here and narrowed on load, which gives back the same values.
  f->wrUInt32(std::uint32_t(m_lineweightPixels8.size()));
  for (std::uint8_t v : m_lineweightPixels8) f->wrUInt32(v);
  f->wrUInt32(std::uint32_t(m_lineweightPixels16.size()));
  for (std::uint16_t v : m_lineweightPixels16) f->wrUInt32(v);
  f->wrBool(m_showFrozenLayers);
  f->wrUInt32(std::uint32_t(m_frozenLayers.size()));
  for (ZaDbStub* layer : m_frozenLayers) f->wrHandle(layer);
  // The client's part comes last because loadViewState hands over the filer only after its own
  // reads.
  return saveClientViewState(filer);
}

// Everything is read before the view is touched, so that a filer that
// throws half way leaves the view as it was.
bool ZaGsViewImpl::loadViewState(ZaGsFiler* filer) {
  auto* f = dynamic_cast<ZaGsFilerGSS*>(filer);
  if (!f) return false;
  // Declarators in one declaration are evaluated left to right, so position, target and up are
  // read in the order they were written. The grouped reads below rely on this as well.
  const ZaGePoint3d position = readPoint(*f), target = readPoint(*f), up = readPoint(*f);
  const double width = f->rdDouble(), height = f->rdDouble();
  const bool perspective = f->rdBool();
  const double lens = f->rdDouble(), cx = f->rdDouble(), cy = f->rdDouble();
  const double front = f->rdDouble(), back = f->rdDouble();
  const bool frontOn = f->rdBool(), backOn = f->rdBool();
  const double llx = f->rdDouble(), lly = f->rdDouble(), urx = f->rdDouble(), ury = f->rdDouble();
  const int mode = f->rdInt();
  const std::uint32_t antiAliasing = f->rdUInt32();
  const bool ssao = f->rdBool(), lighting = f->rdBool();
  const std::int32_t lightingType = f->rdInt();
  ZaDbStub* const visualStyle = f->rdHandle();
  ZaDbStub* const background = f->rdHandle();
  const double ltScale = f->rdDouble(), ltAlternate = f->rdDouble(), lwScale = f->rdDouble();
  std::vector<std::uint8_t> table8(readCount(*f, kMaxTable));
  for (std::uint8_t& v : table8) v = std::uint8_t(f->rdUInt32());
  std::vector<std::uint16_t> table16(readCount(*f, kMaxTable));
  for (std::uint16_t& v : table16) v = std::uint16_t(f->rdUInt32());
  const bool showFrozen = f->rdBool();
  std::vector<ZaDbStub*> frozen(readCount(*f, kMaxLayers));
  for (ZaDbStub*& layer : frozen) layer = f->rdHandle();
  // The number is cast to an enum below, so it has to lie in the enum's range. The check stands
  // ahead of the first setter so that a bad value still leaves the view unchanged.
  if (lightingType < kOneDistantLight || lightingType > kBackLighting) throw ZaError(eInvalidInput);

  setView(position, target, up.asVector(), width, height, perspective ? kPerspective : kParallel);
  setLensLength(lens);
  setCenter({cx, cy});
  setFrontClip(front), setBackClip(back), setEnableFrontClip(frontOn), setEnableBackClip(backOn);
  setViewport(ZaGePoint2d(llx, lly), ZaGePoint2d(urx, ury));
  setRenderMode(mode);
  enableAntiAliasing(antiAliasing);
  enableSSAO(ssao);
  enableDefaultLighting(lighting, DefaultLightingType(lightingType));
  setVisualStyle(visualStyle), setBackground(background);
  setLinetypeScaleMultipliers(ltScale, ltAlternate);
  setLineweightToDcScale(lwScale);
  // The save writes both tables, but only one is applied. The 16-bit table wins when it has
  // entries, and the 8-bit one counts only when the other is empty.
  if (!table16.empty()) setLineweightEnum(int(table16.size()), nullptr, table16.data());
  else if (!table8.empty()) setLineweightEnum(int(table8.size()), table8.data(), nullptr);
  setShowFrozenLayers(showFrozen);
  // Clearing first makes the filed list replace the view's frozen layers; without it the two would
  // merge.
  clearFrozenLayers();
  for (ZaDbStub* layer : frozen) freezeLayer(layer);
  return loadClientViewState(filer);
}

// The display attributes a general element record keeps from its linkages:
// transparency, materials, fill colour or gradient, display style and the
// material name.
#include <cmath>

#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/linkage/ZaDgPropertyLinkages.h"
#include "runtime/rx/ZaError.h"

namespace {
// Rebuilds the cached display attributes and material name of a record from its linkages, and
// tells by element type whether material and fill colour apply. Both readers walk the linkages
// under one primary id and pass over those that cannot be read. For transparency, materials and
// fill, the first usable linkage wins.
constexpr std::uint32_t kOpaqueAlpha = 0x020000FFu;
constexpr std::int32_t kBsplineCurve = 27;

// A stored transparency (0 opaque, 1 clear) as an alpha word.
ZaCmTransparency transparencyOf(double stored) {
  // The stored value is turned round: 0.25 gives r = 0.75, and 0.75 * 255 = 191.25 is cut to 191,
  // so the word is 0x020000BF. Values outside 0 to 1 are clamped: 1.5 gives alpha 0 and -0.5 gives
  // 255.
  const double r = 1.0 - stored;
  ZaCmTransparency t;
  t.serializeIn(r < 0.0 ? 0x02000000u : r > 1.0 ? kOpaqueAlpha : 0x02000000u | (std::uint32_t(r * 255.0) & 0xFF));
  return t;
}

// A damaged display attribute record is passed over, as the drawing must
// not fail on it.
ZaDgAttributeLinkagePtr readDisplayAttribute(const ZaBinaryData& record) {
  try {
    return readDisplayAttributeLinkage(record.getPtr(), record.length());
  } catch (const ZaError& e) {
    // Just these two errors count as an unreadable record; any other one still reaches the caller.
    if (e.code() != eEndOfFile && e.code() != eNotInitializedYet) throw;
    return ZaDgAttributeLinkagePtr();
  }
}

}  // namespace

void CDGElementGeneral::readDisplayAttributes() {
  // The reset comes first, so attributes whose linkages have gone fall back to their defaults,
  // even when the linkage class is not registered.
  m_display = DisplayAttributes();
  if (!ZaDgDisplayStyleLinkage::desc()) return;
  bool transparencyTaken = false, fillTaken = false;
  bool materialTaken[3] = {false, false, false};
  auto range = linkages().items().equal_range(ZaDgDisplayStyleLinkage::kPrimaryId);
  for (auto it = range.first; it != range.second; ++it) {
    ZaDgAttributeLinkagePtr linkage = readDisplayAttribute(it->second.data);
    if (linkage.isNull()) continue;
    if (auto t = ZaDgTransparencyLinkage::cast(linkage.get()); !t.isNull()) {
      if (!transparencyTaken) m_display.transparency = transparencyOf(t->getTransparency());
      transparencyTaken = true;
    } else if (auto m = ZaDgInternalMaterialLinkage::cast(linkage.get()); !m.isNull()) {
      const ZaDg::ZaDgMaterialType type = m->getMaterialType();
      // The type indexes arrays of three, so a value above 2 must be skipped before materialTaken
      // is touched.
      if (type > 2 || materialTaken[type]) continue;
      materialTaken[type] = true;
      std::uint64_t* ids[3] = {&m_display.overrideMaterial, &m_display.byLevelMaterial, &m_display.elementMaterial};
      *ids[type] = m->getMaterialTableRecordId();
    } else if (auto g = ZaDgGradientFillLinkage::cast(linkage.get()); !g.isNull()) {
      // Gradient and plain colour share fillTaken: whichever comes first in the linkages sets the
      // fill, and a later one of either kind is ignored.
      if (fillTaken) continue;
      fillTaken = true;
      m_display.fillType = 2;
      m_display.gradient = g->getGradientFill();
    } else if (auto f = ZaDgFillColorLinkage::cast(linkage.get()); !f.isNull()) {
      if (fillTaken) continue;
      fillTaken = true;
      m_display.fillType = 1;
      m_display.fillColor = f->getColorIndex();
    } else if (auto d = ZaDgDisplayStyleLinkage::cast(linkage.get()); !d.isNull()) {
      // No taken flag here, so with several display styles the last one stays.
      m_display.displayStyle = std::int32_t(d->getDisplayStyleEntryId());
    }
  }
}

// Without a readable material linkage the name and palette index keep their values;
// updateLinkageBasedData clears the name itself once the linkage is gone.
void CDGElementGeneral::readMaterialName() {
  if (!ZaDgMaterialLinkage::desc()) return;
  auto range = linkages().items().equal_range(ZaDgMaterialLinkage::kPrimaryId);
  for (auto it = range.first; it != range.second; ++it) {
    const ZaBinaryData& record = it->second.data;
    ZaDgAttributeLinkagePtr read;
    try {
      read = zadgReadMaterialLinkage(record.getPtr(), record.length());
    } catch (const ZaError& e) {
      if (e.code() != eEndOfFile) throw;
      continue;
    }
    ZaSmartPtr<ZaDgMaterialLinkage> material = ZaDgMaterialLinkage::cast(read.get());
    if (material.isNull()) continue;
    m_materialName = material->getMaterialName();
    m_materialPaletteIndex = material->getPaletteIndex();
    return;
  }
}

bool CDGElementGeneral::isOperateWithMaterial() const {
  switch (m_header.header().type) {
    case -1: case 0: case 2: case 6: case 13: case 14: case 15: case 17: case 18: case 19:
    case 23: case 24: case 27: case 105: case 106:
      return true;
    default:
      return false;
  }
}

bool CDGElementGeneral::isOperateWithFillColor() const {
  switch (m_header.header().type) {
    case 2: case 6: case 14: case 15: case 36: case 106:
      return true;
    case kBsplineCurve:
      // A B-spline curve can be filled only when it is closed, so the type alone does not decide.
      return isClosedCurve();
    default:
      return false;
  }
}

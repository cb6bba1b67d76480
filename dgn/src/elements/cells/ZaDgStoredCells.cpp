// The kind of a read cell, told from its linkages, name, flags and
// XAttributes, and the cell read again as an element of that kind.
#include "dgn/elements/cells/ZaDgStoredCells.h"

#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/elements/cells/ZaDgCellKinds.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "runtime/rx/ZaError.h"

namespace {
constexpr std::uint16_t kCellOleLinkageId = 0xB01E;
constexpr std::uint32_t kCellExtendedTypeHandler = 0x56EC0000;
constexpr std::uint32_t kCellPlacemarkType = 0x006E0000;
// Detailing symbol XAttributes: id 4 holds the symbol data, which begins
// with a presence word (bit 0: the symbol flags follow) and whose symbol
// flags carry the kind in bits 0 to 2 (1 when the flags are not stored).
constexpr std::uint32_t kCellDetailingSymbolHandler = 0x57000000;
constexpr std::uint32_t kCellSymbolDataId = 4;

constexpr const wchar_t* kCellLightNames[] = {L"DISTLT", L"PNTLT", L"SPOTLT", L"AREALT", L"SKYLT"};
constexpr const wchar_t* kCellAssocRegionName = L"ASSOCIATIVE REGION";

using ZaDgCellKindDesc = ZaRxClass* (*)();

/// The classes one dimension of cell can become.
struct SCellKinds {
  ZaDgCellKindDesc ole, assocRegion, annotation, placemark;
  ZaDgCellKindDesc symbols[4];  // by symbol kind 1 to 4
};
constexpr SCellKinds kCellKinds2d{&ZaDgOle2Frame2d::desc,
                              &ZaDgAssocRegion2d::desc,
                              &ZaDgAnnotationCellHeader2d::desc,
                              &ZaDgKMLPlacemark2d::desc,
                              {&ZaDgSectionMarker2d::desc, &ZaDgTitleText2d::desc, &ZaDgArrowMarker2d::desc,
                               &ZaDgDetailMarker2d::desc}};
constexpr SCellKinds kCellKinds3d{&ZaDgOle2Frame3d::desc,
                              &ZaDgAssocRegion3d::desc,
                              &ZaDgAnnotationCellHeader3d::desc,
                              &ZaDgKMLPlacemark3d::desc,
                              {&ZaDgSectionMarker3d::desc, &ZaDgTitleText3d::desc, &ZaDgArrowMarker3d::desc,
                               &ZaDgDetailMarker3d::desc}};
constexpr ZaDgCellKindDesc kCellLights[] = {&ZaDgLightDistant::desc, &ZaDgLightPoint::desc, &ZaDgLightSpot::desc,
                            &ZaDgLightArea::desc, &ZaDgLightOpenSky::desc};

/// Whether the first extended element type XAttribute names a placemark.
bool zadgIsPlacemark(const ZaDgXAttributeSet* set) {
  if (!set) return false;
  for (const ZaDgXAttributeData& block : set->blocks()) {
    if (block.m_handlerId != kCellExtendedTypeHandler) continue;
    return block.m_data.length() >= 4 && zadgLoad32(block.m_data.getPtr()) == kCellPlacemarkType;
  }
  return false;
}

/// The symbol kind of the first detailing symbol data XAttribute; 0 with
/// none, and when its payload is too short for what its presence word says.
int zadgDetailingSymbolKind(const ZaDgXAttributeSet* set) {
  if (!set) return 0;
  for (const ZaDgXAttributeData& block : set->blocks()) {
    if (block.m_handlerId != kCellDetailingSymbolHandler || block.m_xAttrId != kCellSymbolDataId) continue;
    const std::uint8_t* p = block.m_data.getPtr();
    const std::size_t size = block.m_data.length();
    if (size < 4) return 0;
    if (!(zadgLoad32(p) & 1)) return 1;
    return size < 6 ? 0 : zadgLoad16(p + 4) & 0x7;
  }
  return 0;
}

/// The descriptor of the class the rules pick; null for none.
template <class Record>
ZaDgCellKindDesc zadgPick(const Record& cell, const ZaDgXAttributeSet* set, const SCellKinds& kinds, int lightType) {
  if (cell.hasLinkages(kCellOleLinkageId)) return kinds.ole;
  if (lightType >= 1 && lightType <= 5) return kCellLights[lightType - 1];
  if (cell.isAssociationRegion()) return kinds.assocRegion;
  if (cell.isAnnotationCell()) return kinds.annotation;
  if (zadgIsPlacemark(set)) return kinds.placemark;
  int symbol = zadgDetailingSymbolKind(set);
  return symbol >= 1 && symbol <= 4 ? kinds.symbols[symbol - 1] : nullptr;
}

ZaRxClass* zadgRegistered(ZaDgCellKindDesc desc) {
  if (!desc) return nullptr;
  ZaRxClass* cls = desc();
  if (!cls) throw ZaError(eNotInitializedYet);
  return cls;
}
}  // namespace

template <int Dim>
bool ECellT<Dim>::isAssociationRegion() const {
  ZaString name = getStringLinkage(1);
  return name.makeUpper() == ZaString(kCellAssocRegionName);
}
template bool ECellT<2>::isAssociationRegion() const;
template bool ECellT<3>::isAssociationRegion() const;

int ECell3D::getCellType() const {
  const ZaString name = getStringLinkage(1);
  for (int i = 0; i < 5; ++i)
    if (name == ZaString(kCellLightNames[i])) return i + 1;
  return 0;
}

ZaRxClass* zadgStoredCellClass(const ZaDgElement& cell, const ZaDgXAttributeSet* xattributes) {
  if (cell.isA() == ZaDgCellHeader2d::desc())
    if (auto* record = dynamic_cast<const ECell2D*>(cell.impl()))
      return zadgRegistered(zadgPick(*record, xattributes, kCellKinds2d, 0));
  if (cell.isA() == ZaDgCellHeader3d::desc())
    if (auto* record = dynamic_cast<const ECell3D*>(cell.impl()))
      return zadgRegistered(zadgPick(*record, xattributes, kCellKinds3d, record->getCellType()));
  return nullptr;
}

ZaDgElementPtr zadgConvertStoredCell(const ZaDgElementPtr& cell, const std::uint8_t* bytes, std::uint32_t size,
                                     const ZaDgXAttributeSet* xattributes) {
  if (cell.isNull()) return cell;
  ZaRxClass* cls = zadgStoredCellClass(*cell, xattributes);
  if (!cls) return cell;
  ZaDgElementPtr converted = ZaDgElement::cast(cls->create().get());
  if (converted.isNull()) return cell;
  try {
    ZaDgRecordReader in(bytes, size, ZaDg::kFileFiler);
    if (converted->dgnIn(in) == eOk) return converted;
  } catch (const ZaError& e) {
    if (e.code() != eEndOfFile && e.code() != eInvalidInput) throw;
  }
  return cell;
}

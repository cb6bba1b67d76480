// The record factory of the records list: a new record of the class of an
// element type and level, with the defaults of its class, appended.

#include "dgn/v7/ZaDgIsffRecords.h"
#include "dgn/v7/ZaDgIsffSharedCellInst.h"
#include "dgn/v7/ZaDgIsffTableRecords.h"

namespace {
using Maker = std::unique_ptr<CRecHeader> (*)(std::uint16_t word);

template <class T>
std::unique_ptr<CRecHeader> make(std::uint16_t word) {
  return std::make_unique<T>(word);
}

/// Lines and line strings start with two vertices.
std::unique_ptr<CRecHeader> twoVertices(std::uint16_t word) {
  auto shape = word >> 8 == 3 ? std::make_unique<CIsffLine>(word) : std::make_unique<CIsffShape>(word);
  shape->m_vertices.resize(2);
  return shape;
}

/// The class of the type, for the kinds whose level does not choose it.
Maker graphicMaker(unsigned type) {
  switch (type) {
    case 1: return &make<CIsffCellHeader>;
    case 2: return &make<CIsffCellInst>;
    case 3: case 4: return &twoVertices;
    case 6: case 11: return &make<CIsffShape>;
    case 7: return &make<CIsffTextNode>;
    case 10: return &make<CIsffLevelSymbology>;
    case 12: case 14: return &make<CIsffComplexShape>;
    case 15: case 16: return &make<CIsffArc>;
    case 17: return &make<CIsffText>;
    case 18: case 19: return &make<CIsffSurface3D>;
    case 22: return &make<CIsffPointString>;
    case 27: return &make<CIsffBSplineCurve>;
    case 34: return &make<CIsffSharedCellDef>;
    case 35: return &make<CIsffSharedCellInst>;
    case 38: return &make<CIsffDgnStoreComponent>;
    case 92: case 93: return &make<CIsffDispHeaderUnknown>;
    default: return nullptr;
  }
}

/// The class of the file-level kinds that the level chooses.
Maker levelMaker(unsigned type, unsigned level) {
  if (type == 5 && level == 1) return &make<CIsffColorMap>;
  if (type == 5 && level == 3) return &make<CIsffNamedViewInfo>;
  if (type == 9 && level == 8) return &make<CIsffSettings>;
  if (type != 66) return nullptr;
  switch (level) {
    case 6: return &make<CIsffNamedLevel>;
    case 7: return &make<CIsffMicroStationViews>;
    case 9: return &make<CIsffMicroStationTCB>;
    case 20: return &make<CIsffAppData>;
    case 23: return &make<CIsffCustLineStyleDef>;
    default: return nullptr;
  }
}
}  // namespace

CRecHeader* CIsffRecordsList::Create(unsigned type, unsigned level) {
  type &= 0x7F;
  level &= 0x3F;
  const std::uint16_t word = std::uint16_t(type << 8 | level);
  Maker maker = levelMaker(type, level);
  if (!maker) maker = graphicMaker(type);
  std::unique_ptr<CRecHeader> record = maker ? maker(word) : std::make_unique<CIsffUnknown>(word);
  CRecHeader* made = record.get();
  if (auto* map = dynamic_cast<CIsffColorMap*>(made)) {
    map->initAttachedFromDialog();
    m_pColorMap = made;
  }
  if (type == 10 && !m_pLevelSymbology) m_pLevelSymbology = made;
  append(std::move(record));
  return made;
}

void CIsffRecordsList::AddSharedCellDefinition(CRecHeader* definition) {
  if (definition) append(std::unique_ptr<CRecHeader>(definition));
}

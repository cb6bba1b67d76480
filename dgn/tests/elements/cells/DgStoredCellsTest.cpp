// The kind a read cell turns into: the loader's rules, in their order, over
// cells built in memory and written out as a file record.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "DgTestModule.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/elements/cells/ZaDgCellKinds.h"
#include "dgn/elements/cells/ZaDgStoredCells.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"

namespace zatest_DgStoredCellsTest {
using zatest_DgTestModule::DgModuleTest;
using DgStoredCells = DgModuleTest;

/// What the test puts on the cell before writing it.
struct CellSetup {
  CellSetup(bool is3d_, const wchar_t* name_, bool annotation_ = false, bool ole_ = false,
            std::vector<ZaDgXAttributeData> xattributes_ = {})
      : is3d(is3d_), name(name_), annotation(annotation_), ole(ole_), xattributes(std::move(xattributes_)) {}
  bool is3d;
  const wchar_t* name;
  bool annotation;
  bool ole;
  std::vector<ZaDgXAttributeData> xattributes;
};

ZaBinaryData payload(const std::vector<std::uint8_t>& bytes) {
  ZaBinaryData d;
  d.resize(bytes.size());
  if (!bytes.empty()) std::memcpy(d.asArrayPtr(), bytes.data(), bytes.size());
  return d;
}

ZaDgXAttributeData extendedType(std::uint32_t type) {
  return ZaDgXAttributeData(0x56EC0000, 0,
                            payload({std::uint8_t(type), std::uint8_t(type >> 8), std::uint8_t(type >> 16),
                                     std::uint8_t(type >> 24)}));
}

/// A detailing symbol XAttribute: its id, presence word and then the bytes.
ZaDgXAttributeData symbol(std::uint32_t id, std::uint8_t presence, std::vector<std::uint8_t> rest) {
  rest.insert(rest.begin(), {presence, 0, 0, 0});
  return ZaDgXAttributeData(0x57000000, id, payload(rest));
}

/// The cell as the loader has it: its record written, read back through
/// the class map, then converted with its XAttributes.
ZaDgElementPtr readBack(const CellSetup& setup, ZaDgXAttributeSetPtr& set) {
  ZaDgElementPtr cell = setup.is3d ? ZaDgElementPtr(ZaDgCellHeader3d::createObject().get())
                                   : ZaDgElementPtr(ZaDgCellHeader2d::createObject().get());
  if (setup.name) cell->impl()->setStringLinkage(1, ZaString(setup.name));
  if (setup.annotation) {
    if (setup.is3d) ZaDgCellHeader3d::cast(cell.get())->cell()->m_cellFlags |= 1;
    else ZaDgCellHeader2d::cast(cell.get())->cell()->m_cellFlags |= 1;
  }
  if (setup.ole) cell->impl()->addLinkageData(0xB01E, payload({1, 2, 3, 4, 5, 6}));
  ZaDgRecordWriter out;
  cell->dgnOut(out);
  const std::uint8_t* bytes = out.data().getPtr();
  const std::uint32_t size = std::uint32_t(out.data().length());
  ZaDgElementPtr read = zadgElementFromRecord(bytes, size);
  set = ZaDgXAttributeSet::cast(ZaDgXAttributeSet::desc()->create().get());
  for (const ZaDgXAttributeData& block : setup.xattributes) set->addXAttributeData(block);
  return zadgConvertStoredCell(read, bytes, size, set.get());
}

// Catches rules asked in the wrong order, a light name compared without
// case or for a 2D cell, and the detailing symbol kind read from the wrong
// XAttribute or the wrong bits.
TEST_F(DgStoredCells, AReadCellBecomesTheClassItsContentsTell) {
  struct Case {
    const char* what;
    CellSetup setup;
    ZaRxClass* (*expected)();
  } cases[] = {
      {"plain 2D", {false, L"DOOR"}, &ZaDgCellHeader2d::desc},
      {"plain 3D", {true, L"DOOR"}, &ZaDgCellHeader3d::desc},
      {"distant light", {true, L"DISTLT"}, &ZaDgLightDistant::desc},
      {"point light", {true, L"PNTLT"}, &ZaDgLightPoint::desc},
      {"spot light", {true, L"SPOTLT"}, &ZaDgLightSpot::desc},
      {"area light", {true, L"AREALT"}, &ZaDgLightArea::desc},
      {"sky light", {true, L"SKYLT"}, &ZaDgLightOpenSky::desc},
      {"light name in lower case", {true, L"spotlt"}, &ZaDgCellHeader3d::desc},
      {"light name on a 2D cell", {false, L"SPOTLT"}, &ZaDgCellHeader2d::desc},
      {"OLE linkage before a light name", {true, L"DISTLT", false, true}, &ZaDgOle2Frame3d::desc},
      {"OLE linkage 2D", {false, nullptr, false, true}, &ZaDgOle2Frame2d::desc},
      {"region name in any case", {false, L"associative Region"}, &ZaDgAssocRegion2d::desc},
      {"light before region and annotation", {true, L"AREALT", true}, &ZaDgLightArea::desc},
      {"region before annotation", {true, L"ASSOCIATIVE REGION", true}, &ZaDgAssocRegion3d::desc},
      {"annotation bit", {true, L"NOTE", true}, &ZaDgAnnotationCellHeader3d::desc},
      {"annotation before placemark", {false, nullptr, true, false, {extendedType(0x006E0000)}},
       &ZaDgAnnotationCellHeader2d::desc},
      {"placemark", {false, L"PIN", false, false, {extendedType(0x006E0000)}}, &ZaDgKMLPlacemark2d::desc},
      {"placemark by the first extended type only",
       {true, nullptr, false, false, {extendedType(0x587E0000), extendedType(0x006E0000)}},
       &ZaDgCellHeader3d::desc},
      {"placemark before a symbol",
       {true, nullptr, false, false, {symbol(4, 1, {2, 0}), extendedType(0x006E0000)}},
       &ZaDgKMLPlacemark3d::desc},
      {"section marker", {false, nullptr, false, false, {symbol(4, 1, {1, 0})}}, &ZaDgSectionMarker2d::desc},
      {"title text, flag bits above the kind", {true, nullptr, false, false, {symbol(4, 1, {0xC2, 0})}},
       &ZaDgTitleText3d::desc},
      {"arrow marker", {false, nullptr, false, false, {symbol(4, 0x29, {3, 0})}}, &ZaDgArrowMarker2d::desc},
      {"detail marker", {true, nullptr, false, false, {symbol(4, 1, {4, 0})}}, &ZaDgDetailMarker3d::desc},
      {"symbol flags not stored: section marker", {false, nullptr, false, false, {symbol(4, 0, {})}},
       &ZaDgSectionMarker2d::desc},
      {"symbology XAttribute skipped", {false, nullptr, false, false, {symbol(1, 1, {3, 0}), symbol(4, 1, {4, 0})}},
       &ZaDgDetailMarker2d::desc},
      {"only the first symbol data decides",
       {false, nullptr, false, false, {symbol(4, 1, {5, 0}), symbol(4, 1, {4, 0})}}, &ZaDgCellHeader2d::desc},
      {"symbol flags cut short", {false, nullptr, false, false, {symbol(4, 1, {3})}}, &ZaDgCellHeader2d::desc},
      {"symbol kind 0", {true, nullptr, false, false, {symbol(4, 1, {0, 0})}}, &ZaDgCellHeader3d::desc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZaDgXAttributeSetPtr set;
    ZaDgElementPtr e = readBack(c.setup, set);
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(e->isA(), c.expected());
    // The new element holds what the record stored: the name read replaces
    // the one its record's constructor gives.
    EXPECT_EQ(e->impl()->getStringLinkage(1), ZaString(c.setup.name ? c.setup.name : L""));
    auto* record = dynamic_cast<CDGElementGeneral*>(e->impl());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Is3D(), c.setup.is3d);
  }
}

// Catches a converted cell that loses its fields or turns into a class
// whose record is not the kind's own.
TEST_F(DgStoredCells, TheConvertedCellKeepsItsFieldsInItsKindsRecord) {
  ZaSmartPtr<ZaDgCellHeader3d> cell = ZaDgCellHeader3d::createObject();
  cell->impl()->setStringLinkage(1, ZaString(L"PNTLT"));
  cell->cell()->SetOrigin(ZaGePoint3d(1.5, -2.0, 7.25));
  cell->cell()->m_classBitMap = 0x0005;
  ZaDgRecordWriter out;
  cell->dgnOut(out);
  ZaDgElementPtr read = zadgElementFromRecord(out.data().getPtr(), std::uint32_t(out.data().length()));
  ZaDgElementPtr light = zadgConvertStoredCell(read, out.data().getPtr(), std::uint32_t(out.data().length()), nullptr);
  ASSERT_EQ(light->isA(), ZaDgLightPoint::desc());
  auto* record = dynamic_cast<ZaDgLightPointImpl*>(light->impl());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetOrigin(), ZaGePoint3d(1.5, -2.0, 7.25));
  EXPECT_EQ(record->m_classBitMap, 0x0005);
  // Elements that are not plain cell headers stay as they are.
  EXPECT_EQ(zadgStoredCellClass(*light, nullptr), nullptr);
  EXPECT_EQ(zadgConvertStoredCell(light, out.data().getPtr(), std::uint32_t(out.data().length()), nullptr), light);
}
}  // namespace zatest_DgStoredCellsTest

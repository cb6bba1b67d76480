// The DWG class map: fixed slots and names, registration errors, type
// numbers of built-in, proxy, abstract and foreign classes.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/filing/ZaDbClassList.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/testsupport/ZaDbTestFilers.h"

namespace zatest_ZaDbDwgClassMapTest {

// The fixed rows: a sample of type numbers with their class and DXF names,
// the unused numbers, and the special slots above 82.
TEST(ZaDbDwgClassMap, FixedRows) {
  struct Row {
    std::uint16_t slot;
    const wchar_t* name;
    const wchar_t* dxf;
  };
  for (Row r : {Row{1, L"AcDbText", L"TEXT"}, Row{6, L"AcDbSequenceEnd", L"SEQEND"},
                Row{7, L"AcDbBlockReference", L"INSERT"}, Row{8, L"AcDbMInsertBlock", L"INSERT"},
                Row{19, L"AcDbLine", L"LINE"}, Row{38, L"AcDb3dSolid", L"3DSOLID"}, Row{42, L"AcDbDictionary", L"DICTIONARY"},
                Row{46, L"AcDbFcf", L"TOLERANCE"}, Row{48, L"AcDbBlockTable", L"TABLE"},
                Row{49, L"AcDbBlockTableRecord", L"BLOCK_RECORD"}, Row{77, L"AcDbPolyline", L"LWPOLYLINE"},
                Row{80, L"AcDbPlaceHolder", L"ACDBPLACEHOLDER"}, Row{82, L"AcDbLayout", L"LAYOUT"},
                Row{83, L"AcDbProxyObject", L"ACAD_PROXY_OBJECT"}, Row{84, L"AcDbProxyEntity", L"ACAD_PROXY_ENTITY"},
                Row{86, L"AcDbDimension", L"DIMENSION"}}) {
    SCOPED_TRACE(r.slot);
    const ZaDbDwgClassRow* row = ZaDbDwgClassMap::row(r.slot);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(ZaString(row->className), ZaString(r.name));
    EXPECT_EQ(ZaString(row->dxfName), ZaString(r.dxf));
  }
  int used = 0;
  for (std::uint16_t slot = 0; slot < ZaDbDwgClassMap::kSlots; ++slot) used += ZaDbDwgClassMap::row(slot)->className != nullptr;
  EXPECT_EQ(used, 80);
  for (std::uint16_t unused : {0, 9, 54, 55, 58, 59, 75}) EXPECT_EQ(ZaDbDwgClassMap::row(unused)->className, nullptr);
  EXPECT_EQ(ZaDbDwgClassMap::row(87), nullptr);
  EXPECT_EQ(ZaDbDwgClassMap::row(74)->proxyFlags, 0x8000u);
  EXPECT_EQ(ZaDbDwgClassMap::row(76)->maintVersion, 42);
  EXPECT_EQ(ZaDbDwgClassMap::row(84)->customFlags, 0x3u);
  EXPECT_EQ(ZaDbDwgClassMap::row(19)->customFlags, 0x183u);
}

// Registration: a slot beyond 86 and a slot already taken are refused and
// change nothing; an unused slot cannot be removed; the registered class
// is in the class dictionary with the map's application name.
TEST(ZaDbDwgClassMap, RegistrationErrors) {
  EntityFixture f;
  ZaDbDwgClassMap* map = zaDbDwgClassMap();
  EXPECT_ZA_ERROR(map->initEntry(87, ZaDbObject::desc(), nullptr, L"AcDbX", L"X", 19, 0, 0, 0), eInvalidIndex);
  ZaRxClass* reference = ZaDbBlockReference::desc();
  ASSERT_NE(reference, nullptr);
  EXPECT_ZA_ERROR(map->initBuiltIn(7, ZaDbEntity::desc(), nullptr), eDuplicateKey);
  EXPECT_EQ(ZaDbBlockReference::desc(), reference);
  EXPECT_ZA_ERROR(map->uninitEntry(9), eNotInitializedYet);
  EXPECT_ZA_ERROR(map->uninitEntry(87), eInvalidIndex);
  ZaRxClass* found = static_cast<ZaRxClass*>(f.rt.runtime.classes()->getAt(L"AcDbBlockReference").get());
  EXPECT_EQ(found, reference);
  EXPECT_EQ(reference->dxfName(), ZaString(L"INSERT"));
  EXPECT_EQ(reference->appName(), ZaString(L"ObjectDBX Classes"));
}

// Type numbers: a built-in class gives its slot, a class outside the map
// 0; getClass of a slot not registered gives its empty record; numbers
// above 82 are refused by getClass, above 86 by getDesc.
TEST(ZaDbDwgClassMap, TypeNumbersAndLookups) {
  EntityFixture f;
  ZaDbDwgClassMap* map = zaDbDwgClassMap();
  EXPECT_EQ(map->dwgType(ZaDbBlockReference::desc()), 7);
  EXPECT_EQ(map->dwgType(ZaDbSequenceEnd::desc()), 6);
  EXPECT_EQ(map->dwgType(EntTestLine::desc()), 0);
  EXPECT_EQ(map->dwgType(nullptr), 0);
  // A class of another library registered under a fixed slot's class
  // name (as the entity classes are) has that slot's type number.
  ZaRxClass* line = newZaRxClass(L"AcDbLine", ZaDbEntity::desc(), nullptr, 0, 0, 0, L"LINE", ZaString(), nullptr, 0);
  EXPECT_EQ(map->dwgType(line), 19);
  deleteZaRxClass(line);
  EXPECT_EQ(map->getClass(7), ZaDbBlockReference::desc());
  ZaRxClass* empty = map->getClass(19);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(g_zaDbRegistredDwgClasses[19], nullptr);
  EXPECT_EQ(map->getClass(19), empty);
  EXPECT_ZA_ERROR(map->getClass(83), eInvalidInput);
  EXPECT_EQ(*map->getDesc(86), nullptr);
  EXPECT_ZA_ERROR(map->getDesc(87), eInvalidInput);
  EXPECT_EQ(zadbDwgClassMapDesc(7), &g_zaDbRegistredDwgClasses[7]);
}

// Writing R12 DXF: an entity whose class has no type number from 1 to 37
// writes nothing; a block reference writes its record.
TEST(ZaDbDwgClassMap, R12DxfSkipsClassesItCannotHold) {
  EntityFixture f;
  ZaSmartPtr<EntTestLine> line = f.write<EntTestLine>(f.db->append(f.db->modelSpaceId(), new EntTestLine));
  ZaDbObjectId block = f.db->addBlock(L"B");
  ZaDbBlockReference* ref = new ZaDbBlockReference;
  ref->setBlockTableRecord(block);
  ZaSmartPtr<ZaDbBlockReference> open = f.write<ZaDbBlockReference>(f.db->append(f.db->modelSpaceId(), ref));
  line->downgradeOpen();
  open->downgradeOpen();
  TestController ctrl;
  ctrl.db = f.db.get();
  ctrl.version = ZaDb::kDHL_1009;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  line->dxfOut(&out);
  EXPECT_TRUE(out.items.empty());
  open->dxfOut(&out);
  EXPECT_FALSE(out.items.empty());
}

// Drawing class numbers start at 500; a removed class in the middle keeps
// the numbers after it; item class ids tell entities from objects.
TEST(ZaDbDwgClassMap, DrawingClassNumbers) {
  EntityFixture f;
  ZaDbDatabase* db = f.db.get();
  std::uint32_t before = zaDbClassCount(db);
  EXPECT_FALSE(zaDbClassAt(db, 499));
  EXPECT_FALSE(zaDbClassAt(db, 500 + int(before)));
  EXPECT_EQ(getItemClassId(EntTestLine::desc()), 0x1F2);
  EXPECT_EQ(getItemClassId(EntTestRecord::desc()), 0x1F3);
  EXPECT_FALSE(wasAProxy(EntTestLine::desc()));
  // Classes of the DWG class map take no drawing class number.
  f.db->append(f.db->modelSpaceId(), new ZaDbBlockReference);
  EXPECT_EQ(zaDbClassCount(db), before);
}

}  // namespace zatest_ZaDbDwgClassMapTest

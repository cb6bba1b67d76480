// Value mappers of the system-variable entries (names and flags shown to
// users against the stored ids and numbers), the current-style accessors of
// the database, the lookup of dictionary variables by name, and the
// editor's notices of header-variable changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "database/sysvars/ZaDbSysVarErrors.h"
#include "database/sysvars/ZaDbSysVarMappers.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"

namespace zatest_ZaDbSysVarMapperTest {
using namespace zatest_sysvar_support;

struct MapperRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbTableStyle> tableStyle;
  ScopedRxClass<ZaDbMLeaderStyle> mleaderStyle;
  ScopedRxClass<ZaDbMlineStyle> mlineStyle;
  ScopedRxClass<ZaDbDictionaryVar> dictionaryVar;
  ScopedRxClass<ZaDbUCSTableRecord> ucs;
  ScopedRxClass<ZaDbUCSTable> ucsTable;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
};

ZaSysVarInfo::MapFn mapEntryOf(const wchar_t* name) {
  return static_cast<ZaSysVarInfo*>(g_SysVarDict->getAt(ZaString(name)).get())->mapper;
}

// The code and text of the error a call throws; "" when it throws none.
std::string mapErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const ZaError& e) {
    return std::to_string(int(e.code())) + " " + narrow(e.description());
  }
  return "";
}

// The buffer `rb` mapped by the entry of `name` in `direction`: its text
// for a name, else the error.
std::string mapShown(ZaDbDatabase* db, const wchar_t* name, ZaSmartPtr<ZaResBuf> rb, int direction = 0) {
  const std::string error = mapErrorOf([&] { mapEntryOf(name)(db, rb.get(), direction); });
  if (!error.empty()) return error;
  return rb->restype() == 5005 ? narrow(rb->getString()) : "restype " + std::to_string(rb->restype());
}

ZaDbObjectId mapIdOf(ZaDbDatabase* db, const wchar_t* entry, const wchar_t* text) {
  ZaSmartPtr<ZaResBuf> rb = rbText(text);
  mapEntryOf(entry)(db, rb.get(), 1);
  EXPECT_EQ(rb->restype(), 330);
  return rb->getObjectId(db);
}

// Logs the generic database notices and the editor's, in order.
struct MapNoticeLog : ZaDbDatabaseReactor {
  std::vector<std::string> log;
  void headerSysVarWillChange(const ZaDbDatabase*, const ZaString& name) override {
    log.push_back("db will " + narrow(name));
  }
  void headerSysVarChanged(const ZaDbDatabase*, const ZaString& name) override {
    log.push_back("db changed " + narrow(name));
  }
  void sysVarWillChange(const ZaDbDatabase*, const ZaString& name) {
    log.push_back("editor will " + narrow(name));
  }
  void sysVarChanged(const ZaDbDatabase*, const ZaString& name) {
    log.push_back("editor changed " + narrow(name));
  }
};

}  // namespace zatest_ZaDbSysVarMapperTest
namespace zatest_ZaDbSysVarMapperTest {

// Catches flags and 8-bit values shown signed or taken without their
// checks, colours shown in another text form, and decimal separators of
// more or less than one character accepted.
TEST(ZaDbSysVarMapper, FlagsNumbersColoursAndSeparators) {
  MapperRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaResBuf> flag = rbInt16(5003, 1);
  mapEntryOf(L"DIMSHO")(db.get(), flag.get(), 1);
  EXPECT_EQ(flag->restype(), 290);
  EXPECT_TRUE(flag->getBool());
  EXPECT_EQ(mapShown(db.get(), L"DIMSHO", rbInt16(5003, 2), 1), "5 Requires 0 or 1 only.");
  EXPECT_EQ(mapShown(db.get(), L"DIMSHO", rbText(L"1"), 1).substr(0, 3), std::to_string(int(eInvalidResBuf)) + " ");

  ZaSmartPtr<ZaResBuf> byte = rbInt16(5003, 300);
  mapEntryOf(L"DIMZIN")(db.get(), byte.get(), 1);
  EXPECT_EQ(byte->restype(), 280);
  EXPECT_EQ(byte->getInt8(), 44);
  ZaSmartPtr<ZaResBuf> stored = rbInt8(200);
  mapEntryOf(L"DIMZIN")(db.get(), stored.get(), 0);
  EXPECT_EQ(stored->restype(), 5003);
  EXPECT_EQ(stored->getInt16(), 200);

  ZaSmartPtr<ZaResBuf> rgb = rbOf(5011, [](ZaResBuf& r) {
    ZaCmColor c;
    c.setRGB(10, 20, 30);
    r.setColor(c);
  });
  const struct {
    ZaSmartPtr<ZaResBuf> colour;
    const char* text;
  } colours[] = {{rbColor(ZaCmEntityColor::kByLayer), "BYLAYER"},
                 {rbColor(ZaCmEntityColor::kByBlock), "BYBLOCK"},
                 {rbColor(ZaCmEntityColor::kNone), "NONE"},
                 {rbColor(ZaCmEntityColor::kByACI, 5), "5"},
                 {rgb, "RGB:10,20,30"}};
  for (const auto& row : colours) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(mapShown(db.get(), L"CECOLOR", row.colour), row.text);
  }
  ZaSmartPtr<ZaResBuf> colourText = rbText(L"RGB:1,2,3");
  mapEntryOf(L"HPCOLOR")(db.get(), colourText.get(), 1);
  ASSERT_EQ(colourText->restype(), 5011);
  EXPECT_TRUE(colourText->getColor().isByColor());
  EXPECT_EQ(colourText->getColor().blue(), 3);

  const struct {
    const wchar_t* text;
    int code;  // -1: refused
  } separators[] = {{L",", ','}, {L"\\U+00B7", 0xB7}, {L"", -1}, {L",,", -1}, {L"%%d", -1}};
  for (const auto& row : separators) {
    SCOPED_TRACE(narrow(row.text));
    ZaSmartPtr<ZaResBuf> rb = rbText(row.text);
    const std::string error = mapErrorOf([&] { mapEntryOf(L"DIMDSEP")(db.get(), rb.get(), 1); });
    if (row.code < 0) {
      EXPECT_EQ(error, "5 Invalid input");
      continue;
    }
    ASSERT_EQ(error, "");
    EXPECT_EQ(rb->getInt16(), row.code);
    EXPECT_EQ(mapShown(db.get(), L"DIMDSEP", rbInt16(5003, row.code)), narrow(std::wstring(1, wchar_t(row.code)).c_str()));
  }
}

// Catches records looked up with regard to case or without their
// defaults, a default name shown for a variable that has none, and an
// unknown name taken as no record.
TEST(ZaDbSysVarMapper, TableRecordsAndDefaults) {
  MapperRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  EXPECT_EQ(mapIdOf(db.get(), L"CLAYER", L"0"), db->layerIdOf(L"0"));
  EXPECT_EQ(mapShown(db.get(), L"CLAYER", rbText(L"NoSuchLayer"), 1), "5 Invalid input");
  EXPECT_EQ(mapShown(db.get(), L"CLAYER", rbId(ZaDbObjectId())), "");
  EXPECT_EQ(mapShown(db.get(), L"CELTYPE", rbText(L"continuous"), 1), "restype 330");
  EXPECT_TRUE(mapIdOf(db.get(), L"UCSBASE", L".").isNull());
  EXPECT_EQ(mapShown(db.get(), L"UCSBASE", rbId(ZaDbObjectId())), ".");
  EXPECT_EQ(mapShown(db.get(), L"UCSBASE", rbText(L"NoSuchUcs"), 1), "5 Invalid input");
  ZaSmartPtr<ZaResBuf> layerDef = rbText(L".");
  map_type_ZATLAYERIDDEF(db.get(), layerDef.get(), 1);
  EXPECT_TRUE(layerDef->getObjectId(db.get()).isNull());
  EXPECT_EQ(mapShown(db.get(), L"DIMSTYLE", db->getSysVar(L"DIMSTYLE")), "Standard");

  // Arrowheads by their block without the leading "_"; "." is the default.
  ZaSmartPtr<ZaDbBlockTableRecord> arrow(new ZaDbBlockTableRecord, kZaRxObjAttach);
  arrow->setName(L"_Custom");
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
  const ZaDbObjectId arrowId = blocks->add(arrow.get());
  arrow.release();
  blocks.release();
  EXPECT_EQ(mapIdOf(db.get(), L"DIMBLK", L"Custom"), arrowId);
  EXPECT_TRUE(mapIdOf(db.get(), L"DIMBLK1", L".").isNull());
  EXPECT_EQ(mapShown(db.get(), L"DIMLDRBLK", rbText(L"NoSuchArrow"), 1), "5 Invalid input");
  EXPECT_EQ(mapShown(db.get(), L"DIMBLK2", rbId(arrowId)), "Custom");
}

// Catches the current style entries without the standard name as their
// default, the public style mappers with one, the view styles' default not
// following the measurement, and an unknown multiline style refused.
TEST(ZaDbSysVarMapper, StyleDictionaries) {
  MapperRuntime rt;
  for (ZaDb::MeasurementValue measurement : {ZaDb::kEnglish, ZaDb::kMetric}) {
    SCOPED_TRACE(int(measurement));
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, measurement);
    const char* viewDefault = measurement == ZaDb::kMetric ? "Metric50" : "Imperial24";
    EXPECT_EQ(mapShown(db.get(), L"CVIEWDETAILSTYLE", rbId(ZaDbObjectId())), viewDefault);
    EXPECT_EQ(mapShown(db.get(), L"CVIEWSECTIONSTYLE", rbId(ZaDbObjectId())), viewDefault);
    ZaSmartPtr<ZaResBuf> plain = rbId(ZaDbObjectId());
    map_type_ZATVIEWDETAILSTYLEID(db.get(), plain.get(), 0);
    EXPECT_EQ(narrow(plain->getString()), "");

    const ZaDbObjectId standard = db->getCTABLESTYLE();
    ASSERT_FALSE(standard.isNull());
    EXPECT_EQ(mapShown(db.get(), L"CTABLESTYLE", rbId(standard)), "Standard");
    EXPECT_EQ(mapIdOf(db.get(), L"CTABLESTYLE", L"standard"), standard);
    EXPECT_EQ(mapShown(db.get(), L"CMLEADERSTYLE", rbId(db->getCMLEADERSTYLE())), "Standard");
    EXPECT_EQ(mapIdOf(db.get(), L"CMLSTYLE", L"Standard"), db->getCMLSTYLE());
    EXPECT_EQ(mapShown(db.get(), L"CMLSTYLE", rbId(db->getCMLSTYLE())), "Standard");
    EXPECT_TRUE(mapIdOf(db.get(), L"CMLSTYLE", L"NoSuchStyle").isNull());
  }
  // A drawing without the standard table style: its name stands for no
  // style in the entry, but not in the public mapper; any other unknown
  // name is refused by both.
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  {
    ZaSmartPtr<ZaDbDictionary> styles =
        ZaDbDictionary::cast(db->getTableStyleDictionaryId(false).safeOpenObject(ZaDb::kForWrite).get());
    styles->remove(L"Standard");
  }
  EXPECT_TRUE(mapIdOf(db.get(), L"CTABLESTYLE", L"Standard").isNull());
  EXPECT_TRUE(mapIdOf(db.get(), L"CTABLESTYLE", L"").isNull());
  EXPECT_EQ(mapShown(db.get(), L"CTABLESTYLE", rbText(L"Other"), 1), "5 Invalid input");
  ZaSmartPtr<ZaResBuf> plain = rbText(L"Standard");
  EXPECT_EQ(mapErrorOf([&] { map_type_ZATTABLESTYLEID(db.get(), plain.get(), 1); }), "5 Invalid input");
}

// Catches the current-style accessors answering an id that names no style
// (a drawing whose CTABLESTYLE was lost) and the dictionary-variable
// lookup finding a variable that is not there or missing one that is.
TEST(ZaDbSysVarMapper, CurrentStylesAndDictionaryVariables) {
  MapperRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  const ZaDbObjectId table = impl->getCTABLESTYLE();
  const ZaDbObjectId mleader = impl->getCMLEADERSTYLE();
  impl->setCTABLESTYLE(ZaDbObjectId());
  impl->setCMLEADERSTYLE(ZaDbObjectId());
  EXPECT_EQ(db->tablestyle(), table);
  EXPECT_EQ(db->mleaderstyle(), mleader);
  EXPECT_EQ(impl->getCTABLESTYLE(), table);
  EXPECT_EQ(mapErrorOf([&] { db->setTablestyle(ZaDbObjectId()); }), "5 Cannot set CTABLESTYLE to that value.");

  EXPECT_TRUE(zaDbGetDictionaryVar(db.get(), L"CANNOSCALE").isNull());
  {
    ZaSmartPtr<ZaDbDictionary> nod =
        ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbDictionary> vars(new ZaDbDictionary, kZaRxObjAttach);
    db->addZaDbObject(vars.get(), nod->objectId());
    nod->setAt(ZaDbFileLiterals::kVariableDictionary, vars.get());
    ZaSmartPtr<ZaDbDictionaryVar> var(new ZaDbDictionaryVar, kZaRxObjAttach);
    db->addZaDbObject(var.get(), vars->objectId());
    vars->setAt(L"CANNOSCALE", var.get());
    var->setValue(ZaString(L"1:2"));
  }
  ZaSmartPtr<ZaDbDictionaryVar> found = zaDbGetDictionaryVar(db.get(), L"cannoscale", ZaDb::kForWrite);
  ASSERT_FALSE(found.isNull());
  EXPECT_EQ(narrow(found->value()), "1:2");
  EXPECT_TRUE(zaDbGetDictionaryVar(db.get(), L"MSLTSCALE").isNull());
  EXPECT_TRUE(zaDbGetDictionaryVar(nullptr, L"CANNOSCALE").isNull());
}

// Catches header, dimension and multileader style changes the editor does
// not hear of, or hears before the database reactors; and a current
// multileader style whose scale does not become MLEADERSCALE (0 for an
// annotative style).
TEST(ZaDbSysVarMapper, EditorNoticesAndMultileaderScale) {
  MapperRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaStaticRxObject<MapNoticeLog> notices;
  ZaDbDatabaseImpl::getImpl(db.get())->addReactor(&notices);
  ScopedEditorSysVarTap<decltype(notices)> editorTap(notices);
  db->setLTSCALE(3.0);
  db->setDimasz(0.5);
  const std::vector<std::string> expected = {
      "db will LTSCALE", "editor will LTSCALE", "db changed LTSCALE", "editor changed LTSCALE",
      "db will DIMASZ",  "editor will DIMASZ",  "db changed DIMASZ",  "editor changed DIMASZ"};
  EXPECT_EQ(notices.log, expected);
  ZaDbDatabaseImpl::getImpl(db.get())->removeReactor(&notices);

  const ZaDbObjectId standard = db->getCMLEADERSTYLE();
  ZaSmartPtr<ZaDbMLeaderStyle> scaled = ZaDbMLeaderStyle::createObject();
  scaled->setScale(2.5);
  const ZaDbObjectId scaledId = scaled->postMLeaderStyleToDb(db.get(), L"Scaled");
  scaled.release();
  db->setCMLEADERSTYLE(scaledId);
  EXPECT_DOUBLE_EQ(db->getMLEADERSCALE(), 2.5);
  ZaDbMLeaderStyle::cast(standard.safeOpenObject(ZaDb::kForWrite).get())->setAnnotative(true);
  db->setCMLEADERSTYLE(standard);
  EXPECT_DOUBLE_EQ(db->getMLEADERSCALE(), 0.0);
  // An annotative current style takes no other scale.
  EXPECT_EQ(mapErrorOf([&] { db->setMLEADERSCALE(2.0); }), "5 Cannot set MLEADERSCALE to that value.");
  db->setCMLEADERSTYLE(scaledId);
  db->setMLEADERSCALE(2.0);
  EXPECT_DOUBLE_EQ(db->getMLEADERSCALE(), 2.0);
}

}  // namespace zatest_ZaDbSysVarMapperTest

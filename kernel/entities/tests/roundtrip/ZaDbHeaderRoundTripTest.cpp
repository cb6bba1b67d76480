// Header values that older file versions have no header field for survive
// a save in such a version and a load of the file: the R14 round-trip
// dictionary, the dictionary variables of R2000 and later, the R2007
// dimension variables.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "EntCurveTestSupport.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseConvert.h"
#include "database/filing/ZaDbDatabaseConvertPE.h"
#include "dwgio/roundtrip/ZaDbDxfDictVars.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbHostAppServices.h"
#include "dwgio/roundtrip/ZaDbHeaderRoundTrip.h"
#include "database/sysvars/ZaDbFrameVariables.h"
#include "database/sysvars/ZaDbSysVarDict.h"
#include "database/objects/ZaDbXrecord.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaDbProxyWrappers.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "runtime/io/ZaMemoryStream.h"
#include "database/object/ZaResBuf.h"
#include "database/annotation/ZaDbScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbHeaderRoundTripTest {

namespace fs = std::filesystem;

/// The header round trips attached to the conversion for the test's life.
struct ScopedHeaderRoundTrips {
  ScopedHeaderRoundTrips() { ZaDbHeaderRoundTripRegistration::rxInit(); }
  ~ScopedHeaderRoundTrips() { ZaDbHeaderRoundTripRegistration::rxUninit(); }
};

/// The variables by name for the test's life.
struct ScopedSysVarNames {
  ScopedSysVarNames() { zadbInitSysVarDict(); }
  ~ScopedSysVarNames() { zadbUninitSysVarDict(); }
};

struct HrtRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbDictionaryVar> dictVar;
  ScopedRxClass<ZaDbBlockBegin> begin;
  ScopedRxClass<ZaDbBlockEnd> end;
  ScopedSysVarNames sysVarNames;
  ScopedHeaderRoundTrips roundTrips;
};

/// With the scale list and the annotation scales of CANNOSCALE, and the
/// proxies R13 and R14 DXF saves turn the scale list into.
struct HrtScaleRuntime : HrtRuntime {
  ScopedRxClass<ZaDbScale> scale;
  ScopedRxClass<ZaDbObjectContext> context;
  ScopedRxClass<ZaDbAnnotationScale> annotationScale;
  ScopedRxClass<ZaDbAnnotationScaleView> annotationScaleView;
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaProxyClass> proxyClass;
  ScopedRxClass<ZaDbProxyWrapperClasses> wrappers;
  ScopedIOModule io;
};

/// With the wipeout variables class.
struct HrtWipeoutRuntime : HrtRuntime {
  ScopedRxClass<ZaDbWipeoutVariables> wipeoutVars;
};

/// The same without the variable class, as hosts that do not register it.
struct HrtNoVarRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbBlockBegin> begin;
  ScopedRxClass<ZaDbBlockEnd> end;
  ScopedSysVarNames sysVarNames;
  ScopedHeaderRoundTrips roundTrips;
};

/// A header variable's value as text, read by name.
std::string hrtSysVar(ZaDbDatabase* db, const char* name) {
  ZaSmartPtr<ZaResBuf> rb = db->getSysVar(ZaString(name));
  std::ostringstream out;
  for (; rb; rb = rb->next()) {
    const int type = rb->restype();
    if (type == 5001 || type == 5004) out << rb->getDouble();
    else if (type == 5002) out << rb->getPoint2d().x << "," << rb->getPoint2d().y;
    else if (type == 5009) out << rb->getPoint3d().x << "," << rb->getPoint3d().y;
    else if (type == 5005) out << static_cast<const char*>(rb->getString());
    else if (type == 5003) out << rb->getInt16();
    else if (type == 5010) out << rb->getInt32();
    else out << "type " << type;
    out << ";";
  }
  return out.str();
}

ZaCmColor hrtColorIndex(std::int16_t index) {
  ZaCmColor color;
  color.setColorIndex(index);
  return color;
}

/// Values away from the defaults, applied by name before the save and
/// expected after the load.
struct HrtVarRow {
  const char* name;
  std::function<void(ZaDbDatabase*)> set;
  /// The value as text, when it is not read by name.
  std::function<double(ZaDbDatabase*)> get = nullptr;
};

std::string hrtValueOf(ZaDbDatabase* db, const HrtVarRow& row) {
  return row.get ? std::to_string(row.get(db)) : hrtSysVar(db, row.name);
}
const HrtVarRow kHrtDictVars[] = {
    {"LAYERNOTIFY", [](ZaDbDatabase* db) { db->setLAYERNOTIFY(3); }},
    {"OBSCUREDCOLOR", [](ZaDbDatabase* db) { db->setOBSCUREDCOLOR(5); }},
    {"INDEXCTL", [](ZaDbDatabase* db) { db->setINDEXCTL(2); }},
    {"HPORIGIN", [](ZaDbDatabase* db) { db->setHPORIGIN(ZaGePoint2d(2.5, 1)); }},
    {"CENTEREXE", [](ZaDbDatabase* db) { db->setCENTEREXE(0.25); }},
    {"HPLAYER", [](ZaDbDatabase* db) { db->setHPLAYER(L"Hatching"); }},
    {"MSLTSCALE", [](ZaDbDatabase* db) { db->setMSLTSCALE(false); }},
    {"PSOLWIDTH", [](ZaDbDatabase* db) { db->setPSOLWIDTH(0.5); }},
    {"HPCOLOR", [](ZaDbDatabase* db) { db->setHPCOLOR(hrtColorIndex(3)); }},
    {"DIMASSOC", [](ZaDbDatabase* db) { db->setDIMASSOC(1); }},
};
/// Kept by the R14 round-trip dictionary only.
const HrtVarRow kHrtR14Vars[] = {
    {"TSTACKSIZE", [](ZaDbDatabase* db) { db->setTSTACKSIZE(65); }},
    {"INSUNITS", [](ZaDbDatabase* db) { db->setINSUNITS(ZaDb::kUnitsMeters); }},
    {"HYPERLINKBASE", [](ZaDbDatabase* db) { db->setHYPERLINKBASE(L"http://example.com/base/"); }},
    {"CELWEIGHT", [](ZaDbDatabase* db) { db->setCELWEIGHT(ZaDb::kLnWt050); }},
    {"PSVPSCALE", [](ZaDbDatabase* db) { db->setPSVPSCALE(2.0); }},
    {"DIMASZ", [](ZaDbDatabase* db) { db->setDimasz(db->dimasz() * 3); },
     [](ZaDbDatabase* db) { return db->dimasz(); }},
    {"DIMJOGANG", [](ZaDbDatabase* db) { db->setDimjogang(0.5); }, [](ZaDbDatabase* db) { return db->dimjogang(); }},
};

struct HrtSaveRow {
  const char* name;
  ZaDb::SaveType type;
  ZaDb::DwgVersion version;
};
const HrtSaveRow kHrtSaves[] = {
    {"R2000 DWG", ZaDb::kDwg, ZaDb::kDHL_1015},
    {"R2000 DXF", ZaDb::kDxf, ZaDb::kDHL_1015},
    {"R14 DWG", ZaDb::kDwg, ZaDb::kDHL_1014},
    {"R14 DXF", ZaDb::kDxf, ZaDb::kDHL_1014},
};

std::string hrtSaved(ZaDbDatabase* db, const HrtSaveRow& row) {
  if (row.type == ZaDb::kDwg) {
    std::vector<std::uint8_t> out;
    zadwgSaveAs(db, row.version, out);
    return std::string(out.begin(), out.end());
  }
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), row.type, row.version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

ZaSmartPtr<ZaDbDictionary> hrtNamedObjects(ZaDbDatabase* db, ZaDb::OpenMode mode = ZaDb::kForRead) {
  return ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(mode).get());
}

ZaSmartPtr<ZaDbDictionary> hrtVariables(ZaDbDatabase* db) {
  return ZaDbDictionary::cast(hrtNamedObjects(db)->getAt(ZaDbFileLiterals::kVariableDictionary, ZaDb::kForRead).get());
}

/// The text of variable `name`, or "-" when there is none.
std::string hrtVarText(ZaDbDatabase* db, const char* name) {
  ZaSmartPtr<ZaDbDictionary> vars = hrtVariables(db);
  ZaSmartPtr<ZaDbDictionaryVar> var;
  if (vars) var = ZaDbDictionaryVar::cast(vars->getAt(ZaString(name), ZaDb::kForRead).get());
  return var ? std::string(static_cast<const char*>(var->value())) : std::string("-");
}

ZaSmartPtr<ZaDbDatabase> hrtNewDrawing() {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  return db;
}

/// Loads compose the table records for the test's life.
struct ScopedComposeRecords {
  ScopedComposeRecords() { zadbSetComposeTableRecords(true); }
  ~ScopedComposeRecords() { zadbSetComposeTableRecords(false); }
};

/// A new drawing with a layer whose name R14 files cannot hold, and an
/// empty extension dictionary on layer "0".
ZaSmartPtr<ZaDbDatabase> drawingWithLongLayer(const wchar_t* name) {
  ZaSmartPtr<ZaDbDatabase> db = hrtNewDrawing();
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  layer->setName(name);
  layers->add(layer.get());
  ZaSmartPtr<ZaDbObject> zero = layers->getAt(L"0").openObject(ZaDb::kForWrite);
  zero->createExtensionDictionary();
  return db;
}

bool zeroHasExtensionDictionary(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(db->getLayerTableId().openObject().get());
  return !layers->getAt(L"0").openObject()->extensionDictionary().isNull();
}

}  // namespace zatest_ZaDbHeaderRoundTripTest
namespace zatest_ZaDbHeaderRoundTripTest {

// The corpus drawings of R2018, given values away from their defaults, saved
// as R2000 and R14 DWG and DXF: the file read back has every value, the
// variables the round trip does not name unchanged, and the drawing in
// memory is unchanged by the save.
TEST(DbHeaderRoundTrip, CorpusR2018SavedOlderKeepsHeader) {
  HrtRuntime rt;
  std::size_t tried = 0;
  for (const char* name : {"example_2018.dwg", "example_2018.dxf"}) {
    const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / name;
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(path.string());
    ++tried;
    DwgDrawing source(dwgFileBytes(path));
    ZaDbDatabase* db = source.db.get();
    for (const HrtVarRow& row : kHrtDictVars) row.set(db);
    for (const HrtVarRow& row : kHrtR14Vars) row.set(db);
    std::vector<std::string> before;
    for (const HrtVarRow& row : kHrtDictVars) before.push_back(hrtValueOf(db, row));
    for (const HrtVarRow& row : kHrtR14Vars) before.push_back(hrtValueOf(db, row));
    for (const HrtSaveRow& save : kHrtSaves) {
      SCOPED_TRACE(save.name);
      std::string bytes;
      ASSERT_NO_THROW(bytes = hrtSaved(db, save));
      DwgDrawing again(bytes);
      std::size_t i = 0;
      for (const HrtVarRow& row : kHrtDictVars) EXPECT_EQ(hrtValueOf(again.db.get(), row), before[i++]) << row.name;
      for (const HrtVarRow& row : kHrtR14Vars) {
        if (save.version == ZaDb::kDHL_1014) {
          EXPECT_EQ(hrtValueOf(again.db.get(), row), before[i]) << row.name;
        }
        ++i;
      }
      // The R14 entries leave with the load; the short names stay.
      ZaSmartPtr<ZaDbDictionary> roundTrip = ZaDbDictionary::cast(
          hrtNamedObjects(again.db.get())->getAt(ZaDbFileLiterals::HeaderRoundTrip::kDictionary, ZaDb::kForRead).get());
      EXPECT_TRUE(!roundTrip || !roundTrip->has(ZaString(L"TSTACKSIZE")));
      // Kept as read, it is left out of files of later versions.
      if (roundTrip) {
        roundTrip = ZaSmartPtr<ZaDbDictionary>();
        const std::string later = hrtSaved(again.db.get(), {"R2018 DXF", ZaDb::kDxf, ZaDb::kDHL_1032});
        EXPECT_EQ(later.find("ACDBHEADERROUNDTRIPXREC"), std::string::npos);
        EXPECT_TRUE(hrtNamedObjects(again.db.get())->has(ZaString(ZaDbFileLiterals::HeaderRoundTrip::kDictionary)));
      }
      EXPECT_EQ(hrtVarText(again.db.get(), "OBSCOLOR"), "5");
      EXPECT_EQ(hrtVarText(again.db.get(), "PSOLWIDTH"), "-");
    }
  }
  if (tried == 0) GTEST_SKIP() << "no R2018 corpus drawing in " ZA_CORPUS_DIR;
}

// A save later than R2000 writes only the variables away from their
// defaults, with undo off (they stay after the save), and rewrites an
// existing variable even to its default; a save of R2000 or older without
// round trips takes them out for the file and puts them back afterwards.
TEST(DbHeaderRoundTrip, DictionaryVariablesOfLaterVersions) {
  HrtRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = hrtNewDrawing();
  hrtSaved(db.get(), {"R2018 DXF", ZaDb::kDxf, ZaDb::kDHL_1032});
  EXPECT_EQ(hrtVariables(db.get()), nullptr);
  db->setLAYERNOTIFY(3);
  db->setHPORIGIN(ZaGePoint2d(1e-12, 0));
  hrtSaved(db.get(), {"R2010 DXF", ZaDb::kDxf, ZaDb::kDHL_1024});
  EXPECT_EQ(hrtVarText(db.get(), "LAYERNOTIFY"), "3");
  EXPECT_EQ(hrtVarText(db.get(), "HPORIGIN"), "-");
  db->setLAYERNOTIFY(15);
  db->setCENTEREXE(0.25);
  hrtSaved(db.get(), {"R2018 DXF", ZaDb::kDxf, ZaDb::kDHL_1032});
  EXPECT_EQ(hrtVarText(db.get(), "LAYERNOTIFY"), "15");
  EXPECT_EQ(hrtVarText(db.get(), "CENTEREXE"), "0.250000");

  // The round-trip dictionary of an R14 save leaves with the save's undo.
  hrtSaved(db.get(), {"R14 DWG", ZaDb::kDwg, ZaDb::kDHL_1014});
  EXPECT_FALSE(hrtNamedObjects(db.get())->has(ZaString(ZaDbFileLiterals::HeaderRoundTrip::kDictionary)));
  EXPECT_EQ(hrtVarText(db.get(), "LAYERNOTIFY"), "15");

  ClearHeaderForR18(db.get());
  EXPECT_EQ(hrtVarText(db.get(), "LAYERNOTIFY"), "-");
  EXPECT_EQ(hrtVarText(db.get(), "CENTEREXE"), "-");
}

// The R2000 round trip of a drawing at its defaults writes exactly the two
// variables every such file carries, and no round-trip dictionary; a load
// applies what it can, reports and erases a refused value, narrows
// integers and keeps the two low bits of INDEXCTL.
TEST(DbHeaderRoundTrip, R2000VariablesWrittenAndResolved) {
  HrtRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = hrtNewDrawing();
  HeaderRoundTripForR15(db.get());
  ZaSmartPtr<ZaDbDictionary> vars = hrtVariables(db.get());
  ASSERT_NE(vars, nullptr);
  EXPECT_EQ(vars->numEntries(), 2u);
  EXPECT_EQ(hrtVarText(db.get(), "DIMASSOC"), "2");
  EXPECT_EQ(hrtVarText(db.get(), "HIDETEXT"), "1");
  EXPECT_FALSE(hrtNamedObjects(db.get())->has(ZaString(ZaDbFileLiterals::HeaderRoundTrip::kDictionary)));

  struct LoadRow {
    const char* var;
    const char* text;
    const char* value;  // expected, by sysVar
    const char* left;   // the variable's text afterwards
  };
  const LoadRow rows[] = {
      {"LAYEREVAL", "", "1;", ""},        // empty: nothing set, entry kept
      {"LAYERNOTIFY", "65537", "1;", "65537"},  // narrowed to 16 bits
      {"LIGHTINGUNITS", "7", "2;", "-"},  // refused: erased
      {"INDEXCTL", "6", "2;", "2"},
      {"OBSCOLOR", "5", "5;", "5"},
  };
  ZaSmartPtr<ZaDbDictionaryVar> made;
  for (const LoadRow& row : rows) {
    made = getDictionaryVar(db.get(), vars, ZaString(row.var), ZaDb::kForWrite);
    made->setValue(ZaString(row.text));
    made = ZaSmartPtr<ZaDbDictionaryVar>();
  }
  vars = ZaSmartPtr<ZaDbDictionary>();
  ResolveHeaderRoundTripForR15(db.get(), ZaDb::kDwg);
  for (const LoadRow& row : rows) {
    SCOPED_TRACE(row.var);
    const char* name = std::string(row.var) == "OBSCOLOR" ? "OBSCUREDCOLOR" : row.var;
    EXPECT_EQ(hrtSysVar(db.get(), name), row.value);
    EXPECT_EQ(hrtVarText(db.get(), row.var), row.left);
  }
}

// A host without the variable class still reads an R2000 file holding
// variables (INDEXCTL among them): the entries stay as read and the header
// keeps its own values.
TEST(DbHeaderRoundTrip, LoadWithoutVariableClassKeepsEntries) {
  std::string bytes;
  {
    HrtRuntime rt;
    ZaSmartPtr<ZaDbDatabase> db = hrtNewDrawing();
    db->setINDEXCTL(2);
    db->setLAYERNOTIFY(3);
    bytes = hrtSaved(db.get(), {"R2000 DXF", ZaDb::kDxf, ZaDb::kDHL_1015});
  }
  ASSERT_NE(bytes.find("INDEXCTL"), std::string::npos);
  HrtNoVarRuntime rt;
  DwgDrawing again(bytes);
  ZaSmartPtr<ZaDbDictionary> vars = hrtVariables(again.db.get());
  ASSERT_NE(vars, nullptr);
  EXPECT_TRUE(vars->has(L"INDEXCTL"));
  EXPECT_TRUE(vars->has(L"LAYERNOTIFY"));
  EXPECT_EQ(again.db->getLAYERNOTIFY(), 15);
}

// Files up to 2010 keep WIPEOUTFRAME in the wipeout variables object: a
// save with frames off makes one in the file (the drawing gains none),
// frames on without one makes none, and the file read back has the value
// (2 is not kept).
TEST(DbHeaderRoundTrip, WipeoutFrameThroughTheWipeoutVariables) {
  HrtWipeoutRuntime rt;
  struct Row {
    const char* name;
    std::int16_t frame;
    bool inFile;
    std::int16_t readBack;
  };
  const Row rows[] = {{"frames off", 0, true, 0}, {"frames on", 1, false, 1}, {"frames 2", 2, false, 1}};
  for (const HrtSaveRow& save : {HrtSaveRow{"R2010 DXF", ZaDb::kDxf, ZaDb::kDHL_1024},
                              HrtSaveRow{"R2000 DWG", ZaDb::kDwg, ZaDb::kDHL_1015}}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(save.name) + ", " + row.name);
      ZaSmartPtr<ZaDbDatabase> db = hrtNewDrawing();
      db->setWIPEOUTFRAME(row.frame);
      const std::string bytes = hrtSaved(db.get(), save);
      // (Texts of DWG files lie in the bit stream: the DXF file alone is searched.)
      if (save.type == ZaDb::kDxf) {
        EXPECT_EQ(bytes.find("WIPEOUTVARIABLES") != std::string::npos, row.inFile);
      }
      EXPECT_FALSE(ZaDbWipeoutVariables::openWipeoutVariables(db.get(), ZaDb::kForRead));
      EXPECT_EQ(db->getWIPEOUTFRAME(), row.frame);
      DwgDrawing again(bytes);
      EXPECT_EQ(again.db->getWIPEOUTFRAME(), row.readBack);
    }
  }
}

// The R14 load side applies the entries in order; an entry of the wrong
// group code ends it with those before applied, and the entries after it
// stay in the dictionary.
TEST(DbHeaderRoundTrip, R14EntryOfWrongCodeEndsResolution) {
  HrtRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = hrtNewDrawing();
  db->setTSTACKSIZE(65);
  HeaderRoundTripForR14(db.get());
  db->setTSTACKSIZE(70);
  ZaSmartPtr<ZaDbDictionary> nod = hrtNamedObjects(db.get());
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(
      nod->getAt(ZaString(ZaDbFileLiterals::HeaderRoundTrip::kDictionary), ZaDb::kForWrite).get());
  ASSERT_NE(dict, nullptr);
  EXPECT_FALSE(dict->has(ZaString(ZaDbFileLiterals::HeaderRoundTrip::kDimStyleData)));
  {
    ZaSmartPtr<ZaDbXrecord> units = ZaDbXrecord::cast(dict->getAt(L"INSUNITS", ZaDb::kForWrite).get());
    ZaSmartPtr<ZaResBuf> wrong = ZaResBuf::newRb(70);
    wrong->setInt16(4);
    units->setFromRbChain(wrong.get());
  }
  dict = ZaSmartPtr<ZaDbDictionary>();
  nod = ZaSmartPtr<ZaDbDictionary>();
  ResolveHeaderRoundTripForR14(db.get());
  EXPECT_EQ(db->getTSTACKSIZE(), 65);
  dict = ZaDbDictionary::cast(
      hrtNamedObjects(db.get())->getAt(ZaString(ZaDbFileLiterals::HeaderRoundTrip::kDictionary), ZaDb::kForRead).get());
  ASSERT_NE(dict, nullptr);
  EXPECT_FALSE(dict->has(ZaString(L"TSTACKSIZE")));
  EXPECT_FALSE(dict->has(ZaString(L"INSUNITS")));
  EXPECT_TRUE(dict->has(ZaString(L"CEPSNTYPE")));
}

// The R2007 dimension variables: none written at their defaults; written
// and applied back (the dictionary taken out) otherwise; a colour chunk
// shorter than 12 bytes ends the resolution with eEndOfFile, the entries
// before it applied and the record kept, and the load sequence goes on.
TEST(DbHeaderRoundTrip, R2007DimensionVariables) {
  HrtRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = hrtNewDrawing();
  const ZaString key(ZaDbFileLiterals::HeaderRoundTrip::kR2007DimVars);
  HeaderForR21(db.get());
  EXPECT_FALSE(hrtNamedObjects(db.get())->has(key));
  db->setDimtfill(2);
  db->setDimjogang(0.5);
  HeaderForR21(db.get());
  db->setDimtfill(0);
  db->setDimjogang(0.7853981633974483);
  ResolveHeaderForR21(db.get());
  EXPECT_EQ(db->dimtfill(), 2);
  EXPECT_DOUBLE_EQ(db->dimjogang(), 0.5);
  EXPECT_EQ(db->dimtfillclr().colorMethod(), ZaCmEntityColor::kByBlock);
  EXPECT_FALSE(hrtNamedObjects(db.get())->has(key));

  // Chunks of the layout's 24, 1, then the colour, cut after 11 bytes (the
  // colour's last byte missing) and after 8.
  for (std::uint32_t cut : {11u, 8u}) {
    SCOPED_TRACE(cut);
    db->setDimtfill(2);
    db->setDimtfillclr(hrtColorIndex(1));
    HeaderForR21(db.get());
    {
      ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(hrtNamedObjects(db.get())->getAt(key, ZaDb::kForRead).get());
      ZaSmartPtr<ZaDbXrecord> chunk = ZaDbXrecord::cast(dict->getAt(L"DIMTFILLCLR", ZaDb::kForWrite).get());
      ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(1004);
      const std::uint8_t layout[11] = {24, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0};
      ZaBinaryData shortChunk;
      for (std::uint32_t i = 0; i < cut; ++i) shortChunk.append(layout[i]);
      rb->setBinaryChunk(shortChunk);
      chunk->setFromRbChain(rb.get());
    }
    db->setDimtfillclr(ZaCmColor(ZaCmEntityColor::kByLayer));
    db->setDimtfill(0);
    try {
      ResolveHeaderForR21(db.get());
      ADD_FAILURE() << "the short chunk did not end the resolution";
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), eEndOfFile);
    }
    // The entries before the chunk are applied, the colour is not, and the
    // record stays.
    EXPECT_EQ(db->dimtfill(), 2);
    EXPECT_EQ(db->dimtfillclr().colorMethod(), ZaCmEntityColor::kByLayer);
    EXPECT_TRUE(hrtNamedObjects(db.get())->has(key));
    // The load sequence's step goes on past it.
    db->setDimtfill(0);
    EXPECT_NO_THROW(zadbDatabaseConvertPE(db.get())->resolveHeaderForR21(db.get()));
    EXPECT_EQ(db->dimtfill(), 2);
    EXPECT_TRUE(hrtNamedObjects(db.get())->has(key));
    if (cut == 8) break;
    hrtNamedObjects(db.get(), ZaDb::kForWrite)->remove(key);
  }
  // A 2004 file with such a record loads, and keeps it.
  const std::string bytes = hrtSaved(db.get(), {"R2004 DWG", ZaDb::kDwg, ZaDb::kDHL_1800});
  DwgDrawing loaded(bytes);
  ASSERT_NE(loaded.loader(), nullptr);
  EXPECT_TRUE(hrtNamedObjects(loaded.db.get())->has(key));
  EXPECT_EQ(loaded.db->dimtfill(), 2);
}

// The colour chunk as the record's layout gives it: six little-endian
// 32-bit integers, 24, 1, the packed colour (method in the top byte), then
// zeros; the reader takes the third.
TEST(DbHeaderRoundTrip, R2007FillColourChunkLayout) {
  HrtRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = hrtNewDrawing();
  const ZaString key(ZaDbFileLiterals::HeaderRoundTrip::kR2007DimVars);
  ZaCmColor rgb;
  rgb.setRGB(255, 128, 0);
  db->setDimtfillclr(rgb);
  HeaderForR21(db.get());
  {
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(hrtNamedObjects(db.get())->getAt(key, ZaDb::kForRead).get());
    ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(dict->getAt(L"DIMTFILLCLR", ZaDb::kForWrite).get());
    const ZaBinaryData written = xrec->rbChain()->getBinaryChunk();
    const std::uint8_t expected[24] = {24, 0, 0, 0, 1, 0, 0, 0, 0x00, 0x80, 0xFF, 0xC2};
    ASSERT_EQ(written.size(), 24u);
    for (std::uint32_t i = 0; i < 24; ++i) EXPECT_EQ(written[i], expected[i]) << i;
    // A chunk made by hand: index colour 3 (method 0xC3).
    ZaBinaryData chunk;
    for (std::uint8_t b : {24, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0xC3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) chunk.append(b);
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(1004);
    rb->setBinaryChunk(chunk);
    xrec->setFromRbChain(rb.get());
  }
  ResolveHeaderForR21(db.get());
  EXPECT_EQ(db->dimtfillclr().colorMethod(), ZaCmEntityColor::kByACI);
  EXPECT_EQ(db->dimtfillclr().colorIndex(), 3);
  EXPECT_FALSE(hrtNamedObjects(db.get())->has(key));
}

// With the records composed, an R14 DWG gives the layer its long name back
// from the round-trip record; an extension dictionary empty in the file
// stays. Without, the records stay as the file has them.
TEST(DbComposeForLoad, TableRecordsTakeBackLongNames) {
  HrtRuntime rt;
  const wchar_t* longName = L"Walls of the east wing ground floor level";
  ZaSmartPtr<ZaDbDatabase> db = drawingWithLongLayer(longName);
  const std::string bytes = hrtSaved(db.get(), {"R14 DWG", ZaDb::kDwg, ZaDb::kDHL_1014});
  {
    DwgDrawing asRead(bytes);
    ZaSmartPtr<ZaDbSymbolTable> layers =
        ZaDbSymbolTable::cast(asRead.db->getLayerTableId().openObject().get());
    EXPECT_FALSE(layers->has(longName));
    EXPECT_TRUE(layers->has(L"WALLS_OF_THE_EAST_WING_GRO"));
  }
  ScopedComposeRecords compose;
  DwgDrawing composed(bytes);
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(composed.db->getLayerTableId().openObject().get());
  EXPECT_TRUE(layers->has(longName));
  EXPECT_TRUE(zeroHasExtensionDictionary(composed.db.get()));
}

// Without round trips an R2000 save leaves the colour dictionary and the
// later versions' variables out of the file, and the drawing keeps them.
TEST(DbHeaderRoundTrip, SaveWithoutRoundTripsDropsNewerData) {
  HrtRuntime rt;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  host.setSAVEROUNDTRIP(false);
  ZaSmartPtr<ZaDbDatabase> db = hrtNewDrawing();
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&host);
  db->getColorDictionaryId(true);
  db->setLAYERNOTIFY(3);
  hrtSaved(db.get(), {"R2018 DXF", ZaDb::kDxf, ZaDb::kDHL_1032});
  ASSERT_EQ(hrtVarText(db.get(), "LAYERNOTIFY"), "3");
  for (const HrtSaveRow& save : {HrtSaveRow{"R2000 DWG", ZaDb::kDwg, ZaDb::kDHL_1015},
                              HrtSaveRow{"R2000 DXF", ZaDb::kDxf, ZaDb::kDHL_1015}}) {
    SCOPED_TRACE(save.name);
    DwgDrawing again(hrtSaved(db.get(), save));
    EXPECT_FALSE(hrtNamedObjects(again.db.get())->has(ZaString(ZaDbFileLiterals::kDictColor)));
    EXPECT_EQ(hrtVarText(again.db.get(), "LAYERNOTIFY"), "-");
    EXPECT_EQ(again.db->getLAYERNOTIFY(), 15);
    EXPECT_TRUE(hrtNamedObjects(db.get())->has(ZaString(ZaDbFileLiterals::kDictColor)));
    EXPECT_EQ(hrtVarText(db.get(), "LAYERNOTIFY"), "3");
  }
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(nullptr);
}

// A save to R14 marks the external-reference block of a dependent record
// whose name is too long, so that the record's prefix is cut to four
// characters; the mark goes with the conversion.
TEST(DbSaveDecomposition, LongDependentNamesMarkTheirXrefBlock) {
  HrtRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = drawingWithLongLayer(L"Groundfloorplans|walls of the east wing");
  ZaSmartPtr<ZaDbBlockTableRecord> xref = ZaDbBlockTableRecord::createObject();
  xref->setName(L"Groundfloorplans");
  const ZaDbObjectId block =
      ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForWrite).get())->add(xref.get());
  xref = ZaSmartPtr<ZaDbBlockTableRecord>();
  const ZaDbObjectId layer = ZaDbSymbolTable::cast(db->getLayerTableId().openObject().get())
                                 ->getAt(L"Groundfloorplans|walls of the east wing");
  {
    ZaSmartPtr<ZaDbObject> record = layer.safeOpenObject(ZaDb::kForWrite);
    auto* impl = static_cast<ZaDbSymbolTableRecordImpl*>(ZaDbSystemInternals::getImpl(record.get()));
    impl->setFlagBit(ZaDbSymbolTableRecordImpl::kDependent, true);
    impl->m_xrefBlockId = block;
  }
  auto nameOf = [&] {
    return std::wstring(ZaDbSymbolTableRecord::cast(layer.openObject().get())->getName().c_str());
  };
  std::wstring during;
  {
    ZaDbSaveConversion conversion(db.get(), ZaDb::kDHL_1014, ZaDb::kDxf);
    during = nameOf();
    EXPECT_FALSE(static_cast<const ZaDbStub*>(block)->hasFlag(ZaDbStub::kStubNameTruncated));
  }
  EXPECT_EQ(during.substr(0, 5), L"GROU|");
  EXPECT_EQ(nameOf(), L"Groundfloorplans|walls of the east wing");
}

// The current annotation scale set before a save is the current scale of
// the file read back, in DWG, DXF and binary DXF of every version that
// keeps it, and the variable stays in the drawing after the save. Which
// saves keep it: none of R12 (no dictionaries to keep it in), R13 to
// R2000 with round trips only, R2004 and later always. A file that keeps
// none reads back with the unit scale.
TEST(DbHeaderRoundTrip, CurrentAnnotationScaleSurvivesSaves) {
  HrtScaleRuntime rt;
  static const char *const kEighth = "1/8\" = 1'-0\"";
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = hrtNewDrawing();
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&host);
  // A new drawing's current scale is its unit scale.
  hrtSaved(db.get(), {"R2018 DXF", ZaDb::kDxf, ZaDb::kDHL_1032});
  EXPECT_EQ(hrtVarText(db.get(), "CANNOSCALE"), "1:1");
  ZaSmartPtr<ZaDbObjectContext> eighth =
      zadbAnnotationScales(db.get())->getContext(ZaString(kEighth));
  ASSERT_TRUE(eighth);
  db->setCANNOSCALE(ZaDbAnnotationScale::cast(eighth.get()));
  struct Row {
    ZaDb::DwgVersion version;
    bool keptWithRoundTrips;
    bool keptWithout;
  };
  const Row rows[] = {
      {ZaDb::kDHL_1009, false, false}, {ZaDb::kDHL_1012, true, false},
      {ZaDb::kDHL_1014, true, false},  {ZaDb::kDHL_1015, true, false},
      {ZaDb::kDHL_1800, true, true},   {ZaDb::kDHL_1021, true, true},
      {ZaDb::kDHL_1024, true, true},   {ZaDb::kDHL_1027, true, true},
      {ZaDb::kDHL_1032, true, true},
  };
  for (const Row &row : rows) {
    for (bool roundTrip : {true, false}) {
      for (ZaDb::SaveType type : {ZaDb::kDwg, ZaDb::kDxf, ZaDb::kDxb}) {
        SCOPED_TRACE(std::to_string(int(row.version)) +
                     (type == ZaDb::kDwg ? " DWG" : type == ZaDb::kDxf ? " DXF" : " binary DXF") +
                     (roundTrip ? "" : " without round trips"));
        host.setSAVEROUNDTRIP(roundTrip);
        // A variable of an earlier save must not stand in for this one's.
        ZaSmartPtr<ZaDbDictionary> vars = hrtVariables(db.get());
        if (vars)
          vars->upgradeOpen(), vars->remove(ZaString(L"CANNOSCALE"));
        vars = ZaSmartPtr<ZaDbDictionary>();
        std::string bytes;
        ASSERT_NO_THROW(bytes = hrtSaved(db.get(), {"", type, row.version}));
        const bool kept = roundTrip ? row.keptWithRoundTrips : row.keptWithout;
        EXPECT_EQ(hrtVarText(db.get(), "CANNOSCALE"), kept ? kEighth : "-");
        // The files that keep none are not compressed: the name is not in
        // their bytes.
        if (!kept) {
          EXPECT_EQ(bytes.find("CANNOSCALE"), std::string::npos);
        }
        if (row.version == ZaDb::kDHL_1009) continue;
        DwgDrawing again(bytes);
        ASSERT_TRUE(again.db->cannoscale());
        EXPECT_EQ(std::string(static_cast<const char *>(
                      again.db->cannoscale()->getName())),
                  kept ? kEighth : "1:1");
        // The drawing itself keeps its scale through every save.
        EXPECT_EQ(std::string(static_cast<const char *>(db->cannoscale()->getName())), kEighth);
      }
    }
  }
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(nullptr);
}

// Saves with round trips keep MSLTSCALE on for the versions before its
// header field (up to R2004) and an XCLIPFRAME of 2 for those whose header
// keeps its low bit only (R2004 and R2007), in DWG, DXF and binary DXF;
// the file read back holds the variables and takes the values from them.
// Without round trips, and for the other versions, no variable is written.
TEST(DbHeaderRoundTrip, OlderVersionsKeepLinetypeScalingAndClipFrame) {
  HrtScaleRuntime rt;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = hrtNewDrawing();
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&host);
  db->setMSLTSCALE(true);
  db->setXCLIPFRAME(2);
  struct Row {
    ZaDb::DwgVersion version;
    bool msltscale;
    bool xclipframe;
  };
  const Row rows[] = {
      {ZaDb::kDHL_1009, false, false}, {ZaDb::kDHL_1012, true, false}, {ZaDb::kDHL_1014, true, false},
      {ZaDb::kDHL_1015, true, false},  {ZaDb::kDHL_1800, true, true},  {ZaDb::kDHL_1021, false, true},
      {ZaDb::kDHL_1024, false, false}, {ZaDb::kDHL_1027, false, false}, {ZaDb::kDHL_1032, false, false},
  };
  for (const Row& row : rows) {
    for (bool roundTrip : {true, false}) {
      for (ZaDb::SaveType type : {ZaDb::kDwg, ZaDb::kDxf, ZaDb::kDxb}) {
        SCOPED_TRACE(std::to_string(int(row.version)) +
                     (type == ZaDb::kDwg ? " DWG" : type == ZaDb::kDxf ? " DXF" : " binary DXF") +
                     (roundTrip ? "" : " without round trips"));
        host.setSAVEROUNDTRIP(roundTrip);
        // The variables stay in the drawing after a save: an earlier
        // save's must not stand in for this one's.
        if (ZaSmartPtr<ZaDbDictionary> vars = hrtVariables(db.get())) {
          vars->upgradeOpen();
          vars->remove(ZaString(L"MSLTSCALE"));
          vars->remove(ZaString(L"XCLIPFRAME"));
        }
        std::string bytes;
        ASSERT_NO_THROW(bytes = hrtSaved(db.get(), {"", type, row.version}));
        const bool msltscale = roundTrip && row.msltscale;
        const bool xclipframe = roundTrip && row.xclipframe;
        EXPECT_EQ(hrtVarText(db.get(), "MSLTSCALE"), msltscale ? "1" : "-");
        EXPECT_EQ(hrtVarText(db.get(), "XCLIPFRAME"), xclipframe ? "2" : "-");
        if (row.version == ZaDb::kDHL_1009) {
          EXPECT_EQ(bytes.find("MSLTSCALE"), std::string::npos);
          continue;
        }
        DwgDrawing again(bytes);
        ASSERT_TRUE(again.db);
        EXPECT_EQ(hrtVarText(again.db.get(), "MSLTSCALE"), msltscale ? "1" : "-");
        EXPECT_EQ(hrtVarText(again.db.get(), "XCLIPFRAME"), xclipframe ? "2" : "-");
        // The variable's value is applied; R2004 and R2007 headers turn an
        // XCLIPFRAME of 2 to 0, which only the variable brings back.
        // Without the variable, files up to R2004 load with linetype
        // scaling off, and so do R2007 files of a maintenance release
        // before 15 (those saved here give 0); later ones keep the
        // drawing's value.
        EXPECT_EQ(again.db->getMSLTSCALE(), msltscale || row.version > ZaDb::kDHL_1021);
        const bool lowBitOnly = row.version == ZaDb::kDHL_1800 || row.version == ZaDb::kDHL_1021;
        EXPECT_EQ(again.db->getXCLIPFRAME(), lowBitOnly && !xclipframe ? 0 : 2);
        // The drawing keeps its own values through every save.
        EXPECT_TRUE(db->getMSLTSCALE());
        EXPECT_EQ(db->getXCLIPFRAME(), 2);
      }
    }
  }
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(nullptr);
}

// Catches the version default of MSLTSCALE missing, set for files that can
// hold the variable, or set by the reads that keep the header as read: R12
// drawing files and recovering reads of R13 to R2000 files (not of R2004
// files, whose loader recovers by itself). R2007 files hold it from
// maintenance release 15 on.
TEST(DbHeaderRoundTrip, LinetypeScalingOffForFilesWithoutIt) {
  HrtScaleRuntime rt;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  host.setSAVEROUNDTRIP(false);
  ZaSmartPtr<ZaDbDatabase> db = hrtNewDrawing();
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&host);
  db->setMSLTSCALE(true);
  struct Row {
    HrtSaveRow save;
    int maint;  // the maintenance release written over the saved one, or -1
    bool recover;
    bool msltscale;
  };
  const Row rows[] = {
      {{"R12 DWG", ZaDb::kDwg, ZaDb::kDHL_1009}, -1, false, true},
      {{"R12 DWG", ZaDb::kDwg, ZaDb::kDHL_1009}, -1, true, true},
      {{"R12 DXF", ZaDb::kDxf, ZaDb::kDHL_1009}, -1, false, false},
      {{"R14 DWG", ZaDb::kDwg, ZaDb::kDHL_1014}, -1, false, false},
      {{"R2000 DWG", ZaDb::kDwg, ZaDb::kDHL_1015}, -1, false, false},
      {{"R2000 DWG", ZaDb::kDwg, ZaDb::kDHL_1015}, -1, true, true},
      {{"R2000 DXF", ZaDb::kDxf, ZaDb::kDHL_1015}, -1, false, false},
      {{"R2004 DWG", ZaDb::kDwg, ZaDb::kDHL_1800}, -1, false, false},
      {{"R2004 DWG", ZaDb::kDwg, ZaDb::kDHL_1800}, -1, true, false},
      {{"R2004 binary DXF", ZaDb::kDxb, ZaDb::kDHL_1800}, -1, false, false},
      {{"R2007 DWG", ZaDb::kDwg, ZaDb::kDHL_1021}, 14, false, false},
      {{"R2007 DWG", ZaDb::kDwg, ZaDb::kDHL_1021}, 15, false, true},
      {{"R2010 DWG", ZaDb::kDwg, ZaDb::kDHL_1024}, -1, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.save.name) + (row.recover ? " recovered" : "") +
                 (row.maint >= 0 ? " release " + std::to_string(row.maint) : ""));
    std::string bytes;
    ASSERT_NO_THROW(bytes = hrtSaved(db.get(), row.save));
    if (row.maint >= 0) bytes[0x0B] = char(row.maint);
    ZaAuditInfo audit;
    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaFlatMemStream> in = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    ASSERT_NO_THROW(zadbReadDrawing(again.get(), in.get(), row.recover ? &audit : nullptr));
    // (R12 drawing files hold no named objects to keep a variable in.)
    if (row.save.version > ZaDb::kDHL_1009) {
      EXPECT_EQ(hrtVarText(again.get(), "MSLTSCALE"), "-");
    }
    EXPECT_EQ(again->getMSLTSCALE(), row.msltscale);
  }
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(nullptr);
}

}  // namespace zatest_ZaDbHeaderRoundTripTest

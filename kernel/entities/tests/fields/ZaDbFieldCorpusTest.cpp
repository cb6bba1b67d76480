// Real drawings: every FIELD and FIELDLIST record reads as its class, not
// as a stand-in, with the counts an independent reading gives (a scan of
// the DXF text here; for DWG files the counts listed with the drawings);
// a DXF write and read back keeps every field whole. Skipped when the
// drawings are absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/objects/ZaDbFieldList.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaHandleTree.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaFdFieldEngine.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbText.h"
#include "runtime/io/ZaMemoryStream.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "database/entity/ZaDbBlockTableRecord.h"

namespace zatest_ZaDbFieldCorpusTest {
namespace fs = std::filesystem;

struct FieldCorpusRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbFieldList> fieldList;
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaFieldValue> fieldValue;
  ScopedRxClass<ZaDbField> field;
  FieldCorpusRuntime() { zadbInitFieldEngine(); }
  ~FieldCorpusRuntime() { zadbUninitFieldEngine(); }
};

/// Real drawings by file name (each name is unique among them).
std::map<std::string, fs::path> realworldFiles() {
  std::map<std::string, fs::path> out;
  const fs::path dir = fs::path(ZA_CORPUS_DIR).parent_path() / "realworld";
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file()) out[it->path().filename().string()] = it->path();
  return out;
}

struct Counts {
  int fields = 0, lists = 0, standIns = 0;
};

Counts countFields(ZaDbDatabase* db) {
  Counts c;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaSmartPtr<ZaDbObject> object = ZaDbObjectId(it.getCurrentObjectId()).openObject(ZaDb::kForRead);
    if (!object) continue;
    if (ZaDbField::cast(object.get())) ++c.fields;
    if (ZaDbFieldList::cast(object.get())) ++c.lists;
    if (auto* standIn = dynamic_cast<ZaDbDwgStandIn*>(object.get()))
      if (standIn->dxfName() == L"FIELD" || standIn->dxfName() == L"FIELDLIST") ++c.standIns;
  }
  return c;
}

/// FIELD and FIELDLIST records of an ASCII DXF file, by a plain scan.
Counts scanDxf(std::istream& in) {
  std::string code, value;
  Counts c;
  auto trim = [](std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s.substr(std::min(s.find_first_not_of(' '), s.size()));
  };
  while (std::getline(in, code) && std::getline(in, value)) {
    if (trim(code) != "0") continue;
    if (trim(value) == "FIELD") ++c.fields;
    if (trim(value) == "FIELDLIST") ++c.lists;
  }
  return c;
}
Counts scanDxf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return scanDxf(in);
}

std::string narrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i) < 128 ? s.getAt(i) : '?');
  return out;
}

/// Code, evaluator, children, object ids, data, cached value and format
/// of every field, keyed by handle.
std::map<std::string, std::string> fieldDump(ZaDbDatabase* db) {
  std::map<std::string, std::string> out;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaDbFieldPtr f = ZaDbField::cast(ZaDbObjectId(it.getCurrentObjectId()).openObject(ZaDb::kForRead).get());
    if (!f) continue;
    const ZaDbFieldImpl* impl = f->fieldImpl();
    std::string d = narrow(impl->evaluatorId) + "|" + narrow(impl->fieldCode) + "|" + narrow(impl->valueText) + "|" +
                    narrow(impl->value.getFormat()) + "|" + narrow(impl->value.format(ZaString(), ZaValue::kForExpression, nullptr)) +
                    "|" + std::to_string(impl->children.size()) + "|" + std::to_string(impl->objectIds.length()) +
                    "|" + std::to_string(impl->data.size()) + "|" + std::to_string(impl->state) + "|" +
                    std::to_string(impl->evalStatus);
    for (const auto& child : impl->children) d += "," + narrow(child.id.getHandle().ascii());
    out[narrow(f->objectId().getHandle().ascii())] = d;
  }
  return out;
}

struct Expected {
  const char* name;
  int fields, lists;
};

TEST(ZaDbFieldCorpus, FieldRecordsReadAsTheirClass) {
  const std::map<std::string, fs::path> files = realworldFiles();
  if (files.empty()) GTEST_SKIP() << "no real drawings";
  // DWG counts from a reading outside this code (listed with the drawings).
  const Expected dwg[] = {{"dynblock_r2018.dwg", 34, -1},
                          {"architectural_-_annotation_scaling_and_multileaders.dwg", 66, -1},
                          {"testDWG2004.dwg", 14, -1},
                          {"testDWG2007.dwg", 14, -1},
                          {"testDWG2010.dwg", 14, -1},
                          {"testDWG-AC1032.dwg", -1, 1},
                          {"testDWG2010_custom_props.dwg", -1, 1}};
  FieldCorpusRuntime rt;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  for (const Expected& e : dwg) {
    auto found = files.find(e.name);
    if (found == files.end()) continue;
    SCOPED_TRACE(e.name);
    DwgDrawing drawing(dwgFileBytes(found->second));
    const Counts c = countFields(drawing.db.get());
    if (e.fields >= 0) {
      EXPECT_EQ(c.fields, e.fields);
    }
    if (e.lists >= 0) {
      EXPECT_EQ(c.lists, e.lists);
    }
    EXPECT_EQ(c.standIns, 0);
  }
  for (const char* name : {"mtext_complex_inline_codes.dxf", "acad_table_simple.dxf", "acad_table_with_blk_ref.dxf"}) {
    auto found = files.find(name);
    if (found == files.end()) continue;
    SCOPED_TRACE(name);
    const Counts scanned = scanDxf(found->second);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    readDrawing(db.get(), dwgFileBytes(found->second));
    const Counts c = countFields(db.get());
    EXPECT_EQ(c.fields, scanned.fields);
    EXPECT_EQ(c.lists, scanned.lists);
  }
  // The R13 drawing keeps one field list (listed with the drawings).
  const fs::path r13 = fs::path(ZA_CORPUS_DIR) / "dwg" / "example_r13.dwg";
  if (fs::exists(r13)) {
    DwgDrawing drawing(dwgFileBytes(r13));
    const Counts c = countFields(drawing.db.get());
    EXPECT_EQ(c.lists, 1);
    EXPECT_EQ(c.standIns, 0);
  }
}

TEST(ZaDbFieldCorpus, DxfRoundTripKeepsEveryField) {
  const std::map<std::string, fs::path> files = realworldFiles();
  auto found = files.find("mtext_complex_inline_codes.dxf");
  if (found == files.end()) GTEST_SKIP() << "no real drawings";
  FieldCorpusRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dwgFileBytes(found->second));
  const auto before = fieldDump(db.get());
  ASSERT_EQ(before.size(), 16u);
  const std::string written = writeBack(db.get(), *loader, ZaDb::kDxf);
  ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
  readDrawing(again.get(), written);
  EXPECT_EQ(fieldDump(again.get()), before);
}

std::vector<std::string> splitBars(const std::string& d) {
  std::vector<std::string> parts(1);
  for (char c : d) {
    if (c == '|') parts.emplace_back();
    else parts.back().push_back(c);
  }
  return parts;
}

/// `after` with the text values that a save before R2018 gives the text
/// field of a multiline attribute taken out where `before` has none: the
/// attribute goes out as single lines showing the field's text, and the
/// read joins them back into the one field, which keeps that text.
std::map<std::string, std::string> withoutGainedTextValues(std::map<std::string, std::string> after,
                                                           const std::map<std::string, std::string>& before) {
  for (auto& [handle, d] : after) {
    auto was = before.find(handle);
    if (was == before.end() || d.rfind("_text|", 0) != 0) continue;
    std::vector<std::string> parts = splitBars(d);
    const std::vector<std::string> old = splitBars(was->second);
    // Value text (2) and formatted value (4), both empty before.
    if (parts.size() != old.size() || parts.size() < 5 || !old[2].empty() || !old[4].empty() || parts[2] != parts[4])
      continue;
    parts[2] = parts[4] = "";
    d = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) d += "|" + parts[i];
  }
  return after;
}

TEST(ZaDbFieldCorpus, DwgRoundTripsKeepEveryField) {
  const std::map<std::string, fs::path> files = realworldFiles();
  if (files.empty()) GTEST_SKIP() << "no real drawings";
  FieldCorpusRuntime rt;
  for (const char* name : {"testDWG2010.dwg", "dynblock_r2018.dwg"}) {
    auto found = files.find(name);
    if (found == files.end()) continue;
    DwgDrawing first(dwgFileBytes(found->second));
    const auto before = fieldDump(first.db.get());
    ASSERT_FALSE(before.empty()) << name;
    for (ZaDb::DwgVersion version : {ZaDb::kDHL_1032, ZaDb::kDHL_1024, ZaDb::kDHL_1021}) {
      SCOPED_TRACE(std::string(name) + " as " + std::to_string(int(version)));
      std::vector<std::uint8_t> out;
      try {
        zadwgSaveAs(first.db.get(), version, out, first.loader(), 7);
      } catch (const ZaError& e) {
        FAIL() << narrow(e.description());
      }
      DwgDrawing second(std::string(out.begin(), out.end()));
      const auto after = fieldDump(second.db.get());
      EXPECT_EQ(version >= ZaDb::kDHL_1032 ? after : withoutGainedTextValues(after, before), before);
    }
  }
}

// A text set with field codes in a drawing keeps a text field with one
// child per code, shows the fields' texts (no evaluator: "----" for a field
// without a cached value), hands its codes back, lists its fields, and
// turns back into plain text; the drawing's field evaluation answers eOk.
TEST(ZaDbFieldCorpus, TextWithFieldCodesInADrawing) {
  const fs::path file = fs::path(ZA_CORPUS_DIR) / "dwg" / "example_2018.dxf";
  if (!fs::exists(file)) GTEST_SKIP() << "no corpus";
  FieldCorpusRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), dwgFileBytes(file));
  ZaSmartPtr<ZaDbText> t(new ZaDbText, kZaRxObjAttach);
  ZaSmartPtr<ZaDbBlockTableRecord> ms = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForWrite).get());
  ms->appendZaDbEntity(t.get());
  t->setTextString(L"Date: %<\\AcVar Date>% Sheet %<\\AcVar Filename>%");
  ASSERT_TRUE(t->hasFields());
  EXPECT_EQ(narrow(t->textString()), "Date: ---- Sheet ----");
  EXPECT_EQ(narrow(t->getTextWithFieldCodes()), "Date: %<\\AcVar Date>% Sheet %<\\AcVar Filename>%");
  ZaDbFieldPtr field = ZaDbField::cast(t->getField(L"TEXT", ZaDb::kForRead).get());
  ASSERT_TRUE(field);
  EXPECT_TRUE(field->isTextField());
  EXPECT_EQ(field->childCount(), 2);
  EXPECT_EQ(field->getChild(0, ZaDb::kForRead)->evaluationStatus(), 4);
  field = nullptr;
  EXPECT_EQ(zadbEvaluateFields(db.get(), 4), eOk);
  EXPECT_EQ(t->convertFieldToText(), eOk);
  EXPECT_FALSE(t->hasFields());
  EXPECT_EQ(narrow(t->textString()), "Date: ---- Sheet ----");
  EXPECT_EQ(zadbEvaluateFields(nullptr, 4), eInvalidInput);
}

// Catches strikethrough codes lost in a save to R2010 (which does not know
// them) or a text field lost with the round-trip record: the text read
// back is whole and keeps its field.
TEST(ZaDbFieldCorpus, StrikethroughTextWithAFieldSurvivesAnR2010Save) {
  const fs::path file = fs::path(ZA_CORPUS_DIR) / "dwg" / "example_2018.dwg";
  if (!fs::exists(file)) GTEST_SKIP() << "no corpus";
  FieldCorpusRuntime rt;
  DwgDrawing first(dwgFileBytes(file));
  ZaDbHandle handle;
  {
    ZaSmartPtr<ZaDbText> t(new ZaDbText, kZaRxObjAttach);
    ZaSmartPtr<ZaDbBlockTableRecord> ms =
        ZaDbBlockTableRecord::cast(first.db->modelSpaceId().openObject(ZaDb::kForWrite).get());
    ms->appendZaDbEntity(t.get());
    t->setTextString(L"%%Kstruck%%k %<\\AcVar Date>%");
    ASSERT_TRUE(t->hasFields());
    handle = t->objectId().getHandle();
  }
  std::vector<std::uint8_t> out;
  try {
    zadwgSaveAs(first.db.get(), ZaDb::kDHL_1024, out, first.loader(), 7);
  } catch (const ZaError& e) {
    FAIL() << narrow(e.description());
  }
  DwgDrawing second(std::string(out.begin(), out.end()));
  const ZaDbObjectId id = second.db->getZaDbObjectId(handle);
  ZaSmartPtr<ZaDbText> back = ZaDbText::cast(id.openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(back);
  EXPECT_EQ(narrow(back->textString()), "%%Kstruck%%k ----");
  EXPECT_TRUE(back->hasFields());
  EXPECT_EQ(narrow(back->getTextWithFieldCodes()), "%%Kstruck%%k %<\\AcVar Date>%");
}

// A save to R2000 without round-trip saving keeps no field and no field
// list (their dictionaries lose them); with round-trip saving the fields
// stay. The texts that showed them keep their text.
TEST(ZaDbFieldCorpus, SavesToR2000) {
  const std::map<std::string, fs::path> files = realworldFiles();
  auto found = files.find("testDWG2010.dwg");
  if (found == files.end()) GTEST_SKIP() << "no real drawings";
  FieldCorpusRuntime rt;
  for (bool roundTrip : {false, true}) {
    SCOPED_TRACE(roundTrip);
    ZaStaticRxObject<ZaDbHostAppServices> host;
    host.setSAVEROUNDTRIP(roundTrip);
    DwgDrawing first(dwgFileBytes(found->second));
    ZaDbDatabaseImpl::getImpl(first.db.get())->setAppServices(&host);
    const Counts before = countFields(first.db.get());
    std::vector<std::uint8_t> out;
    try {
      zadwgSaveAs(first.db.get(), ZaDb::kDHL_1015, out, first.loader(), 7);
    } catch (const ZaError& e) {
      FAIL() << narrow(e.description());
    }
    DwgDrawing second(std::string(out.begin(), out.end()));
    const Counts after = countFields(second.db.get());
    EXPECT_EQ(after.fields, roundTrip ? before.fields : 0);
    EXPECT_EQ(after.lists, roundTrip ? before.lists : 0);
    EXPECT_EQ(after.standIns, 0);
  }
}

// An R14 DXF save without round-trip saving writes no field list, and the
// drawing in memory keeps its one list: the fields put back by the save's
// undo do not list themselves in a new one.
TEST(ZaDbFieldCorpus, R14DxfSaveWithoutRoundTripKeepsOneListInMemory) {
  const std::map<std::string, fs::path> files = realworldFiles();
  auto found = files.find("mtext_complex_inline_codes.dxf");
  if (found == files.end()) GTEST_SKIP() << "no real drawings";
  FieldCorpusRuntime rt;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  host.setSAVEROUNDTRIP(false);
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&host);
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dwgFileBytes(found->second));
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  try {
    zadbWriteDxf(db.get(), loader->contents(), out.get(), ZaDb::kDxf, ZaDb::kDHL_1014, 16);
  } catch (const ZaError& e) {
    FAIL() << narrow(e.description());
  }
  std::string text(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  out->getBytes(text.data(), std::uint32_t(text.size()));
  std::istringstream records(text);
  const Counts written = scanDxf(records);
  EXPECT_EQ(written.lists, 0);
  EXPECT_EQ(written.fields, 0);
  EXPECT_EQ(text.find(narrow(ZaDbFileLiterals::kFieldListKey)), std::string::npos);
  const Counts kept = countFields(db.get());
  EXPECT_EQ(kept.lists, 1);
  EXPECT_EQ(kept.fields, 16);
}

// A dimension text with a field code makes the dimension's field; it moves
// to an MText and back with its children.
TEST(ZaDbFieldCorpus, DimensionTextFieldsMoveToMTextAndBack) {
  const fs::path file = fs::path(ZA_CORPUS_DIR) / "dwg" / "example_2018.dxf";
  if (!fs::exists(file)) GTEST_SKIP() << "no corpus";
  FieldCorpusRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), dwgFileBytes(file));
  // (Registered after the read, which has dimensions of its own.)
  ScopedRxClass<ZaDbDimension> dimension;
  ScopedRxClass<ZaDbAlignedDimension> aligned;
  ZaSmartPtr<ZaDbBlockTableRecord> ms = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbAlignedDimension> d(new ZaDbAlignedDimension, kZaRxObjAttach);
  ms->appendZaDbEntity(d.get());
  try {
    d->setDimensionText(L"<> %<\\AcVar Date>%");
  } catch (const ZaError& e) {
    FAIL() << "set " << narrow(e.description());
  }
  ASSERT_TRUE(d->hasFields());
  ZaSmartPtr<ZaDbMText> m(new ZaDbMText, kZaRxObjAttach);
  ms->appendZaDbEntity(m.get());
  try {
    d->fieldToMText(m);
  } catch (const ZaError& e) {
    FAIL() << "to " << narrow(e.description());
  }
  ASSERT_TRUE(m->hasFields());
  ZaDbFieldPtr moved = ZaDbField::cast(m->getField(L"TEXT", ZaDb::kForRead).get());
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->childCount(), 1);
  moved = nullptr;
  EXPECT_EQ(narrow(m->getTextWithFieldCodes()), "<> %<\\AcVar Date>%");
  EXPECT_EQ(narrow(m->text()), "<> ----");
  d->removeTextField();
  EXPECT_FALSE(d->hasFields());
  d->fieldFromMText(m);
  EXPECT_TRUE(d->hasFields());
  EXPECT_EQ(narrow(d->dimensionText()), "<> ----");
  ZaSmartPtr<ZaDbMText> plain(new ZaDbMText, kZaRxObjAttach);
  EXPECT_THROW(d->fieldFromMText(plain), ZaError);
}
}  // namespace zatest_ZaDbFieldCorpusTest
namespace zatest_ZaDbFieldCorpusTest {
// A DWG read keeps the text that texts with fields hold in the file: their
// closing as they are read is part of the load, not an edit that would take
// the text from fields not read yet. (The texts as the file's own pages
// print them.)
TEST(ZaDbFieldCorpus, DwgReadKeepsTheTextOfTextsWithFields) {
  const std::map<std::string, fs::path> files = realworldFiles();
  auto found = files.find("dynblock_r2018.dwg");
  if (found == files.end()) GTEST_SKIP() << "no real drawings";
  FieldCorpusRuntime rt;
  DwgDrawing drawing(dwgFileBytes(found->second));
  const std::pair<std::uint64_t, const char*> kTexts[] = {
      {0x134, "TEXT CECOLOR: BYLAYER"}, {0x179, "Text at 1:1 scale."}, {0x1C0, "md-annoMATT\\P1:1 scale"}};
  for (const auto& [handle, text] : kTexts) {
    ZaSmartPtr<ZaDbText> t =
        ZaDbText::cast(drawing.db->getZaDbObjectId(ZaDbHandle(handle)).openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(t) << handle;
    EXPECT_TRUE(t->hasFields()) << handle;
    EXPECT_EQ(narrow(t->textString()), text);
  }
}
}  // namespace zatest_ZaDbFieldCorpusTest

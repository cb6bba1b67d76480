// The text style record's vertical, backwards, upside-down, prior size and
// TrueType accessors against the style value they read and write, the
// prior size's input check ahead of the open check, the TrueType font and
// its "ACAD" extended data, erase rules, the audit and the styles handed to
// drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/object/ZaResBuf.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbTextStyleFlagsTest {
/// A host that finds every TrueType font at `path`.
class FontPathHost : public ZaDbHostAppServices {
 public:
  bool ttfFileNameByDescriptor(const ZaTtfDescriptor&, ZaString& fileName) override {
    fileName = path;
    return !path.isEmpty();
  }
  ZaString path;
};

struct StyleRuntime : DrawingRuntimeClasses {
  ZaStaticRxObject<FontPathHost> host;
};

/// A new drawing's record of a new style named `name`, open for write.
ZaSmartPtr<ZaDbTextStyleTableRecord> addStyle(ZaDbDatabase* db, const wchar_t* name) {
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(db->getTextStyleTableId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec = ZaDbTextStyleTableRecord::createObject();
  rec->setName(name);
  table->add(rec.get());
  return rec;
}

/// The "ACAD" extended data after the application name: code and text or
/// number of each item.
std::vector<std::wstring> acadXData(const ZaDbObject* object) {
  std::vector<std::wstring> out;
  ZaSmartPtr<ZaResBuf> rb = object->xData(L"ACAD");
  for (rb = rb ? rb->next() : rb; rb; rb = rb->next())
    out.push_back(std::to_wstring(rb->restype()) + L" " +
                  (rb->restype() == 1071 ? std::to_wstring(rb->getInt32()) : std::wstring(rb->getString().c_str())));
  return out;
}

/// Keeps the value and default text of every printed problem.
class StyleAuditLog : public ZaAuditInfo {
 public:
  std::vector<std::wstring> lines;
  using ZaAuditInfo::printError;
  void printError(const ZaString&, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    lines.push_back(std::wstring(value.c_str()) + L" | " + validation.c_str() + L" | " + fix.c_str());
  }
  void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    printError(ZaString(), value, validation, fix);
  }
};

// Each flag setter changes its flag of the style value only, and the
// getter reads it back.
TEST(ZaDbTextStyleFlags, FlagsOverTheStyleValue) {
  struct Row {
    std::function<void(ZaDbTextStyleTableRecord*, bool)> set;
    std::function<bool(const ZaDbTextStyleTableRecord*)> get;
    std::function<bool(const ZaGiTextStyle&)> stored;
  };
  const Row cases[] = {
      {[](auto* r, bool b) { r->setIsVertical(b); }, [](auto* r) { return r->isVertical(); },
       [](auto& s) { return s.isVertical(); }},
      {[](auto* r, bool b) { r->setIsBackwards(b); }, [](auto* r) { return r->isBackwards(); },
       [](auto& s) { return s.isBackward(); }},
      {[](auto* r, bool b) { r->setIsUpsideDown(b); }, [](auto* r) { return r->isUpsideDown(); },
       [](auto& s) { return s.isUpsideDown(); }},
  };
  StyleRuntime rt;
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaSmartPtr<ZaDbTextStyleTableRecord> rec = ZaDbTextStyleTableRecord::createObject();
    EXPECT_FALSE(c.get(rec.get()));
    c.set(rec.get(), true);
    const ZaGiTextStyle& style = rec->styleImpl()->m_style;
    EXPECT_TRUE(c.get(rec.get()));
    EXPECT_TRUE(c.stored(style));
    EXPECT_EQ(int(style.isVertical()) + int(style.isBackward()) + int(style.isUpsideDown()), 1);
    c.set(rec.get(), false);
    EXPECT_FALSE(c.stored(style));
  }
}

// Vertical text is also record flag 4.
TEST(ZaDbTextStyleFlags, VerticalKeepsTheRecordFlag) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec = ZaDbTextStyleTableRecord::createObject();
  rec->setIsVertical(true);
  EXPECT_TRUE(rec->styleImpl()->testFlag(4));
  rec->setIsVertical(false);
  EXPECT_FALSE(rec->styleImpl()->testFlag(4));
}

// The prior size: 0.2 when new; a value not above 0 is refused before the
// record is asked to be writable, and leaves the size as it was.
TEST(ZaDbTextStyleFlags, PriorSize) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec = ZaDbTextStyleTableRecord::createObject();
  db->addZaDbObject(rec.get());
  EXPECT_EQ(rec->priorSize(), 0.2);
  rec->setPriorSize(3.5);
  EXPECT_EQ(rec->styleImpl()->m_priorSize, 3.5);
  ZaDbSystemInternals::getImpl(rec.get())->setOpenMode(ZaDb::kNotOpen);
  const double refused[] = {0.0, -1.0, std::nan("")};
  for (const double& size : refused) {
    SCOPED_TRACE(tableRow(refused, size));
    EXPECT_EQ(thrownCode([&] { rec->setPriorSize(size); }), eInvalidInput);
  }
  EXPECT_EQ(thrownCode([&] { rec->setPriorSize(1.0); }), eNotOpenForWrite);
  EXPECT_EQ(thrownCode([&] { rec->priorSize(); }), eNotOpenForRead);
  ZaDbSystemInternals::getImpl(rec.get())->setOpenMode(ZaDb::kForWrite);
  EXPECT_EQ(rec->priorSize(), 3.5);
}

// The TrueType description comes from the style's descriptor.
TEST(ZaDbTextStyleFlags, FontReadsTheDescriptor) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec = ZaDbTextStyleTableRecord::createObject();
  rec->styleImpl()->m_style.setFont(L"Arial", true, false, 161, 34);
  ZaString typeface;
  bool bold = false;
  bool italic = true;
  int charset = 0;
  int pitchAndFamily = 0;
  rec->font(typeface, bold, italic, charset, pitchAndFamily);
  EXPECT_EQ(typeface, ZaString(L"Arial"));
  EXPECT_TRUE(bold);
  EXPECT_FALSE(italic);
  EXPECT_EQ(charset, 161);
  EXPECT_EQ(pitchAndFamily, 34);
}

// setFont keeps only the file name of the host's answer, whichever slash
// ends the folders, stores the flags word and writes the "ACAD" extended
// data; setFileName afterwards empties the description and removes it.
TEST(ZaDbTextStyleFlags, TrueTypeFontAndItsExtendedData) {
  struct Row {
    const wchar_t* hostPath;
    const wchar_t* stored;
  };
  const Row cases[] = {{L"/usr/share/fonts/arial.ttf", L"arial.ttf"},
                       {L"C:\\Windows\\Fonts\\arial.ttf", L"arial.ttf"},
                       {L"C:\\fonts/sub\\arial.ttf", L"arial.ttf"},
                       {L"fonts\\deep/arial.ttf", L"arial.ttf"},
                       {L"arial.ttf", L"arial.ttf"},
                       {L"", L""}};
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    rt.host.path = c.hostPath;
    ZaSmartPtr<ZaDbTextStyleTableRecord> rec = addStyle(db.get(), L"Notes");
    rec->setFont(L"Arial", true, false, 0, 34);
    EXPECT_EQ(rec->fileName(), ZaString(c.stored));
    EXPECT_EQ(rec->styleImpl()->m_style.ttfdescriptor().getTtfFlags(), 0x02000022u);
    EXPECT_EQ(acadXData(rec.get()), (std::vector<std::wstring>{L"1000 Arial", L"1071 33554466"}));
    rec->setFileName(L"txt");
    EXPECT_TRUE(rec->styleImpl()->m_style.ttfdescriptor().typeface().isEmpty());
    EXPECT_EQ(rec->styleImpl()->m_style.ttfdescriptor().getTtfFlags(), 0u);
    EXPECT_FALSE(rec->hasXData(L"ACAD"));
    rec->erase();
  }
  // Outside a drawing no host is asked: the description has no file.
  rt.host.path = L"/fonts/arial.ttf";
  ZaSmartPtr<ZaDbTextStyleTableRecord> loose = ZaDbTextStyleTableRecord::createObject();
  loose->setFont(L"Arial", false, true, 161, 0);
  EXPECT_TRUE(loose->fileName().isEmpty());
  EXPECT_EQ(loose->styleImpl()->m_style.ttfdescriptor().getTtfFlags(), 0x0100A100u);
}

// Extended data given to a style without typeface brings the TrueType
// description in (a later item of one code wins); a style that has a
// typeface keeps it.
TEST(ZaDbTextStyleFlags, ExtendedDataGivesTheDescription) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec = addStyle(db.get(), L"Notes");
  auto chain = [](const wchar_t* first, const wchar_t* second, std::int32_t flags) {
    ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
    head->setString(L"ACAD");
    ZaSmartPtr<ZaResBuf> rb = head->setNext(ZaResBuf::newRb(1000).get());
    rb->setString(first);
    rb = rb->setNext(ZaResBuf::newRb(1000).get());
    rb->setString(second);
    rb->setNext(ZaResBuf::newRb(1071).get())->setInt32(flags);
    return head;
  };
  rec->setXData(chain(L"Old", L"Verdana", 0x01000000).get());
  ZaString typeface;
  bool bold = true, italic = false;
  int charset = -1, pitch = -1;
  rec->font(typeface, bold, italic, charset, pitch);
  EXPECT_EQ(typeface, ZaString(L"Verdana"));
  EXPECT_FALSE(bold);
  EXPECT_TRUE(italic);
  rec->setXData(chain(L"Tahoma", L"Tahoma", 0).get());
  rec->font(typeface, bold, italic, charset, pitch);
  EXPECT_EQ(typeface, ZaString(L"Verdana"));
}

// The drawing's standard style and the current one refuse to be erased
// and stay as they were; any other style erases.
TEST(ZaDbTextStyleFlags, StandardAndCurrentStylesStay) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  ZaSmartPtr<ZaDbTextStyleTableRecord> current = addStyle(db.get(), L"Current");
  ZaSmartPtr<ZaDbTextStyleTableRecord> other = addStyle(db.get(), L"Other");
  impl->setTEXTSTYLE(current->objectId());
  ZaSmartPtr<ZaDbObject> standard = ZaDbSymUtil::textStyleStandardId(db.get()).safeOpenObject(ZaDb::kForWrite);
  EXPECT_EQ(standard->erase(), eCannotBeErasedByCaller);
  EXPECT_FALSE(standard->isErased());
  EXPECT_EQ(current->erase(), eCannotBeErasedByCaller);
  EXPECT_FALSE(current->isErased());
  EXPECT_EQ(other->erase(), eOk);
}

// Each audited value: the report texts, the repair only when fixing, and
// values on the edge that raise nothing.
TEST(ZaDbTextStyleFlags, AuditReportsAndRepairs) {
  struct Row {
    ZaDb::MeasurementValue measurement;
    double prior, width, size;
    std::vector<std::wstring> lines;
    double fixedPrior, fixedWidth, fixedSize;
  };
  const Row cases[] = {
      {ZaDb::kMetric, 0.0, 1.0, 0.0, {L"Last height 0 | Not >0 | Set to 2.5"}, 2.5, 1.0, 0.0},
      {ZaDb::kEnglish, -1.0, 1.0, 0.0, {L"Last height -1 | Not >0 | Set to 0.2"}, 0.2, 1.0, 0.0},
      {ZaDb::kEnglish, 1.0, 0.005, 0.0, {L"Scale factor 0.005 not in range | Not 0.01..100 | Set to 1"}, 1.0, 1.0, 0.0},
      {ZaDb::kEnglish, 1.0, 150.0, 0.0, {L"Scale factor 150 not in range | Not 0.01..100 | Set to 1"}, 1.0, 1.0, 0.0},
      {ZaDb::kEnglish, 1.0, 1.0, -1.0, {L"Text size -1 not in range | Not >=0 | Set to 0"}, 1.0, 1.0, 0.0},
      {ZaDb::kEnglish, 1.0, 1.0, 1e-11, {L"Text size 1e-11 not in range | Not >=0 | Set to 0"}, 1.0, 1.0, 0.0},
      {ZaDb::kEnglish, 1.0, 0.01, 0.0, {}, 1.0, 0.01, 0.0},
      {ZaDb::kEnglish, 1.0, 100.0, 2.0, {}, 1.0, 100.0, 2.0},
  };
  StyleRuntime rt;
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, c.measurement);
    ZaSmartPtr<ZaDbTextStyleTableRecord> rec = addStyle(db.get(), L"Checked");
    ZaDbTextStyleTableRecordImpl* impl = rec->styleImpl();
    for (bool fix : {false, true}) {
      impl->m_priorSize = c.prior;
      impl->m_style.setXScale(c.width);
      impl->m_style.setTextSize(c.size);
      StyleAuditLog log;
      log.setFixErrors(fix);
      impl->audit(&log);
      EXPECT_EQ(log.lines, c.lines);
      EXPECT_EQ(log.numErrors(), int(c.lines.size()));
      EXPECT_EQ(log.numFixes(), fix ? int(c.lines.size()) : 0);
      EXPECT_EQ(impl->m_priorSize, fix ? c.fixedPrior : c.prior);
      EXPECT_EQ(impl->m_style.xScale(), fix ? c.fixedWidth : c.width);
      EXPECT_EQ(impl->m_style.textSize(), fix ? c.fixedSize : c.size);
    }
  }
}

// Generation flags keep only bits 2 and 4; the style handed to drawing
// carries the record's name; ids that open no text style give a default
// style or leave the caller's as it is.
TEST(ZaDbTextStyleFlags, GenerationFlagsAndStylesForDrawing) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec = addStyle(db.get(), L"Mirrored");
  ZaDbTextStyleTableRecordImpl* impl = rec->styleImpl();
  const int flags[][2] = {{1, 0}, {2, 2}, {4, 4}, {7, 6}, {0xF9, 0}};
  for (const auto& f : flags) {
    SCOPED_TRACE(tableRow(flags, f));
    impl->setGenerationFlags(f[0]);
    EXPECT_EQ(impl->getGenerationFlags(), f[1]);
  }
  impl->setGenerationFlags(2);
  const ZaGiTextStyle drawn = giTextStyleFromDb(rec->objectId());
  EXPECT_EQ(drawn.styleName(), ZaString(L"Mirrored"));
  EXPECT_TRUE(drawn.isBackward());
  EXPECT_TRUE(giTextStyleFromDb(ZaDbObjectId()).styleName().isEmpty());
  ZaGiTextStyle kept;
  kept.setStyleName(L"Mine");
  giFromDbTextStyle(db->getLayerTableId(), kept);
  EXPECT_EQ(kept.styleName(), ZaString(L"Mine"));
}

// A shape file needs no name of its own in its table; named styles do.
TEST(ZaDbTextStyleFlags, ShapeFilesNeedNoUniqueName) {
  StyleRuntime rt;
  ZaDbTextStyleTableImpl impl;
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec = ZaDbTextStyleTableRecord::createObject();
  EXPECT_TRUE(impl.needNameUnicity(rec.get()));
  rec->setIsShapeFile(true);
  EXPECT_FALSE(impl.needNameUnicity(rec.get()));
  EXPECT_TRUE(impl.needNameUnicity(nullptr));
  EXPECT_EQ(impl.getEntryDxfName(), ZaString(L"STYLE"));
}
}  // namespace zatest_ZaDbTextStyleFlagsTest

namespace zatest_ZaDbTextStyleFlagsTest {
/// A shape-file record of `file` (no name) added to the drawing's table.
ZaDbObjectId addShapeFile(ZaDbDatabase* db, const wchar_t* file) {
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(db->getTextStyleTableId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec = ZaDbTextStyleTableRecord::createObject();
  rec->setIsShapeFile(true);
  rec->setFileName(file);
  return table->add(rec.get());
}

// Shape files go in without a name, told apart by their file name (case
// counts); a repeated file name is refused with the record that has it,
// and an erased one no longer counts. Named styles keep the name rules.
TEST(ZaDbTextStyleFlags, ShapeFilesAreAddedByFileName) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId first = addShapeFile(db.get(), L"ltypeshp.shx");
  EXPECT_FALSE(first.isNull());
  EXPECT_FALSE(addShapeFile(db.get(), L"other.shx").isNull());
  EXPECT_FALSE(addShapeFile(db.get(), L"LTYPESHP.shx").isNull());
  try {
    addShapeFile(db.get(), L"ltypeshp.shx");
    ADD_FAILURE() << "a repeated shape file was taken";
  } catch (const ZaError_DuplicateRecordName& e) {
    EXPECT_EQ(e.existingRecordId(), first);
  }
  first.safeOpenObject(ZaDb::kForWrite)->erase();
  EXPECT_FALSE(addShapeFile(db.get(), L"ltypeshp.shx").isNull());
  int shapes = 0;
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(db->getTextStyleTableId().safeOpenObject(ZaDb::kForWrite).get());
  for (ZaSmartPtr<ZaDbSymbolTableRecord> rec : table->records())
    if (ZaDbTextStyleTableRecord::cast(rec.get())->isShapeFile()) ++shapes;
  EXPECT_EQ(shapes, 3);
  ZaSmartPtr<ZaDbTextStyleTableRecord> unnamed = ZaDbTextStyleTableRecord::createObject();
  EXPECT_THROW(table->add(unnamed.get()), ZaError);
  ZaSmartPtr<ZaDbSymbolTableRecord> layer = ZaDbLayerTableRecord::createObject();
  EXPECT_THROW(table->add(layer.get()), ZaError);
  // Names of the named styles are still found as before.
  EXPECT_FALSE(table->getAt(L"Standard").isNull());
}
}  // namespace zatest_ZaDbTextStyleFlagsTest

namespace zatest_ZaDbTextStyleFlagsTest {
// Catches an audit that renames a shape file for its empty name (or finds
// fault with its table for it), a shape file's name written to DXF, a
// leading "*" let through on a text style, and a shape file of an absent
// reference kept after a DXF read.
TEST(ZaDbTextStyleFlags, ShapeFileNames) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId shape = addShapeFile(db.get(), L"ltypeshp.shx");
  StyleAuditLog log;
  log.setFixErrors(true);
  ZaDbSymbolTable::cast(db->getTextStyleTableId().safeOpenObject(ZaDb::kForWrite).get())
      ->tableImpl()
      ->audit(&log);
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec = ZaDbTextStyleTableRecord::cast(shape.safeOpenObject(ZaDb::kForWrite).get());
  EXPECT_EQ(rec->getName(), ZaString());
  for (const std::wstring& line : log.lines) EXPECT_EQ(line.find(L"Record name"), std::wstring::npos) << line;
  EXPECT_EQ(rec->styleImpl()->verifyName(L"*X", true), -1);
  rec->setName(L"XR|SHAPE");
  EXPECT_EQ(rec->getDxfName(), ZaString());

  ZaSmartPtr<ZaDbTextStyleTableRecord> named = addStyle(db.get(), L"Notes");
  EXPECT_EQ(named->styleImpl()->verifyName(L"*X", true), 0);
  EXPECT_EQ(named->getDxfName(), ZaString(L"Notes"));

  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  named->setName(L"XR|NOTES");
  named->styleImpl()->adjustXrefDependenceFromDXF(blocks.get());
  EXPECT_FALSE(named->isErased());
  rec->styleImpl()->adjustXrefDependenceFromDXF(blocks.get());
  // A record new in this session leaves the drawing as it is erased.
  EXPECT_TRUE(rec->objectId().isNull() || shape.isErased());
}
}  // namespace zatest_ZaDbTextStyleFlagsTest

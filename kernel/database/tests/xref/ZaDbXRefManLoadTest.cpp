// Loading, unloading and detaching references of a host whose services
// find and read the referenced drawings from a set the test makes: the
// cycle warning, the overlay switch, and undo of load, unload and detach.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbMTextPropertiesPE.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "database/viewport/ZaDbXrefObjectId.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/xref/ZaDbXRefMan.h"
#include "database/xref/ZaDbXRefManExt.h"
#include "database/xref/ZaDbTextStyleFileDependency.h"
#include "database/xref/ZaDbXrefGraph.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbXRefManLoadTest {

/// Host services whose file search knows the drawings of `files` by name
/// and whose reads give them; warnings are collected, one a line.
class FileHost : public ZaDbHostAppServices {
 public:
  using ZaDbHostAppServices::readFile;
  using ZaDbHostAppServices::warning;
  ZaString findFile(const ZaString& name, ZaRxObject*, FindFileHint) override {
    return files.count(name.c_str()) ? name : ZaString();
  }
  ZaSmartPtr<ZaDbDatabase> readFile(const ZaString& path, bool, bool, std::uint32_t, const ZaString&) override {
    auto it = files.find(path.c_str());
    if (it == files.end()) throw ZaError(eCantOpenFile);
    return it->second;
  }
  void warning(const ZaString& message) override { warnings += std::wstring(message.c_str()) + L"\n"; }

  std::map<std::wstring, ZaSmartPtr<ZaDbDatabase>> files;
  std::wstring warnings;
};

/// A single-line text as the entities give it, registered under the text
/// class's name: what the placeholder of a missing reference sets.
class PlaceholderText : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(PlaceholderText);
  ZaString value;
  ZaDbObjectId style;
  double height = 0;
};
ZaRxObjectPtr makePlaceholderText() { return ZaRxObjectPtr(new PlaceholderText, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(PlaceholderText, ZaDbEntity, ZaDbFileLiterals::kTextClassName, makePlaceholderText)

class PlaceholderTextProperties : public ZaDbMTextPropertiesPE {
 public:
  static PlaceholderText& of(ZaDbEntity* e) { return *dynamic_cast<PlaceholderText*>(e); }
  static const PlaceholderText& of(const ZaDbEntity* e) { return *dynamic_cast<const PlaceholderText*>(e); }
  ZaDbObjectId textStyle(const ZaDbEntity* e) const override { return of(e).style; }
  void setTextStyle(ZaDbEntity* e, const ZaDbObjectId& style) const override { of(e).style = style; }
  double textHeight(const ZaDbEntity* e) const override { return of(e).height; }
  void setTextHeight(ZaDbEntity* e, double height) const override { of(e).height = height; }
  ZaString contents(const ZaDbEntity* e) const override { return of(e).value; }
  void setContents(ZaDbEntity* e, const ZaString& text) const override { of(e).value = text; }
};

/// The text class with its properties attached, for one test.
struct PlaceholderClasses {
  ScopedRxClass<ZaDbMTextPropertiesPE> base;
  ScopedRxClass<PlaceholderText> text;
  ZaStaticRxObject<PlaceholderTextProperties> properties;
  PlaceholderClasses() { PlaceholderText::desc()->addX(ZaDbMTextPropertiesPE::desc(), &properties); }
  ~PlaceholderClasses() { PlaceholderText::desc()->delX(ZaDbMTextPropertiesPE::desc()); }
};

/// A host with the reference block REF to "ref.dwg", a drawing with the
/// layer WALLS and a line on it.
struct LoadFixture : zatest_sysvar_support::SysVarRuntime {
  ScopedRxClass<ZaDbIdMapping> mappingClass;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImplClass;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ScopedRxClass<ZaDbGraphNode> node;
  ScopedRxClass<ZaDbXrefGraphNode> xrefNode;
  ScopedRxClass<EntTestLine> lineClass;
  ScopedRxClass<ZaDbBlockReference> referenceClass;
  ZaStaticRxObject<FileHost> files;
  ZaSmartPtr<ZaDbDatabase> db = files.createDatabase(true);
  ZaSmartPtr<ZaDbDatabase> xref = files.createDatabase(true);
  ZaDbObjectId block;

  template <class T>
  ZaSmartPtr<T> open(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
    return T::cast(id.safeOpenObject(mode).get());
  }
  ZaDbObjectId addLayer(ZaDbDatabase* into, const wchar_t* name) {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(ZaString(name));
    return open<ZaDbSymbolTable>(into->getLayerTableId(), ZaDb::kForWrite)->add(layer.get());
  }
  /// A reference block of the drawing, inserted once into its model space.
  ZaDbObjectId reference(ZaDbDatabase* into, const wchar_t* path, const wchar_t* name) {
    const ZaDbObjectId id = ZaDbXRefManExt::addNewXRefDefBlock(into, ZaString(path), ZaString(name), false)->objectId();
    ZaSmartPtr<ZaDbBlockReference> insert(new ZaDbBlockReference, kZaRxObjAttach);
    insert->setDatabaseDefaults(into);
    insert->setBlockTableRecord(id);
    open<ZaDbBlockTableRecord>(into->modelSpaceId(), ZaDb::kForWrite)->appendZaDbEntity(insert.get());
    return id;
  }
  ZaDbObjectId walls;
  LoadFixture() {
    walls = addLayer(xref.get(), L"WALLS");
    ZaSmartPtr<EntTestLine> line(new EntTestLine, kZaRxObjAttach);
    line->setDatabaseDefaults(xref.get());
    line->setLayer(walls);
    open<ZaDbBlockTableRecord>(xref->modelSpaceId(), ZaDb::kForWrite)->appendZaDbEntity(line.get());
    files.files[L"ref.dwg"] = xref;
    block = reference(db.get(), L"ref.dwg", L"REF");
  }
  ZaResult load() { return ZaDbXRefMan::load(open<ZaDbBlockTableRecord>(block, ZaDb::kForWrite).get()); }
  ZaDbDatabase* attached() { return open<ZaDbBlockTableRecord>(block)->xrefDatabase(); }
};

// A referenced drawing that references the host's block again is loaded
// with the cycle cut and the warning naming both ends.
TEST(ZaDbXRefManLoad, CycleIsCutWithWarning) {
  LoadFixture f;
  f.reference(f.xref.get(), L"ref.dwg", L"REF");
  ASSERT_EQ(f.load(), eOk);
  EXPECT_EQ(f.attached(), f.xref.get());
  EXPECT_FALSE(f.db->layerIdOf(ZaString(L"REF|WALLS")).isNull());
  EXPECT_EQ(f.files.warnings, L"Breaking circular reference from \"REF\" to \"REF\"\n");
}

// The overlay switch sets the flag it is given and nothing else; an
// ordinary block is refused.
TEST(ZaDbXRefManLoad, SetOverlaid) {
  LoadFixture f;
  ASSERT_EQ(f.load(), eOk);
  for (bool overlaid : {true, true, false}) {
    ZaDbXRefMan::setOverlaid(f.open<ZaDbBlockTableRecord>(f.block, ZaDb::kForWrite).get(), overlaid);
    auto record = f.open<ZaDbBlockTableRecord>(f.block);
    EXPECT_EQ(record->isFromOverlayReference(), overlaid);
    EXPECT_TRUE(record->isFromExternalReference());
    EXPECT_EQ(record->xrefDatabase(), f.xref.get());
  }
  ZaSmartPtr<ZaDbBlockTableRecord> plain = ZaDbBlockTableRecord::createObject();
  plain->setName(ZaString(L"PLAIN"));
  f.open<ZaDbSymbolTable>(f.db->getBlockTableId(), ZaDb::kForWrite)->add(plain.get());
  EXPECT_EQ(thrownCode([&] { ZaDbXRefMan::setOverlaid(plain.get(), true); }), eNotXrefBlock);
  EXPECT_FALSE(plain->isFromOverlayReference());
}

// Undo of a load leaves the block as it was before (no drawing, not
// resolved), and redo attaches the same drawing again; undo of an unload
// attaches it again.
TEST(ZaDbXRefManLoad, UndoOfLoadAndUnload) {
  LoadFixture f;
  f.db->disableUndoRecording(false);
  f.db->startUndoRecord();
  ASSERT_EQ(f.load(), eOk);
  ASSERT_EQ(f.attached(), f.xref.get());
  f.db->undo();
  EXPECT_EQ(f.attached(), nullptr);
  EXPECT_FALSE(f.open<ZaDbBlockTableRecord>(f.block)->blockImpl()->isXrefResolved());
  f.db->redo();
  EXPECT_EQ(f.attached(), f.xref.get());

  f.db->startUndoRecord();
  ZaDbXRefMan::unload(f.open<ZaDbBlockTableRecord>(f.block, ZaDb::kForWrite).get());
  ASSERT_TRUE(f.open<ZaDbBlockTableRecord>(f.block)->isUnloaded());
  f.db->undo();
  EXPECT_EQ(f.attached(), f.xref.get());
  EXPECT_FALSE(f.open<ZaDbBlockTableRecord>(f.block)->isUnloaded());
}

// Undo of a detach brings the block, its insert and its drawing back.
TEST(ZaDbXRefManLoad, UndoOfDetach) {
  LoadFixture f;
  ASSERT_EQ(f.load(), eOk);
  f.db->disableUndoRecording(false);
  f.db->startUndoRecord();
  ASSERT_EQ(ZaDbXRefMan::detach(f.open<ZaDbBlockTableRecord>(f.block, ZaDb::kForWrite).get()), eOk);
  ASSERT_TRUE(f.block.isErased());
  EXPECT_TRUE(f.db->layerIdOf(ZaString(L"REF|WALLS")).isNull());
  f.db->undo();
  EXPECT_FALSE(f.block.isErased());
  EXPECT_EQ(f.attached(), f.xref.get());
  EXPECT_FALSE(f.db->layerIdOf(ZaString(L"REF|WALLS")).isNull());
  int inserts = 0;
  for (auto it = f.open<ZaDbBlockTableRecord>(f.db->modelSpaceId())->newIterator(); !it->done(); it->step())
    if (auto insert = ZaDbBlockReference::cast(it->entity(ZaDb::kForRead).get()))
      inserts += insert->blockTableRecord() == f.block;
  EXPECT_EQ(inserts, 1);
}

// While reference editing runs (a long transaction is current) the
// references stay as they are: each operation is refused.
TEST(ZaDbXRefManLoad, RefusedDuringLongTransaction) {
  LoadFixture f;
  ASSERT_EQ(f.load(), eOk);
  zadbSetLongTransactionForDatabase(f.db.get(), f.db->modelSpaceId());
  auto block = [&] { return f.open<ZaDbBlockTableRecord>(f.block, ZaDb::kForWrite); };
  EXPECT_EQ(thrownCode([&] { ZaDbXRefMan::unload(block().get()); }), eTransactionIsActive);
  EXPECT_EQ(ZaDbXRefMan::detach(block().get()), eTransactionIsActive);
  EXPECT_EQ(ZaDbXRefMan::bind(block().get(), false), eTransactionIsActive);
  EXPECT_EQ(f.attached(), f.xref.get());
  EXPECT_FALSE(f.block.isErased());
  zadbSetLongTransactionForDatabase(f.db.get(), ZaDbObjectId());
  ZaDbXRefMan::unload(block().get());
  zadbSetLongTransactionForDatabase(f.db.get(), f.db->modelSpaceId());
  EXPECT_EQ(f.load(), eTransactionIsActive);
  EXPECT_TRUE(f.open<ZaDbBlockTableRecord>(f.block)->isUnloaded());
}

// The host's copies of the referenced drawing's blocks mirror the drawing
// as the last load read it: unload and detach erase them, a load makes
// them anew.
TEST(ZaDbXRefManLoad, BlockCopiesFollowTheLoad) {
  for (bool visretain : {true, false}) {
    LoadFixture f;
    ZaDbDatabaseImpl::getImpl(f.db.get())->setVISRETAIN(visretain);
    ZaSmartPtr<ZaDbBlockTableRecord> door = ZaDbBlockTableRecord::createObject();
    door->setName(ZaString(L"DOOR"));
    f.open<ZaDbSymbolTable>(f.xref->getBlockTableId(), ZaDb::kForWrite)->add(door.get());
    door = nullptr;
    auto copy = [&] { return f.db->blockIdOf(ZaString(L"REF|DOOR")); };
    ASSERT_EQ(f.load(), eOk);
    const ZaDbObjectId first = copy();
    ASSERT_FALSE(first.isNull());
    ZaDbXRefMan::unload(f.open<ZaDbBlockTableRecord>(f.block, ZaDb::kForWrite).get());
    EXPECT_TRUE(first.isErased()) << visretain;
    EXPECT_TRUE(copy().isNull());
    ASSERT_EQ(f.load(), eOk);
    const ZaDbObjectId second = copy();
    ASSERT_FALSE(second.isNull());
    EXPECT_FALSE(second.isErased());
    ASSERT_EQ(ZaDbXRefMan::detach(f.open<ZaDbBlockTableRecord>(f.block, ZaDb::kForWrite).get()), eOk);
    EXPECT_TRUE(second.isErased());
  }
}

// An id inside the reference resolves through the referenced drawing: a
// block never processed is loaded for it; an unloaded one or one whose
// file is missing gives null; handle 0 is the id itself.
TEST(ZaDbXRefManLoad, XrefObjectIdResolves) {
  LoadFixture f;
  const ZaDbHandle handle = f.walls.getNonForwardedHandle();
  const ZaDbXrefObjectId inside(f.block, handle);
  EXPECT_EQ(inside.resolveObjectId(), f.walls);
  EXPECT_EQ(f.attached(), f.xref.get());
  EXPECT_EQ(ZaDbXrefObjectId(f.block).resolveObjectId(), f.block);
  ZaDbXRefMan::unload(f.open<ZaDbBlockTableRecord>(f.block, ZaDb::kForWrite).get());
  EXPECT_TRUE(inside.resolveObjectId().isNull());
  EXPECT_EQ(f.attached(), nullptr);

  const ZaDbObjectId missing = f.reference(f.db.get(), L"missing.dwg", L"MISSING");
  EXPECT_TRUE(ZaDbXrefObjectId(missing, handle).resolveObjectId().isNull());
  EXPECT_TRUE(f.open<ZaDbBlockTableRecord>(missing)->blockImpl()->isXrefFileNotFound());
  EXPECT_TRUE(ZaDbXrefObjectId(missing, handle).resolveObjectId().isNull());
}

// A reference never processed loads its drawing when its insert is first
// drawn, and the drawing's line is drawn through it; an unloaded one stays
// unloaded and draws nothing of the drawing. Catches a page that shows
// nothing where a reference stands unless a load ran before.
TEST(ZaDbXRefManLoad, DrawingLoadsOnDemand) {
  for (bool unloaded : {false, true}) {
    LoadFixture f;
    if (unloaded) {
      ASSERT_EQ(f.load(), eOk);
      ZaDbXRefMan::unload(f.open<ZaDbBlockTableRecord>(f.block, ZaDb::kForWrite).get());
    }
    ZaSmartPtr<ZaDbEntity> insert;
    for (auto it = f.open<ZaDbBlockTableRecord>(f.db->modelSpaceId())->newIterator(); !it->done(); it->step())
      insert = it->entity(ZaDb::kForRead);
    ASSERT_TRUE(insert);
    GiDrawRecorder recorder;
    recorder.drawTop(insert.get());
    EXPECT_EQ(f.attached(), unloaded ? nullptr : f.xref.get()) << unloaded;
    std::size_t lines = 0;
    for (const std::string& line : recorder.log) lines += line.find("EntTestLine") != std::string::npos;
    EXPECT_EQ(lines, unloaded ? 0u : 1u) << unloaded;
  }
}

// The block record drawn by itself (as a layout is drawn) loads too.
TEST(ZaDbXRefManLoad, BlockDrawLoadsOnDemand) {
  LoadFixture f;
  GiDrawRecorder recorder;
  recorder.drawTop(f.open<ZaDbBlockTableRecord>(f.block).get());
  EXPECT_EQ(f.attached(), f.xref.get());
  EXPECT_EQ(ZaDbBlockTableRecordImpl::verifyBlock(f.open<ZaDbBlockTableRecord>(f.db->modelSpaceId()).get()), eOk);
}

// A reference whose file is not found holds one text instead of its former
// entities: "Xref " and the path searched for (the block's name when it
// has none), in the host's current style at its prior size (1 when that is
// 0). Unresolved stays as it was; once the file is there a load clears the
// mark and attaches it.
TEST(ZaDbXRefManLoad, MissingFilePlaceholder) {
  struct Case {
    const wchar_t* path;
    double priorSize;
    const wchar_t* text;
    double height;
  };
  for (const Case& c : {Case{L"gone.dwg", 2.5, L"Xref gone.dwg", 2.5}, Case{L"", 0.0, L"Xref MISSING", 1.0}}) {
    SCOPED_TRACE(testing::Message() << std::wstring(c.text));
    LoadFixture f;
    PlaceholderClasses classes;
    const ZaDbObjectId style = f.db->getTextStyleStandardId();
    // Stored as a file may give it: the setter refuses 0.
    f.open<ZaDbTextStyleTableRecord>(style, ZaDb::kForWrite)->styleImpl()->m_priorSize = c.priorSize;
    const ZaDbObjectId missing = f.reference(f.db.get(), c.path, L"MISSING");
    ZaSmartPtr<EntTestLine> former(new EntTestLine, kZaRxObjAttach);
    former->setDatabaseDefaults(f.db.get());
    const ZaDbObjectId formerId = f.open<ZaDbBlockTableRecord>(missing, ZaDb::kForWrite)->appendZaDbEntity(former.get());
    former = nullptr;
    ASSERT_EQ(ZaDbXRefMan::load(f.open<ZaDbBlockTableRecord>(missing, ZaDb::kForWrite).get()), eFileNotFound);

    auto block = f.open<ZaDbBlockTableRecord>(missing);
    EXPECT_TRUE(block->blockImpl()->isXrefFileNotFound());
    EXPECT_FALSE(block->blockImpl()->isXrefUnresolved());
    EXPECT_TRUE(formerId.isErased());
    std::vector<ZaSmartPtr<ZaDbEntity>> held;
    for (auto it = block->newIterator(); !it->done(); it->step()) held.push_back(it->entity(ZaDb::kForRead));
    ASSERT_EQ(held.size(), 1u);
    auto* text = dynamic_cast<PlaceholderText*>(held[0].get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->value, ZaString(c.text));
    EXPECT_EQ(text->style, style);
    EXPECT_EQ(text->height, c.height);
    block = nullptr;

    f.files.files[c.path[0] ? c.path : L"MISSING"] = f.xref;
    ASSERT_EQ(ZaDbXRefMan::load(f.open<ZaDbBlockTableRecord>(missing, ZaDb::kForWrite).get()), eOk);
    EXPECT_FALSE(f.open<ZaDbBlockTableRecord>(missing)->blockImpl()->isXrefFileNotFound());
    EXPECT_EQ(f.open<ZaDbBlockTableRecord>(missing)->xrefDatabase(), f.xref.get());
  }
}

// The font file names of text styles as the dependency list gives them.
TEST(ZaDbXRefManLoad, TextStyleFileDependencyNames) {
  const std::pair<const wchar_t*, const wchar_t*> names[] = {
      {L"", L""},                   {L"txt", L"txt.shx"},     {L"romans.sh", L"romans.sh.shx"},
      {L"ROMANS.SHX", L"ROMANS.SHX"}, {L"a.b", L"a.b.shx"},   {L"arial.ttf", L"arial.ttf"},
      {L"font.", L"font..shx"},     {L".shx", L".shx"}};
  for (const auto& [name, listed] : names) EXPECT_EQ(ZaDb::appendExtension(ZaString(name)), ZaString(listed)) << name;

  LoadFixture f;
  ZaSmartPtr<ZaDbTextStyleTableRecord> style = ZaDbTextStyleTableRecord::createObject();
  style->setName(ZaString(L"NOTES"));
  f.open<ZaDbSymbolTable>(f.db->getTextStyleTableId(), ZaDb::kForWrite)->add(style.get());
  style->setFileName(ZaString(L"simplex"));
  style->setBigFontFileName(ZaString(L"bigfont"));
  EXPECT_EQ(ZaDb::TextStyleFileDependency::getFontName(style.get(), f.db.get()), ZaString(L"simplex.shx"));
  EXPECT_EQ(ZaDb::TextStyleFileDependency::getBigFontName(style.get()), ZaString(L"bigfont.shx"));
  style = nullptr;
  auto reopened = [&] {
    auto styles = f.open<ZaDbSymbolTable>(f.db->getTextStyleTableId());
    return f.open<ZaDbTextStyleTableRecord>(styles->getAt(ZaString(L"NOTES")));
  };
  f.open<ZaDbTextStyleTableRecord>(reopened()->objectId(), ZaDb::kForWrite)->setTextSize(3.0);
  ASSERT_NE(reopened()->changeCount(), 0u);
  clearTextStyleModificationCounter(f.db.get());
  EXPECT_EQ(reopened()->changeCount(), 0u);
  EXPECT_EQ(ZaDb::TextStyleFileDependency().feature(), ZaString(ZaDbFileLiterals::FileDependency::kText));
}

}  // namespace zatest_ZaDbXRefManLoadTest

namespace zatest_ZaDbXRefManLoadTest {

/// Notes whether the host records undo while objects join it.
class UndoWatch : public ZaDbDatabaseReactor {
 public:
  void objectAppended(const ZaDbDatabase* db, const ZaDbObject*) override {
    (ZaDbDatabaseImpl::getImpl(db)->isUndoRecordingDisabled() ? unrecorded : recorded) = true;
  }
  bool recorded = false, unrecorded = false;
};

// A host without undo records nothing while it loads a reference and gets
// undo recording back as it was; a host that records undo keeps recording.
TEST(ZaDbXRefManLoad, UndoOffWithoutAnUndoFiler) {
  for (bool withUndo : {false, true}) {
    SCOPED_TRACE(withUndo);
    LoadFixture f;
    if (withUndo) {
      f.db->disableUndoRecording(false);
      f.db->startUndoRecord();
    }
    const bool offBefore = ZaDbDatabaseImpl::getImpl(f.db.get())->isUndoRecordingDisabled();
    ZaStaticRxObject<UndoWatch> watch;
    ZaDbDatabaseImpl::getImpl(f.db.get())->addReactor(&watch);
    ASSERT_EQ(f.load(), eOk);
    ZaDbDatabaseImpl::getImpl(f.db.get())->removeReactor(&watch);
    EXPECT_EQ(watch.recorded, withUndo);
    EXPECT_EQ(watch.unrecorded, !withUndo);
    EXPECT_EQ(ZaDbDatabaseImpl::getImpl(f.db.get())->isUndoRecordingDisabled(), offBefore);
  }
}

}  // namespace zatest_ZaDbXRefManLoadTest

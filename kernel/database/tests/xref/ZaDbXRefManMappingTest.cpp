// The dictionary-held symbols and the blocks of a referenced drawing that
// its mapping into the host brings along: plot style names, scales and
// ordinary blocks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "database/annotation/ZaDbScale.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/xref/ZaDbXRefMan.h"
#include "database/xref/ZaDbXRefManExt.h"
#include "database/xref/ZaDbXrefGraph.h"
#include "database/xref/ZaDbXrefPurgeFiler.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbXRefManMappingTest {

/// A host with the reference block REF whose drawing gets its contents
/// from each test before `map` attaches it.
struct MappingFixture : zatest_sysvar_support::SysVarRuntime {
  ScopedRxClass<ZaDbIdMapping> mappingClass;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImplClass;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ScopedRxClass<ZaDbScale> scaleClass;
  ScopedRxClass<ZaDbMaterial> materialClass;
  ScopedRxClass<ZaDbGraphNode> node;
  ScopedRxClass<ZaDbXrefGraphNode> xrefNode;
  ScopedRxClass<EntTestLine> lineClass;
  ScopedRxClass<ZaDbBlockReference> referenceClass;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  ZaSmartPtr<ZaDbDatabase> xref = host.createDatabase(true);
  ZaDbObjectId block;

  template <class T>
  ZaSmartPtr<T> open(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
    return T::cast(id.safeOpenObject(mode).get());
  }
  void map() {
    block = ZaDbXRefManExt::addNewXRefDefBlock(db.get(), ZaString(L"ref.dwg"), ZaString(L"REF"), false)->objectId();
    ZaDbBlockTableRecordImpl::setXRefDatabase(open<ZaDbBlockTableRecord>(block).get(), xref.get());
    restoreForwardingXrefSymbols(xref.get(), block);
  }
  ZaDbObjectId addPlotStyleName(ZaDbDatabase* into, const wchar_t* name) {
    auto names = open<ZaDbDictionary>(into->getPlotStyleNameDictionaryId(true), ZaDb::kForWrite);
    ZaSmartPtr<ZaDbPlaceHolder> entry(new ZaDbPlaceHolder, kZaRxObjAttach);
    into->addZaDbObject(entry.get(), names->objectId());
    return names->setAt(ZaString(name), entry.get());
  }
  /// The value the drawing's mapping holds for the id (null when none).
  ZaDbIdPair mapped(const ZaDbObjectId& id) {
    ZaDbIdPair pair(id);
    const ZaDbIdMapping* mapping = ZaDbDatabaseImpl::getImpl(xref.get())->xrefIdMapping();
    return mapping && mapping->compute(pair) ? pair : ZaDbIdPair();
  }
  std::set<std::wstring> scaleNames(ZaDbDatabase* of) {
    std::set<std::wstring> out;
    const ZaDbObjectId listId = of->getScaleListDictionaryId(false);
    if (listId.isNull()) return out;
    for (auto it = open<ZaDbDictionary>(listId)->newIterator(); !it->done(); it->next())
      out.insert(open<ZaDbScale>(it->objectId())->scaleName().c_str());
    return out;
  }
  ZaDbObjectId addScale(ZaDbDatabase* into, const wchar_t* name, double paper, double drawing) {
    auto list = open<ZaDbDictionary>(into->getScaleListDictionaryId(true), ZaDb::kForWrite);
    ZaSmartPtr<ZaDbScale> scale(new ZaDbScale, kZaRxObjAttach);
    scale->setScaleName(ZaString(name));
    scale->setPaperUnits(paper);
    scale->setDrawingUnits(drawing);
    into->addZaDbObject(scale.get(), list->objectId());
    list->setAt(ZaString(L"X_") + ZaString(name), scale.get());
    return scale->objectId();
  }
  ZaDbObjectId addBlock(ZaDbDatabase* into, const wchar_t* name) {
    ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::createObject();
    record->setName(ZaString(name));
    return open<ZaDbSymbolTable>(into->getBlockTableId(), ZaDb::kForWrite)->add(record.get());
  }
  ZaDbObjectId addLayer(ZaDbDatabase* into, const wchar_t* name) {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(ZaString(name));
    return open<ZaDbSymbolTable>(into->getLayerTableId(), ZaDb::kForWrite)->add(layer.get());
  }
  template <class T>
  ZaDbObjectId append(const ZaDbObjectId& to, ZaSmartPtr<T> entity) {
    entity->setDatabaseDefaults(xref.get());
    return open<ZaDbBlockTableRecord>(to, ZaDb::kForWrite)->appendZaDbEntity(entity.get());
  }
};

// A plot style name of the referenced drawing maps onto the host's entry
// of that name; one the host lacks becomes a placeholder there, mapped
// with its owner settled.
TEST(ZaDbXRefManMapping, PlotStyleNamesByName) {
  MappingFixture f;
  const ZaDbObjectId thin = f.addPlotStyleName(f.xref.get(), L"Thin");
  const ZaDbObjectId bold = f.addPlotStyleName(f.xref.get(), L"Bold");
  const ZaDbObjectId hostBold = f.addPlotStyleName(f.db.get(), L"Bold");
  f.map();

  auto names = f.open<ZaDbDictionary>(f.db->getPlotStyleNameDictionaryId(false));
  const ZaDbObjectId hostThin = names->getAt(ZaString(L"Thin"));
  ASSERT_FALSE(hostThin.isNull());
  EXPECT_TRUE(ZaDbPlaceHolder::cast(hostThin.openObject(ZaDb::kForRead).get()));
  EXPECT_EQ(names->getAt(ZaString(L"Bold")), hostBold);
  EXPECT_TRUE(names->getAt(ZaString(L"REF|Thin")).isNull());
  for (const auto& [key, value] : {std::pair{thin, hostThin}, std::pair{bold, hostBold}}) {
    const ZaDbIdPair pair = f.mapped(key);
    EXPECT_EQ(pair.value(), value);
    EXPECT_FALSE(pair.isCloned());
    EXPECT_TRUE(pair.isOwnerXlated());
  }
}

// A material only the referenced drawing has is copied into the host's
// dictionary under its own name; one the host has already maps onto it.
TEST(ZaDbXRefManMapping, MaterialsByName) {
  MappingFixture f;
  auto add = [&](ZaDbDatabase* into, const wchar_t* name) {
    auto dict = f.open<ZaDbDictionary>(into->getMaterialDictionaryId(true), ZaDb::kForWrite);
    ZaSmartPtr<ZaDbMaterial> material(new ZaDbMaterial, kZaRxObjAttach);
    material->setName(ZaString(name));
    into->addZaDbObject(material.get(), dict->objectId());
    return dict->setAt(ZaString(name), material.get());
  };
  const ZaDbObjectId brick = add(f.xref.get(), L"Brick");
  const ZaDbObjectId steel = add(f.xref.get(), L"Steel");
  const ZaDbObjectId hostSteel = add(f.db.get(), L"Steel");
  f.map();

  auto dict = f.open<ZaDbDictionary>(f.db->getMaterialDictionaryId(false));
  const ZaDbObjectId copy = dict->getAt(ZaString(L"Brick"));
  ASSERT_FALSE(copy.isNull());
  EXPECT_EQ(copy.database(), f.db.get());
  EXPECT_EQ(dict->getAt(ZaString(L"Steel")), hostSteel);
  EXPECT_EQ(f.mapped(brick).value(), copy);
  EXPECT_TRUE(f.mapped(brick).isOwnerXlated());
  EXPECT_EQ(f.mapped(steel).value(), hostSteel);
}

// A scale only the referenced drawing has reaches the host under the
// reference's suffix; one of the same name and units merges into the
// host's; a referenced drawing without a scale list gives the host none.
TEST(ZaDbXRefManMapping, ScalesCopied) {
  {
    MappingFixture f;
    f.addScale(f.xref.get(), L"1:7", 1.0, 7.0);
    f.addScale(f.xref.get(), L"1:1", 1.0, 1.0);
    if (!f.scaleNames(f.db.get()).count(L"1:1")) f.addScale(f.db.get(), L"1:1", 1.0, 1.0);
    std::set<std::wstring> expected = f.scaleNames(f.db.get());
    f.map();
    expected.insert(L"1:7_XREF");
    EXPECT_EQ(f.scaleNames(f.db.get()), expected);
  }
  {
    MappingFixture f;
    auto nod = f.open<ZaDbDictionary>(f.xref->getNamedObjectsDictionaryId(), ZaDb::kForWrite);
    const ZaDbObjectId list = f.xref->getScaleListDictionaryId(false);
    if (!list.isNull()) nod->remove(list);
    nod = nullptr;
    if (!list.isNull()) f.open<ZaDbObject>(list, ZaDb::kForWrite)->erase();
    ZaDbObjectId hostList = f.db->getScaleListDictionaryId(false);
    const std::set<std::wstring> before = f.scaleNames(f.db.get());
    f.map();
    EXPECT_EQ(f.db->getScaleListDictionaryId(false), hostList);
    EXPECT_EQ(f.scaleNames(f.db.get()), before);
  }
}

// The referenced drawing's ordinary blocks enter the host as dependent
// blocks "REF|<name>" whose entities use the host's dependent layers, and
// the referenced block opens its copy; layouts, reference blocks and a
// block that inserts a reference stay out.
TEST(ZaDbXRefManMapping, OrdinaryBlocksCopied) {
  MappingFixture f;
  const ZaDbObjectId walls = f.addLayer(f.xref.get(), L"WALLS");
  const ZaDbObjectId door = f.addBlock(f.xref.get(), L"DOOR");
  ZaSmartPtr<EntTestLine> line(new EntTestLine, kZaRxObjAttach);
  line->setDatabaseDefaults(f.xref.get());
  line->setLayer(walls);
  f.open<ZaDbBlockTableRecord>(door, ZaDb::kForWrite)->appendZaDbEntity(line.get());
  line = nullptr;
  const ZaDbObjectId nest =
      ZaDbXRefManExt::addNewXRefDefBlock(f.xref.get(), ZaString(L"nest.dwg"), ZaString(L"NEST"), false)->objectId();
  const ZaDbObjectId plan = f.addBlock(f.xref.get(), L"PLAN");
  ZaSmartPtr<ZaDbBlockReference> insert(new ZaDbBlockReference, kZaRxObjAttach);
  insert->setDatabaseDefaults(f.xref.get());
  insert->setBlockTableRecord(nest);
  f.open<ZaDbBlockTableRecord>(plan, ZaDb::kForWrite)->appendZaDbEntity(insert.get());
  insert = nullptr;
  f.map();

  const ZaDbObjectId copy = f.db->blockIdOf(ZaString(L"REF|DOOR"));
  ASSERT_FALSE(copy.isNull());
  auto record = f.open<ZaDbBlockTableRecord>(copy);
  EXPECT_TRUE(record->isDependent());
  EXPECT_EQ(record->xrefBlockId(), f.block);
  int entities = 0;
  for (auto it = record->newIterator(); !it->done(); it->step(), ++entities)
    EXPECT_EQ(it->entity(ZaDb::kForRead)->layerId(), f.db->layerIdOf(ZaString(L"REF|WALLS")));
  EXPECT_EQ(entities, 1);
  EXPECT_EQ(f.open<ZaDbBlockTableRecord>(door)->getName(), ZaString(L"REF|DOOR"));
  std::set<std::wstring> dependent;
  for (auto it = f.open<ZaDbSymbolTable>(f.db->getBlockTableId())->newIterator(); !it->done(); it->step())
    if (auto r = it->getRecord(ZaDb::kForRead); r && r->isDependent()) dependent.insert(r->getName().c_str());
  EXPECT_EQ(dependent, std::set<std::wstring>({L"REF|DOOR"}));
  EXPECT_TRUE(f.mapped(plan).value().isNull());
}

// Styles and linetypes that nothing in the referenced drawing uses still
// reach the host as dependent records; the standard linetypes map onto the
// host's own, and a dependent record the host keeps from an earlier load
// keeps its settings.
TEST(ZaDbXRefManMapping, UnusedStylesCopied) {
  MappingFixture f;
  auto add = [&](ZaDbDatabase* into, ZaDbTableGetter table, ZaSmartPtr<ZaDbSymbolTableRecord> record,
                 const wchar_t* name) {
    record->setName(ZaString(name));
    return f.open<ZaDbSymbolTable>((into->*table)(), ZaDb::kForWrite)->add(record.get());
  };
  add(f.xref.get(), &ZaDbDatabase::getLinetypeTableId, ZaDbLinetypeTableRecord::createObject(), L"DASHED");
  add(f.xref.get(), &ZaDbDatabase::getDimStyleTableId, ZaDbDimStyleTableRecord::createObject(), L"DIM1");
  ZaSmartPtr<ZaDbTextStyleTableRecord> notes = ZaDbTextStyleTableRecord::createObject();
  notes->setTextSize(2.5);
  add(f.xref.get(), &ZaDbDatabase::getTextStyleTableId, notes, L"NOTES");
  ZaSmartPtr<ZaDbTextStyleTableRecord> kept = ZaDbTextStyleTableRecord::createObject();
  kept->setTextSize(7.0);
  const ZaDbObjectId keptId = add(f.db.get(), &ZaDbDatabase::getTextStyleTableId, kept, L"REF|NOTES");
  kept = nullptr;
  notes = nullptr;
  std::size_t linetypesBefore = 0;
  for (auto it = f.open<ZaDbSymbolTable>(f.db->getLinetypeTableId())->newIterator(); !it->done(); it->step())
    ++linetypesBefore;
  f.map();

  EXPECT_FALSE(f.db->linetypeIdOf(ZaString(L"REF|DASHED")).isNull());
  auto dims = f.open<ZaDbSymbolTable>(f.db->getDimStyleTableId());
  EXPECT_TRUE(dims->has(ZaString(L"REF|DIM1")));
  EXPECT_EQ(f.open<ZaDbSymbolTable>(f.db->getTextStyleTableId())->getAt(ZaString(L"REF|NOTES")), keptId);
  EXPECT_EQ(f.open<ZaDbTextStyleTableRecord>(keptId)->textSize(), 7.0);
  std::size_t linetypesAfter = 0;
  for (auto it = f.open<ZaDbSymbolTable>(f.db->getLinetypeTableId())->newIterator(); !it->done(); it->step())
    ++linetypesAfter;
  EXPECT_EQ(linetypesAfter, linetypesBefore + 1);
}

// A bind renames the copies of the referenced drawing's blocks like its
// other symbols, and their entities follow a layer that an insert bind
// merges into the host's own: a plain bind finds REF$0$WALLS taken and
// uses REF$1$WALLS; an insert bind erases REF|WALLS for the host's WALLS.
TEST(ZaDbXRefManMapping, BindRenamesBlockCopies) {
  struct Case {
    bool insert;
    const wchar_t* hostLayer;
    const wchar_t* boundLayer;
    const wchar_t* boundBlock;
  };
  for (const Case& c : {Case{false, L"REF$0$WALLS", L"REF$1$WALLS", L"REF$0$DOOR"},
                        Case{true, L"WALLS", L"WALLS", L"DOOR"}}) {
    MappingFixture f;
    const ZaDbObjectId hostLayer = f.addLayer(f.db.get(), c.hostLayer);
    const ZaDbObjectId walls = f.addLayer(f.xref.get(), L"WALLS");
    const ZaDbObjectId door = f.addBlock(f.xref.get(), L"DOOR");
    ZaSmartPtr<EntTestLine> line(new EntTestLine, kZaRxObjAttach);
    line->setDatabaseDefaults(f.xref.get());
    line->setLayer(walls);
    f.open<ZaDbBlockTableRecord>(door, ZaDb::kForWrite)->appendZaDbEntity(line.get());
    line = nullptr;
    ZaSmartPtr<ZaDbBlockReference> insert(new ZaDbBlockReference, kZaRxObjAttach);
    insert->setDatabaseDefaults(f.xref.get());
    insert->setBlockTableRecord(door);
    f.open<ZaDbBlockTableRecord>(f.xref->modelSpaceId(), ZaDb::kForWrite)->appendZaDbEntity(insert.get());
    insert = nullptr;
    f.map();
    const ZaDbObjectId copy = f.db->blockIdOf(ZaString(L"REF|DOOR"));
    ASSERT_FALSE(copy.isNull());
    ASSERT_EQ(ZaDbXRefMan::bind(f.open<ZaDbBlockTableRecord>(f.block, ZaDb::kForWrite).get(), c.insert), eOk);

    auto bound = f.open<ZaDbBlockTableRecord>(copy);
    EXPECT_EQ(bound->getName(), ZaString(c.boundBlock)) << c.insert;
    EXPECT_FALSE(bound->isDependent());
    const ZaDbObjectId layer = f.db->layerIdOf(ZaString(c.boundLayer));
    ASSERT_FALSE(layer.isNull()) << c.insert;
    EXPECT_EQ(layer == hostLayer, c.insert);
    for (auto it = bound->newIterator(); !it->done(); it->step())
      EXPECT_EQ(it->entity(ZaDb::kForRead)->layerId(), layer) << c.insert;
    EXPECT_TRUE(f.db->layerIdOf(ZaString(L"REF|WALLS")).isNull());
    int doors = 0;
    for (auto it = f.open<ZaDbSymbolTable>(f.db->getBlockTableId())->newIterator(); !it->done(); it->step())
      doors += std::wstring(it->getRecord(ZaDb::kForRead)->getName().c_str()).find(L"DOOR") != std::wstring::npos;
    EXPECT_EQ(doors, 1) << c.insert;
    std::vector<ZaDbObjectId> inserted;
    for (auto it = f.open<ZaDbBlockTableRecord>(f.block)->newIterator(); !it->done(); it->step())
      if (auto placed = ZaDbBlockReference::cast(it->entity(ZaDb::kForRead).get()))
        inserted.push_back(placed->blockTableRecord());
    EXPECT_EQ(inserted, std::vector<ZaDbObjectId>({copy})) << c.insert;
  }
}

// The naming rule of bind, one record at a time, with the host holding
// the layers REF$0$WALLS and WALLS; an anonymous name (a block's) stays as
// it is even in a plain bind.
TEST(ZaDbXRefManMapping, BindNamingRule) {
  struct Case {
    bool insert;
    const wchar_t* own;
    const wchar_t* name;
    bool merged;
  };
  const Case cases[] = {{false, L"WALLS", L"REF$1$WALLS", false}, {false, L"DOORS", L"REF$0$DOORS", false},
                        {true, L"DOORS", L"DOORS", false},        {true, L"WALLS", L"REF|X", true},
                        {false, L"*U", L"*U", false}};
  for (const Case& c : cases) {
    MappingFixture f;
    for (const wchar_t* name : {L"REF$0$WALLS", L"WALLS"}) f.addLayer(f.db.get(), name);
    const bool anonymous = c.own[0] == L'*';
    const ZaDbObjectId id = anonymous ? f.addBlock(f.db.get(), L"REF|X") : f.addLayer(f.db.get(), L"REF|X");
    ZaDbXrefMerges merges;
    bindXrefRecord(f.open<ZaDbSymbolTableRecord>(id, ZaDb::kForWrite).get(), ZaString(c.own), ZaString(L"REF"),
                   c.insert, merges);
    const ZaString name = f.open<ZaDbSymbolTableRecord>(id)->getName();
    if (anonymous) {
      EXPECT_EQ(name.left(2), ZaString(c.name));
    } else {
      EXPECT_EQ(name, ZaString(c.name)) << std::wstring(c.own);
    }
    ASSERT_EQ(merges.size(), c.merged ? 1u : 0u) << std::wstring(c.own);
    if (c.merged) {
      EXPECT_EQ(merges[0], std::make_pair(id, f.db->layerIdOf(ZaString(c.own))));
    }
  }
}

/// The purge after a load of REF: the host's dependent layer REF|OLD that
/// the load confirmed uses the dependent linetype REF|GONE, which the
/// referenced drawing no longer has; REF|SPARE and the layer REF|STALE are
/// used by nothing.
struct PurgeFixture : MappingFixture {
  ZaDbObjectId old, stale, gone, spare;
  template <class Record>
  ZaDbObjectId dependent(ZaDbTableGetter table, const wchar_t* name, bool confirmed,
                         const ZaDbObjectId& linetype = ZaDbObjectId()) {
    ZaSmartPtr<Record> record = Record::createObject();
    record->setName(ZaString(name));
    record->setXrefBlockId(block);
    if constexpr (std::is_same_v<Record, ZaDbLayerTableRecord>)
      if (!linetype.isNull()) record->setLinetypeObjectId(linetype);
    const ZaDbObjectId id = open<ZaDbSymbolTable>((db.get()->*table)(), ZaDb::kForWrite)->add(record.get());
    record->recordImpl()->setFlagBit(ZaDbSymbolTableRecordImpl::kResolved, confirmed);
    return id;
  }
  PurgeFixture() {
    block = ZaDbXRefManExt::addNewXRefDefBlock(db.get(), ZaString(L"ref.dwg"), ZaString(L"REF"), false)->objectId();
    gone = dependent<ZaDbLinetypeTableRecord>(&ZaDbDatabase::getLinetypeTableId, L"REF|GONE", false);
    spare = dependent<ZaDbLinetypeTableRecord>(&ZaDbDatabase::getLinetypeTableId, L"REF|SPARE", false);
    old = dependent<ZaDbLayerTableRecord>(&ZaDbDatabase::getLayerTableId, L"REF|OLD", true, gone);
    stale = dependent<ZaDbLayerTableRecord>(&ZaDbDatabase::getLayerTableId, L"REF|STALE", false, spare);
  }
};

// The load's purge erases the unconfirmed dependent records, but a
// linetype that a surviving layer uses survives with it: without the
// filer that layer would be left pointing at an erased linetype.
TEST(ZaDbXRefManMapping, PurgeKeepsWhatSurvivorsUse) {
  PurgeFixture f;
  auto linetypes = ZaRxObjectImpl<ZaDbXrefPurgeFiler<ZaDbLinetypeTableRecord>>::createObject();
  _purgeUnusedXrefs(f.db.get(), &ZaDbDatabase::getLayerTableId, f.block, linetypes.get());
  _purgeUnusedXrefs(f.db.get(), &ZaDbDatabase::getLinetypeTableId, f.block);
  const std::pair<ZaDbObjectId, bool> cases[] = {{f.old, false}, {f.stale, true}, {f.gone, false}, {f.spare, true}};
  for (const auto& [id, erased] : cases) EXPECT_EQ(id.isErased(), erased) << int(&id - &cases[0].first);
  EXPECT_EQ(f.open<ZaDbLayerTableRecord>(f.old)->linetypeObjectId(), f.gone);
}

}  // namespace zatest_ZaDbXRefManMappingTest

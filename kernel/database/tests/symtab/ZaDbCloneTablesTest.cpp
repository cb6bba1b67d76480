// Pairing two drawings' standard tables, records and dictionaries before a
// copy between them.
#include <gtest/gtest.h>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbClone.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbCloneTablesTest {
// Builds two complete drawings in one runtime, runs ZaDbClone::wblockCloneTables on a mapping
// between them, then asks the mapping which destination object each source id leads to.
// TwoDrawings gives the mapping its source, destination and clone kind on construction, so a test
// prepares the drawings, makes the call and looks results up through mapped(). The mapping carries
// both input and result: a pair assigned before the call can change what the call does.
struct CloneTablesRuntime : CoreRuntime {
  NewDrawingClasses drawing;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ScopedRxClass<ZaDbIdMapping> mappingClass;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImpl;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

// Member order matters: rt registers the classes and holds the host that creates both drawings, so
// it must be built first and destroyed last.
struct TwoDrawings {
  CloneTablesRuntime rt;
  ZaSmartPtr<ZaDbDatabase> from = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbDatabase> to = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();

  // The kind has to be in the mapping before wblockCloneTables runs, because it decides whether
  // paper space is paired.
  explicit TwoDrawings(ZaDb::DeepCloneType kind = ZaDb::kCloneWblock) {
    mapping->setOrigDb(from.get());
    mapping->setDestDb(to.get());
    mapping->setDeepCloneContext(kind);
  }
  /// The value of `key`, null when it is not mapped; mapped pairs must be
  /// existing objects in their place.
  ZaDbObjectId mapped(const ZaDbObjectId& key) {
    ZaDbIdPair pair(key);
    if (!mapping->compute(pair)) return ZaDbObjectId();
    // These checks are non-fatal because gtest's ASSERT macros need a function returning void; a
    // pair with wrong flags is reported and its value still returned.
    EXPECT_FALSE(pair.isCloned());
    EXPECT_TRUE(pair.isOwnerXlated());
    EXPECT_FALSE(pair.isPrimary());
    return pair.value();
  }
  ZaDbObjectId plotStyleDefault(ZaDbDatabase* db) {
    ZaSmartPtr<ZaDbObject> dict = db->getPlotStyleNameDictionaryId(false).safeOpenObject();
    // The cast is unchecked and relies on the plot style dictionary being a dictionary with
    // default.
    return static_cast<ZaDbDictionaryWithDefault*>(dict.get())->defaultId();
  }
  void addDefpoints(ZaDbDatabase* db) {
    ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(L"Defpoints");
    layers->add(layer.get());
  }
};
}  // namespace zatest_ZaDbCloneTablesTest
namespace zatest_ZaDbCloneTablesTest {

// Catches a standard object left out (it would be copied a second time) or
// paired with the wrong record of the destination.
TEST(ZaDbCloneTables, StandardObjectsPairWithTheDestinationsOwn) {
  TwoDrawings d;
  ZaDbClone::wblockCloneTables(*d.mapping);
  using Getter = ZaDbObjectId (*)(ZaDbDatabase*);
  // Each row has one getter, applied to both drawings, so the source id and the expected
  // destination id come from the same lookup. The lambdas capture nothing, which lets them convert
  // to the plain function pointer Getter.
  const std::pair<const char*, Getter> rows[] = {
      {"layer table", [](ZaDbDatabase* db) { return db->getLayerTableId(); }},
      {"layer 0", [](ZaDbDatabase* db) { return db->layerIdOf(L"0"); }},
      {"block table", [](ZaDbDatabase* db) { return db->getBlockTableId(); }},
      {"model space", [](ZaDbDatabase* db) { return db->modelSpaceId(); }},
      {"paper space", [](ZaDbDatabase* db) { return db->paperSpaceId(); }},
      {"Continuous", [](ZaDbDatabase* db) { return db->linetypeIdOf(L"Continuous"); }},
      {"ByBlock", [](ZaDbDatabase* db) { return db->linetypeIdOf(L"ByBlock"); }},
      {"ByLayer", [](ZaDbDatabase* db) { return db->linetypeIdOf(L"ByLayer"); }},
      {"application ACAD", [](ZaDbDatabase* db) { return db->regAppIdOf(L"ACAD"); }},
      {"dimension style table", [](ZaDbDatabase* db) { return db->getDimStyleTableId(); }},
      {"text style table", [](ZaDbDatabase* db) { return db->getTextStyleTableId(); }},
      {"viewport table", [](ZaDbDatabase* db) { return db->getViewportTableId(); }},
      {"root dictionary", [](ZaDbDatabase* db) { return db->getNamedObjectsDictionaryId(); }},
      {"groups", [](ZaDbDatabase* db) { return db->getGroupDictionaryId(false); }},
      {"layouts", [](ZaDbDatabase* db) { return db->getLayoutDictionaryId(false); }},
      {"multiline styles", [](ZaDbDatabase* db) { return db->getMLStyleDictionaryId(false); }},
  };
  for (const auto& [name, get] : rows) {
    SCOPED_TRACE(name);
    // Stops at a standard object the source lacks, since a null key would test no pairing.
    ASSERT_FALSE(get(d.from.get()).isNull());
    EXPECT_EQ(d.mapped(get(d.from.get())), get(d.to.get()));
  }
  EXPECT_EQ(d.mapped(d.plotStyleDefault(d.from.get())), d.plotStyleDefault(d.to.get()));
}

TEST(ZaDbCloneTables, WblockOfObjectsLeavesPaperSpaceAlone) {
  TwoDrawings d(ZaDb::kCloneWblockObjects);
  ZaDbClone::wblockCloneTables(*d.mapping);
  EXPECT_TRUE(d.mapped(d.from->paperSpaceId()).isNull());
  // Model space is still paired under this kind, which shows that the call did its work and left
  // out paper space alone.
  EXPECT_EQ(d.mapped(d.from->modelSpaceId()), d.to->modelSpaceId());
}

// Defpoints is made in the destination when the source has it; a colour
// dictionary only the source has is neither paired nor made.
TEST(ZaDbCloneTables, DefpointsMadeColourDictionaryNot) {
  TwoDrawings d;
  d.addDefpoints(d.from.get());
  // Passing true creates the dictionary, in the source only.
  ZaDbObjectId colours = d.from->getColorDictionaryId(true);
  // Establishes that the destination starts without the layer, so finding it afterwards proves the
  // call made it.
  ASSERT_TRUE(d.to->layerIdOf(L"Defpoints").isNull());
  ZaDbClone::wblockCloneTables(*d.mapping);
  ZaDbObjectId defpoints = d.to->layerIdOf(L"Defpoints");
  // Needed before the comparison below: mapped() answers null for an unpaired key, so two null ids
  // would compare equal.
  ASSERT_FALSE(defpoints.isNull());
  EXPECT_EQ(d.mapped(d.from->layerIdOf(L"Defpoints")), defpoints);
  EXPECT_TRUE(d.mapped(colours).isNull());
  // Asks with false, as true would create the very dictionary whose absence is checked.
  EXPECT_TRUE(d.to->getColorDictionaryId(false).isNull());
}

TEST(ZaDbCloneTables, NothingWhenTheSourceDatabaseIsMappedOrMissing) {
  TwoDrawings d;
  // The pair of the two database objects must be assigned before the call; its presence makes the
  // call pair nothing, with the layer table as the sample.
  d.mapping->assign(ZaDbIdPair(d.from->objectId(), d.to->objectId(), true, true));
  ZaDbClone::wblockCloneTables(*d.mapping);
  ZaDbIdPair pair(d.from->getLayerTableId());
  EXPECT_FALSE(d.mapping->compute(pair));

  // Has a destination but no source database, which is refused with eNoDatabase.
  ZaSmartPtr<ZaDbIdMappingImpl> loose = ZaDbIdMappingImpl::createObject();
  loose->setDestDb(d.to.get());
  EXPECT_ZA_ERROR(ZaDbClone::wblockCloneTables(*loose), eNoDatabase);
}

}  // namespace zatest_ZaDbCloneTablesTest

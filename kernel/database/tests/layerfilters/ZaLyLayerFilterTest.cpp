// Layer filters: expression parsing into groups and evaluation, the filter
// classes and standard filters, the older flat filters' conversion, and the
// manager's tree stored under the layer table and read back.
#include <gtest/gtest.h>

#include <string>

#include "database/database/ZaDbHostAppServices.h"
#include "database/layerfilters/ZaLyLayerFilterManager.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaLyLayerFilterTest {

// The tests follow a layer filter from expression text to parsed groups, from groups to a yes or
// no for a layer record, and from a tree of filters to its stored form and back. The parser's
// result is flattened to plain text so that whole group lists can be compared at once. Tests that
// need layers use a drawing whose filter classes are registered first, and the storage tests reset
// the manager between saving and reading so that the tree comes from the drawing. The conversion
// to narrow text keeps one byte per character, which is enough for the ASCII texts used here.
std::string narrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i));
  return out;
}

/// The groups of an expression as "var=const var=const|..." text.
std::string groupsOf(const wchar_t* text, ZaResult* status = nullptr) {
  // The array holds plain pointers to expressions that the caller must free, hence the
  // deleteExprArray call once the text has been built.
  ZaArray<ZaLyAndExpr*> groups;
  const ZaResult result = parseFilterExpression(text, groups);
  if (status) *status = result;
  std::string out;
  for (ZaLyAndExpr* g : groups) {
    if (!out.empty()) out += "|";
    std::string part;
    // A relation without a variable prints as "=v", so an empty variable stays visible in the
    // expected text.
    for (ZaLyRelExpr* r : g->getRelExprs()) part += (part.empty() ? "" : " ") + narrow(r->getVariable()) + "=" + narrow(r->getConstant());
    out += part;
  }
  deleteExprArray(groups);
  return out;
}

// Ties the registration of the filter classes to a lifetime. As a fixture member declared before
// the drawing, it unregisters them only after the drawing has been released.
struct Scope {
  Scope() { zaLyRegisterLayerFilters(); }
  ~Scope() { zaLyUnregisterLayerFilters(); }
};

struct Fixture {
  DrawingRuntimeClasses classes;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbDictionaryIterator> dictIterator;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  Scope filters;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  // Adds a layer to the drawing's layer table and returns its id. The table is opened for write
  // and held by the local pointer until the add is done.
  ZaDbObjectId addLayer(const wchar_t* name, int color, ZaDb::LineWeight weight = ZaDb::kLnWtByLayer) {
    ZaSmartPtr<ZaDbObject> object = db->getLayerTableId().safeOpenObject(ZaDb::kForWrite);
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(name);
    layer->setColorIndex(std::int16_t(color));
    layer->setLineWeight(weight);
    return ZaDbSymbolTable::cast(object.get())->add(layer.get());
  }
  ZaSmartPtr<ZaDbLayerTableRecord> layer(const ZaDbObjectId& id) {
    return ZaDbLayerTableRecord::cast(id.safeOpenObject(ZaDb::kForRead).get());
  }
};

}  // namespace zatest_ZaLyLayerFilterTest
namespace zatest_ZaLyLayerFilterTest {

TEST(ZaLyLayerFilter, ExpressionsParseIntoGroupsInTextOrder) {
  struct Row {
    const wchar_t* text;
    const char* groups;  // null: eInvalidInput
  };
  // AND binds tighter than OR, and brackets are multiplied out: two alternatives AND two
  // alternatives give four groups, the left one varying slowest. Blanks inside the quotes are
  // trimmed, operators may be lower case, and a bracket may follow OR directly. A constant must be
  // quoted unless the text is to fail, as it also does for an open bracket, an unknown operator,
  // an empty text or a missing right side.
  const Row rows[] = {
      {L"A==\"1\" OR B==\"2\" AND C==\"3\"", "A=1|B=2 C=3"},
      {L"(A==\"1\" OR B==\"2\") AND (C==\"3\" OR D==\"4\")", "A=1 C=3|A=1 D=4|B=2 C=3|B=2 D=4"},
      {L"A==\"1\" OR(B==\"2\")", "A=1|B=2"},
      {L"NAME == \" x* \"", "NAME=x*"},
      {L"\"v\"", "=v"},
      {L"A==\"1\" and B==\"2\"", "A=1 B=2"},
      {L"A==1", nullptr},
      {L"(A==\"1\"", nullptr},
      {L"A==\"1\" XOR B==\"2\"", nullptr},
      {L"", nullptr},
      {L"A==\"1\" AND ", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(narrow(row.text));
    ZaResult status = eOk;
    const std::string got = groupsOf(row.text, &status);
    if (row.groups) {
      EXPECT_EQ(status, eOk);
      EXPECT_EQ(got, row.groups);
    } else {
      // For a refused text only the status counts; whatever groups came back are freed by groupsOf
      // and not compared.
      EXPECT_EQ(status, eInvalidInput);
    }
  }
}

// Hostile texts: deep brackets and a product of distributions that would
// not fit in memory are refused, not followed.
TEST(ZaLyLayerFilter, HostileExpressionsAreRefused) {
  // The brackets balance and the inner relation is valid, so the nesting depth of 200 is the only
  // ground for refusal.
  std::wstring deep(200, L'(');
  deep += L"A==\"1\"" + std::wstring(200, L')');
  ZaResult status = eOk;
  groupsOf(deep.c_str(), &status);
  EXPECT_EQ(status, eInvalidInput);
  std::wstring wide;
  // Twenty bracketed pairs joined by AND would multiply out to 2^20 = 1,048,576 groups of twenty
  // relations each.
  for (int i = 0; i < 20; ++i) wide += std::wstring(i ? L" AND " : L"") + L"(A==\"1\" OR B==\"2\")";
  groupsOf(wide.c_str(), &status);
  EXPECT_EQ(status, eInvalidInput);
  // The bracket at index 2 stands between quotes and does not count, so the match is the one at
  // index 4; without a match the answer is -1.
  EXPECT_EQ(findClosingBracket(L"(\")\")"), 4);
  EXPECT_EQ(findClosingBracket(L"(("), -1);
}

TEST(ZaLyLayerFilter, RelationsEvaluateAgainstTheLayer) {
  Fixture f;
  const ZaDbObjectId walls = f.addLayer(L"ABC", 1, ZaDb::kLnWt020);
  const ZaDbObjectId heavy = f.addLayer(L"a1", 3, ZaDb::kLnWt100);
  struct Row {
    const wchar_t* expression;
    bool abc, a1;
  };
  // Names match by wildcard without regard to case, so "A*" takes "a1", and a comma separates
  // alternatives. Line weights match as numbers or as a pattern: 0.2, 0.20 and 0.2* all find the
  // 0.20 layer. The variable itself is case sensitive: "name" with "zzz" lets both layers pass, so
  // a relation on an unrecognised variable does not restrict.
  const Row rows[] = {
      {L"NAME==\"A*\"", true, true},          {L"NAME==\"x,abc\"", true, false},
      {L"COLOR==\"1\"", true, false},         {L"LINEWEIGHT==\"0.2\"", true, false},
      {L"LINEWEIGHT==\"0.20\"", true, false}, {L"LINEWEIGHT==\"0.2*\"", true, false},
      {L"LINEWEIGHT==\"1\"", false, true},    {L"name==\"zzz\"", true, true},
      {L"OFF==\"False\" AND NAME==\"a1\"", false, true}, {L"TRANSPARENCY==\"0\"", true, true},
      {L"LINETYPE==\"Continuous\"", true, true}, {L"VPFROZEN==\"True\"", true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(narrow(row.expression));
    ZaSmartPtr<ZaLyLayerFilter> filter = ZaLyLayerFilter::createObject();
    ASSERT_EQ(filter->setFilterExpression(row.expression), eOk);
    EXPECT_EQ(filter->filter(f.layer(walls).get()), row.abc);
    EXPECT_EQ(filter->filter(f.layer(heavy).get()), row.a1);
  }
  // The constructor takes the constant first and the variable second. An alpha of 128 out of 255
  // leaves 1 - 128/255 = 0.498 transparent, which compares as 49 because the percentage is cut
  // off, not rounded to 50.
  ZaLyRelExprImpl rel(L"49", L"TRANSPARENCY");
  ZaSmartPtr<ZaDbObject> open = walls.safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(open.get());
  layer->setTransparency(ZaCmTransparency(std::uint8_t(128)));
  EXPECT_TRUE(rel.filter(layer.get(), f.db.get()));
}

TEST(ZaLyLayerFilter, FilterClassesAndStandardFilters) {
  Fixture f;
  const ZaDbObjectId id = f.addLayer(L"Walls", 1);
  ZaSmartPtr<ZaLyLayerFilter> filter = ZaLyLayerFilter::createObject();
  // A comma or an equals sign makes a name invalid, while an empty name is accepted.
  EXPECT_FALSE(filter->setName(L"a,b"));
  EXPECT_FALSE(filter->setName(L"a=b"));
  EXPECT_TRUE(filter->setName(L""));
  ASSERT_EQ(filter->setFilterExpression(L"NAME==\"W*\""), eOk);
  // A failed parse must leave the earlier expression in place, which the next check reads back.
  EXPECT_EQ(filter->setFilterExpression(L"NAME==W"), eInvalidInput);
  EXPECT_EQ(narrow(filter->filterExpression()), "NAME==\"W*\"");
  EXPECT_NE(filter->filterExpressionTree(), nullptr);
  ZaSmartPtr<ZaLyLayerFilter> xrefRoot = ZaLyXrefRootFilter::createObject();
  xrefRoot->addNested(filter.get());
  // The expression matches "Walls", yet the answer is no: a nested filter also depends on its
  // parent, and the cross-reference root refuses this layer. Once removed from the parent, the
  // filter goes by its own expression again.
  EXPECT_FALSE(filter->filter(f.layer(id).get()));  // not a cross-reference layer
  xrefRoot->removeNested(filter.get());
  EXPECT_TRUE(filter->filter(f.layer(id).get()));
  EXPECT_FALSE(filter->compareTo(ZaLyLayerFilter::createObject().get()));
  EXPECT_TRUE(filter->compareTo(filter.get()));

  ZaSmartPtr<ZaLyLayerFilter> standard[] = {ZaLyRootFilter::createObject(), ZaLyInUseFilter::createObject(),
                                            xrefRoot, ZaLyXrefFilter::createObject(),
                                            ZaLyNonXrefFilter::createObject()};
  // The entries pair with the array above by index; only the cross-reference root, at index 2,
  // refuses the ordinary layer.
  const bool accepts[] = {true, true, false, true, true};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(standard[i]->allowRename());
    EXPECT_FALSE(standard[i]->allowDelete());
    EXPECT_TRUE(standard[i]->dynamicallyGenerated());
    EXPECT_EQ(standard[i]->filter(f.layer(id).get()), accepts[i]) << i;
  }
  EXPECT_EQ(narrow(standard[1]->filterExpression()), "USED == \"TRUE\"");
}

TEST(ZaLyLayerFilter, UnregisteredClassesAreNotInitialized) {
  // The runtime is up but no Scope has registered the filter classes, so creating one has to
  // throw.
  ScopedRxRuntime runtime;
  EXPECT_THROW(ZaLyRootFilter::createObject(), ZaError);
}

TEST(ZaLyLayerFilter, LegacyFieldsConvertToExpressions) {
  // Several comma-separated pieces become a bracketed OR, so that the result can be joined to
  // other terms with AND; a single piece needs no brackets.
  EXPECT_EQ(narrow(splitLegacyFilter(L"A*,B", L"NAME==")), "(NAME==\"A*\" OR NAME==\"B\")");
  EXPECT_EQ(narrow(splitLegacyFilter(L"A*", L"NAME==")), "NAME==\"A*\"");
  // A lone star restricts nothing and gives no term at all.
  EXPECT_EQ(narrow(splitLegacyFilter(L"*", L"NAME==")), "");
  // Empty pieces between commas are dropped. Quotes already present are kept: 'x' stays as it is,
  // and y" gains only its opening quote.
  EXPECT_EQ(narrow(splitLegacyFilter(L",'x',,y\"", L"C==")), "(C=='x' OR C==\"y\")");
  EXPECT_EQ(narrow(splitLegacyFlags(0x1 | 0x2 | 0x4 | 0x400)),
            "OFF==\"True\" AND FROZEN==\"True\" AND PLOTTABLE==\"True\"");
  EXPECT_EQ(narrow(splitLegacyFlags(0)), "");
}

TEST(ZaLyLayerFilter, ManagerStoresAndReadsTheTree) {
  Fixture f;
  ZaSmartPtr<ZaLyLayerFilterManager> manager = zalyGetLayerFilterManager(f.db.get());
  // Asking twice for the same drawing gives the same manager, so its cached tree is shared by its
  // callers.
  EXPECT_EQ(manager.get(), zalyGetLayerFilterManager(f.db.get()).get());
  ZaSmartPtr<ZaLyLayerFilter> root, current;
  ASSERT_EQ(manager->getFilters(root, current), eOk);
  // A drawing with nothing stored still gets a tree: the root with one generated child, and the
  // root as the current filter.
  ASSERT_EQ(root->getNestedFilters().size(), 1u);
  EXPECT_EQ(narrow(root->getNestedFilters()[0]->name()), "All Used Layers");
  EXPECT_EQ(current.get(), root.get());

  ZaSmartPtr<ZaLyLayerFilter> walls = ZaLyLayerFilter::createObject();
  walls->setName(L"Walls");
  walls->setFilterExpression(L"NAME==\"W*\"");
  ZaSmartPtr<ZaLyLayerGroup> group = ZaLyLayerGroup::createObject();
  group->setName(L"Picked");
  const ZaDbObjectId ids[] = {f.addLayer(L"L1", 1), f.addLayer(L"L2", 2), f.addLayer(L"L3", 3)};
  for (const ZaDbObjectId& id : ids) group->addLayerId(id);
  root->addNested(walls.get());
  walls->addNested(group.get());
  // The current filter is two levels down, so saving has to record a place in the tree and not
  // just a child of the root.
  manager->setFilters(root.get(), group.get());

  ZaSmartPtr<ZaLyLayerFilterManagerImpl> impl = ZaLyLayerFilterManagerImpl::cast(manager.get());
  // Without the reset, getFilters could hand back the very objects just set, and nothing would be
  // shown about the stored form.
  impl->reset();
  ASSERT_EQ(manager->getFilters(root, current), eOk);
  // The generated child comes first, so the stored filter is found at index 1.
  ASSERT_EQ(root->getNestedFilters().size(), 2u);
  ZaLyLayerFilter* read = root->getNestedFilters()[1].get();
  EXPECT_EQ(narrow(read->name()), "Walls");
  EXPECT_EQ(narrow(read->filterExpression()), "NAME==\"W*\"");
  ASSERT_EQ(read->getNestedFilters().size(), 1u);
  ZaSmartPtr<ZaLyLayerGroup> readGroup = ZaLyLayerGroup::cast(read->getNestedFilters()[0].get());
  ASSERT_TRUE(readGroup);
  // The current filter is the object inside the tree that was read, not a second copy of it.
  EXPECT_EQ(current.get(), readGroup.get());
  ASSERT_EQ(readGroup->layerIds().size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(readGroup->layerIds()[i], ids[i]);

  // Erasing the stored dictionary drops the cached tree.
  ZaSmartPtr<ZaDbObject> table = f.db->getLayerTableId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbObject> ext = table->extensionDictionary().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbObject> stored = ZaDbDictionary::cast(ext.get())->getAt(L"ACLYDICTIONARY", ZaDb::kForWrite);
  ASSERT_TRUE(stored);
  // Shows that the tree is cached just before the erase, so that its absence afterwards is the
  // effect of the erase.
  EXPECT_TRUE(impl->holdsTree());
  stored->erase(true);
  EXPECT_FALSE(impl->holdsTree());
}

// An older record under the layer table converts to a property filter; one
// whose name matches a stored filter (another letter case) only gives that
// filter its expression. A record missing an item is skipped.
TEST(ZaLyLayerFilter, LegacyRecordsMergeIntoTheTree) {
  Fixture f;
  ZaSmartPtr<ZaLyLayerFilterManager> manager = zalyGetLayerFilterManager(f.db.get());
  ZaSmartPtr<ZaLyLayerFilter> root, current;
  manager->getFilters(root, current);
  ZaSmartPtr<ZaLyLayerFilter> stored = ZaLyLayerFilter::createObject();
  stored->setName(L"Walls");
  // This filter has a name but no expression, which leaves room for the older record of the same
  // name to supply one.
  root->addNested(stored.get());
  manager->setFilters(root.get(), root.get());

  ZaSmartPtr<ZaDbObject> table = f.db->getLayerTableId().safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbObject> extObject = table->extensionDictionary().safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> ext = ZaDbDictionary::cast(extObject.get());
  ZaSmartPtr<ZaDbDictionary> legacy = ZaDbDictionary::createObject();
  f.db->addZaDbObject(legacy.get(), ext->objectId());
  ext->setAt(L"ACAD_LAYERFILTERS", legacy.get());
  // Builds a record of seven items in fixed order: name, layers, two more texts, the flags under
  // group 70, and two last texts. An incomplete record stops after the flags, with five items.
  auto add = [&](const wchar_t* key, const wchar_t* name, const wchar_t* layers, bool complete) {
    ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::createObject();
    f.db->addZaDbObject(xrec.get(), legacy->objectId());
    // The head keeps hold of the start of the chain while the second pointer moves along to the
    // item being filled.
    ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1), at = head;
    head->setString(name);
    const wchar_t* texts[] = {layers, L"1", L"*"};
    for (const wchar_t* t : texts) {
      at->setNext(ZaResBuf::newRb(1).get());
      at = at->next();
      at->setString(t);
    }
    at->setNext(ZaResBuf::newRb(70).get());
    at = at->next();
    at->setInt16(0x5);
    if (complete) {
      const wchar_t* rest[] = {L"0.25 mm", L""};
      for (const wchar_t* t : rest) {
        at->setNext(ZaResBuf::newRb(1).get());
        at = at->next();
        at->setString(t);
      }
    }
    xrec->setFromRbChain(head.get());
    legacy->setAt(key, xrec.get());
  };
  add(L"a", L"WALLS", L"W*", true);
  add(L"b", L"Doors", L"D*,G", true);
  add(L"c", L"Broken", L"X", false);
  // The extension dictionary and the layer table were opened for write; they are let go before the
  // manager opens them again to read the tree.
  ext.release();
  extObject.release();
  table.release();

  ZaLyLayerFilterManagerImpl::cast(manager.get())->reset();
  ASSERT_EQ(manager->getFilters(root, current), eOk);
  // Three children: the generated one, the stored "Walls" and the converted "Doors". "WALLS" adds
  // no fourth, and "Broken" is skipped.
  ASSERT_EQ(root->getNestedFilters().size(), 3u);
  EXPECT_EQ(narrow(root->getNestedFilters()[1]->name()), "Walls");
  // The fields are joined with AND. The "*" and the empty last text add no term, and "0.25 mm"
  // loses its unit. The name checked above keeps the stored spelling, not the record's "WALLS".
  EXPECT_EQ(narrow(root->getNestedFilters()[1]->filterExpression()),
            "NAME==\"W*\" AND COLOR==\"1\" AND OFF==\"False\" AND FROZEN==\"True\" AND LINEWEIGHT==\"0.25\"");
  EXPECT_EQ(narrow(root->getNestedFilters()[2]->name()), "Doors");
  // The first 29 characters take in the bracketed alternatives from "D*,G" and the AND after them;
  // the remaining terms are built as for "Walls".
  EXPECT_EQ(narrow(root->getNestedFilters()[2]->filterExpression()).substr(0, 29), "(NAME==\"D*\" OR NAME==\"G\") AND");
  // The next save drops the older records.
  manager->setFilters(root.get(), current.get());
  ZaSmartPtr<ZaDbObject> again = f.db->getLayerTableId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbObject> extAgain = again->extensionDictionary().safeOpenObject(ZaDb::kForRead);
  EXPECT_FALSE(ZaDbDictionary::cast(extAgain.get())->has(L"ACAD_LAYERFILTERS"));
}

}  // namespace zatest_ZaLyLayerFilterTest

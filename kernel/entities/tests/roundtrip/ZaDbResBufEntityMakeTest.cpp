// Objects made from result-buffer chains.
#include <gtest/gtest.h>

#include "DxfEntityTestSupport.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "dwgio/dxf/ZaDbResBufEntity.h"
#include "dwgio/dxf/ZaDbResBufFiler.h"

namespace zatest_ZaDbResBufEntityMakeTest {

// Adds the filer, view, UCS and multiline style classes to those of the base runtime. The tests
// below declare it first, so their databases and chains are gone before the classes are.
struct MakeRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaBagFiler> bag;
  ScopedRxClass<ZaDbViewTableRecord> view;
  ScopedRxClass<ZaDbUCSTableRecord> ucs;
  ScopedRxClass<ZaDbViewTable> viewTable;
  ScopedRxClass<ZaDbUCSTable> ucsTable;
  ScopedRxClass<ZaDbMlineStyle> mlineStyle;
};

// The smallest drawing that loads: a header with its version and no tables. The tests still count
// on model space, layer 0, the ACAD application and the symbol tables being in the database after
// it is read.
const char* const kEmptyDrawing = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nEOF\n";

/// A chain of (code, text) items, points given as three reals in a row.
ZaSmartPtr<ZaResBuf> makeChain(std::initializer_list<std::pair<int, const wchar_t*>> items,
                               std::initializer_list<std::pair<int, ZaGePoint3d>> points = {}) {
  ZaSmartPtr<ZaResBuf> head, last;
  // The first item becomes the head and later ones are linked behind the tail, so items keep the
  // order of the two lists, with the points after all the text items. Two empty lists give a null
  // chain.
  auto append = [&](const ZaSmartPtr<ZaResBuf>& rb) {
    if (last.get()) last->setNext(rb.get());
    else head = rb;
    last = rb;
  };
  for (const auto& [code, text] : items) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    // Codes 60 to 79 carry 16-bit integers, so their text is parsed as a decimal number: {70,
    // L"8"} holds the number 8. The other codes are stored as strings, which is why a chain that
    // needs a real number, such as a radius, has to append it separately.
    if (code >= 60 && code <= 79) rb->setInt16(std::int16_t(std::wcstol(text, nullptr, 10)));
    else rb->setString(ZaString(text));
    append(rb);
  }
  for (const auto& [code, p] : points) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    rb->setPoint3d(p);
    append(rb);
  }
  return head;
}

}  // namespace zatest_ZaDbResBufEntityMakeTest
namespace zatest_ZaDbResBufEntityMakeTest {

// A line from a chain with subclass markers and from one in the R12 form:
// both land in model space with their layer and end points.
TEST(ResBufEntityMake, LineInBothFormsJoinsModelSpace) {
  MakeRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), kEmptyDrawing);
  const std::pair<const char*, ZaSmartPtr<ZaResBuf>> chains[] = {
      {"newest", makeChain({{0, L"LINE"}, {100, L"AcDbEntity"}, {8, L"0"}, {100, L"AcDbLine"}},
                           {{10, ZaGePoint3d(1, 2, 0)}, {11, ZaGePoint3d(3, 4, 0)}})},
      {"R12", makeChain({{0, L"LINE"}, {8, L"0"}}, {{10, ZaGePoint3d(1, 2, 0)}, {11, ZaGePoint3d(3, 4, 0)}})},
  };
  for (const auto& [form, chain] : chains) {
    SCOPED_TRACE(form);
    ZaSmartPtr<ZaDbObject> made;
    ASSERT_EQ(zadbEntMake(db.get(), chain.get(), made), eOk);
    ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(made.get());
    ASSERT_TRUE(line);
    // The chains name no owner; model space is where a finished entity goes by default.
    EXPECT_EQ(line->ownerId(), db->modelSpaceId());
    EXPECT_EQ(line->startPoint(), ZaGePoint3d(1, 2, 0));
    EXPECT_EQ(line->endPoint(), ZaGePoint3d(3, 4, 0));
    EXPECT_EQ(line->layer(), ZaString(L"0"));
  }
}

// A layer record joins the layer table; records without a class, chains
// without a record name and a sequence end without its head are refused,
// and nothing is added for them.
TEST(ResBufEntityMake, TableRecordsAndRefusals) {
  MakeRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), kEmptyDrawing);
  ZaSmartPtr<ZaDbObject> made;
  ASSERT_EQ(zadbEntMake(db.get(),
                        makeChain({{0, L"LAYER"},
                                   {100, L"AcDbSymbolTableRecord"},
                                   {100, L"AcDbLayerTableRecord"},
                                   {2, L"WALLS"},
                                   {70, L"0"},
                                   {62, L"1"},
                                   {6, L"Continuous"}})
                            .get(),
                        made),
            eOk);
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForRead).get());
  // The table entry and the object handed back have to be one and the same record, not two with
  // equal names.
  EXPECT_EQ(layers->getAt(ZaString(L"WALLS")), made->objectId());
  // Each refusal has its own code. A record name that no class answers to gives eInvalidResBuf, a
  // chain that does not begin with group 0 gives eBadDxfSequence, and a SEQEND while no polyline
  // or block reference is being collected gives eNotImplementedYet.
  const std::pair<ZaSmartPtr<ZaResBuf>, ZaResult> refused[] = {
      {makeChain({{0, L"NO_SUCH_RECORD"}}), eInvalidResBuf},
      {makeChain({{8, L"0"}}), eBadDxfSequence},
      {makeChain({{0, L"SEQEND"}, {8, L"0"}}), eNotImplementedYet},
  };
  for (const auto& [chain, expected] : refused) {
    ZaSmartPtr<ZaDbObject> none;
    EXPECT_EQ(zadbEntMake(db.get(), chain.get(), none), expected);
    EXPECT_TRUE(none.isNull());
  }
}

// View and UCS records join their tables and a multiline style the
// multiline style dictionary; a layer name the table holds already is
// refused, and the record made stays in the drawing without an owner.
TEST(ResBufEntityMake, RecordsAndStylesJoinTheirOwners) {
  MakeRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), kEmptyDrawing);
  struct Case {
    const char* what;
    ZaSmartPtr<ZaResBuf> chain;
    ZaDbObjectId owner;
  };
  // The view and UCS chains carry no subclass markers and the style chain does, so the owners are
  // found for both forms.
  const Case joined[] = {
      {"view", makeChain({{0, L"VIEW"}, {2, L"FRONT"}, {70, L"0"}}), db->getViewTableId()},
      {"ucs", makeChain({{0, L"UCS"}, {2, L"SITE"}, {70, L"0"}}), db->getUCSTableId()},
      {"mline style",
       makeChain({{0, L"MLINESTYLE"}, {100, L"AcDbMlineStyle"}, {2, L"DOUBLE"}, {70, L"0"}, {3, L""}, {71, L"0"}}),
       db->getMLStyleDictionaryId()},
  };
  for (const Case& c : joined) {
    SCOPED_TRACE(c.what);
    ZaSmartPtr<ZaDbObject> made;
    ASSERT_EQ(zadbEntMake(db.get(), c.chain.get(), made), eOk);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->ownerId(), c.owner);
  }
  ZaSmartPtr<ZaDbObject> duplicate;
  // The only case in this file where an error comes with an object: layer 0 exists already, so the
  // new record is kept out of the table but is still handed back. A caller must therefore judge by
  // the result code and not by whether the pointer is set.
  EXPECT_EQ(zadbEntMake(db.get(), makeChain({{0, L"LAYER"}, {2, L"0"}, {70, L"0"}}).get(), duplicate),
            eDuplicateRecordName);
  ASSERT_TRUE(duplicate);
  EXPECT_TRUE(duplicate->ownerId().isNull());
  EXPECT_TRUE(duplicate->objectId().isValid());
}

/// A line chain with extended data items after it.
ZaSmartPtr<ZaResBuf> lineWithXData(std::initializer_list<std::pair<int, const wchar_t*>> xdata, bool sentinel) {
  ZaSmartPtr<ZaResBuf> chain = makeChain({{0, L"LINE"}, {100, L"AcDbEntity"}, {8, L"0"}, {100, L"AcDbLine"}},
                                         {{10, ZaGePoint3d(1, 2, 0)}, {11, ZaGePoint3d(3, 4, 0)}});
  ZaSmartPtr<ZaResBuf> last = chain;
  while (last->next().get()) last = last->next();
  if (sentinel) last = last->setNext(ZaResBuf::newRb(-3).get());
  last->setNext(makeChain(xdata).get());
  return chain;
}

// Counts by walking the block's own entities. Vertices and attributes belong to their polyline or
// block reference and are not counted, so such a compound entity adds one.
int modelSpaceCount(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbBlockTableRecord> model = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  int count = 0;
  for (auto it = model->newIterator(); !it->done(); it->step()) ++count;
  return count;
}

// Extended data after the fields, with or without the -3 sentinel, is the
// made entity's; data of an application the drawing lacks refuses the
// chain and adds nothing.
TEST(ResBufEntityMake, ExtendedDataOfTheChain) {
  MakeRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), kEmptyDrawing);
  for (bool sentinel : {true, false}) {
    SCOPED_TRACE(sentinel);
    ZaSmartPtr<ZaResBuf> chain = lineWithXData({{1001, L"ACAD"}, {1000, L"note"}}, sentinel);
    ZaSmartPtr<ZaDbObject> made;
    ASSERT_EQ(zadbEntMake(db.get(), chain.get(), made), eOk);
    // The data comes back as a chain that starts with the application name itself, so the first
    // value stored under it is the second item.
    ZaSmartPtr<ZaResBuf> data = made->xData(L"ACAD");
    ASSERT_TRUE(data.get());
    EXPECT_EQ(std::wstring(data->getString().c_str()), L"ACAD");
    ASSERT_TRUE(data->next().get());
    EXPECT_EQ(data->next()->restype(), 1000);
    EXPECT_EQ(std::wstring(data->next()->getString().c_str()), L"note");
  }
  // Taken after the loop has added its two lines, so the comparison below shows only what the
  // refused chain does.
  const int before = modelSpaceCount(db.get());
  ZaSmartPtr<ZaDbObject> refused;
  // Any error will do here; the test does not pin down which code an unregistered application
  // gives.
  EXPECT_NE(zadbEntMake(db.get(), lineWithXData({{1001, L"NOT_REGISTERED"}, {1000, L"x"}}, true).get(), refused), eOk);
  EXPECT_TRUE(refused.isNull());
  EXPECT_EQ(modelSpaceCount(db.get()), before);
}

/// The positions of a polyline's vertices, in order.
std::vector<ZaGePoint3d> vertexPositions(ZaDbObject* polyline) {
  std::vector<ZaGePoint3d> points;
  auto* container = dynamic_cast<ZaEntityContainer*>(ZaDbSystemInternals::getImpl(polyline));
  if (!container) return points;
  for (auto it = container->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbObject> vertex = it->objectId().openObject(ZaDb::kForRead);
    if (auto v2 = ZaDb2dVertex::cast(vertex.get())) points.push_back(v2->position());
    if (auto v3 = ZaDb3dPolylineVertex::cast(vertex.get())) points.push_back(v3->position());
  }
  return points;
}

// A polyline comes in chains: nothing is made until its sequence end, then
// the polyline of the class its markers (or, in the R12 form, its flags)
// name joins model space with its vertices. A missing chain drops the
// chains collected.
TEST(ResBufEntityMake, PolylineFromItsChains) {
  MakeRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), kEmptyDrawing);
  struct Form {
    const char* name;
    std::vector<ZaSmartPtr<ZaResBuf>> chains;
    ZaRxClass* cls;
  };
  // The 2D form gets its class from the AcDb2dPolyline marker. The R12 form has no markers, so
  // group 70 decides: 8 on the polyline means 3D, and 32 marks each vertex as one of a 3D
  // polyline.
  const Form forms[] = {
      {"newest 2D",
       {makeChain({{0, L"POLYLINE"}, {100, L"AcDbEntity"}, {8, L"0"}, {100, L"AcDb2dPolyline"}, {66, L"1"}, {70, L"0"}}),
        makeChain({{0, L"VERTEX"}, {100, L"AcDbEntity"}, {8, L"0"}, {100, L"AcDbVertex"}, {100, L"AcDb2dVertex"}},
                  {{10, ZaGePoint3d(1, 2, 0)}}),
        makeChain({{0, L"VERTEX"}, {100, L"AcDbEntity"}, {8, L"0"}, {100, L"AcDbVertex"}, {100, L"AcDb2dVertex"}},
                  {{10, ZaGePoint3d(3, 4, 0)}}),
        makeChain({{0, L"SEQEND"}, {100, L"AcDbEntity"}, {8, L"0"}})},
       ZaDb2dPolyline::desc()},
      {"R12 3D",
       {makeChain({{0, L"POLYLINE"}, {8, L"0"}, {66, L"1"}, {70, L"8"}}),
        makeChain({{0, L"VERTEX"}, {8, L"0"}, {70, L"32"}}, {{10, ZaGePoint3d(1, 2, 3)}}),
        makeChain({{0, L"VERTEX"}, {8, L"0"}, {70, L"32"}}, {{10, ZaGePoint3d(4, 5, 6)}}),
        makeChain({{0, L"SEQEND"}, {8, L"0"}})},
       ZaDb3dPolyline::desc()},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    const int before = modelSpaceCount(db.get());
    ZaSmartPtr<ZaDbObject> made;
    // Runs over all chains but the last. Writing the bound as i + 1 < size avoids the wrap-around
    // that size() - 1 would give on an empty vector. Each of these chains is accepted with eOk
    // although no object exists yet, so eOk alone does not mean that something was made.
    for (std::size_t i = 0; i + 1 < form.chains.size(); ++i) {
      EXPECT_EQ(zadbEntMake(db.get(), form.chains[i].get(), made), eOk);
      EXPECT_TRUE(made.isNull());
    }
    EXPECT_EQ(modelSpaceCount(db.get()), before);
    ASSERT_EQ(zadbEntMake(db.get(), form.chains.back().get(), made), eOk);
    ASSERT_TRUE(made.get());
    EXPECT_EQ(made->isA(), form.cls);
    EXPECT_EQ(made->ownerId(), db->modelSpaceId());
    // One more entity, not three: the two vertices are owned by the polyline.
    EXPECT_EQ(modelSpaceCount(db.get()), before + 1);
    const std::vector<ZaGePoint3d> expected = form.cls == ZaDb2dPolyline::desc()
                                                  ? std::vector<ZaGePoint3d>{ZaGePoint3d(1, 2, 0), ZaGePoint3d(3, 4, 0)}
                                                  : std::vector<ZaGePoint3d>{ZaGePoint3d(1, 2, 3), ZaGePoint3d(4, 5, 6)};
    EXPECT_EQ(vertexPositions(made.get()), expected);
  }
  ZaSmartPtr<ZaDbObject> made;
  // Starts a polyline and leaves it open on purpose, so that the null chain below has something to
  // drop.
  ASSERT_EQ(zadbEntMake(db.get(), forms[0].chains[0].get(), made), eOk);
  EXPECT_EQ(zadbEntMake(db.get(), nullptr, made), eInvalidInput);
  // Shows that the collecting has really ended: were the polyline still open, this line would not
  // be made at once and handed back as an entity of its own.
  ASSERT_EQ(zadbEntMake(db.get(), lineWithXData({{1001, L"ACAD"}}, false).get(), made), eOk);
  EXPECT_TRUE(ZaDbLine::cast(made.get()).get());
}

// The radius is a real number, which makeChain cannot hold outside points, so group 40 is built by
// hand and linked to the end of the chain.
ZaSmartPtr<ZaResBuf> circleChain(double radius) {
  ZaSmartPtr<ZaResBuf> chain = makeChain({{0, L"CIRCLE"}, {100, L"AcDbEntity"}, {8, L"0"}, {100, L"AcDbCircle"}},
                                         {{10, ZaGePoint3d(5, 5, 0)}});
  ZaSmartPtr<ZaResBuf> last = chain;
  while (last->next().get()) last = last->next();
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(40);
  rb->setDouble(radius);
  last->setNext(rb.get());
  return chain;
}

// A block comes in chains too: its BLOCK chain names it, the entity chains
// fill it, and ENDBLK makes the new record of the block table.
TEST(ResBufEntityMake, BlockFromItsChains) {
  MakeRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), kEmptyDrawing);
  const int before = modelSpaceCount(db.get());
  // The opening chain gives the block its name through group 2 and its origin through group 10.
  // The line and the circle are the same kind of chains that would go to model space if no block
  // were open.
  const ZaSmartPtr<ZaResBuf> chains[] = {
      makeChain({{0, L"BLOCK"}, {100, L"AcDbEntity"}, {8, L"0"}, {100, L"AcDbBlockBegin"}, {2, L"PARTS"}, {70, L"0"}},
                {{10, ZaGePoint3d(1, 2, 0)}}),
      lineWithXData({{1001, L"ACAD"}}, false),
      circleChain(2.0),
  };
  ZaSmartPtr<ZaDbObject> made;
  for (const ZaSmartPtr<ZaResBuf>& chain : chains) {
    // While the block is open, each chain returns eOk and hands back no object; the record first
    // appears with ENDBLK.
    EXPECT_EQ(zadbEntMake(db.get(), chain.get(), made), eOk);
    EXPECT_TRUE(made.isNull());
  }
  ASSERT_EQ(zadbEntMake(db.get(), makeChain({{0, L"ENDBLK"}, {100, L"AcDbEntity"}, {8, L"0"}}).get(), made), eOk);
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(made.get());
  ASSERT_TRUE(block.get());
  EXPECT_EQ(std::wstring(block->getName().c_str()), L"PARTS");
  EXPECT_EQ(block->origin(), ZaGePoint3d(1, 2, 0));
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get());
  EXPECT_EQ(blocks->getAt(ZaString(L"PARTS")), block->objectId());
  std::vector<ZaRxClass*> classes;
  for (auto it = block->newIterator(); !it->done(); it->step())
    classes.push_back(ZaSmartPtr<ZaDbObject>(it->objectId().openObject(ZaDb::kForRead))->isA());
  // The order inside the block is the order of the chains, so the line comes before the circle.
  EXPECT_EQ(classes, (std::vector<ZaRxClass*>{ZaDbLine::desc(), ZaDbCircle::desc()}));
  // Unchanged, because the entities went into the block and the block itself is a table record,
  // not an entity of model space.
  EXPECT_EQ(modelSpaceCount(db.get()), before);
}

// A block reference with attributes comes in chains: INSERT (66 1), the
// ATTRIB chains and SEQEND make one reference in model space that owns
// its attributes, in both forms.
TEST(ResBufEntityMake, BlockReferenceWithAttributesFromItsChains) {
  MakeRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), kEmptyDrawing);
  ZaSmartPtr<ZaDbObject> made;
  // The block has to be in the table before the INSERT chains name it. It is left empty, so the
  // attributes found later can come only from the ATTRIB chains.
  ASSERT_EQ(zadbEntMake(db.get(), makeChain({{0, L"BLOCK"}, {8, L"0"}, {2, L"DOOR"}, {70, L"2"}}).get(), made), eOk);
  ASSERT_EQ(zadbEntMake(db.get(), makeChain({{0, L"ENDBLK"}, {8, L"0"}}).get(), made), eOk);
  struct Form {
    const char* name;
    std::vector<ZaSmartPtr<ZaResBuf>> chains;
  };
  const Form forms[] = {
      {"newest",
       {makeChain({{0, L"INSERT"}, {100, L"AcDbEntity"}, {8, L"0"}, {100, L"AcDbBlockReference"}, {66, L"1"}, {2, L"DOOR"}},
                  {{10, ZaGePoint3d(1, 2, 0)}}),
        makeChain({{0, L"ATTRIB"}, {100, L"AcDbEntity"}, {8, L"0"}, {100, L"AcDbText"}, {1, L"W1"},
                   {100, L"AcDbAttribute"}, {2, L"WIDTH"}, {70, L"0"}},
                  {{10, ZaGePoint3d(1, 2, 0)}}),
        makeChain({{0, L"ATTRIB"}, {100, L"AcDbEntity"}, {8, L"0"}, {100, L"AcDbText"}, {1, L"oak"},
                   {100, L"AcDbAttribute"}, {2, L"WOOD"}, {70, L"0"}},
                  {{10, ZaGePoint3d(1, 3, 0)}}),
        makeChain({{0, L"SEQEND"}, {100, L"AcDbEntity"}, {8, L"0"}})}},
      // The R12 readers take a point's coordinates one by one (10, 20, 30):
      // these chains leave them at the origin.
      {"R12",
       {makeChain({{0, L"INSERT"}, {8, L"0"}, {66, L"1"}, {2, L"DOOR"}}),
        makeChain({{0, L"ATTRIB"}, {8, L"0"}, {1, L"W1"}, {2, L"WIDTH"}, {70, L"0"}}),
        makeChain({{0, L"ATTRIB"}, {8, L"0"}, {1, L"oak"}, {2, L"WOOD"}, {70, L"0"}}),
        makeChain({{0, L"SEQEND"}, {8, L"0"}})}},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    const int before = modelSpaceCount(db.get());
    for (std::size_t i = 0; i + 1 < form.chains.size(); ++i) {
      // The pointer still holds the block record or the reference of the previous form. Clearing
      // it makes the null check below speak about this call alone.
      made = nullptr;
      EXPECT_EQ(zadbEntMake(db.get(), form.chains[i].get(), made), eOk);
      EXPECT_TRUE(made.isNull());
    }
    ASSERT_EQ(zadbEntMake(db.get(), form.chains.back().get(), made), eOk);
    ZaSmartPtr<ZaDbBlockReference> insert = ZaDbBlockReference::cast(made.get());
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert->ownerId(), db->modelSpaceId());
    EXPECT_EQ(insert->blockTableRecord(), db->blockIdOf(ZaString(L"DOOR")));
    // The reference counts as one entity; its two attributes are owned by it, as the loop below
    // checks.
    EXPECT_EQ(modelSpaceCount(db.get()), before + 1);
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
    for (auto it = insert->attributeIterator(); !it->done(); it->step()) {
      ZaSmartPtr<ZaDbAttribute> attribute = ZaDbAttribute::cast(it->objectId().openObject().get());
      ASSERT_TRUE(attribute);
      EXPECT_EQ(attribute->ownerId(), insert->objectId());
      attributes.emplace_back(attribute->tag().c_str(), attribute->textString().c_str());
    }
    // Each pair is the tag from group 2 and the text from group 1, in the order of the chains.
    // Both forms have to give the same list.
    EXPECT_EQ(attributes, (std::vector<std::pair<std::wstring, std::wstring>>{{L"WIDTH", L"W1"}, {L"WOOD", L"oak"}}));
  }
  // Without 66 the reference is made at once; an ATTRIB alone is refused.
  made = nullptr;
  // With no 66 item nothing is collected, so the reference is complete after one chain and no
  // SEQEND is due. That also leaves no reference open for the ATTRIB chain below to join.
  ASSERT_EQ(zadbEntMake(db.get(), makeChain({{0, L"INSERT"}, {8, L"0"}, {2, L"DOOR"}}).get(), made), eOk);
  EXPECT_TRUE(ZaDbBlockReference::cast(made.get()).get());
  EXPECT_NE(zadbEntMake(db.get(), forms[1].chains[1].get(), made), eOk);
}

// R12-form chains whose points are single 3D items (as a caller builds
// them): records whose R12 reader takes the coordinates one by one (10,
// 20, 30) read them from the one item.
TEST(ResBufEntityMake, R12ChainsWithPointItems) {
  MakeRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), kEmptyDrawing);
  ZaSmartPtr<ZaDbObject> made;
  // The block that the INSERT chain names has to be closed and in the table first; while it was
  // open, the INSERT would be taken as part of its content.
  ASSERT_EQ(zadbEntMake(db.get(), makeChain({{0, L"BLOCK"}, {8, L"0"}, {2, L"DOOR"}, {70, L"2"}}).get(), made), eOk);
  ASSERT_EQ(zadbEntMake(db.get(), makeChain({{0, L"ENDBLK"}, {8, L"0"}}).get(), made), eOk);
  const std::vector<ZaSmartPtr<ZaResBuf>> chains = {
      makeChain({{0, L"INSERT"}, {8, L"0"}, {66, L"1"}, {2, L"DOOR"}}, {{10, ZaGePoint3d(1, 2, 3)}}),
      makeChain({{0, L"ATTRIB"}, {8, L"0"}, {1, L"W1"}, {2, L"WIDTH"}, {70, L"0"}}, {{10, ZaGePoint3d(4, 5, 0)}}),
      makeChain({{0, L"SEQEND"}, {8, L"0"}})};
  // An intermediate eOk only says that the chain was taken; the reference is in the pointer after
  // SEQEND, the last of the three.
  for (const ZaSmartPtr<ZaResBuf>& chain : chains) ASSERT_EQ(zadbEntMake(db.get(), chain.get(), made), eOk);
  ZaSmartPtr<ZaDbBlockReference> insert = ZaDbBlockReference::cast(made.get());
  ASSERT_TRUE(insert);
  // All three coordinates come from the single group 10 item. The z of 3 shows that the third one
  // is taken over too, not only x and y.
  EXPECT_EQ(insert->position(), ZaGePoint3d(1, 2, 3));
  auto it = insert->attributeIterator();
  // Checked before the iterator is used, since a reference that lost its attribute would leave
  // nothing to open.
  ASSERT_FALSE(it->done());
  ZaSmartPtr<ZaDbAttribute> attribute = ZaDbAttribute::cast(it->objectId().openObject().get());
  ASSERT_TRUE(attribute);
  // The attribute is read by a record reader of its own, so its point is checked apart from the
  // position of the reference.
  EXPECT_EQ(attribute->position(), ZaGePoint3d(4, 5, 0));
}

}  // namespace zatest_ZaDbResBufEntityMakeTest

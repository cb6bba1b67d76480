// DXF drawings read into the database: symbol tables with their records,
// block records holding their entities, the spaces, block references with
// their attributes, stand-ins kept in place, the header's record names and
// the standard records of a database that already has them.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"

namespace zatest_ZaDxfDatabaseLoadTest {

namespace dxf_dbload_test {

/// A DXF text from "code value" lines: the first word is the group code,
/// the rest of the line the value.
std::string dxfOf(const char* lines) {
  std::istringstream in(lines);
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::size_t blank = line.find(' ');
    out += line.substr(0, blank) + "\n" + (blank == std::string::npos ? "" : line.substr(blank + 1)) + "\n";
  }
  return out;
}

const char* kTables = R"(0 SECTION
2 HEADER
9 $ACADVER
1 AC1015
9 $HANDSEED
5 100
9 $CLAYER
8 Walls
9 $TEXTSTYLE
7 NoSuchStyle
9 $DIMTXSTY
7 Standard
0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 LTYPE
5 5
330 0
100 AcDbSymbolTable
70 2
0 LTYPE
5 14
330 5
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 ByBlock
70 0
3 
72 65
73 0
40 0.0
0 LTYPE
5 16
330 5
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 Continuous
70 0
3 Solid line
72 65
73 0
40 0.0
0 ENDTAB
0 TABLE
2 LAYER
5 2
330 0
100 AcDbSymbolTable
70 2
0 LAYER
5 2A
330 2
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 0
70 0
62 3
6 Continuous
0 LAYER
5 40
330 2
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 Walls
70 0
62 1
6 Continuous
0 ENDTAB
0 TABLE
2 APPID
5 9
330 0
100 AcDbSymbolTable
70 1
0 APPID
5 12
330 9
100 AcDbSymbolTableRecord
100 AcDbRegAppTableRecord
2 ACAD
70 0
0 ENDTAB
0 TABLE
2 BLOCK_RECORD
5 1
330 0
100 AcDbSymbolTable
70 3
0 BLOCK_RECORD
5 1F
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *Model_Space
0 BLOCK_RECORD
5 1B
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *Paper_Space
0 BLOCK_RECORD
5 50
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 Door
0 ENDTAB
0 ENDSEC
)";

const char* kBlocksAndEntities = R"(0 SECTION
2 BLOCKS
0 BLOCK
5 52
330 50
100 AcDbEntity
8 0
100 AcDbBlockBegin
2 Door
70 2
10 0.0
20 0.0
30 0.0
3 Door
0 LINE
5 51
330 50
100 AcDbEntity
8 0
100 AcDbLine
10 0.0
20 0.0
30 0.0
11 1.0
21 1.0
31 0.0
0 ATTDEF
5 53
330 50
100 AcDbEntity
8 0
100 AcDbText
10 0.0
20 0.0
30 0.0
40 1.0
1 x
100 AcDbAttributeDefinition
3 Tag?
2 TAG
70 0
0 ENDBLK
5 54
330 50
100 AcDbEntity
8 0
100 AcDbBlockEnd
0 ENDSEC
0 SECTION
2 ENTITIES
0 LINE
5 60
102 {ACAD_REACTORS
330 999
102 }
330 1F
100 AcDbEntity
8 Walls
100 AcDbLine
10 0.0
20 0.0
30 0.0
11 3.0
21 4.0
31 0.0
0 INSERT
5 61
330 1F
100 AcDbEntity
8 0
100 AcDbBlockReference
66 1
2 Door
10 5.0
20 5.0
30 0.0
0 ATTRIB
5 62
330 61
100 AcDbEntity
8 0
100 AcDbText
10 5.0
20 5.0
30 0.0
40 1.0
1 value
100 AcDbAttribute
2 TAG
70 0
0 SEQEND
5 63
330 61
100 AcDbEntity
8 0
0 POLYLINE
5 64
330 1F
100 AcDbEntity
8 0
100 AcDb2dPolyline
66 1
10 0.0
20 0.0
30 0.0
70 0
0 VERTEX
5 65
330 64
100 AcDbEntity
8 0
100 AcDbVertex
100 AcDb2dVertex
10 1.0
20 2.0
30 0.0
0 SEQEND
5 66
330 64
100 AcDbEntity
8 0
0 CIRCLE
5 68
330 1B
100 AcDbEntity
67 1
8 Walls
100 AcDbCircle
10 0.0
20 0.0
30 0.0
40 2.0
0 ENDSEC
0 EOF
)";

std::string drawing() { return dxfOf(kTables) + dxfOf(kBlocksAndEntities); }

ZaDbObjectId idOf(ZaDbDatabase* db, std::uint64_t handle) { return db->getZaDbObjectId(ZaDbHandle(handle)); }

template <class T>
ZaSmartPtr<T> open(ZaDbDatabase* db, std::uint64_t handle) {
  return T::cast(idOf(db, handle).openObject(ZaDb::kForRead).get());
}

/// The handles of a container's entities, in order.
std::vector<std::uint64_t> handlesIn(const ZaEntityContainer& container) {
  std::vector<std::uint64_t> handles;
  for (auto it = container.newIterator(); !it->done(); it->step())
    handles.push_back(std::uint64_t(it->objectId().getHandle()));
  return handles;
}

}  // namespace dxf_dbload_test
using namespace dxf_dbload_test;

// Table records, blocks and entities that do not reach their tables and
// containers, or reach them under other handles, owners or classes.
TEST(DxfDatabaseLoad, TablesBlocksAndSpaces) {
  DxfEntityRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), drawing());
  for (const ZaString& w : loader->warnings()) ADD_FAILURE() << (const char*)w;
  EXPECT_EQ(db->getLayerTableId(), idOf(db.get(), 2));
  EXPECT_EQ(db->getBlockTableId(), idOf(db.get(), 1));
  EXPECT_EQ(db->layerIdOf(ZaString(L"Walls")), idOf(db.get(), 0x40));
  EXPECT_EQ(db->layerIdOf(ZaString(L"0")), idOf(db.get(), 0x2A));
  ZaSmartPtr<ZaDbLayerTableRecord> walls = open<ZaDbLayerTableRecord>(db.get(), 0x40);
  ASSERT_TRUE(walls);
  EXPECT_EQ(walls->ownerId(), idOf(db.get(), 2));
  EXPECT_EQ(walls->linetypeObjectId(), idOf(db.get(), 0x16));
  EXPECT_EQ(db->modelSpaceId(), idOf(db.get(), 0x1F));
  EXPECT_EQ(db->paperSpaceId(), idOf(db.get(), 0x1B));

  ZaSmartPtr<ZaDbBlockTableRecord> model = open<ZaDbBlockTableRecord>(db.get(), 0x1F);
  ZaSmartPtr<ZaDbBlockTableRecord> paper = open<ZaDbBlockTableRecord>(db.get(), 0x1B);
  ZaSmartPtr<ZaDbBlockTableRecord> door = open<ZaDbBlockTableRecord>(db.get(), 0x50);
  ASSERT_TRUE(model && paper && door);
  EXPECT_EQ(handlesIn(*model->blockImpl()), (std::vector<std::uint64_t>{0x60, 0x61, 0x64}));
  EXPECT_EQ(handlesIn(*paper->blockImpl()), (std::vector<std::uint64_t>{0x68}));
  EXPECT_EQ(handlesIn(*door->blockImpl()), (std::vector<std::uint64_t>{0x51, 0x53}));

  ZaSmartPtr<ZaDbLine> line = open<ZaDbLine>(db.get(), 0x60);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->layerId(), idOf(db.get(), 0x40));
  EXPECT_EQ(line->endPoint(), ZaGePoint3d(3, 4, 0));
  EXPECT_TRUE(open<ZaDbCircle>(db.get(), 0x68));
  EXPECT_TRUE(open<ZaDbAttributeDefinition>(db.get(), 0x53));

  // The block reference holds its attribute and sequence end.
  ZaSmartPtr<ZaDbBlockReference> insert = open<ZaDbBlockReference>(db.get(), 0x61);
  ASSERT_TRUE(insert);
  EXPECT_EQ(insert->blockTableRecord(), idOf(db.get(), 0x50));
  auto* attributes = dynamic_cast<ZaEntitySeqEndContainer*>(ZaDbSystemInternals::getImpl(insert.get()));
  ASSERT_TRUE(attributes);
  EXPECT_EQ(handlesIn(*attributes), (std::vector<std::uint64_t>{0x62}));
  EXPECT_EQ(attributes->getSeqEndId(), idOf(db.get(), 0x63));
  EXPECT_TRUE(open<ZaDbAttribute>(db.get(), 0x62));
  EXPECT_EQ(ZaDbObjectId(idOf(db.get(), 0x63)->owner()), idOf(db.get(), 0x61));

  // The 2D polyline (its class named by its subclass markers) holds its
  // vertex and end.
  ZaSmartPtr<ZaDb2dPolyline> polyline = open<ZaDb2dPolyline>(db.get(), 0x64);
  ASSERT_TRUE(polyline);
  EXPECT_EQ(polyline->layerId(), idOf(db.get(), 0x2A));
  auto* vertices = dynamic_cast<ZaEntitySeqEndContainer*>(ZaDbSystemInternals::getImpl(polyline.get()));
  ASSERT_TRUE(vertices);
  EXPECT_EQ(handlesIn(*vertices), (std::vector<std::uint64_t>{0x65}));
  EXPECT_EQ(vertices->getSeqEndId(), idOf(db.get(), 0x66));
  EXPECT_TRUE(open<ZaDb2dVertex>(db.get(), 0x65));
  EXPECT_EQ(ZaDbObjectId(idOf(db.get(), 0x65)->owner()), idOf(db.get(), 0x64));
}

// Header record names left unresolved, and standard records missing after
// a drawing that lacks them.
TEST(DxfDatabaseLoad, HeaderNamesAndStandardRecords) {
  DxfEntityRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), drawing());
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  EXPECT_EQ(impl->getCLAYER(), idOf(db.get(), 0x40));
  // No text style of that name (nor any in the file): the first of the
  // table, the standard one made after the load.
  EXPECT_FALSE(impl->getTEXTSTYLE().isNull());
  ZaSmartPtr<ZaDbSymbolTable> styles = ZaDbSymbolTable::cast(db->getTextStyleTableId().openObject().get());
  ASSERT_TRUE(styles);
  EXPECT_EQ(impl->getTEXTSTYLE(), styles->getAt(ZaString(L"Standard")));
  EXPECT_EQ(impl->dimtxsty(), styles->getAt(ZaString(L"Standard")));
  // $CELTYPE missing: the first linetype.
  EXPECT_EQ(impl->getCELTYPE(), idOf(db.get(), 0x14));
  EXPECT_FALSE(db->linetypeIdOf(ZaString(L"ByLayer")).isNull());
  EXPECT_EQ(db->linetypeIdOf(ZaString(L"Continuous")), idOf(db.get(), 0x16));
}

// A database that already holds the standard records: the file's records of
// the same names take them over (handle and data) instead of adding second
// ones.
TEST(DxfDatabaseLoad, StandardRecordsTakeTheFilesHandles) {
  DxfEntityRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize(ZaDb::kEnglish);
  ZaDbObjectId zero = db->layerIdOf(ZaString(L"0"));
  ASSERT_EQ(std::uint64_t(zero.getHandle()), 0x10u);
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), drawing());
  for (const ZaString& w : loader->warnings()) ADD_FAILURE() << (const char*)w;
  EXPECT_EQ(db->layerIdOf(ZaString(L"0")), zero);
  EXPECT_EQ(std::uint64_t(zero.getHandle()), 0x2Au);
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(zero.openObject().get());
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->color().colorIndex(), 3);
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(db->getLayerTableId().openObject().get());
  int count = 0;
  for (auto it = layers->newIterator(); !it->done(); it->step()) ++count;
  EXPECT_EQ(count, 2);
  EXPECT_EQ(db->modelSpaceId(), idOf(db.get(), 0x1F));
  EXPECT_EQ(db->paperSpaceId(), idOf(db.get(), 0x1B));
  EXPECT_EQ(db->regAppIdOf(ZaString(L"ACAD")), idOf(db.get(), 0x12));
}

// Read, write and read again changing a table, block or entity, in text
// and binary DXF; a reactor naming no object leaves no empty group.
TEST(DxfDatabaseLoad, WriteBackKeepsTablesBlocksAndEntities) {
  DxfEntityRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), drawing());
  std::string dump = savedDumpOf(db.get(), *loader);
  EXPECT_NE(dump.find("2 TABLE owner=0 | 2=LAYER 330=0 100=AcDbSymbolTable 70=2\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("61 INSERT owner=1F | 330=1F 100=AcDbEntity 8=0 100=AcDbBlockReference 66=1 2=Door"),
            std::string::npos)
      << dump;
  EXPECT_EQ(dump.find("{ACAD_REACTORS 102=}"), std::string::npos) << dump;
  for (ZaDb::SaveType type : {ZaDb::kDxf, ZaDb::kDxb}) {
    SCOPED_TRACE(int(type));
    ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> again = readDrawing(db2.get(), writeBack(db.get(), *loader, type));
    EXPECT_EQ(dumpOf(*again), dump);
    EXPECT_EQ(containerEntityCounts(db2.get()), containerEntityCounts(db.get()));
  }
}

// A second LAYER table in the file: its records join the first table and
// the second TABLE record is written back as it was.
TEST(DxfDatabaseLoad, RepeatedTableJoinsTheFirst) {
  DxfEntityRuntime rt;
  const char* extra = R"(0 SECTION
2 TABLES
0 TABLE
2 LAYER
5 70
330 0
100 AcDbSymbolTable
70 1
0 LAYER
5 71
330 70
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 Extra
70 0
62 5
0 ENDTAB
0 ENDSEC
)";
  std::string text = dxfOf(kTables) + dxfOf(extra) + dxfOf(kBlocksAndEntities);
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), text);
  for (const ZaString& w : loader->warnings()) ADD_FAILURE() << (const char*)w;
  EXPECT_EQ(db->getLayerTableId(), idOf(db.get(), 2));
  EXPECT_EQ(db->layerIdOf(ZaString(L"Extra")), idOf(db.get(), 0x71));
  EXPECT_EQ(ZaDbObjectId(idOf(db.get(), 0x71)->owner()), idOf(db.get(), 2));
  std::string dump = savedDumpOf(db.get(), *loader);
  EXPECT_NE(dump.find("70 TABLE owner=0 layer= | 2=LAYER 330=0 100=AcDbSymbolTable 70=1"), std::string::npos) << dump;
  ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
  EXPECT_EQ(dumpOf(*readDrawing(db2.get(), writeBack(db.get(), *loader, ZaDb::kDxf))), dump);
}

// An R12 drawing: no handles, no block records, layer records without
// subclass markers, entities on layers the file does not define.
TEST(DxfDatabaseLoad, R12LayersBlocksAndSpaces) {
  DxfEntityRuntime rt;
  const char* r12 = R"(0 SECTION
2 HEADER
9 $ACADVER
1 AC1009
0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 LAYER
70 1
0 LAYER
2 RED
70 0
62 -1
6 CONTINUOUS
0 ENDTAB
0 ENDSEC
0 SECTION
2 BLOCKS
0 BLOCK
8 0
2 A
70 0
10 0.0
20 0.0
30 0.0
0 INSERT
8 0
2 B
10 0.0
20 0.0
30 0.0
0 ENDBLK
8 0
0 BLOCK
8 0
2 B
70 0
10 0.0
20 0.0
30 0.0
0 LINE
8 UNDEFINED
10 0.0
20 0.0
30 0.0
11 1.0
21 1.0
31 0.0
0 ENDBLK
8 0
0 ENDSEC
0 SECTION
2 ENTITIES
0 INSERT
8 RED
2 B
10 1.0
20 2.0
30 0.0
0 ENDSEC
0 EOF
)";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dxfOf(r12));
  for (const ZaString& w : loader->warnings()) ADD_FAILURE() << (const char*)w;
  ZaSmartPtr<ZaDbLayerTableRecord> red = ZaDbLayerTableRecord::cast(db->layerIdOf(ZaString(L"RED")).openObject().get());
  ASSERT_TRUE(red);
  EXPECT_EQ(red->color().colorIndex(), 1);
  EXPECT_TRUE(red->isOff());
  EXPECT_EQ(red->linetypeObjectId(), db->linetypeIdOf(ZaString(L"Continuous")));
  EXPECT_FALSE(db->layerIdOf(ZaString(L"UNDEFINED")).isNull());
  EXPECT_FALSE(db->layerIdOf(ZaString(L"0")).isNull());
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(db->blockIdOf(ZaString(L"B")).openObject().get());
  ASSERT_TRUE(block);
  EXPECT_EQ(handlesIn(*block->blockImpl()).size(), 1u);
  ZaSmartPtr<ZaDbBlockTableRecord> model = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject().get());
  ASSERT_TRUE(model);
  std::vector<std::uint64_t> inModel = handlesIn(*model->blockImpl());
  ASSERT_EQ(inModel.size(), 1u);
  ZaSmartPtr<ZaDbBlockReference> insert = open<ZaDbBlockReference>(db.get(), inModel[0]);
  ASSERT_TRUE(insert);
  EXPECT_EQ(insert->layerId(), red->objectId());
  EXPECT_EQ(insert->blockTableRecord(), block->objectId());
  // Block A inserts B, which comes after it.
  ZaSmartPtr<ZaDbBlockTableRecord> a = ZaDbBlockTableRecord::cast(db->blockIdOf(ZaString(L"A")).openObject().get());
  ASSERT_TRUE(a);
  std::vector<std::uint64_t> inA = handlesIn(*a->blockImpl());
  ASSERT_EQ(inA.size(), 1u);
  ZaSmartPtr<ZaDbBlockReference> nested = open<ZaDbBlockReference>(db.get(), inA[0]);
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->blockTableRecord(), block->objectId());
  // Without handles in the file, the records are numbered in the order
  // read, and the writer adds the tables the database completed: the file
  // written reads back as itself.
  ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> again = readDrawing(db2.get(), writeBack(db.get(), *loader, ZaDb::kDxf));
  ZaSmartPtr<ZaDbDatabase> db3 = ZaDbDatabase::createObject();
  EXPECT_EQ(comparableDump(*readDrawing(db3.get(), writeBack(db2.get(), *again, ZaDb::kDxf))), comparableDump(*again));
  EXPECT_EQ(containerEntityCounts(db2.get()), containerEntityCounts(db.get()));
  // A colour a layer cannot have (by layer, by block, out of range) keeps
  // the default colour; the layer is still made.
  for (const char* bad : {"62 0\n", "62 256\n", "62 -32768\n"}) {
    SCOPED_TRACE(bad);
    std::string text = dxfOf(r12);
    std::string row = dxfOf(bad);
    const std::string off = "62\n-1\n";
    text.replace(text.find(off), off.size(), row);
    ZaSmartPtr<ZaDbDatabase> other = ZaDbDatabase::createObject();
    readDrawing(other.get(), text);
    ZaSmartPtr<ZaDbLayerTableRecord> layer =
        ZaDbLayerTableRecord::cast(other->layerIdOf(ZaString(L"RED")).openObject().get());
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->color().colorIndex(), 7);
  }
}

// R12 text styles are read by their class: the standard record takes the
// file's spelling and values, $TEXTSTYLE and the texts name the file's
// record, a shape file's style without a name stays beside its table, and
// a write of R12 reads back the same styles.
TEST(DxfDatabaseLoad, R12TextStylesReadByTheirClass) {
  DxfEntityRuntime rt;
  const char* r12 = R"(0 SECTION
2 HEADER
9 $ACADVER
1 AC1009
9 $TEXTSTYLE
7 ROMANS
0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 STYLE
70 3
0 STYLE
2 STANDARD
70 0
40 0.0
41 1.0
50 0.0
71 0
42 0.2
3 txt
4 
0 STYLE
2 ROMANS
70 0
40 2.5
41 0.8
50 15.0
71 2
42 2.5
3 romans
4 
0 STYLE
2 
70 1
40 0.0
41 1.0
50 0.0
71 0
42 1.0
3 ltypeshp.shx
4 
0 ENDTAB
0 ENDSEC
0 SECTION
2 ENTITIES
0 TEXT
8 0
10 0.0
20 0.0
30 0.0
40 2.5
1 Hello
7 ROMANS
0 ENDSEC
0 EOF
)";
  auto expectStyles = [](ZaDbDatabase* db) {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getTextStyleTableId().openObject().get());
    ASSERT_TRUE(table);
    ZaSmartPtr<ZaDbTextStyleTableRecord> romans =
        ZaDbTextStyleTableRecord::cast(table->getAt(ZaString(L"ROMANS")).openObject().get());
    ZaSmartPtr<ZaDbTextStyleTableRecord> standard =
        ZaDbTextStyleTableRecord::cast(table->getAt(ZaString(L"Standard")).openObject().get());
    ASSERT_TRUE(romans && standard);
    EXPECT_EQ(standard->getName(), ZaString(L"STANDARD"));
    EXPECT_EQ(standard->fileName(), ZaString(L"txt"));
    EXPECT_EQ(romans->fileName(), ZaString(L"romans"));
    EXPECT_DOUBLE_EQ(romans->textSize(), 2.5);
    EXPECT_DOUBLE_EQ(romans->xScale(), 0.8);
    EXPECT_NEAR(romans->obliquingAngle(), 15.0 * 3.14159265358979323846 / 180.0, 1e-12);
    EXPECT_EQ(db->getTEXTSTYLE(), romans->objectId());
    ZaSmartPtr<ZaDbBlockTableRecord> model = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject().get());
    ASSERT_TRUE(model);
    auto it = model->newIterator();
    ASSERT_FALSE(it->done());
    ZaSmartPtr<ZaDbText> text = ZaDbText::cast(it->objectId().openObject().get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->textStyle(), romans->objectId());
  };
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dxfOf(r12));
  for (const ZaString& w : loader->warnings()) ADD_FAILURE() << (const char*)w;
  expectStyles(db.get());
  std::string written = writeBack(db.get(), *loader, ZaDb::kDxf);
  EXPECT_NE(written.find("ltypeshp.shx"), std::string::npos);
  ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
  readDrawing(again.get(), written);
  expectStyles(again.get());
}

// R12 layers, linetypes and applications are read by their classes:
// $CELTYPE, a layer's colour and linetype and an entity's extended data
// keep the file's records, through a write of R12 or R2000 and a read of it.
TEST(DxfDatabaseLoad, R12LinetypesAndApplicationsReadByTheirClasses) {
  DxfEntityRuntime rt;
  const char* r12 = R"(0 SECTION
2 HEADER
9 $ACADVER
1 AC1009
9 $CELTYPE
6 DASHED
0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 LTYPE
70 1
0 LTYPE
2 DASHED
70 0
3 Dashed __ __
72 65
73 2
40 0.75
49 0.5
49 -0.25
0 ENDTAB
0 TABLE
2 LAYER
70 1
0 LAYER
2 WALLS
70 0
62 3
6 DASHED
0 ENDTAB
0 TABLE
2 APPID
70 1
0 APPID
2 MYAPP
70 0
0 ENDTAB
0 ENDSEC
0 SECTION
2 ENTITIES
0 LINE
8 WALLS
10 0.0
20 0.0
30 0.0
11 1.0
21 1.0
31 0.0
1001 MYAPP
1000 hi
0 ENDSEC
0 EOF
)";
  auto expectRecords = [](ZaDbDatabase* db) {
    ZaSmartPtr<ZaDbLinetypeTableRecord> dashed =
        ZaDbLinetypeTableRecord::cast(db->linetypeIdOf(ZaString(L"DASHED")).openObject().get());
    ASSERT_TRUE(dashed);
    EXPECT_EQ(dashed->numDashes(), 2);
    EXPECT_DOUBLE_EQ(dashed->patternLength(), 0.75);
    EXPECT_EQ(dashed->comments(), ZaString(L"Dashed __ __"));
    EXPECT_EQ(db->getCELTYPE(), dashed->objectId());
    ZaSmartPtr<ZaDbLayerTableRecord> walls =
        ZaDbLayerTableRecord::cast(db->layerIdOf(ZaString(L"WALLS")).openObject().get());
    ASSERT_TRUE(walls);
    EXPECT_EQ(walls->linetypeObjectId(), dashed->objectId());
    EXPECT_EQ(walls->color().colorIndex(), 3);
    EXPECT_FALSE(db->regAppIdOf(ZaString(L"MYAPP")).isNull());
    ZaSmartPtr<ZaDbBlockTableRecord> model = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject().get());
    ASSERT_TRUE(model);
    auto it = model->newIterator();
    ASSERT_FALSE(it->done());
    ZaSmartPtr<ZaDbObject> line = it->objectId().openObject();
    ASSERT_TRUE(line);
    ZaSmartPtr<ZaResBuf> data = line->xData(ZaString(L"MYAPP"));
    ASSERT_TRUE(data && data->next());
    EXPECT_EQ(data->next()->getString(), ZaString(L"hi"));
  };
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dxfOf(r12));
  for (const ZaString& w : loader->warnings()) ADD_FAILURE() << (const char*)w;
  expectRecords(db.get());
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1009, ZaDb::kDHL_1015}) {
    SCOPED_TRACE(int(version));
    ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
    zadbWriteDxf(db.get(), loader->contents(), out.get(), ZaDb::kDxf, version, 16);
    std::string bytes(out->length(), '\0');
    out->seek(0, ZaDb::kSeekFromStart);
    out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    readDrawing(again.get(), bytes);
    expectRecords(again.get());
    // One layer record of the name: the file's, not a second one beside it.
    const std::string tables = bytes.substr(0, bytes.find("ENTITIES"));
    EXPECT_EQ(tables.find("\nWALLS\n"), tables.rfind("\nWALLS\n"));
  }
}

// Arrowheads and dimension linetypes the header names by their records:
// "." keeps the default arrowhead, an unknown linetype keeps its variable.
TEST(DxfDatabaseLoad, DimensionArrowsAndLinetypesByName) {
  DxfEntityRuntime rt;
  std::string tables = dxfOf(kTables);
  const std::string after = "$DIMTXSTY\n7\nStandard\n";
  tables.insert(tables.find(after) + after.size(),
                dxfOf("9 $DIMBLK\n1 Door\n9 $DIMBLK1\n1 .\n9 $DIMLDRBLK\n1 Door\n9 $DIMLTYPE\n6 Continuous\n"
                      "9 $DIMLTEX1\n6 NoSuch\n"));
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), tables + dxfOf(kBlocksAndEntities));
  const ZaDimensionInfo& vars = *ZaDbDatabaseImpl::getImpl(db.get());
  const ZaDbObjectId door = db->blockIdOf(ZaString(L"Door"));
  ASSERT_FALSE(door.isNull());
  EXPECT_EQ(vars.dimblk(), door);
  EXPECT_EQ(vars.dimldrblk(), door);
  EXPECT_TRUE(vars.dimblk1().isNull());
  EXPECT_EQ(vars.dimltype(), db->linetypeIdOf(ZaString(L"Continuous")));
  EXPECT_TRUE(vars.dimltex1().isNull());
}

// A block record that repeats the model space's name stays outside the
// table with a warning; the first one remains the model space.
TEST(DxfDatabaseLoad, RepeatedSpaceName) {
  DxfEntityRuntime rt;
  std::string tables = dxfOf(kTables);
  std::size_t at = tables.find("*Paper_Space");
  ASSERT_NE(at, std::string::npos);
  tables.replace(at, 12, "*Model_Space");
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), tables + dxfOf(kBlocksAndEntities));
  EXPECT_EQ(loader->warnings().size(), 1u);
  EXPECT_EQ(db->modelSpaceId(), idOf(db.get(), 0x1F));
  EXPECT_EQ(ZaDbObjectId(idOf(db.get(), 0x1B)->owner()), idOf(db.get(), 1));
  EXPECT_NE(db->paperSpaceId(), idOf(db.get(), 0x1B));
  EXPECT_FALSE(db->paperSpaceId().isNull());
}

// Records whose handles reach past $HANDSEED, and one that has none before
// them: each object keeps a handle of its own, and the tables made after
// the load take handles no record uses.
TEST(DxfDatabaseLoad, HandlesPastTheSeed) {
  DxfEntityRuntime rt;
  const char* text = R"(0 SECTION
2 HEADER
9 $ACADVER
1 AC1015
9 $HANDSEED
5 20
0 ENDSEC
0 SECTION
2 OBJECTS
0 XRECORD
330 0
100 AcDbXrecord
280 1
0 DICTIONARY
5 20
330 0
100 AcDbDictionary
0 DICTIONARY
5 21
330 20
100 AcDbDictionary
0 ENDSEC
0 EOF
)";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dxfOf(text));
  const std::vector<ZaDbObjectId>& records = loader->contents().sections.back().records;
  ASSERT_EQ(records.size(), 3u);
  EXPECT_TRUE(ZaDbXrecord::cast(records[0].openObject().get()));
  EXPECT_TRUE(ZaDbDictionary::cast(records[1].openObject().get()));
  EXPECT_TRUE(ZaDbDictionary::cast(records[2].openObject().get()));
  std::set<std::uint64_t> handles;
  for (const ZaDbObjectId& id : records) handles.insert(std::uint64_t(id.getHandle()));
  for (ZaDbObjectId table : {db->getBlockTableId(), db->getLayerTableId(), db->getLinetypeTableId(),
                             db->getTextStyleTableId(), db->getRegAppTableId(), db->getViewportTableId()}) {
    ASSERT_TRUE(ZaDbSymbolTable::cast(table.openObject().get()));
    handles.insert(std::uint64_t(table.getHandle()));
  }
  EXPECT_EQ(handles.size(), 9u);
}

// An entity with extended data of an application the file registers after
// it is read by its class and keeps the data, also written back.
TEST(DxfDatabaseLoad, EntityWithExtendedData) {
  DxfEntityRuntime rt;
  std::string text = drawing();
  const std::string end = "21\n4.0\n31\n0.0\n";
  std::size_t at = text.find(end);
  ASSERT_NE(at, std::string::npos);
  text.insert(at + end.size(), dxfOf("1001 MYAPP\n1000 kept\n1070 42\n"));
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), text);
  for (const ZaString& w : loader->warnings()) ADD_FAILURE() << (const char*)w;
  ZaSmartPtr<ZaDbLine> line = open<ZaDbLine>(db.get(), 0x60);
  ASSERT_TRUE(line);
  EXPECT_FALSE(db->regAppIdOf(ZaString(L"MYAPP")).isNull());
  ZaSmartPtr<ZaResBuf> xdata = line->xData(ZaString(L"MYAPP"));
  ASSERT_TRUE(xdata && xdata->next() && xdata->next()->next());
  EXPECT_EQ(xdata->next()->getString(), ZaString(L"kept"));
  EXPECT_EQ(xdata->next()->next()->getInt16(), 42);
  std::string dump = savedDumpOf(db.get(), *loader);
  EXPECT_NE(dump.find("1001=MYAPP 1000=kept 1070=42"), std::string::npos) << dump;
  ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
  EXPECT_EQ(dumpOf(*readDrawing(db2.get(), writeBack(db.get(), *loader, ZaDb::kDxf))), dump);
}

}  // namespace zatest_ZaDxfDatabaseLoadTest

namespace zatest_ZaDxfDatabaseLoadTest_r12chain {

/// The class names of the records of ENTITIES, in file order.
std::vector<std::string> r12ClassesOf(const ZaDbDxfLoader& loader) {
  std::vector<std::string> names;
  for (const ZaDbDxfContents::Section& section : loader.contents().sections)
    if (section.name == "ENTITIES")
      for (const ZaDbObjectId& id : section.records)
        names.push_back(std::string((const char*)ZaString(static_cast<ZaDbObject*>(id->getObject())->isA()->name())));
  return names;
}

}  // namespace zatest_ZaDxfDatabaseLoadTest_r12chain

// R12 polylines and vertices read by the classes their flags name (bit 64
// before 16 before 8; a polyface mesh's vertices by their own flags), and
// written back the same.
TEST(DxfDatabaseLoad, R12PolylineKindsByFlags) {
  using namespace zatest_ZaDxfDatabaseLoadTest_r12chain;
  DxfEntityRuntime rt;
  std::string r12 =
      "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
      "  0\nPOLYLINE\n  8\n0\n 66\n1\n 70\n8\n  0\nVERTEX\n  8\n0\n 10\n1\n 20\n2\n 30\n3\n 70\n32\n  0\nSEQEND\n  8\n0\n"
      "  0\nPOLYLINE\n  8\n0\n 66\n1\n 70\n80\n 71\n3\n 72\n1\n"
      "  0\nVERTEX\n  8\n0\n 10\n1\n 20\n2\n 30\n3\n 70\n192\n"
      "  0\nVERTEX\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 70\n128\n 71\n1\n 72\n2\n 73\n3\n  0\nSEQEND\n  8\n0\n"
      "  0\nPOLYLINE\n  8\n0\n 66\n1\n  0\nVERTEX\n  8\n0\n 10\n1\n 20\n2\n  0\nSEQEND\n  8\n0\n"
      "  0\nENDSEC\n  0\nEOF\n";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), r12);
  std::vector<std::string> expected = {
      "AcDb3dPolyline",   "AcDb3dPolylineVertex",   "AcDbSequenceEnd", "AcDbPolyFaceMesh",
      "AcDbPolyFaceMeshVertex", "AcDbFaceRecord", "AcDbSequenceEnd", "AcDb2dPolyline", "AcDb2dVertex", "AcDbSequenceEnd"};
  EXPECT_EQ(r12ClassesOf(*loader), expected);
  ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> again = readDrawing(db2.get(), writeBack(db.get(), *loader, ZaDb::kDxf));
  EXPECT_EQ(r12ClassesOf(*again), expected);
  ZaSmartPtr<ZaDbDatabase> db3 = ZaDbDatabase::createObject();
  EXPECT_EQ(comparableDump(*readDrawing(db3.get(), writeBack(db2.get(), *again, ZaDb::kDxf))), comparableDump(*again));
}

namespace zatest_ZaDxfDatabaseLoadTest_widths {

/// Start and end widths of the vertices of every 2D polyline of model
/// space, in order.
std::vector<double> vertexWidths(ZaDbDatabase* db) {
  std::vector<double> widths;
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDb2dPolyline> poly = ZaDb2dPolyline::cast(it->entity().get());
    if (!poly) continue;
    for (ZaSmartPtr<ZaDbObjectIterator> v = poly->vertexIterator(); !v->done(); v->step()) {
      ZaSmartPtr<ZaDb2dVertex> vertex = ZaDb2dVertex::cast(v->entity().get());
      widths.push_back(vertex->startWidth());
      widths.push_back(vertex->endWidth());
    }
  }
  return widths;
}

}  // namespace zatest_ZaDxfDatabaseLoadTest_widths

// Vertices read without widths take their polyline's default widths, also
// in a chain the section ends before its SEQEND; a save writes those.
TEST(DxfDatabaseLoad, VerticesWithoutWidthsTakeThePolylineDefaults) {
  using namespace zatest_ZaDxfDatabaseLoadTest_widths;
  DxfEntityRuntime rt;
  // The R12 form, and the R2000 form with the subclass markers.
  struct Row {
    const char* version;
    const char* polyline;
    const char* vertex;
  };
  const Row rows[] = {
      {"AC1009", "  0\nPOLYLINE\n  8\n0\n 66\n1\n", "  0\nVERTEX\n  8\n0\n"},
      {"AC1015", "  0\nPOLYLINE\n100\nAcDbEntity\n  8\n0\n100\nAcDb2dPolyline\n 66\n1\n",
       "  0\nVERTEX\n100\nAcDbEntity\n  8\n0\n100\nAcDbVertex\n100\nAcDb2dVertex\n"},
  };
  const std::vector<double> expected = {2, 3, 0.5, 0.25, 7, 0};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.version);
    const std::string polyline = row.polyline, vertex = row.vertex;
    std::string text = std::string("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n") + row.version +
                       "\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + polyline + " 40\n2\n 41\n3\n" + vertex +
                       " 10\n1\n 20\n2\n" + vertex + " 10\n4\n 20\n5\n 40\n0.5\n 41\n0.25\n" +
                       "  0\nSEQEND\n  8\n0\n" + polyline + " 40\n7\n" + vertex + " 10\n1\n 20\n2\n" +
                       "  0\nENDSEC\n  0\nEOF\n";
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), text);
    EXPECT_EQ(vertexWidths(db.get()), expected);
    std::string written = writeBack(db.get(), *loader, ZaDb::kDxf);
    EXPECT_EQ(written.find("\n-1.0\n"), std::string::npos);
    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    readDrawing(again.get(), written);
    EXPECT_EQ(vertexWidths(again.get()), expected);
  }
}

namespace zatest_ZaDxfDatabaseLoadTest {

/// The vertex and face counts of the first polyface mesh of model space.
std::pair<int, int> polyfaceCounts(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbPolyFaceMesh> mesh = ZaDbPolyFaceMesh::cast(it->entity().get()))
      return {mesh->numVertices(), mesh->numFaces()};
  return {-1, -1};
}

}  // namespace zatest_ZaDxfDatabaseLoadTest

// A polyface mesh read from DXF counts the vertices and faces of its chain
// (the counts the file gives, here wrong, are not used) and a save writes
// those counts.
TEST(DxfDatabaseLoad, PolyfaceMeshCountsItsChain) {
  using namespace zatest_ZaDxfDatabaseLoadTest;
  DxfEntityRuntime rt;
  struct Row {
    const char* version;
    const char* mesh;
    const char* vertex;
    const char* face;
  };
  const Row rows[] = {
      {"AC1009", "  0\nPOLYLINE\n  8\n0\n 66\n1\n", "  0\nVERTEX\n  8\n0\n", "  0\nVERTEX\n  8\n0\n"},
      {"AC1015", "  0\nPOLYLINE\n100\nAcDbEntity\n  8\n0\n100\nAcDbPolyFaceMesh\n 66\n1\n",
       "  0\nVERTEX\n100\nAcDbEntity\n  8\n0\n100\nAcDbVertex\n100\nAcDbPolyFaceMeshVertex\n",
       "  0\nVERTEX\n100\nAcDbEntity\n  8\n0\n100\nAcDbFaceRecord\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.version);
    const std::string vertex = row.vertex;
    std::string text = std::string("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n") + row.version +
                       "\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + row.mesh + " 70\n64\n 71\n10\n 72\n5\n" +
                       vertex + " 10\n0\n 20\n0\n 30\n0\n 70\n192\n" + vertex + " 10\n1\n 20\n0\n 30\n0\n 70\n192\n" +
                       vertex + " 10\n0\n 20\n1\n 30\n0\n 70\n192\n" + row.face +
                       " 10\n0\n 20\n0\n 30\n0\n 70\n128\n 71\n1\n 72\n2\n 73\n3\n  0\nSEQEND\n  8\n0\n"
                       "  0\nENDSEC\n  0\nEOF\n";
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), text);
    EXPECT_EQ(polyfaceCounts(db.get()), std::make_pair(3, 1));
    const std::string written = writeBack(db.get(), *loader, ZaDb::kDxf);
    EXPECT_NE(written.find(" 71\r\n     3\r\n 72\r\n     1\r\n"), std::string::npos);
  }
}

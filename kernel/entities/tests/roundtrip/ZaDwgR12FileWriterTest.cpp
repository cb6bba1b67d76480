// R12 drawing files written: the layout of the records, and drawings read
// back from what was written (R12 drawings of the corpus, later drawings).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "DxfEntityTestSupport.h"
#include "dwgio/dwg/ZaDwgFileSections.h"
#include "dwgio/dwg/r12/ZaDwgR12File.h"
#include "dwgio/dwg/r12/ZaDwgR12FileWriter.h"
#include "dwgio/dwg/r12/ZaDwgR12Loader.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/sysvars/ZaDbHeaderVariables.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/symtab/ZaDbVXTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace zatest_ZaDwgR12FileWriterTest {

struct R12WriteRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDwgR12Loader> r12;
  // An R12 save breaks what the version lacks (MText) through the module.
  DxfEntityServicesScope services;
};

const char* const kHead =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$HANDSEED\n5\n100\n9\n$CLAYER\n8\nWALLS\n"
    "9\n$LTSCALE\n40\n2.5\n9\n$PDMODE\n70\n3\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n"
    "0\nTABLE\n2\nVPORT\n70\n1\n0\nVPORT\n2\n*ACTIVE\n70\n0\n12\n3\n22\n4\n40\n12.5\n41\n2\n50\n30\n71\n0\n74\n1\n0\nENDTAB\n"
    "0\nTABLE\n2\nLTYPE\n70\n2\n0\nLTYPE\n2\nCONTINUOUS\n70\n0\n3\nSolid\n72\n65\n73\n0\n40\n0\n"
    "0\nLTYPE\n2\nDASHED\n70\n0\n3\n__ __\n72\n65\n73\n2\n40\n0.75\n49\n0.5\n49\n-0.25\n0\nENDTAB\n"
    "0\nTABLE\n2\nLAYER\n70\n2\n0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
    "0\nLAYER\n2\nWALLS\n70\n0\n62\n-5\n6\nDASHED\n0\nENDTAB\n"
    "0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nSTANDARD\n70\n0\n40\n0\n41\n1\n50\n0\n71\n0\n42\n0.2\n3\ntxt\n4\n\n"
    "0\nENDTAB\n"
    "0\nTABLE\n2\nAPPID\n70\n2\n0\nAPPID\n2\nACAD\n70\n0\n0\nAPPID\n2\nMYAPP\n70\n0\n0\nENDTAB\n"
    "0\nENDSEC\n";

/// A drawing of `blocks` and `entities` (R12 DXF records) written as an R12
/// drawing file.
std::string r12wDrawing(const std::string& blocks, const std::string& entities) {
  return std::string(kHead) + "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
         "0\nENDSEC\n0\nEOF\n";
}

std::vector<std::uint8_t> r12wWritten(const std::string& dxf, std::vector<ZaString>* warnings = nullptr) {
  std::vector<std::uint8_t> out;
  zadwgR12FromDxfText(dxf, out, warnings);
  return out;
}

/// The entity records of the entity list of `file`.
std::vector<ZaDwgR12EntityRecord> r12wRecords(const std::vector<std::uint8_t>& file) {
  ZaDwgR12Header h = zadwgR12ReadHeader(file, true);
  ZaDwgR12EntityWalker walker(file, h, true, ZaDwgR12EntityWalker::List::kEntities, h.entitiesStart, h.entitiesEnd);
  std::vector<ZaDwgR12EntityRecord> records;
  ZaDwgR12EntityRecord r;
  while (walker.next(r)) records.push_back(r);
  return records;
}

std::string r12wString(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

/// Per block (upper-case name): record name, handle, layer and extents of
/// each entity, in order.
struct R12wFacts {
  std::string name, layer;
  std::uint64_t handle = 0;
  ZaGeExtents3d extents;
  bool hasExtents = false;
};
std::map<std::string, std::vector<R12wFacts>> r12wFactsOf(ZaDbDatabase* db) {
  std::map<std::string, std::vector<R12wFacts>> out;
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get());
  for (auto it = blocks->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecord().get());
    ZaString upper = block->getName();
    upper.makeUpper();
    std::vector<R12wFacts>& list = out[std::string((const char*)upper)];
    for (auto e = block->newIterator(); !e->done(); e->step()) {
      ZaSmartPtr<ZaDbEntity> entity = e->entity(ZaDb::kForRead);
      R12wFacts f;
      f.name = dxfRecordNameOf(entity.get());
      f.handle = std::uint64_t(entity->objectId().getHandle());
      f.layer = (const char*)entity->layer();
      f.hasExtents = entity->getGeomExtents(f.extents) == eOk;
      list.push_back(f);
    }
  }
  return out;
}

void r12wExpectSame(const std::map<std::string, std::vector<R12wFacts>>& a,
                    const std::map<std::string, std::vector<R12wFacts>>& b) {
  for (const auto& [block, list] : a) {
    SCOPED_TRACE(block);
    auto found = b.find(block);
    ASSERT_NE(found, b.end());
    ASSERT_EQ(found->second.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      const R12wFacts &x = list[i], &y = found->second[i];
      SCOPED_TRACE(x.name + " #" + std::to_string(i));
      EXPECT_EQ(y.name, x.name);
      EXPECT_EQ(y.handle, x.handle);
      EXPECT_EQ(y.layer, x.layer);
      ASSERT_EQ(y.hasExtents, x.hasExtents);
      if (!x.hasExtents) continue;
      const double tol = 1e-9 * (1.0 + (x.extents.maxPoint() - x.extents.minPoint()).length());
      EXPECT_LE(y.extents.minPoint().distanceTo(x.extents.minPoint()), tol);
      EXPECT_LE(y.extents.maxPoint().distanceTo(x.extents.maxPoint()), tol);
    }
  }
}

/// Header variables whose integer, real or point values differ.
struct R12wHeaderDiffs {
  std::vector<std::string> names;
  void operator()(const char* name, double a, double b) {
    if (!(std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)))) names.push_back(name);
  }
  void operator()(const char* name, std::int16_t a, std::int16_t b) {
    if (a != b) names.push_back(name);
  }
  void operator()(const char* name, bool a, bool b) {
    if (a != b) names.push_back(name);
  }
  void operator()(const char* name, const ZaGePoint3d& a, const ZaGePoint3d& b) {
    if (a.distanceTo(b) > 1e-9 * std::max(1.0, b.asVector().length())) names.push_back(name);
  }
  template <class T>
  void operator()(const char*, const T&, const T&) {}
};

std::vector<std::string> r12wHeaderDiffs(ZaDbDatabase* first, ZaDbDatabase* second) {
  R12wHeaderDiffs diffs;
  const ZaDbDatabaseImpl& a = *ZaDbDatabaseImpl::getImpl(first);
  const ZaDbDatabaseImpl& b = *ZaDbDatabaseImpl::getImpl(second);
#define ZATEST_R12W_COMPARE(T, N, ...) diffs(#N, a.get##N(), b.get##N());
  ZA_DB_HEADER_VARS(ZATEST_R12W_COMPARE)
#undef ZATEST_R12W_COMPARE
  return diffs.names;
}

ZaDbObjectId r12wActiveViewport(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbViewportTable> table = ZaDbViewportTable::cast(db->getViewportTableId().openObject(ZaDb::kForRead).get());
  return table ? table->getActiveViewportId() : ZaDbObjectId();
}

}  // namespace zatest_ZaDwgR12FileWriterTest
namespace zatest_ZaDwgR12FileWriterTest {

// The envelope of written records: z left out of flat lines and faces (flag
// 4), an elevation for the others, handles as counted big-endian bytes, the
// style byte of a plain text, a 3D polyline's flags byte, the offset of the
// INSERT in the SEQEND after its attributes.
TEST(DwgR12Writer, RecordLayout) {
  R12WriteRuntime rt;
  const std::string entities =
      "0\nLINE\n5\n1234\n8\nWALLS\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n"
      "0\nLINE\n5\n21\n8\n0\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n5\n"
      "0\nCIRCLE\n5\n22\n8\n0\n62\n1\n10\n1\n20\n2\n30\n3\n40\n1.5\n210\n0\n220\n0\n230\n-1\n"
      "0\nTEXT\n5\n23\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\nhi\n"
      "0\nPOLYLINE\n5\n24\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n8\n"
      "0\nVERTEX\n5\n25\n8\n0\n10\n0\n20\n0\n30\n1\n70\n32\n0\nVERTEX\n5\n26\n8\n0\n10\n1\n20\n1\n30\n2\n70\n32\n"
      "0\nSEQEND\n5\n27\n8\n0\n"
      "0\nINSERT\n5\n28\n8\n0\n66\n1\n2\nDOOR\n10\n5\n20\n5\n30\n0\n"
      "0\nATTRIB\n5\n29\n8\n0\n10\n5\n20\n5\n30\n0\n40\n1\n1\nV\n2\nTAG\n70\n0\n0\nSEQEND\n5\n2A\n8\n0\n";
  const std::string blocks =
      "0\nBLOCK\n8\n0\n2\nDOOR\n70\n2\n10\n0\n20\n0\n30\n0\n"
      "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\nV\n3\nValue?\n2\nTAG\n70\n0\n0\nENDBLK\n8\n0\n";
  std::vector<std::uint8_t> file = r12wWritten(r12wDrawing(blocks, entities));
  std::vector<ZaDwgR12EntityRecord> records = r12wRecords(file);
  ASSERT_EQ(records.size(), 11u);
  // Flat line: flag 4, 32 bytes of points after the handle (3 bytes).
  EXPECT_EQ(records[0].type, 1);
  EXPECT_TRUE(records[0].flags & 0x04);
  EXPECT_EQ(records[0].layer, 1);
  EXPECT_EQ(std::vector<std::uint8_t>(records[0].body.begin(), records[0].body.begin() + 3),
            (std::vector<std::uint8_t>{2, 0x12, 0x34}));
  EXPECT_EQ(records[0].body.size(), 3u + 32u);
  EXPECT_FALSE(records[1].flags & 0x04);
  EXPECT_EQ(records[1].body.size(), 2u + 48u);
  // Circle: colour byte, elevation 3, the normal under option 1.
  EXPECT_EQ(records[2].flags & 0x05, 0x05);
  EXPECT_EQ(records[2].option, 1);
  // Text: only the style byte among the optional fields.
  EXPECT_EQ(records[3].option, 0x08);
  // 3D polyline: its flags byte written.
  EXPECT_EQ(records[4].option & 0x01, 0x01);
  // SEQEND after the attributes: the INSERT's offset.
  ASSERT_EQ(records[10].type, 17);
  std::uint32_t parent;
  std::memcpy(&parent, records[10].body.data() + records[10].body.size() - 4, 4);
  EXPECT_EQ(parent, records[8].start);
  EXPECT_TRUE(records[8].flags & 0x80);

  // Read back.
  DwgDrawing back(r12wString(file));
  ASSERT_TRUE(dynamic_cast<ZaDwgR12Loader*>(back.controller.get()));
  EXPECT_EQ(back.db->getLTSCALE(), 2.5);
  EXPECT_EQ(back.db->getPDMODE(), 3);
  // The viewport record read back by its class: aspect 2, view mode 0
  // (front clip at the eye, not in perspective), centre and snap angle.
  ZaSmartPtr<ZaDbViewportTableRecord> vport =
      ZaDbViewportTableRecord::cast(r12wActiveViewport(back.db.get()).openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(vport);
  EXPECT_NEAR(vport->width() / vport->height(), 2.0, 1e-12);
  EXPECT_NEAR(vport->height(), 12.5, 1e-12);
  EXPECT_EQ(vport->centerPoint(), ZaGePoint2d(3, 4));
  EXPECT_NEAR(vport->snapAngle(), 30 * M_PI / 180, 1e-12);
  EXPECT_TRUE(vport->frontClipAtEye());
  EXPECT_FALSE(vport->perspectiveEnabled());
  EXPECT_TRUE(vport->iconEnabled());
  std::map<std::pair<std::string, std::string>, int> counts = containerEntityCounts(back.db.get());
  EXPECT_EQ(counts[std::make_pair(std::string("*MODEL_SPACE"), std::string("LINE"))], 2);
  EXPECT_EQ(counts[std::make_pair(std::string("*MODEL_SPACE"), std::string("VERTEX"))], 2);
  EXPECT_EQ(counts[std::make_pair(std::string("DOOR"), std::string("ATTDEF"))], 1);
  ZaSmartPtr<ZaDbCircle> circle =
      ZaDbCircle::cast(back.db->getZaDbObjectId(ZaDbHandle(0x22), false).openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle->normal(), ZaGeVector3d(0, 0, -1));
  EXPECT_NEAR(circle->radius(), 1.5, 0);
  ZaSmartPtr<ZaDbLine> line =
      ZaDbLine::cast(back.db->getZaDbObjectId(ZaDbHandle(0x1234), false).openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(line);
  EXPECT_EQ(line->endPoint(), ZaGePoint3d(3, 4, 0));
  EXPECT_EQ(std::string((const char*)line->layer()), "WALLS");
}

// The tables: the header's descriptors and the file end list only records
// written; every record is its table's size with its masked check sum; the
// layer record keeps an off layer's negative colour and its linetype index.
TEST(DwgR12Writer, TablesAndChecks) {
  std::vector<std::uint8_t> file = r12wWritten(r12wDrawing("", "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n"));
  ZaDwgR12Header h = zadwgR12ReadHeader(file, true);
  EXPECT_EQ(h.version, 16);
  EXPECT_EQ(h.subVersion, 205);
  EXPECT_EQ(h.handSeed, 0x100u);
  const struct {
    ZaDwgR12TableRecordType type;
    std::uint32_t count;
  } rows[] = {{kR12Block, 0}, {kR12Linetype, 2}, {kR12Layer, 2}, {kR12Style, 1}, {kR12Vport, 1}, {kR12AppId, 2}, {kR12VX, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.type));
    const ZaDwgR12TableDesc& d = h.tables[row.type];
    EXPECT_EQ(d.count, row.count);
    EXPECT_EQ(d.recordSize, DwgR12FileInfo::m_TableMap[row.type].recordSize);
    for (std::uint32_t i = 0; i < d.count; ++i) {
      const std::uint8_t* rec = file.data() + d.address + i * d.recordSize;
      std::uint16_t crc = ZaDwgCrc16::update(0, rec, d.recordSize - 2u) ^ DwgR12FileInfo::m_TableMap[row.type].crcMask;
      EXPECT_EQ(rec[d.recordSize - 2], crc & 0xFF);
      EXPECT_EQ(rec[d.recordSize - 1], crc >> 8);
    }
  }
  // The active viewport's view repeated in the header.
  auto real = [&](std::size_t at) {
    double v;
    std::memcpy(&v, file.data() + at, 8);
    return v;
  };
  EXPECT_EQ(real(0xC8), 3.0);
  EXPECT_EQ(real(0xD0), 4.0);
  EXPECT_EQ(real(0xE0), 12.5);
  EXPECT_NEAR(real(0x10A), 0.5235987755982988, 1e-15);
  EXPECT_EQ(file[0x50E], 1);
  // The viewport record keeps height / width and its view mode with 0x10
  // flipped (0x10: front clip at the eye).
  std::vector<ZaDwgR12TableRecord> vports = zadwgR12ReadTable(file, h, kR12Vport);
  ASSERT_EQ(vports.size(), 1u);
  double quotient;
  std::memcpy(&quotient, vports[0].body.data() + 112, 8);
  EXPECT_EQ(quotient, 0.5);
  EXPECT_EQ(vports[0].body[144], 0x10);
  std::vector<ZaDwgR12TableRecord> layers = zadwgR12ReadTable(file, h, kR12Layer);
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[1].name, "WALLS");
  EXPECT_EQ(layers[1].body[0] | (layers[1].body[1] << 8), 0xFFFB);  // -5
  EXPECT_EQ(layers[1].body[2], 1);                                     // DASHED
  // The file end: its check sum over the 136 bytes after its sentinel.
  const std::size_t end = file.size() - 16 - 2 - 136;
  ASSERT_EQ(std::memcmp(file.data() + end - 64, DwgR12FileInfo::m_ss2ndHdr.data(), 64), 0);
  std::uint16_t crc = ZaDwgCrc16::update(0, file.data() + end, 136) ^ 0xA904;
  EXPECT_EQ(file[end + 136] | (file[end + 137] << 8), crc);
}

// Paper-space viewports are numbered in writing order whatever their own
// number; the header names the first as the current one. A viewport outside
// paper space has no R12 record.
TEST(DwgR12Writer, ViewportsNumberedInOrder) {
  std::vector<ZaString> warnings;
  std::vector<std::uint8_t> file = r12wWritten(
      r12wDrawing("", "0\nVIEWPORT\n5\n50\n67\n1\n8\n0\n10\n5\n20\n5\n30\n0\n40\n10\n41\n8\n68\n1\n69\n7\n"
                      "0\nVIEWPORT\n5\n51\n67\n1\n8\n0\n10\n1\n20\n1\n30\n0\n40\n2\n41\n2\n68\n1\n69\n3\n"
                      "0\nVIEWPORT\n5\n52\n8\n0\n10\n1\n20\n1\n30\n0\n40\n2\n41\n2\n68\n1\n69\n4\n"),
      &warnings);
  std::vector<ZaDwgR12EntityRecord> records = r12wRecords(file);
  ASSERT_EQ(records.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].type, 24);
    EXPECT_EQ(records[i].extendedFlags & 0x04, 0x04);  // paper space
    const std::vector<std::uint8_t>& body = records[i].body;
    EXPECT_EQ(body[body.size() - 2], i + 1);
  }
  EXPECT_EQ(file[0x635], 1);
  EXPECT_EQ(warnings.size(), 1u);
}


/// Per VX record of the drawing, in table order: name, handle of its
/// viewport entity (0: none), position of its previous active record (0:
/// none), whether on; and the position of the drawing's current record.
struct R12wVxRuntime : R12WriteRuntime {
  ScopedRxClass<ZaDbVXTableRecord> vx;
  ScopedRxClass<ZaDbVXTable> vxTable;
  ScopedRxClass<ZaDbViewport> viewport;
};

struct R12wVx {
  std::vector<std::string> names;
  std::vector<std::uint64_t> viewports;
  std::vector<int> previous;
  std::vector<bool> on;
  int current = -1;
};
R12wVx r12wVxOf(ZaDbDatabase* db) {
  R12wVx out;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(impl->dbIds().vxTable.openObject(ZaDb::kForRead).get());
  if (!table) return out;
  std::vector<ZaDbObjectId> ids;
  for (auto it = table->newIterator(); !it->done(); it->step()) ids.push_back(it->getRecordId());
  auto position = [&](const ZaDbObjectId& id) {
    const auto at = std::find(ids.begin(), ids.end(), id);
    return at == ids.end() ? 0 : int(at - ids.begin());
  };
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbVXTableRecord> r = ZaDbVXTableRecord::cast(id.openObject(ZaDb::kForRead).get());
    out.names.push_back((const char*)r->getName());
    out.viewports.push_back(r->viewportEntityId().isNull() ? 0 : std::uint64_t(r->viewportEntityId().getHandle()));
    out.previous.push_back(position(r->prevActiveRecordId()));
    out.on.push_back(r->isViewportOn());
  }
  const ZaDbObjectId current = impl->headerKept().activeVxRecordId;
  if (!current.isNull()) out.current = position(current);
  return out;
}


// Each paper-space viewport written gets a VX record after a blank one,
// naming the viewport's record; they read back into the VX table linked to
// their viewports, in a chain from the current one, the viewport switched
// off by its record; a save of that drawing writes the same records.
TEST(DwgR12Writer, VxRecordsLinkTheirViewports) {
  R12wVxRuntime rt;
  std::vector<std::uint8_t> file = r12wWritten(
      r12wDrawing("", "0\nVIEWPORT\n5\n50\n67\n1\n8\n0\n10\n5\n20\n5\n30\n0\n40\n10\n41\n8\n68\n1\n69\n1\n"
                      "0\nVIEWPORT\n5\n51\n67\n1\n8\n0\n10\n1\n20\n1\n30\n0\n40\n2\n41\n2\n68\n2\n69\n2\n"
                      "0\nVIEWPORT\n5\n52\n67\n1\n8\n0\n10\n3\n20\n1\n30\n0\n40\n2\n41\n2\n68\n0\n69\n3\n"));
  ZaDwgR12Header h = zadwgR12ReadHeader(file, true);
  ASSERT_EQ(h.tables[kR12VX].count, 4u);
  const std::vector<ZaDwgR12EntityRecord> records = r12wRecords(file);
  ASSERT_EQ(records.size(), 3u);
  const std::uint8_t* vx = file.data() + h.tables[kR12VX].address;
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const std::uint8_t* r = vx + i * 43;
    std::int32_t address;
    std::memcpy(&address, r + 35, 4);
    EXPECT_EQ(address, i == 0 ? -1 : std::int32_t(records[i - 1].start));
  }
  const R12wVx expected{{"", "1", "", ""}, {0, 0x50, 0x51, 0x52}, {0, 2, 3, 0}, {false, true, true, false}, 1};
  auto back = std::make_unique<DwgDrawing>(r12wString(file));
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    const R12wVx got = r12wVxOf(back->db.get());
    EXPECT_EQ(got.names, expected.names);
    EXPECT_EQ(got.viewports, expected.viewports);
    EXPECT_EQ(got.previous, expected.previous);
    EXPECT_EQ(got.current, expected.current);
    ZaSmartPtr<ZaDbViewport> off =
        ZaDbViewport::cast(back->db->getZaDbObjectId(ZaDbHandle(0x52), false).openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->isOn());
    // The saved records are the drawing's own: a switched-off viewport's
    // record stays off.
    EXPECT_EQ(got.on, expected.on);
    std::vector<std::uint8_t> again;
    zadwgSaveAsR12(back->db.get(), nullptr, again, nullptr);
    back = std::make_unique<DwgDrawing>(r12wString(again));
  }
}

// A reference the tables cannot resolve stops the save.
TEST(DwgR12Writer, UnknownRecordNamesFail) {
  for (const char* entity : {"0\nLINE\n8\nNOSUCH\n", "0\nLINE\n8\n0\n6\nNOSUCH\n"}) {
    SCOPED_TRACE(entity);
    try {
      r12wWritten(r12wDrawing("", entity));
      ADD_FAILURE() << "no error";
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), eInvalidIndex);
    }
  }
}

// Extended data: applications and layers by table index, read back as
// written.
TEST(DwgR12Writer, ExtendedDataReadsBack) {
  R12WriteRuntime rt;
  std::vector<std::uint8_t> file = r12wWritten(r12wDrawing(
      "", "0\nPOINT\n5\n40\n8\n0\n10\n1\n20\n1\n30\n0\n1001\nMYAPP\n1000\nnote\n1002\n{\n1070\n7\n1003\nWALLS\n"
          "1010\n1\n1020\n2\n1030\n3\n1040\n0.5\n1071\n70000\n1002\n}\n"));
  DwgDrawing back(r12wString(file));
  ZaSmartPtr<ZaDbEntity> point =
      ZaDbEntity::cast(back.db->getZaDbObjectId(ZaDbHandle(0x40), false).openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(point);
  ZaSmartPtr<ZaResBuf> xdata = point->xData(L"MYAPP");
  ASSERT_TRUE(xdata);
  std::vector<int> codes;
  for (ZaSmartPtr<ZaResBuf> rb = xdata; rb.get(); rb = rb->next()) codes.push_back(rb->restype());
  EXPECT_EQ(codes, (std::vector<int>{1001, 1000, 1002, 1070, 1003, 1010, 1040, 1071, 1002}));
}

// R12-generation drawings of the corpus written as R12 files read back with
// the same entities in every block.
TEST(DwgR12Writer, CorpusDrawingsReadBackTheSame) {
  R12WriteRuntime rt;
  std::vector<std::string> files = dwgCorpusFiles(ZA_CORPUS_DIR, [](const std::string& head) {
    return head.compare(0, 4, "AC10") == 0 && head >= "AC1001" && head <= "AC1009";
  });
  if (files.empty()) GTEST_SKIP() << "no R12 drawings in " ZA_CORPUS_DIR;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    DwgDrawing first(dwgFileBytes(path));
    auto* loader = dynamic_cast<ZaDwgR12Loader*>(first.controller.get());
    ASSERT_TRUE(loader);
    std::vector<std::uint8_t> out;
    std::vector<ZaString> warnings;
    zadwgSaveAsR12(first.db.get(), &loader->dxfLoader()->contents(), out, &warnings);
    DwgDrawing second(r12wString(out));
    const auto facts = r12wFactsOf(first.db.get());
    std::size_t entities = 0;
    for (const auto& [block, list] : facts) entities += list.size();
    EXPECT_GT(entities, 0u);
    for (const ZaString& w : warnings) ADD_FAILURE() << (const char*)w;
    r12wExpectSame(facts, r12wFactsOf(second.db.get()));
    EXPECT_EQ(r12wHeaderDiffs(first.db.get(), second.db.get()), std::vector<std::string>{});
  }
}

// A later drawing goes through the R12 conversion of the DXF writer: the
// lightweight polyline and the ellipse become polylines, the MText texts.
TEST(DwgR12Writer, LaterDrawingSavedThroughTheR12Conversion) {
  R12WriteRuntime rt;
  const std::string dxf =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n"
      "0\nLWPOLYLINE\n5\n20\n100\nAcDbEntity\n8\n0\n62\n1\n100\nAcDbPolyline\n90\n3\n70\n1\n"
      "10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n5\n"
      "0\nMTEXT\n5\n21\n100\nAcDbEntity\n8\n0\n100\nAcDbMText\n10\n1\n20\n20\n30\n0\n40\n2.5\n41\n0\n71\n1\n"
      "1\nFirst\\PSecond line\n"
      "0\nELLIPSE\n5\n22\n100\nAcDbEntity\n8\n0\n100\nAcDbEllipse\n10\n30\n20\n0\n30\n0\n11\n4\n21\n0\n31\n0\n"
      "210\n0\n220\n0\n230\n1\n40\n0.5\n41\n0\n42\n6.283185307179586\n"
      "0\nENDSEC\n0\nEOF\n";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dxf);
  std::vector<std::uint8_t> out;
  zadwgSaveAsR12(db.get(), &loader->contents(), out);
  DwgDrawing back(r12wString(out));
  EXPECT_EQ(back.controller->getDwgVer(nullptr), ZaDb::kDHL_1009);
  std::vector<std::string> names;
  ZaSmartPtr<ZaDbBlockTableRecord> ms =
      ZaDbBlockTableRecord::cast(back.db->modelSpaceId().openObject(ZaDb::kForRead).get());
  for (auto it = ms->newIterator(); !it->done(); it->step()) names.push_back(dxfRecordNameOf(it->entity().get()));
  EXPECT_EQ(names, (std::vector<std::string>{"POLYLINE", "TEXT", "TEXT", "POLYLINE"}));
  ZaSmartPtr<ZaDb2dPolyline> pline =
      ZaDb2dPolyline::cast(back.db->getZaDbObjectId(ZaDbHandle(0x20), false).openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(pline);
  EXPECT_TRUE(pline->isClosed());
  EXPECT_EQ(pline->colorIndex(), 1);
  ZaSmartPtr<ZaDb2dPolyline> ellipse =
      ZaDb2dPolyline::cast(back.db->getZaDbObjectId(ZaDbHandle(0x22), false).openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(ellipse);
  int vertices = 0;
  for (auto it = ellipse->vertexIterator(); !it->done(); it->step()) {
    ZaGePoint3d p = ZaDb2dVertex::cast(it->entity().get())->position();
    EXPECT_NEAR(std::pow((p.x - 30) / 4, 2) + std::pow(p.y / 2, 2), 1.0, 1e-9);
    ++vertices;
  }
  EXPECT_GE(vertices, 16);
}

// A DWG save in R12 of a later corpus drawing: what is not left out keeps
// its handle (replacements take the handle of what they replace).
TEST(DwgR12Writer, LaterCorpusDrawingSavedAsR12) {
  R12WriteRuntime rt;
  const std::string path = std::string(ZA_CORPUS_DIR) + "/dwg/example_2000.dwg";
  const std::string bytes = dwgFileBytes(path);
  if (bytes.empty()) GTEST_SKIP() << "no " << path;
  DwgDrawing first(bytes);
  std::vector<std::uint8_t> out;
  std::vector<ZaString> leftOut;
  zadwgSaveAs(first.db.get(), ZaDb::kDHL_1009, out, nullptr, 0, &leftOut);
  DwgDrawing second(r12wString(out));
  EXPECT_EQ(second.controller->getDwgVer(nullptr), ZaDb::kDHL_1009);
  std::size_t kept = 0, total = 0;
  ZaSmartPtr<ZaDbBlockTableRecord> ms =
      ZaDbBlockTableRecord::cast(first.db->modelSpaceId().openObject(ZaDb::kForRead).get());
  for (auto it = ms->newIterator(); !it->done(); it->step()) {
    if (!it->entity()) continue;
    ++total;
    if (!second.db->getZaDbObjectId(it->objectId().getHandle(), false).isNull()) ++kept;
  }
  EXPECT_GT(total, 0u);
  EXPECT_GE(kept + leftOut.size(), total);
}


/// Handles of the model-space entities and the errors of a recovering read
/// of `bytes`.
struct R12wRecovered {
  ZaAuditInfo audit;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  std::vector<std::uint64_t> handles;
  std::vector<std::string> layers;
  explicit R12wRecovered(std::string bytes) {
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    zadbReadDrawing(db.get(), s.get(), &audit);
    ZaSmartPtr<ZaDbBlockTableRecord> ms =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
    for (auto it = ms->newIterator(); !it->done(); it->step()) {
      handles.push_back(std::uint64_t(it->objectId().getHandle()));
      layers.push_back((const char*)it->entity()->layer());
    }
  }
};


// A header whose section addresses and table descriptors are lost takes
// them from the file end; with the file end damaged too, the entity list is
// found by its sentinels (the tables are lost: entities fall back to
// layer 0, as in files without a layer table).
TEST(DwgR12Recover, LostHeaderValuesFromTheFileEndAndTheSentinels) {
  R12WriteRuntime rt;
  ScopedRxClass<ZaDwgR12Recover> recover;
  const std::string written = r12wString(r12wWritten(r12wDrawing(
      "", "0\nLINE\n5\n30\n8\nWALLS\n10\n0\n20\n0\n11\n1\n21\n1\n0\nCIRCLE\n5\n31\n8\nWALLS\n10\n0\n20\n0\n40\n1\n")));
  auto lostHeader = [&] {
    std::string b = written;
    std::fill(b.begin() + 0x14, b.begin() + 0x5E, '\0');  // section addresses, five descriptors
    return b;
  };
  const std::size_t fileEnd = written.size() - 16 - 2 - 136;
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> layers;
    int errors;
  };
  std::string noFileEnd = lostHeader();
  noFileEnd[fileEnd + 4] = '\xFF', noFileEnd[fileEnd + 7] = '\x7F';  // entity start past the file
  const Case cases[] = {
      {"header CRC only", [&] { std::string b = written; b[0x100] ^= 1; return b; }(), {"WALLS", "WALLS"}, 1},
      // The lost header also fails its check sum.
      {"from the file end", lostHeader(), {"WALLS", "WALLS"}, 2},
      {"from the sentinels", noFileEnd, {"0", "0"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    R12wRecovered read(c.bytes);
    EXPECT_EQ(read.handles, (std::vector<std::uint64_t>{0x30, 0x31}));
    EXPECT_EQ(read.layers, c.layers);
    EXPECT_EQ(read.audit.numErrors(), c.errors);
  }
}

// An entity handle met twice: the second entity is kept with a new handle,
// one error.
TEST(DwgR12Recover, DuplicateHandleGetsANewOne) {
  R12WriteRuntime rt;
  ScopedRxClass<ZaDwgR12Recover> recover;
  R12wRecovered read(r12wString(r12wWritten(r12wDrawing(
      "", "0\nLINE\n5\n30\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nLINE\n5\n30\n8\n0\n10\n0\n20\n0\n11\n2\n21\n2\n"))));
  ASSERT_EQ(read.handles.size(), 2u);
  EXPECT_EQ(read.handles[0], 0x30u);
  EXPECT_NE(read.handles[1], 0x30u);
  EXPECT_EQ(read.audit.numErrors(), 1);
}

}  // namespace zatest_ZaDwgR12FileWriterTest

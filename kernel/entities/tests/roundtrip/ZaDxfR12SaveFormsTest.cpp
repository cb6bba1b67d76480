// R12 drawings (DXF and DWG) written as R12 DXF, R2000 DXF and R12 DWG:
// the viewport, view and UCS records are read by their classes and read
// back with their values from each form; the R2000 file writes the table
// records and block frames in its own form (handles, owners, subclass
// markers).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>

#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "dwgio/dwg/r12/ZaDwgR12FileWriter.h"
#include "dwgio/dwg/r12/ZaDwgR12Loader.h"
#include "runtime/io/ZaFlatMemStream.h"

namespace zatest_ZaDxfR12SaveFormsTest {

struct R12FormsRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDbViewTableRecord> view;
  ScopedRxClass<ZaDbViewTable> viewTable;
  ScopedRxClass<ZaDbUCSTableRecord> ucs;
  ScopedRxClass<ZaDbUCSTable> ucsTable;
  ScopedRxClass<ZaDbBlockBegin> begin;
  ScopedRxClass<ZaDbBlockEnd> end;
  ScopedRxClass<ZaDwgR12Loader> r12;
};

/// A drawing read from bytes (DXF or DWG) with the DXF loader of the read.
struct R12FormsDrawing {
  std::string bytes;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;
  explicit R12FormsDrawing(std::string data) : bytes(std::move(data)) {
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    controller = zadbReadDrawing(db.get(), s.get(), nullptr);
  }
  const ZaDbDxfLoader* dxf() const {
    if (auto* r12 = dynamic_cast<ZaDwgR12Loader*>(controller.get())) return r12->dxfLoader();
    return controller->castToDxfLoader();
  }
};

std::string r12FormsText(ZaMemoryStream* out) {
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

std::string r12FormsDxf(const R12FormsDrawing& d, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(d.db.get(), d.dxf()->contents(), out.get(), ZaDb::kDxf, version, 16);
  return r12FormsText(out.get());
}

std::string r12FormsDwg(const R12FormsDrawing& d) {
  std::vector<std::uint8_t> out;
  zadwgSaveAsR12(d.db.get(), &d.dxf()->contents(), out);
  return std::string(out.begin(), out.end());
}

std::string r12FormsNumber(double v) {
  std::ostringstream s;
  s.precision(9);
  s << (std::fabs(v) < 1e-12 ? 0.0 : v);
  return s.str();
}

/// One line per viewport, view and UCS record of the tables (by their
/// classes; a record kept as read shows as such), in table order.
std::vector<std::string> r12FormsViewRecords(ZaDbDatabase* db) {
  std::vector<std::string> lines;
  auto walk = [&](const ZaDbObjectId& tableId, const char* kind) {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.openObject(ZaDb::kForRead).get());
    if (!table) return;
    for (auto it = table->newIterator(); !it->done(); it->step()) {
      ZaSmartPtr<ZaDbObject> record = it->getRecord();
      std::string line = std::string(kind) + " ";
      if (ZaSmartPtr<ZaDbUCSTableRecord> ucs = ZaDbUCSTableRecord::cast(record.get())) {
        line += std::string((const char*)ucs->getName()) + " o=";
        for (int i = 0; i < 3; ++i) line += r12FormsNumber(ucs->origin()[i]) + ",";
        for (int i = 0; i < 3; ++i) line += r12FormsNumber(ucs->xAxis()[i]) + ",";
        for (int i = 0; i < 3; ++i) line += r12FormsNumber(ucs->yAxis()[i]) + ",";
      } else if (ZaSmartPtr<ZaDbAbstractViewTableRecord> view = ZaDbAbstractViewTableRecord::cast(record.get())) {
        line += std::string((const char*)view->getName()) + " c=" + r12FormsNumber(view->centerPoint().x) + "," +
                r12FormsNumber(view->centerPoint().y) + " h=" + r12FormsNumber(view->height()) +
                " w=" + r12FormsNumber(view->width()) + " d=" + r12FormsNumber(view->viewDirection().z) +
                " lens=" + r12FormsNumber(view->lensLength());
        if (ZaSmartPtr<ZaDbViewportTableRecord> vport = ZaDbViewportTableRecord::cast(record.get()))
          line += " snap=" + r12FormsNumber(vport->snapIncrements().x) + " grid=" +
                  r12FormsNumber(vport->gridIncrements().x) + " sides=" + std::to_string(vport->circleSides());
      } else {
        line += "kept as read";
      }
      lines.push_back(line);
    }
  };
  walk(db->getViewportTableId(), "VPORT");
  walk(db->getViewTableId(), "VIEW");
  walk(db->getUCSTableId(), "UCS");
  return lines;
}

/// The records of TABLES and the block frames of BLOCKS that lack a
/// handle or a subclass marker, by name and position.
std::vector<std::string> r12FormsBareRecords(const std::string& text) {
  std::istringstream in(text);
  std::string code, value, section, record;
  bool handle = false, marker = false, sectionName = false;
  std::vector<std::string> bare;
  std::size_t index = 0;
  auto flush = [&] {
    const bool framed = section == "TABLES" || (section == "BLOCKS" && (record == "BLOCK" || record == "ENDBLK"));
    if (framed && !record.empty() && record != "ENDTAB" && (!handle || !marker))
      bare.push_back(record + " #" + std::to_string(index));
  };
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    const int c = std::atoi(code.c_str());
    if (c == 0) {
      flush();
      ++index;
      record = value == "SECTION" || value == "ENDSEC" || value == "EOF" ? std::string() : value;
      sectionName = value == "SECTION";
      handle = marker = false;
    } else if (c == 2 && sectionName) {
      section = value;
      sectionName = false;
    } else if (c == 5 || c == 105) {
      handle = true;
    } else if (c == 100) {
      marker = true;
    }
  }
  return bare;
}

/// Each TABLE whose group 70 is not the number of records up to its ENDTAB
/// (real files count the nameless style of a shape file too, as
/// dwg/r10/entities.dxf of the corpus does): "name count/records".
std::vector<std::string> r12FormsWrongCounts(const std::string& text) {
  std::istringstream in(text);
  std::string code, value, table, last;
  long said = 0, records = 0;
  bool inTable = false, countNext = false;
  std::vector<std::string> wrong;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    const int c = std::atoi(code.c_str());
    if (c == 0 && value == "TABLE") inTable = true, table.clear(), said = records = 0, countNext = true;
    else if (c == 0 && value == "ENDTAB" && inTable) {
      if (said != records) wrong.push_back(table + " " + std::to_string(said) + "/" + std::to_string(records));
      inTable = false;
    } else if (c == 0 && inTable) {
      ++records, countNext = false;
    } else if (c == 2 && inTable && table.empty()) {
      table = value;
    } else if (c == 70 && countNext) {
      said = std::atol(value.c_str()), countNext = false;
    }
  }
  return wrong;
}

/// The names of the blocks BLOCK records frame, in upper case.
std::set<std::string> r12FormsFramedBlocks(const std::string& text) {
  std::istringstream in(text);
  std::string code, value;
  bool begin = false;
  std::set<std::string> names;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    const int c = std::atoi(code.c_str());
    if (c == 0) begin = value == "BLOCK";
    if (c == 2 && begin) {
      std::transform(value.begin(), value.end(), value.begin(), [](unsigned char x) { return char(std::toupper(x)); });
      names.insert(value);
    }
  }
  return names;
}

/// The facts a save must keep: entities per block and the view records.
struct R12FormsFacts {
  std::map<std::pair<std::string, std::string>, int> entities;
  std::vector<std::string> views;
};

R12FormsFacts r12FormsFacts(const R12FormsDrawing& d) { return {containerEntityCounts(d.db.get()), r12FormsViewRecords(d.db.get())}; }

/// The counts with 3DLINE records (which R12 drawing files hold as lines)
/// counted as lines.
std::map<std::pair<std::string, std::string>, int> r12FormsAsLines(std::map<std::pair<std::string, std::string>, int> counts) {
  for (auto it = counts.begin(); it != counts.end();) {
    if (it->first.second != "3DLINE") {
      ++it;
      continue;
    }
    counts[{it->first.first, "LINE"}] += it->second;
    it = counts.erase(it);
  }
  return counts;
}

void r12FormsExpectSame(const R12FormsFacts& read, const R12FormsDrawing& back, bool dwg = false) {
  EXPECT_EQ(containerEntityCounts(back.db.get()), dwg ? r12FormsAsLines(read.entities) : read.entities);
  EXPECT_EQ(r12FormsViewRecords(back.db.get()), read.views);
}

/// Each save form read back keeps the drawing's facts; the R2000 file
/// has no record in R12 form.
void r12FormsRoundTrips(const R12FormsDrawing& d) {
  const R12FormsFacts facts = r12FormsFacts(d);
  for (const std::string& line : facts.views) EXPECT_EQ(line.find("kept as read"), std::string::npos) << line;
  {
    SCOPED_TRACE("R12 DXF");
    const std::string text = r12FormsDxf(d, ZaDb::kDHL_1009);
    EXPECT_EQ(r12FormsWrongCounts(text), std::vector<std::string>());
    r12FormsExpectSame(facts, R12FormsDrawing(text));
  }
  {
    SCOPED_TRACE("R2000 DXF");
    const std::string text = r12FormsDxf(d, ZaDb::kDHL_1015);
    EXPECT_EQ(r12FormsBareRecords(text), std::vector<std::string>());
    const std::set<std::string> framed = r12FormsFramedBlocks(text);
    EXPECT_TRUE(framed.count("*MODEL_SPACE") && framed.count("*PAPER_SPACE"));
    R12FormsDrawing back(text);
    EXPECT_EQ(back.dxf()->getDwgVer(nullptr), ZaDb::kDHL_1015);
    r12FormsExpectSame(facts, back);
  }
  {
    SCOPED_TRACE("R12 DWG");
    r12FormsExpectSame(facts, R12FormsDrawing(r12FormsDwg(d)), true);
  }
}

const char* const kR12FormsFixture =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n"
    "0\nTABLE\n2\nVPORT\n70\n1\n"
    "0\nVPORT\n2\n*ACTIVE\n70\n0\n10\n0\n20\n0\n11\n1\n21\n1\n12\n5\n22\n6\n13\n0\n23\n0\n14\n2\n24\n2\n"
    "15\n4\n25\n4\n16\n0\n26\n0\n36\n1\n17\n0\n27\n0\n37\n0\n40\n8\n41\n1.5\n42\n50\n43\n0\n44\n0\n50\n0\n51\n0\n"
    "71\n0\n72\n200\n73\n1\n74\n1\n75\n0\n76\n0\n77\n0\n78\n0\n0\nENDTAB\n"
    "0\nTABLE\n2\nVIEW\n70\n1\n"
    "0\nVIEW\n2\nFRONT\n70\n0\n40\n3\n10\n1\n20\n2\n41\n4.5\n11\n0\n21\n-1\n31\n0\n12\n0\n22\n0\n32\n0\n42\n35\n"
    "43\n0\n44\n0\n50\n0\n71\n0\n0\nENDTAB\n"
    "0\nTABLE\n2\nUCS\n70\n1\n"
    "0\nUCS\n2\nTILTED\n70\n0\n10\n1\n20\n2\n30\n3\n11\n0\n21\n1\n31\n0\n12\n-1\n22\n0\n32\n0\n0\nENDTAB\n"
    "0\nENDSEC\n"
    "0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n8\n0\n2\nDOOR\n70\n0\n10\n0\n20\n0\n30\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
    "0\nENDBLK\n8\n0\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n3\n21\n4\n31\n0\n0\nINSERT\n8\n0\n2\nDOOR\n10\n5\n20\n5\n30\n0\n"
    "0\nENDSEC\n0\nEOF\n";

std::string r12FormsBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Corpus drawings of R10 to R12, DXF and DWG (older ones hold no table
/// records of these kinds and are read by other paths).
std::vector<std::string> r12FormsCorpus() {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(ZA_CORPUS_DIR, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const std::string bytes = r12FormsBytes(it->path()).substr(0, 4096);
    for (const char* version : {"AC1006", "AC1009"})
      if (bytes.rfind(version, 0) == 0 || bytes.find(std::string("\n") + version) != std::string::npos)
        files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace zatest_ZaDxfR12SaveFormsTest
namespace zatest_ZaDxfR12SaveFormsTest {

// A small R12 file with a viewport, a view, a UCS and a block: every save
// form reads back the same records and entities.
TEST(DxfR12SaveForms, ViewRecordsThroughEachForm) {
  R12FormsRuntime rt;
  R12FormsDrawing d(kR12FormsFixture);
  ASSERT_TRUE(d.dxf());
  const std::vector<std::string> views = r12FormsViewRecords(d.db.get());
  ASSERT_EQ(views.size(), 3u);
  EXPECT_EQ(views[0], "VPORT *ACTIVE c=5,6 h=8 w=12 d=1 lens=50 snap=2 grid=4 sides=200");
  EXPECT_EQ(views[1], "VIEW FRONT c=1,2 h=3 w=4.5 d=0 lens=35");
  EXPECT_EQ(views[2], "UCS TILTED o=1,2,3,0,1,0,-1,0,0,");
  r12FormsRoundTrips(d);
}

// The corpus drawings of R10 to R12, DXF and DWG, through each save form.
TEST(DxfR12SaveForms, CorpusDrawingsThroughEachForm) {
  R12FormsRuntime rt;
  const std::vector<std::string> files = r12FormsCorpus();
  if (files.empty()) GTEST_SKIP() << "no R10 to R12 drawings in " ZA_CORPUS_DIR;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    R12FormsDrawing d(r12FormsBytes(path));
    ASSERT_TRUE(d.dxf());
    r12FormsRoundTrips(d);
  }
}

// A later drawing saved as R12: each TABLE counts the records it lists
// (the ByBlock and ByLayer linetypes are not listed in R12 files).
TEST(DxfR12SaveForms, TableCountsOfALaterDrawing) {
  R12FormsRuntime rt;
  const std::string file =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n5\n5\n330\n0\n100\nAcDbSymbolTable\n70\n4\n"
      "0\nLTYPE\n5\n14\n330\n5\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nByBlock\n70\n0\n3\n\n72\n65\n73\n0\n40\n0\n"
      "0\nLTYPE\n5\n15\n330\n5\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nByLayer\n70\n0\n3\n\n72\n65\n73\n0\n40\n0\n"
      "0\nLTYPE\n5\n16\n330\n5\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nContinuous\n70\n0\n3\nSolid\n72\n65\n73\n0\n40\n0\n"
      "0\nLTYPE\n5\n17\n330\n5\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nDASHED\n70\n0\n3\n__ __\n72\n65\n73\n2\n40\n0.75\n49\n0.5\n74\n0\n49\n-0.25\n74\n0\n"
      "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n30\n100\nAcDbEntity\n8\n0\n6\nDASHED\n100\nAcDbLine\n"
      "10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDSEC\n0\nEOF\n";
  R12FormsDrawing d(file);
  ASSERT_TRUE(d.dxf());
  const std::string text = r12FormsDxf(d, ZaDb::kDHL_1009);
  EXPECT_EQ(r12FormsWrongCounts(text), std::vector<std::string>());
  EXPECT_NE(text.find("LTYPE\r\n 70\r\n     2\r\n"), std::string::npos);
}

// A 3DLINE record of an older file is read as a line with both 3D ends.
TEST(DxfR12SaveForms, ThreeDLineReadAsALine) {
  R12FormsRuntime rt;
  R12FormsDrawing d("0\nSECTION\n2\nENTITIES\n0\n3DLINE\n8\n0\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n"
                    "0\nENDSEC\n0\nEOF\n");
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(d.db->modelSpaceId().openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(space);
  auto it = space->newIterator();
  ASSERT_FALSE(it->done());
  ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(it->entity(ZaDb::kForRead).get());
  ASSERT_TRUE(line);
  EXPECT_EQ(line->startPoint(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(line->endPoint(), ZaGePoint3d(4, 5, 6));
}

}  // namespace zatest_ZaDxfR12SaveFormsTest

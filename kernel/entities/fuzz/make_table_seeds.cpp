// Writes the starting seeds of the table_record fuzz target: a 2 x 3 table
// with texts, a merge and overrides of each kind, as the test DWG filer's
// bytes of each version and as DXF code and value lines.
//
//   za_entities_fuzz_make_table_seeds <seeds/table_record>
#include <cstdio>
#include <string>
#include <vector>

#include "database/entity/ZaDbBlockReference.h"
#include "database/object/ZaResBuf.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTable.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "table_records.h"

namespace {
// The seed is the head byte, which goes before the body, and then the body unchanged; binary mode
// keeps newline bytes as they are. A path that can't be opened is passed over, so the run goes on
// with the remaining seeds.
void tableSeedWrite(const std::string& path, std::uint8_t head, const std::string& body) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fputc(head, f);
  std::fwrite(body.data(), 1, body.size(), f);
  std::fclose(f);
}

// The fields are set on the implementation object, so the counts and the array sizes have to be
// kept in step by hand: 2 rows need two heights and two cell rows, 3 columns need three widths and
// three cells in each row.
ZaSmartPtr<ZaDbTable> tableSeedSample() {
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  r->numRows = 2;
  r->numColumns = 3;
  r->rowHeights.resize(2, 9.0);
  r->columnWidths.resize(3, 40.0);
  r->cells.resize(2);
  for (auto& row : r->cells) {
    row.resize(3);
    for (ZaCell& c : row) c.setText(ZaString(L"12"));
  }
  // A width of 3 equals the column count, so the merge takes in the whole first row.
  r->cells[0][0].mergedWidth = 3;
  r->cells[1][1].cellType = 2;
  // Sets bits 0 to 4 and bit 23, which gives 0x80001F.
  r->tableOverrideFlags = 0x1F | (1u << 23);
  r->tableOverrideValues.setValue(4, 0.06);
  r->tableOverrideValues.setValue(24, ZaFormatData{2, 1, ZaString(L"%lu2")});
  r->borderLineWeightOverrideFlags = 0x81;
  r->borderVisibilityOverrideFlags = 0x1001;
  ZaCell& c = r->cells[1][2];
  c.edgeOverrideFlags = 5;
  c.virtualEdgeFlags = 1;
  // The mask comes to 0x1103F: the six low bits, bit 12 and bit 16.
  c.overrideMask = 0x3F | (1u << 12) | (1u << 16);
  return t;
}

// Each item becomes two lines, its code and its value, so an item must yield both or neither.
std::string tableSeedDxfText(const TestDxfFilerBase& f) {
  std::string out;
  for (const auto& rb : f.items) {
    const int code = rb->restype();
    std::string value;
    switch (ZaDxfCode::_getType(code)) {
      case ZaDxfCode::kKindName:
      case ZaDxfCode::kKindString:
      case ZaDxfCode::kKindLayerName:
        // Wide characters are cut down to one byte each, which keeps ASCII text such as the
        // sample's "12" intact.
        for (wchar_t ch : std::wstring(rb->getString().c_str())) value += char(ch);
        break;
      case ZaDxfCode::kKindBool: value = std::to_string(int(rb->getBool())); break;
      case ZaDxfCode::kKindInt8: value = std::to_string(int(rb->getInt8())); break;
      case ZaDxfCode::kKindInt16: value = std::to_string(rb->getInt16()); break;
      case ZaDxfCode::kKindInt32: value = std::to_string(rb->getInt32()); break;
      case ZaDxfCode::kKindReal:
      // std::to_string prints six decimals, so 0.06 becomes 0.060000.
      case ZaDxfCode::kKindAngle: value = std::to_string(rb->getDouble()); break;
      // A point gives one value line, its x.
      case ZaDxfCode::kKindPoint: value = std::to_string(rb->getPoint3d().x); break;
      // This continues the loop over the items, not just the switch, so a kind without a case
      // leaves out its code line too.
      default: continue;
    }
    out += std::to_string(code) + "\n" + value + "\n";
  }
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  zafuzz::runtimeUp();
  ZaResBuf::rxInit();
  ZaDbObject::rxInit();
  ZaDbEntity::rxInit();
  ZaDbBlockReference::rxInit();
  ZaValue::rxInit();
  ZaDbLinkedData::rxInit();
  ZaDbLinkedTableData::rxInit();
  ZaDbFormattedTableData::rxInit();
  ZaDbTableContent::rxInit();
  ZaDbTable::rxInit();
  const std::string dir = argv[1];
  ZaSmartPtr<ZaDbTable> t = tableSeedSample();
  // These records are written while the table still holds just the grid from tableSeedSample, so
  // this loop has to run before makeContent. The head byte is the index into kVersions, here 0 or
  // 1.
  for (std::uint8_t v = 0; v < 2; ++v) {
    TestController ctrl;
    ctrl.version = zafuzz_table::kVersions[v];
    TestDwgFiler dwg;
    dwg.ctrl = &ctrl;
    dwg.type = ZaDb::kCopyFiler;
    t->dwgOutFields(&dwg);
    tableSeedWrite(dir + "/dwg-legacy-" + std::to_string(v), v, std::string(dwg.bytes.begin(), dwg.bytes.end()));
  }
  for (std::uint8_t v = 0; v < 4; ++v) {
    TestController ctrl;
    ctrl.version = zafuzz_table::kVersions[v];
    TestDxfFiler dxf;
    dxf.ctrl = &ctrl;
    dxf.type = ZaDb::kCopyFiler;
    t->dxfOutFields(&dxf);
    // Bit 2 marks DXF and the two low bits hold the version index, so the heads run from 4 to 7
    // and can't meet the DWG heads 0 to 3.
    tableSeedWrite(dir + "/dxf-" + std::to_string(v), std::uint8_t(4 | v), tableSeedDxfText(dxf));
  }
  // The content layout of R2010 and R2018: the table's content made from
  // its legacy grid, filed inline.
  ZaDbTableImpl::getImpl(t.get())->m_blockRecordId = ZaDbObjectId();
  // This changes the shared table, so it comes after the seeds that are to carry the legacy grid.
  ZaDbTableImpl::getImpl(t.get())->makeContent(t.get());
  // Goes on with indices 2 and 3, so that together with the first loop each DWG head from 0 to 3
  // is used once.
  for (std::uint8_t v = 2; v < 4; ++v) {
    TestController ctrl;
    ctrl.version = zafuzz_table::kVersions[v];
    TestDwgFiler dwg;
    dwg.ctrl = &ctrl;
    dwg.type = ZaDb::kCopyFiler;
    t->dwgOutFields(&dwg);
    tableSeedWrite(dir + "/dwg-content-" + std::to_string(v), v, std::string(dwg.bytes.begin(), dwg.bytes.end()));
  }
  return 0;
}

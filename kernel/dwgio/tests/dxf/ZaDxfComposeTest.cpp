// Values a drawing read from an older file gets that the file cannot hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"

namespace zatest_ZaDxfComposeTest {
struct ComposeRow {
  const char* version;
  std::int16_t dimdec, dimtdec, dimtmove;
};

/// Record name -> the names its records carry, from the TABLES section of
/// a written text file.
std::map<std::string, std::vector<std::string>> tableRecordNames(const std::string& file) {
  std::map<std::string, std::vector<std::string>> names;
  const std::size_t start = file.find("TABLES"), end = file.find("BLOCKS");
  std::istringstream in(file.substr(start, end - start));
  std::string code, value, record;
  auto trimmed = [](std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
  };
  std::getline(in, code);
  while (std::getline(in, code) && std::getline(in, value)) {
    const int c = std::stoi(trimmed(code));
    value = trimmed(value);
    if (c == 0) record = value;
    if (c == 0 && value != "TABLE" && value != "ENDTAB" && value != "ENDSEC") names[record];
    if (c == 2 && names.count(record)) names[record].push_back(value);
  }
  return names;
}
}  // namespace zatest_ZaDxfComposeTest
namespace zatest_ZaDxfComposeTest {

// R12 files have no DIMDEC, DIMTDEC or DIMTMOVE: the first two take LUPREC,
// DIMTMOVE is 2. Later files keep what they say.
TEST(DxfCompose, DimensionVariablesOlderFilesLack) {
  DxfRuntime rt;
  const ComposeRow rows[] = {{"AC1009", 2, 2, 2}, {"AC1015", 5, 6, 1}};
  for (const ComposeRow& row : rows) {
    SCOPED_TRACE(row.version);
    std::string file = std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n") + row.version +
                       "\n9\n$LUPREC\n70\n2\n9\n$DIMDEC\n70\n5\n9\n$DIMTDEC\n70\n6\n9\n$DIMTMOVE\n70\n1\n0\nENDSEC\n0\nEOF\n";
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    readDrawing(db.get(), file);
    ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
    EXPECT_EQ(impl->dimdec(), row.dimdec);
    EXPECT_EQ(impl->dimtdec(), row.dimtdec);
    EXPECT_EQ(impl->dimtmove(), row.dimtmove);
  }
}
// An R12 drawing, which the read starts as a new one (linetype Continuous,
// layer "0" first, style Standard, application ACAD): saved as R12, every
// record has its name (in the upper case of R12 names) and groups, ByBlock
// and ByLayer are not listed.
TEST(DxfR12Save, TablesListTheRecordsTheReadAdded) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  auto loader = readDrawing(db.get(),
                            "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n"
                            "0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nWALLS\n70\n0\n62\n1\n6\nCONTINUOUS\n"
                            "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nWALLS\n10\n0\n20\n0\n"
                            "11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n");
  std::string out = writeBack(db.get(), *loader, ZaDb::kDxf);
  auto names = zatest_ZaDxfComposeTest::tableRecordNames(out);
  using Names = std::vector<std::string>;
  EXPECT_EQ(names["LTYPE"], (Names{"CONTINUOUS"}));
  EXPECT_EQ(names["LAYER"], (Names{"0", "WALLS"}));
  EXPECT_EQ(names["STYLE"], (Names{"STANDARD"}));
  EXPECT_EQ(names["APPID"], (Names{"ACAD"}));
  ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
  auto reread = readDrawing(again.get(), out);
  EXPECT_TRUE(reread->warnings().empty());
  EXPECT_EQ(zatest_ZaDxfComposeTest::tableRecordNames(writeBack(again.get(), *reread, ZaDb::kDxf)), names);
}

}  // namespace zatest_ZaDxfComposeTest

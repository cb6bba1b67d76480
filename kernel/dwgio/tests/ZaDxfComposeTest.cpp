// Values a drawing read from an older file gets that the file cannot hold.
#include <gtest/gtest.h>

#include "DxfTestSupport.h"
#include "ZaDbDatabaseImpl.h"

namespace zatest_ZaDxfComposeTest {
struct ComposeRow {
  const char* version;
  std::int16_t dimdec, dimtdec, dimtmove;
};
}  // namespace zatest_ZaDxfComposeTest
using namespace zatest_ZaDxfComposeTest;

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

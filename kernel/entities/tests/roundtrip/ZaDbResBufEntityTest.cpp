// An entity as a chain of result buffers and a changed chain read back.
#include <gtest/gtest.h>

#include "DxfEntityTestSupport.h"
#include "dwgio/dxf/ZaDbResBufEntity.h"
#include "dwgio/dxf/ZaDbResBufFiler.h"

namespace zatest_ZaDbResBufEntityTest {

struct EntRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaBagFiler> bag;
};

const char* const kLineDrawing =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n5\n2F\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n"
    "1001\nAPP1\n1000\none\n1001\nAPP2\n1070\n7\n0\nENDSEC\n0\nEOF\n";

/// "code" per item; "1001=NAME" for application items.
std::vector<std::string> entCodesOf(const ZaSmartPtr<ZaResBuf>& chain) {
  std::vector<std::string> codes;
  for (ZaSmartPtr<ZaResBuf> rb = chain; rb.get(); rb = rb->next())
    codes.push_back(rb->restype() == 1001 ? "1001=" + std::string((const char*)rb->getString())
                                          : std::to_string(rb->restype()));
  return codes;
}

std::vector<std::string> entXDataPart(const std::vector<std::string>& codes) {
  auto sentinel = std::find(codes.begin(), codes.end(), "-3");
  return sentinel == codes.end() ? std::vector<std::string>() : std::vector<std::string>(sentinel, codes.end());
}

}  // namespace zatest_ZaDbResBufEntityTest
namespace zatest_ZaDbResBufEntityTest {

// The chain starts with the id and the record name; extended data comes
// for the application named, or for every one a pattern matches.
TEST(ResBufEntity, GetWithExtendedDataByNameAndPattern) {
  EntRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), kLineDrawing);
  ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(0x2Fu));
  ZaSmartPtr<ZaDbObject> line = id.openObject(ZaDb::kForRead);
  ASSERT_TRUE(line.get());
  ZaSmartPtr<ZaResBuf> chain = zadbEntGet(line.get());
  ASSERT_TRUE(chain.get());
  EXPECT_EQ(chain->restype(), -1);
  EXPECT_EQ(chain->getObjectId(db.get()), id);
  EXPECT_EQ(chain->next()->getString(), ZaString(L"LINE"));
  EXPECT_TRUE(entXDataPart(entCodesOf(chain)).empty());
  const std::pair<const wchar_t*, std::vector<std::string>> cases[] = {
      {L"APP2", {"-3", "1001=APP2", "1070"}},
      {L"app*", {"-3", "1001=APP1", "1000", "1001=APP2", "1070"}},
      {L"NONE", {}},
  };
  for (const auto& [app, expected] : cases) {
    SCOPED_TRACE((const char*)ZaString(app));
    EXPECT_EQ(entXDataPart(entCodesOf(zadbEntGet(line.get(), ZaString(app)))), expected);
  }
}

// A chain got, changed and read back changes the entity; its extended
// data replaces that application's.
TEST(ResBufEntity, ModifyFromAChangedChain) {
  EntRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), kLineDrawing);
  ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(0x2Fu));
  ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(id.openObject(ZaDb::kForWrite).get());
  ASSERT_TRUE(line.get());
  ZaSmartPtr<ZaResBuf> chain = zadbEntGet(line.get(), ZaString(L"APP2"));
  for (ZaSmartPtr<ZaResBuf> rb = chain; rb.get(); rb = rb->next()) {
    if (rb->restype() == 10) rb->setPoint3d(ZaGePoint3d(-5, 6, 0));
    if (rb->restype() == 1070) rb->setInt16(9);
  }
  ASSERT_EQ(zadbEntMod(line.get(), chain.get()), eOk);
  EXPECT_EQ(line->startPoint(), ZaGePoint3d(-5, 6, 0));
  EXPECT_EQ(line->endPoint(), ZaGePoint3d(3, 4, 0));
  ZaSmartPtr<ZaResBuf> app2 = line->xData(ZaString(L"APP2"));
  ASSERT_TRUE(app2.get() && app2->next().get());
  EXPECT_EQ(app2->next()->getInt16(), 9);
  EXPECT_TRUE(line->xData(ZaString(L"APP1")).get());
}

}  // namespace zatest_ZaDbResBufEntityTest

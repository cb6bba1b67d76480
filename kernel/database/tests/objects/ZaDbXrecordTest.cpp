#include "database/objects/ZaDbXrecord.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/filing/ZaFlatFiler.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbXrecordTest {

struct XrecRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbXrecordIterator> iterator;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaFlatFiler> flatFiler;
};

/// A stream that cannot tell how many bytes it has left.
class BlindDwgFilerBase : public TestDwgFilerBase {
 public:
  std::uint64_t bytesLeft() const override { return ZaDbDwgFiler::bytesLeft(); }
};
using BlindDwgFiler = ZaStaticRxObject<BlindDwgFilerBase>;

/// The chain 1 "text", 70 7, 5000 (skipped), 330 handle 2A.
ZaSmartPtr<ZaResBuf> sampleChain() {
  auto head = ZaResBuf::newRb(1);
  head->setString(L"text");
  auto i16 = head->setNext(ZaResBuf::newRb(70).get());
  i16->setInt16(7);
  auto skipped = i16->setNext(ZaResBuf::newRb(5000).get());
  auto ref = skipped->setNext(ZaResBuf::newRb(330).get());
  ref->setHandle(ZaDbHandle(0x2A));
  return head;
}

std::vector<int> codesOf(const ZaResBuf* chain) {
  std::vector<int> codes;
  for (; chain; chain = chain->next().get()) codes.push_back(chain->restype());
  return codes;
}

/// A new xrecord holding `chain`, released with the smart pointer.
ZaSmartPtr<ZaDbXrecord> xrecordWith(const ZaResBuf* chain) {
  ZaSmartPtr<ZaDbXrecord> x = ZaDbXrecord::createObject();
  x->setFromRbChain(chain);
  return x;
}

// Skipped or lost items, wrong order after appending, bad merge-style bits.
TEST(ZaDbXrecord, ChainsAndMergeStyle) {
  XrecRuntime rt;
  ZaSmartPtr<ZaDbXrecord> x = ZaDbXrecord::createObject();
  EXPECT_FALSE(x->rbChain());
  EXPECT_EQ(x->mergeStyle(), ZaDb::kDrcIgnore);
  EXPECT_TRUE(x->isXlateReferences());
  EXPECT_EQ(x->setFromRbChain(sampleChain().get()), eOk);
  ZaSmartPtr<ZaResBuf> chain = x->rbChain();
  EXPECT_EQ(codesOf(chain.get()), (std::vector<int>{1, 70, 330}));
  EXPECT_EQ(std::uint64_t(chain->next()->next()->getHandle()), 0x2Au);
  auto extra = ZaResBuf::newRb(40);
  extra->setDouble(2.5);
  x->appendRbChain(extra.get());
  EXPECT_EQ(codesOf(x->rbChain().get()), (std::vector<int>{1, 70, 330, 40}));
  x->setMergeStyle(ZaDb::kDrcMangleName);
  x->setXlateReferences(false);
  EXPECT_EQ(x->mergeStyle(), ZaDb::kDrcMangleName);
  EXPECT_FALSE(x->isXlateReferences());
  x->setXlateReferences(true);
  EXPECT_EQ(x->mergeStyle(), ZaDb::kDrcMangleName);
}

// A damaged array thrown through a status, or the good items dropped.
TEST(ZaDbXrecord, DamagedArrayReportsThroughStatus) {
  XrecRuntime rt;
  ZaSmartPtr<ZaDbXrecord> x = xrecordWith(sampleChain().get());
  for (std::uint8_t b : {0x50, 0x00, 0x01}) x->xrecImpl()->m_items.append(b);  // code 80: no kind
  EXPECT_EQ(thrownCode([&] { x->rbChain(); }), eInvalidGroupCode);
  ZaResult status = eOk;
  EXPECT_EQ(codesOf(x->rbChain(nullptr, &status).get()), (std::vector<int>{1, 70, 330}));
  EXPECT_EQ(status, eInvalidGroupCode);
}

// The fields of a new xrecord, and a round trip through the copy filers
// losing items or the merge style. The flat filer has no version to file
// objects by and refuses.
TEST(ZaDbXrecord, DwgRoundTripsThroughCopyFilers) {
  XrecRuntime rt;
  TestDatabase db;
  ZaSmartPtr<ZaDbXrecord> fresh = ZaDbXrecord::createObject();
  TestDwgFiler file;
  fresh->dwgOutFields(&file);
  // owner, no reactors, no extension dictionary, no data-storage data, size, style
  EXPECT_EQ(file.bytes,
            (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}));

  ZaSmartPtr<ZaDbXrecord> x = xrecordWith(sampleChain().get());
  x->setMergeStyle(ZaDb::kDrcReplace);
  ZaSmartPtr<ZaFlatFiler> flat = ZaFlatFiler::createObject();
  flat->setStreamBuf(ZaMemoryStream::createNew(64).get());
  EXPECT_EQ(thrownCode([&] { x->dwgOutFields(flat.get()); }), eNotApplicable);
  TestDwgFiler memory;
  memory.type = ZaDb::kCopyFiler;
  std::vector<ZaSmartPtr<ZaDbDwgFiler>> filers = {ZaSmartPtr<ZaDbDwgFiler>(&memory), zadbCreateCopyFiler(&db)};
  for (auto& filer : filers) {
    ASSERT_EQ(x->dwgOutFields(filer.get()), eOk);
    filer->seek(0, ZaDb::kSeekFromStart);
    ZaSmartPtr<ZaDbXrecord> copy = ZaDbXrecord::createObject();
    ASSERT_EQ(copy->dwgInFields(filer.get()), eOk);
    EXPECT_EQ(copy->xrecImpl()->m_items, x->xrecImpl()->m_items);
    EXPECT_EQ(copy->mergeStyle(), ZaDb::kDrcReplace);
  }
}

// A size read from a truncated stream trusted before the bytes are there.
TEST(ZaDbXrecord, TruncatedStreamsFail) {
  XrecRuntime rt;
  ZaSmartPtr<ZaDbXrecord> x = xrecordWith(sampleChain().get());
  TestDwgFiler out;
  out.type = ZaDb::kCopyFiler;
  x->dwgOutFields(&out);
  for (std::size_t cut : {std::size_t(2), std::size_t(10), out.bytes.size() - 1}) {
    TestDwgFiler in;
    in.type = ZaDb::kCopyFiler;
    in.bytes.assign(out.bytes.begin(), out.bytes.begin() + std::ptrdiff_t(cut));
    ZaSmartPtr<ZaDbXrecord> copy = ZaDbXrecord::createObject();
    ZaResult code = thrownCode([&] { copy->dwgInFields(&in); });
    EXPECT_TRUE(code == eDwgObjectImproperlyRead || code == eEndOfFile) << cut << " " << code;
  }
  TestDwgFiler huge;
  huge.wrInt64(0);           // owner
  huge.wrInt32(0);           // no reactors
  huge.wrBool(true);         // no extension dictionary
  huge.wrBool(false);        // no data-storage data
  huge.wrInt32(0x7FFFFFF0);  // size
  ZaSmartPtr<ZaDbXrecord> copy = ZaDbXrecord::createObject();
  EXPECT_EQ(thrownCode([&] { copy->dwgInFields(&huge); }), eDwgObjectImproperlyRead);
  BlindDwgFiler blind;  // fails at the end of its data, not by a 2 GB allocation
  blind.bytes = huge.bytes;
  EXPECT_EQ(thrownCode([&] { copy->dwgInFields(&blind); }), eEndOfFile);
}

// R15 data of an old file left in that layout, or its text garbled.
TEST(ZaDbXrecord, OldFileDataBecomesR21) {
  XrecRuntime rt;
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1800;
  ZaSmartPtr<ZaDbXrecord> x = xrecordWith(sampleChain().get());
  TestDwgFiler out;
  out.ctrl = &ctrl;
  x->dwgOutFields(&out);  // converted to R15 for the old version
  std::size_t r15Size = out.bytes.size();
  TestDwgFiler in;
  in.ctrl = &ctrl;
  in.bytes = out.bytes;
  ZaSmartPtr<ZaDbXrecord> copy = ZaDbXrecord::createObject();
  ASSERT_EQ(copy->dwgInFields(&in), eOk);
  EXPECT_FALSE(copy->xrecImpl()->m_r15Layout);
  EXPECT_EQ(copy->xrecImpl()->m_items, x->xrecImpl()->m_items);
  // owner 8, no reactors 4, no extension dictionary 1, size 4, items, style 2;
  // the text takes 7 bytes instead of 10
  EXPECT_EQ(r15Size, 8u + 4u + 1u + 4u + (x->xrecImpl()->m_items.size() - 3u) + 2u);
}

// DXF groups in the wrong form: merge style, long text, dangling owners.
TEST(ZaDbXrecord, DxfGroups) {
  XrecRuntime rt;
  TestDatabase db;
  db.add(0x2A);
  ZaSmartPtr<ZaResBuf> chain = sampleChain();
  auto lost = chain->last()->setNext(ZaResBuf::newRb(360).get());
  lost->setHandle(ZaDbHandle(0x99));  // no object of that handle
  auto longText = lost->setNext(ZaResBuf::newRb(1).get());
  longText->setString(ZaString(L'x', 3000));
  ZaSmartPtr<ZaDbXrecord> x = xrecordWith(chain.get());
  TestController ctrl;
  ctrl.db = &db;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(x->dxfOutFields(&out), eOk);
  std::vector<int> expected = {100, 280, 1, 70, 330};
  for (int i = 0; i < 12; ++i) expected.push_back(1);  // 11 * 255 + 195
  EXPECT_EQ(out.codes(), expected);
  EXPECT_EQ(out.items.back()->getString().getLength(), 195);

  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.items.assign(out.items.begin(), out.items.begin() + 5);
  in.items[1]->setInt8(4);
  ZaSmartPtr<ZaDbXrecord> copy = ZaDbXrecord::createObject();
  ASSERT_EQ(copy->dxfInFields(&in), eOk);
  EXPECT_EQ(copy->mergeStyle(), ZaDb::kDrcMangleName);
  EXPECT_EQ(codesOf(copy->rbChain().get()), (std::vector<int>{1, 70, 330}));

  ctrl.version = ZaDb::kDHL_1014;  // no group 280 before R2000
  TestDxfFiler old;
  old.ctrl = &ctrl;
  x->dxfOutFields(&old);
  EXPECT_EQ(old.codes()[1], 1);
}

// Codes an old version cannot hold let through, or allowed ones refused.
TEST(ZaDbXrecord, VerifyGroupcodes) {
  XrecRuntime rt;
  struct Case {
    int code;
    ZaDb::DwgVersion version;
    bool ok;
  };
  const Case cases[] = {
      {290, ZaDb::kDHL_1014, false}, {290, ZaDb::kDHL_1015, true},  {420, ZaDb::kDHL_1015, false},
      {420, ZaDb::DwgVersion(22), true},  {160, ZaDb::kDHL_1032, false}, {370, ZaDb::kDHL_1014, false},
      {280, ZaDb::kDHL_1014, true},
  };
  for (const Case& c : cases) {
    auto rb = ZaResBuf::newRb(c.code);
    if (c.code == 290) rb->setBool(true);
    auto x = xrecordWith(rb.get());
    EXPECT_EQ(verifyGroupcodes(x.get(), c.version), c.ok) << c.code << " " << c.version;
  }
  auto damaged = ZaDbXrecord::createObject();
  for (std::uint8_t b : {0x50, 0x00, 0x01}) damaged->xrecImpl()->m_items.append(b);
  EXPECT_FALSE(verifyGroupcodes(damaged.get(), ZaDb::kDHL_1032));
}

// Class names that real files do not carry.
TEST(ZaDbXrecord, Registration) {
  XrecRuntime rt;
  EXPECT_EQ(ZaDbXrecord::desc()->name(), ZaString(L"AcDbXrecord"));
  EXPECT_EQ(ZaDbXrecord::desc()->dxfName(), ZaString(L"XRECORD"));
  EXPECT_EQ(ZaDbXrecord::desc()->appName(), ZaString(L"ObjectDBX Classes"));
  EXPECT_EQ(ZaDbXrecord::desc()->getClassVersion(), ZaDb::kDHL_1014);
}

}  // namespace zatest_ZaDbXrecordTest

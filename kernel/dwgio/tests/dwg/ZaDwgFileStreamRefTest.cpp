// Soft pointers written relative to the handle of the object being
// written: the shortest code for each distance, and the reader's handle
// from the same base.
#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "database/root/ZaDbStub.h"

namespace zatest_ZaDwgFileStreamRefTest {

struct RelativeRow {
  std::uint64_t base, target;
  std::uint8_t code;
  std::uint64_t value;
  /// Bytes of the record: the code byte and the value's bytes.
  unsigned bytes;
};

}  // namespace zatest_ZaDwgFileStreamRefTest
namespace zatest_ZaDwgFileStreamRefTest {

TEST(DwgFileStreamRefs, RelativeSoftPointerForms) {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDwgStream> streamClass;
  ScopedRxClass<ZaDwgFileStream> fileStreamClass;
  const RelativeRow rows[] = {
      {0x100, 0x101, 6, 0, 1},         // next handle
      {0x100, 0xFF, 8, 0, 1},          // previous handle
      {0x20, 0x300, 10, 0x2E0, 3},     // up by two bytes
      {0x10000, 0x2, 4, 0x2, 2},       // the distance down is longer than the handle
      {0x300, 0x120, 12, 0x1E0, 3},    // down, as long as the handle
      {0x300, 0x300, 12, 0, 1},        // itself
      {0x300, 0, 4, 0, 1},             // none
      {0x1234567, 0x1234500, 12, 0x67, 2},
  };
  for (const RelativeRow& row : rows) {
    SCOPED_TRACE(row.target);
    const auto [code, value] = zadwgRelativeReference(row.base, row.target);
    EXPECT_EQ(code, row.code);
    EXPECT_EQ(value, row.value);
    ZaSmartPtr<ZaDwgFileStream> s = ZaRxObjectImpl<ZaDwgFileStream>::createObject();
    ZaBinaryData data;
    s->openW(data);
    s->wrHandleParts(code, value);
    EXPECT_EQ(std::uint64_t(s->tell()), 8u * row.bytes);
    s->close();
    s->openR(&data);
    s->setCurrentHandle(row.base);
    EXPECT_EQ(s->rdReferenceHandle(), row.target);
  }
}

// An erased object is left out of the save: a reference owning it is
// written as handle 0, a pointer to it keeps the handle.
TEST(DwgFileStreamRefs, ErasedObjectsAreOwnedAsNone) {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDwgStream> streamClass;
  ScopedRxClass<ZaDwgFileStream> fileStreamClass;
  ZaDbStub erased(nullptr, ZaDbHandle(0x2A));
  erased.setFlag(ZaDbStub::kStubErased, true);
  const ZaDbObjectId id(&erased);
  ASSERT_TRUE(id.isErased());
  struct Row {
    void (ZaDwgFileStream::*write)(const ZaDbObjectId&);
    std::uint8_t code;
    std::uint64_t handle;
  };
  const Row rows[] = {
      {&ZaDwgFileStream::wrSoftOwnershipId, 2, 0},
      {&ZaDwgFileStream::wrHardOwnershipId, 3, 0},
      {&ZaDwgFileStream::wrSoftPointerId, 4, 0x2A},
      {&ZaDwgFileStream::wrHardPointerId, 5, 0x2A},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.code));
    ZaSmartPtr<ZaDwgFileStream> s = ZaRxObjectImpl<ZaDwgFileStream>::createObject();
    ZaBinaryData data;
    s->openW(data);
    (s.get()->*row.write)(id);
    s->close();
    s->openR(&data);
    std::uint64_t value = 0;
    EXPECT_EQ(s->rdHandleParts(value), row.code << 4 | (row.handle ? 1 : 0));
    EXPECT_EQ(value, row.handle);
  }
}

}  // namespace zatest_ZaDwgFileStreamRefTest

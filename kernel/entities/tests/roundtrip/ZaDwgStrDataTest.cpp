// String data of later object data joined to the data for files whose
// records keep no strings apart, and split off again when read.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgVersion.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaDbProxyWrappers.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/proxy/ZaDwgStrData.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaMemoryStream.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "dwgio/proxy/ZaProxyStuff.h"

namespace zatest_ZaDwgStrDataTest {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct StrDataRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
  ScopedRxClass<ZaProxyClass> proxyClass;
  ScopedRxClass<ZaDbProxyWrapperClasses> wrappers;
};

/// `bits` bits of a pattern that starts at `seed`.
Bytes patternOf(std::uint64_t bits, std::uint8_t seed) {
  Bytes bytes(std::size_t((bits + 7) / 8));
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(seed + 37 * i);
  if (bits % 8) bytes.back() = std::uint8_t(bytes.back() & (0xFF00u >> (bits % 8)));
  return bytes;
}

/// What a proxy keeps of its object's data.
struct ProxyBits {
  bool dxfForm = false;
  Bytes data, strings;
  std::uint64_t dataBits = 0, stringBits = 0;
};

ProxyBits bitsOf(const ZaProxyStuff& stuff) {
  return {stuff.m_bDxfFormat, stuff.m_dataBits, stuff.m_stringBits, stuff.m_dataBitCount, stuff.m_stringBitCount};
}

/// The proxy data of every proxy of the drawing, by handle.
std::map<std::uint64_t, ProxyBits> proxiesOf(ZaDbDatabase* db) {
  std::map<std::uint64_t, ProxyBits> all;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaDbStub* stub = it.getCurrentObjectId();
    ZaRxObject* object = stub ? stub->getObject() : nullptr;
    if (auto* entity = dynamic_cast<ZaDbProxyEntity*>(object))
      all.emplace(std::uint64_t(stub->handle()), bitsOf(entity->proxyStuff()));
    else if (auto* plain = dynamic_cast<ZaDbProxyObject*>(object))
      all.emplace(std::uint64_t(stub->handle()), bitsOf(plain->proxyStuff()));
  }
  return all;
}

}  // namespace zatest_ZaDwgStrDataTest
namespace zatest_ZaDwgStrDataTest {

// Joined and split again: the data and the strings come back bit for bit,
// for lengths on each side of the 15-bit pieces, in the trailer forms of
// R2007 and older and of later versions.
TEST(DwgStrData, AppendedAndExtracted) {
  const std::uint64_t lengths[] = {0, 1, 7, 8, 0x7FFF, 0x8000, 0x8001, 70000};
  for (int version : {ZaDb::kDHL_1800, ZaDb::kDHL_1021, ZaDb::kDHL_1032}) {
    for (std::uint64_t stringBits : lengths) {
      for (std::uint64_t dataBits : {std::uint64_t(0), std::uint64_t(13), std::uint64_t(64)}) {
        SCOPED_TRACE(testing::Message() << version << " " << stringBits << " " << dataBits);
        const Bytes data = patternOf(dataBits, 0x5A), strings = patternOf(stringBits, 0xC3);
        Bytes joined = data;
        std::uint64_t bits = dataBits;
        zadwgAppendStrData(joined, bits, strings, stringBits, version);
        // The joined data ends in the flag bit, after the trailer words.
        EXPECT_EQ(bits, dataBits + (stringBits ? stringBits + 1 + 16 * (stringBits >= 0x8000 ? 2 : 1) : 1));
        Bytes gotStrings = {1, 2};
        std::uint64_t gotStringBits = 99;
        zadwgExtractStrData(joined, bits, gotStrings, gotStringBits, version);
        EXPECT_EQ(bits, dataBits);
        EXPECT_EQ(joined, data);
        EXPECT_EQ(gotStringBits, stringBits);
        EXPECT_EQ(gotStrings, strings);
      }
    }
  }
}

// A trailer that names more strings than the data holds, or data that ends
// before its trailer, is refused and changes nothing.
TEST(DwgStrData, DamagedTrailerRefused) {
  // Flag set, then a length word of 0x7000 bits in 3 bytes of data.
  Bytes data = {0x00, 0x70, 0x80};
  Bytes strings;
  std::uint64_t stringBits = 0;
  for (std::uint64_t bits : {std::uint64_t(17), std::uint64_t(0), std::uint64_t(40)}) {
    SCOPED_TRACE(bits);
    std::uint64_t dataBits = bits;
    EXPECT_THROW(zadwgExtractStrData(data, dataBits, strings, stringBits, ZaDb::kDHL_1800), ZaError);
    EXPECT_EQ(dataBits, bits);
    EXPECT_EQ(data, (Bytes{0x00, 0x70, 0x80}));
  }
  std::uint64_t dataBits = 0;
  EXPECT_THROW(zadwgAppendStrData(data, dataBits, strings, 9, ZaDb::kDHL_1800), ZaError);
}

// Proxies of a 2018 drawing, whose data keeps its strings apart, saved as
// R2000 and R2004 DWG and R2000 DXF: each reads back with its data and its
// strings as they were.
TEST(DwgStrData, LaterProxiesKeepTheirStringsInOlderFiles) {
  const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / "2018" / "Constraints.dwg";
  if (!fs::exists(path)) GTEST_SKIP() << "no Constraints.dwg in the corpus";
  StrDataRuntime rt;
  DwgDrawing first(dwgFileBytes(path));
  const std::map<std::uint64_t, ProxyBits> before = proxiesOf(first.db.get());
  int withStrings = 0;
  for (const auto& [handle, stuff] : before) withStrings += stuff.stringBits != 0 && !stuff.dxfForm;
  ASSERT_GT(withStrings, 0);
  for (const char* target : {"AC1015", "AC1018", "R2000 DXF"}) {
    SCOPED_TRACE(target);
    std::string bytes;
    if (target[0] == 'A') {
      Bytes out;
      zadwgSaveAs(first.db.get(), ZaDb::DwgVersionFromStr(target), out);
      bytes.assign(out.begin(), out.end());
    } else {
      ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
      zadbWriteDxf(first.db.get(), ZaDbDxfContents(), out.get(), ZaDb::kDxf, ZaDb::kDHL_1015, 16);
      bytes.resize(out->length());
      out->seek(0, ZaDb::kSeekFromStart);
      out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
    }
    DwgDrawing again(bytes);
    const std::map<std::uint64_t, ProxyBits> after = proxiesOf(again.db.get());
    for (const auto& [handle, stuff] : before) {
      SCOPED_TRACE(handle);
      auto found = after.find(handle);
      ASSERT_NE(found, after.end());
      if (stuff.dxfForm) continue;
      EXPECT_EQ(found->second.dataBits, stuff.dataBits);
      EXPECT_EQ(found->second.data, stuff.data);
      EXPECT_EQ(found->second.stringBits, stuff.stringBits);
      EXPECT_EQ(found->second.strings, stuff.strings);
    }
  }
}

}  // namespace zatest_ZaDwgStrDataTest

// Texts of drawing files up to R2004: bytes in the drawing's code page,
// read and written through the file stream of a read or a save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "dwgio/dwg/ZaDwgFileStream.h"

namespace zatest_ZaDwgFileStreamTextTest {

/// A file stream whose controller holds a drawing of `codePage`.
struct TextStream {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbFilerControllerImpl> controller = ZaRxObjectImpl<ZaDbFilerControllerImpl>::createObject();
  ZaSmartPtr<ZaDwgFileStream> stream = ZaRxObjectImpl<ZaDwgFileStream>::createObject();
  explicit TextStream(ZaCodePageId codePage) {
    ZaDbDatabaseImpl::getImpl(db.get())->setDWGCODEPAGE(std::int32_t(codePage));
    controller->setDatabase(db.get());
    controller->setDwgVer(ZaDb::kDHL_1015, ZaDb::MaintReleaseVer(0));
    stream->setFileController(controller.get());
  }
};

/// The text's bytes after its bit-coded length (one byte of code 01).
std::vector<std::uint8_t> textBytes(ZaBinaryData& data, std::size_t count) {
  ZaSmartPtr<ZaDwgStream> in = ZaRxObjectImpl<ZaDwgStream>::createObject();
  in->openR(&data);
  in->rdInt16();
  std::vector<std::uint8_t> bytes(count);
  in->rdBytes(bytes.data(), std::uint32_t(count));
  return bytes;
}

}  // namespace zatest_ZaDwgFileStreamTextTest
namespace zatest_ZaDwgFileStreamTextTest {

// Bytes of cp1251 and cp1250 from python3 ('...'.encode('cp1251')).
TEST(DwgFileStreamText, TextsInTheDrawingsCodePage) {
  DxfRuntime rt;
  ScopedRxClass<ZaDwgStream> streamClass;
  ScopedRxClass<ZaDwgFileStream> fileStreamClass;
  struct Row {
    ZaCodePageId page;
    const wchar_t* text;
    std::vector<std::uint8_t> bytes;
  };
  const Row rows[] = {
      {CP_ANSI_1251, L"\x042D\x0442\x0430\x0436", {0xDD, 0xF2, 0xE0, 0xE6}},
      {CP_ANSI_1250, L"\x0158\x00E1" L"d", {0xD8, 0xE1, 0x64}},
      {CP_ANSI_1252, L"108\x00B0", {0x31, 0x30, 0x38, 0xB0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.page));
    TextStream s(row.page);
    ZaBinaryData data;
    s.stream->openW(data);
    s.stream->wrString(ZaString(row.text));
    s.stream->close();
    EXPECT_EQ(textBytes(data, row.bytes.size()), row.bytes);
    s.stream->openR(&data);
    EXPECT_STREQ(s.stream->rdString().c_str(), row.text);
  }
}

}  // namespace zatest_ZaDwgFileStreamTextTest

// The run's own DGN host services and the stream OLE data passes through.
#include <cstdint>
#include <cstring>

#include "DgnImportTestSupport.h"
#include "module/DgnImportServices.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_dgnimport {

namespace ki = KV_DGN_IMPORT;

class DgnImportServices : public ImportFixture {};

// Catches an alternate font that hides the fast font while unset, or that
// keeps an earlier name once emptied.
TEST_F(DgnImportServices, AlternateFontFallsBackToTheFastFont) {
  ZaSmartPtr<ki::ZaExDgnImportHostAppServices> services =
      ZaRxObjectImpl<ki::ZaExDgnImportHostAppServices>::createObject();
  services->setFAST_FONT(ZaString(L"fastfont"));
  EXPECT_TRUE(services->getAlternateFontName() == ZaString(L"fastfont"));
  services->setAlternateFontName(ZaString(L"Arial"));
  EXPECT_TRUE(services->getAlternateFontName() == ZaString(L"Arial"));
  services->setAlternateFontName(ZaString());
  EXPECT_TRUE(services->getAlternateFontName() == ZaString(L"fastfont"));
}

// Catches a stream that keeps bytes of its own, or reads them back out of
// order or short.
TEST_F(DgnImportServices, TemporaryStreamPassesEveryByteThrough) {
  ZaSmartPtr<ZaMemoryStream> memory = ZaMemoryStream::createNew(2048);
  const ZaDbObjectId frame;
  ki::_tmpStream stream(ZaSmartPtr<ZaStreamBuf>(memory.get()), frame);
  std::uint8_t data[5000];
  for (std::size_t i = 0; i < sizeof data; ++i) data[i] = std::uint8_t(i * 7 + 3);
  stream.putByte(0xA5);
  stream.putBytes(data, sizeof data);
  EXPECT_EQ(stream.length(), sizeof data + 1);
  EXPECT_EQ(memory->length(), sizeof data + 1);
  stream.rewind();
  EXPECT_EQ(stream.getByte(), 0xA5);
  std::uint8_t back[sizeof data] = {};
  stream.getBytes(back, sizeof back);
  EXPECT_EQ(std::memcmp(back, data, sizeof data), 0);
  EXPECT_TRUE(stream.isEof());
  ZaSmartPtr<ZaMemoryStream> copy = ZaMemoryStream::createNew(2048);
  stream.copyDataTo(copy.get(), 1, 11);
  EXPECT_EQ(copy->length(), 10u);
  EXPECT_TRUE(stream.frameId() == frame);
}

}  // namespace zatest_dgnimport

// The binary DXF filer and the detection of a file's format by its first
// bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <cstring>

#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"
#include "dwgio/dwg/ZaDwgRecover.h"
#include "dwgio/dwg/r12/ZaDwgR12Loader.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "dwgio/dwg/ZaDwgStream.h"

namespace zatest_ZaDxfBinaryFilerTest {

using namespace std::string_literals;

namespace dxf_binaryfiler_test {

// The value is cut to its low 16 bits, low byte first, so 280 (0x118) gives 18 01. The brace list
// keeps zero bytes, so le16(0) is two bytes long and not an empty string.
std::string le16(int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
// Copies the eight bytes as the host holds them, so the expected streams match the file's order on
// a little-endian host.
std::string doubleBytes(double v) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &v, 8);
  return s;
}
// Takes the bit pattern instead of a value, so infinity and NaN reach the stream exactly as given,
// with no arithmetic in between.
std::string rawDouble(std::uint64_t bits) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &bits, 8);
  return s;
}
}  // namespace dxf_binaryfiler_test
using namespace dxf_binaryfiler_test;

// Codes of the one-byte form misread, or points that swallow the next item.
TEST(DxfBinaryFiler, CodesAndPoints) {
  DxfRuntime rt;
  // FF announces a two-byte code, and E9 03 is 0x03E9 = 1001. The literal is split after \x03
  // because the A and C of ACAD are hex digits and would join the escape. The s suffix keeps the
  // closing zero that ends the string.
  DxfReader one("\xFF\xE9\x03" "ACAD\0"s, ZaDb::kDHL_1009, true, 1);
  EXPECT_EQ(one.filer->nextItem(), 1001);
  EXPECT_EQ(one.filer->rdString(), ZaString(L"ACAD"));

  // The first point has all three groups 10, 20 and 30. The second stops after 20, so the reader
  // has to look at the next code, find 0 instead of 30, and leave that item unread.
  std::string bytes = le16(10) + doubleBytes(1) + le16(20) + doubleBytes(2) + le16(30) + doubleBytes(3) + le16(10) +
                      doubleBytes(4) + le16(20) + doubleBytes(5) + le16(0) + "EOF"s + '\0';
  DxfReader r(bytes, ZaDb::kDHL_1015, true);
  ZaGePoint3d p;
  r.filer->nextItem();
  r.filer->rdPoint3d(p);
  EXPECT_EQ(p, ZaGePoint3d(1, 2, 3));
  r.filer->nextItem();
  r.filer->rdPoint3d(p);
  // A missing third coordinate reads as 0.
  EXPECT_EQ(p, ZaGePoint3d(4, 5, 0));
  // The item that ended the short point must still come out here; had the point reader consumed
  // it, EOF would be lost.
  EXPECT_EQ(r.filer->nextItem(), 0);
  EXPECT_EQ(r.filer->rdString(), ZaString(L"EOF"));
}

// Non-finite or subnormal reals passed on; angles in the wrong unit.
TEST(DxfBinaryFiler, Reals) {
  DxfRuntime rt;
  // The first two are positive infinity and a NaN. 1e-310 lies below the smallest normal double,
  // about 2.2e-308, so it is subnormal. Group 50 is an angle, held in the file in degrees.
  std::string bytes = le16(40) + rawDouble(0x7FF0000000000000ull) + le16(40) + rawDouble(0x7FF8000000000001ull) +
                      le16(40) + doubleBytes(1e-310) + le16(50) + doubleBytes(180.0);
  DxfReader r(bytes, ZaDb::kDHL_1015, true);
  for (int i = 0; i < 3; ++i) {
    r.filer->nextItem();
    EXPECT_EQ(r.filer->rdDouble(), 0.0) << i;
  }
  r.filer->nextItem();
  // The turn from 180 degrees to pi goes by the group code, so rdDouble gives radians too. Both
  // calls read the same item, since only nextItem moves on.
  EXPECT_DOUBLE_EQ(r.filer->rdDouble(), std::numbers::pi);
  EXPECT_DOUBLE_EQ(r.filer->rdAngle(), std::numbers::pi);
}

// Written bytes that differ from the binary form of each kind.
TEST(DxfBinaryFiler, WrittenBytes) {
  DxfRuntime rt;
  DxfWriterFixture w(ZaDb::kDHL_1015, true);
  ZaDbDxfFiler& f = *w.filer;
  // One-byte values take two bytes in the file: -2 is extended with its sign to FE FF, while the
  // unsigned 254 becomes FE 00.
  f.wrInt8(280, -2);
  f.wrUInt8(281, 254);
  f.wrDouble(50, std::numbers::pi);
  // In this version each code has two bytes, so 1001 is plain E9 03 without the FF that the R12
  // form below puts before it.
  w.bin().wrGroupCode(1001);
  EXPECT_EQ(w.bytes(), le16(280) + "\xFE\xFF"s + le16(281) + "\xFE\x00"s + le16(50) + doubleBytes(180.0) + "\xE9\x03"s);

  DxfWriterFixture r12(ZaDb::kDHL_1009, true);
  r12.bin().wrGroupCode(1001);
  r12.bin().wrGroupCode(70);
  // Codes that fit one byte stay single, 70 being 0x46; 1001 needs the FF mark and two more bytes.
  EXPECT_EQ(r12.bytes(), "\xFF\xE9\x03\x46"s);

  DxfWriterFixture chunks(ZaDb::kDHL_1015, true);
  // 300 bytes are split as 127 + 127 + 46. Each piece has a two-byte code and a length byte before
  // it, giving 3 * 3 + 300 = 309 bytes. The write of length 0 adds no bytes, or the size would be
  // larger.
  std::vector<std::uint8_t> data(300, 7);
  chunks.filer->wrBinaryChunk(310, data.data(), 300);
  chunks.filer->wrBinaryChunk(310, data.data(), 0);
  std::string out = chunks.bytes();
  ASSERT_EQ(out.size(), 3 * 3 + 300u);
  EXPECT_EQ(std::uint8_t(out[2]), 127);
  // A full piece is 3 + 127 = 130 bytes long, so the second starts at 130 with its length at 132,
  // and the third has its length at 262.
  EXPECT_EQ(std::uint8_t(out[2 + 128 + 2]), 127);
  EXPECT_EQ(std::uint8_t(out[2 * 130 + 2]), 46);
}

// Values of each kind changed by a binary write and read.
TEST(DxfBinaryFiler, RoundTripOfEveryKind) {
  DxfRuntime rt;
  DxfWriterFixture w(ZaDb::kDHL_1021, true);
  ZaDbDxfFiler& f = *w.filer;
  f.wrString(1, ZaString(L"A\u00e9"));
  f.wrBool(290, true);
  f.wrInt8(280, -2);
  // The integers are chosen too large for the next smaller width: -300 for 8 bits, -70000 for 16
  // and 2^40 for 32, so a value cut short on the way shows up.
  f.wrInt16(70, -300);
  f.wrInt32(90, -70000);
  f.wrInt64(160, std::int64_t(1) << 40);
  f.wrDouble(40, 0.1);
  f.wrAngle(50, std::numbers::pi / 3);
  f.wrPoint3d(10, ZaGePoint3d(1, 2, 3));
  f.wrHandle(5, ZaDbHandle(0xABCu));
  std::uint8_t chunk[] = {1, 2, 3};
  f.wrBinaryChunk(310, chunk, 3);

  DxfReader r(w.bytes(), ZaDb::kDHL_1021, true);
  ZaDbDxfFiler& g = *r.filer;
  // The reads have to follow the order of the writes: nextItem steps to an item and the rd call
  // then takes its value in the matching type.
  g.nextItem();
  EXPECT_EQ(g.rdString(), ZaString(L"A\u00e9"));
  g.nextItem();
  EXPECT_TRUE(g.rdBool());
  g.nextItem();
  EXPECT_EQ(g.rdInt8(), -2);
  g.nextItem();
  EXPECT_EQ(g.rdInt16(), -300);
  g.nextItem();
  EXPECT_EQ(g.rdInt32(), -70000);
  g.nextItem();
  EXPECT_EQ(g.rdInt64(), std::int64_t(1) << 40);
  g.nextItem();
  EXPECT_EQ(g.rdDouble(), 0.1);
  g.nextItem();
  // The angle goes to degrees and back, which may cost the last bits, hence the tolerance; the
  // real under group 40 is not converted and must match exactly.
  EXPECT_NEAR(g.rdAngle(), std::numbers::pi / 3, 1e-15);
  ZaGePoint3d p;
  g.nextItem();
  g.rdPoint3d(p);
  EXPECT_EQ(p, ZaGePoint3d(1, 2, 3));
  g.nextItem();
  EXPECT_EQ(g.rdHandle(), ZaDbHandle(0xABCu));
  ZaBinaryData data;
  g.nextItem();
  g.rdBinaryChunk(data);
  EXPECT_EQ(data.length(), 3u);
  // No EOF group was written, so stepping past the last item throws instead of returning a code.
  EXPECT_ZA_ERROR(g.nextItem(), eEndOfFile);
}

// Files given to the wrong reader, or a DWG that pretends to load.
TEST(FormatDetection, FirstBytes) {
  DxfRuntime rt;
  // With recover set, AC1015 changes loader and the unlisted AC1500 is still taken, while AC1024
  // keeps its loader either way. The binary mark is matched without regard to case. The two bytes
  // after it tell the width: 00 00 is a two-byte code 0, 00 followed by S a one-byte code 0 with
  // its text.
  struct Case {
    std::string head;
    bool recover;
    const char* loader;  // DWG loader name, "text", "binary1" or "binary2"
  } cases[] = {
      {"AC1015", false, "ZaDwgFileLoader"},
      {"AC1015", true, "ZaDwgRecover"},
      {"AC1013", false, "ZaDwgFileLoader"},
      {"AC1500", true, "ZaDwgRecover"},
      {"AC1009", false, "ZaDwgR12Loader"},
      {"AC1024", false, "ZaDwgR24FileLoader"},
      {"AC1024", true, "ZaDwgR24FileLoader"},
      {"AC1032", false, "ZaDwgR24FileLoader"},
      {"AC1018", false, "ZaDwgR18FileLoader"},
      {"AC1021", false, "ZaDwgR21FileLoader"},
      {"autocad binary dxf\r\n\x1a"s + '\0' + le16(0), false, "binary2"},
      {"AutoCAD Binary DXF\r\n\x1a"s + '\0' + '\0' + "SECTION", false, "binary1"},
      {"  0\r\nSECTION\r\n  2\r\nHEADER\r\n", false, "text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loader);
    // The blanks make even a six-character head long enough for detection; a stream that is too
    // short fails with another error, as tested at the end.
    std::string bytes = c.head + std::string(40, ' ');
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    ZaSmartPtr<ZaDbFilerControllerImpl> ctrl = zadbCreateInputController(s.get(), c.recover);
    if (auto* dwg = dynamic_cast<ZaDwgFileLoader*>(ctrl.get())) {
      // The plain name is the fallback, since the cast above succeeds for the special loaders as
      // well and would hide which one was made.
      const char* name = dynamic_cast<ZaDwgR21FileLoader*>(dwg)   ? "ZaDwgR21FileLoader"
                         : dynamic_cast<ZaDwgR24FileLoader*>(dwg) ? "ZaDwgR24FileLoader"
                         : dynamic_cast<ZaDwgR18FileLoader*>(dwg) ? "ZaDwgR18FileLoader"
                         : dynamic_cast<ZaDwgRecover*>(dwg)       ? "ZaDwgRecover"
                                                                  : "ZaDwgFileLoader";
      EXPECT_STREQ(name, c.loader);
      continue;
    }
    // This loader has to fail the cast above; otherwise it would be reported there under the wrong
    // name.
    if (dynamic_cast<ZaDwgR12Loader*>(ctrl.get())) {
      EXPECT_STREQ("ZaDwgR12Loader", c.loader);
      continue;
    }
    ZaDbDxfLoader* loader = ctrl->castToDxfLoader();
    ASSERT_NE(loader, nullptr);
    auto* binary = dynamic_cast<ZaDbBinaryDxfFilerImpl*>(loader->filer());
    std::string kind = binary ? "binary" + std::to_string(binary->groupCodeWidth()) : "text";
    EXPECT_EQ(kind, c.loader);
    // The binary mark is 22 bytes long (18 letters and blanks, CR, LF, 1A and 00) and is left
    // behind the stream position. For text the position is back at 0, so the filer sees the first
    // group.
    EXPECT_EQ(s->tell(), binary ? 22u : 0u);
  }
  std::string unknown = "AC9999" + std::string(40, ' ');
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(unknown.data(), unknown.size());
  EXPECT_ZA_ERROR(zadbCreateInputController(s.get(), false), eInvalidFileVersion);
  // Ten bytes are too few to decide on a format, so the error is the end of the file and not a bad
  // version.
  std::string shortFile = "  0\nEOF\n  ";
  s = ZaFlatMemStream::createNew(shortFile.data(), shortFile.size());
  EXPECT_ZA_ERROR(zadbCreateInputController(s.get(), false), eEndOfFile);
}

// Classes of the I/O module left registered, or a second start that
// disturbs the first.
TEST(DbIOModule, RegistersAndRemovesClasses) {
  // These scoped registrations are undone in reverse order at the end of the test, after the
  // module has removed its own classes.
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ZaRxModule* module = zarxCreateModuleObject_For_ZaDbIOModuleImpl(L"KV_DbIO");
  module->initApp();
  EXPECT_NE(ZaDbDxfLoader::desc(), nullptr);
  EXPECT_NE(ZaDbBinaryDxfFilerImpl::desc(), nullptr);
  // The refused second start must not undo the first, so a class is looked up again right after
  // it.
  EXPECT_ZA_ERROR(module->initApp(), eExtendedError);
  EXPECT_NE(ZaDbDxfStandIn::desc(), nullptr);
  module->uninitApp();
  EXPECT_EQ(ZaDbDxfLoader::desc(), nullptr);
  EXPECT_EQ(ZaDwgStream::desc(), nullptr);
  EXPECT_ZA_ERROR(module->uninitApp(), eNotInitializedYet);
  module->deleteModule();
}

}  // namespace zatest_ZaDxfBinaryFilerTest

// Dimension style records in DWG file streams: the R14 flags byte, the
// variables each version carries and those it leaves out, and values that
// go through a narrower field.
#include <gtest/gtest.h>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "dwgio/dwg/ZaDwgFileStream.h"

namespace zatest_ZaDwgDimStyleRecordTest {

// Writes dimension style records to an in-memory file stream at a chosen version and reads them
// back, comparing the variables and, for R14, the raw flags byte. roundTrip() does the work for
// both tests, using one FileStreamOf to write and another to read. It can also hand back the
// written bits and the position of the variables, so that a test can look at the stored bytes
// itself. The runtime struct registers the stream classes and must exist before any stream is
// created.
struct DimStyleRecordRuntime : DxfRuntime {
  ScopedRxClass<ZaDwgStream> stream;
  ScopedRxClass<ZaDwgFileStream> fileStream;
};

/// A file stream of `version`, its controller held by the stream's owner.
struct FileStreamOf {
  explicit FileStreamOf(ZaDb::DwgVersion version) {
    // The controller gets its version before the stream is attached to it, and the member here
    // keeps it alive as long as the stream.
    controller = ZaRxObjectImpl<ZaDbFilerControllerImpl>::createObject();
    controller->setDwgVer(version, ZaDb::MaintReleaseVer(0));
    s = ZaRxObjectImpl<ZaDwgFileStream>::createObject();
    s->setFileController(controller.get());
  }
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;
  ZaSmartPtr<ZaDwgFileStream> s;
};

/// The record written at `version` and read back into a new record; `at`
/// gets the bit where the variables start.
ZaDimensionInfo roundTrip(ZaDb::DwgVersion version, const ZaDimensionInfo& vars, std::int64_t* at = nullptr,
                          ZaBitBinaryData* bits = nullptr) {
  ZaSmartPtr<ZaDbDimStyleTableRecord> out(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  out->setName(L"Arch");
  out->setDimensionInfo(vars);
  FileStreamOf w(version);
  ZaBinaryData data;
  w.s->openW(data);
  // The qualified call writes only the base record's part, and the length after it is the bit
  // where the variables start. The stream is then rewound and the full record overwrites this
  // trial output.
  out->ZaDbSymbolTableRecord::dwgOutFields(w.s.get());
  if (at) *at = std::int64_t(w.s->length());
  w.s->seek(0, ZaDb::kSeekFromStart);
  EXPECT_EQ(out->dwgOutFields(w.s.get()), eOk);
  // Taken before the stream is closed, as an exact count of bits; a byte count could include
  // padding after the last bit.
  const std::uint64_t length = w.s->length();
  w.s->close();
  ZaBitBinaryData local;
  ZaBitBinaryData& in = bits ? *bits : local;
  static_cast<ZaBinaryData&>(in) = data;
  in.setBitSize(length);
  FileStreamOf r(version);
  r.s->openR(&in);
  ZaSmartPtr<ZaDbDimStyleTableRecord> back(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  EXPECT_EQ(back->dwgInFields(r.s.get()), eOk);
  // The reader must stop on the very bit where the writer stopped. A field read with the wrong
  // width, or one too many or too few, shows up here even if the values happen to agree.
  EXPECT_EQ(std::uint64_t(r.s->tell()), length);
  EXPECT_EQ(back->getName(), ZaString(L"Arch"));
  return back->dimensionInfo();
}

TEST(ZaDwgDimStyleRecord, R14FlagsByteAndNarrowFields) {
  DimStyleRecordRuntime rt;
  ZaDimensionInfo vars;
  // All eight flags are set explicitly, four on and four off, so the expected byte does not depend
  // on the defaults.
  vars.setDimtol(true), vars.setDimlim(false), vars.setDimtih(true), vars.setDimtoh(false);
  vars.setDimse1(false), vars.setDimse2(true), vars.setDimalt(false), vars.setDimtofl(true);
  ZaCmColor red;
  red.setColorIndex(1);
  vars.setDimclrd(red);
  vars.setDimscale(2.5);
  vars.setDimpost(L"<> mm");
  std::int64_t at = 0;
  ZaBitBinaryData bits;
  const ZaDimensionInfo back = roundTrip(ZaDb::kDHL_1014, vars, &at, &bits);
  // DIMTOL, DIMTIH, DIMSE2 and DIMTOFL: bits 7, 5, 2 and 0.
  FileStreamOf r(ZaDb::kDHL_1014);
  r.s->openR(&bits);
  r.s->seek(at, ZaDb::kSeekFromStart);
  // 0x80 + 0x20 + 0x04 + 0x01 = 0xA5.
  EXPECT_EQ(r.s->rdUInt8(), 0xA5);
  EXPECT_TRUE(back.dimtol() && back.dimtih() && back.dimse2() && back.dimtofl());
  EXPECT_FALSE(back.dimlim() || back.dimtoh() || back.dimse1() || back.dimalt());
  EXPECT_EQ(back.dimclrd().colorIndex(), 1);
  EXPECT_EQ(back.dimscale(), 2.5);
  EXPECT_EQ(back.dimpost(), ZaString(L"<> mm"));
  // DIMTOL alone is the highest bit.
  ZaDimensionInfo tolOnly;
  tolOnly.setDimtol(true), tolOnly.setDimtofl(false), tolOnly.setDimtih(false), tolOnly.setDimtoh(false);
  tolOnly.setDimlim(false), tolOnly.setDimse1(false), tolOnly.setDimse2(false), tolOnly.setDimalt(false);
  EXPECT_TRUE(roundTrip(ZaDb::kDHL_1014, tolOnly, &at, &bits).dimtol());
  // The second round trip has replaced the contents of bits and at, so the stream is opened again
  // before seeking.
  r.s->openR(&bits);
  r.s->seek(at, ZaDb::kSeekFromStart);
  EXPECT_EQ(r.s->rdUInt8(), 0x80);
}

TEST(ZaDwgDimStyleRecord, EachVersionCarriesItsVariables) {
  DimStyleRecordRuntime rt;
  // Gives the expected value of a variable that a version leaves out, since the record read back
  // starts out new.
  const ZaDimensionInfo defaults;
  ZaDimensionInfo vars;
  vars.setDimfxl(5.0);             // R2007 on
  vars.setDimarcsym(2);            // R2007 on
  vars.setDimtxtdirection(true);   // R2010 on
  vars.setDimmzs(L"cm");           // R2010 on
  vars.setDimlwd(ZaDb::LineWeight(-3));
  vars.setDimazin(3);              // R2000 on
  struct Row {
    const char* name;
    ZaDb::DwgVersion version;
    bool r2000, r2007, r2010;
  };
  const Row rows[] = {
      {"R14", ZaDb::kDHL_1014, false, false, false},
      {"R2004", ZaDb::kDHL_1800, true, false, false},
      {"R2007", ZaDb::kDHL_1021, true, true, false},
      {"R2010", ZaDb::kDHL_1024, true, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ZaDimensionInfo back = roundTrip(row.version, vars, nullptr, nullptr);
    EXPECT_EQ(back.dimazin(), row.r2000 ? 3 : defaults.dimazin());
    EXPECT_EQ(back.dimlwd(), row.r2000 ? ZaDb::LineWeight(-3) : defaults.dimlwd());
    EXPECT_EQ(back.dimfxl(), row.r2007 ? 5.0 : defaults.dimfxl());
    EXPECT_EQ(back.dimarcsym(), row.r2007 ? 2 : defaults.dimarcsym());
    // The variable was written as true, so versions before R2010 must give false.
    EXPECT_EQ(back.dimtxtdirection(), row.r2010);
    EXPECT_EQ(back.dimmzs(), row.r2010 ? ZaString(L"cm") : defaults.dimmzs());
  }
}

}  // namespace zatest_ZaDwgDimStyleRecordTest

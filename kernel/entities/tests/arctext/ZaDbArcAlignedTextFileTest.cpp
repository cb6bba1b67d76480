// Arc-aligned text in whole drawings: made in a new drawing, saved as DWG
// and DXF of every version from R14 on through the real writers and read
// back equal, with its text style by name and its arc.
#include <gtest/gtest.h>

#include "ArcTextTestSupport.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ZaDbArcAlignedTextFileTest {

/// A drawing with a text in the style "Curved" tied to an arc.
struct SampleDrawing : ArcTextDrawing {
  ZaDbObjectId text, arc;
  std::string fields;
  SampleDrawing() {
    // Files before 2007 carry the text in the drawing's code page.
    zaDbSetDWGCODEPAGE(db.get(), CP_ANSI_1252);
    ZaSmartPtr<ZaDbSymbolTable> table =
        ZaDbSymbolTable::cast(db->getTextStyleTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbTextStyleTableRecord> rec(new ZaDbTextStyleTableRecord, kZaRxObjAttach);
    rec->setName(L"Curved");
    rec->setFileName(L"romans.shx");
    const ZaDbObjectId style = table->add(rec.get());
    table.release();
    rec.release();
    ZaSmartPtr<ZaDbArc> a = ZaDbArc::createObject();
    a->setCenter(ZaGePoint3d(1, 2, 3));
    a->setRadius(12.5);
    a->setStartAngle(0.25);
    a->setEndAngle(2.75);
    a->setNormal(ZaGeVector3d(0, 0.6, 0.8));
    arc = add(a.get());
    a.release();
    ZaSmartPtr<ZaDbArcAlignedText> t = arcTextSample();
    text = add(t.get());
    t->setTextStyle(style);
    t->setArcId(arc);
    fields = arcTextFields(*t);
  }
};

/// The text of `handle` in `db`, checked against the sample.
void expectSample(ZaDbDatabase* db, const SampleDrawing& s) {
  ZaSmartPtr<ZaDbArcAlignedText> t =
      ZaDbArcAlignedText::cast(db->getZaDbObjectId(s.text.getHandle()).safeOpenObject(ZaDb::kForRead).get());
  ASSERT_TRUE(t.get());
  EXPECT_EQ(arcTextFields(*t), s.fields);
  ZaSmartPtr<ZaDbTextStyleTableRecord> style =
      ZaDbTextStyleTableRecord::cast(t->textStyle().safeOpenObject(ZaDb::kForRead).get());
  ASSERT_TRUE(style.get());
  EXPECT_EQ(style->getName().makeUpper(), ZaString(L"CURVED")) << std::wstring(style->getName().c_str());
  EXPECT_EQ(t->arcId().getHandle(), s.arc.getHandle());
  EXPECT_TRUE(t->arcTextImpl()->m_pendingStyleName.isEmpty());
}

std::string dxfBytes(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), ZaDb::kDxf, version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

const ZaDb::DwgVersion kVersions[] = {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1021,
                                      ZaDb::kDHL_1024, ZaDb::kDHL_1027, ZaDb::kDHL_1032};

}  // namespace zatest_ZaDbArcAlignedTextFileTest
namespace zatest_ZaDbArcAlignedTextFileTest {

// Catches the class missing from the written class list (the record then
// reads back as a stand-in), a record whose length differs from what the
// reader takes, the text written in the wrong encoding for its version,
// and the style name not resolved after the read.
TEST(ZaDbArcAlignedTextFile, DwgVersionsReadBackEqual) {
  SampleDrawing s;
  for (ZaDb::DwgVersion version : kVersions) {
    SCOPED_TRACE(int(version));
    std::vector<std::uint8_t> out;
    zadwgSaveAs(s.db.get(), version, out, nullptr, 7);
    DwgDrawing again(std::string(out.begin(), out.end()));
    expectSample(again.db.get(), s);
  }
}

// Catches the same faults through DXF, and group 7 or 330 not kept.
TEST(ZaDbArcAlignedTextFile, DxfVersionsReadBackEqual) {
  SampleDrawing s;
  for (ZaDb::DwgVersion version : kVersions) {
    SCOPED_TRACE(int(version));
    const std::string bytes = dxfBytes(s.db.get(), version);
    EXPECT_NE(bytes.find("ARCALIGNEDTEXT"), std::string::npos);
    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    readDrawing(again.get(), bytes);
    expectSample(again.get(), s);
  }
}

}  // namespace zatest_ZaDbArcAlignedTextFileTest

// The feature control frame drawn: rows at paragraph breaks, boxes at
// "%%v", box lines around the text at DIMTXT from the location, nothing
// for an empty text.
#include <gtest/gtest.h>

#include <algorithm>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbText.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace zatest_ZaDbFcfDrawTest {

struct FcfDrawFixture : CurveFixture {
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbFcf> fcf;
  ~FcfDrawFixture() { db = nullptr; }
};

struct FcfDrawn {
  std::vector<std::string> lines, texts;
};

FcfDrawn fcfDraw(const wchar_t* text) {
  ZaSmartPtr<ZaDbFcf> f(new ZaDbFcf, kZaRxObjAttach);
  f->setText(text);
  f->setLocation(ZaGePoint3d(10, 20, 0));
  GiDrawRecorder rec;
  rec.drawTop(f.get());
  FcfDrawn out;
  for (const std::string& l : rec.geometryLines()) {
    if (l.rfind("polyline", 0) == 0) out.lines.push_back(l);
    if (l.rfind("text", 0) == 0) out.texts.push_back(l);
  }
  return out;
}

bool fcfHas(const FcfDrawn& d, const std::string& piece) {
  return std::any_of(d.lines.begin(), d.lines.end(), [&](const std::string& l) { return l.find(piece) != std::string::npos; });
}

// Catches dividers that make empty boxes, rows not cut at paragraph
// breaks, a trailing empty row kept, and frame lines drawn for an empty
// text. With the default DIMTXT 0.18 and DIMSCALE 1 a row is 0.36 high.
TEST(ZaDbFcfDraw, RowsAndBoxes) {
  FcfDrawFixture fx;
  const struct {
    const wchar_t* text;
    std::size_t lines, texts;
  } rows[] = {
      {L"A%%vB", 5, 2},     {L"A%%v%%vB", 5, 2}, {L"%%VA", 4, 1}, {L"A\\PB", 8, 2},
      {L"A\\P", 4, 1},       {L"", 0, 0},         {L"%%v", 1, 0}, {L"A%%vB\nC", 9, 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << ZaString(row.text).c_str());
    const FcfDrawn d = fcfDraw(row.text);
    EXPECT_EQ(d.lines.size(), row.lines);
    EXPECT_EQ(d.texts.size(), row.texts);
  }
  // The first row from 20.18 down to 19.82, the second down to 19.46; the
  // left line of each at the location's x.
  const FcfDrawn two = fcfDraw(L"A\\PB");
  EXPECT_TRUE(fcfHas(two, "polyline (10,19.82,0) (10,20.18,0)"));
  EXPECT_TRUE(fcfHas(two, "polyline (10,19.46,0) (10,19.82,0)"));
  // The same symbol of the "gdt" font at the start of two rows is drawn
  // once, and the line between the two first boxes goes.
  const FcfDrawn composite = fcfDraw(L"{\\Fgdt;j}%%vA\\P{\\Fgdt;j}%%vB");
  EXPECT_EQ(composite.texts.size(), 3u);
  EXPECT_EQ(composite.lines.size(), 10u);
  const FcfDrawn plain = fcfDraw(L"{\\Fgdt;j}%%vA\\P{\\Fgdt;k}%%vB");
  EXPECT_EQ(plain.texts.size(), 4u);
  EXPECT_FALSE(fcfHas(composite, ",19.82,0) (10,19.82,0)"));  // row 0's bottom stops at the first box
  EXPECT_TRUE(fcfHas(plain, ",19.82,0) (10,19.82,0)"));
  const FcfDrawn empty = fcfDraw(L"%%v");
  ASSERT_EQ(empty.lines.size(), 1u);
  EXPECT_EQ(empty.lines[0].rfind("polyline (10,20.18,0) (", 0), 0u) << empty.lines[0];
}

}  // namespace zatest_ZaDbFcfDrawTest

namespace zatest_ZaDbFcfDrawTest {

// Catches extents that leave out the lower rows, and a laid-out frame kept
// after its style's text height changed. Rows are 2 * DIMTXT high below
// location.y + DIMTXT; the left edge is the location's x.
TEST(ZaDbFcfDraw, ExtentsFollowTheStyle) {
  FcfDrawFixture fx;
  ZaSmartPtr<ZaDbDimStyleTableRecord> style(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  const ZaDbObjectId styleId = fx.db->addZaDbObject(style.get());
  style = nullptr;
  ZaSmartPtr<ZaDbFcf> fcf(new ZaDbFcf, kZaRxObjAttach);
  fcf->setText(L"A%%vB\\PC");
  fcf->setLocation(ZaGePoint3d(10, 20, 0));
  fcf->setDimensionStyle(styleId);
  const ZaDbObjectId id = fx.db->append(fx.db->modelSpaceId(), fcf.detach());
  const struct {
    double dimtxt, top, bottom;
  } rows[] = {{0.18, 20.18, 19.46}, {0.5, 20.5, 18.5}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.dimtxt);
    {
      ZaSmartPtr<ZaDbDimStyleTableRecord> s = fx.write<ZaDbDimStyleTableRecord>(styleId);
      ZaDimensionInfo vars = s->dimensionInfo();
      vars.setDimtxt(row.dimtxt);
      s->setDimensionInfo(vars);
    }
    ZaSmartPtr<ZaDbFcf> read = fx.read<ZaDbFcf>(id);
    GiDrawRecorder rec;
    rec.drawTop(read.get());
    ZaGeExtents3d ext;
    ASSERT_EQ(read->getGeomExtents(ext), eOk);
    EXPECT_NEAR(ext.minPoint().x, 10.0, 1e-9);
    EXPECT_NEAR(ext.maxPoint().y, row.top, 1e-9);
    EXPECT_NEAR(ext.minPoint().y, row.bottom, 1e-9);
    ZaGePoint3dArray outline;
    ASSERT_EQ(read->getBoundingPline(outline), eOk);
    // Rows of different widths: start, two corners per row, end.
    ASSERT_EQ(outline.length(), 6u);
    EXPECT_PT_NEAR(outline[0], ZaGePoint3d(10, row.top, 0), 1e-9);
    EXPECT_PT_NEAR(outline[5], ZaGePoint3d(10, row.bottom, 0), 1e-9);
  }
  ZaSmartPtr<ZaDbFcf> none(new ZaDbFcf, kZaRxObjAttach);
  ZaGeExtents3d ext;
  EXPECT_EQ(none->getGeomExtents(ext), eInvalidIndex);
}

}  // namespace zatest_ZaDbFcfDrawTest

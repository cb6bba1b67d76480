// The MText of a dimension's text: the user's underline and overline codes
// made MText codes, the line spacing factor kept in its range, the height
// from the text style, DIMTXT or the scale, and the background mask's
// margin by the drawing's units. The expected texts and numbers are the
// worked cases of the text rules.
#include <gtest/gtest.h>

#include <string>

#include "annotation/recompute/ZaAlignedDimRecomputor.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDimTextEntityTest {
using Recomputor = ZaRxObjectImpl<ZaAlignedDimRecomputor>;

struct TextRuntime : DxfRuntime {
  ScopedRxClass<ZaDbMText> mtext;
};

ZaSmartPtr<ZaDbDatabase> drawing(ZaDb::MeasurementValue units) {
  ZaSmartPtr<ZaDbDatabase> d = ZaDbDatabase::createObject();
  d->initialize(units);
  return d;
}

/// DIMLUNIT 2, DIMDEC 2, DIMTOLJ 0, DIMTXT 1.5, DIMSCALE 4, no tolerance.
ZaSmartPtr<ZaDbDimStyleTableRecord> style() {
  ZaSmartPtr<ZaDbDimStyleTableRecord> s(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  ZaDimensionInfo& v = s->dimStyleImpl()->m_vars;
  v.setDimlunit(2);
  v.setDimdec(2);
  v.setDimzin(0);
  v.setDimdsep(L'.');
  v.setDimtolj(0);
  v.setDimtol(false);
  v.setDimlim(false);
  v.setDimalt(false);
  v.setDimtxt(1.5);
  v.setDimscale(4.0);
  return s;
}

std::string narrow(const ZaString& s) {
  std::string out;
  for (const wchar_t* p = s.c_str(); *p; ++p) out += char(*p);
  return out;
}

// Catches user texts whose "%%u" and "%%o" codes reach the MText raw (or
// toggle wrongly), codes rewritten in a measurement the user did not
// replace, and other "%%" codes or a "%%" at the end lost.
TEST(ZaDimTextEntity, UserLineCodesBecomeMTextCodes) {
  TextRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = drawing(ZaDb::kMetric);
  const struct {
    const wchar_t* text;
    const wchar_t* post;
    const char* expected;
  } rows[] = {
      {L"%%uAB%%u", L"", "\\LAB\\l"},
      {L"%%UAB%%uCD%%u", L"", "\\LAB\\lCD\\L"},
      {L"%%OA%%oB", L"", "\\OA\\oB"},
      {L"A%%", L"", "A%%"},
      {L"45%%d %%c2", L"", "45%%d %%c2"},
      {L"%%u<>", L"", "\\L12.50"},
      // The measurement alone is left as it is formatted.
      {L"", L"%%u<>", "%%u12.50"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.expected);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    s->dimStyleImpl()->m_vars.setDimpost(row.post);
    Recomputor r;
    r.m_database = db.get();
    r.m_measurement = 12.5;
    r.m_dimensionText = row.text;
    ZaSmartPtr<ZaDbMText> t = r.createTextEntityForDimGraphic(s.get());
    ASSERT_TRUE(t);
    EXPECT_EQ(narrow(t->contents()), row.expected);
  }
  Recomputor blank;
  blank.m_database = db.get();
  blank.m_dimensionText = L" ";
  EXPECT_FALSE(blank.createTextEntityForDimGraphic(style().get()));
}

// Catches line spacing factors outside 0.25 to 4 passed on, a fixed text
// style height not scaled for an annotation scale (or scaled without one),
// DIMTXT not taken for a style without a height, and the mask's margin of
// the wrong units.
TEST(ZaDimTextEntity, SpacingHeightAndMask) {
  TextRuntime rt;
  ZaSmartPtr<ZaDbDatabase> metric = drawing(ZaDb::kMetric), imperial = drawing(ZaDb::kEnglish);
  const std::pair<double, double> spacing[] = {{0.2, 1.0}, {4.5, 1.0}, {0.25, 0.25}, {4.0, 4.0}, {1.5, 1.5}};
  for (const auto& [factor, expected] : spacing) {
    Recomputor r;
    r.m_database = metric.get();
    r.m_textLineSpacingFactor = factor;
    ZaSmartPtr<ZaDbMText> t;
    r.setTextProperty(t, style().get());
    EXPECT_DOUBLE_EQ(t->lineSpacingFactor(), expected) << factor;
  }
  // The standard style without a height gives DIMTXT (1.5 x DIMSCALE 4);
  // with a height of 2.5 that height, times DIMSCALE for a scale's block.
  const auto height = [&](double styleHeight, bool scaleData) {
    {
      ZaSmartPtr<ZaDbTextStyleTableRecord> ts =
          ZaDbTextStyleTableRecord::cast(metric->getTextStyleStandardId().openObject(ZaDb::kForWrite).get());
      ts->setTextSize(styleHeight);
    }
    Recomputor r;
    r.m_database = metric.get();
    r.m_textLineSpacingFactor = 1.0;
    r.m_hasContextData = scaleData;
    ZaSmartPtr<ZaDbMText> t;
    r.setTextProperty(t, style().get());
    return t->textHeight();
  };
  EXPECT_DOUBLE_EQ(height(0.0, false), 6.0);
  EXPECT_DOUBLE_EQ(height(2.5, false), 2.5);
  EXPECT_DOUBLE_EQ(height(2.5, true), 10.0);
  for (const auto& [db, margin] : {std::pair{metric.get(), 1.1}, std::pair{imperial.get(), 1.25}}) {
    Recomputor r;
    r.m_database = db;
    r.m_textLineSpacingFactor = 1.0;
    r.m_bgrndTxtFlags = 1;  // the drawing's background colour
    ZaSmartPtr<ZaDbMText> t;
    r.setTextProperty(t, style().get());
    EXPECT_TRUE(t->backgroundFillOn());
    EXPECT_TRUE(t->useBackgroundColorOn());
    EXPECT_DOUBLE_EQ(t->getBackgroundScaleFactor(), margin);
  }
}
}  // namespace zatest_ZaDimTextEntityTest

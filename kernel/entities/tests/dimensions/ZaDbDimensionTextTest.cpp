// The dimension's switches and text size: their starting values, the
// text size through a copy, constraints told by their reactors and layer,
// and the process-wide break switch.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbText.h"

namespace zatest_ZaDbDimensionTextTest {

struct DimTextFixture : CurveFixture {
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimension> dim;
  ScopedRxClass<ZaDbAlignedDimension> aligned;
  ScopedRxClass<ZaDbFcf> fcf;
  ~DimTextFixture() { db = nullptr; }
};

/// The group 1 text `e` writes to a DXF filer of `type` and `version`.
ZaString dxfText(const ZaDbEntity* e, ZaDb::DwgVersion version, ZaDb::FilerType type) {
  TestController ctrl;
  ctrl.version = version;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  out.type = type;
  EXPECT_EQ(e->dxfOutFields(&out), eOk);
  const ZaResBuf* rb = groupOf(out, 1);
  return rb ? rb->getString() : ZaString(L"(none)");
}

// Catches wrong starting switches, a text size lost by a copy, and a
// dimension on another layer, or on no layer, taken for a dynamic
// constraint.
TEST(ZaDbDimensionText, SwitchesSizeAndConstraintLayer) {
  DimTextFixture f;
  ZaSmartPtr<ZaDbDimension> d(new ZaDbAlignedDimension, kZaRxObjAttach);
  EXPECT_TRUE(d->shouldParticipateInOPM());
  EXPECT_FALSE(d->isDynamicDimension());
  EXPECT_FALSE(d->isConstraintObject());
  bool constraint = true, expression = true, reference = true;
  EXPECT_EQ(d->isConstraintObject(constraint, expression, reference), eNotImplementedYet);
  EXPECT_FALSE(constraint || expression || reference);

  d->setTextDefinedSize(2.5, 0.75);
  ZaSmartPtr<ZaDbDimension> copy = ZaDbDimension::cast(d->clone().get());
  ASSERT_FALSE(copy.isNull());
  double w = 0.0, h = 0.0;
  copy->textDefinedSize(w, h);
  EXPECT_EQ(w, 2.5);
  EXPECT_EQ(h, 0.75);
  copy->resetTextDefinedSize();
  copy->textDefinedSize(w, h);
  EXPECT_EQ(w, 0.0);
  EXPECT_EQ(h, 0.0);

  EXPECT_FALSE(d->isConstraintDynamic());  // no layer
  d->setDatabaseDefaults(f.db.get());
  d->setLayer(f.db->addLayer(L"*ADSK_CONSTRAINTS"));
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), d.detach());
  EXPECT_TRUE(f.read<ZaDbDimension>(id)->isConstraintDynamic());
  f.write<ZaDbDimension>(id)->setLayer(f.db->addLayer(L"*ADSK_CONSTRAINTS2"));
  EXPECT_FALSE(f.read<ZaDbDimension>(id)->isConstraintDynamic());
}

TEST(ZaDbDimensionText, BreakSwitch) {
  EXPECT_TRUE(zadbIsEnableDimensionBreak());
  zadbSetEnableDimensionBreak(false);
  EXPECT_FALSE(zadbIsEnableDimensionBreak());
  zadbSetEnableDimensionBreak(true);
}


namespace zatest_ZaDbDimensionTextTest {

/// Keeps the value texts of the reports.
struct DimAuditRecorder : ZaAuditInfo {
  std::vector<std::string> values;
  using ZaAuditInfo::printError;
  void printError(const ZaRxObject*, const ZaString& value, const ZaString&, const ZaString&) override {
    std::string v;
    for (const wchar_t* c = value.c_str(); *c; ++c) v += char(*c);
    values.push_back(v);
  }
};

// Catches an angle beyond range left alone or reset without fixing, and a
// text style that opens nothing not reported or not repaired.
TEST(ZaDbDimensionText, AuditResetsAnglesAndTextStyle) {
  DimTextFixture f;
  ZaSmartPtr<ZaDbDimension> d(new ZaDbAlignedDimension, kZaRxObjAttach);
  d->setDatabaseDefaults(f.db.get());
  d->setDimBlockRotation(1e11);
  d->setTextRotation(0.5);
  f.db->addRegApp(L"ACAD");
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), d.detach());
  for (bool fix : {false, true}) {
    SCOPED_TRACE(fix);
    DimAuditRecorder info;
    info.setFixErrors(fix);
    f.write<ZaDbDimension>(id)->audit(&info);
    EXPECT_EQ(info.values, (std::vector<std::string>{"Dimension block rotation (1e+11)", "Dimension TextStyle Id is Null"}));
    EXPECT_EQ(info.numErrors(), 2);
    EXPECT_EQ(info.numFixes(), fix ? 2 : 0);
    EXPECT_EQ(f.read<ZaDbDimension>(id)->dimBlockRotation(), fix ? 0.0 : 1e11);
    EXPECT_EQ(f.read<ZaDbDimension>(id)->textRotation(), 0.5);
  }
  // The test drawing has no text styles: the repair stores the null id it
  // finds as the override, which the next audit reports again.
  std::vector<int> codes;
  for (const ZaDbDimOverride& o : f.read<ZaDbDimension>(id)->dimVarOverrides()) codes.push_back(o.var->code);
  EXPECT_EQ(codes, std::vector<int>{340});
}

// Moving to the constraints layer whatever the argument, making the layer
// when the drawing has none (a name users cannot give), and refusing
// outside a database.
TEST(ZaDbDimensionText, SetConstraintDynamicMovesToTheConstraintsLayer) {
  ZaSmartPtr<ZaDbDimension> loose(new ZaDbAlignedDimension, kZaRxObjAttach);
  EXPECT_EQ(loose->setConstraintDynamic(true), eNotInDatabase);
  for (bool layerExists : {true, false}) {
    SCOPED_TRACE(layerExists ? "layer exists" : "layer made");
    DimTextFixture f;
    LayerTableScope layers;
    layers.install(f.db.get());
    if (layerExists) f.db->getLayerZodeId(ZaDb::kLayerZodeConstraints, true);
    ZaSmartPtr<ZaDbDimension> d(new ZaDbAlignedDimension, kZaRxObjAttach);
    d->setDatabaseDefaults(f.db.get());
    const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), d.detach());
    EXPECT_FALSE(f.read<ZaDbDimension>(id)->isConstraintDynamic());
    EXPECT_EQ(f.write<ZaDbDimension>(id)->setConstraintDynamic(false), eOk);
    EXPECT_TRUE(f.read<ZaDbDimension>(id)->isConstraintDynamic());
    const ZaDbObjectId layer = f.db->getLayerZodeId(ZaDb::kLayerZodeConstraints);
    EXPECT_FALSE(layer.isNull());
    EXPECT_EQ(f.read<ZaDbDimension>(id)->layerId(), layer);
  }
}

}  // namespace zatest_ZaDbDimensionTextTest

// Greek under a font of character set 161 goes out in cp1253 before R2007:
// bytes E1 E2 (python: 'αβ'.encode('cp1253')), which the cp1252 drawing
// reads as "\u00e1\u00e2". Catches the text written as stored for older
// files, the code-page form leaking into R2007 and later or into copies of
// a frame, and the DWG record left out.
TEST(ZaDbDimensionText, OlderFilesKeepTheCodePageForm) {
  DimTextFixture f;
  zaDbSetDWGCODEPAGE(f.db.get(), CP_ANSI_1252);
  ZaSmartPtr<ZaDbAlignedDimension> d(new ZaDbAlignedDimension, kZaRxObjAttach);
  d->setDimensionText(L"<>{\\fArial|c161;\u03b1\u03b2}");
  ZaSmartPtr<ZaDbFcf> frame(new ZaDbFcf, kZaRxObjAttach);
  frame->setText(L"{\\fArial|c161;\u03b1\u03b2}");
  const ZaDbObjectId dimId = f.db->append(f.db->modelSpaceId(), d.detach());
  const ZaDbObjectId frameId = f.db->append(f.db->modelSpaceId(), frame.detach());
  const ZaSmartPtr<ZaDbDimension> dim = f.read<ZaDbDimension>(dimId);
  const ZaSmartPtr<ZaDbFcf> fcf = f.read<ZaDbFcf>(frameId);
  const struct {
    const char* name;
    const ZaDbEntity* entity;
    ZaDb::DwgVersion version;
    ZaDb::FilerType type;
    const wchar_t* text;
  } rows[] = {
      {"dimension R2004", dim.get(), ZaDb::kDHL_1800, ZaDb::kFileFiler, L"<>{\\fArial|c161;\u00e1\u00e2}"},
      {"dimension R12", dim.get(), ZaDb::kDHL_1009, ZaDb::kFileFiler, L"<>{\\fArial|c161;\u00e1\u00e2}"},
      {"dimension R2007", dim.get(), ZaDb::kDHL_1021, ZaDb::kFileFiler, L"<>{\\fArial|c161;\u03b1\u03b2}"},
      {"frame R2004", fcf.get(), ZaDb::kDHL_1800, ZaDb::kFileFiler, L"{\\fArial|c161;\u00e1\u00e2}"},
      {"frame R2007", fcf.get(), ZaDb::kDHL_1021, ZaDb::kFileFiler, L"{\\fArial|c161;\u03b1\u03b2}"},
      {"frame copied", fcf.get(), ZaDb::kDHL_1800, ZaDb::kCopyFiler, L"{\\fArial|c161;\u03b1\u03b2}"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.version == ZaDb::kDHL_1009) {
      TestController ctrl;
      ctrl.version = row.version;
      TestDxfFiler out;
      out.ctrl = &ctrl;
      row.entity->dxfOutFields_R12(&out);
      ASSERT_NE(groupOf(out, 1), nullptr);
      EXPECT_EQ(std::wstring(groupOf(out, 1)->getString().c_str()), std::wstring(row.text));
      continue;
    }
    EXPECT_EQ(std::wstring(dxfText(row.entity, row.version, row.type).c_str()), std::wstring(row.text));
  }
  const ZaDbObjectId backId = f.db->append(f.db->modelSpaceId(), new ZaDbAlignedDimension);
  const ZaSmartPtr<ZaDbDimension> back = f.write<ZaDbDimension>(backId);
  streamRoundTrip<ZaDbDimension>(dim.get(), back.get(), ZaDb::kDHL_1015);
  EXPECT_EQ(std::wstring(back->dimensionText().c_str()), std::wstring(L"<>{\\fArial|c161;\u00e1\u00e2}"));
}

}  // namespace zatest_ZaDbDimensionTextTest

namespace zatest_ZaDbDimensionTextTest {
// Catches escapes kept in a set text, a field that outlives the text it
// stood for, and line spacing lost between setter and getter.
TEST(ZaDbDimensionText, SetTextTurnsEscapesAndDropsTheOldField) {
  DimTextFixture f;
  ZaSmartPtr<ZaDbDimension> d(new ZaDbAlignedDimension, kZaRxObjAttach);
  ZaSmartPtr<ZaDbText> field(new ZaDbText, kZaRxObjAttach);  // any object stands in for a field here
  d->setField(L"TEXT", field.get());
  ASSERT_TRUE(d->hasFields());
  d->setDimensionText(L"<>\\U+00B0");
  EXPECT_EQ(d->dimensionText(), ZaString(L"<>\u00B0"));
  EXPECT_FALSE(d->hasFields());

  ZaSmartPtr<ZaDbText> t(new ZaDbText, kZaRxObjAttach);
  t->setField(L"TEXT", field.get());
  t->setTextString(L"10\\U+00B1");
  EXPECT_EQ(t->textString(), ZaString(L"10\u00B1"));
  EXPECT_FALSE(t->hasFields());

  EXPECT_EQ(d->textLineSpacingStyle(), ZaDb::kAtLeast);
  EXPECT_EQ(d->textLineSpacingFactor(), 1.0);
  d->setTextLineSpacingStyle(ZaDb::kExactly);
  d->setTextLineSpacingFactor(1.5);
  EXPECT_EQ(d->textLineSpacingStyle(), ZaDb::kExactly);
  EXPECT_EQ(d->textLineSpacingFactor(), 1.5);
}
}  // namespace zatest_ZaDbDimensionTextTest

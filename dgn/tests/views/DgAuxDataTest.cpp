// The auxiliary drawing data (defaults, reference information, copies,
// view flags taken from a view or a reference) and the view-flag accessors
// that choose between it, the view and the defaults.
#include <gtest/gtest.h>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/views/ZaDgAuxDataDependantAccessors.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaGiAuxDataForDgDatabase.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/GiNeutralTraits.h"

namespace zatest_DgAuxDataTest {
/// Traits that keep the auxiliary data they are given.
class AuxTraits : public GiNeutralTraits {
 public:
  void setAuxData(const ZaSmartPtr<ZaGiAuxiliaryData>& data) override { m_data = data; }
  ZaSmartPtr<ZaGiAuxiliaryData> auxData() const override { return m_data; }
  ZaSmartPtr<ZaGiAuxiliaryData> m_data;
};

using zatest_DgTestModule::DgModuleTest;
using Acc = ZaDgAuxDataDependantAccessors;
using DgAuxData = DgModuleTest;

ZaGiAuxDataForDgDatabasePtr newData() { return ZaGiAuxDataForDgDatabase::createObject(nullptr); }
ZaDgViewPtr newView() { return ZaDgView::cast(ZaDgView::desc()->create().get()); }

// Catches a default of the auxiliary data that differs from the drawing
// situation of a plain view.
TEST_F(DgAuxData, NewDataDefaults) {
  ZaGiAuxDataForDgDatabasePtr d = newData();
  EXPECT_EQ(d->getFlags1(), 0x0005B278u);
  EXPECT_EQ(d->getFlags2(), 0u);
  EXPECT_TRUE(d->getShowTagsFlag() && d->getShowClipFrontFlag() && d->getShowClipBackFlag() &&
              d->getShowClipVolumeFlag());
  EXPECT_TRUE(d->getSkipXRefsForSheetModelFlag() && d->getUseAnnotationScaleFlag() && d->getDisplayRasterRefsFlag());
  EXPECT_FALSE(d->getShowLevelSymbologyFlag());
  EXPECT_EQ(d->getAnnotationScale(), 1.0);
  EXPECT_EQ(d->getXRefFileNumber(), -1);
  EXPECT_EQ(d->getXRefTransparency(), 0x020000FFu);
  EXPECT_TRUE(d->isXRefPathEmpty());
  EXPECT_EQ(d->getXRefPaletteCorrection(), nullptr);
  EXPECT_TRUE(d->getLevelOverrides().isNull());
  EXPECT_TRUE(d->getXRefPathItem(0).m_id.isNull());
}

// Catches the byte ranges of the file number and the transparency.
TEST_F(DgAuxData, ReferenceValuesKeepTheirRanges) {
  ZaGiAuxDataForDgDatabasePtr d = newData();
  for (std::int32_t n : {5, -1, 254}) {
    d->setXRefFileNumber(n);
    EXPECT_EQ(d->getXRefFileNumber(), n);
  }
  d->setXRefTransparency(0x02000040u);
  EXPECT_EQ(d->getXRefTransparency(), 0x02000040u);
  d->setXRefTransparency(0x01000040u);  // by layer
  EXPECT_EQ(d->getXRefTransparency(), 0x020000FFu);
}

// Catches a clone that shares the palette correction or keeps the level
// overrides.
TEST_F(DgAuxData, CloneOwnsItsPaletteAndHasNoOverrides) {
  ZaGiAuxDataForDgDatabasePtr d = newData();
  d->setXRefPaletteCorrection(0.5, 0.25, 0.125);
  ZaSmartPtr<ZaGiLayerOverridesForDgDatabase> overrides = ZaGiLayerOverridesForDgDatabase::createObject();
  d->setLevelOverrides(ZaSmartPtr<ZaGiLayerOverrides>(overrides.get()));
  d->setShowLevelSymbologyFlag(true);
  ZaGiAuxDataForDgDatabasePtr copy = ZaGiAuxDataForDgDatabase::cast(d->clone().get());
  ASSERT_FALSE(copy.isNull());
  EXPECT_TRUE(copy->getShowLevelSymbologyFlag());
  EXPECT_TRUE(copy->getLevelOverrides().isNull());
  ASSERT_NE(copy->getXRefPaletteCorrection(), nullptr);
  copy->setXRefPaletteCorrection(1, 1, 1);
  EXPECT_EQ(d->getXRefPaletteCorrection()[0], 0.5);
  EXPECT_FALSE(d->getLevelOverrides().isNull());
  EXPECT_THROW(d->setLevelOverrides(ZaSmartPtr<ZaGiLayerOverrides>(ZaGiLayerOverrides::createObject())), ZaError);
}

// Catches view flags taken over with bits that have no accessor, or a
// reference's words taken over only in part.
TEST_F(DgAuxData, ViewFlagsFromAViewOrAReference) {
  ZaDgViewPtr view = newView();
  view->setShowLevelSymbologyFlag(true);
  view->setShowTagsFlag(false);
  view->rec().setFlag(1u << 8, true);  // no accessor
  view->rec().setConstructionOnly(true);
  ZaGiAuxDataForDgDatabasePtr d = newData();
  d->initViewFlags(view.get());
  EXPECT_TRUE(d->getShowLevelSymbologyFlag());
  EXPECT_FALSE(d->getShowTagsFlag());
  EXPECT_EQ(d->getFlags1() & (1u << 8), 0u);
  EXPECT_EQ(d->getFlags1() & (1u << 15), 1u << 15) << "kept from the data's own word";
  EXPECT_TRUE(d->getShowConstructionOnlyFlag());
  d->initViewFlags(0x00000100u, 0x80000000u);
  EXPECT_EQ(d->getFlags1(), 0x00000100u);
  EXPECT_EQ(d->getFlags2(), 0x80000000u);
  EXPECT_FALSE(d->getShowConstructionOnlyFlag());
  d->initViewFlags(nullptr);
  EXPECT_EQ(d->getFlags1(), 0x00000100u);
}

// Catches traits and database forms of finding the data that answer from
// the wrong place.
TEST_F(DgAuxData, FoundOnTheTraitsOrTheDatabase) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaGiAuxDataForDgDatabasePtr kept = ZaGiAuxDataForDgDatabase::createObject(db.get());
  ZaGiAuxDataForDgDatabase::setAuxData(db.get(), kept);
  EXPECT_EQ(ZaGiAuxDataForDgDatabase::getAuxData(db.get()), kept);
  AuxTraits traits;
  EXPECT_TRUE(ZaGiAuxDataForDgDatabase::getAuxData(&traits, db.get()).isNull()) << "the traits' null wins";
  ZaGiAuxDataForDgDatabasePtr drawn = newData();
  ZaGiAuxDataForDgDatabase::setAuxData(&traits, db.get(), drawn);
  EXPECT_EQ(ZaGiAuxDataForDgDatabase::getAuxData(&traits), drawn);
  EXPECT_EQ(ZaGiAuxDataForDgDatabase::getAuxData(nullptr, db.get()), kept);
  EXPECT_TRUE(ZaGiAuxDataForDgDatabase::getAuxData(static_cast<const ZaDgDatabase*>(nullptr)).isNull());
}

// Catches an accessor that asks the view while data is present, writes the
// view through the wrong bit or inversion, or answers a wrong default.
TEST_F(DgAuxData, AccessorsChooseDataThenViewThenDefault) {
  ZaDgViewPtr view = newView();
  ZaGiAuxDataForDgDatabasePtr d = newData();
  view->setShowLevelSymbologyFlag(false);
  d->setShowLevelSymbologyFlag(true);
  EXPECT_TRUE(Acc::getShowLevelSymbologyFlag(d.get(), view.get()));
  EXPECT_TRUE(Acc::setShowLineWeightsFlag(false, d.get(), view.get()));
  EXPECT_TRUE(view->getShowLineWeightsFlag()) << "the view is left alone";

  EXPECT_TRUE(Acc::setShowLineWeightsFlag(false, nullptr, view.get()));
  EXPECT_FALSE(view->getShowLineWeightsFlag());
  Acc::setShowTagsFlag(false, nullptr, view.get());
  EXPECT_NE(view->rec().data().viewFlags2 & (1u << 12), 0u);
  Acc::setShowTagsFlag(true, nullptr, view.get());
  EXPECT_EQ(view->rec().data().viewFlags2 & (1u << 12), 0u);

  EXPECT_TRUE(Acc::getShowLineWeightsFlag(nullptr, nullptr));
  EXPECT_FALSE(Acc::getShowLevelSymbologyFlag(nullptr, nullptr));
  EXPECT_FALSE(Acc::getShowTagsFlag(nullptr, nullptr));
  EXPECT_TRUE(Acc::setShowFillsFlag(false, nullptr, nullptr));
  EXPECT_FALSE(Acc::setShowClipFrontFlag(true, nullptr, nullptr));

  const std::uint32_t others = view->rec().data().viewFlags & ~(0x3Fu << 23);
  Acc::setDisplayMode(ZaDgView::ZaDgDisplayMode(64 + 5), nullptr, view.get());
  EXPECT_EQ(view->getDisplayMode(), ZaDgView::kConstantShade);
  EXPECT_EQ(view->rec().data().viewFlags & ~(0x3Fu << 23), others);

  EXPECT_FALSE(Acc::setShowConstructionOnlyFlag(true, nullptr, view.get()));
  EXPECT_TRUE(view->rec().getConstructionOnly());
}

// Catches a symbology view that does not follow the accessors.
TEST_F(DgAuxData, SymbologyViewFollowsTheAccessors) {
  ZaDgViewPtr view = newView();
  view->setShowLevelSymbologyFlag(true);
  view->setIgnoreLineStylesFlag(true);
  Dgn8::SymbologyView s = zadgSymbologyView(nullptr, view.get());
  EXPECT_TRUE(s.showLevelSymbology && s.showLineWeights && s.ignoreLineStyles);
  ZaGiAuxDataForDgDatabasePtr d = newData();
  s = zadgSymbologyView(d.get(), view.get());
  EXPECT_FALSE(s.showLevelSymbology || s.ignoreLineStyles);
}
}  // namespace zatest_DgAuxDataTest

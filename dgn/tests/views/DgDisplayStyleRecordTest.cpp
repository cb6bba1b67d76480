// The display style record: its defaults, the use flags its setters switch
// on, how it sets a view's flags and how it configures a visual style.
#include "DgTestModule.h"
#include "dgn/views/ZaDgDisplayStyleTableRecord.h"
#include "dgn/views/ZaDgView.h"
#include "runtime/gi/GiVisualStyle.h"

namespace zatest_DgDisplayStyleRecordTest {
using zatest_DgTestModule::DgModuleTest;
using Record = ZaDgDisplayStyleTableRecord;

class DgDisplayStyleRecord : public DgModuleTest {
 protected:
  void SetUp() override { m_record = Record::cast(Record::desc()->create().get()); }
  ZaDgDisplayStyleTableRecordImpl& impl() { return *static_cast<ZaDgDisplayStyleTableRecordImpl*>(m_record->impl()); }
  ZaSmartPtr<Record> m_record;
};

// Catches a wrong default: a new record draws wireframe with the three
// flags that start on and the stored ground plane colour.
TEST_F(DgDisplayStyleRecord, ANewRecordHasTheStoredDefaults) {
  EXPECT_EQ(m_record->getElementType(), 107u);
  EXPECT_EQ(m_record->getElementSubType(), 3u);
  EXPECT_EQ(m_record->getDisplayMode(), Record::kWireframe);
  EXPECT_EQ(m_record->getGroundPlaneColor(), (ZaDoubleColor{0.6, 0.74, 0.56}));
  EXPECT_EQ(m_record->getTransparencyThreshold(), 0.3);
  EXPECT_EQ(m_record->getMaterialHandle(), 0u);
  EXPECT_TRUE(m_record->getName().isEmpty());
  std::size_t on = 0;
  for (std::uint32_t f = 0; f < Record::kFlagCount; ++f) on += impl().flag(Record::Flag(f));
  EXPECT_EQ(on, 3u);
  EXPECT_TRUE(m_record->getUseVisibleEdgeSolidLineFlag());
  EXPECT_TRUE(m_record->getUseVisibleEdgeWeightFlag());
  EXPECT_TRUE(m_record->getUsableForViewsFlag());
  EXPECT_FALSE(impl().isDBROEmulation());
}

// Catches a public setter that forgets its use flag, one that touches
// another field, or an implementation setter that switches a flag.
TEST_F(DgDisplayStyleRecord, PublicValueSettersSwitchOnTheirUseFlag) {
  impl().m_backgroundColor = 7;
  EXPECT_FALSE(m_record->getUseBackgroundColorOverrideFlag());
  m_record->setBackgroundColor(5);
  EXPECT_TRUE(m_record->getUseBackgroundColorOverrideFlag());
  EXPECT_EQ(m_record->getBackgroundColor(), 5u);
  m_record->setHiddenEdgeLineStyle(Record::kDashed);
  EXPECT_EQ(m_record->getHiddenEdgeLineStyle(), Record::kDashed);
  EXPECT_TRUE(m_record->getUseHiddenEdgeLineStyleFlag());
  EXPECT_EQ(m_record->getElementLineStyle(), Record::kDefault);
  EXPECT_FALSE(m_record->getUseElementLineStyleOverrideFlag());
  m_record->setMaterialHandle(0x1234);
  EXPECT_TRUE(m_record->getUseMaterialOverrideFlag());
}

// Catches a view flag set from the wrong record field, a display mode that
// maps wrongly, or a background colour written when it is not overridden.
TEST_F(DgDisplayStyleRecord, AppliedToAViewItSetsTheViewFlagsAndMode) {
  ZaDgViewPtr view = ZaDgView::cast(ZaDgView::desc()->create().get());
  CDGView& rec = view->rec();
  rec.data().viewFlags2 = (1u << 13) | (1u << 14) | (1u << 3) | (1u << 17) | (1u << 0);
  rec.data().overridedBackgroundColor = 0x123456;
  impl().applyToView(&rec);
  EXPECT_FALSE(view->getDisplayEdgesFlag());
  EXPECT_FALSE(view->getShowShadowsFlag());
  EXPECT_FALSE(view->getOverrideBackgroundFlag());
  EXPECT_TRUE(view->getShowTextureMapsFlag());
  EXPECT_TRUE(view->getUseDepthCueFlag());
  EXPECT_FALSE(rec.flag2(1u << 14));
  EXPECT_EQ(view->getOverridedBackgroundColor(), 0x123456u);
  const struct {
    std::uint32_t mode, viewMode;
  } modes[] = {{0, 0}, {1, 0}, {2, 0}, {3, 3}, {4, 4}, {5, 0}, {6, 6}, {7, 0}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    impl().m_displayMode = Record::ZaDgDisplayMode(m.mode);
    impl().applyToView(&rec);
    EXPECT_EQ(std::uint32_t(view->getDisplayMode()), m.viewMode);
  }
  impl().setFlag(Record::kDisplayShadows, true);
  impl().setFlag(Record::kIgnorePatternMaps, true);
  impl().applyToView(&rec);
  EXPECT_TRUE(view->getShowShadowsFlag());
  EXPECT_FALSE(view->getShowTextureMapsFlag());
  impl().applyToView(nullptr);
}

// Catches faces and edges configured from the wrong override or mode, and
// the hidden edge line types mapped wrongly.
TEST_F(DgDisplayStyleRecord, ConfiguresTheVisualStyleOfItsMode) {
  ZaGiVisualStyleDataContainer style;
  impl().m_displayMode = Record::kShaded;
  impl().setFlag(Record::kUseElementTransparencyOverride, true);
  impl().m_elementTransparency = 0.25;
  impl().setFlag(Record::kUseVisibleEdgeColor, false);
  impl().setFlag(Record::kUseElementColorOverride, false);
  impl().setFlag(Record::kUseVisibleEdgeWeight, false);
  impl().configureVisualStyle(style);
  EXPECT_EQ(style.type(), ZaGiVisualStyle::kCustom);
  EXPECT_EQ(int(style.faceStyle().lightingModel()), 2);
  EXPECT_EQ(int(style.faceStyle().lightingQuality()), 2);
  EXPECT_EQ(int(style.faceStyle().faceColorMode()), 0);
  EXPECT_DOUBLE_EQ(style.faceStyle().opacityLevel(), 0.75);
  EXPECT_EQ(int(style.edgeStyle().edgeModel()), 0);
  EXPECT_EQ(style.edgeStyle().edgeModifiers() & ZaGiEdgeStyle::kEdgeColor, 0u);
  EXPECT_EQ(style.edgeStyle().edgeModifiers() & ZaGiEdgeStyle::kEdgeWidth, 0u);

  impl().m_displayMode = Record::kVisibleEdges;
  impl().setFlag(Record::kUseElementLineWeightOverride, true);
  impl().m_elementLineWeight = 3;
  impl().configureVisualStyle(style);
  EXPECT_EQ(int(style.faceStyle().faceColorMode()), 2);
  EXPECT_EQ(int(style.edgeStyle().edgeModel()), 1);
  EXPECT_EQ(style.edgeStyle().edgeWidth(), 3);

  impl().setFlag(Record::kUseHiddenEdgeLineStyle, true);
  const struct {
    std::uint32_t style;
    int linetype;
  } lines[] = {{0, 3}, {1, 3}, {2, 2}, {3, 6}, {4, 10}, {5, 4}, {6, 10}, {7, 10}, {9, 3}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.style);
    impl().m_hiddenEdgeLineStyle = Record::ZaDgDisplayStyleLineType(l.style);
    impl().configureVisualStyle(style);
    EXPECT_EQ(int(style.edgeStyle().obscuredLinetype()), l.linetype);
  }
}
}  // namespace zatest_DgDisplayStyleRecordTest

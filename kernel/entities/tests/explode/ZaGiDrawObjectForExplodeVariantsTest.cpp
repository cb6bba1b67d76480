// Explode variants of annotation: leader splines kept as splines, MText
// text as single-line text and its mask as a wipeout when exploded into
// geometry, dimension blocks without definition points
// and with by-block properties resolved.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/gi/GiTextStyle.h"
#include "database/annotation/ZaDbAnnotativeObjectPE.h"
#include "entities/text/ZaDbMText.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/curves/ZaDbSpline.h"
#include "entities/text/ZaDbText.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "entities/explode/ZaGiDrawObjectForExplodeVariants.h"
#include "entities/curves/ZaDbTrace.h"
#include "database/wipeout/ZaDbWipeout.h"

namespace zatest_ZaGiDrawObjectForExplodeVariantsTest {
using VariantDrawFn = std::function<void(ZaGiWorldDraw&)>;

class VariantScriptedEntity : public ZaDbEntity {
 public:
  VariantDrawFn script;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    if (script) script(*wd);
    return true;
  }
};

struct VariantFixture : CurveFixture {
  ScopedRxClass<ZaDbSpline> spline;
  ScopedRxClass<ZaDbPoint> point;
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbMText> mtext;
  VariantFixture() { zagiInitialize(); }
  ~VariantFixture() { zagiUninitialize(); }

  /// What `script` draws, exploded by the vectorizer `V`.
  template <class V>
  ZaArray<ZaRxObjectPtr> explode(const VariantDrawFn& script, const ZaCmColor* color = nullptr) {
    ZaSmartPtr<VariantScriptedEntity> e(new VariantScriptedEntity, kZaRxObjAttach);
    e->script = script;
    if (color) e->setColor(*color);
    ZaStaticRxObject<V> vectorizer;
    ZaArray<ZaRxObjectPtr> pieces;
    EXPECT_EQ(vectorizer.explode(e.get(), pieces), eOk);
    return pieces;
  }
};

template <class T>
const T* variantPiece(const ZaArray<ZaRxObjectPtr>& pieces, unsigned i) {
  return i < pieces.length() ? dynamic_cast<const T*>(pieces[i].get()) : nullptr;
}

const ZaGeVector3d kVariantZ(0, 0, 1);
}  // namespace zatest_ZaGiDrawObjectForExplodeVariantsTest
namespace zatest_ZaGiDrawObjectForExplodeVariantsTest {

// Catches a leader's spline sampled into a polyline, and a spline left in
// model coordinates.
TEST(ZaGiDrawObjectForExplodeVariants, LeaderSplineStaysASpline) {
  VariantFixture f;
  ZaGePoint3dArray ctrl;
  for (double x : {0.0, 1.0, 2.0, 3.0}) ctrl.append(ZaGePoint3d(x, x * x, 0));
  const double k[] = {0, 0, 0, 0, 1, 1, 1, 1};
  const ZaGeNurbCurve3d cubic(3, ZaGeKnotVector(8, k), ctrl);
  ZaArray<ZaRxObjectPtr> p = f.explode<ZaGiDrawObjectForExplodeLeader>([&](ZaGiWorldDraw& wd) {
    wd.geometry().pushModelTransform(ZaGeMatrix3d::translation(ZaGeVector3d(0, 0, 5)));
    wd.geometry().nurbs(cubic);
    wd.geometry().popModelTransform();
  });
  ASSERT_EQ(p.length(), 1u);
  const ZaDbSpline* spline = variantPiece<ZaDbSpline>(p, 0);
  ASSERT_TRUE(spline);
  EXPECT_EQ(spline->degree(), 3);
  EXPECT_EQ(spline->numControlPoints(), 4);
  ZaGePoint3d last;
  ASSERT_EQ(spline->getControlPointAt(3, last), eOk);
  EXPECT_PT_NEAR(last, ZaGePoint3d(3, 9, 5), 1e-12);
}

// Catches MText fragments in a plain style made as MText (what the base
// explode makes of them).
TEST(ZaGiDrawObjectForExplodeVariants, MTextFragmentsBecomeSingleLineText) {
  VariantFixture f;
  ZaGiTextStyle arial;
  arial.setFont(L"Arial", false, false, 0, 34);
  arial.setTextSize(2.5);
  ZaArray<ZaRxObjectPtr> p = f.explode<ZaGiDrawObjectForExplodeMText>([&](ZaGiWorldDraw& wd) {
    wd.geometry().text(ZaGePoint3d(1, 2, 0), kVariantZ, ZaGeVector3d(1, 0, 0), L"abc", 2, false, &arial);
  });
  ASSERT_EQ(p.length(), 1u);
  const ZaDbText* t = variantPiece<ZaDbText>(p, 0);
  ASSERT_TRUE(t);
  EXPECT_EQ(ZaString(t->textString()), ZaString(L"ab"));
  EXPECT_DOUBLE_EQ(t->height(), 2.5);
}

// Catches a background mask exploded as a solid (it would paint over what
// the wipeout leaves visible), a wipeout whose outline does not start at
// the mask's second corner or is not closed, display settings other than
// shown, clipped and unaligned, and a coloured polygon taken for a mask.
TEST(ZaGiDrawObjectForExplodeVariants, MTextMaskBecomesAWipeout) {
  VariantFixture f;
  ScopedRxClass<ZaDbImage> image;
  ScopedRxClass<ZaDbRasterImage> rasterImage;
  ScopedRxClass<ZaDbWipeout> wipeoutClass;
  const ZaGePoint3d quad[4] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}};
  auto maskIn = [&](std::uint32_t color, std::uint32_t flags) {
    return [&, color, flags](ZaGiWorldDraw& wd) {
      ZaCmEntityColor c;
      c.setColor(color);
      wd.subEntityTraits().setTrueColor(c);
      wd.subEntityTraits().setFillType(kZaGiFillAlways);
      wd.subEntityTraits().setDrawFlags(flags);
      wd.geometry().pushModelTransform(ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 0)));
      wd.geometry().polygon(4, quad);
      wd.geometry().popModelTransform();
    };
  };
  // The drawing's background (white) with the mask's flags.
  ZaArray<ZaRxObjectPtr> p = f.explode<ZaGiDrawObjectForExplodeMTextGeometry>(maskIn(0xC2FFFFFF, 0x2010090));
  ASSERT_EQ(p.length(), 1u);
  const ZaDbWipeout* w = variantPiece<ZaDbWipeout>(p, 0);
  ASSERT_TRUE(w);
  ZaArray<ZaGePoint3d> outline;
  w->getVertices(outline);
  const ZaGePoint3d expected[5] = {{14, 0, 0}, {14, 2, 0}, {10, 2, 0}, {10, 0, 0}, {14, 0, 0}};
  ASSERT_EQ(outline.length(), 5u);
  for (unsigned i = 0; i < 5; ++i) EXPECT_PT_NEAR(outline[i], expected[i], 1e-9);
  EXPECT_TRUE(w->isSetDisplayOpt(ZaDbRasterImage::kDisplayImage));
  EXPECT_TRUE(w->isSetDisplayOpt(ZaDbRasterImage::kDisplayWhenNotAligned));
  EXPECT_TRUE(w->isSetDisplayOpt(ZaDbRasterImage::kDisplayClipped));
  EXPECT_FALSE(w->isSetDisplayOpt(ZaDbRasterImage::kDisplayTransparent));
  // A colour with clear low bits (black) is a mask even without the flags.
  p = f.explode<ZaGiDrawObjectForExplodeMTextGeometry>(maskIn(0xC2000000, 0x100010));
  ASSERT_EQ(p.length(), 1u);
  EXPECT_TRUE(variantPiece<ZaDbWipeout>(p, 0));
  // A fill in an index colour is a solid, as the MText explode makes it.
  p = f.explode<ZaGiDrawObjectForExplodeMTextGeometry>(maskIn(0xC3000001, 0x100010));
  ASSERT_EQ(p.length(), 1u);
  EXPECT_TRUE(variantPiece<ZaDbSolid>(p, 0));
}

// Catches a mask dropped without a word when wipeouts cannot be made.
TEST(ZaGiDrawObjectForExplodeVariants, MTextMaskNeedsTheWipeoutClass) {
  VariantFixture f;
  const ZaGePoint3d quad[4] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}};
  ZaStaticRxObject<ZaGiDrawObjectForExplodeMTextGeometry> vectorizer;
  vectorizer.setDrawFlags(0x2010090);
  EXPECT_ZA_ERROR(vectorizer.polygon(4, quad), eNotInitializedYet);
}

// Catches definition points exploded with the dimension and by-block
// colours kept instead of taking the dimension's.
TEST(ZaGiDrawObjectForExplodeVariants, DimensionLeavesOutDefinitionPoints) {
  VariantFixture f;
  ZaSmartPtr<ZaDbPoint> defPoint = makeEnt<ZaDbPoint>();
  ZaSmartPtr<ZaDbLine> line = makeEnt<ZaDbLine>();
  line->setEndPoint(ZaGePoint3d(2, 0, 0));
  ZaCmColor byBlock, green;
  byBlock.setColorMethod(ZaCmEntityColor::kByBlock);
  green.setColorIndex(3);
  line->setColor(byBlock);
  ZaArray<ZaRxObjectPtr> p = f.explode<ZaGiDrawObjectForExplodeDimension>(
      [&](ZaGiWorldDraw& wd) {
        wd.geometry().pushModelTransform(ZaGeMatrix3d::translation(ZaGeVector3d(1, 1, 0)));
        wd.geometry().draw(defPoint.get());
        wd.geometry().draw(line.get());
        wd.geometry().popModelTransform();
      },
      &green);
  ASSERT_EQ(p.length(), 1u);
  const ZaDbLine* piece = variantPiece<ZaDbLine>(p, 0);
  ASSERT_TRUE(piece);
  EXPECT_EQ(piece->colorIndex(), 3);
  EXPECT_PT_NEAR(piece->endPoint(), ZaGePoint3d(3, 1, 0), 1e-12);
}

/// Records what it is asked to switch.
struct RecordingAnnotativePE : ZaDbAnnotativeObjectPE {
  bool annotative(const ZaDbObject*) const override { return true; }
  ZaResult setAnnotative(ZaDbObject* object, bool on) override {
    switched = object;
    switchedTo = on;
    return eOk;
  }
  ZaResult setFromStyle(ZaDbObject*, bool&) override { return eOk; }
  const ZaDbObject* switched = nullptr;
  bool switchedTo = true;
};

// Catches copies of annotative entities left annotative by the geometry
// explode (they would then show at other scales than the one exploded).
TEST(ZaGiDrawObjectForExplodeVariants, GeometryExplodeTurnsAnnotationOff) {
  VariantFixture f;
  ScopedRxClass<ZaDbAnnotativeObjectPE> annotativePE;
  ZaStaticRxObject<RecordingAnnotativePE> pe;
  ZaDbCircle::desc()->addX(ZaDbAnnotativeObjectPE::desc(), &pe);
  ZaSmartPtr<ZaDbCircle> circle = makeEnt<ZaDbCircle>();
  circle->setRadius(1.0);
  ZaArray<ZaRxObjectPtr> p =
      f.explode<ZaGiDrawObjectForExplodeGeometry>([&](ZaGiWorldDraw& wd) { wd.geometry().draw(circle.get()); });
  ZaDbCircle::desc()->delX(ZaDbAnnotativeObjectPE::desc());
  ASSERT_EQ(p.length(), 1u);
  EXPECT_EQ(pe.switched, p[0].get());
  EXPECT_FALSE(pe.switchedTo);
}

// Catches an MText explode that copies its fragments instead of drawing:
// the underline is then lost or made a line, and the fraction bar is left
// out. Through the vectorizer the text keeps its score code and only the
// bar becomes a line.
TEST(ZaGiDrawObjectForExplodeVariants, MTextExplodesWhatItDraws) {
  VariantFixture f;
  ScopedRxClass<ZaDbTextStyleTableRecord> styleRecord;
  auto* m = new ZaDbMText;
  m->setContents(L"\\Lab\\l\\S1/2;c");
  m->setTextHeight(1.0);
  m->setLocation(ZaGePoint3d(3, 4, 0));
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), m);
  ZaSmartPtr<ZaDbMText> r = f.read<ZaDbMText>(id);
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(r->explode(pieces), eOk);
  std::vector<std::wstring> texts;
  int others = 0;
  for (unsigned i = 0; i < pieces.length(); ++i) {
    if (const ZaDbText* t = variantPiece<ZaDbText>(pieces, i)) {
      texts.push_back(t->textString().c_str());
      EXPECT_GT(t->position().y, 0.0);
    } else {
      ++others;
    }
  }
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"%%Uab", L"1", L"2", L"c"}));
  EXPECT_EQ(others, 1);
}

// Catches an MText whose mask is lost when exploded into geometry, or one
// that the plain explode turns into a wipeout as well.
TEST(ZaGiDrawObjectForExplodeVariants, MTextGeometryKeepsTheMaskAsAWipeout) {
  VariantFixture f;
  ScopedRxClass<ZaDbTextStyleTableRecord> styleRecord;
  ScopedRxClass<ZaDbImage> image;
  ScopedRxClass<ZaDbRasterImage> rasterImage;
  ScopedRxClass<ZaDbWipeout> wipeoutClass;
  auto* m = new ZaDbMText;
  m->setContents(L"ab");
  m->setTextHeight(1.0);
  m->setLocation(ZaGePoint3d(3, 4, 0));
  m->setBackgroundFill(true);
  m->setUseBackgroundColor(true);
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), m);
  ZaSmartPtr<ZaDbMText> r = f.read<ZaDbMText>(id);
  auto count = [&](bool geometry, int& texts, int& wipeouts) {
    ZaArray<ZaRxObjectPtr> pieces;
    EXPECT_EQ(geometry ? r->explodeGeometry(pieces) : r->explode(pieces), eOk);
    texts = wipeouts = 0;
    for (unsigned i = 0; i < pieces.length(); ++i) {
      texts += variantPiece<ZaDbText>(pieces, i) ? 1 : 0;
      wipeouts += variantPiece<ZaDbWipeout>(pieces, i) ? 1 : 0;
    }
  };
  int texts = 0, wipeouts = 0;
  count(true, texts, wipeouts);
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(wipeouts, 1);
  count(false, texts, wipeouts);
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(wipeouts, 0);
}

// Catches an explode that ignores the tab switch, or one that leaves its
// merged layout behind for the MText's own drawing.
TEST(ZaGiDrawObjectForExplodeVariants, MTextTabsMergeUnderTheSwitch) {
  VariantFixture f;
  ScopedRxClass<ZaDbTextStyleTableRecord> styleRecord;
  auto* m = new ZaDbMText;
  m->setContents(L"a\tb");
  m->setTextHeight(1.0);
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), m);
  ZaSmartPtr<ZaDbMText> r = f.read<ZaDbMText>(id);
  auto textCount = [&] {
    ZaArray<ZaRxObjectPtr> pieces;
    EXPECT_EQ(r->explode(pieces), eOk);
    int n = 0;
    for (unsigned i = 0; i < pieces.length(); ++i) n += variantPiece<ZaDbText>(pieces, i) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(textCount(), 1);
  zadbSetEnableMergeMTextTabForExplore(false);
  EXPECT_EQ(textCount(), 2);
  zadbSetEnableMergeMTextTabForExplore(true);
  GiDrawRecorder rec;
  r->worldDraw(&rec.worldDraw());
  int drawn = 0;
  for (const std::string& line : rec.geometryLines()) drawn += line.rfind("text", 0) == 0 ? 1 : 0;
  EXPECT_EQ(drawn, 2);  // the drawing keeps the tab as a gap
}

}  // namespace zatest_ZaGiDrawObjectForExplodeVariantsTest

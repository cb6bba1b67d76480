// One recompute of a dimension of a drawing through its extension, as the
// block sees it: old entities handing their ids over in order, the rest
// appended or erased, a failing build that leaves the block alone, the
// variables an annotation scale overrides and its DIMSCALE, the block of a
// scale, the line index that only the break run may see, and the "TEXT"
// field carried onto the rebuilt text.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "annotation/recompute/ZaDbDimRecomputePEImpl.h"
#include "annotation/recompute/ZaRotatedDimRecomputor.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbFieldList.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/dimensions/ZaDbBreakData.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "entities/fields/ZaDbField.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDbDimRecomputeBlockTest {
struct BlockRuntime : DxfRuntime {
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbLine> line;
  ScopedRxClass<ZaDbPoint> point;
  ScopedRxClass<ZaDbCircle> circle;
  ScopedRxClass<ZaDbArc> arc;
  ScopedRxClass<ZaDbTraceBase> traceBase;
  ScopedRxClass<ZaDbSolid> solid;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbDimension> dimension;
  ScopedRxClass<ZaDbAlignedDimension> aligned;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  ScopedRxClass<ZaDbObjectContextData> contextData;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbDimensionObjectContextData> dimData;
  ScopedRxClass<ZaDbAlignedDimensionObjectContextData> alignedData;
  ScopedRxClass<ZaDbBreakPointRef> breakRef;
  ScopedRxClass<ZaDbBreakData> breakData;
  ScopedRxClass<ZaDbFieldList> fieldList;
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaFieldValue> fieldValue;
  ScopedRxClass<ZaDbField> field;
  ZaSmartPtr<ZaDbDatabase> db = newDrawing();
  static ZaSmartPtr<ZaDbDatabase> newDrawing() {
    ZaSmartPtr<ZaDbDatabase> d = ZaDbDatabase::createObject();
    d->initialize(ZaDb::kMetric);
    return d;
  }
  /// A rotated dimension of 10 along X, its line 5 above, in model space.
  ZaSmartPtr<ZaDbRotatedDimension> addDimension() {
    ZaSmartPtr<ZaDbRotatedDimension> dim = looseDimension();
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->getModelSpaceId().openObject(ZaDb::kForWrite).get());
    EXPECT_FALSE(space->appendZaDbEntity(dim.get()).isNull());
    return dim;
  }
  /// The same dimension in none of the drawing's blocks, with its
  /// defaults (which tie it to the drawing) or without.
  ZaSmartPtr<ZaDbRotatedDimension> looseDimension(bool defaults = true) {
    ZaSmartPtr<ZaDbRotatedDimension> dim(new ZaDbRotatedDimension, kZaRxObjAttach);
    if (defaults) dim->setDatabaseDefaults(db.get());
    dim->kindImpl()->m_xLine1 = ZaGePoint3d(0, 0, 0);
    dim->kindImpl()->m_xLine2 = ZaGePoint3d(10, 0, 0);
    dim->dimImpl()->m_defPoint = ZaGePoint3d(10, 5, 0);
    return dim;
  }
};

/// What the probe's last build was handed.
struct Seen {
  bool dimtofl = false, dimsoxd = false, dimtix = false;
  int dimatfit = -1, dimtmove = -1;
  double dimscale = 0.0;
};
Seen gSeen;

/// A rotated recomputor that builds `gLines` lines one unit apart in place
/// of the block (the real block when negative), notes the style it is
/// handed and raises ZaError when `gFail` is set.
int gLines = -1;
bool gFail = false;
class ProbeRecomputor : public ZaRotatedDimRecomputor {
 public:
  void buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) override {
    const ZaDimensionInfo& v = style->dimStyleImpl()->m_vars;
    gSeen = {v.dimtofl(), v.dimsoxd(), v.dimtix(), v.dimatfit(), v.dimtmove(), v.dimscale()};
    if (gFail) throw ZaError(eInvalidInput);
    if (gLines < 0) return ZaRotatedDimRecomputor::buildDimension(ents, style);
    for (int i = 0; i < gLines; ++i)
      ents.append(ZaSmartPtr<ZaDbEntity>(
          new ZaDbLine(ZaGePoint3d(0, i, 0), ZaGePoint3d(1, i, 0)), kZaRxObjAttach));
  }
};
class ProbePE : public ZaDbDimRecomputePEImpl {
 public:
  ZaSmartPtr<ZaDimRecomputor> createRecomputor() override {
    return ZaRxObjectImpl<ProbeRecomputor, ZaDimRecomputor>::createObject();
  }
};
ZaStaticRxObject<ProbePE> gProbe;
ZaStaticRxObject<ZaDbRotatedDimRecomputePEImpl> gPE;

/// Sets the probe up for one build and resets it when the scope ends.
struct ProbeScope {
  ProbeScope(int lines, bool fail = false) { gLines = lines, gFail = fail, gSeen = Seen(); }
  ~ProbeScope() { gLines = -1, gFail = false; }
};

struct Entry {
  ZaDbObjectId id;
  double y;  // start point's y of a line, -1 for other entities
};

std::vector<Entry> entriesOf(const ZaDbObjectId& blockId) {
  std::vector<Entry> out;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForRead).get());
  if (!block) return out;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbLine> l = ZaDbLine::cast(it->entity().get());
    out.push_back({it->objectId(), l ? l->startPoint().y : -1.0});
  }
  return out;
}

// Catches new entities that take fresh ids instead of the old ones in
// order, surplus new ones not appended after them, surplus old ones left
// in the block (or deleted instead of erased), and new entities placed out
// of their build order. The block first holds 5 lines.
TEST(ZaDbDimRecomputeBlock, OldIdsHandedOverInOrder) {
  const struct {
    int lines;
    std::size_t reused, erased;
  } rows[] = {{7, 5, 0}, {3, 3, 2}, {5, 5, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.lines);
    BlockRuntime rt;
    ZaSmartPtr<ZaDbRotatedDimension> dim = rt.addDimension();
    {
      ProbeScope probe(5);
      gProbe.recomputeDimBlock(dim.get(), nullptr);
    }
    const ZaDbObjectId blockId = dim->dimBlockId();
    const std::vector<Entry> before = entriesOf(blockId);
    ASSERT_EQ(before.size(), 5u);
    {
      ProbeScope probe(row.lines);
      gProbe.recomputeDimBlock(dim.get(), nullptr);
    }
    EXPECT_EQ(dim->dimBlockId(), blockId);
    const std::vector<Entry> after = entriesOf(blockId);
    ASSERT_EQ(after.size(), std::size_t(row.lines));
    for (std::size_t i = 0; i < after.size(); ++i) {
      EXPECT_DOUBLE_EQ(after[i].y, double(i)) << i;
      if (i < row.reused) EXPECT_EQ(after[i].id, before[i].id) << i;
      else EXPECT_TRUE(after[i].id != before[0].id && after[i].id != before[4].id) << i;
    }
    for (std::size_t i = row.reused; i < before.size(); ++i) EXPECT_TRUE(before[i].id.isErased()) << i;
  }
}

// Catches a ZaError of the build that reaches the caller, or that still
// empties or replaces the block: its entities and ids stay.
TEST(ZaDbDimRecomputeBlock, FailingBuildKeepsTheBlock) {
  BlockRuntime rt;
  ZaSmartPtr<ZaDbRotatedDimension> dim = rt.addDimension();
  {
    ProbeScope probe(4);
    gProbe.recomputeDimBlock(dim.get(), nullptr);
  }
  const std::vector<Entry> before = entriesOf(dim->dimBlockId());
  ProbeScope probe(2, true);
  EXPECT_NO_THROW(gProbe.recomputeDimBlock(dim.get(), nullptr));
  const std::vector<Entry> after = entriesOf(dim->dimBlockId());
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].id, before[i].id) << i;
}

/// The data of one annotation scale, its scale given here instead of by
/// a scale object of the drawing.
class ScaleData : public ZaDbAlignedDimensionObjectContextData {
 public:
  double scale = 1.0;
  ZaResult result = eOk;
  ZaResult getScale(double& s) const override {
    s = scale;
    return result;
  }
};

// Catches a context variable taken without its override bit (or ignored
// with it), a DIMSCALE not of 1 over the annotation scale, a scale of 0
// or one the context cannot give that is used anyway, and an effective
// DIMSCALE of 0 not built as 1. The style has DIMTOFL, DIMSOXD, DIMTIX
// off, DIMATFIT 3, DIMTMOVE 0 and the DIMSCALE of the row; the context
// the opposite values.
TEST(ZaDbDimRecomputeBlock, ScaleOverridesAndItsDimscale) {
  using C = ZaDbDimensionObjectContextData;
  const struct {
    const char* name;
    int bits;
    double styleScale, scale;
    ZaResult scaleResult;
    Seen expected;
  } rows[] = {
      {"no bits", 0, 1, 0.02, eOk, {false, false, false, 3, 0, 50}},
      {"DIMATFIT and DIMTMOVE", 4 | 16, 1, 0.02, eOk, {false, false, false, 1, 2, 50}},
      {"all five", 1 | 2 | 4 | 8 | 16, 1, 0.5, eOk, {true, true, true, 1, 2, 2}},
      {"scale 0 keeps DIMSCALE", 0, 4, 0, eOk, {false, false, false, 3, 0, 4}},
      {"no scale keeps DIMSCALE", 0, 4, 0.25, eNullObjectPointer, {false, false, false, 3, 0, 4}},
      {"DIMSCALE 0 builds as 1", 0, 0, 0, eOk, {false, false, false, 3, 0, 1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    BlockRuntime rt;
    ZaSmartPtr<ZaDbRotatedDimension> dim = rt.looseDimension();
    ZaDbDimVarValue v;
    v.d = row.styleScale;
    ASSERT_EQ(dim->setDimVarOverride(40, v), eOk);
    v.i = 0;
    ASSERT_EQ(dim->setDimVarOverride(172, v), eOk);  // DIMTOFL
    v.i = 3;
    ASSERT_EQ(dim->setDimVarOverride(289, v), eOk);  // DIMATFIT
    v.i = 0;
    ASSERT_EQ(dim->setDimVarOverride(279, v), eOk);  // DIMTMOVE
    ZaSmartPtr<ScaleData> data(new ScaleData, kZaRxObjAttach);
    data->scale = row.scale, data->result = row.scaleResult;
    data->setDimtofl(true);
    data->setDimsoxd(true);
    data->setDimtix(true);
    data->setDimatfit(1);
    data->setDimtmove(2);
    for (C::OverrideCode code : {C::kDimtofl, C::kDimsoxd, C::kDimatfit, C::kDimtix, C::kDimtmove})
      data->setOverride(code, (row.bits & code) != 0);
    ProbeScope probe(1);
    gProbe.recomputeDimBlock(dim.get(), data.get());
    EXPECT_EQ(gSeen.dimtofl, row.expected.dimtofl);
    EXPECT_EQ(gSeen.dimsoxd, row.expected.dimsoxd);
    EXPECT_EQ(gSeen.dimtix, row.expected.dimtix);
    EXPECT_EQ(gSeen.dimatfit, row.expected.dimatfit);
    EXPECT_EQ(gSeen.dimtmove, row.expected.dimtmove);
    EXPECT_DOUBLE_EQ(gSeen.dimscale, row.expected.dimscale);
  }
}

// Catches the block of a scale written into the dimension's own block, a
// block of a dimension outside a drawing added to a block table, the block
// of a drawing's dimension not added to its block table as an anonymous
// block, a scale's block replaced on every recompute, and a shared one
// refilled.
TEST(ZaDbDimRecomputeBlock, EachScaleGetsItsOwnBlock) {
  BlockRuntime rt;
  ZaSmartPtr<ZaDbRotatedDimension> loose = rt.looseDimension(false);
  ASSERT_EQ(loose->database(), nullptr);
  ZaSmartPtr<ScaleData> looseData(new ScaleData, kZaRxObjAttach);
  {
    ProbeScope probe(2);
    gProbe.recomputeDimBlock(loose.get(), looseData.get());
  }
  ZaSmartPtr<ZaDbBlockTableRecord> held = looseData->getNDBRDimBlock();
  ASSERT_TRUE(held);
  EXPECT_TRUE(held->objectId().isNull());
  EXPECT_TRUE(looseData->blockIndex().isNull());
  EXPECT_STREQ(held->getName().c_str(), ZaDbFileLiterals::kDimBlockPrefix);

  ZaSmartPtr<ZaDbRotatedDimension> dim = rt.addDimension();
  {
    ProbeScope probe(2);
    gProbe.recomputeDimBlock(dim.get(), nullptr);
  }
  const ZaDbObjectId own = dim->dimBlockId();
  ZaSmartPtr<ScaleData> data(new ScaleData, kZaRxObjAttach);
  {
    ProbeScope probe(3);
    gProbe.recomputeDimBlock(dim.get(), data.get());
  }
  ASSERT_FALSE(data->blockIndex().isNull());
  EXPECT_NE(data->blockIndex(), own);
  EXPECT_EQ(entriesOf(data->blockIndex()).size(), 3u);
  EXPECT_EQ(entriesOf(own).size(), 2u);
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(data->blockIndex().openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(block);
  EXPECT_EQ(block->ownerId(), rt.db->getBlockTableId());
  EXPECT_TRUE(block->isAnonymous());
  block = nullptr;

  // The next recompute of the scale fills its block again, handing the ids
  // over; a dimension that no longer holds its block alone (a copy that
  // shares it) gets a new one instead.
  const ZaDbObjectId scaleBlock = data->blockIndex();
  const std::vector<Entry> before = entriesOf(scaleBlock);
  {
    ProbeScope probe(3);
    gProbe.recomputeDimBlock(dim.get(), data.get());
  }
  EXPECT_EQ(data->blockIndex(), scaleBlock);
  const std::vector<Entry> after = entriesOf(scaleBlock);
  ASSERT_EQ(after.size(), 3u);
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].id, before[i].id) << i;
  dim->dimImpl()->m_singleBlockReference = false;
  {
    ProbeScope probe(3);
    gProbe.recomputeDimBlock(dim.get(), data.get());
  }
  EXPECT_NE(data->blockIndex(), scaleBlock);
  EXPECT_EQ(entriesOf(data->blockIndex()).size(), 3u);
}

/// Break data on the dimension with one reference of `type` (a static
/// two-point one cuts line `lineIndex` between `p1` and `p2`).
void addBreakData(ZaDbDatabase* db, ZaDbDimension* dim, ZaDbBreakPointRef::BreakPointType type, int lineIndex,
                  const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  dim->createExtensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dim->extensionDictionary().openObject(ZaDb::kForWrite).get());
  ASSERT_TRUE(dict);
  ZaSmartPtr<ZaDbBreakData> data(new ZaDbBreakData, kZaRxObjAttach);
  data->setDimObjId(dim->objectId());
  ZaSmartPtr<ZaDbBreakPointRef> ref(new ZaDbBreakPointRef, kZaRxObjAttach);
  ref->setPointType(type);
  ref->setLineIndex(lineIndex);
  ref->setBreakPoint(p1);
  ref->setBreakPoint2(p2);
  data->addBreakPointRef(ref.get());
  db->addZaDbObject(data.get(), dict->objectId());
  dict->setAt(ZaDbFileLiterals::kBreakDataDictKey, data.get());
}

struct IndexedLines {
  std::size_t lines = 0, indexed = 0, onFirstExtLine = 0;
};

/// The block's lines, those still carrying a line index, and the pieces
/// on the first extension line (x = 0).
IndexedLines indexedLines(ZaDbDimension* dim) {
  IndexedLines out;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(dim->dimBlockId().openObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = it->entity();
    if (dimLineIndex(e.get()) >= 0) ++out.indexed;
    ZaSmartPtr<ZaDbLine> l = ZaDbLine::cast(e.get());
    if (!l) continue;
    ++out.lines;
    if (std::fabs(l->startPoint().x) < 1e-9 && std::fabs(l->endPoint().x) < 1e-9) ++out.onFirstExtLine;
  }
  return out;
}

// Catches a static two-point break that misses its extension line, a line
// index left on the block's entities after the break run (or written with
// no static two-point break), and a line index taken away when breaks are
// switched off. The break cuts extension line 1 (index 0) between heights
// 2 and 3.
TEST(ZaDbDimRecomputeBlock, LineIndexOnlyForTheBreakRun) {
  const struct {
    const char* name;
    ZaDbBreakPointRef::BreakPointType type;
    bool breaksOn;
    std::size_t pieces;
    bool indexed;
  } rows[] = {
      {"static two-point", ZaDbBreakPointRef::kStatic2Point, true, 2, false},
      {"static two-point, breaks off", ZaDbBreakPointRef::kStatic2Point, false, 1, true},
      {"crossing object only", ZaDbBreakPointRef::kDynamic, true, 1, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    BlockRuntime rt;
    ZaSmartPtr<ZaDbRotatedDimension> dim = rt.addDimension();
    addBreakData(rt.db.get(), dim.get(), row.type, 0, ZaGePoint3d(0, 2, 0), ZaGePoint3d(0, 3, 0));
    zadbSetEnableDimensionBreak(row.breaksOn);
    gPE.recomputeDimBlock(dim.get(), nullptr);
    zadbSetEnableDimensionBreak(true);
    const IndexedLines got = indexedLines(dim.get());
    EXPECT_EQ(got.onFirstExtLine, row.pieces);
    if (row.indexed) EXPECT_GE(got.indexed, 2u);
    else EXPECT_EQ(got.indexed, 0u);
  }
}

/// The "TEXT" field of the first MText of the dimension's block, or null.
ZaSmartPtr<ZaDbField> blockTextField(ZaDbDimension* dim) {
  ZaSmartPtr<ZaDbMText> text;
  ZaSmartPtr<ZaDbBlockTableRecord> block = dim->dimBlock(ZaDb::kForRead);
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !text && !it->done(); it->step())
    text = ZaDbMText::cast(it->entity().get());
  if (!text) return {};
  return ZaDbField::cast(text->getField(ZaString(L"TEXT"), ZaDb::kForRead).get());
}

// Catches a "TEXT" field not carried onto the rebuilt text, its code not
// formatted with the measurement in place of "<>", the dimension's own
// field changed, and a dimension with fields but no "TEXT" field that
// loses its block.
TEST(ZaDbDimRecomputeBlock, TextFieldCarriedOntoTheNewText) {
  BlockRuntime rt;
  ZaSmartPtr<ZaDbRotatedDimension> dim = rt.addDimension();
  ZaSmartPtr<ZaDbField> field(new ZaDbField(ZaString(L"L=<>")), kZaRxObjAttach);
  dim->setField(ZaString(L"TEXT"), field.get());
  ASSERT_TRUE(dim->hasFields());
  gPE.recomputeDimBlock(dim.get(), nullptr);
  ZaSmartPtr<ZaDbField> copy = blockTextField(dim.get());
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->objectId(), field->objectId());
  EXPECT_STREQ(copy->getFieldCode(0).c_str(), L"L=10");
  EXPECT_STREQ(field->getFieldCode(0).c_str(), L"L=<>");

  ZaSmartPtr<ZaDbRotatedDimension> other = rt.addDimension();
  ZaSmartPtr<ZaDbField> notText(new ZaDbField(ZaString(L"X")), kZaRxObjAttach);
  other->setField(ZaString(L"NOTE"), notText.get());
  ASSERT_TRUE(other->hasFields());
  EXPECT_NO_THROW(gPE.recomputeDimBlock(other.get(), nullptr));
  EXPECT_GT(entriesOf(other->dimBlockId()).size(), 3u);
}

/// A field with `code` whose value shows as `value`.
ZaSmartPtr<ZaDbField> shownField(const wchar_t* code, const wchar_t* value) {
  ZaSmartPtr<ZaDbField> f(new ZaDbField(ZaString(code)), kZaRxObjAttach);
  f->fieldImpl()->valueText = ZaString(value);
  return f;
}

/// The stored code (children not put in) and value of `field` and of its
/// children, depth first, as "code=value" with each child list in brackets.
std::wstring fieldTree(const ZaDbFieldPtr& field) {
  std::wstring out = std::wstring(field->fieldImpl()->fieldCode.c_str()) + L"=" + field->getValue().c_str();
  if (field->childCount() == 0) return out;
  out += L"[";
  for (int i = 0; i < field->childCount(); ++i) {
    ZaDbFieldPtr child = field->getChild(unsigned(i), ZaDb::kForRead);
    out += (i ? L"," : L"") + (child ? fieldTree(child) : std::wstring(L"null"));
  }
  return out + L"]";
}

// Catches children of the "TEXT" field lost on the rebuilt text (setting
// the copy's code drops the children it holds), children shared with the
// dimension's field instead of cloned, a nested child left behind, and a
// second recompute, which reuses the text, doubling the children.
TEST(ZaDbDimRecomputeBlock, TextFieldChildrenCopied) {
  BlockRuntime rt;
  ZaSmartPtr<ZaDbRotatedDimension> dim = rt.addDimension();
  ZaSmartPtr<ZaDbField> field = shownField(L"<> %<\\_FldIdx 0>% %<\\_FldIdx 1>%", L"");
  ZaSmartPtr<ZaDbField> date = shownField(L"\\AcVar Date", L"1.1.2026");
  ZaSmartPtr<ZaDbField> name = shownField(L"\\AcVar Filename", L"a.dwg");
  name->setField(ZaString(), shownField(L"\\AcVar Login", L"me").get());
  field->setField(ZaString(), date.get());
  field->setField(ZaString(), name.get());
  ASSERT_EQ(field->setInObject(dim.get(), ZaString(L"TEXT")), eOk);
  const std::wstring children = L"[\\AcVar Date=1.1.2026,\\AcVar Filename=a.dwg[\\AcVar Login=me]]";
  ASSERT_EQ(fieldTree(field), L"<> %<\\_FldIdx 0>% %<\\_FldIdx 1>%=" + children);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    gPE.recomputeDimBlock(dim.get(), nullptr);
    ZaSmartPtr<ZaDbField> copy = blockTextField(dim.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(fieldTree(copy), L"10 %<\\_FldIdx 0>% %<\\_FldIdx 1>%=" + children);
    ASSERT_EQ(copy->childCount(), 2);
    EXPECT_NE(copy->getChild(0, ZaDb::kForRead)->objectId(), date->objectId());
    EXPECT_NE(copy->getChild(1, ZaDb::kForRead)->objectId(), name->objectId());
  }
  EXPECT_EQ(fieldTree(field), L"<> %<\\_FldIdx 0>% %<\\_FldIdx 1>%=" + children);
}
}  // namespace zatest_ZaDbDimRecomputeBlockTest

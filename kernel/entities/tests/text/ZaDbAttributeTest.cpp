// The attribute: flags, its fields in DWG and DXF after the text's, and
// drawing of invisible attributes.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "entities/text/ZaDbAttributeUtils.h"
#include "entities/curves/ZaDbLine.h"
#include "database/entity/ZaDbBlockReference.h"
#include "entities/text/ZaDbMText.h"
#include "database/object/ZaResBuf.h"
#include "runtime/gi/GiWrappers.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/gicontext/ZaGiDefaultContext.h"

namespace zatest_ZaDbAttributeTest {
// Checks attributes and attribute definitions by filing, measuring and drawing them. The fixture
// comes first in each test, because the entities made after it rely on its class registrations
// and, in the later tests, on its database. Filing tests write a filled-in entity, read it into a
// new one and compare the fields. Drawing tests count the geometry lines a recorder collected and
// take a false result of worldDraw as the request for a viewport pass. Where an entity lives in a
// block, it is appended, let go and opened again by its id.
struct AttributeFixture : CurveFixture {
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbAttribute> attribute;
};

/// A drawing context of one database.
class DbContext : public ZaGiDefaultContext {
 public:
  // Not owned. The test points it at the fixture's database, which is declared before the context
  // and so outlives it.
  ZaDbDatabase* db = nullptr;
  ZaRxObject* database() const override { return db; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return {}; }
  std::uint32_t paletteBackground() const override { return 0; }
  void setPlotGeneration(bool) override {}
  void setPaletteBackground(std::uint32_t) override {}
};
/// The recorder's world draw with that context.
class DbWorldDraw : public ZaGiWrapperWorldDraw<ZaGiWorldDraw> {
 public:
  // Not owned either, and null until the test sets it; it has to be set before the draw, since
  // context() hands it out as it stands.
  ZaGiContext* ctx = nullptr;
  ZaGiContext* context() const override { return ctx; }
};

ZaSmartPtr<ZaDbAttribute> sample() {
  auto a = makeEnt<ZaDbAttribute>();
  a->setTextString(L"42");
  a->setHeight(2);
  a->setTag(L"PART");
  a->setFieldLength(7);
  a->setLockPositionInBlock(true);
  a->setVerticalMode(ZaDb::kTextTop);
  // The argument is 0xFF. The low four bits turn on the four flags, and the high four are there to
  // show that they do not come back: assembling gives 0x0F again. The lock was set just before and
  // has to survive this call.
  ZaDbAttributeImpl::getImpl(a.get())->disassembleFlags(0x0F | 0xF0);
  return a;
}

TEST(ZaDbAttribute, FlagsAssembleWithoutTheLock) {
  AttributeFixture f;
  auto a = sample();
  EXPECT_TRUE(a->isInvisible() && a->isConstant() && a->isVerifiable() && a->isPreset());
  EXPECT_TRUE(a->lockPositionInBlock());
  // The lock is on at this point, yet it adds no bit to the result.
  EXPECT_EQ(ZaDbAttributeImpl::getImpl(a.get())->assembleFlags(), 0x0F);
  a->setInvisible(false);
  // Invisible is bit 1, so clearing it takes 0x0F to 0x0E and leaves the other three flags alone.
  EXPECT_EQ(ZaDbAttributeImpl::getImpl(a.get())->assembleFlags(), 0x0E);
}

TEST(ZaDbAttribute, DwgRoundTrip) {
  AttributeFixture f;
  auto a = sample();
  // The first two versions precede R2007 and the last three do not, so the loop covers both
  // outcomes for the lock.
  for (ZaDb::DwgVersion v : {ZaDb::kDHL_1012, ZaDb::kDHL_1015, ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(v));
    // A new attribute for each version, so that a field the filer leaves out shows its default and
    // not the value read in the round before.
    auto back = makeEnt<ZaDbAttribute>();
    streamRoundTrip(a.get(), back.get(), v);
    EXPECT_EQ(back->tag(), ZaString(L"PART"));
    EXPECT_EQ(back->textString(), ZaString(L"42"));
    EXPECT_EQ(back->fieldLength(), 7);
    EXPECT_TRUE(back->isPreset());
    EXPECT_EQ(back->lockPositionInBlock(), int(v) > 25);  // filed from R2007 on
    EXPECT_EQ(back->verticalMode(), ZaDb::kTextTop);
  }
}

TEST(ZaDbAttribute, DxfForms) {
  AttributeFixture f;
  auto a = sample();
  TestController ctrl;
  // 1021 is the R2007 format, the first one for which the DWG test above expects the lock to be
  // kept.
  ctrl.version = ZaDb::kDHL_1021;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(a->dxfOutFields(&out), eOk);
  // The filer keeps its default type here. The definition's test further down sets kBagFiler and
  // does find group 73.
  EXPECT_EQ(groupOf(out, 73), nullptr);  // the field length goes to lists only
  // The same filer is now read back, so it must return to its first group. The field length is not
  // compared afterwards, because it was never written.
  rewind(out);
  auto back = makeEnt<ZaDbAttribute>();
  ASSERT_EQ(back->dxfInFields(&out), eOk);
  EXPECT_EQ(back->tag(), ZaString(L"PART"));
  EXPECT_EQ(back->verticalMode(), ZaDb::kTextTop);
  EXPECT_TRUE(back->lockPositionInBlock());
  EXPECT_TRUE(back->isVerifiable());

  // R12: group 73 is the field length and 74 the vertical mode.
  TestDxfFiler r12;
  r12.type = ZaDb::kBagFiler;
  r12.add(10).setPoint3d(ZaGePoint3d(1, 2, 0));
  r12.add(40).setDouble(1.5);
  r12.add(1).setString(L"v");
  r12.add(2).setString(L"T");
  // Value 1 has just the invisible bit set, which is what isInvisible() is checked for below.
  r12.add(70).setInt16(1);
  r12.add(73).setInt16(12);
  r12.add(74).setInt16(2);
  auto old = makeEnt<ZaDbAttribute>();
  // Turned on beforehand so that the R12 read has to clear it; on a new attribute the check for
  // false could pass without the read doing anything.
  old->setLockPositionInBlock(true);
  ASSERT_EQ(old->dxfInFields_R12(&r12), eOk);
  EXPECT_EQ(old->tag(), ZaString(L"T"));
  EXPECT_EQ(old->fieldLength(), 12);
  EXPECT_EQ(old->verticalMode(), ZaDb::kTextVertMid);
  EXPECT_TRUE(old->isInvisible());
  EXPECT_FALSE(old->lockPositionInBlock());
}

// Without a drawing database ATTMODE reads 1: invisible attributes are
// hidden, the others drawn as text.
TEST(ZaDbAttribute, InvisibleHiddenUnderDefaultAttmode) {
  AttributeFixture f;
  auto a = makeEnt<ZaDbAttribute>();
  a->setTextString(L"v");
  a->setHeight(1);
  for (bool invisible : {false, true}) {
    SCOPED_TRACE(invisible);
    a->setInvisible(invisible);
    // The recorder is new in each round, so the count belongs to one draw. The attribute is kept,
    // which also shows that a change of visibility takes effect on an entity already drawn.
    GiDrawRecorder rec;
    // True in both rounds: a hidden attribute counts as finished and asks for no viewport pass.
    EXPECT_TRUE(a->worldDraw(&rec.worldDraw()));
    EXPECT_EQ(rec.geometryLines().size(), invisible ? 0u : 1u);
  }
}

TEST(ZaDbAttributeDefinition, FilingAndTagShown) {
  AttributeFixture f;
  ScopedRxClass<ZaDbAttributeDefinition> attdef;
  auto d = makeEnt<ZaDbAttributeDefinition>();
  d->setTag(L"PART");
  d->setPrompt(L"Part number?");
  d->setTextString(L"0");
  d->setHeight(1);
  d->setFieldLength(3);
  d->setPreset(true);
  d->setLockPositionInBlock(true);
  // 1015 lies before the lock is filed, the other two after it.
  for (ZaDb::DwgVersion v : {ZaDb::kDHL_1015, ZaDb::kDHL_1024, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(v));
    auto back = makeEnt<ZaDbAttributeDefinition>();
    streamRoundTrip(d.get(), back.get(), v);
    EXPECT_EQ(back->prompt(), ZaString(L"Part number?"));
    EXPECT_EQ(back->tag(), ZaString(L"PART"));
    EXPECT_EQ(back->fieldLength(), 3);
    EXPECT_TRUE(back->isPreset());
    EXPECT_EQ(back->lockPositionInBlock(), int(v) > 25);
  }
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1021;
  TestDxfFiler bag;
  // As a list filer it makes the definition write group 73, so the field length of 3 can be read
  // back below.
  bag.type = ZaDb::kBagFiler;
  bag.ctrl = &ctrl;
  ASSERT_EQ(d->dxfOutFields(&bag), eOk);
  ASSERT_NE(groupOf(bag, 73), nullptr);
  rewind(bag);
  auto back = makeEnt<ZaDbAttributeDefinition>();
  ASSERT_EQ(back->dxfInFields(&bag), eOk);
  EXPECT_EQ(back->prompt(), ZaString(L"Part number?"));
  EXPECT_EQ(back->fieldLength(), 3);
  EXPECT_TRUE(back->lockPositionInBlock());

  // Outside a database the definition shows its tag.
  GiDrawRecorder rec;
  d->worldDraw(&rec.worldDraw());
  // Must hold before the first line is indexed.
  ASSERT_EQ(rec.geometryLines().size(), 1u);
  // The quotes are part of the recorded line, so the whole drawn string has to be the tag; the
  // default text would appear as "0".
  EXPECT_NE(rec.geometryLines()[0].find("\"PART\""), std::string::npos);
}

// A definition outside a block (loose, or directly in model or paper space)
// is measured and aligned by its tag, one in a block by its default text.
TEST(ZaDbAttributeDefinition, MeasuredByTagOutsideBlocks) {
  AttributeFixture f;
  ScopedRxClass<ZaDbAttributeDefinition> attdef;
  // Returns a bare pointer that the caller must hand on: the loose one is attached to a smart
  // pointer without an extra reference, the others go to the database's append.
  auto make = [] {
    auto* d = new ZaDbAttributeDefinition;
    d->setTag(L"T");
    d->setTextString(L"default");
    return d;
  };
  // Reads the string through the implementation, since textString() is the stored default text and
  // would not show which string is measured.
  auto measured = [](const ZaDbAttributeDefinition* d) { return ZaString(ZaDbTextImpl::getImpl(d)->getString()); };
  ZaSmartPtr<ZaDbAttributeDefinition> loose(make(), kZaRxObjAttach);
  EXPECT_EQ(measured(loose.get()), ZaString(L"T"));
  for (const ZaDbObjectId& space : {f.db->modelSpaceId(), f.db->paperSpaceId()}) {
    ZaSmartPtr<ZaDbAttributeDefinition> spaced = f.write<ZaDbAttributeDefinition>(f.db->append(space, make()));
    EXPECT_EQ(measured(spaced.get()), ZaString(L"T"));
  }
  // From the inside out: the block is made, the definition appended to it, and the returned id
  // opened. The same object as before now gives "default", because its owner is an ordinary block.
  ZaSmartPtr<ZaDbAttributeDefinition> inBlock = f.write<ZaDbAttributeDefinition>(f.db->append(f.db->addBlock(L"B"), make()));
  EXPECT_EQ(measured(inBlock.get()), ZaString(L"default"));
}

// ATTMODE 0 hides every attribute, 1 the invisible ones, 2 none.
TEST(ZaDbAttribute, DrawingByAttmode) {
  AttributeFixture f;
  ZaStaticRxObject<DbContext> ctx;
  ctx.db = f.db.get();
  // The rows pair each of the three modes with a visible and an invisible attribute. Mode 1 is the
  // one where the flag decides.
  struct Row {
    std::int16_t mode;
    bool invisible;
    bool drawn;
  } rows[] = {{0, false, false}, {0, true, false}, {1, false, true}, {1, true, false}, {2, false, true}, {2, true, true}};
  for (const Row& row : rows) {
    // Mode and flag share one number in the trace: mode 2 with an invisible attribute prints 21.
    SCOPED_TRACE(row.mode * 10 + row.invisible);
    // The attribute is never appended to this database, so the mode can reach it only through the
    // draw's context.
    ZaDbDatabaseImpl::getImpl(f.db.get())->setATTMODE(row.mode);
    auto a = makeEnt<ZaDbAttribute>();
    a->setTextString(L"v");
    a->setHeight(1);
    a->setInvisible(row.invisible);
    GiDrawRecorder rec;
    ZaStaticRxObject<DbWorldDraw> wd;
    // Geometry goes on to the recorder, while context() answers with the one that knows the
    // database.
    wd.setDraw(&rec.worldDraw());
    wd.ctx = &ctx;
    // Hidden or drawn, the world pass finishes the attribute; the difference lies in the line
    // count alone.
    EXPECT_TRUE(a->worldDraw(&wd));
    EXPECT_EQ(rec.geometryLines().size(), row.drawn ? 1u : 0u);
  }
}

/// Marks `block` annotative by its extended data.
void makeBlockAnnotative(EntityTestDb& db, const ZaDbObjectId& block) {
  // The application name is registered before extended data that starts with it is attached to the
  // block.
  db.addRegApp(L"AcadAnnotative");
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(L"AcadAnnotative");
  ZaSmartPtr<ZaResBuf> last = head;
  // After the 1001 head the chain reads: the string AnnotativeData, an opening brace, 1, 1, a
  // closing brace. For code 1002 the value chooses the brace, for 1070 it is the number stored,
  // and for 1000 it is not used.
  const std::pair<int, int> groups[] = {{1000, 0}, {1002, 1}, {1070, 1}, {1070, 1}, {1002, 0}};
  for (const auto& [code, value] : groups) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (code == 1002) rb->setString(value ? L"{" : L"}");
    else if (code == 1000) rb->setString(L"AnnotativeData");
    else rb->setInt16(std::int16_t(value));
    // Links the new buffer behind the current end and then makes it the end; head stays on the
    // first buffer, which is what setXData needs.
    last->setNext(rb.get());
    last = rb;
  }
  block.safeOpenObject(ZaDb::kForWrite)->setXData(head.get());
}

// Catches an attribute of an annotative block reference drawn in the
// world pass (it would show once for every viewport scale besides), and a
// multiline one that then draws nothing in the viewport pass for want of
// scale data of its own.
TEST(ZaDbAttribute, AnnotativeBlockReferenceDrawsItsAttributesPerViewport) {
  AttributeFixture f;
  ScopedRxClass<ZaDbMText> mtext;
  const ZaDbObjectId plain = f.db->addBlock(L"P");
  const ZaDbObjectId annotative = f.db->addBlock(L"A");
  makeBlockAnnotative(*f.db, annotative);
  const struct {
    const char* name;
    bool annotative, multiline;
  } rows[] = {{"plain block", false, false}, {"annotative block", true, false}, {"annotative, multiline", true, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbBlockReference> ref = makeEnt<ZaDbBlockReference>();
    ref->setBlockTableRecord(row.annotative ? annotative : plain);
    // detach() gives the reference over to the database, so from here on it is reached by refId.
    const ZaDbObjectId refId = f.db->append(f.db->modelSpaceId(), ref.detach());
    auto a = makeEnt<ZaDbAttribute>();
    a->setTextString(L"v");
    a->setHeight(1);
    if (row.multiline) a->convertIntoMTextAttribute(true);
    const ZaDbObjectId id = f.write<ZaDbBlockReference>(refId)->appendAttribute(a.get());
    // Lets go of the newly appended attribute before it is opened for reading by its id.
    a = nullptr;
    ZaSmartPtr<ZaDbAttribute> attr = f.read<ZaDbAttribute>(id);
    GiDrawRecorder world;
    // True for the plain block, whose attribute is finished in the world pass; false for both
    // annotative rows, which leave the drawing to the viewport pass.
    EXPECT_EQ(attr->worldDraw(&world.worldDraw()), !row.annotative);
    GiDrawRecorder both;
    both.drawTop(attr.get());
    // One line in all three rows: two would mean that both passes drew the text, none that neither
    // did.
    EXPECT_EQ(both.geometryLines().size(), 1u);
  }
}

// Catches the mark a block reference sets around each attribute it draws
// per viewport being ignored or left behind: while set, even an attribute
// of a plain block asks for the viewport pass; after the reference drew,
// it is cleared.
TEST(ZaDbAttribute, EffectivelyAnnotativeWhileItsReferenceDrawsPerViewport) {
  AttributeFixture f;
  const ZaDbObjectId annotative = f.db->addBlock(L"A");
  makeBlockAnnotative(*f.db, annotative);
  const ZaDbObjectId plain = f.db->addBlock(L"P");
  for (const ZaDbObjectId& block : {plain, annotative}) {
    ZaSmartPtr<ZaDbBlockReference> ref = makeEnt<ZaDbBlockReference>();
    ref->setBlockTableRecord(block);
    const ZaDbObjectId refId = f.db->append(f.db->modelSpaceId(), ref.detach());
    auto a = makeEnt<ZaDbAttribute>();
    a->setTextString(L"v");
    a->setHeight(1);
    const ZaDbObjectId id = f.write<ZaDbBlockReference>(refId)->appendAttribute(a.get());
    a = nullptr;
    GiDrawRecorder both;
    // Draws the reference, not the attribute, so that the reference's own handling of the mark
    // runs.
    both.drawTop(f.read<ZaDbBlockReference>(refId).get());
    ZaSmartPtr<ZaDbAttribute> attr = f.read<ZaDbAttribute>(id);
    auto* impl = ZaDbAttributeImpl::getImpl(attr.get());
    EXPECT_FALSE(impl->isEffectivelyAnnotative());
    // In an annotative block the attribute asks for the viewport pass with or without the mark, so
    // only the plain one can show what the mark does.
    if (block != plain) continue;
    impl->setEffectivelyAnnotative(true);
    GiDrawRecorder marked;
    EXPECT_FALSE(attr->worldDraw(&marked.worldDraw()));
    // Clearing the mark restores the plain behaviour, so the false result above came from the mark
    // and not from the block.
    impl->setEffectivelyAnnotative(false);
    GiDrawRecorder unmarked;
    EXPECT_TRUE(attr->worldDraw(&unmarked.worldDraw()));
  }
}


// Catches a constant definition given an attribute, erased definitions or
// other entities taken, the block order lost, and attributes placed without
// the reference's transform.
TEST(ZaDbAttribute, AppendedFromTheBlocksVariableDefinitions) {
  AttributeFixture f;
  ScopedRxClass<ZaDbAttributeDefinition> definition;
  const ZaDbObjectId block = f.db->addBlock(L"TAGGED");
  // FIXED and GONE stand before and between the wanted ones, so taking either would change the
  // list of tags, as would a wrong order of FIRST and SECOND.
  const struct {
    const wchar_t* tag;
    bool constant, erased;
  } defs[] = {{L"FIXED", true, false}, {L"FIRST", false, false}, {L"GONE", false, true}, {L"SECOND", false, false}};
  for (const auto& row : defs) {
    auto d = makeEnt<ZaDbAttributeDefinition>();
    d->setTag(row.tag);
    d->setConstant(row.constant);
    d->setPosition(ZaGePoint3d(1, 0, 0));
    const ZaDbObjectId id = f.db->append(block, d.detach());
    // Erased after appending, so the block really has held it.
    if (row.erased) f.write<ZaDbAttributeDefinition>(id)->erase();
  }
  // An entity that is no definition, which must be passed over.
  f.db->append(block, makeEnt<ZaDbLine>().detach());
  ZaSmartPtr<ZaDbBlockReference> ref = makeEnt<ZaDbBlockReference>();
  ref->setBlockTableRecord(block);
  ref->setPosition(ZaGePoint3d(10, 20, 0));
  const ZaDbObjectId refId = f.db->append(f.db->modelSpaceId(), ref.detach());
  ZaDbUtils::appendAttributeToBlockRef(f.write<ZaDbBlockReference>(refId).get(), block);
  std::vector<std::wstring> tags;
  ZaSmartPtr<ZaDbObjectIterator> it = f.read<ZaDbBlockReference>(refId)->attributeIterator();
  for (; !it->done(); it->step()) {
    ZaSmartPtr<ZaDbAttribute> a = f.read<ZaDbAttribute>(it->objectId());
    tags.push_back(a->tag().c_str());
    // The definition sits at (1,0,0) and the reference at (10,20,0), which gives (11,20,0); an
    // attribute placed without the transform would stay at (1,0,0).
    EXPECT_EQ(a->position(), ZaGePoint3d(11, 20, 0));
  }
  EXPECT_EQ(tags, (std::vector<std::wstring>{L"FIRST", L"SECOND"}));

  // A block of constant definitions only adds nothing.
  const ZaDbObjectId constantOnly = f.db->addBlock(L"CONST");
  auto c = makeEnt<ZaDbAttributeDefinition>();
  c->setTag(L"C");
  c->setConstant(true);
  f.db->append(constantOnly, c.detach());
  ZaSmartPtr<ZaDbBlockReference> other = makeEnt<ZaDbBlockReference>();
  other->setBlockTableRecord(constantOnly);
  const ZaDbObjectId otherId = f.db->append(f.db->modelSpaceId(), other.detach());
  ZaDbUtils::appendAttributeToBlockRef(f.write<ZaDbBlockReference>(otherId).get(), constantOnly);
  // An iterator that is done from the start means the reference got no attribute.
  EXPECT_TRUE(f.read<ZaDbBlockReference>(otherId)->attributeIterator()->done());
}
}  // namespace zatest_ZaDbAttributeTest

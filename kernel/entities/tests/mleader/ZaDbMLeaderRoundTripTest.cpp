// Multileaders saved to older versions: the round-trip xrecord each
// version gets, the approximation of vertical attachment and its undoing,
// and the reader over damaged xrecords.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/RxObject.h"

namespace zatest_ZaDbMLeaderRoundTripTest {
namespace L = ZaDbFileLiterals;

// Sets up a database whose model space takes one text multileader, which the tests convert for an
// older version, inspect through its extension dictionary and load back. add() returns an id, so a
// test can convert the object, let go of it and open it again for reading. roundTripOf() turns the
// xrecord into strings that compare in one step, while item() and putRoundTrip() go the other way
// and plant hand-made chains for the reader. The class registrations are members, so they last as
// long as the fixture does.
struct RtFixture : CurveFixture {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbMLeader> mleader;
  ScopedRxClass<ZaDbMLeaderObjectContextData> data;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  // The database keeps a pointer to the host member, through which a test sets SAVEROUNDTRIP
  // before it saves.
  RtFixture() { ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&host); }
  // Members are destroyed before the base class that holds db. Dropping the database here lets it
  // go while the host and the registered classes still exist.
  ~RtFixture() { db = ZaSmartPtr<EntityTestDb>(); }

  /// A text multileader in model space: two leaders of one line each (the
  /// second with two), connected at (10,0,0) and (-10,0,0) with landings
  /// of 2 and 3.
  ZaDbObjectId add() {
    ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
    ZaDbMLeaderImpl* impl = m->mleaderImpl();
    ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
    c.m_textHeight = 2.0;
    c.m_landingGap = 0.5;
    c.m_contentBasePoint = ZaGePoint3d(12, 0, 0);
    // Pass 0 gives a leader at x = 10 with landing 2 and one line; pass 1 gives a leader at x =
    // -10 with landing 3, pointing the other way, and two lines. The unequal landings show whether
    // a value came back to the right leader.
    for (int i = 0; i < 2; ++i) {
      ML_LeaderRoot root;
      root.setLastLeaderPoint(ZaGePoint3d(i ? -10 : 10, 0, 0));
      root.m_doglegDirection = i ? -ZaGeVector3d::kXAxis : ZaGeVector3d::kXAxis;
      root.m_landingDistance = i ? 3.0 : 2.0;
      root.m_leaderIndex = i;
      // The bound j <= i yields one line for the first leader and two for the second. The vertices
      // end at y = -5, then -5 and -6.
      for (int j = 0; j <= i; ++j) {
        ML_Leader line;
        line.m_points.append(ZaGePoint3d(0, -5.0 - j, 0));
        line.m_leaderIndex = i;
        // Numbers the lines across both leaders: 0 for the first, then 1 + 0 = 1 and 1 + 1 = 2.
        // The xrecord items name a line by this number, not by its place within its leader.
        line.m_leaderLineIndex = i + j;
        root.m_leaderLines.append(line);
      }
      c.m_leaderRoots.append(root);
    }
    // The context creates and holds the content; the cast fits because text content was asked for.
    auto* text = static_cast<MLContent_Text*>(c.newContent(ZaDbMLeaderStyle::kMTextContent));
    text->m_text = L"NOTE";
    text->m_height = 2.0;
    text->m_width = 8.0;
    text->m_location = ZaGePoint3d(12.5, 1, 0);
    impl->m_contentType = ZaDbMLeaderStyle::kMTextContent;
    impl->m_doglegLength = 2.0;
    // detach() makes the smart pointer give up the object, so from here on it is reached through
    // the returned id.
    return db->append(db->modelSpaceId(), m.detach());
  }
  ZaDbMLeaderImpl* impl(const ZaSmartPtr<ZaDbMLeader>& m) { return m->mleaderImpl(); }
};

/// The xrecord's items as code:value texts; empty without one.
std::vector<std::string> roundTripOf(const ZaDbObject* object) {
  std::vector<std::string> out;
  // An object without an extension dictionary leaves dict null, and the lookup below is then
  // skipped.
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(
      object->extensionDictionary().isNull() ? nullptr : object->extensionDictionary().openObject().get());
  ZaSmartPtr<ZaDbXrecord> xrec =
      dict ? ZaDbXrecord::cast(dict->getAt(L::kRoundTripXrecord, ZaDb::kForRead).get()) : ZaSmartPtr<ZaDbXrecord>();
  // A missing dictionary and a missing xrecord both end here, so an empty result is how the tests
  // see that a load removed the record.
  if (!xrec) return out;
  for (ZaSmartPtr<ZaResBuf> rb = xrec->rbChain(object->database()); rb; rb = rb->next()) {
    std::string text = std::to_string(rb->restype()) + ":";
    const int code = rb->restype();
    if (code == 102) {
      // Narrows the name character by character, which suits the plain ASCII block names used
      // here.
      const std::wstring name = rb->getString().c_str();
      text += std::string(name.begin(), name.end());
    }
    else if (code == 40 || code == 41) text += std::to_string(rb->getDouble());
    else if (code == 91 || code == 92 || code == 93) text += std::to_string(rb->getInt32());
    else if (code == 295) text += rb->getBool() ? "1" : "0";
    else if (code >= 170 && code <= 175) text += std::to_string(rb->getInt16());
    else if (code >= 272 && code <= 274) text += std::to_string(rb->getInt16());
    out.push_back(text);
  }
  return out;
}

void putRoundTrip(ZaDbObject* object, ZaResBuf* chain) {
  // Takes the head of the chain; the items linked behind it go in with it.
  object->createXrecord(L::kRoundTripXrecord, ZaDb::kDrcIgnore)->setFromRbChain(chain, object->database());
}

// Appends an item and moves tail on to it, so successive calls build the chain in reading order.
// The caller has to keep the head itself, because tail no longer leads back to it.
ZaSmartPtr<ZaResBuf> item(ZaSmartPtr<ZaResBuf>& tail, int code) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  if (tail) tail->setNext(rb.get());
  tail = rb;
  return rb;
}

// Catches blocks written for versions that hold the values, blocks out of
// order or numbered over all lines, and a bare 2010 name left in.
TEST(ZaDbMLeaderRoundTrip, XrecordPerVersion) {
  const struct {
    const char* what;
    ZaDb::DwgVersion version;
    bool extend;
    bool overrides;
    std::vector<std::string> items;
  } rows[] = {
      {"R2018 keeps all in its record", ZaDb::kDHL_1032, true, true, {}},
      {"R2010 with extension", ZaDb::kDHL_1024, true, true, {"102:ACAD_ROUNDTRIP_2012_MLEADER", "295:1"}},
      {"R2010 without", ZaDb::kDHL_1024, false, false, {}},
      {"R2007 plain", ZaDb::kDHL_1021, false, false, {}},
      {"R2007 overridden lines 0 and 2",
       ZaDb::kDHL_1021,
       false,
       true,
       {"102:Leaderline0", "91:0", "171:30", "93:8", "102:Leaderline1", "91:2", "40:1.500000", "93:16"}},
      {"R2000 both",
       ZaDb::kDHL_1015,
       true,
       true,
       {"102:ACAD_ROUNDTRIP_2012_MLEADER", "295:1", "102:Leaderline0", "91:0", "171:30", "93:8", "102:Leaderline1",
        "91:2", "40:1.500000", "93:16"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // A fresh database for each row, since converting changes the object and may leave an xrecord
    // on it.
    RtFixture f;
    const ZaDbObjectId id = f.add();
    {
      ZaSmartPtr<ZaDbMLeader> m = f.write<ZaDbMLeader>(id);
      ZaDbMLeaderImpl* impl = f.impl(m);
      impl->m_extendLeaderToText = row.extend;
      if (row.overrides) {
        // The setters also raise the override bits, which come out under 93 as 8 for the line
        // weight and 16 for the arrow size.
        impl->m_defaultContext.m_leaderRoots[0].m_leaderLines[0].setLineWeight(30);
        impl->m_defaultContext.m_leaderRoots[1].m_leaderLines[1].setArrowSize(1.5);
      }
      // The multileader is released at the end of this block, before the check opens it again for
      // reading.
      m->convertForSave(row.version, ZaDb::kDwg);
    }
    EXPECT_EQ(roundTripOf(f.read<ZaDbMLeader>(id).get()), row.items);
  }
}

// Catches a 2010 block with converted values (the load would keep the
// approximation) and a load that leaves the xrecord or the dictionary.
TEST(ZaDbMLeaderRoundTrip, VerticalTextComesBackFromR2007) {
  RtFixture f;
  const ZaDbObjectId id = f.add();
  ZaGePoint3d basePoint;
  {
    ZaSmartPtr<ZaDbMLeader> m = f.write<ZaDbMLeader>(id);
    ZaDbMLeaderImpl* impl = f.impl(m);
    ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
    impl->m_textAttachmentDirection = ZaDbMLeaderStyle::kAttachmentVertical;
    for (ML_LeaderRoot& r : c.m_leaderRoots) r.m_attachmentDirection = ZaDbMLeaderStyle::kAttachmentVertical;
    // The value 1 differs from both types the approximation puts in, so finding 1 after the load
    // proves that it was restored.
    c.m_textLeftAttachmentType = c.m_textRightAttachmentType = 1;
    c.m_textTopAttachmentType = ZaDbMLeaderStyle::kAttachmentLinedCenter;
    c.m_textBottomAttachmentType = ZaDbMLeaderStyle::kAttachmentLinedCenter;
    // The first leader connects below the text, the second above it.
    c.m_leaderRoots[0].m_lastLeaderPoint = ZaGePoint3d(14, -10, 0);
    c.m_leaderRoots[1].m_lastLeaderPoint = ZaGePoint3d(14, 10, 0);
    // Kept from before the conversion, which moves the base point, to compare with after the load.
    basePoint = c.m_contentBasePoint;
    m->convertForSave(ZaDb::kDHL_1021, ZaDb::kDwg);
    // What the R2007 record holds: the approximation.
    EXPECT_EQ(c.m_leaderRoots[0].m_landingDistance, 0.0);
    // The landing of 2 is folded into the connection point along the +X direction: 14 + 2 = 16,
    // with nothing left as landing distance.
    EXPECT_EQ(c.m_leaderRoots[0].m_lastLeaderPoint, ZaGePoint3d(16, -10, 0));
    EXPECT_EQ(c.m_textLeftAttachmentType, ZaDbMLeaderStyle::kAttachmentBottomLine);
    EXPECT_EQ(c.m_textRightAttachmentType, ZaDbMLeaderStyle::kAttachmentTopOfTop);
    EXPECT_EQ(impl->m_doglegLength, 0.0);
    EXPECT_TRUE(impl->isOverride(ZaDbMLeader::kTextLeftAttachmentType));
    EXPECT_TRUE(impl->isOverride(ZaDbMLeader::kTextRightAttachmentType));
    // Half the 8 wide box and the landing gap of 0.5 to the left.
    EXPECT_TRUE(c.m_contentBasePoint.isEqualTo(ZaGePoint3d(7.5, 0, 0), ZaGeTol(1e-9)));
    // What an R2007 file gives back.
    impl->m_textAttachmentDirection = 0;
    // Clears what the older record cannot carry. The zero landings and the moved base point stay
    // as converted, so the load has to get the real values from the xrecord.
    for (ML_LeaderRoot& r : c.m_leaderRoots) r.m_attachmentDirection = 0;
    c.m_textTopAttachmentType = c.m_textBottomAttachmentType = ZaDbMLeaderStyle::kAttachmentCenter;
  }
  // Read before the load below, which removes the record.
  const std::vector<std::string> items = roundTripOf(f.read<ZaDbMLeader>(id).get());
  // Both blocks must hold the values from before the approximation: landings 2 and 3 under 40,
  // each after its leader's index in 91, and 41:2 although the object itself now says 0.
  const std::vector<std::string> expected = {
      "102:ROUNDTRIP_MLCONTEXT", "272:1", "174:1", "175:1", "273:10", "274:10", "91:0", "40:2.000000",
      "91:1", "40:3.000000", "102:ACAD_ROUNDTRIP_2010_MLEADER", "272:1", "173:1", "174:1", "41:2.000000",
      "273:10", "274:10"};
  EXPECT_EQ(items, expected);
  ZaSmartPtr<ZaDbMLeader> m = f.write<ZaDbMLeader>(id);
  ZaDbMLeaderImpl* impl = f.impl(m);
  impl->composeForLoad(m.get(), ZaDb::kDwg, ZaDb::kDHL_1021);
  const ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
  EXPECT_EQ(impl->m_textAttachmentDirection, ZaDbMLeaderStyle::kAttachmentVertical);
  EXPECT_EQ(c.m_leaderRoots[1].m_attachmentDirection, ZaDbMLeaderStyle::kAttachmentVertical);
  EXPECT_EQ(c.m_leaderRoots[0].m_landingDistance, 2.0);
  EXPECT_EQ(c.m_leaderRoots[1].m_landingDistance, 3.0);
  EXPECT_EQ(c.m_textLeftAttachmentType, 1);
  EXPECT_EQ(c.m_textRightAttachmentType, 1);
  EXPECT_EQ(c.m_textTopAttachmentType, ZaDbMLeaderStyle::kAttachmentLinedCenter);
  EXPECT_EQ(impl->m_doglegLength, 2.0);
  EXPECT_TRUE(c.m_contentBasePoint.isEqualTo(basePoint, ZaGeTol(1e-9)));
  // The xrecord was the dictionary's one entry, so the emptied dictionary has to go as well.
  EXPECT_TRUE(m->extensionDictionary().isNull());
}

// Catches a reader that loops on unknown names, reads lines it cannot
// find, writes past the roots, or erases data of a later release.
TEST(ZaDbMLeaderRoundTrip, DamagedXrecords) {
  RtFixture f;
  const ZaDbObjectId id = f.add();
  ZaSmartPtr<ZaDbMLeader> m = f.write<ZaDbMLeader>(id);
  ZaDbMLeaderImpl* impl = f.impl(m);
  ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(102), tail = head;
  // A name the reader does not know comes first, so the blocks behind it are reached only if it
  // skips ahead to the next 102.
  head->setString(L"ZZ_UNKNOWN");
  item(tail, 70)->setInt16(1);
  item(tail, 102)->setString(L::kMLeaderRoundTripContext);
  item(tail, 91)->setInt32(7);
  item(tail, 40)->setDouble(99.0);  // no root 7: skipped
  item(tail, 91)->setInt32(1);
  item(tail, 40)->setDouble(4.0);
  item(tail, 102)->setString(L"Leaderline0");  // without its 91: abandoned
  item(tail, 102)->setString(L"Leaderline1");
  item(tail, 91)->setInt32(2);
  item(tail, 93)->setInt32(16);
  item(tail, 40)->setDouble(0.25);
  putRoundTrip(m.get(), head.get());
  impl->composeForLoad(m.get(), ZaDb::kDwg, ZaDb::kDHL_1021);
  // The first leader still has the landing add() gave it, so the 99.0 meant for leader 7 went
  // nowhere.
  EXPECT_EQ(c.m_leaderRoots[0].m_landingDistance, 2.0);
  EXPECT_EQ(c.m_leaderRoots[1].m_landingDistance, 4.0);
  EXPECT_EQ(c.m_leaderRoots[1].m_leaderLines[1].m_arrowSize, 0.25);
  EXPECT_EQ(c.m_leaderRoots[1].m_leaderLines[1].m_overrideFlags, 16u);
  // An unknown name alone does not save the record; the 2099 name further down does.
  EXPECT_TRUE(roundTripOf(m.get()).empty());

  // A line that is not there ends the read; a later block name keeps it.
  head = ZaResBuf::newRb(102), tail = head;
  head->setString(L"Leaderline0");
  // The lines are numbered 0 to 2, so 3 is the first index with no line behind it.
  item(tail, 91)->setInt32(3);
  item(tail, 40)->setDouble(9.0);
  putRoundTrip(m.get(), head.get());
  impl->composeForLoad(m.get(), ZaDb::kDwg, ZaDb::kDHL_1021);
  for (const ML_LeaderRoot& r : c.m_leaderRoots)
    for (const ML_Leader& l : r.m_leaderLines) EXPECT_NE(l.m_arrowSize, 9.0);
  EXPECT_TRUE(roundTripOf(m.get()).empty());
  head = ZaResBuf::newRb(102), tail = head;
  head->setString(L"ACAD_ROUNDTRIP_2099_MLEADER");
  item(tail, 70)->setInt16(1);
  putRoundTrip(m.get(), head.get());
  impl->composeForLoad(m.get(), ZaDb::kDwg, ZaDb::kDHL_1021);
  // Both items are still there, the name and its 70, so data of a later release survives the load
  // untouched.
  EXPECT_EQ(roundTripOf(m.get()).size(), 2u);
}

// Catches R14 saves that keep a multileader the host asked to leave out,
// or that change one R14 DWG holds as it is.
TEST(ZaDbMLeaderRoundTrip, R14DwgKeepsOrDrops) {
  for (bool roundTrip : {true, false}) {
    SCOPED_TRACE(roundTrip);
    RtFixture f;
    f.host.setSAVEROUNDTRIP(roundTrip);
    const ZaDbObjectId id = f.add();
    // The opened object is a temporary that is released at the end of the statement, before the id
    // is checked.
    f.write<ZaDbMLeader>(id)->convertForSave(ZaDb::kDHL_1014, ZaDb::kDwg);
    // With SAVEROUNDTRIP on the multileader stays, with no xrecord added; with it off the save
    // erases it.
    EXPECT_EQ(id.isErased(), !roundTrip);
    if (roundTrip) {
      EXPECT_TRUE(roundTripOf(f.read<ZaDbMLeader>(id).get()).empty());
    }
  }
  RtFixture f;
  f.host.setSAVEROUNDTRIP(false);
  const ZaDbObjectId id = f.add();
  f.write<ZaDbMLeader>(id)->convertForSave(ZaDb::kDHL_1015, ZaDb::kDwg);
  EXPECT_TRUE(roundTripOf(f.read<ZaDbMLeader>(id).get()).empty());
}

// Catches a per-scale record of an R2007 file left where the default one
// was not, and an R2000 block moved twice by both blocks of one xrecord.
TEST(ZaDbMLeaderRoundTrip, ContextFixUps) {
  RtFixture f;
  const ZaDbObjectId id = f.add();
  ZaSmartPtr<ZaDbMLeader> m = f.write<ZaDbMLeader>(id);
  ZaDbMLeaderImpl* impl = f.impl(m);
  ZaDbMLeaderAnnotContextImpl& d = impl->m_defaultContext;
  d.m_leaderRoots.removeAt(1);
  d.m_scale = 2.0;
  impl->m_extendLeaderToText = true;
  impl->m_enableAnnotationScale = true;
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(102), tail = head;
  head->setString(L::kMLeaderRoundTrip2012);
  item(tail, 295)->setBool(true);
  putRoundTrip(m.get(), head.get());
  // A separate per-scale context at twice the default one's scale, with its leader deliberately
  // put elsewhere. After the load its connection point and vertex must equal those of the default
  // context.
  ZaDbMLeaderAnnotContextImpl c;
  c.copyFrom(d);
  c.m_scale = 4.0;
  c.m_leaderRoots[0].m_lastLeaderPoint = ZaGePoint3d(50, 50, 0);
  c.m_leaderRoots[0].m_leaderLines[0].m_points[0] = ZaGePoint3d(40, 40, 0);
  c.composeForLoad(m.get(), ZaDb::kDwg, ZaDb::kDHL_1021);
  EXPECT_EQ(c.m_leaderRoots[0].m_lastLeaderPoint, ZaGePoint3d(10, 0, 0));
  EXPECT_EQ(c.getContent()->m_location, ZaGePoint3d(15, 2, 0));  // (10,0) + (2.5,1) x 2
  // The base point is scaled about the connection point like the text: 10 + (12 - 10) x 2 = 14.
  EXPECT_EQ(c.m_contentBasePoint, ZaGePoint3d(14, 0, 0));
  EXPECT_EQ(c.m_leaderRoots[0].m_leaderLines[0].m_points[0], ZaGePoint3d(0, -5, 0));

  // Block content of R2000, landing to the left: moved once by its offset.
  impl->m_enableAnnotationScale = false;
  impl->m_enableDogleg = false;
  d.m_leaderRoots[0].m_doglegDirection = -ZaGeVector3d::kXAxis;
  CMLContent* block = d.newContent(ZaDbMLeaderStyle::kBlockContent);
  block->m_location = ZaGePoint3d(11, 0, 0);
  // Continues the chain behind the 2012 block, so that one xrecord holds both blocks.
  tail = head->last();
  item(tail, 102)->setString(L::kMLeaderRoundTrip2010);
  item(tail, 272)->setInt16(0);
  putRoundTrip(m.get(), head.get());
  // Called directly on the default context, with the xrecord opened for write from the dictionary.
  impl->composeForLoadXrec(m.get(), ZaDb::kDwg, ZaDb::kDHL_1015, &d,
                           ZaDbXrecord::cast(ZaDbDictionary::cast(m->extensionDictionary().openObject().get())
                                                 ->getAt(L::kRoundTripXrecord, ZaDb::kForWrite)
                                                 .get())
                               .get());
  // One step of 1 to the left, from 11 to 10. A result of 9 would mean that each of the two blocks
  // had moved it.
  EXPECT_EQ(block->m_location, ZaGePoint3d(10, 0, 0));
}
}  // namespace zatest_ZaDbMLeaderRoundTripTest

// A dimension style saved to older versions: the round-trip xrecord
// sections and extended data written, and taken back after loading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "database/object/ZaCmColor.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"

namespace zatest_ZaDbDimStyleSectionsTest {
namespace L = ZaDbFileLiterals;
using Rb = ZaSmartPtr<ZaResBuf>;

// Runs a dimension style through decomposeForSave and composeForLoad and checks what each leaves
// on the record: the round-trip xrecord, the extended data and the variables. The fixture holds
// one style, made at first use and opened again by its id in the helpers. A test sets variables,
// saves, and compares items() with the expected chain; to prove that a load restores them, it
// resets the variables in between. For loads alone, setChain() plants a chain, and items() then
// shows what the load left behind.
struct StyleFixture : CurveFixture {
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbXrecord> xrecordClass;
  ZaDbObjectId styleId;
  // The drawing is released in the destructor body because db belongs to the base: otherwise it
  // would outlive the three class registrations above, which are destroyed before the base's
  // members.
  ~StyleFixture() { db = nullptr; }

  // Creates the style on the first call only. The creating pointer ends with its block, before the
  // same object is opened by id.
  ZaSmartPtr<ZaDbDimStyleTableRecord> style() {
    if (styleId.isNull()) {
      ZaSmartPtr<ZaDbDimStyleTableRecord> s(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
      s->setName(L"PLAIN");
      styleId = db->addZaDbObject(s.get());
    }
    return write<ZaDbDimStyleTableRecord>(styleId);
  }
  void save(ZaDb::SaveType type, ZaDb::DwgVersion version) {
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    s->dimStyleImpl()->decomposeForSave(s.get(), type, version);
  }
  void load(ZaDb::SaveType type, ZaDb::DwgVersion version) {
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    s->dimStyleImpl()->composeForLoad(s.get(), type, version);
  }
  // Null both without an extension dictionary and without a round-trip entry in it, so a false
  // result reads as no section.
  ZaSmartPtr<ZaDbXrecord> xrecord() {
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
    auto dict = ZaDbDictionary::cast(s->extensionDictionary().openObject(ZaDb::kForRead).get());
    if (!dict) return ZaSmartPtr<ZaDbXrecord>();
    return ZaDbXrecord::cast(dict->getAt(L::kRoundTripXrecord).openObject(ZaDb::kForWrite).get());
  }
  /// The round-trip chain as "group:value" texts.
  std::vector<std::string> items() {
    std::vector<std::string> out;
    ZaSmartPtr<ZaDbXrecord> x = xrecord();
    for (Rb rb = x ? x->rbChain(db) : Rb(); rb; rb = rb->next()) out.push_back(text(*rb));
    return out;
  }
  // Doubles come out with six decimals, so 2.0 reads 2.000000. A handle is reduced to h or 0, as
  // the tests compare only whether it is null.
  std::string text(const ZaResBuf& rb) const {
    std::string v;
    const int g = rb.restype();
    if (g == 70 || g == 1070) v = std::to_string(rb.getInt16());
    else if (g == 40 || g == 1040) v = std::to_string(rb.getDouble());
    else if (g == 340) v = rb.getHandle().isNull() ? "0" : "h";
    else for (wchar_t c : std::wstring(rb.getString().c_str())) v += char(c);
    return std::to_string(g) + ":" + v;
  }
  void setChain(std::vector<std::pair<int, std::string>> chain, const ZaDbObjectId& handleOf = {}) {
    ZaSmartPtr<ZaDbXrecord> x = style()->createXrecord(L::kRoundTripXrecord);
    Rb head, tail;
    for (const auto& [g, v] : chain) {
      Rb rb = ZaResBuf::newRb(g);
      if (g == 70 || g == 1070) rb->setInt16(std::int16_t(std::stoi(v)));
      else if (g == 40) rb->setDouble(std::stod(v));
      else if (g == 340) rb->setHandle(handleOf.getHandle());
      else rb->setString(ZaString(std::wstring(v.begin(), v.end()).c_str()));
      // On the first pass head is null, so head and tail both become rb; later passes link rb
      // behind the tail and move the tail on.
      tail = head ? tail->setNext(rb.get()) : (head = rb);
    }
    x->setFromRbChain(head.get(), db);
  }
};

using Items = std::vector<std::string>;

// Catches variables at their defaults written, a section kept without
// pairs, the R2010 section missing for R14, and values lost on the way back.
TEST(ZaDbDimStyleSections, R14DwgSavesAndLoadsBothSections) {
  StyleFixture f;
  f.save(ZaDb::kDwg, ZaDb::kDHL_1014);
  EXPECT_FALSE(f.xrecord()) << "defaults write no section";
  const ZaDbObjectId arrow = f.db->addLinetype(L"AnyHandle");
  ZaDimensionInfo vars;
  vars.setDimdsep(44);
  vars.setDimblk(arrow);
  vars.setDimtxtdirection(true);
  vars.setDimlwd(ZaDb::kLnWt050);
  f.style()->setDimensionInfo(vars);
  f.save(ZaDb::kDwg, ZaDb::kDHL_1014);
  // Inside the braces each variable is a pair: its number under 1070, then its value under the
  // group of its type. So 278 is followed by 70:44 for DIMDSEP, and 371 by 70:50 for the line
  // weight. The pairs come by rising number, not in the order of the setters above.
  EXPECT_EQ(f.items(), (Items{"102:ACADR14ROUNDTRIP", "1000:DSTYLE", "1002:{", "1070:278", "70:44", "1070:342",
                              "340:h", "1070:371", "70:50", "1002:}", "102:ACADR2010ROUNDTRIP", "1000:DSTYLE",
                              "1002:{", "1070:294", "70:1", "1002:}"}));
  // Back to defaults, so that the values found after the load can have come from the xrecord
  // alone.
  f.style()->setDimensionInfo(ZaDimensionInfo());
  f.load(ZaDb::kDwg, ZaDb::kDHL_1014);
  const ZaDimensionInfo back = f.style()->dimensionInfo();
  EXPECT_EQ(back.dimdsep(), 44);
  EXPECT_EQ(back.dimblk(), arrow);
  EXPECT_EQ(back.dimlwd(), ZaDb::kLnWt050);
  EXPECT_TRUE(back.dimtxtdirection());
  EXPECT_TRUE(back.dimldrblk().isNull()) << "a read R14 section keeps the leader arrow";
  EXPECT_FALSE(f.xrecord());
}

// Which targets get which data: R2007 DWG only the R2010 section, R2004 DXF
// only extended data, R2010 DWG nothing.
TEST(ZaDbDimStyleSections, TargetsGetTheirData) {
  struct Row {
    ZaDb::SaveType type;
    ZaDb::DwgVersion version;
    Items xrecord;
    bool xdata;
  };
  const Items r2010{"102:ACADR2010ROUNDTRIP", "1000:DSTYLE", "1002:{", "1070:294", "70:1", "1002:}"};
  // R2004 DWG is the one row that gets both the section and the extended data; R14 DXF gets
  // neither.
  const Row rows[] = {{ZaDb::kDwg, ZaDb::kDHL_1021, r2010, false},
                      {ZaDb::kDxf, ZaDb::kDHL_1800, {}, true},
                      {ZaDb::kDwg, ZaDb::kDHL_1800, r2010, true},
                      {ZaDb::kDwg, ZaDb::kDHL_1024, {}, false},
                      {ZaDb::kDxf, ZaDb::kDHL_1014, {}, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.version) * 10 + int(row.type));
    StyleFixture f;
    ZaDimensionInfo vars;
    vars.setDimtxtdirection(true);
    vars.setDimfxlon(true);
    vars.setDimfxl(2.0);
    vars.setDimarcsym(2);
    f.style()->setDimensionInfo(vars);
    f.save(row.type, row.version);
    EXPECT_EQ(f.items(), row.xrecord);
    ZaSmartPtr<ZaDbDimStyleTableRecord> s = f.style();
    EXPECT_EQ(!s->xData(L::kRtExtFixedApp).isNull(), row.xdata);
    EXPECT_EQ(!s->xData(L::kRtExtLengthApp).isNull(), row.xdata);
    EXPECT_EQ(!s->xData(L::kRtArcSymbolApp).isNull(), row.xdata);
    EXPECT_FALSE(s->xData(L::kRtJogAngleApp)) << "the default jog angle is not written";
    // The other rows have no extended data, so there is no chain to step through below.
    if (!row.xdata) continue;
    Rb arc = s->xData(L::kRtArcSymbolApp)->next();
    EXPECT_EQ(arc->getInt16(), 379);
    EXPECT_EQ(arc->next()->getInt16(), 2);
  }
}

// Catches case-sensitive section names, foreign sections dropped, pairs of
// the wrong value group taken, and DIMTXTDIRECTION on for values other
// than 1.
TEST(ZaDbDimStyleSections, LoadReadsKnownSectionsOnly) {
  StyleFixture f;
  // Traced by pair: 179 comes with a real, the wrong group, so DIMADEC stays 0; 276 sets DIMFRAC
  // to 2; 999 is no known variable and is passed over; 294 with 2 turns DIMTXTDIRECTION off; 297
  // sets DIMMZF to 50.
  f.setChain({{102, "acadr14roundtrip"}, {1000, "DSTYLE"}, {1002, "{"}, {1070, "179"}, {40, "3"},
              {1070, "276"}, {70, "2"}, {1070, "999"}, {70, "5"}, {1002, "}"},
              {102, "OTHER"}, {1000, "x"},
              {102, "ACADR2010ROUNDTRIP"}, {1000, "DSTYLE"}, {1002, "{"}, {1070, "294"}, {70, "2"},
              {1070, "297"}, {40, "50"}, {1002, "}"}});
  ZaDimensionInfo vars;
  // Starts on, so the false expected below must have been written by the load and is not just the
  // default.
  vars.setDimtxtdirection(true);
  f.style()->setDimensionInfo(vars);
  f.load(ZaDb::kDwg, ZaDb::kDHL_1014);
  const ZaDimensionInfo back = f.style()->dimensionInfo();
  EXPECT_EQ(back.dimadec(), 0);
  EXPECT_EQ(back.dimfrac(), 2);
  EXPECT_FALSE(back.dimtxtdirection());
  EXPECT_EQ(back.dimmzf(), 50.0);
  EXPECT_EQ(f.items(), (Items{"102:OTHER", "1000:x"}));
}

// Without a whole R14 section an R14 file's leader arrow is the dimension
// arrow (DIMBLK, else DIMBLK1); a malformed section's read items still go.
TEST(ZaDbDimStyleSections, LeaderArrowFromOldFiles) {
  StyleFixture f;
  const ZaDbObjectId arrow1 = f.db->addLinetype(L"Arrow1");
  ZaDimensionInfo vars;
  vars.setDimblk1(arrow1);
  f.style()->setDimensionInfo(vars);
  // The DSTYLE item is missing between the name and the brace. The name is taken off the chain
  // before the mismatch shows, which leaves the brace alone in the xrecord.
  f.setChain({{102, "ACADR14ROUNDTRIP"}, {1002, "{"}});
  f.load(ZaDb::kDwg, ZaDb::kDHL_1014);
  EXPECT_EQ(f.style()->dimensionInfo().dimldrblk(), arrow1);
  EXPECT_EQ(f.items(), (Items{"1002:{"}));
  vars.setDimldrblk(ZaDbObjectId());
  // Clears the leader arrow that the first load filled in, so the R2000 load starts from null
  // again.
  f.style()->setDimensionInfo(vars);
  f.load(ZaDb::kDwg, ZaDb::kDHL_1015);
  EXPECT_TRUE(f.style()->dimensionInfo().dimldrblk().isNull()) << "R2000 files carry the leader arrow";
}

// Upper case makes a pass through the coder visible: "<> mm" comes back as "<> MM".
ZaString upperCoder(const ZaString& text, ZaDbDatabase*, const ZaDbObjectId&) {
  ZaString upper = text;
  upper.makeUpper();
  return upper;
}

// DIMPOST and DIMAPOST of DWG files before R2007 go through the text coder
// the entities module installs; DXF files and R2007 keep them.
TEST(ZaDbDimStyleSections, SuffixesRecodedForOldDwg) {
  // The coder is shared by the whole process, so the installed one is kept and put back at the end
  // for the tests that follow.
  const auto installed = ZaDbDimStyleTableRecordImpl::textCoder();
  ZaDbDimStyleTableRecordImpl::setTextCoder(&upperCoder);
  const std::tuple<ZaDb::SaveType, ZaDb::DwgVersion, const wchar_t*> rows[] = {
      {ZaDb::kDwg, ZaDb::kDHL_1800, L"<> MM"}, {ZaDb::kDxf, ZaDb::kDHL_1800, L"<> mm"},
      {ZaDb::kDwg, ZaDb::kDHL_1021, L"<> mm"}};
  for (const auto& [type, version, expected] : rows) {
    SCOPED_TRACE(int(version) * 10 + int(type));
    StyleFixture f;
    ZaDimensionInfo vars;
    vars.setDimpost(L"<> mm");
    vars.setDimapost(L"<> mm");
    f.style()->setDimensionInfo(vars);
    f.load(type, version);
    EXPECT_EQ(f.style()->dimensionInfo().dimpost(), ZaString(expected));
    EXPECT_EQ(f.style()->dimensionInfo().dimapost(), ZaString(expected));
  }
  ZaDbDimStyleTableRecordImpl::setTextCoder(installed);
}

// The text fill of R2000 and R2004 files: the colour block only for fill
// mode 2, the packed colour in its third word, and both read back.
TEST(ZaDbDimStyleSections, TextFillThroughR2004) {
  struct Row {
    int fill;
    std::size_t groups;
  };
  // Fill mode 2 adds two groups to the three of mode 1, and the last of them, groups[4], is the
  // colour block.
  for (const Row row : {Row{1, 3}, Row{2, 5}}) {
    SCOPED_TRACE(row.fill);
    StyleFixture f;
    ZaCmColor green;
    green.setColorIndex(3);
    ZaDimensionInfo vars;
    vars.setDimtfill(std::int16_t(row.fill));
    vars.setDimtfillclr(green);
    f.style()->setDimensionInfo(vars);
    f.save(ZaDb::kDwg, ZaDb::kDHL_1800);
    std::vector<Rb> groups;
    for (Rb rb = f.style()->xData(L::kRtTextFillApp); rb; rb = rb->next()) groups.push_back(rb);
    ASSERT_EQ(groups.size(), row.groups);
    if (row.fill == 2) {
      const ZaBinaryData& block = groups[4]->getBinaryChunk();
      ASSERT_EQ(block.length(), 24u);
      EXPECT_EQ(block[0], 24);
      EXPECT_EQ(block[4], 1);
      // Bytes 8 to 11 are the third 32-bit word, lowest byte first. The top byte is widened to
      // unsigned before the shift, since a value of 128 or more shifted by 24 does not fit a
      // signed int.
      EXPECT_EQ(block[8] | block[9] << 8 | block[10] << 16 | std::uint32_t(block[11]) << 24, green.color());
    }
    f.style()->setDimensionInfo(ZaDimensionInfo());
    f.load(ZaDb::kDwg, ZaDb::kDHL_1800);
    const ZaDimensionInfo back = f.style()->dimensionInfo();
    EXPECT_EQ(back.dimtfill(), row.fill);
    // With fill mode 1 the colour was not written, so the reset style keeps its default, which is
    // not green.
    EXPECT_EQ(back.dimtfillclr() == green, row.fill == 2);
    EXPECT_FALSE(f.style()->xData(L::kRtTextFillApp));
  }
  StyleFixture plain;
  plain.save(ZaDb::kDwg, ZaDb::kDHL_1800);
  EXPECT_FALSE(plain.style()->xData(L::kRtTextFillApp));
}

// The revision counts changes and file reads; clearing the modified state
// clears the recompute flag. A file read leaves it clear: the dimensions
// read with the style keep the blocks they store.
TEST(ZaDbDimStyleSections, RevisionAndRecomputeFlag) {
  StyleFixture f;
  const ZaDbObjectId other = f.db->addLinetype(L"NotAStyle");
  EXPECT_EQ(ZaDbDimStyleTableRecordImpl::getRevision(nullptr), 0);
  EXPECT_EQ(ZaDbDimStyleTableRecordImpl::getRevision(f.read<ZaDbObject>(other).get()), 0);
  ZaSmartPtr<ZaDbDimStyleTableRecord> s = f.style();
  const std::int32_t start = ZaDbDimStyleTableRecordImpl::getRevision(s.get());
  // The style already holds default variables, so this shows that setting equal values still
  // counts as a change.
  s->setDimensionInfo(ZaDimensionInfo());
  EXPECT_EQ(ZaDbDimStyleTableRecordImpl::getRevision(s.get()), start + 1);
  EXPECT_TRUE(ZaDbDimStyleTableRecordImpl::isModifiedForRecompute(s.get()));
  s->dimStyleImpl()->setModified(false);
  EXPECT_FALSE(ZaDbDimStyleTableRecordImpl::isModifiedForRecompute(s.get()));
  ZaSmartPtr<ZaDbDimStyleTableRecord> copy(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  streamRoundTrip(s.get(), copy.get(), ZaDb::kDHL_1015);
  // The copy is a new record, so its single file read brings the count to 1, whatever the source's
  // count is.
  EXPECT_EQ(ZaDbDimStyleTableRecordImpl::getRevision(copy.get()), 1);
  EXPECT_FALSE(ZaDbDimStyleTableRecordImpl::isModifiedForRecompute(copy.get()));
}

}  // namespace zatest_ZaDbDimStyleSectionsTest

// The V7 records without geometry and the shared cell instance, read from
// byte-level records built here from their stored layouts: colour tables,
// named levels and groups, level symbology, line style names, application
// data, DGN store components and instances with their accessors, the
// design-file header's face and the record factory.
#include <gtest/gtest.h>

#include <cstring>

#include "DgIsffFixtures.h"
#include "dgn/v7/ZaDgIsffLoader.h"
#include "dgn/v7/ZaDgIsffSharedCellInst.h"
#include "dgn/v7/ZaDgIsffTableRecords.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgIsffTableRecordsTest {
using namespace zatest_DgIsffFixtures;

Bytes file(std::initializer_list<Bytes> records) {
  Bytes out = settingsRecord(false, 12, 1000, "FT", "IN", 0, 0, 0);
  for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
  const Bytes end = endOfDesign();
  out.insert(out.end(), end.begin(), end.end());
  return out;
}

std::unique_ptr<CIsffRecordsList> load(const Bytes& bytes) { return ZaDgIsffLoader::LoadFile(bytes.data(), bytes.size()); }

Bytes text(const std::string& s, std::size_t width) {
  Bytes b(s.begin(), s.end());
  b.resize(width, 0);
  return b;
}

Bytes colorMap(unsigned screen, const std::string& name) {
  IsffWriter w;
  displayHeader(w);
  w.word(screen);
  for (unsigned i = 0; i < 256; ++i) {
    w.byte(i);
    w.byte(255 - i);
    w.byte(i / 2);
  }
  w.word(unsigned(name.size()));
  w.append(Bytes(name.begin(), name.end()));
  if (w.b.size() % 2) w.byte(0);
  return record(5, 1, w.b);
}

struct Level {
  unsigned number;
  std::string name;
  unsigned group;
};

Bytes namedLevels(const std::vector<Level>& levels, unsigned countOverride = 0) {
  IsffWriter w;
  displayHeader(w);
  w.word(0);
  w.word(0);
  w.word(countOverride ? countOverride : unsigned(levels.size()));
  for (const Level& l : levels) {
    w.word(l.number);
    w.append(text(l.name, 34));
    w.append(text("of " + l.name, 66));
    w.word(l.group);
  }
  return record(66, 6, w.b);
}

Bytes levelGroups(const std::vector<Level>& groups) {
  IsffWriter w;
  displayHeader(w);
  w.word(0);
  w.word(1);
  w.word(unsigned(groups.size()));
  for (const Level& g : groups) {
    w.append(text(g.name, 34));
    w.word(g.number);
    w.word(g.group);
  }
  return record(66, 6, w.b);
}

Bytes levelSymbology(std::uint32_t flags) {
  IsffWriter w;
  w.zeros(20);
  w.uint32(flags);
  for (unsigned n = 0; n < 64; ++n) w.word(n == 4 ? 0x0519 : n);
  return record(10, 0, w.b);
}

Bytes lineStyleNames(const std::vector<std::pair<std::uint32_t, std::string>>& entries) {
  IsffWriter w;
  displayHeader(w);
  w.int32(0);
  for (const auto& [number, name] : entries) {
    w.int32(std::int32_t(number));
    w.append(Bytes(name.begin(), name.end()));
    w.byte(0);
  }
  w.zeros(6);
  if (w.b.size() % 2) w.byte(0);
  return record(66, 23, w.b);
}

/// Ten data bytes after the signature, then a user linkage, which the
/// display header points to only when asked.
Bytes appData(unsigned signature, bool linkage) {
  IsffWriter w;
  // The linkage at record byte 48: 8 words after the properties word.
  displayHeader(w, 0, linkage ? 0x0800 : 0, linkage ? 8 : 0);
  w.word(signature);
  for (unsigned i = 0; i < 10; ++i) w.byte(0xA0 + i);
  w.byte(3);
  w.byte(0x10);
  w.word(7);
  w.zeros(4);
  return record(66, 20, w.b);
}

void native(IsffWriter& w, std::uint32_t v) { w.native(std::int32_t(v)); }

Bytes storePart(std::uint32_t sequence, std::uint32_t partSize, std::size_t dataBytes) {
  IsffWriter w;
  displayHeader(w);
  native(w, 0);
  native(w, partSize);
  native(w, 11);  // DGN store id
  native(w, 22);  // application store id
  native(w, sequence);
  if (sequence == 0) {
    native(w, 1000);  // total size
    native(w, 40);    // zero part size
    native(w, 0xABCD);
  }
  for (std::size_t i = 0; i < dataBytes; ++i) w.byte(unsigned(i + 1));
  if (w.b.size() % 2) w.byte(0);
  return record(38, 1, w.b);
}

Bytes sharedCellInstance(unsigned overrides, std::uint32_t elementId, const std::string& name) {
  IsffWriter w;
  displayHeader(w, 0x0300);
  w.word(overrides);
  w.int32(0x12345678);
  w.word(0x0005);                                // class map
  for (unsigned b : {0x03u, 0u, 0u, 0u, 0u, 0u, 0u, 0x80u}) w.byte(b);  // levels 1, 2 and 64
  for (int v : {-10, -20, 0, 30, 40, 0}) w.int32(v);
  for (double v : {0.0, -1.0, 1.0, 0.0}) w.vax(v);
  w.zeros(40);
  for (int v : {500, 600, 0}) w.native(v);
  native(w, elementId);
  w.append(text(name, 6));
  for (char c : std::string("UID")) w.byte(unsigned(c));
  w.byte(0);
  if (w.b.size() % 2) w.byte(0);
  return record(35, 3, w.b);
}

/// A 2D shared cell definition of one member line: name bytes `name`,
/// unique id "U7", range (0, 0, 0) to (10, 10, 0), origin (5, 6, 0) and
/// the association id.
Bytes sharedCellDefinition(const Bytes& name, std::int32_t assocId) {
  IsffWriter w;
  displayHeader(w, 0, 0x0200);
  const std::size_t lengthAt = w.b.size();
  w.word(0);
  w.uint32(0);
  w.word(3);                                                  // class
  for (unsigned b : {0x10u, 0u, 0u, 0u, 0u, 0u, 0u, 0u}) w.byte(b);  // level 5
  for (int v : {0, 0, 0, 10, 10, 0}) w.native(v);
  for (double v : {0.0, -1.0, 1.0, 0.0}) w.vax(v);
  w.zeros(40);
  for (int v : {5, 6, 0}) w.native(v);
  native(w, std::uint32_t(assocId));
  w.append(text(std::string(name.begin(), name.end()), 6));
  for (unsigned c : {'U', '7', '\0'}) w.byte(c);
  if (w.b.size() % 2) w.byte(0);
  IsffWriter member;
  displayHeader(member);
  for (int v : {5, 5, 15, 5}) member.int32(v);
  const Bytes line = record(3, 1, member.b, 0x80);
  const std::size_t words = (4 + w.b.size() - 38 + line.size()) / 2;
  w.b[lengthAt] = std::uint8_t(words & 0xFF);
  w.b[lengthAt + 1] = std::uint8_t(words >> 8);
  Bytes out = record(34, 0, w.b);
  out.insert(out.end(), line.begin(), line.end());
  return out;
}

// Catches a colour table whose name is not padded to 64 characters, colours
// out of place, and ranges of SetColors that run off the table.
TEST(DgIsffTableRecords, ColorMapNameColoursAndRanges) {
  auto list = load(file({colorMap(0, "user attached from dialog")}));
  auto* map = dynamic_cast<CIsffColorMap*>(list->GetColorMap());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetEntityItf(), static_cast<I_dgEntity*>(map));
  EXPECT_EQ(map->GetNameLength(), 25);
  EXPECT_EQ(map->GetName(), ZaString(L"user attached from dialog                                       "));
  EXPECT_EQ(map->GetName().getLength(), 64);
  EXPECT_EQ(map->GetBackground(), map->GetColors());
  EXPECT_EQ(map->GetColors()[200].green, 55);
  EXPECT_EQ(map->GetColors()[200].blue, 100);

  const I_dgColorMap::PaletteEntry white[7] = {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
                                               {255, 255, 255}, {255, 255, 255}, {255, 255, 255}};
  const struct {
    int first, count;
    bool changes;
  } cases[] = {{250, 7, false}, {250, 0, false}, {-1, 2, false}, {250, 6, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(map->SetColors(c.first, c.count, white), 0);
    EXPECT_EQ(map->GetColors()[255].green, c.changes ? 255 : 0);
    EXPECT_EQ(map->GetColors()[250].green, c.changes ? 255 : 5);
  }
  EXPECT_EQ(map->GetColors()[249].green, 6);
}

// Catches a table of another screen taken as the file's.
TEST(DgIsffTableRecords, ColorMapOfAnotherScreenIsDropped) {
  EXPECT_EQ(load(file({colorMap(1, "x")}))->GetColorMap(), nullptr);
  auto list = load(file({colorMap(1, "x"), colorMap(0, "kept")}));
  auto* map = dynamic_cast<CIsffColorMap*>(list->GetColorMap());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetScreenNumber(), 0);
}

// Catches named level records kept apart, a level listed twice in a record
// taking its second entry, a later record not renaming a level, groups
// lost, names with bytes above 127 turned into negative characters, and an
// entry count past the record's bytes read on.
TEST(DgIsffTableRecords, NamedLevelsMergeIntoOneRecord) {
  auto list = load(file({namedLevels({{5, "FIRST", 1}, {5, "SECOND", 2}, {7, "SEVEN", 0}}),
                         levelGroups({{3, "WALLS", 0}, {4, "DOORS", 3}}), namedLevels({{5, "LATER", 9}})}));
  std::uint32_t records = 0;
  for (std::uint32_t i = 0; i < list->GetCount(); ++i) records += list->GetRecordAt(i)->GetType() == 66;
  EXPECT_EQ(records, 1u);
  auto* named = dynamic_cast<I_dgNamedLevel*>(list->GetNamedLevel()->GetEntityItf());
  ASSERT_NE(named, nullptr);
  ASSERT_EQ(named->GetLevelsCount(), 2);
  EXPECT_EQ(named->GetLevelNumberAt(0), 5);
  EXPECT_EQ(named->GetNameOfLevelAt(0), ZaString(L"LATER"));
  EXPECT_EQ(named->GetCommentOfLevelAt(0), ZaString(L"of LATER"));
  EXPECT_EQ(named->GetGroupIDOfLevelAt(0), 9);
  EXPECT_EQ(named->GetNameOfLevelAt(1), ZaString(L"SEVEN"));
  ASSERT_EQ(named->GetGroupsCount(), 2);
  EXPECT_EQ(named->GetNameOfGroupAt(1), ZaString(L"DOORS"));
  EXPECT_EQ(named->GetGroupIDOfGroupAt(1), 4);
  EXPECT_EQ(named->GetParentIDOfGroupAt(1), 3);
  EXPECT_THROW(named->GetNameOfLevelAt(2), ZaError);
  EXPECT_THROW(named->SetLevelsCount(-1), ZaError);

  // A byte above 127 is the character of that code, not a negative one.
  auto accented = load(file({namedLevels({{2, "CAF\xC9", 0}})}));
  auto* accentedNames = dynamic_cast<I_dgNamedLevel*>(accented->GetNamedLevel()->GetEntityItf());
  ASSERT_NE(accentedNames, nullptr);
  EXPECT_EQ(accentedNames->GetNameOfLevelAt(0), ZaString(L"CAF\u00C9"));

  auto overrun = load(file({namedLevels({{5, "A", 0}}, 400)}));
  auto* none = dynamic_cast<CIsffNamedLevel*>(overrun->GetNamedLevel());
  EXPECT_TRUE(none == nullptr || none->GetLevelsCount() == 0);
}

// Catches the style bit read the wrong way round and flags taken from the
// wrong word.
TEST(DgIsffTableRecords, LevelSymbologyFlags) {
  const struct {
    std::uint32_t flags;
    bool style, weight, color, modified;
  } cases[] = {{0, true, false, false, false},
               {1u << 16, false, false, false, false},
               {1u << 17 | 1u << 18, true, true, true, false},
               {1u << 31 | 1u << 16, false, false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    auto list = load(file({levelSymbology(c.flags)}));
    auto* symbology = dynamic_cast<CIsffLevelSymbology*>(list->GetLevelSymbology());
    ASSERT_NE(symbology, nullptr);
    EXPECT_EQ(symbology->IsStyleOverridden(), c.style);
    EXPECT_EQ(symbology->IsWeightOverridden(), c.weight);
    EXPECT_EQ(symbology->IsColorOverridden(), c.color);
    EXPECT_EQ(symbology->IsModified(), c.modified);
    EXPECT_EQ(symbology->GetLevelSymbAt(5), 0x0519);
    EXPECT_EQ(symbology->GetLevelSymbAt(64), 63);
    symbology->SetStyleOverridden(false);
    EXPECT_TRUE(symbology->GetFlags() & 1u << 16);
  }
}

// Catches levels taken as 0-based entries: level 1 is the first stored
// word, 64 the last, and 0, a negative level or 65 are refused by both
// the getter and the setter without a change.
TEST(DgIsffTableRecords, LevelSymbologyByLevelNumber) {
  auto list = load(file({levelSymbology(0)}));
  auto* symbology = dynamic_cast<CIsffLevelSymbology*>(list->GetLevelSymbology());
  ASSERT_NE(symbology, nullptr);
  EXPECT_EQ(symbology->GetLevelSymbAt(1), 0);
  EXPECT_EQ(symbology->GetLevelSymbAt(2), 1);
  for (int level : {0, -1, 65}) {
    SCOPED_TRACE(level);
    EXPECT_THROW(symbology->GetLevelSymbAt(level), ZaError_InvalidIndex);
    EXPECT_THROW(symbology->SetLevelSymbAt(level, 0x7777), ZaError_InvalidIndex);
  }
  symbology->SetLevelSymbAt(64, 0x0F0B);
  symbology->SetLevelSymbAt(1, 0x0102);
  EXPECT_EQ(symbology->GetLevelSymbAt(64), 0x0F0B);
  EXPECT_EQ(symbology->GetLevelSymbAt(1), 0x0102);
  EXPECT_EQ(symbology->GetLevelSymbAt(2), 1);
}

// Catches line style numbers not sign-extended, a result that is not the
// record's one value, entries read past the empty name, and indexes outside
// the entries not refused.
TEST(DgIsffTableRecords, LineStyleNamesAndTheirNumbers) {
  auto list = load(file({lineStyleNames({{0xF0000005u, "DASHED"}, {7, "DOTS"}, {0, ""}, {9, "AFTER"}})}));
  auto* styles = dynamic_cast<CIsffCustLineStyleDef*>(list->Find(66, 23, false));
  ASSERT_NE(styles, nullptr);
  ASSERT_EQ(styles->GetAccordancesCount(), 2);
  const I_dgCustLineStyles::ACCORDANCE* first = styles->GetAccordanceAt(0);
  EXPECT_LT(first->number, 0);
  EXPECT_EQ(std::uint32_t(first->number) & 0x0FFFFFFF, 5u);
  EXPECT_EQ(first->name, ZaString(L"DASHED"));
  const I_dgCustLineStyles::ACCORDANCE* second = styles->GetAccordanceAt(1);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->name, ZaString(L"DOTS"));
  EXPECT_THROW(styles->GetAccordanceAt(2), ZaError);
  EXPECT_THROW(styles->GetAccordanceAt(-1), ZaError);
  styles->SetAccordancesCount(3);
  I_dgCustLineStyles::ACCORDANCE added;
  added.number = 0x1FFFFFFFFll;
  added.name = ZaString(L"NEW");
  styles->SetAccordanceAt(2, added);
  EXPECT_EQ(styles->GetAccordanceAt(2)->number, -1);
}

// Catches entity data that runs into the linkages or stops short of the
// record's end.
TEST(DgIsffTableRecords, ApplicationDataUpToTheLinkages) {
  for (bool linkage : {false, true}) {
    SCOPED_TRACE(linkage);
    auto list = load(file({appData(0x1234, linkage)}));
    auto* app = dynamic_cast<I_dgAppDataRecord*>(list->Find(66, 20, false)->GetEntityItf());
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->GetSignature(), 0x1234);
    const ZaBinaryData data = app->GetEntityData();
    ASSERT_EQ(data.length(), linkage ? 10u : 18u);
    EXPECT_EQ(data[9], 0xA9);
  }
}

// Catches the first part's sizes read for a later part, the data taken
// from the wrong offset, and a part longer than its record read on.
TEST(DgIsffTableRecords, DgnStoreComponents) {
  const struct {
    std::uint32_t sequence, partSize;
    std::size_t bytes, data, extra;
    std::uint32_t total;
  } cases[] = {{0, 6, 10, 6, 4, 1000}, {3, 6, 6, 6, 0, 0}, {3, 20, 8, 8, 0, 0}, {0, 0, 4, 0, 0, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sequence * 100 + c.partSize);
    auto list = load(file({storePart(c.sequence, c.partSize, c.bytes)}));
    auto* part = dynamic_cast<I_dgDgnStoreComponent*>(list->Find(38, 0, false)->GetEntityItf());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getSequenceNumber(), c.sequence);
    EXPECT_EQ(part->getDgnStoreId(), 11u);
    EXPECT_EQ(part->getAppStoreId(), 22u);
    EXPECT_EQ(part->getTotalSize(), c.total);
    EXPECT_EQ(part->getZeroPartSize(), c.total ? 40u : 0u);
    EXPECT_EQ(part->getXORCheckSum(), c.total ? 0xABCDu : 0u);
    EXPECT_EQ(part->getData().length(), c.data);
    if (c.data) {
      EXPECT_EQ(part->getData()[0], 1);
    }
    EXPECT_EQ(part->getDataEx().length(), c.extra);
  }
}

// Catches instance fields read from the wrong offsets, the origin's mode
// not following bit 6, SetOrigin touching other flags, and an element id
// that does not become the fixed record index.
TEST(DgIsffTableRecords, SharedCellInstanceFields) {
  auto list = load(file({sharedCellInstance(0x0048, 500, "ABC")}));
  auto* inst = dynamic_cast<CIsffSharedCellInst*>(list->Find(35, 0, false));
  ASSERT_NE(inst, nullptr);
  EXPECT_EQ(inst->GetName(), ZaString(L"ABC"));
  EXPECT_EQ(inst->GetUniqueID(), ZaString(L"UID"));
  EXPECT_EQ(inst->GetCLSMap(), 5);
  EXPECT_EQ(inst->GetLevelsUsed(), 0x8000000000000003ull);
  VN_VERTEX low, high;
  inst->GetCellRange(low, high);
  EXPECT_EQ(low.x, -10);
  EXPECT_EQ(high.y, 40);
  EXPECT_EQ(inst->GetRotationMatrix().m[0][1], -1.0);
  EXPECT_EQ(inst->GetRotationMatrix().m[1][0], 1.0);
  EXPECT_TRUE(inst->IsColorOverridden());
  EXPECT_FALSE(inst->IsLevelOverridden());
  EXPECT_EQ(inst->getRecordIndex(), 500u);
  EXPECT_TRUE(inst->getFixedElementIdFlag());
  VN_COORD_MODE mode = 0;
  EXPECT_EQ(inst->GetOrigin(mode)->kind, 0);
  EXPECT_EQ(mode, 1);

  VN_VERTEX_A plain;
  plain.x = 1;
  inst->SetOrigin(plain, 0);
  EXPECT_EQ(inst->GetOverrides(), 0x0008);
  EXPECT_EQ(inst->GetOrigin(mode)->x, 1);
  EXPECT_EQ(mode, 0);
  inst->SetName(ZaString(L"LONGNAME"));
  EXPECT_EQ(inst->GetName(), ZaString(L"LONGNAME"));

  auto plainList = load(file({sharedCellInstance(0, 0, "XY")}));
  auto* second = dynamic_cast<CIsffSharedCellInst*>(plainList->Find(35, 0, false));
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->getFixedElementIdFlag());
  EXPECT_EQ(second->GetOrigin(mode)->x, 500);
  EXPECT_EQ(second->GetOrigin(mode)->y, 600);
  EXPECT_EQ(mode, 0);
}
// Catches an instance's association id taken from its linkages instead of
// its own id field, and SetAssocID writing a linkage or the properties.
TEST(DgIsffTableRecords, SharedCellInstanceAssociationIdIsItsField) {
  auto list = load(file({sharedCellInstance(0, 500, "ABC")}));
  auto* inst = dynamic_cast<CIsffSharedCellInst*>(list->Find(35, 0, false));
  ASSERT_NE(inst, nullptr);
  I_dgDispElemHeader& header = *inst;
  EXPECT_EQ(header.GetAssocID(), 500u);
  EXPECT_EQ(list->GetElementByAssocID(500), inst);

  CIsffSharedCellInst fresh(0x2301);
  I_dgDispElemHeader& face = fresh;
  fresh.getAttribData().SetAssocID(77);
  const std::uint16_t properties = fresh.GetProperties();
  EXPECT_EQ(face.GetAssocID(), 0u);
  face.SetAssocID(9);
  EXPECT_EQ(face.GetAssocID(), 9u);
  EXPECT_EQ(fresh.getAttribData().assocId(), 77u);
  EXPECT_EQ(fresh.GetProperties(), properties);
}

// Catches cell, shared cell and instance records made afresh without the
// defaults their kind starts with, and overrides that touch other bits.
TEST(DgIsffTableRecords, CellRecordsMadeAfresh) {
  CIsffRecordsList list;
  const CMatrix33 identity;
  const struct {
    unsigned type;
    std::uint16_t properties;
  } cases[] = {{2, 0xC200}, {34, 0x0200}, {35, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto* r = dynamic_cast<CDispHeader*>(list.Create(c.type, 1));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetProperties(), c.properties);
    EXPECT_FALSE(r->IsDeleted());
  }
  auto* cell = dynamic_cast<I_dgCellInst*>(list.Find(2, 0, false)->GetEntityItf());
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetLevelsUsed(), 1u);
  EXPECT_EQ(std::memcmp(cell->GetTransformMatrix()->m, identity.m, sizeof identity.m), 0);
  EXPECT_EQ(dynamic_cast<CIsffCellInst&>(*list.Find(2, 0, false)).GetClass(), 1);
  auto* def = dynamic_cast<I_dgSharedCellDef*>(list.Find(34, 0, false)->GetEntityItf());
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->GetLevelsUsed(), 1u);
  EXPECT_TRUE(def->GetName().isEmpty());
  EXPECT_EQ(std::memcmp(def->GetRotationMatrix()->m, identity.m, sizeof identity.m), 0);
  auto* inst = dynamic_cast<CIsffSharedCellInst*>(list.Find(35, 0, false));
  ASSERT_NE(inst, nullptr);
  EXPECT_EQ(inst->GetCLSMap(), 1);
  EXPECT_EQ(inst->GetLevelsUsed(), 1u);
  inst->SetColorOverridden(true);
  inst->SetLStyleOverridden(true);
  EXPECT_EQ(inst->GetOverrides(), 0x0028);
  EXPECT_TRUE(inst->IsColorOverridden());
  EXPECT_TRUE(inst->IsLStyleOverridden());
  EXPECT_FALSE(inst->IsLWeightOverridden());
  inst->SetColorOverridden(false);
  EXPECT_EQ(inst->GetOverrides(), 0x0020);
}

// Catches the faces of cells, definitions and instances mixing up the low
// and high corners, a transformation not copied, and a definition's name
// cut to the six characters of the file.
TEST(DgIsffTableRecords, CellFacesStoreWhatTheyAreGiven) {
  CIsffRecordsList list;
  const VN_VERTEX low{-1, -2, -3}, high{4, 5, 6};
  CMatrix33 turn;
  turn.m[0][0] = 0;
  turn.m[0][1] = -1;
  turn.m[1][0] = 1;
  turn.m[1][1] = 0;
  auto* cell = dynamic_cast<I_dgCellInst*>(list.Create(2, 1)->GetEntityItf());
  auto* def = dynamic_cast<I_dgSharedCellDef*>(list.Create(34, 1)->GetEntityItf());
  auto* inst = dynamic_cast<I_dgSharedCellInst*>(list.Create(35, 1)->GetEntityItf());
  ASSERT_TRUE(cell && def && inst);
  cell->SetCellRange(low, high);
  def->SetCellRange(low, high);
  inst->SetCellRange(low, high);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    VN_VERTEX a, b;
    if (k == 0) cell->GetCellRange(a, b);
    if (k == 1) def->GetCellRange(a, b);
    if (k == 2) inst->GetCellRange(a, b);
    EXPECT_EQ(a.x, -1);
    EXPECT_EQ(a.z, -3);
    EXPECT_EQ(b.x, 4);
    EXPECT_EQ(b.z, 6);
  }
  cell->SetTransformMatrix(&turn);
  cell->SetTransformMatrix(nullptr);
  EXPECT_EQ(cell->GetTransformMatrix()->m[0][1], -1.0);
  def->SetRotationMatrix(&turn);
  EXPECT_EQ(def->GetRotationMatrix()->m[1][0], 1.0);
  cell->SetName(ZaString(L"GATE"));
  EXPECT_EQ(cell->GetName(), ZaString(L"GATE  "));
  def->SetName(ZaString(L"SEVENCH"));
  EXPECT_EQ(def->GetName(), ZaString(L"SEVENCH"));
  cell->SetLevelsUsed(0x8000000000000001ull);
  EXPECT_EQ(cell->GetLevelsUsed(), 0x8000000000000001ull);
}

// Catches definition fields read from the wrong places, name bytes above
// 127 turned into negative characters, and an association id that does not
// become the fixed record index.
TEST(DgIsffTableRecords, SharedCellDefinitionFields) {
  auto list = load(file({sharedCellDefinition({'D', 0xC9}, 42)}));
  CRecHeader* record = list->Find(34, 0, false);
  ASSERT_NE(record, nullptr);
  auto* def = dynamic_cast<I_dgSharedCellDef*>(record->GetEntityItf());
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->GetName(), ZaString(L"D\u00C9"));
  EXPECT_EQ(def->GetUniqueID(), ZaString(L"U7"));
  EXPECT_EQ(def->GetLevelsUsed(), 0x10u);
  EXPECT_EQ(def->GetOrigin().x, 5);
  EXPECT_EQ(def->GetOrigin().y, 6);
  VN_VERTEX low, high;
  def->GetCellRange(low, high);
  EXPECT_EQ(high.x, 10);
  EXPECT_EQ(def->GetRotationMatrix()->m[0][1], -1.0);
  EXPECT_EQ(record->getRecordIndex(), 42u);
  EXPECT_TRUE(record->getFixedElementIdFlag());
  ASSERT_NE(record->GetSubRecordsList(), nullptr);
  EXPECT_EQ(record->GetSubRecordsList()->GetCount(), 1u);
}

// Catches a list without level symbology answering null through its face,
// or making a new record on every call.
TEST(DgIsffTableRecords, LevelSymbologyMadeOnDemand) {
  auto list = load(file({}));
  const CIsffRecordsList& seen = *list;
  EXPECT_EQ(seen.GetLevelSymbology(), nullptr);
  I_dgRecordsList& face = *list;
  CRecHeader* made = face.GetLevelSymbology();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->headerWord(), 0x0A00);
  EXPECT_EQ(face.GetLevelSymbology(), made);
  EXPECT_EQ(list->GetRecordAt(list->GetCount() - 1), made);
}

// Catches a library cell description not cut to 27 characters, groups
// whose low word has its high bit set decoded wrongly, and spaces kept at
// the end.
TEST(DgIsffTableRecords, LibraryCellDescription) {
  const struct {
    const wchar_t *stored, *read;
  } cases[] = {{L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0"},
               {L"DOOR 36", L"DOOR 36"},
               {L"ZZZZZZ999999", L"ZZZZZZ999999"},
               {L"", L""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read);
    CIsffCellHeader cell(0x0101);
    cell.SetDescription(ZaString(c.stored));
    EXPECT_EQ(cell.GetDescription(), ZaString(c.read));
  }
  CIsffCellHeader cell(0x0101);
  cell.SetDescription(ZaString(L"ZZZZZZ"));
  EXPECT_GE(cell.m_description[1], 0x8000);
  auto* face = dynamic_cast<I_dgCellHeader*>(cell.GetEntityItf());
  ASSERT_NE(face, nullptr);
  face->SetName(ZaString(L"CHAIR"));
  EXPECT_EQ(face->GetName(), ZaString(L"CHAIR "));
  EXPECT_EQ(face->GetDescription(), ZaString(L"ZZZZZZ"));
}

// Catches the design-file header's face changing other header bits with
// the dimension, counts not kept to 32 bits, views past the eighth handed
// out, and the grid not stored where it is read.
TEST(DgIsffTableRecords, SettingsFace) {
  auto list = load(file({}));
  auto* settings = dynamic_cast<I_dgSettings*>(list->GetFileSettings()->GetEntityItf());
  ASSERT_NE(settings, nullptr);
  I_dgSettings::UNITS units;
  settings->GetUnits(units);
  EXPECT_EQ(units.masterName, ZaString(L"ft"));
  EXPECT_EQ(units.subPerMaster, 12);
  EXPECT_EQ(units.uorPerSub, 1000);
  units.uorPerSub = 0x100000005ll;
  units.subName = ZaString(L"in");
  settings->SetUnits(units);
  settings->GetUnits(units);
  EXPECT_EQ(units.uorPerSub, 5);
  EXPECT_EQ(units.subName, ZaString(L"in"));

  settings->Set3D(true);
  EXPECT_TRUE(settings->Is3D());
  EXPECT_EQ(list->GetFileSettings()->GetType(), 9u);
  EXPECT_EQ(list->GetFileSettings()->GetLevel(), 8u);
  settings->Set3D(false);
  EXPECT_FALSE(settings->Is3D());

  EXPECT_EQ(settings->GetViewInfoCount(), 8);
  EXPECT_EQ(settings->GetViewInfo(8), nullptr);
  I_dgViewInfo* view = settings->GetViewInfo(2);
  ASSERT_NE(view, nullptr);
  view->SetLevelsDisplayed(0x5);
  view->SetActiveZ(-7);
  const auto& stored = dynamic_cast<CIsffSettings&>(*list->GetFileSettings()).viewInfos[2];
  EXPECT_EQ(stored.levels, 0x5u);
  EXPECT_EQ(stored.activeZ, -7);

  I_dgSettings::GRID_CONFIG grid;
  grid.value = -123456;
  grid.word = 0xBEEF;
  settings->SetGrigConfig(grid);
  I_dgSettings::GRID_CONFIG back;
  settings->GetGrigConfig(back);
  EXPECT_EQ(back.value, -123456);
  EXPECT_EQ(back.word, 0xBEEF);
}

// Catches settings block fields read from the wrong offsets, the block's
// points and origin not following the record's own, the first raw byte not
// following its 32-bit copy, the last byte not sign-extended, the ninth
// view not kept, and the master units name not trimmed and lower-cased.
TEST(DgIsffTableRecords, SettingsBlockExchange) {
  Bytes settings = settingsRecord(false, 12, 1000, " F", "In", 7, 8, 9);
  auto put = [&settings](std::size_t at, const Bytes& bytes) { std::copy(bytes.begin(), bytes.end(), settings.begin() + at); };
  IsffWriter w;
  w.word(0x1234);
  put(28, w.b);
  w = IsffWriter();
  w.word(0x0007);
  put(46 + 8 * 118, w.b);  // the ninth view's flags
  w = IsffWriter();
  w.vax(2.5);
  put(1124, w.b);
  w = IsffWriter();
  w.int32(-3);
  put(1172, w.b);
  w = IsffWriter();
  w.word(0xBEEF);
  put(1188, w.b);
  put(1202, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88});
  w = IsffWriter();
  for (int v : {1, 2, 3, -4, -5, -6}) w.int32(v);
  put(1216, w.b);
  settings.back() = 0xF0;
  const Bytes end = endOfDesign();
  settings.insert(settings.end(), end.begin(), end.end());
  auto list = load(settings);
  auto* record = dynamic_cast<CIsffSettings*>(list->GetFileSettings());
  ASSERT_NE(record, nullptr);
  I_dgSettings& face = *record;
  I_dgSettings::UNITS units;
  face.GetUnits(units);
  EXPECT_EQ(units.masterName, ZaString(L"f"));
  EXPECT_EQ(units.subName, ZaString(L"In"));
  I_dgSettings::SETTINGS block;
  face.GetSettings(block);
  EXPECT_EQ(block.headerWord, 0x1234);
  EXPECT_EQ(block.doubles[0], 2.5);
  EXPECT_EQ(block.ints[0], -3);
  EXPECT_EQ(block.word, 0xBEEF);
  EXPECT_EQ(block.raw[7], 0x88);
  EXPECT_EQ(block.rawFirstByte, 0x11);
  EXPECT_EQ(block.lastByte, -16);
  EXPECT_EQ(block.point1.z, 3.0);
  EXPECT_EQ(block.point2.x, -4.0);
  EXPECT_EQ(block.globalOrigin.y, 8.0);
  EXPECT_EQ(record->tail.size(), 1536u - 1264u - 1u);
  EXPECT_EQ(record->viewInfos[8].flags, 7u);
  EXPECT_EQ(face.GetViewInfoCount(), 8);

  face.SetGlobalOrigin({-1, -2, -3});
  face.GetSettings(block);
  EXPECT_EQ(block.globalOrigin.z, -3.0);
  block.globalOrigin = {4, 5, 6};
  block.point1 = {10, 11, 12};
  block.rawFirstByte = 0x1FF;
  face.SetSettings(block);
  EXPECT_EQ(face.GetGlobalOrigin().x, 4.0);
  EXPECT_EQ(record->point1.y, 11.0);
  face.GetSettings(block);
  EXPECT_EQ(block.raw[0], 0xFF);
  EXPECT_EQ(block.raw[1], 0x22);

  CIsffRecordsList made;
  auto* fresh = dynamic_cast<CIsffSettings*>(made.Create(9, 8));
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(fresh->tail.size(), 273u);
  EXPECT_EQ(fresh->tail[10], 0x57);
  EXPECT_EQ(fresh->tail[268], 0x06);
  EXPECT_EQ(fresh->viewInfos[8].rotation.m[2][2], 1.0);
}

// Catches made records of the wrong class or header word, records made with
// the deleted mark, a colour table not becoming the list's, and a second
// level symbology replacing the list's first.
TEST(DgIsffTableRecords, RecordFactory) {
  CIsffRecordsList list;
  I_dgRecordsList& face = list;
  const struct {
    unsigned type, level;
    std::uint16_t word;
    bool known;
  } cases[] = {{5, 2, 0x0502, false}, {66, 8, 0x4208, false}, {200, 7, 0x4807, false}, {10, 0, 0x0A00, true},
               {3, 1, 0x0301, true},  {35, 65, 0x2301, true},  {66, 23, 0x4217, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type * 100 + c.level);
    CRecHeader* r = face.Create(c.type, c.level);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->headerWord(), c.word);
    EXPECT_EQ(r->IsKnownRecordType(), c.known);
    EXPECT_FALSE(r->IsDeleted());
    EXPECT_EQ(face.GetRecordAt(face.GetCount() - 1), r);
  }
  EXPECT_EQ(dynamic_cast<CIsffLine*>(list.Find(3, 0, false))->GetPointsCount(), 2u);
  EXPECT_NE(dynamic_cast<CIsffSharedCellInst*>(list.Find(35, 0, false)), nullptr);
  CRecHeader* firstSymbology = face.GetLevelSymbology();
  EXPECT_EQ(firstSymbology, list.Find(10, 0, false));
  face.Create(10, 0);
  EXPECT_EQ(face.GetLevelSymbology(), firstSymbology);

  CRecHeader* first = face.Create(5, 1);
  CRecHeader* second = face.Create(5, 1);
  EXPECT_EQ(face.GetColorMap(), second);
  EXPECT_NE(first, second);
  auto* map = dynamic_cast<CIsffColorMap*>(second);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetNameLength(), 25);
  EXPECT_EQ(map->GetName().getLength(), 64);
  EXPECT_EQ(map->GetColors()[17].red, 0);
}
}  // namespace zatest_DgIsffTableRecordsTest

// The V7-to-V8 conversion over V7 files built byte by byte from the stored
// layouts and read through the database: units by the master unit name,
// the global origin, levels, the colour map's palette, element ids, the
// display header (symbology, class, range) and linkages, break vertices,
// arcs, cells with members, and hostile input, which ends in an error or
// the loader's stop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "../DgTestModule.h"
#include "DgIsffFixtures.h"
#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/bspline/ZaDgBSplineElements.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/cells/ZaDgSharedCellDefinitionTable.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/linestyles/ZaDgLineStyleTable.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/models/ZaDgModelTable.h"
#include "dgn/v7/ZaDgIsffLoader.h"
#include "dgn/v7/ZaDgV7Complexity.h"
#include "dgn/v7/ZaDgV7Convert.h"
#include "dgn/v7/ZaDgn7IOModule.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgV7ConvertTest {
using namespace zatest_DgIsffFixtures;
using namespace zatest_DgTestModule;
constexpr double kPi = 3.14159265358979323846;

Bytes file(std::initializer_list<Bytes> records) {
  Bytes out;
  for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
  return out;
}

Bytes line(int x0, int y0, int x1, int y1, unsigned symbology = 0, unsigned level = 1, const Bytes& links = {}) {
  IsffWriter w;
  // Linkages start right after the points: the attribute index counts the
  // words from the word after it.
  displayHeader(w, symbology, links.empty() ? 0 : 0x0800, links.empty() ? 0 : 10);
  for (int v : {x0, y0, x1, y1}) w.int32(v);
  w.append(links);
  return record(3, level, w.b);
}

/// A user linkage: words to follow, the user flag, the id, the body.
Bytes userLinkage(unsigned id, const Bytes& body) {
  IsffWriter w;
  w.byte(unsigned(body.size() / 2 + 1));
  w.byte(0x10);
  w.word(id);
  w.append(body);
  return w.b;
}

Bytes lineString(const std::vector<int>& xy, unsigned type = 4) {
  IsffWriter w;
  displayHeader(w);
  w.word(unsigned(xy.size() / 2));
  for (int v : xy) w.int32(v);
  return record(type, 2, w.b);
}

/// A 2D arc: start and sweep in 1/360000 degree (the sweep's sign in bit
/// 31), axes as VAX doubles, the rotation angle, the centre.
Bytes arc2d(std::int32_t start, std::int32_t sweep, double primary, double secondary, std::int32_t rotation) {
  IsffWriter w;
  displayHeader(w);
  w.int32(start);
  w.int32(sweep < 0 ? std::int32_t(0x80000000u | std::uint32_t(-sweep)) : sweep);
  w.vax(primary);
  w.vax(secondary);
  w.int32(rotation);
  w.vax(100.0);
  w.vax(200.0);
  return record(16, 3, w.b);
}

Bytes colorMap() {
  IsffWriter w;
  displayHeader(w);
  w.word(0);
  for (unsigned i = 0; i < 256; ++i) {
    w.byte(i == 1 ? 255 : i);
    w.byte(i == 1 ? 0 : i);
    w.byte(i == 1 ? 0 : i);
  }
  return record(5, 1, w.b);
}

/// A named-level record: per level its number, name (34 bytes), comment
/// (66 bytes) and group id.
Bytes namedLevels(const std::vector<std::pair<unsigned, std::string>>& levels) {
  IsffWriter w;
  displayHeader(w);
  w.word(0);
  w.word(0);
  w.word(unsigned(levels.size()));
  for (const auto& [number, name] : levels) {
    w.word(number);
    Bytes field(34 + 66, 0);
    std::copy(name.begin(), name.end(), field.begin());
    const std::string comment = "about " + name;
    std::copy(comment.begin(), comment.end(), field.begin() + 34);
    w.append(field);
    w.word(0);
  }
  return record(66, 6, w.b);
}

/// The level symbology record: 20 bytes, the flags (high word first, bit
/// 31 flipped), 64 symbology words.
Bytes levelSymbology(std::uint32_t flags, unsigned level, unsigned symbology) {
  IsffWriter w;
  w.zeros(20);
  w.uint32(flags);
  for (unsigned n = 1; n <= 64; ++n) w.word(n == level ? symbology : 0);
  return record(10, 0, w.b);
}

/// A cell of one member line at `origin`, named by a RAD50 word.
Bytes cellWithLine() {
  IsffWriter cell;
  displayHeader(cell);
  const std::size_t lengthAt = cell.b.size();
  cell.word(0);
  cell.uint32(0x32000000u);
  cell.word(0);
  cell.zeros(8);
  for (int v : {0, 0, 10, 10}) cell.int32(v);
  for (int v : {214748, 0, 0, 214748}) cell.int32(v);
  cell.int32(3);
  cell.int32(4);
  const Bytes member = line(1, 2, 3, 4, 0, 5);
  Bytes flagged = member;
  flagged[0] |= 0x80;
  const std::size_t words = (4 + cell.b.size() - 38 + flagged.size()) / 2;
  cell.b[lengthAt] = std::uint8_t(words & 0xFF);
  cell.b[lengthAt + 1] = std::uint8_t(words >> 8);
  return file({record(2, 0, cell.b), flagged});
}

/// The identity rotation as VAX doubles (2x2 and 40 unused bytes in 2D).
void rotation2d(IsffWriter& w) {
  for (double v : {1.0, 0.0, 0.0, 1.0}) w.vax(v);
  w.zeros(40);
}

/// A 2D shared cell definition DOOR, unique id "7", origin (5, 5), of one
/// member line.
Bytes sharedCellDefinition() {
  IsffWriter w;
  displayHeader(w);
  const std::size_t lengthAt = w.b.size();
  w.word(0);
  w.uint32(0);
  w.word(0);
  w.zeros(8);
  for (int v : {0, 0, 0, 10, 10, 0}) w.native(v);
  rotation2d(w);
  for (int v : {5, 5, 0}) w.native(v);
  w.native(0);
  for (unsigned c : {68u, 79u, 79u, 82u, 0u, 0u, 55u, 0u}) w.byte(c);  // "DOOR", "7"
  if (w.b.size() % 2) w.byte(0);
  Bytes member = line(5, 5, 15, 5, 0, 4);
  member[0] |= 0x80;
  const std::size_t words = (4 + w.b.size() - 38 + member.size()) / 2;
  w.b[lengthAt] = std::uint8_t(words & 0xFF);
  w.b[lengthAt + 1] = std::uint8_t(words >> 8);
  return file({record(34, 0, w.b), member});
}

/// A 2D instance of DOOR7 at (100, 50) with the level and association
/// point override flags (0x41) and element id 900; with `kind` its origin
/// is instead an association of that kind (byte 11 of the point).
Bytes sharedCellInstance(unsigned kind = 0) {
  IsffWriter w;
  displayHeader(w);
  w.word(0x41);
  w.uint32(0);
  w.word(1);
  w.zeros(8);
  for (int v : {0, 0, 0, 0, 0, 0}) w.int32(v);
  rotation2d(w);
  for (int v : {100, 50, int(kind << 24)}) w.native(v);
  w.native(900);
  for (unsigned c : {68u, 79u, 79u, 82u, 0u, 0u, 55u, 0u}) w.byte(c);  // "DOOR", "7"
  if (w.b.size() % 2) w.byte(0);
  return record(35, 1, w.b);
}

/// Three characters in one RAD50 word (space 0, A-Z 1-26, 0-9 30-39).
unsigned rad50(const char* three) {
  unsigned v = 0;
  for (int i = 0; i < 3; ++i) {
    const char c = three[i];
    const unsigned code = c >= 'A' && c <= 'Z'   ? unsigned(c - 'A' + 1)
                          : c >= '0' && c <= '9' ? unsigned(c - '0' + 30)
                                                 : 0;
    v = v * 40 + code;
  }
  return v;
}

/// A cell of a cell library named `name` (six characters) with the
/// description "DOOR CELL" and one member line.
Bytes libraryCell(const char* name, int x) {
  IsffWriter w;
  for (int i = 0; i < 6; ++i) w.uint32(0);
  w.word(0);
  w.word(0);
  w.uint32(rad50(name) << 16 | rad50(name + 3));
  const std::size_t lengthAt = w.b.size();
  w.word(0);
  w.zeros(6 + 8);
  const char* description = "DOOR CELL                     ";
  for (int k = 0; k < 9; ++k) w.word(rad50(description + 3 * k));
  Bytes member = line(x, 0, x + 10, 0, 0, 2);
  member[0] |= 0x80;
  const std::size_t words = (4 + w.b.size() - 38 + member.size()) / 2;
  w.b[lengthAt] = std::uint8_t(words & 0xFF);
  w.b[lengthAt + 1] = std::uint8_t(words >> 8);
  return file({record(1, 1, w.b), member});
}

class DgV7Convert : public DgModuleTest {
 protected:
  void SetUp() override { zarxLoadModuleInternal(L"VN_Dgn7IO", zarxCreateModuleObject_For_ZaDgn7IOModuleImpl); }
  void TearDown() override {
    zarxDynamicLinker()->unloadModule(L"VN_Dgn7IO");
    if (!m_path.empty()) std::remove(m_path.c_str());
  }

  /// The bytes written to a temporary ".dgn" file and read into a database.
  ZaSmartPtr<ZaDgDatabase> read(const Bytes& bytes) {
    if (m_path.empty()) m_path = "/tmp/za_dgv7_" + std::to_string(getpid()) + ".dgn";
    std::ofstream(m_path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ZaSmartPtr<ZaDgDatabase> db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    db->readFile(ZaString(std::wstring(m_path.begin(), m_path.end()).c_str()), 0, false);
    return db;
  }
  static ZaDgModelPtr model(const ZaSmartPtr<ZaDgDatabase>& db) {
    return ZaDgModel::cast(db->getActiveModelId().openObject(ZaDg::kForRead).get());
  }
  static std::vector<ZaDgElementPtr> elements(const ZaSmartPtr<ZaDgDatabase>& db) {
    std::vector<ZaDgElementPtr> out;
    for (const ZaDgElementId& id : model(db)->graphicElementIds()) out.push_back(id.openObject(ZaDg::kForRead));
    return out;
  }

  /// Two B-spline curves (rational, and with a weight too few) through
  /// the database and through the converter alone.
  void checkBSplineCurves();

  std::string m_path;
};

TEST_F(DgV7Convert, OwnersTakeComponentsThroughTheirExtension) {
  ASSERT_NE(Complexity_extension::desc(), nullptr);
  // The abstract extension makes no objects.
  EXPECT_TRUE(Complexity_extension::pseudoConstructor().isNull());
  for (ZaRxClass* owner : {ZaDgModel::desc(), ZaDgCellHeader2d::desc(), ZaDgCellHeader3d::desc(),
                           ZaDgSharedCellDefinition::desc(), ZaDgComplexShape::desc(), ZaDgComplexString::desc()})
    EXPECT_FALSE(owner->getX(Complexity_extension::desc()).isNull()) << owner->name().c_str();
  ZaDgElementPtr line = ZaDgElement::cast(ZaDgLine2d::desc()->create().get());
  EXPECT_EQ(zadgComplexityOf(line.get()), nullptr);
  // A complex chain takes lines and curves only.
  ZaSmartPtr<ZaDgDatabase> db = read(file({settingsRecord(false, 1, 1, "m", "", 0, 0, 0), endOfDesign()}));
  ZaDgElementPtr chain = ZaDgElement::cast(ZaDgComplexString::desc()->create().get());
  db->addZaDgElement(chain.get());
  ZaDgElementPtr cell = ZaDgElement::cast(ZaDgCellHeader2d::desc()->create().get());
  EXPECT_THROW(zadgComplexityOf(chain.get())->add(chain.get(), cell.get()), ZaError);
  EXPECT_FALSE(cell->isDBRO());
  zadgComplexityOf(chain.get())->add(chain.get(), line.get());
  EXPECT_TRUE(line->isDBRO());
  EXPECT_EQ(line->ownerId(), chain->elementId());
  // Unloading the module takes the extensions away.
  zarxDynamicLinker()->unloadModule(L"VN_Dgn7IO");
  EXPECT_EQ(Complexity_extension::desc(), nullptr);
  zarxLoadModuleInternal(L"VN_Dgn7IO", zarxCreateModuleObject_For_ZaDgn7IOModuleImpl);
  EXPECT_NE(Complexity_extension::desc(), nullptr);
}

TEST(DgV7ConvertUnits, MeasureOfTheMasterUnitName) {
  struct Case {
    const char* name;
    std::int32_t subPerMaster;
    Dgn7to8::UnitMeasure measure;
  } cases[] = {{"FT", 10, Dgn7to8::kFeet},   {"Ft", 10, Dgn7to8::kFeet},        {"m ", 10, Dgn7to8::kUndefinedMeasure},
               {"m ", 12, Dgn7to8::kFeet},   {"xx", 12, Dgn7to8::kFeet},        {"xx", 10, Dgn7to8::kUndefinedMeasure},
               {"\"", 1, Dgn7to8::kInches}, {"SF", 1, Dgn7to8::kUSSurveyFeet}, {"um", 1, Dgn7to8::kMicrometers},
               {"km", 1, Dgn7to8::kKilometers}};
  for (const Case& c : cases) {
    Dgn7to8::Units u;
    u.masterName = c.name;
    u.subPerMaster = c.subPerMaster;
    EXPECT_EQ(Dgn7to8::detectUnitMeasure(u), c.measure) << c.name;
  }
}

TEST_F(DgV7Convert, UnitsFromTheSettingsRecord) {
  struct Case {
    const char *master, *sub;
    std::int32_t subPerMaster, uorPerSub;
    double numerator, denominator, subNumerator, uorPerStorage;
    std::int32_t system;
    const wchar_t *masterName, *subName;
  } cases[] = {
      {"ft", "in", 12, 8000, 10000, 3048, 120000, 96000, 1, L"ft", L"in"},
      {"", "", 0, 0, 1, 1, 10, 10000, 2, L"mu", L"su"},
      {"mm", "", 1, 100, 1000, 1, 1000, 100, 2, L"mm", L"su"},
      // A byte above 127 is the character of its code, not a negative one.
      {"mm", "\xB5m", 1, 100, 1000, 1, 1000, 100, 2, L"mm", L"\u00B5m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.master);
    ZaSmartPtr<ZaDgDatabase> db =
        read(file({settingsRecord(false, c.subPerMaster, c.uorPerSub, c.master, c.sub, 0, 0, 0), endOfDesign()}));
    ZaDgModelPtr m = model(db);
    ASSERT_FALSE(m.isNull());
    EXPECT_EQ(m->getMasterUnit().numerator, c.numerator);
    EXPECT_EQ(m->getMasterUnit().denominator, c.denominator);
    EXPECT_EQ(m->getMasterUnit().system, c.system);
    EXPECT_EQ(m->getSubUnit().numerator, c.subNumerator);
    EXPECT_EQ(m->getUorPerStorage(), c.uorPerStorage);
    EXPECT_EQ(m->getMasterUnit().name, ZaString(c.masterName));
    EXPECT_EQ(m->getSubUnit().name, ZaString(c.subName));
  }
}

TEST_F(DgV7Convert, DesignLevelsAndColours) {
  ZaSmartPtr<ZaDgDatabase> db =
      read(file({settingsRecord(true, 12, 1000, "FT", "IN", 1e6, -2e6, 3e5), colorMap(), endOfDesign()}));
  ZaDgModelPtr m = model(db);
  ASSERT_FALSE(m.isNull());
  EXPECT_TRUE(m->getModelIs3dFlag());
  EXPECT_EQ(m->getName(), ZaString(L"Default"));
  EXPECT_EQ(m->getGlobalOrigin(), ZaGePoint3d(1e6, -2e6, 3e5));
  EXPECT_EQ(m->getWorkingUnit(), ZaDgModel::kWuMasterUnit);
  ZaSmartPtr<ZaDgLevelTable> levels = db->getLevelTable(ZaDg::kForRead);
  ASSERT_FALSE(levels.isNull());
  for (std::uint32_t n : {1u, 7u, 63u}) {
    ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(levels->getAtNumber(n).openObject(ZaDg::kForRead).get());
    ASSERT_FALSE(level.isNull());
    EXPECT_EQ(level->getEntryId(), n);
    EXPECT_EQ(level->getName(), ZaString((L"Level " + std::to_wstring(n)).c_str()));
    EXPECT_TRUE(level->getIsDisplayedFlag());
  }
  ZaDgLevelTableRecordPtr zero = ZaDgLevelTableRecord::cast(levels->getAtNumber(0).openObject(ZaDg::kForRead).get());
  ASSERT_FALSE(zero.isNull());
  EXPECT_EQ(zero->getEntryId(), 64u);
  // Slot i is colour i + 1; the background (colour 0) is slot 255.
  const std::uint32_t* palette = ZaDgColorTable::currentPalette(db.get());
  EXPECT_EQ(palette[0], 0x0000FFu);
  EXPECT_EQ(palette[1], 0x020202u);
  EXPECT_EQ(palette[255], 0u);
}

// Catches names lost across named level records, a level listed twice in
// one record taking its second entry, and symbology overrides misread.
TEST_F(DgV7Convert, NamedLevelsAndLevelSymbology) {
  ZaSmartPtr<ZaDgDatabase> db = read(file({settingsRecord(false, 12, 1000, "FT", "IN", 0, 0, 0),
                                           namedLevels({{3, "WALL"}, {7, "WALL"}, {0, "NONE"}, {64, "NONE"}}),
                                           namedLevels({{9, "WALL"}, {12, "DOOR"}, {12, "GATE"}, {20, "Default"}}),
                                           levelSymbology(0x00060000u, 5, 0x0519), endOfDesign()}));
  ZaSmartPtr<ZaDgLevelTable> levels = db->getLevelTable(ZaDg::kForRead);
  ASSERT_FALSE(levels.isNull());
  auto level = [&](std::uint32_t n) {
    return ZaDgLevelTableRecord::cast(levels->getAtNumber(n).openObject(ZaDg::kForRead).get());
  };
  const struct {
    std::uint32_t number;
    const wchar_t* name;
  } cases[] = {{3, L"WALL"},      {7, L"WALL-0"},  {9, L"WALL-1"},  {12, L"DOOR"},
               {20, L"Default-0"}, {0, L"Default"}, {1, L"Level 1"}, {63, L"Level 63"}};
  for (const auto& c : cases) {
    ZaDgLevelTableRecordPtr l = level(c.number);
    ASSERT_FALSE(l.isNull());
    EXPECT_EQ(l->getName(), ZaString(c.name)) << c.number;
  }
  EXPECT_EQ(level(3)->getDescription(), ZaString(L"about WALL"));
  // Symbology 0x0519 on level 5: colour 5, style 1, weight 3; flags with
  // bits 17 and 18 (weight, colour) and bit 16 clear (style overridden).
  ZaDgLevelTableRecordPtr five = level(5);
  EXPECT_EQ(five->getOverrideColorIndex(), 5u);
  EXPECT_EQ(five->getOverrideLineStyleEntryId(), 1u);
  EXPECT_EQ(five->getOverrideLineWeight(), 3u);
  EXPECT_TRUE(five->getUseOverrideColorFlag());
  EXPECT_TRUE(five->getUseOverrideLineStyleFlag());
  EXPECT_TRUE(five->getUseOverrideLineWeightFlag());
  EXPECT_EQ(levels->getItemCount(), 64u);
}

TEST_F(DgV7Convert, ElementsWithTheirHeadersAndIds) {
  const Bytes assoc = userLinkage(32047, {0xF4, 0x01, 0, 0});  // association id 500
  ZaSmartPtr<ZaDgDatabase> db =
      read(file({settingsRecord(false, 12, 1000, "FT", "IN", 0, 0, 0), line(10, 20, 40, 60, 0x1A2B, 0),
                 line(1, 1, 2, 2, 0, 9, assoc),
                 lineString({0, 0, 5, 5, INT32_MIN, INT32_MIN, 9, 9, INT32_MIN, 0}),
                 arc2d(90 * 360000, -45 * 360000, 50.0, 25.0, 30 * 360000), cellWithLine(), endOfDesign()}));
  std::vector<ZaDgElementPtr> e = elements(db);
  ASSERT_EQ(e.size(), 5u);
  // The first line: level 0 to the default level, symbology 0x1A2B.
  auto* first = dynamic_cast<ZaDgLine2d*>(e[0].get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getStartPoint(), ZaGePoint3d(10, 20, 0));
  EXPECT_EQ(first->getEndPoint(), ZaGePoint3d(40, 60, 0));
  const CDGDispHeader& h = static_cast<CDGElementGeneral*>(first->impl())->getElementHeader();
  EXPECT_EQ(first->impl()->getLevelEntryId(), 64u);
  EXPECT_EQ(h.GetColor(), 0x1Au);
  EXPECT_EQ(h.GetLineWeight(), 5u);
  EXPECT_EQ(h.GetLineStyle(), 3);
  // An association id is the element's id unchanged.
  EXPECT_EQ(e[1]->elementId().getHandle(), ZaDbHandle(500));
  EXPECT_EQ(e[1]->impl()->getLevelEntryId(), 9u);
  // Both coordinates at the most negative value: a break; one alone: a point.
  auto* ls = dynamic_cast<ZaDgLineString2d*>(e[2].get());
  ASSERT_NE(ls, nullptr);
  ASSERT_EQ(ls->getVerticesCount(), 5u);
  // (a 2D element keeps the marker's x and y)
  EXPECT_EQ(ls->getVertexAt(2).x, ZaDgLineString2d::getBreakLineValue().x);
  EXPECT_EQ(ls->getVertexAt(2).y, ZaDgLineString2d::getBreakLineValue().y);
  EXPECT_EQ(ls->getVertexAt(4), ZaGePoint3d(-2147483648.0, 0, 0));
  // Angles in radians, the sweep with its sign.
  auto* a = dynamic_cast<ZaDgArc2d*>(e[3].get());
  ASSERT_NE(a, nullptr);
  EXPECT_NEAR(a->arc()->m_start, kPi / 2, 1e-12);
  EXPECT_NEAR(a->arc()->m_sweep, -kPi / 4, 1e-12);
  EXPECT_NEAR(a->arc()->m_placement.angle, kPi / 6, 1e-12);
  EXPECT_EQ(a->arc()->m_placement.primary, 50.0);
  EXPECT_EQ(a->arc()->m_placement.origin, ZaGePoint3d(100, 200, 0));
  // The cell holds its member with the member's own coordinates.
  auto* cell = dynamic_cast<ZaDgCellHeader2d*>(e[4].get());
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getOrigin(), ZaGePoint3d(3, 4, 0));
  const std::vector<ZaDgElementId> members = cell->children();
  ASSERT_EQ(members.size(), 1u);
  ZaDgElementPtr member = members[0].openObject(ZaDg::kForRead);
  auto* ml = dynamic_cast<ZaDgLine2d*>(member.get());
  ASSERT_NE(ml, nullptr);
  EXPECT_EQ(ml->getStartPoint(), ZaGePoint3d(1, 2, 0));
  EXPECT_EQ(member->impl()->getLevelEntryId(), 5u);
  // Records numbered in file order get ids above the association ids.
  EXPECT_GT(e[0]->elementId().getHandle(), ZaDbHandle(0));
  EXPECT_NE(e[0]->elementId().getHandle(), e[2]->elementId().getHandle());
}

/// A B-spline curve header (27): curve word, pole and knot counts.
Bytes curveHeader(unsigned curveWord, unsigned poles, unsigned knots, unsigned symbology, unsigned level) {
  IsffWriter w;
  displayHeader(w, symbology);
  w.int32(0);
  w.word(curveWord);
  w.word(poles);
  w.word(knots);
  return record(27, level, w.b);
}

/// A curve component: 32-bit values (knots 26, weights 28) or the count
/// word and the 2D poles (21).
Bytes curvePart(unsigned type, const std::vector<std::int32_t>& values) {
  IsffWriter w;
  displayHeader(w);
  if (type == 21) w.word(unsigned(values.size() / 2));
  for (std::int32_t v : values) w.int32(v);
  return record(type, 1, w.b, 0x80);
}

// Catches knots kept in file order, weights taken without one per pole, the
// flags or symbology lost, and poles or knots handed on in another form
// than the curve's own.
TEST_F(DgV7Convert, BSplineCurvesBecomeNurbsCurves) { checkBSplineCurves(); }

void DgV7Convert::checkBSplineCurves() {
  constexpr double kUnit = 2147483647.0;
  const std::vector<std::int32_t> xy = {0, 0, 100, 200, 300, 200, 400, 0, 600, 100};
  // Interior knots stored out of order: 0.5 before 0.25.
  const std::vector<std::int32_t> knots = {1073741824, 536870912};
  const std::vector<std::int32_t> weights = {2147483647, 1073741824, 2147483647, 1073741824, 2147483647};
  // Order 3 (word 1), curve display, rational flag set on both; polygon
  // display on the first.
  const Bytes rational = file({curveHeader(0x0071, 5, 2, 0x1A2B, 7), curvePart(26, knots), curvePart(21, xy),
                               curvePart(28, weights)});
  const Bytes fourWeights = file({curveHeader(0x0051, 5, 2, 0, 3), curvePart(26, knots), curvePart(21, xy),
                                  curvePart(28, {weights.begin(), weights.end() - 1})});
  const Bytes bytes = file({settingsRecord(false, 12, 1000, "FT", "IN", 0, 0, 0), rational, fourWeights, endOfDesign()});
  ZaSmartPtr<ZaDgDatabase> db = read(bytes);
  std::vector<ZaDgElementPtr> e = elements(db);
  ASSERT_EQ(e.size(), 2u);
  // The converter's own result on the loaded records.
  std::unique_ptr<CIsffRecordsList> records = ZaDgIsffLoader::LoadFile(bytes.data(), bytes.size());
  ASSERT_EQ(records->GetCount(), 3u);
  ZaGePoint3dArray poles;
  for (std::size_t i = 0; i < xy.size(); i += 2) poles.append(ZaGePoint3d(xy[i], xy[i + 1], 0));
  const double k0 = knots[1] / kUnit, k1 = knots[0] / kUnit;
  const double full[] = {0, 0, 0, k0, k1, 1, 1, 1};
  ZaGeDoubleArray w;
  for (std::int32_t v : weights) w.append(v / kUnit);
  const ZaGeNurbCurve3d wanted[] = {ZaGeNurbCurve3d(2, ZaGeKnotVector(8, full), poles, w, false),
                                    ZaGeNurbCurve3d(2, ZaGeKnotVector(8, full), poles, false)};
  for (int c = 0; c < 2; ++c) {
    ZaDgElementPtr made = Dgn7to8::ConvertBSpline2D(records->GetRecordAt(std::uint32_t(c + 1)), db.get());
    auto* curve = dynamic_cast<ZaDgBSplineCurve2d*>(made.get());
    ASSERT_NE(curve, nullptr) << c;
    EXPECT_EQ(curve->getOrder(), 3u);
    EXPECT_FALSE(curve->isClosed());
    // Five weights for five poles: rational; four: none kept.
    EXPECT_EQ(curve->isRational(), c == 0);
    EXPECT_EQ(curve->getPolygonDisplayFlag(), c == 0);
    EXPECT_TRUE(curve->getCurveDisplayFlag());
    // The curve the element builds from the handed data.
    {
      ZaGeNurbCurve3d built;
      ASSERT_EQ(curve->generateGeCurve(built), eOk) << c;
      ASSERT_EQ(built.knots().length(), 8) << c;
      for (int i = 0; i < 8; ++i) EXPECT_NEAR(built.knots()[i], full[i], 1e-12) << c << " knot " << i;
      for (double t : {0.0, 0.1, 0.25, 0.4, 0.5, 0.8, 1.0})
        EXPECT_TRUE(built.evalPoint(t).isEqualTo(wanted[c].evalPoint(t))) << c << " at " << t;
    }
    // In the database: the same flags, and poles, knots and (rational only)
    // weights as its components.
    auto* filed = dynamic_cast<ZaDgBSplineCurve2d*>(e[std::size_t(c)].get());
    ASSERT_NE(filed, nullptr) << c;
    EXPECT_EQ(filed->isRational(), c == 0);
    std::vector<unsigned> parts;
    for (ZaDgElementIteratorPtr it = filed->impl()->createIterator(true, true); !it->done(); it->step())
      parts.push_back(it->item().openObject(ZaDg::kForRead)->getElementType());
    EXPECT_EQ(parts, (c == 0 ? std::vector<unsigned>{21, 26, 28} : std::vector<unsigned>{21, 26})) << c;
  }
  const CDGDispHeader& h = static_cast<CDGElementGeneral*>(e[0]->impl())->getElementHeader();
  EXPECT_EQ(e[0]->impl()->getLevelEntryId(), 7u);
  EXPECT_EQ(h.GetColor(), 0x1Au);
  EXPECT_EQ(h.GetLineWeight(), 5u);
  EXPECT_EQ(h.GetLineStyle(), 3);
}

TEST_F(DgV7Convert, SharedCellDefinitionAndInstance) {
  ZaSmartPtr<ZaDgDatabase> db = read(file({settingsRecord(false, 12, 1000, "FT", "IN", 0, 0, 0),
                                           sharedCellDefinition(), sharedCellInstance(), endOfDesign()}));
  // The definition lives in the table, named by name and unique id.
  const auto& outside = db->getSharedCellDefinitionTable()->list()->ids();
  ASSERT_EQ(outside.length(), 1u);
  ZaSmartPtr<ZaDgSharedCellDefinition> def =
      ZaDgSharedCellDefinition::cast(outside[0].openObject(ZaDg::kForRead).get());
  ASSERT_FALSE(def.isNull());
  EXPECT_STREQ(def->getName().c_str(), L"DOOR7");
  EXPECT_EQ(def->getOrigin(), ZaGePoint3d(5, 5, 0));
  ASSERT_EQ(def->children().size(), 1u);
  std::vector<ZaDgElementPtr> e = elements(db);
  ASSERT_EQ(e.size(), 1u);
  auto* inst = dynamic_cast<ZaDgSharedCellReference*>(e[0].get());
  ASSERT_NE(inst, nullptr);
  EXPECT_STREQ(inst->getDefinitionName().c_str(), L"DOOR7");
  EXPECT_EQ(inst->instance()->m_origin, ZaGePoint3d(100, 50, 0));
  EXPECT_EQ(inst->instance()->m_overrideFlags, ESharedCellInst::kLevelOverride | ESharedCellInst::kAssocPointOverride);
  EXPECT_EQ(inst->getDefinitionId(), def->elementId());
  EXPECT_EQ(inst->elementId().getHandle(), ZaDbHandle(900));
}

TEST_F(DgV7Convert, CellLibraryCellsBecomeModels) {
  // A cell library starts with a control block (type 5, level 8).
  IsffWriter control;
  control.zeros(1532);
  ZaSmartPtr<ZaDgDatabase> db =
      read(file({record(5, 8, control.b), libraryCell("DOOR01", 0), libraryCell("WIN002", 50), endOfDesign()}));
  const ZaDgModelTablePtr table = db->getModelTable();
  ASSERT_EQ(table->getItemCount(), 3u);
  const wchar_t* names[] = {L"DOOR01", L"WIN002"};
  for (int i = 0; i < 2; ++i) {
    ZaDgModelPtr cell = ZaDgModel::cast(table->getAt(ZaString(names[i])).openObject(ZaDg::kForRead).get());
    ASSERT_FALSE(cell.isNull()) << i;
    EXPECT_EQ(cell->getType(), ZaDgModel::kExtractionModel);
    EXPECT_STREQ(cell->getDescription().c_str(), L"DOOR CELL");
    ASSERT_EQ(cell->graphicElementIds().length(), 1u);
    ZaDgElementPtr member = cell->graphicElementIds()[0].openObject(ZaDg::kForRead);
    ASSERT_NE(dynamic_cast<ZaDgLine2d*>(member.get()), nullptr);
    EXPECT_EQ(dynamic_cast<ZaDgLine2d*>(member.get())->getStartPoint(), ZaGePoint3d(50.0 * i, 0, 0));
  }
  // The last cell's model is the active one.
  EXPECT_STREQ(model(db)->getName().c_str(), L"WIN002");
}

TEST_F(DgV7Convert, RangeAndLinkages) {
  IsffWriter w;
  // Range low (5, 7, 10), high (1, 9, 2): x and z put in order.
  for (std::int32_t v : {5, 7, 10, 1, 9, 2}) w.uint32(std::uint32_t(v));
  w.word(0);
  w.word(10);
  w.word(0x0800 | 0x4);  // linkages, class 4 (primary rule)
  w.word(0);
  for (int v : {0, 0, 4, 4}) w.int32(v);
  w.append(userLinkage(0x1234, {1, 2, 3, 4, 5, 6}));
  w.append(userLinkage(0x522E, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // A database linkage: entity 7, MSLINK low word 0x1234, then 0x0512.
  for (unsigned v : {0u, 0u, 7u, 0u, 0x34u, 0x12u, 0x12u, 0x05u}) w.byte(v);
  ZaSmartPtr<ZaDgDatabase> db =
      read(file({settingsRecord(false, 1, 1, "m", "", 0, 0, 0), record(3, 1, w.b), endOfDesign()}));
  std::vector<ZaDgElementPtr> e = elements(db);
  ASSERT_EQ(e.size(), 1u);
  const CDGDispHeader& h = static_cast<CDGElementGeneral*>(e[0]->impl())->getElementHeader();
  const Dgn8::SIntRange3D* r = h.GetRange();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->lowX, 1);
  EXPECT_EQ(r->extX, 4);
  EXPECT_EQ(r->lowY, 7);
  EXPECT_EQ(r->extY, 2);
  EXPECT_EQ(r->lowZ, 2);
  EXPECT_EQ(r->extZ, 8);
  // A rule class outside a surface or solid becomes primary.
  EXPECT_EQ(h.GetClass(), 0u);
  const ZaDgLinkageData& links = e[0]->impl()->linkages();
  auto user = links.items().equal_range(0x1234);
  ASSERT_NE(user.first, user.second);
  EXPECT_EQ(user.first->second.data[4], 1);
  EXPECT_EQ(user.first->second.data[9], 6);
  // The 0x522E linkage loses its first 8 bytes.
  auto cut = links.items().equal_range(0x522E);
  ASSERT_NE(cut.first, cut.second);
  EXPECT_EQ(cut.first->second.data[4], 9);
  // The database linkage keeps its stored words.
  auto database = links.items().equal_range(0);
  ASSERT_NE(database.first, database.second);
  const ZaBinaryData& d = database.first->second.data;
  ASSERT_GE(d.length(), 8u);
  EXPECT_EQ(d[2] | d[3] << 8, 7);
  EXPECT_EQ(d[4] | d[5] << 8, 0x1234);
  EXPECT_EQ(d[6] | d[7] << 8, 0x0512);
}

TEST_F(DgV7Convert, HostileFilesEndInAnErrorOrTheLoadersStop) {
  const Bytes settings = settingsRecord(false, 12, 1000, "FT", "IN", 0, 0, 0);
  Bytes pastEnd = file({settings, line(0, 0, 1, 1)});
  pastEnd[settings.size() + 2] = 0xFF;  // words to follow far past the end
  pastEnd[settings.size() + 3] = 0x7F;
  IsffWriter complex;
  displayHeader(complex);
  complex.word(0);
  complex.word(500);  // 500 components, two follow
  Bytes member = lineString({0, 0, 1, 1});
  member[0] |= 0x80;
  const Bytes overrun = file({settings, record(12, 1, complex.b), member, member, endOfDesign()});
  const Bytes zeroLength = file({settings, record(3, 1, {}), line(0, 0, 2, 2), endOfDesign()});
  Bytes odd = file({settings, line(0, 0, 3, 3), endOfDesign()});
  odd.push_back(0x42);
  const Bytes noSettings = file({line(0, 0, 1, 1), endOfDesign()});
  struct Case {
    const char* name;
    Bytes bytes;
    bool loads;
  } cases[] = {{"words past the end", pastEnd, true},
               {"component count overrun", overrun, true},
               {"zero-length record", zeroLength, true},
               {"odd size", odd, true},
               {"no settings record", noSettings, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ZaSmartPtr<ZaDgDatabase> db = read(c.bytes);
      EXPECT_TRUE(c.loads);
      EXPECT_FALSE(model(db).isNull());
    } catch (const ZaError& e) {
      EXPECT_FALSE(c.loads);
      EXPECT_EQ(e.code(), eInvalidInput);
    }
  }
  // The overrunning chain keeps the members there are.
  ZaSmartPtr<ZaDgDatabase> db = read(overrun);
  std::vector<ZaDgElementPtr> e = elements(db);
  ASSERT_EQ(e.size(), 1u);
  auto* chain = dynamic_cast<ZaDgComplexString*>(e[0].get());
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->items().size() >= 2, true);
}
}  // namespace zatest_DgV7ConvertTest

namespace zatest_DgV7ConvertTest {
/// A line style names record of (number, name) entries.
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

/// A custom line style linkage holding the style id alone.
Bytes customStyle(std::uint32_t id) {
  IsffWriter body;
  body.uint32(id);
  return userLinkage(31225, body.b);
}

// Catches a line style name made twice, numbers registered with their high
// bits, empty names registered, a name already in the table made anew, and
// a custom style linkage not giving its element the V8 style (or one of an
// unknown number changing the stored style).
TEST_F(DgV7Convert, LineStyleNamesBecomeTableRecords) {
  const Bytes bytes = file({settingsRecord(false, 12, 1000, "FT", "IN", 0, 0, 0),
                            lineStyleNames({{5, "RAIL"}, {0x10000007u, "RAIL"}, {9, "FENCE"}}),
                            line(0, 0, 10, 0, 0x0002, 1, customStyle(0xF0000009u)),
                            line(0, 0, 10, 0, 0x0003, 1, customStyle(77)), endOfDesign()});
  ZaSmartPtr<ZaDgDatabase> db = read(bytes);
  ZaDgLineStyleTablePtr table = db->getLineStyleTable(ZaDg::kForRead);
  ASSERT_FALSE(table.isNull());
  const ZaDgElementId rail = table->getAt(ZaString(L"RAIL"));
  ASSERT_FALSE(rail.isNull());
  const std::uint32_t railId =
      ZaDgLineStyleTableRecord::cast(rail.openObject(ZaDg::kForRead).get())->getEntryId();
  const std::uint32_t fenceId = ZaDgLineStyleTableRecord::cast(
      table->getAt(ZaString(L"FENCE")).openObject(ZaDg::kForRead).get())->getEntryId();
  EXPECT_NE(railId, fenceId);
  const std::vector<ZaDgElementPtr> lines = elements(db);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->impl()->getLineStyleEntryId(), fenceId);
  EXPECT_EQ(lines[1]->impl()->getLineStyleEntryId(), 3u);
  // A second run over the same names finds the records the first made.
  std::unique_ptr<CIsffRecordsList> records = ZaDgIsffLoader::LoadFile(bytes.data(), bytes.size());
  Dgn7to8::DG7Context context(records.get());
  Dgn7to8::ConvertLineStyles(&context, records.get(), db.get());
  EXPECT_EQ(context.getLineStyleV8(5), railId);
  EXPECT_EQ(context.getLineStyleV8(7), railId);
  EXPECT_EQ(context.getLineStyleV8(9), fenceId);
  EXPECT_EQ(context.getLineStyleV8(0x10000007u), 0u);
  EXPECT_THROW(Dgn7to8::ConvertLineStyles(nullptr, records.get(), db.get()), ZaError);
}

// Catches the lists the later passes read losing their order, finding the
// wrong pair, keeping repeated solids, or answering past their end.
TEST_F(DgV7Convert, ContextListsKeepWhatTheConvertersLeave) {
  ZaSmartPtr<ZaDgDatabase> db = read(file({settingsRecord(false, 10, 1000, "m", "mm", 0, 0, 0), line(0, 0, 1, 1),
                                           line(0, 0, 2, 2), line(0, 0, 3, 3), endOfDesign()}));
  std::vector<ZaDgElementId> ids;
  for (const ZaDgElementPtr& e : elements(db)) ids.push_back(e->elementId());
  ASSERT_EQ(ids.size(), 3u);
  Dgn7to8::DG7Context context(nullptr);
  EXPECT_EQ(context.getLineStyleV8(5), 0u);
  context.addLineStyleAssociation(5, 11);
  context.addLineStyleAssociation(7, 12);
  context.addLineStyleAssociation(5, 13);
  EXPECT_EQ(context.getLineStyleV8(5), 11u);
  EXPECT_EQ(context.getLineStyleV8(7), 12u);
  context.clearLineStyleAssociations();
  EXPECT_EQ(context.getLineStyleV8(7), 0u);

  context.addSolidId(ids[0]);
  context.addSolidId(ids[1]);
  context.addSolidId(ids[0]);
  EXPECT_EQ(context.getSolidIdArray(), (std::vector<ZaDgElementId>{ids[0], ids[1]}));
  context.addSmartSolidId(ids[2]);
  context.addSmartSolidId(ids[2]);
  EXPECT_EQ(context.getSmartSolidIdArray().size(), 1u);

  CIsffRecordsList list;
  list.append(std::make_unique<CIsffUnknown>(std::uint16_t(37u << 8)));
  const CRecHeader* tag = list.GetRecordAt(0);
  context.setTagIdByRecHandlerPtr(ids[1], tag);
  context.setTagIdByRecHandlerPtr(ids[2], tag);
  EXPECT_EQ(context.getTagIdByRecHandlerPtr(tag), ids[1]);
  EXPECT_TRUE(context.getTagIdByRecHandlerPtr(nullptr).isNull());

  context.addSymbolPatternAssociation(ZaString(L"HATCH"), ids[2], 1);
  context.addReferenceNumberItem(3, ids[0], ids[1]);
  context.addReferenceOrderItem(ids[2]);
  EXPECT_STREQ(context.getSymbolPatternItem(0).cellName.c_str(), L"HATCH");
  EXPECT_EQ(context.getSymbolPatternItem(0).patternIndex, 1u);
  EXPECT_EQ(context.getReferenceNumberItem(0).ownerId, ids[1]);
  EXPECT_EQ(context.getReferenceOrderItem(0), ids[2]);
  for (auto ask : {+[](Dgn7to8::DG7Context& c) { (void)c.getSymbolPatternItem(1); },
                   +[](Dgn7to8::DG7Context& c) { (void)c.getReferenceNumberItem(1); },
                   +[](Dgn7to8::DG7Context& c) { (void)c.getReferenceOrderItem(1); }}) {
    try {
      ask(context);
      ADD_FAILURE() << "no error past the end";
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), eInvalidIndex);
    }
  }

  // Two tag set records of one set: both take the new map; the lookup by
  // set finds the lower key's.
  Dgn7to8::ZaDgDefinitionSetDescription a{ids[0], {{1, 10}}}, other{ids[1], {{1, 20}}};
  context.addTagDefAssociation(9, a);
  context.addTagDefAssociation(4, a);
  context.addTagDefAssociation(6, other);
  context.setTagDefAssociation({ids[0], {{2, 30}}});
  Dgn7to8::ZaDgDefinitionSetDescription got;
  ASSERT_TRUE(context.getTagDefAssociation(9, got));
  EXPECT_EQ(got.definitions, (std::map<std::int32_t, std::uint16_t>{{2, 30}}));
  ASSERT_TRUE(context.getTagDefAssociation(6, got));
  EXPECT_EQ(got.definitions.at(1), 20u);
  EXPECT_FALSE(context.getTagDefAssociation(5, got));
  std::map<std::int32_t, std::uint16_t> map;
  ASSERT_TRUE(context.getTagDefByTagSetId(ids[0], map));
  EXPECT_EQ(map.at(2), 30u);
  EXPECT_FALSE(context.getTagDefByTagSetId(ids[2], map));
}
}  // namespace zatest_DgV7ConvertTest

namespace zatest_DgV7ConvertTest {
// Catches the records to revisit taken from the wrong bytes, out of order,
// or with plain points among them.
TEST(DgV7ConvertAssociations, RecordsWithAssociatedPointsAreListed) {
  const Bytes bytes = file({settingsRecord(false, 10, 1000, "m", "mm", 0, 0, 0), sharedCellInstance(7),
                            line(0, 0, 1, 1), sharedCellInstance(), sharedCellInstance(1), endOfDesign()});
  std::unique_ptr<CIsffRecordsList> list = ZaDgIsffLoader::LoadFile(bytes.data(), bytes.size());
  ASSERT_EQ(list->GetCount(), 5u);
  ZaRxStaticModule<ZaDgn7IOModuleImpl> module(L"VN_Dgn7IO");
  module.associativeRecords() = {99};
  module.fillAssociationArray(*list);
  EXPECT_EQ(module.associativeRecords(), (std::vector<std::uint32_t>{1, 4}));
}
}  // namespace zatest_DgV7ConvertTest

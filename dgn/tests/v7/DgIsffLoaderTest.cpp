// The V7 record loop over byte-level files built here from the stored
// layouts: the records each type gives, their numbering, linkages, complex
// records with their components, and hostile input (runs past the end,
// overrunning counts, zero-length records, odd sizes, missing settings,
// deep nesting), which ends in an error or the loader's stop.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "../DgTestModule.h"
#include "DgIsffFixtures.h"
#include "dgn/v7/ZaDgIsffLoader.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgIsffLoaderTest {
using namespace zatest_DgIsffFixtures;

Bytes settings2d() { return settingsRecord(false, 12, 1000, "FT", "IN", 100.0, -200.0, 0.0); }

Bytes line(int x0, int y0, int x1, int y1, unsigned flags = 0, unsigned symbology = 0) {
  IsffWriter w;
  displayHeader(w, symbology);
  for (int v : {x0, y0, x1, y1}) w.int32(v);
  return record(3, 1, w.b, flags);
}

Bytes lineString(const std::vector<int>& xy, unsigned type = 4, unsigned flags = 0) {
  IsffWriter w;
  displayHeader(w);
  w.word(unsigned(xy.size() / 2));
  for (int v : xy) w.int32(v);
  return record(type, 2, w.b, flags);
}

Bytes complexHeader(unsigned type, unsigned components, unsigned totalWords = 0) {
  IsffWriter w;
  displayHeader(w);
  w.word(totalWords);
  w.word(components);
  return record(type, 1, w.b);
}

Bytes file(std::initializer_list<Bytes> records) {
  Bytes out;
  for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
  return out;
}

std::unique_ptr<CIsffRecordsList> load(const Bytes& bytes) { return ZaDgIsffLoader::LoadFile(bytes.data(), bytes.size()); }

TEST(DgIsffLoader, SettingsUnitsAndDimension) {
  auto list = load(file({settings2d(), endOfDesign()}));
  auto* s = dynamic_cast<CIsffSettings*>(list->GetFileSettings());
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->Is3D());
  EXPECT_EQ(s->subPerMaster, 12);
  EXPECT_EQ(s->uorPerSub, 1000);
  EXPECT_EQ(s->masterName, "ft");
  EXPECT_EQ(s->subName, "IN");
  EXPECT_EQ(s->globalOrigin.x, 100.0);
  EXPECT_EQ(s->globalOrigin.y, -200.0);
  auto list3 = load(file({settingsRecord(true, 1, 1, "M", "", 0, 0, 0), endOfDesign()}));
  EXPECT_TRUE(dynamic_cast<CIsffSettings*>(list3->GetFileSettings())->Is3D());
}

TEST(DgIsffLoader, LinearRecordsIn2DAnd3D) {
  IsffWriter arc;
  displayHeader(arc);
  arc.int32(9000000);      // start 25 degrees
  arc.int32(int(0x80000000u | 36000000u));  // sweep -100 degrees
  arc.vax(50.0);
  arc.vax(25.0);
  arc.int32(0);            // rotation angle
  arc.vax(7.0);
  arc.vax(8.0);
  auto list = load(file({settings2d(), line(1, 2, 3, 4), lineString({0, 0, 10, 0, 10, 10}, 6), record(16, 3, arc.b),
                         endOfDesign()}));
  ASSERT_EQ(list->GetCount(), 4u);
  auto* l = dynamic_cast<CIsffLine*>(list->GetRecordAt(1));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->GetPointAt(1).x, 3.0);
  EXPECT_EQ(l->GetPointAt(1).y, 4.0);
  auto* shape = dynamic_cast<CIsffShape*>(list->GetRecordAt(2));
  ASSERT_EQ(shape->GetPointsCount(), 3u);
  EXPECT_EQ(shape->GetPointAt(2).y, 10.0);
  auto* a = dynamic_cast<CIsffArc*>(list->GetRecordAt(3));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->m_startAngle, 9000000);
  EXPECT_DOUBLE_EQ(a->sweepDegrees(), -100.0);
  EXPECT_EQ(a->m_primary, 50.0);
  EXPECT_EQ(a->m_origin.x, 7.0);
  EXPECT_EQ(a->m_origin.y, 8.0);
  EXPECT_EQ(l->getRecordIndex(), 1u);
  EXPECT_EQ(a->getRecordIndex(), 3u);

  IsffWriter w3;  // a 3D line string: three ints a vertex
  displayHeader(w3);
  w3.word(2);
  for (int v : {1, 2, 3, 4, 5, 6}) w3.int32(v);
  auto list3 = load(file({settingsRecord(true, 1, 1, "", "", 0, 0, 0), record(4, 1, w3.b), endOfDesign()}));
  auto* s3 = dynamic_cast<CIsffShape*>(list3->GetRecordAt(1));
  ASSERT_NE(s3, nullptr);
  EXPECT_EQ(s3->GetPointAt(1).z, 6.0);
}

TEST(DgIsffLoader, ComplexRecordsTakeTheirComponents) {
  auto list = load(file({settings2d(), complexHeader(12, 2), line(0, 0, 1, 1, 0x80), lineString({1, 1, 2, 2}, 4, 0x80),
                         line(5, 5, 6, 6), endOfDesign()}));
  ASSERT_EQ(list->GetCount(), 3u);
  CIsffRecordsList* sub = list->GetRecordAt(1)->GetSubRecordsList();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->GetCount(), 2u);
  EXPECT_EQ(list->GetRecordAt(2)->GetType(), 3u);
  // A complex header always carries a database link.
  EXPECT_FALSE(list->GetRecordAt(1)->GetDispHeader()->getAttribData().linkages.empty());
  EXPECT_EQ(list->Find(4, 0, false), nullptr);
  EXPECT_NE(list->Find(4, 0, true), nullptr);
}

TEST(DgIsffLoader, CellTextAndTextNode) {
  IsffWriter cell;
  displayHeader(cell);
  const std::size_t lengthAt = cell.b.size();
  cell.word(0);  // total length, patched below
  cell.uint32(0x32000000u);
  cell.word(0);
  cell.zeros(8);
  for (int v : {0, 0, 10, 10}) cell.int32(v);
  for (int v : {214748, 0, 0, 214748}) cell.int32(v);  // identity, 1 / 214748.36475 a unit
  cell.int32(3);
  cell.int32(4);
  IsffWriter text;
  displayHeader(text);
  text.byte(1);
  text.byte(2);
  text.int32(600);
  text.int32(900);
  text.int32(0);
  text.int32(11);
  text.int32(12);
  text.byte(3);
  text.byte(0);
  for (char c : {'A', 'B', 'C'}) text.byte(c);
  text.byte(0);
  const Bytes member = line(0, 0, 10, 10, 0x80);
  const Bytes textRecord = record(17, 1, text.b, 0x80);
  // The total length counts the words from offset 38 of the cell to the
  // end of its last component.
  const std::size_t cellSize = 4 + cell.b.size();
  const std::size_t words = (cellSize - 38 + member.size() + textRecord.size()) / 2;
  cell.b[lengthAt] = std::uint8_t(words & 0xFF);
  cell.b[lengthAt + 1] = std::uint8_t(words >> 8);
  auto list = load(file({settings2d(), record(2, 0, cell.b), member, textRecord, line(9, 9, 9, 9), endOfDesign()}));
  ASSERT_EQ(list->GetCount(), 3u);
  auto* c = dynamic_cast<CIsffCellInst*>(list->GetRecordAt(1));
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->GetName().c_str(), L"H     ");
  EXPECT_NEAR(c->GetTransformMatrix()->m[0][0], 1.0, 1e-5);
  EXPECT_EQ(c->GetOrigin().x, 3.0);
  ASSERT_EQ(c->GetCount(), 2u);
  auto* t = dynamic_cast<CIsffText*>(c->GetRecordAt(1));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_height, 900.0);
  EXPECT_EQ(t->m_origin.y, 12.0);
  EXPECT_EQ(std::string(t->m_text.begin(), t->m_text.end()), "ABC");
}

TEST(DgIsffLoader, DeletedSkippedAndNumbering) {
  IsffWriter ctrl;
  ctrl.zeros(4);
  auto list = load(file({settings2d(), line(0, 0, 1, 1, 0x8000), line(0, 0, 1, 1), record(5, 0, ctrl.b),
                         line(0, 0, 2, 2), endOfDesign()}));
  ASSERT_EQ(list->GetCount(), 3u);
  EXPECT_EQ(list->GetRecordAt(1)->getRecordIndex(), 1u);
  // The type 5, level 0 record takes an index without entering the list.
  EXPECT_EQ(list->GetRecordAt(2)->getRecordIndex(), 3u);
}

// Catches options stored where the record has no linkage for them, a
// linkage not overwritten, and enter-data fields reached past their count.
TEST(DgIsffLoader, TextOptionsAndEnterDataFields) {
  CIsffText text(17 << 8);
  DG_TEXT_OPTIONS none;
  text.SetTextOptions(none);
  EXPECT_TRUE(text.getAttribData().linkages.empty());
  EXPECT_EQ(text.GetTextOptions().flags, 0u);
  DG_TEXT_OPTIONS slanted;
  slanted.flags = 0x0008;
  slanted.slant = 15.0;
  text.SetTextOptions(slanted);
  ASSERT_EQ(text.getAttribData().linkages.size(), 1u);
  const CIsffLinkage& link = text.getAttribData().linkages[0];
  EXPECT_EQ(link.userId, 32980u);
  EXPECT_TRUE(link.isUserData());
  EXPECT_EQ(text.GetTextOptions().flags, 8u);
  EXPECT_EQ(text.GetTextOptions().slant, 15.0);
  // The stored form reads back the same.
  EXPECT_EQ(text.getAttribData().textOptions(1.0).slant, 15.0);
  EXPECT_EQ(text.GetProperties(), 0u);
  // Zero flags overwrite the linkage, which stays.
  text.SetTextOptions(none);
  EXPECT_EQ(text.getAttribData().linkages.size(), 1u);
  EXPECT_EQ(text.GetTextOptions().flags, 0u);
  EXPECT_EQ(text.getAttribData().textOptions(1.0).slant, 0.0);
  CIsffText::TEXT_ED_FIELD field = {9, 9, 9};
  EXPECT_FALSE(text.GetEdFieldByIndex(0, field));
  EXPECT_EQ(field[0], 9);
  EXPECT_FALSE(text.SetEdFieldCount(-1));
  EXPECT_TRUE(text.SetEdFieldCount(3));
  EXPECT_EQ(text.GetEdFieldCount(), 3);
  EXPECT_TRUE(text.GetEdFieldByIndex(2, field));
  EXPECT_EQ(field, (CIsffText::TEXT_ED_FIELD{0, 0, 0}));
  EXPECT_TRUE(text.SetEdFieldByIndex(1, {1, 2, 3}));
  EXPECT_FALSE(text.SetEdFieldByIndex(3, {1, 2, 3}));
  EXPECT_TRUE(text.GetEdFieldByIndex(1, field));
  EXPECT_EQ(field, (CIsffText::TEXT_ED_FIELD{1, 2, 3}));
  // A node's longest text, in characters.
  CIsffTextNode node(7 << 8);
  EXPECT_EQ(node.GetMaxUsedLength(), 0u);
  for (const Bytes& chars : {Bytes{'A', 'B'}, Bytes{'A', 'B', 'C', 'D'}, Bytes{0xFF, 0xFE, 'X', 0, 'Y', 0}}) {
    auto member = std::make_unique<CIsffText>(17 << 8);
    member->m_text = chars;
    node.append(std::move(member));
  }
  EXPECT_EQ(node.GetMaxUsedLength(), 4u);
}

/// Three characters in one RAD50 word (space 0, A-Z 1-26, 0-9 30-39).
unsigned rad50Word(const char* three) {
  unsigned v = 0;
  for (int i = 0; i < 3; ++i) {
    const char c = three[i];
    v = v * 40 + (c >= 'A' && c <= 'Z' ? unsigned(c - 'A' + 1) : c >= '0' && c <= '9' ? unsigned(c - '0' + 30) : 0);
  }
  return v;
}

/// A B-spline curve header (27) with its curve word, pole and knot counts.
Bytes curveHeader(unsigned curveWord, unsigned poles, unsigned knots) {
  IsffWriter w;
  displayHeader(w);
  w.int32(0);
  w.word(curveWord);
  w.word(poles);
  w.word(knots);
  return record(27, 1, w.b);
}

/// A component record of a curve: 32-bit values (knots 26, weights 28) or,
/// for poles (21), the count word and the 2D vertices.
Bytes curvePart(unsigned type, const std::vector<std::int32_t>& values) {
  IsffWriter w;
  displayHeader(w);
  if (type == 21) w.word(unsigned(values.size() / 2));
  for (std::int32_t v : values) w.int32(v);
  return record(type, 1, w.b, 0x80);
}

// Catches components left as records of their own, knots and weights in
// the wrong scale, a weight record taken for a curve that is not rational,
// the record after the curve swallowed, and components counted past the
// bytes their records hold.
TEST(DgIsffLoader, BSplineCurvesGatherTheirComponents) {
  const Bytes rational = file({curveHeader(0x00C2, 3, 2), curvePart(21, {0, 0, 10, 20, 30, 0}),
                               curvePart(26, {0, 1073741823}), curvePart(28, {2147483647, 1073741823, 2147483647})});
  // Order 3, not rational: its weight record is passed over.
  const Bytes plain = file({curveHeader(0x0011, 2, 0), curvePart(28, {1, 2}), curvePart(21, {5, 5, 6, 6})});
  // Counts beyond the records' bytes: as many as they hold.
  const Bytes short_ = file({curveHeader(0x0011, 4, 9), curvePart(26, {7}), curvePart(21, {1, 1})});
  auto list = load(file({settings2d(), rational, line(0, 0, 1, 1), plain, short_, endOfDesign()}));
  ASSERT_EQ(list->GetCount(), 5u);
  auto* curve = dynamic_cast<CIsffBSplineCurve*>(list->GetRecordAt(1));
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetOrder(), 4u);
  EXPECT_TRUE(curve->IsRational());
  EXPECT_TRUE(curve->IsClosed());
  ASSERT_EQ(curve->GetPolesCount(), 3u);
  EXPECT_EQ(curve->GetPoleAt(1).x, 10.0);
  EXPECT_EQ(curve->GetPoleAt(1).y, 20.0);
  ASSERT_EQ(curve->GetKnotsCount(), 2u);
  EXPECT_EQ(curve->GetKnotAt(0), 0.0);
  EXPECT_DOUBLE_EQ(curve->GetKnotAt(1), 1073741823 / 2147483647.0);
  ASSERT_EQ(curve->GetWeightsCount(), 3u);
  EXPECT_EQ(curve->GetWeightAt(0), 1.0);
  EXPECT_THROW(curve->GetWeightAt(-1), ZaError);
  EXPECT_THROW(curve->GetPoleAt(3), ZaError);
  // The line after the curve is a record of its own, numbered after the
  // curve's three components.
  ASSERT_EQ(list->GetRecordAt(2)->GetType(), 3u);
  EXPECT_EQ(list->GetRecordAt(2)->getRecordIndex(), curve->getRecordIndex() + 4);
  auto* open = dynamic_cast<CIsffBSplineCurve*>(list->GetRecordAt(3));
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->GetOrder(), 3u);
  EXPECT_EQ(open->GetWeightsCount(), 0u);
  EXPECT_EQ(open->GetPolesCount(), 2u);
  auto* cut = dynamic_cast<CIsffBSplineCurve*>(list->GetRecordAt(4));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->GetKnotsCount(), 1u);
  EXPECT_EQ(cut->GetPolesCount(), 1u);
}

/// A type 5, level 3 record of the class: the description "DESK" (packed,
/// 18 bytes), then for a named view two bytes and a saved view (flags 7,
/// levels 1 and 3, origin (10, 20, 30), delta (100, 200, 300), the 2D
/// identity, value 0.5, active Z 9), for a coordinate system the nine
/// values 1 to 9; named "VIEW1" by a linkage 22 when `named`.
Bytes viewRecord(unsigned viewClass, bool named, unsigned symbology = 0) {
  IsffWriter w;
  for (std::int32_t v : {5, 6, 0, 50, 60, 0}) w.uint32(std::uint32_t(v));
  w.word(0);
  w.word(0);  // attribute index, set below
  w.word(viewClass | (named ? 0x0800 : 0));
  w.word(symbology);
  w.word(4 * 1600 + 5 * 40 + 19);  // D E S
  w.word(11 * 1600);               // K
  w.zeros(14);
  if (viewClass == 1) {
    w.byte(1);
    w.byte(2);
    w.word(7);
    w.byte(0x05);
    w.zeros(7);
    for (int v : {10, 20, 30, 100, 200, 300}) w.int32(v);
    for (double v : {1.0, 0.0, 0.0, 1.0}) w.vax(v);
    w.zeros(40);
    w.vax(0.5);
    w.int32(9);
  } else {
    for (int v = 1; v <= 9; ++v) w.vax(v);
  }
  if (named) {
    const unsigned index = unsigned((4 + w.b.size() - 32) / 2);
    w.b[26] = std::uint8_t(index), w.b[27] = std::uint8_t(index >> 8);
    w.byte(3);
    w.byte(0x10);
    w.word(22);
    w.word(22 * 1600 + 9 * 40 + 5);  // V I E
    w.word(23 * 1600 + 31 * 40);     // W 1 space
  }
  return record(5, 3, w.b);
}

// Catches the control block's cameras and names read from the wrong bytes
// and the settings' two points left unread.
TEST(DgIsffLoader, ControlBlockCamerasAndSettingsPoints) {
  IsffWriter tcb;
  displayHeader(tcb);
  tcb.vax(1.5);
  tcb.vax(2.5);
  for (int v = 0; v < 8; ++v) {
    tcb.uint32(v == 2 ? 1u << 22 : 0u);
    tcb.word(v);
    tcb.word(0);
    tcb.vax(0.0);
    for (double d : {0.25 * v, 100.0 + v, 1.0, 2.0, 3.0 + v}) tcb.vax(d);
    tcb.zeros(64);
  }
  tcb.uint32(0);
  tcb.int32(std::int32_t(rad50Word("ABC") << 16 | rad50Word("DEF")));
  tcb.zeros(1080 - 1020);
  for (char c : std::string("MY TEXT")) tcb.byte(unsigned(c));
  tcb.zeros(50 - 7 + 4 + 10);
  Bytes settings = settings2d();
  // Points at 1216 and 1228: (1, 2, 3) and (-4, -5, -6).
  IsffWriter points;
  for (int v : {1, 2, 3, -4, -5, -6}) points.int32(v);
  std::copy(points.b.begin(), points.b.end(), settings.begin() + 1216);
  auto list = load(file({settings, record(66, 9, tcb.b), endOfDesign()}));
  auto* block = dynamic_cast<CIsffMicroStationTCB*>(list->GetMicroStationTCB());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->value2, 2.5);
  EXPECT_TRUE(block->views[2].usesCamera());
  EXPECT_FALSE(block->views[3].usesCamera());
  EXPECT_EQ(block->views[3].word1, 3u);
  EXPECT_EQ(block->views[3].lensAngle, 0.75);
  EXPECT_EQ(block->views[3].focalLength, 103.0);
  EXPECT_EQ(block->views[3].position.z, 6.0);
  EXPECT_EQ(block->tail.size(), 10u);
  auto* face = dynamic_cast<I_dgMicroStationTCB*>(block->GetEntityItf());
  ASSERT_NE(face, nullptr);
  I_dgMicroStationTCB::MSTCB fields;
  face->GetMSTCB(fields);
  EXPECT_EQ(fields.value1, 1.5);
  EXPECT_TRUE(fields.views[2].usesCamera());
  EXPECT_EQ(fields.views[5].focalLength, 105.0);
  EXPECT_STREQ(fields.name1.c_str(), L"ABCDEF");
  EXPECT_STREQ(fields.name2.c_str(), L"      ");
  EXPECT_STREQ(fields.text.c_str(), L"MY TEXT");
  // A name too long for its six RAD50 characters keeps the stored one.
  fields.name1 = ZaString(L"TOOLONGNAME");
  fields.name3 = ZaString(L"XYZ");
  fields.views[1].lensAngle = 2.0;
  fields.text = ZaString(L"OTHER");
  face->SetMSTCB(fields);
  I_dgMicroStationTCB::MSTCB back;
  face->GetMSTCB(back);
  EXPECT_STREQ(back.name1.c_str(), L"ABCDEF");
  EXPECT_STREQ(back.name3.c_str(), L"   XYZ");  // three characters pack into the low word
  EXPECT_EQ(back.views[1].lensAngle, 2.0);
  EXPECT_STREQ(back.text.c_str(), L"OTHER");
  const auto* s = dynamic_cast<const CIsffSettings*>(list->GetFileSettings());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->point1.z, 3.0);
  EXPECT_EQ(s->point2.x, -4.0);
}

// Catches a named view taken for a coordinate system (or the other way
// round), its saved view read from the wrong bytes, and a coordinate
// system's rotation filled by rows instead of columns.
TEST(DgIsffLoader, NamedViewsAndCoordinateSystems) {
  auto list = load(file({settings2d(), viewRecord(1, true), viewRecord(0, false, 0x0F0B), endOfDesign()}));
  ASSERT_EQ(list->GetCount(), 3u);
  auto* view = dynamic_cast<CIsffNamedViewInfo*>(list->GetRecordAt(1));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isNamedView());
  EXPECT_STREQ(view->getName().c_str(), L"VIEW1");
  EXPECT_STREQ(view->getDescription().c_str(), L"DESK");
  EXPECT_EQ(view->view().flags, 7u);
  EXPECT_EQ(view->view().levels, 0x5u);
  EXPECT_EQ(view->view().origin.z, 30.0);
  EXPECT_EQ(view->view().delta.y, 200.0);
  EXPECT_EQ(view->view().rotation.m[1][1], 1.0);
  EXPECT_EQ(view->view().value, 0.5);
  EXPECT_EQ(view->view().activeZ, 9);
  ASSERT_EQ(list->GetNamedViewCount(), 1u);
  auto* acs = dynamic_cast<I_dgNamedViewInfo*>(list->GetRecordAt(2)->GetEntityItf());
  ASSERT_NE(acs, nullptr);
  EXPECT_FALSE(acs->isNamedView());
  // A coordinate system's saved view stays as made: identity rotation,
  // zero flags and levels.
  const CMatrix33 identity;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(acs->GetRotationMatrix()->m[r][c], identity.m[r][c]) << r << c;
  EXPECT_EQ(acs->GetFlags(), 0u);
  EXPECT_EQ(acs->GetLevelsDisplayed(), 0u);
  const double rows[3][3] = {{1, 4, 7}, {2, 5, 8}, {3, 6, 9}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(acs->getACSRotation3d().entry[r][c], rows[r][c]) << r << c;
  const ZaGeMatrix3d flat = acs->getACSRotation2d();
  const double flatRows[4][4] = {{1, 3, 0, 0}, {2, 4, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(flat.entry[r][c], flatRows[r][c]) << r << c;
  EXPECT_EQ(acs->getACSType(), 3u);
  EXPECT_EQ(acs->getACSOrigin().x, 5.0);
  EXPECT_EQ(acs->getACSOrigin().y, 6.0);
}

class DgIsffLoaderByPath : public zatest_DgTestModule::DgModuleTest {};

TEST_F(DgIsffLoaderByPath, FileLevelRecordsRaiseTheHighestElementId) {
  // From byte 36 of the record: the byte length, then the names.
  IsffWriter styles;
  styles.zeros(32);
  styles.int32(12);
  for (auto [number, name] : {std::pair{5, "A"}, std::pair{7, "BB"}, std::pair{0, ""}}) {
    styles.int32(number);
    for (const char* c = name; *c; ++c) styles.byte(unsigned(*c));
    styles.byte(0);
  }
  if (styles.b.size() % 2) styles.byte(0);
  IsffWriter order;
  order.zeros(32);
  for (unsigned c : {0x63u, 0x54u, 0x78u, 0x55u}) order.byte(c);
  order.zeros(10);
  for (unsigned c : {3u, 1u, 0u, 2u, 0u, 5u}) order.byte(c);
  struct Case {
    const char* name;
    Bytes extra;
    std::uint32_t highest, namedViews;
  } cases[] = {
      {"none", {}, 69, 0},
      {"named view once per name", file({viewRecord(1, true), viewRecord(1, true)}), 70, 1},
      {"coordinate system", viewRecord(0, false), 70, 0},
      {"two line style names", record(66, 23, styles.b), 72, 0},
      {"reference order", record(66, 25, order.b), 70, 0},
  };
  const std::string path = "/tmp/za_dgisff_" + std::to_string(getpid()) + ".dgn";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = file({settings2d(), c.extra, line(0, 0, 1, 1), endOfDesign()});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto list = ZaDgIsffLoader::LoadFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
    EXPECT_EQ(list->getHighestElementId(), c.highest);
    EXPECT_EQ(list->GetNamedViewCount(), c.namedViews);
  }
  std::remove(path.c_str());
}

TEST(DgIsffLoader, LinkagesFixIdsAndVertices) {
  IsffWriter w;
  displayHeader(w, 0, 0x0800, 10);  // the linkages start 10 words after offset 32
  for (int v : {1, 2, 3, 4}) w.int32(v);
  // association id 500
  w.byte(3);
  w.byte(0x10);
  w.word(32047);
  w.native(500);
  // vertex fractions: 4 words for two 2D vertices
  w.byte(7);
  w.byte(0x10);
  w.word(20905);
  w.word(4);
  w.word(0);
  w.word(1000);
  w.word(unsigned(std::uint16_t(-32767)));
  w.word(0);
  w.word(0);
  auto list = load(file({settings2d(), record(3, 1, w.b), line(0, 0, 1, 1), endOfDesign()}));
  auto* l = dynamic_cast<CIsffLine*>(list->GetRecordAt(1));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->getRecordIndex(), 500u);
  EXPECT_TRUE(l->getFixedElementIdFlag());
  EXPECT_EQ(l->GetAssocID(), 500u);
  EXPECT_DOUBLE_EQ(l->GetPointAt(0).x, 1.0 + 1000 / 32767.0);
  EXPECT_DOUBLE_EQ(l->GetPointAt(0).y, 1.0);
  // The index given back is taken by the next graphic record.
  EXPECT_EQ(list->GetRecordAt(2)->getRecordIndex(), 1u);
  EXPECT_EQ(list->GetElementByAssocID(500), l);
}

TEST(DgIsffLoader, MadeUpSettingsForAControlBlockFirst) {
  IsffWriter ctrl;
  ctrl.zeros(8);
  const Bytes bytes = file({record(5, 8, ctrl.b), line(0, 0, 1, 1), endOfDesign()});
  auto list = load(bytes);
  ASSERT_NE(list->GetFileSettings(), nullptr);
  EXPECT_EQ(list->GetFileSettings()->GetLevel(), 8u);
  EXPECT_EQ(list->GetCount(), 2u);
}

TEST(DgIsffLoader, HostileInputStopsOrFails) {
  Bytes pastEnd = file({settings2d(), line(0, 0, 1, 1)});
  pastEnd[1536 + 2] = 0xFF;  // the line's words to follow pass the end
  pastEnd[1536 + 3] = 0x7F;
  // Its fields are all there: it reads, and the loader stops at the end.
  EXPECT_EQ(load(pastEnd)->GetCount(), 2u);
  Bytes cut = file({settings2d(), line(0, 0, 1, 1)});
  cut.resize(cut.size() - 3);  // the line's fields are not all there
  EXPECT_EQ(load(cut)->GetCount(), 1u);

  // A complex header whose count overruns the records: it takes what is there.
  auto overrun = load(file({settings2d(), complexHeader(14, 50), line(0, 0, 1, 1, 0x80), endOfDesign()}));
  ASSERT_EQ(overrun->GetCount(), 2u);
  EXPECT_EQ(overrun->GetRecordAt(1)->GetSubRecordsList()->GetCount(), 1u);

  // A zero-length line record does not read (its fields would be the next
  // record's bytes); the loop goes on after it.
  auto zero = load(file({settings2d(), record(3, 1, {}), line(0, 0, 1, 1), endOfDesign()}));
  EXPECT_EQ(zero->GetCount(), 2u);

  Bytes odd = file({settings2d(), line(0, 0, 1, 1)});
  odd.push_back(0x03);
  EXPECT_EQ(load(odd)->GetCount(), 2u);

  // No settings record first: an error.
  EXPECT_THROW(load(file({line(0, 0, 1, 1), endOfDesign()})), ZaError);
  EXPECT_THROW(load(Bytes()), ZaError);
  Bytes truncated = settings2d();
  truncated.resize(600);
  EXPECT_THROW(load(truncated), ZaError);

  // A vertex count beyond the record's bytes is refused before sizing.
  IsffWriter big;
  displayHeader(big);
  big.word(0x7FFF);
  EXPECT_EQ(load(file({settings2d(), record(4, 1, big.b), endOfDesign()}))->GetCount(), 1u);
}

TEST(DgIsffLoader, NestingIsBounded) {
  Bytes bytes = settings2d();
  for (int i = 0; i < 200; ++i) {
    const Bytes h = complexHeader(12, 1);
    bytes.insert(bytes.end(), h.begin(), h.end());
  }
  const Bytes l = line(0, 0, 1, 1, 0x80);
  bytes.insert(bytes.end(), l.begin(), l.end());
  auto list = load(bytes);
  ASSERT_GE(list->GetCount(), 1u);
  int depth = 0;
  for (CRecHeader* r = list->GetRecordAt(1); r && r->GetSubRecordsList(); r = r->GetSubRecordsList()->GetRecordAt(0))
    ++depth;
  EXPECT_LE(depth, ZaDgIsffLoader::kMaxDepth);
}
}  // namespace zatest_DgIsffLoaderTest

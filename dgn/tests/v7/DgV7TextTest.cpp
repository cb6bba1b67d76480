// V7 texts and text nodes, built byte by byte from their stored layouts and
// read through the database: the characters of every stored form, sizes
// (stored in 1/0.006 of a unit of resolution), font, justification,
// rotation, enter-data fields, the text options linkage, nodes with their
// texts, a node inside a node, and the 3D forms.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <unistd.h>

#include "../DgTestModule.h"
#include "DgIsffFixtures.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/v7/ZaDgn7IOModule.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeQuaternion.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgV7TextTest {
using namespace zatest_DgIsffFixtures;
using namespace zatest_DgTestModule;
constexpr double kPi = 3.14159265358979323846;

Bytes file(std::initializer_list<Bytes> records) {
  Bytes out;
  for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
  return out;
}

/// A text-options linkage: the flags and the 32-bit values that follow,
/// padded with zero words to a multiple of four words as files store them.
Bytes textLinkage(unsigned flags, std::initializer_list<std::int32_t> values) {
  IsffWriter body;
  body.word(flags);
  for (std::int32_t v : values) body.int32(v);
  const std::size_t words = (body.b.size() / 2 + 2 + 3) / 4 * 4;
  body.zeros(2 * words - 4 - body.b.size());
  IsffWriter w;
  w.byte(unsigned(words - 1));
  w.byte(0x10);
  w.word(32980);
  w.append(body.b);
  return w.b;
}

struct TextFields {
  unsigned font = 3, justification = 7;
  std::int32_t width = 1000, height = 2000;
  std::int32_t angle = 90 * 360000;  // 1/360000 degree (2D)
  std::int32_t x = 100, y = 200, z = 300;
  Bytes chars = {'A', 'B'};
  std::vector<std::array<std::uint8_t, 3>> fields;
  Bytes links;
  bool is3d = false;
};

/// A text record (17); a 3D one has a quarter turn about z as a
/// quaternion of four ints (scaled by 2147483647) and three coordinates.
Bytes text(const TextFields& t, bool component = false) {
  IsffWriter w;
  displayHeader(w);
  w.byte(t.font);
  w.byte(t.justification);
  w.int32(t.width);
  w.int32(t.height);
  if (t.is3d)
    for (std::int32_t q : {1518500250, 0, 0, 1518500250}) w.int32(q);
  else
    w.int32(t.angle);
  w.int32(t.x);
  w.int32(t.y);
  if (t.is3d) w.int32(t.z);
  w.byte(unsigned(t.chars.size()));
  w.byte(unsigned(t.fields.size()));
  w.append(t.chars);
  for (const auto& f : t.fields) w.append(Bytes(f.begin(), f.end()));
  if (w.b.size() % 2) w.byte(0);
  if (!t.links.empty()) {
    // The attribute index counts the words from the properties word.
    const unsigned index = unsigned((4 + w.b.size() - 32) / 2);
    w.b[26] = std::uint8_t(index & 0xFF);
    w.b[27] = std::uint8_t(index >> 8);
    w.b[28] = 0x00;
    w.b[29] = 0x08;
    w.append(t.links);
  }
  return record(17, 2, w.b, component ? 0x80 : 0);
}

/// A 2D text node (7) numbered 5 with its components after it; the count
/// takes in the records of nested components (by default one each).
Bytes textNode(std::int32_t lineSpacing, const std::vector<Bytes>& components, bool component = false,
               int count = -1) {
  IsffWriter w;
  displayHeader(w);
  w.word(0);
  w.word(count < 0 ? unsigned(components.size()) : unsigned(count));
  w.word(5);
  w.byte(40);
  w.byte(0);
  w.byte(1);
  w.byte(2);
  w.int32(lineSpacing);
  w.int32(1000);
  w.int32(2000);
  w.int32(0);
  w.int32(10);
  w.int32(20);
  Bytes out = record(7, 3, w.b, component ? 0x80 : 0);
  for (const Bytes& c : components) out.insert(out.end(), c.begin(), c.end());
  return out;
}

class DgV7Text : public DgModuleTest {
 protected:
  void SetUp() override { zarxLoadModuleInternal(L"VN_Dgn7IO", zarxCreateModuleObject_For_ZaDgn7IOModuleImpl); }
  void TearDown() override {
    zarxDynamicLinker()->unloadModule(L"VN_Dgn7IO");
    if (!m_path.empty()) std::remove(m_path.c_str());
  }

  /// The elements of the model of a file of the records, in a 2D or 3D
  /// design of 10 sub-units per master and 1000 units of resolution per
  /// sub-unit.
  std::vector<ZaDgElementPtr> convert(std::initializer_list<Bytes> records, bool is3d = false) {
    Bytes bytes = settingsRecord(is3d, 10, 1000, "m", "mm", 0, 0, 0);
    for (const Bytes& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    const Bytes end = endOfDesign();
    bytes.insert(bytes.end(), end.begin(), end.end());
    if (m_path.empty()) m_path = "/tmp/za_dgv7text_" + std::to_string(getpid()) + ".dgn";
    std::ofstream(m_path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    m_db->readFile(ZaString(std::wstring(m_path.begin(), m_path.end()).c_str()), 0, false);
    ZaDgModelPtr model = ZaDgModel::cast(m_db->getActiveModelId().openObject(ZaDg::kForRead).get());
    std::vector<ZaDgElementPtr> out;
    for (const ZaDgElementId& id : model->graphicElementIds()) out.push_back(id.openObject(ZaDg::kForRead));
    return out;
  }
  /// The one 2D text of a file of the record.
  ZaSmartPtr<ZaDgText2d> text2d(const TextFields& fields) {
    std::vector<ZaDgElementPtr> e = convert({text(fields)});
    if (e.size() != 1) return ZaSmartPtr<ZaDgText2d>();
    return ZaDgText2d::cast(e[0].get());
  }

  std::string m_path;
  ZaSmartPtr<ZaDgDatabase> m_db;
};

TEST_F(DgV7Text, TextPropertiesComeOverWithTheSizeFactor) {
  TextFields fields;
  fields.fields = {{{1, 2, 3}}, {{4, 5, 6}}, {{7, 8, 9}}};
  ZaSmartPtr<ZaDgText2d> t = text2d(fields);
  ASSERT_FALSE(t.isNull());
  EXPECT_STREQ(t->getText().c_str(), L"AB");
  EXPECT_EQ(t->getOrigin(), ZaGePoint3d(100, 200, 0));
  EXPECT_NEAR(t->getRotation(), kPi / 2, 1e-12);
  // Stored 2000 and 1000: height 12 and width 6 units of resolution.
  EXPECT_DOUBLE_EQ(t->getHeight(), 12.0);
  EXPECT_DOUBLE_EQ(t->getHeightMultiplier(), 12.0);
  EXPECT_DOUBLE_EQ(t->getLengthMultiplier(), 6.0);
  EXPECT_EQ(t->getFontEntryId(), 3u);
  EXPECT_EQ(t->getJustification(), ZaDg::kCenterCenter);
  EXPECT_EQ(t->getCrCount(), 1u);
  ASSERT_EQ(t->getTextEditFieldCount(), 3u);
  for (std::int16_t i = 0; i < 3; ++i) {
    const ZaDgTextEditField f = t->getTextEditFieldAt(i);
    EXPECT_EQ(f, (ZaDgTextEditField{std::uint8_t(3 * i + 1), std::uint8_t(3 * i + 2), std::uint8_t(3 * i + 3)}));
  }
  // No text-options linkage: no slant, underline, vertical text or spacing.
  EXPECT_EQ(t->getSlant(), 0.0);
  EXPECT_EQ(t->getUnderlineSpacing(), 0.0);
  EXPECT_FALSE(t->getUnderlineFlag());
  EXPECT_FALSE(t->getVerticalFlag());
  double spacing = -1.0;
  ZaDgTextExtendedProperties::Spacing mode = ZaDgTextExtendedProperties::kZevuInterCharacter;
  t->getSpacing(spacing, mode);
  EXPECT_EQ(mode, ZaDgTextExtendedProperties::kNone);
}

TEST_F(DgV7Text, CharactersOfEveryStoredForm) {
  const struct {
    Bytes stored;
    const wchar_t* text;
  } cases[] = {
      {{'x', 'y', 'z', 0xE9}, L"xyz\u00E9"},
      {{0xFF, 0xFE, 0x41, 0x00, 0x42, 0x00}, L"AB"},          // 16-bit units
      {{0xFF, 0xFD, 0x41, 0x00}, L"A"},                      // 16-bit units
      {{0xFF, 0xFE, 0x01, 0x00, 0x41, 0x42}, L"AB"},          // the font's code page (none)
      {{0xFF, 0xFE, 0x3A, 0x04}, L"\u043A"},                  // a Cyrillic unit
      {{0xFF, 0xFE}, L"\u00FF\u00FE"},                        // too short for a marker
  };
  for (const auto& c : cases) {
    TextFields fields;
    fields.chars = c.stored;
    ZaSmartPtr<ZaDgText2d> t = text2d(fields);
    ASSERT_FALSE(t.isNull());
    EXPECT_EQ(std::wstring(t->getText().c_str()), std::wstring(c.text));
  }
}

TEST_F(DgV7Text, TextOptionsLinkage) {
  using P = ZaDgTextExtendedProperties;
  const struct {
    const char* name;
    Bytes links;
    P::Spacing mode;
    double spacing, underlineSpacing, slant;
    bool underline, vertical;
  } cases[] = {
      // Sizes stored like the text's: 1000 gives 6 units of resolution.
      {"fixed width", textLinkage(0x03, {1000}), P::kFixedWidth, 6.0, 0.0, 0.0, false, false},
      {"inter-character", textLinkage(0x01, {500}), P::kInterCharacter, 3.0, 0.0, 0.0, false, false},
      {"kind without spacing", textLinkage(0x02, {}), P::kNone, 0.0, 0.0, 0.0, false, false},
      {"slant 30", textLinkage(0x08, {30 * 360000}), P::kNone, 0.0, 0.0, kPi / 6, false, false},
      {"slant 350 is -10", textLinkage(0x08, {350 * 360000}), P::kNone, 0.0, 0.0, -kPi / 18, false, false},
      {"underline", textLinkage(0x04, {2000}), P::kNone, 0.0, 12.0, 0.0, true, false},
      // Vertical text brings no underline spacing.
      {"vertical", textLinkage(0x14, {}), P::kNone, 0.0, 0.0, 0.0, true, true},
      {"all in order", textLinkage(0x0D, {1000, 15 * 360000, 2000}), P::kInterCharacter, 6.0, 12.0, kPi / 12,
       true, false},
      // Too short for its underline spacing: no underline.
      {"short", textLinkage(0x04, {}), P::kNone, 0.0, 0.0, 0.0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextFields fields;
    fields.links = c.links;
    ZaSmartPtr<ZaDgText2d> t = text2d(fields);
    ASSERT_FALSE(t.isNull());
    double spacing = -1.0;
    P::Spacing mode = P::kZevuInterCharacter;
    t->getSpacing(spacing, mode);
    EXPECT_EQ(mode, c.mode);
    if (c.mode != P::kNone) {
      EXPECT_DOUBLE_EQ(spacing, c.spacing);
    }
    EXPECT_DOUBLE_EQ(t->getUnderlineSpacing(), c.underlineSpacing);
    EXPECT_NEAR(t->getSlant(), c.slant, 1e-12);
    EXPECT_EQ(t->getUnderlineFlag(), c.underline);
    EXPECT_EQ(t->getVerticalFlag(), c.vertical);
  }
}

TEST_F(DgV7Text, NodesHoldTheirTexts) {
  TextFields first, second;
  second.chars = {'C', 'D', 'E'};
  // Line spacing 1200 over 10 x 1000 units of resolution per master unit.
  std::vector<ZaDgElementPtr> e = convert({textNode(1200, {text(first, true), text(second, true)})});
  ASSERT_EQ(e.size(), 1u);
  ZaSmartPtr<ZaDgTextNode2d> node = ZaDgTextNode2d::cast(e[0].get());
  ASSERT_FALSE(node.isNull());
  EXPECT_EQ(node->getTextNodeNumber(), 5u);
  EXPECT_EQ(node->getMaxLength(), 40u);
  EXPECT_EQ(node->getFontEntryId(), 1u);
  EXPECT_EQ(node->getJustification(), ZaDg::kLeftBottom);
  EXPECT_DOUBLE_EQ(node->getLineSpacing(), 0.12);
  EXPECT_DOUBLE_EQ(node->getLengthMultiplier(), 6.0);
  EXPECT_DOUBLE_EQ(node->getHeightMultiplier(), 12.0);
  EXPECT_EQ(node->getOrigin(), ZaGePoint3d(10, 20, 0));
  EXPECT_EQ(node->getRotation(), 0.0);
  const std::vector<ZaDgElementId> texts = node->children();
  ASSERT_EQ(texts.size(), 2u);
  const wchar_t* expected[] = {L"AB", L"CDE"};
  for (std::size_t i = 0; i < 2; ++i) {
    ZaSmartPtr<ZaDgText2d> t = ZaDgText2d::cast(texts[i].openObject(ZaDg::kForRead).get());
    ASSERT_FALSE(t.isNull());
    EXPECT_STREQ(t->getText().c_str(), expected[i]);
    EXPECT_EQ(t->ownerId(), node->elementId());
  }
}

TEST_F(DgV7Text, ANodeInsideANodeGoesToTheModel) {
  TextFields inner, outer;
  inner.chars = {'I'};
  outer.chars = {'O'};
  std::vector<ZaDgElementPtr> e =
      convert({textNode(0, {textNode(0, {text(inner, true)}, true), text(outer, true)}, false, 3)});
  ASSERT_EQ(e.size(), 2u);
  ZaSmartPtr<ZaDgTextNode2d> first = ZaDgTextNode2d::cast(e[0].get()), second = ZaDgTextNode2d::cast(e[1].get());
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  // The outer node keeps its own text, the inner one its own.
  ASSERT_EQ(first->children().size(), 1u);
  ASSERT_EQ(second->children().size(), 1u);
  EXPECT_STREQ(ZaDgText2d::cast(first->children()[0].openObject(ZaDg::kForRead).get())->getText().c_str(), L"O");
  EXPECT_STREQ(ZaDgText2d::cast(second->children()[0].openObject(ZaDg::kForRead).get())->getText().c_str(), L"I");
}

TEST_F(DgV7Text, A3DDesignGivesTheThreeDimensionalForms) {
  TextFields fields;
  fields.is3d = true;
  std::vector<ZaDgElementPtr> e = convert({text(fields)}, true);
  ASSERT_EQ(e.size(), 1u);
  ZaSmartPtr<ZaDgText3d> t = ZaDgText3d::cast(e[0].get());
  ASSERT_FALSE(t.isNull());
  EXPECT_EQ(t->getOrigin(), ZaGePoint3d(100, 200, 300));
  // The stored matrix is the transpose of the rotation: a quarter turn.
  ZaGeQuaternion expected;
  expected.set(ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d::kZAxis));
  EXPECT_TRUE(t->getRotation().isEqualTo(expected, ZaGeTol(1e-9))) << t->getRotation().w << " " << t->getRotation().z;
  EXPECT_DOUBLE_EQ(t->getHeightMultiplier(), 12.0);
  EXPECT_STREQ(t->getText().c_str(), L"AB");
}
}  // namespace zatest_DgV7TextTest

// The attribute linkages of V7 display records, read from byte-level
// linkage areas built here: the objects each kind decodes to, their lengths
// in words, the search by id, and the vertex fractions.
#include <gtest/gtest.h>

#include "DgIsffFixtures.h"
#include "dgn/v7/ZaDgIsffRecords.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgIsffAttributesTest {
using namespace zatest_DgIsffFixtures;

/// The linkages of an attribute area of the bytes, read in a 2D or 3D file.
struct Area {
  CAttribData data;
  explicit Area(const Bytes& bytes, bool is3d = false) {
    CIsffStream in(bytes.data(), bytes.size());
    in.m_b3D = is3d;
    in.m_nextPos = bytes.size();
    data.read(in, bytes.size());
  }
};

/// A user linkage: words to follow, the user flag, the id, the body.
Bytes linkage(unsigned id, const Bytes& body, unsigned wordsToFollow = 0) {
  IsffWriter w;
  w.byte(wordsToFollow ? wordsToFollow : unsigned(body.size() / 2 + 1));
  w.byte(0x10);
  w.word(id);
  w.append(body);
  return w.b;
}

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Catches the fill colour, association id or database link read from the
// wrong bytes, and a database link taking more than its 8 bytes.
TEST(DgIsffAttributes, FillAssociationAndDatabaseLinks) {
  const Bytes fill = {0x07, 0x10, 0x41, 0x00, 0x01, 0x00, 0x02, 0x08, 0x05, 0, 0, 0, 0, 0, 0, 0};
  const Bytes assoc = {0x03, 0x10, 0x2F, 0x7D, 0x2C, 0x01, 0x00, 0x00};
  const Bytes dmrs = {0x05, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  Area area(join({dmrs, fill, assoc}));
  ASSERT_EQ(area.data.attribs.size(), 3u);
  auto* link = dynamic_cast<CDMRSAttrib*>(area.data.attribs[0].get());
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->words[0], 0x4433);
  EXPECT_EQ(link->words[1], 0x6655);
  EXPECT_EQ(link->GetActualLengthInWords(), 4u);
  auto* f = dynamic_cast<CFillAttrib*>(area.data.attribs[1].get());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->fillColor, 5);
  EXPECT_EQ(f->GetActualLengthInWords(), 5u);
  auto* a = dynamic_cast<CAssocAttrib*>(area.data.attribs[2].get());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->AssociationId, 300u);
  EXPECT_EQ(area.data.assocId(), 300u);

  // The search: by id, and a database link before the fill when asked.
  EXPECT_EQ(area.data.FindAttribute(65, false), f);
  EXPECT_EQ(area.data.FindAttribute(65, true), link);
  EXPECT_EQ(area.data.FindAttributeConst(999, false), nullptr);
  area.data.clearAttribData();
  EXPECT_EQ(area.data.FindAttribute(65, false), nullptr);
  area.data.clearAttribData();
  EXPECT_TRUE(area.data.attribs.empty());
}

// Catches text options misread: a spacing of the wrong kind, the slant past
// 90 degrees not turned negative, an underline spacing taken from a linkage
// too short to hold one.
TEST(DgIsffAttributes, TextOptions) {
  const struct {
    unsigned flags;
    std::vector<std::int32_t> values;
    unsigned wordsToFollow;
    unsigned keptFlags;
    double interChar, underline, slant;
  } cases[] = {
      {0x0005, {1000, 2000}, 6, 0x0001, 6.0, 0.0, 0.0},
      {0x0005, {1000, 2000}, 7, 0x0005, 6.0, 12.0, 0.0},
      {0x0008, {32400000}, 4, 0x0008, 0.0, 0.0, 90.0},
      {0x0008, {32400001}, 4, 0x0008, 0.0, 0.0, 32400001 / 360000.0 - 360.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags * 100 + c.wordsToFollow);
    IsffWriter body;
    body.word(c.flags);
    for (std::int32_t v : c.values) body.int32(v);
    body.zeros(2 * c.wordsToFollow - 2 - body.b.size());
    Area area(linkage(32980, body.b, c.wordsToFollow));
    auto* text = dynamic_cast<CTextAttrib*>(area.data.FindAttribute(32980, false));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->DG_TEXT_OPTIONS::flags, c.keptFlags);
    EXPECT_DOUBLE_EQ(text->interCharSpacing, c.interChar);
    EXPECT_DOUBLE_EQ(text->underlineSpacing, c.underline);
    EXPECT_NEAR(text->slant, c.slant, 1e-9);
  }
  CTextAttrib sized;
  sized.DG_TEXT_OPTIONS::flags = 0x0005;
  EXPECT_EQ(sized.GetActualLengthInWords(), 7u);
  sized.DG_TEXT_OPTIONS::flags = 0x0015;
  EXPECT_EQ(sized.GetActualLengthInWords(), 5u);
}

// Catches the custom style's flag halves not exchanged, the doubles and
// integers read in the wrong order, and a linkage of the id alone given
// flags or values.
TEST(DgIsffAttributes, CustomLineStyles) {
  {
    IsffWriter body;
    body.uint32(0x10000007u);
    Area area(linkage(31225, body.b, 3));
    auto* style = dynamic_cast<CCustStyleAttrib*>(area.data.FindAttribute(31225, false));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->GetCustLineStyleID(), 0x10000007u);
    EXPECT_EQ(style->GetFlags(), 0u);
    EXPECT_EQ(style->GetScaleFactor(), 1.0);
    EXPECT_EQ(style->fileScale, 1.0);
    EXPECT_EQ(style->GetShift(), 0.0);
    EXPECT_EQ(style->GetActualLengthInWords(), 4u);
  }
  // Stored flags: scale as a double (bit 16) and as an integer (bit 0),
  // end width as a double (bit 20), a kept bit 15.
  IsffWriter body;
  body.uint32(5);
  body.uint32(1u << 16 | 1u << 20 | 1u | 1u << 15);
  body.vax(2.5);
  body.vax(0.75);
  body.int32(40);
  Area area(linkage(31225, body.b));
  auto* style = dynamic_cast<CCustStyleAttrib*>(area.data.FindAttribute(31225, false));
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->GetFlags(), 1u | 1u << 4 | 1u << 16 | 1u << 31);
  EXPECT_EQ(style->GetScaleFactor(), 2.5);
  EXPECT_EQ(style->GetEndWidth(), 0.75);
  EXPECT_EQ(style->fileScale, 40.0);
  style->SetFlags(0x21);
  EXPECT_EQ(style->GetActualLengthInWords(), 14u);
}

// Catches pattern fields read out of order, the symbology's one-byte forms
// misplaced, a 2D rotation not flagged by its zero [2][2] entry, and the
// lengths counted wrong.
TEST(DgIsffAttributes, HatchPatterns) {
  IsffWriter body;
  body.word(0x1A21);  // first spacing, cell, colour, rotation, offset
  body.word(0);
  body.vax(12.0);
  CIsffRad50 cell;
  cell.SetString(ZaString(L"DOT"));
  body.int32(std::int32_t(cell.value));
  body.byte(7);  // colour alone: one byte
  for (std::int32_t v : {0, -2147483647, 2147483647, 0}) body.native(v);
  for (std::int32_t v : {10, 20, 30}) body.native(v);
  if (body.b.size() % 2) body.byte(0);
  Area area(linkage(32040, body.b));
  auto* pattern = dynamic_cast<CPatternAttrib*>(area.data.FindAttribute(32040, false));
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->GetSpace1(), 12.0);
  EXPECT_EQ(pattern->GetCellName(), ZaString(L"DOT"));
  EXPECT_EQ(pattern->GetLineSymb(), 0x0700);
  EXPECT_EQ(pattern->GetRotation().m[0][1], -1.0);
  EXPECT_EQ(pattern->GetRotation().m[1][0], 1.0);
  EXPECT_EQ(pattern->GetRotation().m[2][2], 0.0);
  EXPECT_EQ(pattern->GetOffset().z, 30.0);
  EXPECT_FALSE(pattern->GetTrueScale());

  const struct {
    std::uint16_t flags;
    unsigned words;
  } lengths[] = {{0x0009, 12}, {0x1880, 19}, {0x0000, 4}, {0x0460, 8}};
  for (const auto& c : lengths) {
    CPatternAttrib p;
    p.SetFlags(c.flags);
    EXPECT_EQ(p.GetActualLengthInWords(), c.words) << c.flags;
  }
}

// Catches vertex fractions decoded as pairs where triples fit, an index
// past the offsets not answered with zero, and the regrouping of pairs.
TEST(DgIsffAttributes, VertexFractions) {
  const struct {
    std::vector<std::uint16_t> words;
    unsigned count;
    bool is3d;
    std::size_t offsets;
  } cases[] = {{{1, 2, 3, 4, 5, 6}, 2, true, 2}, {{1, 2, 3, 4, 5, 6}, 3, false, 3}, {{1, 2, 3, 4, 5, 6, 7}, 2, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.size() * 10 + c.count);
    CVertexAttrib v;
    v.raw = c.words;
    v.loadData(c.count);
    EXPECT_EQ(v.is3D, c.is3d);
    EXPECT_EQ(v.offsets.size(), c.offsets);
    EXPECT_EQ(v.offsets[1].v[0], c.is3d ? 4 : 3);
    EXPECT_EQ(v.offsets[1].v[2], c.is3d ? 6 : 0);
  }
  CVertexAttrib v;
  v.raw = {32767, 0, 0, 0, 16, 32};
  v.loadData(2);
  EXPECT_EQ(v.GetPointAdding(0, true).x, 1.0);
  EXPECT_EQ(v.GetPointAdding(1, true).x, -1.0);
  EXPECT_EQ(v.GetPointAdding(3, false).x, 0.0);
  EXPECT_THROW(v.GetPointAdding(3, true), ZaError);
  EXPECT_THROW(v.GetPointAdding(-1, false), ZaError);

  CVertexAttrib pairs;
  pairs.raw = {1, 2, 3, 4};
  pairs.loadData(2);
  ASSERT_FALSE(pairs.is3D);
  pairs.convert2dTo3d();
  ASSERT_EQ(pairs.offsets.size(), 2u);
  EXPECT_EQ(pairs.offsets[0].v[2], 3);
  EXPECT_EQ(pairs.offsets[1].v[0], 4);
  EXPECT_EQ(pairs.offsets[1].v[1], 0);

  // Read from a linkage: the count word, a kept word, the words.
  Area area(linkage(20905, {4, 0, 9, 0, 1, 0, 2, 0, 3, 0, 4, 0}));
  auto* read = dynamic_cast<CVertexAttrib*>(area.data.FindAttribute(20905, false));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->secondWord, 9);
  EXPECT_EQ(read->raw, (std::vector<std::uint16_t>{1, 2, 3, 4}));
}
// Catches a second association or fill linkage appended where the first
// should change, the stored fill bytes differing from the files' form, and
// the linkages-present bit left clear.
TEST(DgIsffAttributes, DisplayHeaderSetters) {
  CDispHeader header(0x0301);
  I_dgDispElemHeader& face = *header.GetDispElemHeaderItf();
  face.SetFillColor(9);
  face.SetFillColor(5);
  face.SetAssocID(300);
  face.SetAssocID(500);
  face.SetLineSymb(0x0519);
  face.SetGGroup(7);
  EXPECT_TRUE(face.GetProperties() & 0x0800);
  EXPECT_EQ(face.GetFillColor(), 5);
  EXPECT_EQ(face.GetAssocID(), 500u);
  EXPECT_EQ(face.GetLineSymb(), 0x0519);
  EXPECT_EQ(face.GetGGroup(), 7);
  const CAttribData& data = header.getAttribData();
  ASSERT_EQ(data.linkages.size(), 2u);
  EXPECT_EQ(data.linkages[0].wordsToFollow, 7);
  EXPECT_EQ(data.linkages[0].body, (Bytes{0x01, 0x00, 0x02, 0x08, 0x05, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(data.linkages[1].wordsToFollow, 3);
  auto* assoc = dynamic_cast<const CAssocAttrib*>(data.FindAttributeConst(32047, false));
  ASSERT_NE(assoc, nullptr);
  EXPECT_EQ(assoc->AssociationId, 500u);
  EXPECT_EQ(header.GetElemHeaderItf(), static_cast<I_dgElemHeader*>(&header));
  CRecHeader plain(0x0100);
  EXPECT_EQ(plain.GetElemHeaderItf(), nullptr);
}
// Catches text options stored for empty options, a stored slant not read
// back, texts not kept in a form the reader gives back, and the enter-data
// field limits not kept.
TEST(DgIsffAttributes, TextRecordFaces) {
  CIsffText text(0x1101);
  I_dgText& face = dynamic_cast<I_dgText&>(*text.GetEntityItf());
  DG_TEXT_OPTIONS options;
  face.SetTextOptions(options);
  EXPECT_TRUE(text.getAttribData().linkages.empty());
  options.flags = 0x0008;
  options.slant = 15.0;
  face.SetTextOptions(options);
  ASSERT_EQ(text.getAttribData().linkages.size(), 1u);
  EXPECT_EQ(text.getAttribData().linkages[0].userId, 32980);
  EXPECT_EQ(text.GetProperties(), 0);
  DG_TEXT_OPTIONS back;
  face.GetTextOptions(back);
  EXPECT_EQ(back.flags, 8);
  EXPECT_EQ(back.slant, 15.0);
  EXPECT_NEAR(decodeIsffTextOptions(text.getAttribData().linkages[0], 1.0).slant, 15.0, 1e-9);

  for (const wchar_t* s : {L"ABC", L"\x3A9mega", L""}) {
    face.SetText(ZaString(s));
    EXPECT_EQ(face.GetText(), ZaString(s));
  }
  I_dgText::TEXT_ED_FIELD field{1, 2, 3};
  EXPECT_FALSE(face.GetEdFieldByIndex(0, field));
  EXPECT_EQ(field[0], 1);
  EXPECT_FALSE(face.SetEdFieldCount(-1));
  EXPECT_TRUE(face.SetEdFieldCount(3));
  EXPECT_TRUE(face.GetEdFieldByIndex(2, field));
  EXPECT_EQ(field[0], 0);
  EXPECT_FALSE(face.SetEdFieldByIndex(3, field));

  CIsffTextNode node(0x0701);
  auto child = std::make_unique<CIsffText>(0x1181);
  child->SetText(ZaString(L"FOUR"));
  node.append(std::move(child));
  I_dgTextNode& nodeFace = dynamic_cast<I_dgTextNode&>(*node.GetEntityItf());
  EXPECT_EQ(nodeFace.GetMaxUsedLength(), 4);
  EXPECT_EQ(nodeFace.GetMaxLength(), 255);
  EXPECT_EQ(nodeFace.GetLengthMultiplier(), 1);
}
}  // namespace zatest_DgIsffAttributesTest

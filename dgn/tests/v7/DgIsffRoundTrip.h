// Comparing V7 records lists read from a file and from the same file
// written again, and a plain walk over the records of a file's bytes (every
// record, components included, up to the end of the design).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dgn/v7/ZaDgIsffRecords.h"
#include "dgn/v7/ZaDgIsffSharedCellInst.h"
#include "dgn/v7/ZaDgIsffTableRecords.h"

namespace zatest_DgIsffRoundTrip {
// One record as it lies in the file. `bytes` starts with the four header bytes, so offsets into it
// are offsets from the start of the record, not of its body.
struct RawRecord {
  unsigned headerWord = 0;
  std::vector<std::uint8_t> bytes;
  // The type is the low seven bits of the high byte and the level the low six bits of the low
  // byte: 0x4217 gives type 66 and level 23. Bits 6, 7 and 15 belong to neither and are seen only
  // in `headerWord`.
  unsigned type() const { return headerWord >> 8 & 0x7F; }
  unsigned level() const { return headerWord & 0x3F; }
};

// Components come out flat, in file order, beside the records that hold them. Bytes that end early
// raise no error: the result is the whole records found up to that point.
inline std::vector<RawRecord> scanRecords(const std::vector<std::uint8_t>& b) {
  std::vector<RawRecord> out;
  std::size_t p = 0;
  while (p + 4 <= b.size()) {
    const unsigned w = unsigned(b[p] | b[p + 1] << 8);
    // Tested before the length is used, so whatever follows the end mark cannot affect the walk.
    if (w == 0xFFFF) break;
    // The second header word counts the 16-bit words after the four header bytes: a count of 2 at
    // p = 0 gives next = 8. Even a count of 0 moves on by 4, so the loop must end.
    const std::size_t next = p + 4 + 2 * std::size_t(b[p + 2] | b[p + 3] << 8);
    // A record that claims more bytes than remain is left out, which also keeps the copy below
    // inside the buffer.
    if (next > b.size()) break;
    out.push_back({w, std::vector<std::uint8_t>(b.begin() + std::ptrdiff_t(p), b.begin() + std::ptrdiff_t(next))});
    p = next;
  }
  return out;
}

// Coordinates must match exactly, with no tolerance; `what` names the point in the failure
// message.
inline void expectSameVertex(const VN_VERTEX& a, const VN_VERTEX& b, const char* what) {
  EXPECT_EQ(a.x, b.x) << what;
  EXPECT_EQ(a.y, b.y) << what;
  EXPECT_EQ(a.z, b.z) << what;
}

inline void expectSameMatrix(const CMatrix33& a, const CMatrix33& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], 1e-9) << i << "," << j;
}

// Linkages are compared by position, so the same ones in another order fail. The size check
// returns from this function alone, and the caller goes on with its other checks.
inline void expectSameLinkages(const CAttribData& a, const CAttribData& b) {
  ASSERT_EQ(a.linkages.size(), b.linkages.size());
  for (std::size_t i = 0; i < a.linkages.size(); ++i) {
    EXPECT_EQ(a.linkages[i].flags, b.linkages[i].flags) << i;
    EXPECT_EQ(a.linkages[i].userId, b.linkages[i].userId) << i;
    EXPECT_EQ(a.linkages[i].body, b.linkages[i].body) << i;
  }
}

/// The geometry and fields of the kinds that carry them.
inline void expectSameFields(const CRecHeader& a, const CRecHeader& b) {
  // The blocks are separate tests, not an else chain, so a record that matches several classes is
  // checked by each. A record of none of them passes without a field check.
  if (auto* s = dynamic_cast<const CIsffShape*>(&a)) {
    auto* t = dynamic_cast<const CIsffShape*>(&b);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(s->m_vertices.size(), t->m_vertices.size());
    for (std::size_t i = 0; i < s->m_vertices.size(); ++i) expectSameVertex(s->m_vertices[i], t->m_vertices[i], "vertex");
  }
  if (auto* s = dynamic_cast<const CIsffArc*>(&a)) {
    auto* t = dynamic_cast<const CIsffArc*>(&b);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(s->m_startAngle, t->m_startAngle);
    EXPECT_EQ(s->m_sweepAngle, t->m_sweepAngle);
    EXPECT_EQ(s->m_primary, t->m_primary);
    EXPECT_EQ(s->m_secondary, t->m_secondary);
    expectSameVertex(s->m_origin, t->m_origin, "centre");
    expectSameMatrix(s->m_rotation, t->m_rotation);
  }
  if (auto* s = dynamic_cast<const CIsffText*>(&a)) {
    auto* t = dynamic_cast<const CIsffText*>(&b);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(s->m_text, t->m_text);
    EXPECT_EQ(s->m_font, t->m_font);
    EXPECT_EQ(s->m_width, t->m_width);
    EXPECT_EQ(s->m_height, t->m_height);
    expectSameVertex(s->m_origin, t->m_origin, "text origin");
    expectSameMatrix(s->m_rotation, t->m_rotation);
  }
  if (auto* s = dynamic_cast<const CIsffBSplineCurve*>(&a)) {
    auto* t = dynamic_cast<const CIsffBSplineCurve*>(&b);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(s->m_curveWord, t->m_curveWord);
    EXPECT_EQ(s->m_knots, t->m_knots);
    EXPECT_EQ(s->m_weights, t->m_weights);
    ASSERT_EQ(s->m_poles.size(), t->m_poles.size());
    // A pole keeps its fractions only in a linkage, which is not written.
    for (std::size_t i = 0; i < s->m_poles.size(); ++i) {
      // Rounding a coordinate to a whole number moves it by at most one half: 10.4 may come back
      // as 10. Knots and weights above get no such allowance.
      EXPECT_NEAR(s->m_poles[i].x, t->m_poles[i].x, 0.5);
      EXPECT_NEAR(s->m_poles[i].y, t->m_poles[i].y, 0.5);
      EXPECT_NEAR(s->m_poles[i].z, t->m_poles[i].z, 0.5);
    }
  }
  if (auto* s = dynamic_cast<const CIsffUnknown*>(&a)) {
    auto* t = dynamic_cast<const CIsffUnknown*>(&b);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(s->body, t->body);
  }
  if (auto* s = dynamic_cast<const CIsffDispHeaderUnknown*>(&a)) {
    auto* t = dynamic_cast<const CIsffDispHeaderUnknown*>(&b);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(s->data, t->data);
  }
  if (auto* s = dynamic_cast<const CIsffSettings*>(&a)) {
    auto* t = dynamic_cast<const CIsffSettings*>(&b);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(s->Is3D(), t->Is3D());
    EXPECT_EQ(s->subPerMaster, t->subPerMaster);
    EXPECT_EQ(s->uorPerSub, t->uorPerSub);
    EXPECT_EQ(s->masterName, t->masterName);
    expectSameVertex(s->globalOrigin, t->globalOrigin, "global origin");
    EXPECT_EQ(s->tail, t->tail);
  }
  if (auto* s = dynamic_cast<const CIsffNamedLevel*>(&a)) {
    auto* t = dynamic_cast<const CIsffNamedLevel*>(&b);
    ASSERT_NE(t, nullptr);
    // The counts must agree before the loop, since both records are indexed up to the first one's
    // count. Groups are compared by their number alone.
    ASSERT_EQ(s->GetLevelsCount(), t->GetLevelsCount());
    for (int i = 0; i < s->GetLevelsCount(); ++i) {
      EXPECT_EQ(s->GetLevelNumberAt(i), t->GetLevelNumberAt(i));
      EXPECT_EQ(s->GetNameOfLevelAt(i), t->GetNameOfLevelAt(i));
    }
    EXPECT_EQ(s->GetGroupsCount(), t->GetGroupsCount());
  }
}

// Clears bit 7 so that 0x0381 and 0x0301 compare equal. In type 9 the bit is kept, and a
// difference there is reported.
inline unsigned complexBitAside(const CRecHeader& r) {
  return r.GetType() == 9 ? r.headerWord() : r.headerWord() & ~0x80u;
}

/// Same records in the same order: type, level, headers, linkages, the
/// fields above and the components.
inline void expectSameRecords(const CIsffRecordsList& a, const CIsffRecordsList& b) {
  // Stops here on different counts, since the loop indexes both lists with one index.
  ASSERT_EQ(a.GetCount(), b.GetCount());
  for (std::uint32_t i = 0; i < a.GetCount(); ++i) {
    // Traces of nested calls add up, so a failure inside a component also shows the records that
    // enclose it.
    SCOPED_TRACE("record " + std::to_string(i) + " of type " + std::to_string(a.GetRecordAt(i)->GetType()));
    CRecHeader* r = a.GetRecordAt(i);
    CRecHeader* s = b.GetRecordAt(i);
    EXPECT_EQ(r->GetType(), s->GetType());
    EXPECT_EQ(r->GetLevel(), s->GetLevel());
    // The complex bit is written from the nesting (a file may set it on a
    // record of its top level).
    EXPECT_EQ(complexBitAside(*r), complexBitAside(*s));
    if (CDispHeader* d = r->GetDispHeader()) {
      CDispHeader* e = s->GetDispHeader();
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(d->GetProperties(), e->GetProperties());
      EXPECT_EQ(d->GetLineSymb(), e->GetLineSymb());
      EXPECT_EQ(d->GetGGroup(), e->GetGGroup());
      VN_VERTEX l1, h1, l2, h2;
      d->GetRange(l1, h1);
      e->GetRange(l2, h2);
      expectSameVertex(l1, l2, "range low");
      expectSameVertex(h1, h2, "range high");
      expectSameLinkages(d->getAttribData(), e->getAttribData());
    }
    expectSameFields(*r, *s);
    CIsffRecordsList* subA = r->GetSubRecordsList();
    CIsffRecordsList* subB = s->GetSubRecordsList();
    // Both records must have a component list or both lack one; after this, testing `subA` is
    // enough to dereference both.
    ASSERT_EQ(subA == nullptr, subB == nullptr);
    // Goes down to components at any depth. A fatal failure in there ends only the nested call,
    // and the remaining records of this list are still compared.
    if (subA) expectSameRecords(*subA, *subB);
  }
}
}  // namespace zatest_DgIsffRoundTrip

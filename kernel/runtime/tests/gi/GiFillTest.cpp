// Tests of fills, hatch patterns and fill hatches: byte records of every
// version, damaged and truncated records, chains, equality and the cache.
#include "runtime/gi/GiFill.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"

namespace zatest_GiFillTest {

// The right operand as the base the comparison is declared for, so a
// comparison of two fills of one kind is not ambiguous in C++20.
const ZaGiFill& asFill(const ZaGiFill& value) { return value; }

struct FillClasses {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiFill> fill;
  ScopedRxClass<ZaGiHatchPattern> pattern;
  ScopedRxClass<ZaGiFillHatch> fillHatch;
};

// Builds a record by hand, field by field, the way the format lays it out.
struct Bytes {
  std::vector<std::uint8_t> v;
  Bytes& u8(std::uint8_t b) { v.push_back(b); return *this; }
  Bytes& u32(std::uint32_t x) { return raw(&x, 4); }
  Bytes& f64(double d) { return raw(&d, 8); }
  Bytes& raw(const void* p, std::size_t n) {
    auto* b = static_cast<const std::uint8_t*>(p);
    v.insert(v.end(), b, b + n);
    return *this;
  }
};

ZaHatchPatternLine line(double angle, std::vector<double> dashes) {
  ZaHatchPatternLine l;
  l.m_dLineAngle = angle;
  l.m_basePoint = {1.0, 2.0};
  l.m_patternOffset = {0.0, 0.125};
  for (double d : dashes) l.m_dashes.append(d);
  return l;
}

ZaSmartPtr<ZaGiHatchPattern> samplePattern() {
  ZaSmartPtr<ZaGiHatchPattern> p = ZaGiHatchPattern::createObject();
  ZaHatchPattern lines;
  lines.append(line(0.5, {0.25, -0.125}));
  lines.append(line(1.5, {}));
  p->setHatchPatternLines(lines);
  p->setPatternScale(2.5);
  p->setLineWeight(35);
  p->setColor(ZaCmEntityColor(10, 20, 30));
  p->setTransparency(0x02000040);
  p->setFlags(0x11);
  p->setDeviation(0.75);
  return p;
}

void load(ZaGiFill& f, const std::vector<std::uint8_t>& v, std::size_t* used = nullptr) {
  const std::uint8_t* c = v.data();
  f.loadBytes(c, v.data() + v.size());
  if (used) *used = std::size_t(c - v.data());
}

std::vector<std::uint8_t> save(const ZaGiFill& f) {
  ZaUInt8Array a;
  f.saveBytes(a);
  return std::vector<std::uint8_t>(a.begin(), a.end());
}

// The shell type belongs to the geometry library; a stand-in address does.
ZaGeShellData* fakeShell() { return reinterpret_cast<ZaGeShellData*>(new int(5)); }
void freeFakeShell(ZaGeShellData* p) { delete reinterpret_cast<int*>(p); }

// A default record of the wrong length or a read that stops short of its end.
TEST(GiFill, DefaultPatternRoundTripTakes39Bytes) {
  FillClasses classes;
  ZaSmartPtr<ZaGiHatchPattern> a = ZaGiHatchPattern::createObject();
  std::vector<std::uint8_t> bytes = save(*a);
  ASSERT_EQ(bytes.size(), 39u);
  Bytes expect;
  expect.u8(4).u32(0).f64(1.0).u32(0xFFFFFFFF).u32(0xC8000000).u32(255).u8(0).u32(0).u8(0).f64(0.0);
  EXPECT_EQ(bytes, expect.v);
  ZaSmartPtr<ZaGiHatchPattern> b = ZaGiHatchPattern::createObject();
  std::size_t used = 0;
  load(*b, bytes, &used);
  EXPECT_EQ(used, 39u);
  EXPECT_TRUE(*a == asFill(*b));
}

// A field lost or mangled on the way through the record, chain included.
TEST(GiFill, FullPatternWithChainRoundTrips) {
  FillClasses classes;
  ZaSmartPtr<ZaGiHatchPattern> a = samplePattern();
  ZaSmartPtr<ZaGiHatchPattern> tail = samplePattern();
  tail->setPatternScale(7.0);
  ASSERT_TRUE(a->setNextPattern(tail));
  std::vector<std::uint8_t> bytes = save(*a);
  ZaSmartPtr<ZaGiHatchPattern> b = ZaGiHatchPattern::createObject();
  std::size_t used = 0;
  load(*b, bytes, &used);
  EXPECT_EQ(used, bytes.size());
  EXPECT_TRUE(*a == asFill(*b));
  ASSERT_NE(b->nextPattern(), nullptr);
  EXPECT_EQ(b->nextPattern()->patternScale(), 7.0);
  EXPECT_EQ(b->lineWeight(), 35);
  EXPECT_EQ(b->color().color(), 0xC20A141Eu);
  EXPECT_EQ(b->transparency(), 0x02000040u);
  EXPECT_EQ(b->flags(), 0x11u);
  EXPECT_EQ(b->deviation(), 0.75);
  EXPECT_EQ(save(*b), bytes);
}

// Older versions reading fields they do not carry, or dropping fields they do.
TEST(GiFill, OlderVersionsKeepFieldsTheyLack) {
  FillClasses classes;
  struct Case {
    std::uint8_t version;
    bool hasWeightAndColor, hasAlpha;
  } cases[] = {{1, false, false}, {2, true, false}, {3, true, true}, {4, true, true}};
  for (const Case& c : cases) {
    Bytes r;
    r.u8(c.version).u32(7).f64(3.0);
    if (c.version >= 2) r.u32(13).u32(0xC3000005);
    if (c.version >= 3) r.u32(0x1234);  // only the low byte is kept
    if (c.version >= 4) r.u8(0);
    r.u32(1).f64(0.1).f64(0.2).f64(0.3).f64(0.4).f64(0.5).u32(2).f64(1.0).f64(-0.5);
    r.u8(0).f64(0.25);
    ZaSmartPtr<ZaGiHatchPattern> p = samplePattern();
    std::size_t used = 0;
    load(*p, r.v, &used);
    SCOPED_TRACE(c.version);
    EXPECT_EQ(used, r.v.size());
    EXPECT_EQ(p->flags(), 7u);
    EXPECT_EQ(p->patternScale(), 3.0);
    EXPECT_EQ(p->lineWeight(), c.hasWeightAndColor ? 13 : 35);
    EXPECT_EQ(p->color().color(), c.hasWeightAndColor ? 0xC3000005u : 0xC20A141Eu);
    EXPECT_EQ(p->transparency(), c.hasAlpha ? 0x02000034u : 0x02000040u);
    ASSERT_EQ(p->hatchPatternLines().length(), 1u);
    EXPECT_EQ(p->hatchPatternLines()[0].m_patternOffset.y, 0.5);
    EXPECT_EQ(p->hatchPatternLines()[0].m_dashes.length(), 2u);
    EXPECT_EQ(p->deviation(), 0.25);
  }
}

// A transparency of another method written as if it were by alpha.
TEST(GiFill, NonAlphaTransparencyReadsBackAsOpaqueByAlpha) {
  FillClasses classes;
  ZaSmartPtr<ZaGiHatchPattern> a = ZaGiHatchPattern::createObject();
  a->setTransparency(0x01000010);
  ZaSmartPtr<ZaGiHatchPattern> b = ZaGiHatchPattern::createObject();
  load(*b, save(*a));
  EXPECT_EQ(b->transparency(), 0x020000FFu);
}

// Bad versions or markers accepted, or a short buffer read past its end.
TEST(GiFill, DamagedAndTruncatedRecordsFailCleanly) {
  FillClasses classes;
  for (std::uint8_t version : {0, 5}) {
    ZaSmartPtr<ZaGiHatchPattern> p = ZaGiHatchPattern::createObject();
    EXPECT_ZA_ERROR(load(*p, Bytes().u8(version).u32(9).v), eInvalidInput);
    EXPECT_EQ(p->flags(), 0u);  // nothing read after the version
  }
  ZaSmartPtr<ZaGiFill> fill = ZaGiFill::createObject();
  EXPECT_ZA_ERROR(load(*fill, Bytes().u8(1).f64(0.5).v), eInvalidInput);

  std::vector<std::uint8_t> full = save(*samplePattern());
  for (std::size_t n = 0; n < full.size(); ++n) {
    std::vector<std::uint8_t> cut(full.begin(), full.begin() + std::ptrdiff_t(n));
    ZaSmartPtr<ZaGiHatchPattern> p = ZaGiHatchPattern::createObject();
    EXPECT_ZA_ERROR(load(*p, cut), eEndOfFile);
  }
  // A line count no buffer of this size could carry is refused before allocating.
  ZaSmartPtr<ZaGiHatchPattern> p = ZaGiHatchPattern::createObject();
  EXPECT_ZA_ERROR(load(*p, Bytes().u8(1).u32(0).f64(1.0).u32(0xFFFFFFFF).v), eEndOfFile);
}

// A chain that loops would make saving, comparing and releasing run forever.
TEST(GiFill, LinkClosingALoopIsRefused) {
  FillClasses classes;
  ZaSmartPtr<ZaGiHatchPattern> a = ZaGiHatchPattern::createObject();
  ZaSmartPtr<ZaGiHatchPattern> b = ZaGiHatchPattern::createObject();
  EXPECT_FALSE(a->setNextPattern(a));
  ASSERT_TRUE(a->setNextPattern(b));
  EXPECT_FALSE(b->setNextPattern(a));
  EXPECT_EQ(b->nextPattern(), nullptr);
  EXPECT_EQ(save(*a).size(), 78u);
}

// Deep chains read from a buffer overflowing the stack when read or released.
TEST(GiFill, LongChainLoadsAndReleasesWithoutRecursion) {
  FillClasses classes;
  Bytes r;
  const int links = 200000;
  for (int i = 0; i < links; ++i) {
    r.u8(4).u32(0).f64(1.0).u32(0).u32(0xC8000000).u32(255).u8(i + 1 < links ? 1 : 0).u32(0);
    r.u8(0).f64(0.0);
  }
  ZaSmartPtr<ZaGiHatchPattern> p = ZaGiHatchPattern::createObject();
  std::size_t used = 0;
  load(*p, r.v, &used);
  EXPECT_EQ(used, r.v.size());
  EXPECT_TRUE(*p == asFill(*p));
}

// Transparency taking part in equality, or tolerances off by a factor.
TEST(GiFill, PatternEqualityFollowsTolerancesAndChain) {
  FillClasses classes;
  ZaSmartPtr<ZaGiHatchPattern> a = samplePattern();
  ZaSmartPtr<ZaGiHatchPattern> b = samplePattern();
  b->setTransparency(0x02000001);
  EXPECT_TRUE(*a == asFill(*b));
  for (auto [delta, equal] : {std::pair{2e-10, false}, std::pair{5e-11, true}}) {
    ZaSmartPtr<ZaGiHatchPattern> c = samplePattern();
    ZaHatchPattern lines = c->hatchPatternLines();
    lines[0].m_dashes[1] += delta;
    c->setHatchPatternLines(lines);
    EXPECT_EQ(*a == asFill(*c), equal) << delta;
    EXPECT_EQ(*a != asFill(*c), !equal) << delta;
  }
  ZaSmartPtr<ZaGiHatchPattern> chained = samplePattern();
  chained->setNextPattern(ZaGiHatchPattern::createObject());
  EXPECT_TRUE(*a != asFill(*chained));
  ZaSmartPtr<ZaGiFill> plain = ZaGiFill::createObject();
  plain->setDeviation(0.75);
  EXPECT_FALSE(plain->operator==(*a));
}

// A shallow chain copy, or a copy from the wrong kind that half-happens.
TEST(GiFill, PatternCopyIsDeepAndChecksKind) {
  FillClasses classes;
  ZaSmartPtr<ZaGiHatchPattern> src = samplePattern();
  src->setNextPattern(samplePattern());
  ZaSmartPtr<ZaGiHatchPattern> dst = ZaGiHatchPattern::createObject();
  dst->copyFrom(src);
  EXPECT_TRUE(*dst == asFill(*src));
  EXPECT_NE(dst->nextPattern(), src->nextPattern());
  EXPECT_EQ(dst->transparency(), 0x02000040u);
  src->copyFrom(src);  // from itself: unchanged
  EXPECT_TRUE(*dst == asFill(*src));
  ZaSmartPtr<ZaGiHatchPattern> cloned(src->clone());
  EXPECT_TRUE(*cloned == asFill(*src));
  EXPECT_NE(cloned->nextPattern(), src->nextPattern());

  ZaSmartPtr<ZaGiFill> fill = ZaGiFill::createObject();
  EXPECT_ZA_ERROR(dst->copyFrom(fill), eNotApplicable);
  EXPECT_ZA_ERROR(dst->copyFrom(nullptr), eNotApplicable);
  EXPECT_TRUE(*dst == asFill(*src));
}

// Defaults of a new fill hatch, and a cache reported without its data.
TEST(GiFillHatch, DefaultsAndCache) {
  FillClasses classes;
  ZaSmartPtr<ZaGiFillHatch> h = ZaGiFillHatch::createObject();
  EXPECT_FALSE(h->hasCache());
  EXPECT_EQ(h->getResult(), eInvalidInput);
  EXPECT_FALSE(h->getExtents().isValidExtents());
  EXPECT_EQ(h->getExtents().minPoint[2], 1e20);
  EXPECT_EQ(h->getTolerance().equalPoint, 1e-10);
  EXPECT_EQ(h->patternScale(), 1.0);
  EXPECT_EQ(h->color().color(), 0xC8000000u);

  h->set(0, 0, 0, 0, 0, 0, 0, false, true, false, false, false, {}, {}, 0, {});
  EXPECT_FALSE(h->hasCache());
  h->setShellData(ZaSharedPtr<ZaGeShellData>(fakeShell(), &freeFakeShell));
  EXPECT_FALSE(h->getShellData().isNull());
  h->set(0, 0, 0, 0, 0, 0, 0, false, false, false, false, false, {}, {}, 0, {});
  EXPECT_FALSE(h->hasCache());  // a shell alone counts only for solid or dense hatches
  h->setHatchTooDense(true);
  EXPECT_TRUE(h->hasCache());
  h->setShellData(nullptr);
  ZaGiPoint2dArray pts;
  pts.append(ZaGiPlainPoint2d{1.0, 2.0});
  h->setPoints(pts, pts);
  EXPECT_TRUE(h->hasCache());
}

// Fill hatches compared by their fields, or a copy that drags the cache along.
TEST(GiFillHatch, EqualityIgnoresFieldsAndCopySkipsCache) {
  FillClasses classes;
  ZaSmartPtr<ZaGiFillHatch> a = ZaGiFillHatch::createObject();
  ZaSmartPtr<ZaGiFillHatch> b = ZaGiFillHatch::createObject();
  ZaUInt32Array loops;
  loops.append(3);
  b->set(0.5, 1.0, 2.0, 3, 4, 5, 6, true, true, true, true, true, loops, loops, 1, {});
  b->setShellData(ZaSharedPtr<ZaGeShellData>(fakeShell(), &freeFakeShell));
  b->setResult(eOk);
  b->setEvaluateData(ZaGiFillHatch::EvaluateEnum(2));
  b->setPatternScale(9.0);
  EXPECT_TRUE(*a == asFill(*b));
  EXPECT_FALSE(a->operator==(*samplePattern()));

  a->copyFrom(b);
  EXPECT_EQ(a->deviation(), 0.5);
  EXPECT_EQ(a->smoothHatch(), 6);
  EXPECT_TRUE(a->isDBRO());
  EXPECT_EQ(a->getLoopsMarker().length(), 1u);
  EXPECT_EQ(a->getStyle(), 1);
  EXPECT_EQ(a->getResult(), eOk);
  EXPECT_EQ(a->patternScale(), 9.0);
  EXPECT_TRUE(a->getShellData().isNull());
  EXPECT_EQ(int(a->getEvaluateData()), 0);
  EXPECT_EQ(b->getShellData().refCount(), 2);  // b's count and the returned copy
  EXPECT_ZA_ERROR(a->copyFrom(samplePattern()), eNotApplicable);
}

}  // namespace zatest_GiFillTest

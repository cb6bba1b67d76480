// The display attribute linkages: each kind told apart by its type word,
// short records kept as proxies or refused, the double screen, the
// gradient's key correction and colour byte order, and the fill colour the
// element's linkages give.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "DgTestModule.h"
#include "linkage/DgLinkageTestBytes.h"
#include "dgn/linkage/ZaDgDisplayAttributeLinkages.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_DgDisplayAttributeLinkageTest {
using zatest_DgTestModule::DgModuleTest;
using namespace zatest_DgLinkageTestBytes;

Bytes record(std::uint16_t type, std::uint16_t word) {
  Bytes b;
  put32(b, 0x00001041);
  put16(b, type);
  put16(b, word);
  return b;
}
ZaDgAttributeLinkagePtr made(const Bytes& b) {
  return zadgGetLinkageFactory()->createObject(0x41, b.data(), std::uint32_t(b.size()));
}
Bytes payload(const ZaDgAttributeLinkage& l) {
  ZaBinaryData d;
  l.getData(d);
  return Bytes(d.getPtr(), d.getPtr() + d.length());
}
Bytes gradient(std::uint16_t count, double tint, const std::vector<std::pair<double, std::uint32_t>>& keys,
               std::uint16_t type = 1) {
  Bytes b = record(8, 1);
  putDouble(b, 30.0);
  putDouble(b, tint);
  putDouble(b, 0.0);
  put16(b, count);
  put16(b, type);
  put32(b, 3);
  for (const auto& [position, stored] : keys) {
    putDouble(b, position);
    put32(b, stored);
    put32(b, 0);
  }
  return b;
}

class DgDisplayAttributeLinkage : public DgModuleTest {};

// Catches kinds taken by the wrong type word, proxies where a kind reads
// its record, and kinds made of records too short for them.
TEST_F(DgDisplayAttributeLinkage, KindsByTheirTypeWord) {
  Bytes fill = record(8, 0);
  put32(fill, 5);
  put32(fill, 0);
  auto colour = ZaDgFillColorLinkage::cast(made(fill).get());
  ASSERT_FALSE(colour.isNull());
  EXPECT_EQ(colour->getColorIndex(), 5u);
  fill[6] = 2;  // any marker but 1 is a fill colour, written back as 0
  colour = ZaDgFillColorLinkage::cast(made(fill).get());
  ASSERT_FALSE(colour.isNull());
  EXPECT_EQ(payload(*colour), (Bytes{8, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(colour->getLinkageHeader(true).getLinkageDataSize(), 16u);
  fill.resize(12);
  EXPECT_FALSE(ZaDgProxyLinkage::cast(made(fill).get()).isNull());

  for (std::uint16_t type : {10, 11, 15, 17}) {
    Bytes other = record(type, 0);
    put32(other, 0);
    put32(other, 0);
    EXPECT_FALSE(ZaDgProxyLinkage::cast(made(other).get()).isNull()) << type;
  }
  struct Material {
    std::uint16_t code;
    ZaDg::ZaDgMaterialType type;
  };
  for (const Material& m : {Material{12, 0}, Material{13, 1}, Material{14, 2}}) {
    Bytes b = record(m.code, 1);
    put32(b, 0x11223344);
    put32(b, 0x55);
    auto material = ZaDgInternalMaterialLinkage::cast(made(b).get());
    ASSERT_FALSE(material.isNull()) << m.code;
    EXPECT_EQ(material->getMaterialType(), m.type);
    EXPECT_EQ(material->getMaterialTableRecordId(), 0x5511223344ull);
    EXPECT_EQ(payload(*material), Bytes(b.begin() + 4, b.end()));
  }
  auto material = ZaDgInternalMaterialLinkage::cast(ZaDgInternalMaterialLinkage::desc()->create().get());
  material->setMaterialType(7);
  EXPECT_EQ(payload(*material)[0], 14);

  Bytes style = record(16, 7);
  put32(style, 3);
  put32(style, 0xABCD);
  auto display = ZaDgDisplayStyleLinkage::cast(made(style).get());
  ASSERT_FALSE(display.isNull());
  EXPECT_EQ(display->getDisplayStyleEntryId(), 3u);
  EXPECT_EQ(payload(*display), Bytes(style.begin() + 4, style.end()));
  style.resize(14);
  EXPECT_ZA_ERROR(made(style), eEndOfFile);
  EXPECT_ZA_ERROR(made(Bytes{0x41, 0x10, 0, 0, 8}), eEndOfFile);
}

// Catches the double screen skipped and values clamped that are not.
TEST_F(DgDisplayAttributeLinkage, TransparencyThroughTheDoubleScreen) {
  struct Case {
    double stored, read;
  };
  for (const Case& c : {Case{std::numeric_limits<double>::quiet_NaN(), 0.0}, Case{4.9e-324, 0.0}, Case{1.5, 1.5},
                        Case{0.25, 0.25}}) {
    Bytes b = record(9, 1);
    putDouble(b, c.stored);
    auto t = ZaDgTransparencyLinkage::cast(made(b).get());
    ASSERT_FALSE(t.isNull());
    EXPECT_EQ(t->getTransparency(), c.read);
  }
}

// Catches key arrays not completed to 0 and 1, keys out of range taken,
// colour bytes in the wrong order, and a count beyond the record.
TEST_F(DgDisplayAttributeLinkage, GradientKeys) {
  using Keys = std::vector<ZaDgGradientKey>;
  const auto keysOf = [](const Bytes& b) {
    auto g = ZaDgGradientFillLinkage::cast(made(b).get());
    Keys keys;
    if (g.isNull()) return keys;
    for (std::uint16_t k = 0; k < g->getKeyCount(); ++k) keys.push_back(g->getKey(k));
    return keys;
  };
  EXPECT_EQ(keysOf(gradient(0, 1.0, {})), (Keys{{0.0, 0x000000}, {1.0, 0xFFFFFF}}));
  // Stored red, blue, green: 11 33 22 is the colour 0x332211.
  EXPECT_EQ(keysOf(gradient(1, 1.0, {{0.3, 0x00223311}})), (Keys{{0.0, 0x332211}, {0.3, 0x332211}, {1.0, 0x332211}}));
  EXPECT_EQ(keysOf(gradient(1, 0.5, {{0.0, 0x000000FF}})), (Keys{{0.0, 0xFF}, {1.0, 0x7F7F7F}}));
  for (double bad : {1.2, -0.5})
    EXPECT_EQ(keysOf(gradient(1, 1.0, {{bad, 0x10}})), (Keys{{0.0, 0x000000}, {1.0, 0xFFFFFF}})) << bad;
  EXPECT_FALSE(ZaDgProxyLinkage::cast(made(gradient(3, 1.0, {{0.0, 1}, {1.0, 2}})).get()).isNull());

  auto g = ZaDgGradientFillLinkage::cast(made(gradient(2, 0.4, {{0.0, 0}, {1.0, 0}}, 9)).get());
  ASSERT_FALSE(g.isNull());
  EXPECT_EQ(g->getGradientType(), ZaDgGradientFill::kLinear);
  EXPECT_TRUE(g->getInvertFlag());
  EXPECT_TRUE(g->getOutlineFlag());
  EXPECT_DOUBLE_EQ(g->getAngle(), 30.0);
  g->setKeyColor(0, 0x00332211);
  const Bytes written = payload(*g);
  ASSERT_EQ(written.size(), 36u + 32u);
  EXPECT_EQ(written[30], 1);
  EXPECT_EQ(Bytes(written.begin() + 44, written.begin() + 48), (Bytes{0x11, 0x33, 0x22, 0}));
  EXPECT_ZA_ERROR(g->getKey(2), eInvalidIndex);
  g->setWhiteIntensity(3.0);
  EXPECT_DOUBLE_EQ(g->getWhiteIntensity(), 1.0);
}

// Catches a fill colour found behind a gradient, or a damaged record that
// stops the search.
TEST_F(DgDisplayAttributeLinkage, FillColorOfTheElement) {
  ZaDgLinkageData linkages;
  std::uint32_t colour = 0;
  EXPECT_FALSE(zadgDisplayAttributeFillColor(linkages, colour));
  Bytes damaged = {0x41, 0x10, 0, 0, 8};
  Bytes fill = record(8, 0);
  put32(fill, 9);
  put32(fill, 0);
  for (const Bytes& b : {damaged, fill}) {
    ZaDgLinkageData::Item item;
    item.data.resize(ZaBinaryData::size_type(b.size()));
    std::memcpy(item.data.asArrayPtr(), b.data(), b.size());
    linkages.items().emplace(0x41, item);
  }
  ASSERT_TRUE(zadgDisplayAttributeFillColor(linkages, colour));
  EXPECT_EQ(colour, 9u);
}
}  // namespace zatest_DgDisplayAttributeLinkageTest

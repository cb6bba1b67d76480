// The XML, zipped and string XAttribute payloads and the display style
// XAttributes: stored bytes, the bits of the legend, the type filter's
// names and rules, bytes kept while unchanged, and payloads cut short.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <vector>

#include "DgTestModule.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dgn/xattributes/ZaDgDisplayStyleXAttributes.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_DgDisplayStyleXAttributeTest {
using zatest_DgTestModule::DgModuleTest;
using Bytes = std::vector<std::uint8_t>;
using Legend = ZaDgDisplayStyleLegendXAttribute;
using Filter = ZaDgDisplayStyleTypeFilterXAttribute;

ZaBinaryData payloadOf(const Bytes& bytes) {
  ZaBinaryData out;
  out.resize(ZaBinaryData::size_type(bytes.size()));
  for (std::size_t i = 0; i < bytes.size(); ++i) out.asArrayPtr()[i] = bytes[i];
  return out;
}
Bytes bytes(const ZaBinaryData& d) { return Bytes(d.getPtr(), d.getPtr() + d.length()); }
void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
// Method 2 (plain) with the content: the zipped base reads it as it stands.
ZaBinaryData plainPayload(const Bytes& content) {
  Bytes b;
  put32(b, 2);
  put32(b, std::uint32_t(content.size()));
  b.insert(b.end(), content.begin(), content.end());
  return payloadOf(b);
}
Bytes unzipped(const ZaDgZippedXAttribute& xa) {
  ZaBinaryData out;
  xa.getUnzippedData(out);
  return bytes(out);
}
template <class T>
ZaSmartPtr<T> make(std::uint32_t handlerId, const ZaBinaryData& payload) {
  return T::cast(zadgGetXAttributeFactory()->createObject(handlerId, 4, payload, nullptr).get());
}

class DgDisplayStyleXAttribute : public DgModuleTest {};

// Catches a plain payload taken as zlib (or the reverse), a zero unit kept
// in the text, and an empty text not written as one zero unit.
TEST_F(DgDisplayStyleXAttribute, XmlPayloadForms) {
  auto ext = make<ZaDgDisplayStyleExtXAttribute>(kZaDgDisplayStyleExtHandlerId,
                                                 plainPayload({'a', 0, 'b', 0, 'c', 0}));
  ASSERT_FALSE(ext.isNull());
  EXPECT_EQ(ext->getXmlString(), ZaString(L"abc"));
  // Method 2 with a size other than the remaining bytes: a zlib stream.
  Bytes z = {2, 0, 0, 0, 9, 0, 0, 0};
  Bytes packed(64);
  uLongf n = uLongf(packed.size());
  const std::uint8_t units[] = {'x', 0, 0, 0};
  ASSERT_EQ(::compress(packed.data(), &n, units, 4), Z_OK);
  z.insert(z.end(), packed.begin(), packed.begin() + long(n));
  ext->readData(payloadOf(z), nullptr);
  EXPECT_EQ(ext->getXmlString(), ZaString(L"x"));
  // Not a zlib stream: empty text, no error.
  ext->readData(payloadOf({3, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4}), nullptr);
  EXPECT_TRUE(ext->getXmlString().isEmpty());
  EXPECT_ZA_ERROR(ext->readData(payloadOf({3, 0, 0}), nullptr), eEndOfFile);

  ZaBinaryData written;
  ext->setXmlString(ZaString());
  ext->writeData(written);
  const Bytes w = bytes(written);
  ASSERT_GT(w.size(), 8u);
  EXPECT_EQ(Bytes(w.begin(), w.begin() + 8), (Bytes{3, 0, 0, 0, 2, 0, 0, 0}));
  Bytes inflated(8);
  uLongf m = uLongf(inflated.size());
  ASSERT_EQ(::uncompress(inflated.data(), &m, w.data() + 8, uLong(w.size() - 8)), Z_OK);
  EXPECT_EQ(m, 2u);
}

// Catches a tree that is not written back, or one written over a text
// that was set after it.
TEST_F(DgDisplayStyleXAttribute, ProcessedXmlWritesItsTree) {
  auto ext = make<ZaDgDisplayStyleExtXAttribute>(kZaDgDisplayStyleExtHandlerId, plainPayload({}));
  ZaDgXMLNode root(ZaString(L"DisplayStyle"));
  root.addProperty(ZaDgXMLProperty(ZaString(L"Name"), ZaString(L"S")));
  ext->setRootNode(root);
  EXPECT_TRUE(ext->isModified());
  ZaBinaryData payload;
  ext->writeData(payload);
  EXPECT_FALSE(ext->isModified());
  auto back = make<ZaDgDisplayStyleExtXAttribute>(kZaDgDisplayStyleExtHandlerId, payload);
  EXPECT_EQ(back->getXmlString(), ZaString(L"<DisplayStyle Name=\"S\" />\r\n"));
  EXPECT_EQ(back->getRootNode().getProperty(0u).asString(), ZaString(L"S"));
}

// Catches the two string headers mixed up, an unknown version read, and a
// count beyond the payload.
TEST_F(DgDisplayStyleXAttribute, StringPayloads) {
  struct StringKind : ZaDgStringXAttribute {
    std::uint32_t getHandlerId() const override { return 1; }
  };
  struct SingleKind : ZaDgSingleStringXAttribute {
    std::uint32_t getHandlerId() const override { return 2; }
  };
  auto stringKind = ZaRxObjectImpl<StringKind>::createObject();
  StringKind& s = *stringKind;
  s.setString(ZaString(L"ab"));
  ZaBinaryData out;
  s.writeData(out);
  EXPECT_EQ(bytes(out), (Bytes{1, 0, 0, 0, 6, 0, 0, 0, 'a', 0, 'b', 0, 0, 0}));
  s.readData(payloadOf({2, 0, 0, 0, 2, 0, 0, 0, 'z', 0}), nullptr);
  EXPECT_EQ(s.getString(), ZaString(L"ab"));
  s.readData(payloadOf({1, 0, 0, 0, 0, 0, 0, 0}), nullptr);
  EXPECT_TRUE(s.getString().isEmpty());
  EXPECT_ZA_ERROR(s.readData(payloadOf({1, 0, 0, 0, 9, 0, 0, 0, 'a', 0}), nullptr), eEndOfFile);

  auto singleKind = ZaRxObjectImpl<SingleKind>::createObject();
  SingleKind& one = *singleKind;
  one.setString(ZaString(L"q"));
  one.writeData(out);
  EXPECT_EQ(bytes(out), (Bytes{1, 0, 'q', 0, 0, 0}));
  one.readData(payloadOf({1, 0}), nullptr);
  EXPECT_TRUE(one.getString().isEmpty());
  one.readData(payloadOf({1, 0, 'h', 0, 'i', 0, 0, 0}), nullptr);
  EXPECT_EQ(one.getString(), ZaString(L"hi"));
}

// Catches a number payload of the wrong width.
TEST_F(DgDisplayStyleXAttribute, NumberIsFourBytes) {
  auto number = make<ZaDgDisplayStyleNumberXAttribute>(kZaDgDisplayStyleNumberHandlerId,
                                                       payloadOf({7, 1, 0, 0, 0xEE}));
  EXPECT_EQ(number->getDisplayStyleEntryId(), 0x107u);
  ZaBinaryData out;
  number->setDisplayStyleEntryId(3);
  number->writeData(out);
  EXPECT_EQ(bytes(out), (Bytes{3, 0, 0, 0}));
  EXPECT_ZA_ERROR(number->readData(payloadOf({1, 2}), nullptr), eEndOfFile);
}

Bytes filterRecord(const char* name) {
  const std::size_t n = std::strlen(name) + 5;
  Bytes r = {std::uint8_t(n), std::uint8_t(n >> 8), 1, 0};
  r.insert(r.end(), name, name + n - 4);
  return r;
}

// Catches names not found by exact text, duplicates kept, the apply-to
// mode not reduced, and rules of the list operations.
TEST_F(DgDisplayStyleXAttribute, TypeFilterNamesAndRules) {
  using ZaDbFileLiterals::DgnDisplayStyle::kElementTypeNames;
  EXPECT_EQ(Filter::getElementTypeFromString(ZaString(kElementTypeNames[47])), 47);
  ZaString otherCase(kElementTypeNames[47]);
  otherCase.makeLower();
  EXPECT_EQ(Filter::getElementTypeFromString(otherCase), -1);
  EXPECT_EQ(Filter::getStringFromElementType(15), ZaString("class HIERasterFrameHandler"));
  EXPECT_TRUE(Filter::getStringFromElementType(48).isEmpty());

  Bytes content = {0, 0, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
  for (const char* name : {kElementTypeNames[30], "unknown", kElementTypeNames[30], kElementTypeNames[26]}) {
    const Bytes r = filterRecord(name);
    content.insert(content.end(), r.begin(), r.end());
  }
  auto filter = make<Filter>(kZaDgDisplayStyleTypeFilterHandlerId, plainPayload(content));
  EXPECT_EQ(filter->getFlags(), 0x1234);
  EXPECT_EQ(filter->getApplyToMode(), 2);
  ASSERT_EQ(filter->getSelectedElementTypeCount(), 2u);
  EXPECT_EQ(filter->getSelectedElementType(0), 30u);
  EXPECT_EQ(filter->getSelectedElementType(1), 26u);
  EXPECT_EQ(filter->getSelectedElementType(2), 0xFFFFFFFFu);
  EXPECT_FALSE(filter->getModificationFlag());
  // Unchanged, it writes the bytes it read, unknown name included.
  ZaBinaryData out;
  filter->writeData(out);
  auto again = make<Filter>(kZaDgDisplayStyleTypeFilterHandlerId, out);
  EXPECT_EQ(unzipped(*again), content);

  filter->setSelectedElementType(0, 26);  // held at index 1: ignored
  EXPECT_FALSE(filter->getModificationFlag());
  filter->addSelectedElementType(30);  // present: ignored
  EXPECT_FALSE(filter->getModificationFlag());
  filter->setSelectedElementType(0, 47);
  EXPECT_TRUE(filter->getModificationFlag());
  filter->addSelectedElementType(99);  // no name: left out when written
  filter->writeData(out);
  auto rebuilt = make<Filter>(kZaDgDisplayStyleTypeFilterHandlerId, out);
  ASSERT_EQ(rebuilt->getSelectedElementTypeCount(), 2u);
  EXPECT_EQ(rebuilt->getSelectedElementType(0), 47u);
  const Bytes head = unzipped(*rebuilt);
  EXPECT_EQ(Bytes(head.begin(), head.begin() + 12), (Bytes{0, 0, 0x34, 0x12, 2, 0, 0, 0, 0, 0, 0, 0}));

  // A record shorter than its header, or longer than the bytes left.
  Bytes cut = {0, 0, 8, 8, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0};
  EXPECT_ZA_ERROR(make<Filter>(kZaDgDisplayStyleTypeFilterHandlerId, plainPayload(cut)), eEndOfFile);
  cut = {0, 0, 8, 8, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 1, 0, 'a'};
  EXPECT_ZA_ERROR(make<Filter>(kZaDgDisplayStyleTypeFilterHandlerId, plainPayload(cut)), eEndOfFile);
}

Bytes legendHead(std::uint32_t word2, std::uint32_t b, std::uint32_t c) {
  Bytes h;
  put32(h, 0xAABBCCDD);
  put32(h, word2);
  h.insert(h.end(), {0x02, 0x00, 0x34, 0x12});
  put32(h, b);
  put32(h, c);
  put32(h, 0x55);
  for (int i = 0; i < 16; ++i) h.push_back(0);  // two zero doubles
  return h;
}

// Catches bits read from the wrong place, the double screen skipped,
// unknown tags not passed over, and words not kept.
TEST_F(DgDisplayStyleXAttribute, LegendBitsAndRecords) {
  const std::uint32_t b = 1u | (5u << 2) | (1u << 15) | (1u << 18) | (1u << 19) | (1u << 30);
  Bytes content = legendHead(0x100 | 1, b, (1u << 9) | 0x80000000u);
  put32(content, 0x00020014);
  for (int i = 0; i < 8; ++i) content.push_back(i == 7 ? 0x7F : 0xFF);  // NaN: read as 0
  put32(content, 0x123456);
  put32(content, 1);
  put32(content, 0x00990004);  // unknown tag, passed over by itself
  put32(content, 0x00070008);
  put32(content, 0xFFFF0007);
  auto legend = make<Legend>(kZaDgDisplayStyleLegendHandlerId, plainPayload(content));
  EXPECT_EQ(legend->getCoordinateAxis(), 1);
  EXPECT_EQ(legend->getSlopeDisplayMode(), 1);
  EXPECT_EQ(legend->getLegendColorScheme(), 2);
  EXPECT_FALSE(legend->getDisplayLegendFlag());
  EXPECT_EQ(legend->getSteppedDisplayMethod(), 5);
  EXPECT_TRUE(legend->getUseFixedDisplayMinFlag());
  EXPECT_FALSE(legend->getUseFixedDisplayMaxFlag());
  EXPECT_EQ(legend->getEdgeOverride(), 2u);
  EXPECT_EQ(legend->getValuesCalcMethod(), 1u);
  EXPECT_TRUE(legend->getTransparentMarginsFlag());
  EXPECT_FALSE(legend->getDescendingLegendOrderFlag());
  ASSERT_EQ(legend->getColorSchemeItemCount(), 1u);
  EXPECT_EQ(legend->getColorSchemeItem(0), (Legend::ZaDgLegendItem{0.0, 0x123456, false}));
  EXPECT_EQ(legend->getColorSchemeItem(4), Legend::ZaDgLegendItem());
  EXPECT_EQ(legend->getLegendTransparency(), 7);
  EXPECT_EQ(legend->getMarginColor(), 0x3F3F3Fu);

  // Written after a change: the kept words and bits survive.
  legend->setDescendingLegendOrderFlag(true);
  legend->setCoordinateAxis(0);
  ZaBinaryData out;
  legend->writeData(out);
  const Bytes w = unzipped(*make<Legend>(kZaDgDisplayStyleLegendHandlerId, out));
  EXPECT_EQ(Bytes(w.begin(), w.begin() + 24),
            (Bytes{0xDD, 0xCC, 0xBB, 0xAA, 0x02, 0x01, 0, 0, 0x02, 0, 0x34, 0x12, 0x15, 0x80, 0x0C, 0x40,
                   0x00, 0x03, 0, 0x80, 0x55, 0, 0, 0}));
  const Bytes tail(w.begin() + 40, w.end());
  Bytes expectedTail;
  put32(expectedTail, 0x00020014);
  for (int i = 0; i < 8; ++i) expectedTail.push_back(0);
  put32(expectedTail, 0x123456);
  put32(expectedTail, 1);
  put32(expectedTail, 0x00060008);
  put32(expectedTail, 0x3F3F3F);
  put32(expectedTail, 0x00070008);
  put32(expectedTail, 7);
  put32(expectedTail, 0x0008000C);
  for (int i = 0; i < 8; ++i) expectedTail.push_back(0);
  EXPECT_EQ(tail, expectedTail);

  EXPECT_ZA_ERROR(make<Legend>(kZaDgDisplayStyleLegendHandlerId, plainPayload(Bytes(30))), eEndOfFile);
}

// Catches presets not replacing the items, a large scheme not stored as
// -1, and the fixed-limit flags marking a change that is none.
TEST_F(DgDisplayStyleXAttribute, LegendSettersAndPresets) {
  auto legend = Legend::cast(Legend::desc()->create().get());
  legend->addColorSchemeItem({0.5, 1, true});
  legend->setLegendColorScheme(3);
  ASSERT_EQ(legend->getColorSchemeItemCount(), 3u);
  EXPECT_EQ(legend->getColorSchemeItem(1), (Legend::ZaDgLegendItem{0.5, 0xCCA0CC, true}));
  legend->setLegendColorScheme(9);
  EXPECT_EQ(legend->getLegendColorScheme(), -1);
  EXPECT_EQ(legend->getColorSchemeItemCount(), 3u);
  legend->setModificationFlag(false);
  legend->setUseFixedDisplayMinFlag(false);
  legend->deleteLegendItem(0);
  EXPECT_FALSE(legend->getModificationFlag());
  legend->setLegendStepValue(0.0);
  EXPECT_TRUE(legend->getModificationFlag());
  struct Axis {
    std::int32_t set, get;
  };
  for (const Axis& a : {Axis{0, 0}, Axis{1, 1}, Axis{2, 2}, Axis{7, 2}}) {
    legend->setCoordinateAxis(a.set);
    EXPECT_EQ(legend->getCoordinateAxis(), a.get) << a.set;
  }
}

// Catches the wrong default angles or order in the payload.
TEST_F(DgDisplayStyleXAttribute, AzimuthAltitudePayload) {
  auto light = ZaDgDisplayStyleAzimuthAltitudeXAttribute::cast(
      ZaDgDisplayStyleAzimuthAltitudeXAttribute::desc()->create().get());
  ZaBinaryData out;
  light->writeData(out);
  EXPECT_EQ(unzipped(*light), (Bytes{0, 0, 0, 0, 0, 0xB0, 0x73, 0x40, 0, 0, 0, 0, 0, 0x80, 0x46, 0x40}));
  light->setAltitude(10.0);
  light->writeData(out);
  auto back = make<ZaDgDisplayStyleAzimuthAltitudeXAttribute>(kZaDgDisplayStyleAzimuthAltitudeHandlerId, out);
  EXPECT_DOUBLE_EQ(back->getAzimuth(), 315.0);
  EXPECT_DOUBLE_EQ(back->getAltitude(), 10.0);
  EXPECT_ZA_ERROR(make<ZaDgDisplayStyleAzimuthAltitudeXAttribute>(kZaDgDisplayStyleAzimuthAltitudeHandlerId,
                                                                  plainPayload(Bytes(15))),
                  eEndOfFile);
}
}  // namespace zatest_DgDisplayStyleXAttributeTest

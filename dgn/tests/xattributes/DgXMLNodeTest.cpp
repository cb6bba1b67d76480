// The XML tree: value texts written and read, the property list rules,
// merging, and the passage to XML text and back (including hostile text).
#include <gtest/gtest.h>

#include <string>

#include <tinyxml.h>

#include "dgn/xattributes/ZaDgXMLNode.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_DgXMLNodeTest {
std::wstring text(const ZaDgXMLProperty& p) { return p.asString().c_str(); }
const ZaString kT(L"true"), kF(L"false");

// Catches numbers in the wrong notation or width: fixed decimals, the
// unsigned 32-bit value written as signed and read back unsigned.
TEST(DgXMLProperty, NumbersAndPointsAsText) {
  ScopedRxRuntime runtime;
  EXPECT_EQ(text(ZaDgXMLProperty(ZaString(L"a"), 1.5, 3)), L"1.500");
  EXPECT_EQ(text(ZaDgXMLProperty(ZaString(L"a"), std::int32_t(-7))), L"-7");
  const ZaDgXMLProperty big(ZaString(L"a"), std::uint32_t(4294967295u));
  EXPECT_EQ(text(big), L"-1");
  EXPECT_EQ(big.asUInt32(), 4294967295u);
  EXPECT_EQ(text(ZaDgXMLProperty(ZaString(L"a"), std::int64_t(-5000000000))), L"-5000000000");
  EXPECT_EQ(text(ZaDgXMLProperty(ZaString(L"p"), ZaGePoint2d(1, 2))), L"1.000000, 2.000000");
  const ZaDgXMLProperty p3(ZaString(L"p"), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(p3.asPoint3d(), ZaGePoint3d(1, 2, 3));
  struct Case {
    const wchar_t* text;
    double x, y;
  };
  const Case cases[] = {{L"3,4", 3, 4}, {L"3 ,, 4", 3, 4}, {L"3", 3, 0}, {L"", 0, 0}, {L"x", 0, 0}, {L"-2.5e1, 1", -25, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.text).size());
    const ZaGePoint2d p = ZaDgXMLProperty(ZaString(L"p"), ZaString(c.text)).asPoint2d();
    EXPECT_DOUBLE_EQ(p.x, c.x);
    EXPECT_DOUBLE_EQ(p.y, c.y);
  }
  EXPECT_DOUBLE_EQ(ZaDgXMLProperty(ZaString(L"d"), ZaString(L" 0.25xyz")).asDouble(), 0.25);
  EXPECT_EQ(ZaDgXMLProperty(ZaString(L"i"), ZaString(L"  +42abc")).asInt32(), 42);
  EXPECT_EQ(ZaDgXMLProperty(ZaString(L"i"), ZaString(L"abc")).asInt32(), 0);
}

// Catches case rules of booleans applied in the wrong mode.
TEST(DgXMLProperty, BooleansByTheirWords) {
  ScopedRxRuntime runtime;
  struct Case {
    const wchar_t* text;
    bool strict;
    bool expected;
  };
  const Case cases[] = {{L"TRUE", false, true}, {L"False", false, false}, {L"yes", false, false},
                        {L"TRUE", true, false}, {L"true", true, true},    {L"", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ZaDgXMLProperty(ZaString(L"b"), ZaString(c.text)).asBool(kT, kF, c.strict), c.expected);
  }
}

// Catches a date text off by the calendar shift or losing milliseconds.
TEST(DgXMLProperty, DateTimeRoundTrip) {
  ScopedRxRuntime runtime;
  ZaTimeStamp stamp;
  stamp.setDate(3, 14, 2021);
  stamp.setTime(9, 26, 53, 589);
  const ZaDgXMLProperty p(ZaString(L"t"), stamp);
  // The 100 ns ticks since 0001-01-01 (computed with Python's datetime).
  EXPECT_EQ(p.asInt64(), 637513108135890000ll);
  const ZaTimeStamp back = p.asDateTime();
  EXPECT_EQ(back, stamp);
}

// Catches node properties that leak text, shallow copies and a clear that
// drops the text.
TEST(DgXMLNode, PropertyListRules) {
  ScopedRxRuntime runtime;
  ZaDgXMLNode child(ZaString(L"c"));
  child.setText(ZaString(L"abc"));
  ZaDgXMLProperty wrapped(child);
  EXPECT_EQ(text(wrapped), L"abc");
  child.addProperty(ZaDgXMLProperty(ZaString(L"k"), ZaString(L"v")));
  EXPECT_EQ(text(wrapped), L"abc");
  EXPECT_EQ(text(ZaDgXMLProperty(child)), L"");
  EXPECT_TRUE(ZaDgXMLProperty(child).isEmpty());

  ZaDgXMLNode node(ZaString(L"n"));
  node.setText(ZaString(L"t"));
  node.addProperty(ZaDgXMLProperty(ZaString(L"a"), ZaString(L"1")));
  node.addProperty(ZaDgXMLProperty(ZaString(L"b"), ZaString(L"2")), 0);
  node.addProperty(ZaDgXMLProperty(ZaString(L"a"), ZaString(L"3")), 7);
  EXPECT_EQ(node.getProperty(0u).getName().c_str(), std::wstring(L"b"));
  EXPECT_EQ(text(node.getProperty(ZaString(L"a"), ZaString(L"x"))), L"1");
  EXPECT_EQ(text(node.getProperty(ZaString(L"z"), ZaString(L"x"))), L"x");
  EXPECT_ZA_ERROR(node.getProperty(3u), eInvalidIndex);
  node.setProperty(ZaDgXMLProperty(ZaString(L"a"), ZaString(L"9")));
  EXPECT_EQ(text(node.getProperty(1u)), L"9");
  EXPECT_EQ(text(node.getProperty(2u)), L"3");
  node.setProperty(ZaDgXMLProperty(ZaString(L"a"), ZaString(L"d")), ZaString(L"d"));
  EXPECT_EQ(node.getPropertiesCount(), 2u);
  EXPECT_FALSE(node.setProperty(5u, ZaDgXMLProperty()));
  EXPECT_FALSE(node.deleteProperty(ZaString(L"zz")));
  ZaDgXMLNode copy = node;
  node.clear();
  EXPECT_EQ(node.getPropertiesCount(), 0u);
  EXPECT_TRUE(node.getName().isEmpty());
  EXPECT_EQ(std::wstring(node.getText().c_str()), L"t");
  EXPECT_EQ(copy.getPropertiesCount(), 2u);
}

// Catches a merge that replaces a child element instead of merging into
// it, or appends a key that is present.
TEST(DgXMLNode, MergeIntoChildElements) {
  ScopedRxRuntime runtime;
  ZaDgXMLNode target(ZaString(L"r"));
  ZaDgXMLNode flags(ZaString(L"Flags"));
  flags.addProperty(ZaDgXMLProperty(ZaString(L"Keep"), ZaString(L"1")));
  flags.addProperty(ZaDgXMLProperty(ZaString(L"Same"), ZaString(L"old")));
  target.addProperty(ZaDgXMLProperty(flags));
  ZaDgXMLNode update(ZaString(L"Flags"));
  update.addProperty(ZaDgXMLProperty(ZaString(L"Same"), ZaString(L"new")));
  update.addProperty(ZaDgXMLProperty(ZaString(L"Added"), ZaString(L"2")));
  target.mergeXMLNode(ZaDgXMLProperty(update));
  ASSERT_EQ(target.getPropertiesCount(), 1u);
  const ZaDgXMLNode& merged = target.getProperty(0u).asXMLNode();
  ASSERT_EQ(merged.getPropertiesCount(), 3u);
  EXPECT_EQ(text(merged.getProperty(0u)), L"1");
  EXPECT_EQ(text(merged.getProperty(1u)), L"new");
  EXPECT_EQ(merged.getProperty(2u).getName(), ZaString(L"Added"));
  // A text property of the name is replaced by the node.
  ZaDgXMLNode plain(ZaString(L"r"));
  plain.addProperty(ZaDgXMLProperty(ZaString(L"Flags"), ZaString(L"text")));
  plain.mergeXMLNode(ZaDgXMLProperty(update));
  ASSERT_EQ(plain.getPropertiesCount(), 1u);
  EXPECT_TRUE(plain.getProperty(0u).isXMLNode());
}

// Catches white space or declarations in the written text, attributes
// out of order, and a parse that loses the text or the child.
TEST(DgXMLText, WriteAndParseBack) {
  ScopedRxRuntime runtime;
  ZaDgXMLNode root(ZaString(L"Root"));
  root.setText(ZaString(L"t"));
  root.addProperty(ZaDgXMLProperty(ZaString(L"a"), ZaString(L"1")));
  root.addProperty(ZaDgXMLProperty(ZaDgXMLNode(ZaString(L"Child"))));
  ZaString xml;
  createXMLString(xml, root);
  EXPECT_EQ(std::wstring(xml.c_str()), L"<Root a=\"1\">t<Child /></Root>\r\n");

  ZaDgXMLNode back;
  parseXMLString(xml, back, true);
  EXPECT_EQ(back.getName(), ZaString(L"Root"));
  EXPECT_EQ(back.getText(), ZaString(L"t"));
  ASSERT_EQ(back.getPropertiesCount(), 2u);
  EXPECT_FALSE(back.getProperty(0u).isXMLNode());
  EXPECT_EQ(text(back.getProperty(0u)), L"1");
  EXPECT_TRUE(back.getProperty(1u).isXMLNode());
  EXPECT_EQ(back.getProperty(1u).getName(), ZaString(L"Child"));

  // Characters beyond ASCII pass as UTF-8; character references are kept
  // as written and read back as their character.
  ZaDgXMLNode wide(ZaString(L"W"));
  wide.addProperty(ZaDgXMLProperty(ZaString(L"n"), ZaString(L"\u00e9&#x03A9;<")));
  createXMLString(xml, wide);
  EXPECT_EQ(std::wstring(xml.c_str()), L"<W n=\"\u00e9&#x03A9;&lt;\" />\r\n");
  ZaDgXMLNode wideBack;
  parseXMLString(xml, wideBack, true);
  EXPECT_EQ(text(wideBack.getProperty(0u)), L"\u00e9\u03a9<");
}

// Text keeps its runs of blanks unless condensing is asked for, and the
// parser's global switch is left as the host set it. Catches a parse that
// turns the host's setting back on.
TEST(DgXMLText, WhiteSpaceSwitchIsTheCallers) {
  ScopedRxRuntime runtime;
  const ZaString xml(L"<R>a  b</R>");
  for (const bool hostCondenses : {false, true}) {
    TiXmlBase::SetCondenseWhiteSpace(hostCondenses);
    ZaDgXMLNode kept, condensed;
    parseXMLString(xml, kept, false);
    parseXMLString(xml, condensed, true);
    EXPECT_EQ(kept.getText(), ZaString(L"a  b"));
    EXPECT_EQ(condensed.getText(), ZaString(L"a b"));
    EXPECT_EQ(TiXmlBase::IsWhiteSpaceCondensed(), hostCondenses);
  }
  TiXmlBase::SetCondenseWhiteSpace(true);
}

// Catches a malformed text that changes the node, and deep nesting that
// exhausts the stack.
TEST(DgXMLText, HostileTextLeavesTheNode) {
  ScopedRxRuntime runtime;
  ZaDgXMLNode node(ZaString(L"kept"));
  for (const wchar_t* bad : {L"<a><b></a>", L"", L"<a", L"text only"}) {
    parseXMLString(ZaString(bad), node, true);
    EXPECT_EQ(node.getName(), ZaString(L"kept")) << bad;
    EXPECT_EQ(node.getPropertiesCount(), 0u) << bad;
  }
  std::wstring deep;
  for (int i = 0; i < 100000; ++i) deep += L"<a>";
  for (int i = 0; i < 100000; ++i) deep += L"</a>";
  parseXMLString(ZaString(deep.c_str()), node, true);
  EXPECT_EQ(node.getName(), ZaString(L"kept"));
}
}  // namespace zatest_DgXMLNodeTest

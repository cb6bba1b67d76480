// The MText's fragment enumeration and paragraph indents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbMTextFragmentsTest {
struct Seen {
  std::vector<std::wstring> texts;
  std::vector<ZaDbMTextFragment> records;
  int stopAfter = 100;
};

int collect(ZaDbMTextFragment* f, void* user) {
  Seen& s = *static_cast<Seen*>(user);
  s.texts.push_back(f->text.c_str());
  s.records.push_back(*f);
  return int(s.texts.size()) < s.stopAfter;
}

// Catches fragments left in the text's own frame instead of world
// coordinates, sign characters not turned back into their codes, and an
// enumeration that goes on after the callback said stop.
TEST(ZaDbMTextFragments, EnumeratedInWorldCoordinates) {
  CurveFixture f;
  ScopedRxClass<ZaDbMText> mtext;
  auto m = makeEnt<ZaDbMText>();
  m->setTextHeight(1.0);
  m->setLocation(ZaGePoint3d(10, 20, 0));
  m->setContents(L"a\\Pb\u00b0\u00b1\u2205\tc");
  Seen all;
  m->explodeFragments(collect, &all);
  ASSERT_GE(all.texts.size(), 3u);
  EXPECT_EQ(all.texts[0], L"a");
  EXPECT_NEAR(all.records[0].position.x, 10.0, 1e-9);
  EXPECT_LT(all.records[0].position.y, 20.0);
  EXPECT_GT(all.records[0].position.y, 18.0);
  EXPECT_EQ(all.texts[1], L"b%%D%%P%%C");
  EXPECT_EQ(all.texts[2], L"c");
  EXPECT_LT(all.records[1].position.y, all.records[0].position.y);
  // The first fragment is in the text style's font, the reference it
  // starts from.
  EXPECT_EQ(all.records[0].fontChange, 0);
  Seen two;
  two.stopAfter = 2;
  m->explodeFragments(collect, &two);
  EXPECT_EQ(two.texts.size(), 2u);
}

// Each paragraph reports its own indents and tab stops; a paragraph after a
// break inherits the settings before it.
TEST(ZaDbMTextFragments, ParagraphIndents) {
  CurveFixture f;
  ScopedRxClass<ZaDbMText> mtext;
  auto m = makeEnt<ZaDbMText>();
  m->setTextHeight(1.0);
  m->setContents(L"\\pi-1,l2,t4,8;a\\P\\pi0.5;b");
  ZaArray<ZaDbMTextIndent> indents;
  m->getParagraphsIndent(indents);
  ASSERT_EQ(indents.length(), 2);
  EXPECT_DOUBLE_EQ(indents[0].firstLineIndent, -1.0);
  EXPECT_DOUBLE_EQ(indents[0].paragraphIndent, 2.0);
  ASSERT_EQ(indents[0].tabStops.length(), 2);
  EXPECT_DOUBLE_EQ(indents[0].tabStops[0], 4.0);
  EXPECT_DOUBLE_EQ(indents[0].tabStops[1], 8.0);
  EXPECT_DOUBLE_EQ(indents[1].firstLineIndent, 0.5);
  EXPECT_DOUBLE_EQ(indents[1].paragraphIndent, 2.0);
  EXPECT_EQ(indents[1].tabStops.length(), 2);
}
}  // namespace zatest_ZaDbMTextFragmentsTest

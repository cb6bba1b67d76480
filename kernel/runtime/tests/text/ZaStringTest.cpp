#include "runtime/text/ZaString.h"

#include <gtest/gtest.h>

#include "runtime/testsupport/ZaTestSupport.h"

#include <clocale>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "runtime/rx/ZaError.h"

namespace zatest_ZaStringTest {

// Catches an empty string that allocates or a writer that leaves a stale block.
TEST(ZaString, EmptyStringsUseTheStaticBlock) {
  ZaStringData* empty = &ZaString::kEmptyData;
  ZaString a, b(static_cast<const wchar_t*>(nullptr)), c(L""), d(L"xy", 0), e(L'x', 0), f(L'x', -3);
  for (const ZaString* s : {&a, &b, &c, &d, &e, &f}) EXPECT_EQ(s->getData(), empty);
  ZaString g(L"abc");
  g.empty();
  EXPECT_EQ(g.getData(), empty);
  EXPECT_EQ(ZaString(L"abc").mid(4).getData(), empty);
  EXPECT_EQ(ZaString::kEmptyData.refCount, -1);
  EXPECT_EQ(ZaString::kEmpty.getData(), empty);
}

// Catches copies that do not share, or writes that change the other copy.
TEST(ZaString, CopiesShareUntilWritten) {
  ZaString a(L"abc");
  ZaString b = a;
  EXPECT_EQ(a.getData(), b.getData());
  EXPECT_EQ(a.getData()->refCount, 2);
  b.setAt(0, L'X');
  EXPECT_NE(a.getData(), b.getData());
  EXPECT_STREQ(a.c_str(), L"abc");
  EXPECT_STREQ(b.c_str(), L"Xbc");
  EXPECT_EQ(a.getData()->refCount, 1);
  // Writers that change nothing take no copy.
  ZaString c = a;
  EXPECT_EQ(c.replace(L'q', L'r'), 0);
  EXPECT_EQ(c.remove(L'q'), 0);
  c.trimLeft().trimRight(L'z');
  EXPECT_EQ(c.getData(), a.getData());
}

// Catches a locked buffer that another string shares and then sees change.
TEST(ZaString, LockedBufferIsCopiedNotShared) {
  ZaString a(L"abc");
  wchar_t* buf = a.lockBuffer();
  ZaString b = a;
  ZaString c;
  c = a;
  EXPECT_NE(b.getData(), a.getData());
  EXPECT_NE(c.getData(), a.getData());
  buf[0] = L'z';
  EXPECT_STREQ(b.c_str(), L"abc");
  a.unlockBuffer();
  EXPECT_EQ(a.getData()->refCount, 1);
  ZaString d = a;
  EXPECT_EQ(d.getData(), a.getData());
  EXPECT_STREQ(d.c_str(), L"zbc");
}

// Catches a constant string that copies or writes into its static text.
TEST(ZaString, ConstStringKeepsStaticText) {
  static const wchar_t kText[] = L"static";
  ZaConstString k(kText);
  EXPECT_EQ(k.getData()->refCount, -2);
  EXPECT_EQ(k.c_str(), kText);
  ZaString copy = k;
  EXPECT_EQ(copy.getData()->refCount, 1);
  EXPECT_EQ(copy.getData()->capacity, -1);
  EXPECT_EQ(copy.c_str(), kText);
  copy.setAt(0, L'S');
  EXPECT_STREQ(copy.c_str(), L"Static");
  EXPECT_STREQ(kText, L"static");
  k.makeUpper();
  EXPECT_STREQ(k.c_str(), L"STATIC");
  EXPECT_STREQ(kText, L"static");
  // Assigning a copy over static text takes the text through the embedded block again.
  ZaConstString k2(L"other");
  k2 = ZaString(ZaConstString(kText));
  EXPECT_EQ(k2.getData()->refCount, -2);
  EXPECT_EQ(k2.c_str(), kText);
  // Assigning ordinary text never stores the caller's pointer.
  wchar_t local[] = L"local";
  k2 = local;
  EXPECT_NE(k2.c_str(), local);
  EXPECT_STREQ(k2.c_str(), L"local");
}

// Catches spare capacity on appends and a reserved buffer that is not reused.
TEST(ZaString, GrowthAllocatesExactly) {
  ZaString s(L"a");
  for (wchar_t c : {L'b', L'c', L'd'}) {
    const ZaStringData* before = s.getData();
    s += c;
    EXPECT_NE(s.getData(), before);
    EXPECT_EQ(s.getData()->capacity, s.getLength());
  }
  s.getBuffer(10);
  s.releaseBuffer();
  const ZaStringData* reserved = s.getData();
  s += L"efg";
  s += L'h';
  EXPECT_EQ(s.getData(), reserved);
  EXPECT_STREQ(s.c_str(), L"abcdefgh");
  s.freeExtra();
  EXPECT_EQ(s.getData()->capacity, 8);
  EXPECT_EQ(s.insert(1, L"XY"), 10);
  EXPECT_EQ(s.getData()->capacity, 10);
}

// Catches eager conversion of narrow input or a conversion that loses the cache.
TEST(ZaString, NarrowTextConvertsOnFirstUse) {
  ZaString s("caf\xC3\xA9");
  EXPECT_TRUE(s.isUnicodeNotInSync());
  EXPECT_FALSE(s.isEmpty());
  ASSERT_NE(s.getAnsiString(), nullptr);
  EXPECT_STREQ(s.c_str(), L"caf\u00E9");
  EXPECT_EQ(s.getLength(), 4);
  EXPECT_FALSE(s.isUnicodeNotInSync());
  ASSERT_NE(s.getAnsiString(), nullptr);  // kept as the narrow cache
  s += L'!';
  EXPECT_EQ(s.getAnsiString(), nullptr);  // a write drops it

  ZaAnsiString tagged("A\x80\x8D", CP_ANSI_1252);
  ZaString fromNarrow(tagged);
  EXPECT_EQ(fromNarrow.getAnsiString()->getData(), tagged.getData());
  EXPECT_STREQ(fromNarrow.c_str(), L"A\u0080\u0164");

  ZaString cp1252("A\x80\x8D", CP_ANSI_1252);
  EXPECT_STREQ(cp1252.c_str(), L"A\u0080\u0164");

  ZaString emptyNarrow("", CP_ANSI_1252);
  EXPECT_TRUE(emptyNarrow.isEmpty());
  EXPECT_EQ(emptyNarrow.getLength(), 0);
  EXPECT_STREQ(emptyNarrow.c_str(), L"");
}

// Catches copies of one narrow text converted by several threads at once
// each making a wide buffer of their own (all but one lost, or one freed
// under another's reader): every thread gets the one buffer.
TEST(ZaString, SharedNarrowTextConvertsOnceAcrossThreads) {
  for (int round = 0; round < 50; ++round) {
    const ZaString shared("REGAPP_NAME_READ_NARROW");
    std::vector<ZaString> copies(8, shared);
    std::vector<const wchar_t*> seen(copies.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < copies.size(); ++i)
      threads.emplace_back([&, i] { seen[i] = copies[i].c_str(); });
    for (std::thread& t : threads) t.join();
    for (const wchar_t* p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_STREQ(seen[0], L"REGAPP_NAME_READ_NARROW");
    EXPECT_EQ(shared.getLength(), 23);
  }
}

// Catches a narrow form that is rebuilt per call or not cached in the block.
TEST(ZaString, NarrowFormIsCachedInTheBlock) {
  ZaString w(L"caf\u00E9");
  EXPECT_EQ(w.getAnsiString(), nullptr);
  const char* narrow = static_cast<const char*>(w);
  EXPECT_STREQ(narrow, "caf\xC3\xA9");
  EXPECT_EQ(static_cast<const char*>(w), narrow);
  EXPECT_EQ(w.getLengthA(), 5);
  EXPECT_EQ(w.compare("caf\xC3\xA9"), 0);
  EXPECT_EQ(w.getAnsiString()->codepage(), CP_CNT);
  EXPECT_STREQ(static_cast<const char*>(ZaString()), "");
}

// Catches off-by-one clipping in the substring and search functions.
TEST(ZaString, SubstringsAndSearchClipAtTheEnds) {
  ZaString s(L"abc");
  EXPECT_EQ(s.mid(-3, 100).getData(), s.getData());
  EXPECT_STREQ(s.mid(1).c_str(), L"bc");
  EXPECT_TRUE(s.mid(4).isEmpty());
  EXPECT_TRUE(s.left(-1).isEmpty());
  EXPECT_EQ(s.right(10).getData(), s.getData());
  EXPECT_STREQ(s.right(2).c_str(), L"bc");
  EXPECT_EQ(s.find(L""), 0);
  EXPECT_EQ(s.find(L"", 3), 3);
  EXPECT_EQ(s.find(L'c', 3), -1);
  EXPECT_EQ(s.find(L"c", 4), -1);
  EXPECT_EQ(s.find(L'c', -5), 2);
  EXPECT_EQ(s.reverseFind(L'a'), 0);
  EXPECT_EQ(s.reverseFind(L'c', 1), -1);
  EXPECT_EQ(s.reverseFind(L'b', -1), -1);
  EXPECT_EQ(s.findOneOf(L"xc"), 2);
  EXPECT_STREQ(ZaString(L"aabxa").spanIncluding(L"ab").c_str(), L"aab");
  EXPECT_STREQ(ZaString(L"aabxa").spanExcluding(L"x").c_str(), L"aab");
}

// Catches overlapping matches and wrong resulting lengths in replace/delete/insert.
TEST(ZaString, EditingOperations) {
  ZaString a(L"aaaa");
  EXPECT_EQ(a.replace(L"aa", L"b"), 2);
  EXPECT_STREQ(a.c_str(), L"bb");
  ZaString b(L"banana");
  EXPECT_EQ(b.replace(L"a", L""), 3);
  EXPECT_STREQ(b.c_str(), L"bnn");
  EXPECT_EQ(b.getLength(), 3);
  EXPECT_EQ(b.replace(static_cast<const wchar_t*>(nullptr), L"x"), 0);
  ZaString c(L"abcdef");
  EXPECT_EQ(c.deleteChars(4, 10), 4);
  EXPECT_EQ(c.deleteChars(-2, 1), 3);
  EXPECT_EQ(c.deleteChars(3, 1), 3);
  EXPECT_STREQ(c.c_str(), L"bcd");
  EXPECT_EQ(c.insert(99, L'!'), 4);
  EXPECT_EQ(c.insert(-1, L""), 4);
  EXPECT_STREQ(c.c_str(), L"bcd!");
  ZaString t(L" \t xx \n");
  EXPECT_STREQ(t.trimLeft().trimRight().c_str(), L"xx");
  ZaString u(L"--x-+");
  EXPECT_STREQ(u.trimLeft(L'-').trimRight(L"+-").c_str(), L"x");
  EXPECT_STREQ(ZaString(L"abc").makeReverse().c_str(), L"cba");
}

// Catches operations that read their argument after freeing the string's own block.
TEST(ZaString, ArgumentsMayBeTheStringItself) {
  ZaString s(L"ab");
  s.insert(1, s.c_str());
  EXPECT_STREQ(s.c_str(), L"aabb");
  s += s;
  EXPECT_STREQ(s.c_str(), L"aabbaabb");
  s.format(L"<%ls>", s.c_str());
  EXPECT_STREQ(s.c_str(), L"<aabbaabb>");
  s = s.c_str() + 1;
  EXPECT_STREQ(s.c_str(), L"aabbaabb>");
}

// Catches a zero character that is dropped by + or appended by +=.
TEST(ZaString, ZeroCharacterConcatenation) {
  ZaString s(L"ab");
  EXPECT_EQ((s + L'\0').getLength(), 3);
  EXPECT_EQ((L'\0' + s).getLength(), 3);
  s += L'\0';
  EXPECT_EQ(s.getLength(), 2);
  EXPECT_STREQ((ZaString(L"x") + L"y" + ZaString(L"z")).c_str(), L"xyz");
  EXPECT_STREQ((static_cast<const wchar_t*>(nullptr) + ZaString(L"z")).c_str(), L"z");
}

// Catches a missing capacity check when direct buffer access ends.
TEST(ZaString, ReleaseBufferChecksCapacity) {
  EXPECT_EQ(thrownCode([] {
              ZaString s;
              s.getBuffer(3);
              s.releaseBuffer(5);
            }),
            eBufferTooSmall);
  EXPECT_EQ(thrownCode([] { ZaString(L"x", -1); }), eInvalidInput);
  ZaString s;
  wchar_t* buf = s.getBuffer(3);
  std::wcscpy(buf, L"xyz");
  EXPECT_EQ(s.releaseBuffer(), 3);
  EXPECT_EQ(s.releaseBuffer(1), 1);
  EXPECT_STREQ(s.c_str(), L"x");
  EXPECT_EQ(s.getBufferSetLength(2)[2], L'\0');
  EXPECT_EQ(s.getLength(), 2);
}

// Catches a format buffer estimate that truncates long arguments.
TEST(ZaString, FormatSizesTheBufferFromTheArguments) {
  std::wstring text(300, L'w');
  ZaString s;
  s.format(L"%ls_%d", text.c_str(), 42);
  EXPECT_EQ(s.getData()->capacity, 334 + 1);  // 300 + 2 + 32, plus the terminator slot
  EXPECT_EQ(s.getLength(), 303);
  EXPECT_EQ(s.right(3), ZaString(L"_42"));
  s.format(L"%5.1f|%s|%c", 2.25, "nar", L'c');
  EXPECT_STREQ(s.c_str(), L"  2.2|nar|c");
}

// Catches comparisons and ordering that disagree with wcscmp.
TEST(ZaString, ComparisonsFollowTheCodePoints) {
  ZaString a(L"abc"), b(L"abd");
  EXPECT_LT(a.compare(b), 0);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(b > a);
  EXPECT_TRUE(a == L"abc");
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a == "abc");
  EXPECT_EQ(ZaString(L"ABC").iCompare(L"abc"), 0);
  EXPECT_EQ(ZaString(L"\u00C9t\u00C9").iCompare(L"\u00E9t\u00E9"), 0);
  EXPECT_LT(ZaString(L"a").iCompare(L"B"), 0);
  EXPECT_TRUE(ZaString::lessnocase()(ZaString(L"a"), ZaString(L"B")));
}

// Catches case-insensitive names that change with the process locale.
TEST(ZaString, CaseInsensitiveNamesIgnoreTheLocale) {
  std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "tr_TR.UTF-8")) GTEST_SKIP() << "tr_TR.UTF-8 locale not installed";
  EXPECT_EQ(ZaString(L"FILE").iCompare(L"file"), 0);
  EXPECT_EQ(ZaString(L"AcDbLine").iCompare(L"ACDBLINE"), 0);
  EXPECT_FALSE(ZaString::lessnocase()(ZaString(L"I"), ZaString(L"i")));
  EXPECT_STREQ(ZaString(L"i").makeUpper().c_str(), L"I");
  std::setlocale(LC_ALL, saved.c_str());
}

// Catches a hash that differs from the standard wide-string hash.
TEST(ZaString, HashMatchesStandardWideStringHash) {
  std::hash<ZaString> h;
  EXPECT_EQ(h(ZaString(L"Layer0")), std::hash<std::wstring>{}(L"Layer0"));
  EXPECT_EQ(h(ZaString(L"ab\0cd", 5)), std::hash<std::wstring>{}(L"ab"));
  EXPECT_EQ(h(ZaString("Layer0")), h(ZaString(L"Layer0")));
}

}  // namespace zatest_ZaStringTest

/*
 * Checks two ways of turning a book name and a colour name into a ZaCmColor: searching a map of
 * books passed by the caller, and asking a service object held in the runtime's service
 * dictionary. The map test searches a small book built in memory, while the service test registers
 * a stub that knows a single colour. The map test reuses one ZaCmColor throughout, so its last
 * check relies on the first lookup's result.
 */
#include <gtest/gtest.h>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "database/object/ZaCmColor.h"
#include "database/root/ZaDbRootModule.h"

namespace zatest_ZaCmColorBooksTest {

ZaColorBooksMap twoPageBook() {
  auto* book = new ZaColorBook::ZaColorBookRGB8;
  book->pages.resize(2);
  book->pages[0].colors.push_back({0xC2010203, L"First"});
  book->pages[1].colors.push_back({0xC2AABBCC, L"Sky"});
  // Differs from the entry above only in case, so a search for SKY that took the last match would
  // give 0xC2000000 instead of 0xC2AABBCC.
  book->pages[1].colors.push_back({0xC2000000, L"sky"});
  ZaColorBooksMap books;
  books[L"Pantone"] = ZaSharedPtr<ZaColorBook::ZaColorBookRGB8>(book);
  return books;
}

/// Answers one colour of one book.
class OneColorBooks : public ZaRxBooksMapServices {
 public:
  ZaString bookFileName(const ZaString&) const override { return ZaString(); }
  ZaResult lookupColor(std::uint32_t& color, const ZaString& book, const ZaString& name) const override {
    if (book != ZaString(L"B") || name != ZaString(L"C")) return eBadColor;
    color = 0xC2102030;
    return eOk;
  }
};

// Lookups with case, the page order, and each failure's result.
TEST(ZaCmColorBooks, LookupInMap) {
  ZaColorBooksMap books = twoPageBook();
  ZaCmColor c;
  EXPECT_EQ(ZaCmColor::zacmGetColorFromColorBookName(c, &books, L"PANTONE", L"SKY"), eOk);
  EXPECT_EQ(c.color(), 0xC2AABBCCu);
  // The key keeps the caller's spelling, not the book's Pantone and Sky.
  EXPECT_EQ(c.getDictionaryKey(), ZaString(L"PANTONE$SKY"));
  EXPECT_EQ(ZaCmColor::zacmGetColorFromColorBookName(c, nullptr, L"Pantone", L"Sky"), eInvalidInput);
  EXPECT_EQ(ZaCmColor::zacmGetColorFromColorBookName(c, &books, L"Pantone", L""), eInvalidInput);
  EXPECT_EQ(ZaCmColor::zacmGetColorFromColorBookName(c, &books, L"Ral", L"Sky"), eKeyNotFound);
  EXPECT_EQ(ZaCmColor::zacmGetColorFromColorBookName(c, &books, L"Pantone", L"Sea"), eBadColor);
  EXPECT_EQ(c.color(), 0xC2AABBCCu);  // failures leave the colour
}

// The service lookup without a host service, and through one.
TEST(ZaCmColorBooks, LookupThroughService) {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaRxBooksMapServices> cls;
  ZaCmColor c;
  // Must run before putAt below, while no service is registered.
  EXPECT_EQ(ZaCmColor::zacmGetColorFromColorBookName(c, L"B", L"C"), eQxError);
  ZaRxObjectPtr service = ZaRxObjectImpl<OneColorBooks>::createObject();
  zarxServiceDictionary()->putAt(L"ZARX_COLOR_BOOKS_CACHE", service);
  EXPECT_EQ(ZaCmColor::zacmGetColorFromColorBookName(c, L"B", L"X"), eBadColor);
  EXPECT_EQ(ZaCmColor::zacmGetColorFromColorBookName(c, L"B", L"C"), eOk);
  EXPECT_EQ(c.color(), 0xC2102030u);
  EXPECT_EQ(c.bookName(), ZaString(L"B"));
  // Drops the dictionary's reference before cls and then runtime are destroyed at scope exit.
  zarxServiceDictionary()->remove(L"ZARX_COLOR_BOOKS_CACHE");
}

}  // namespace zatest_ZaCmColorBooksTest

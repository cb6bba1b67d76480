// Colours taken from colour books, by book and colour name.
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/object/ZaCmColor.h"
#include "database/root/ZaDbRootModule.h"
#include "runtime/rx/ZaError.h"

namespace {
const wchar_t* const kBooksService = L"ZARX_COLOR_BOOKS_CACHE";
}  // namespace

bool findColor(ZaCmEntityColor& out, const std::vector<ZaColorBook::ZaColorPageRGB8>& pages,
               const ZaString& colorName) {
  for (const ZaColorBook::ZaColorPageRGB8& page : pages)
    for (const ZaColorBook::ColorRGB8& c : page.colors)
      if (c.name.iCompare(colorName) == 0) {
        out = ZaCmEntityColor();
        out.setColor(c.color);
        return true;
      }
  return false;
}

void ZaCmColor::setFromBook(std::uint32_t word, const ZaString& bookName, const ZaString& colorName) {
  setColorMethod(ZaCmEntityColor::kByColor);
  setColor(word);
  setNames(colorName, bookName);
  setNamesFromDictionaryKey(bookName + L"$" + colorName);
}

ZaResult ZaCmColor::zacmGetColorFromColorBookName(ZaCmColor& color, const ZaColorBooksMap* books,
                                                  const ZaString& bookName, const ZaString& colorName) {
  if (!books || bookName.isEmpty() || colorName.isEmpty()) return eInvalidInput;
  auto book = books->find(bookName);
  if (book == books->end() || book->second.isNull()) return eKeyNotFound;
  ZaCmEntityColor found;
  if (!findColor(found, book->second->pages, colorName)) return eBadColor;
  try {
    color.setFromBook(found.color(), bookName, colorName);
  } catch (const ZaError& e) {
    return e.code();  // a book word with an invalid method
  }
  return eOk;
}

ZaResult ZaCmColor::zacmGetColorFromColorBookName(ZaCmColor& color, const ZaString& bookName,
                                                  const ZaString& colorName) {
  if (bookName.isEmpty() || colorName.isEmpty()) return eInvalidInput;
  ZaRxDictionaryPtr services = zarxServiceDictionary();
  ZaRxObject* entry = services.isNull() ? nullptr : services->getAt(kBooksService).get();
  ZaSmartPtr<ZaRxBooksMapServices> books = ZaRxBooksMapServices::cast(entry);
  if (books.isNull()) return eQxError;
  std::uint32_t word = 0;
  ZaResult result = books->lookupColor(word, bookName, colorName);
  if (result != eOk) return result;
  try {
    color.setFromBook(word, bookName, colorName);
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}

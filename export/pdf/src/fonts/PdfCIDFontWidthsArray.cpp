/*
 * Keeps the widths of a CID font as a PDF array and shrinks it to the characters in use. The array
 * starts flat, as a first CID followed by one list of widths, and lookups go into that list by
 * position. Shrinking either trims the list to one CID range or replaces it with groups that leave
 * out the most frequent width. The flat form has to be filled first, since both ways of shrinking
 * read it.
 */
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "pdf/document/PdfDocument.h"
#include "pdf/fonts/PdfType0Font.h"
#include "runtime/rx/ZaError.h"

namespace KV_PDF {

int compare(const void* a, const void* b) {
  return int(*static_cast<const std::uint16_t*>(a)) - int(*static_cast<const std::uint16_t*>(b));
}

// Compares instead of subtracting, because the difference of two 32-bit values can overflow.
int compare32(const void* a, const void* b) {
  std::int32_t x = *static_cast<const std::int32_t*>(a), y = *static_cast<const std::int32_t*>(b);
  return x > y ? 1 : (x < y ? -1 : 0);
}

void PDFCIDFontWidthsArray::Add(std::uint16_t first, const ZaInt16Array& widths) {
  push_int(first);
  PDFSmartPtr<PDFArray> list = PDFArray::createObject(*document(), false);
  list->reserve(widths.length());
  for (std::int16_t w : widths) list->push_int(w);
  push_back(list);
}

void PDFCIDFontWidthsArray::FillWidthsArray(const ZaInt16Array& widths) {
  // An empty input keeps the old entries.
  if (widths.isEmpty()) return;
  clear();
  Add(0, widths);
}

const PDFArray& PDFCIDFontWidthsArray::widthList() const {
  if (length() < 2 || !getAt(1) || !getAt(1)->isKindOf(kPDFArray)) throw ZaError_InvalidIndex();
  return *static_cast<const PDFArray*>(getAt(1).get());
}

// The CID is used as the list position, which fits only while the list begins at CID 0.
std::int32_t PDFCIDFontWidthsArray::widthOf(std::uint16_t cid) const {
  return static_cast<const PDFInteger*>(widthList().getAt(cid).get())->value();
}

std::int32_t PDFCIDFontWidthsArray::calculateDefaultWidth(const ZaUInt16Array& cids) const {
  widthList();
  if (cids.isEmpty()) throw ZaError_InvalidIndex();
  std::vector<std::int32_t> widths;
  widths.reserve(cids.length());
  for (std::uint16_t cid : cids) widths.push_back(widthOf(cid));
  // Sorting puts equal widths side by side, so the longest run is the most frequent width: 250,
  // 500, 500, 600 gives 500. On a tie the smaller width stays.
  std::qsort(widths.data(), widths.size(), sizeof(std::int32_t), compare32);
  std::int32_t best = widths[0];
  std::size_t bestRun = 0;
  for (std::size_t i = 0; i < widths.size();) {
    std::size_t j = i;
    while (j < widths.size() && widths[j] == widths[i]) ++j;
    if (j - i > bestRun) best = widths[i], bestRun = j - i;
    i = j;
  }
  return best;
}

bool PDFCIDFontWidthsArray::truncate(std::uint16_t first, std::uint16_t last) {
  if (length() != 2 || first > last) return false;
  auto* list = const_cast<PDFArray*>(&widthList());
  if (last >= list->length()) return false;
  static_cast<PDFInteger*>(getAt(0).get())->setValue(first);
  // With first 0 the unsigned subtraction would wrap, hence the test. For 3 to 5, entries 0 to 2
  // go and three remain.
  if (first != 0) list->removeSubArray(0, first - 1u);
  list->resize(last - first + 1u);
  return true;
}

namespace {
/// One open group of the compression walk.
struct WidthGroup {
  enum State { kSingle, kRun, kList } state = kSingle;
  std::uint16_t start = 0, last = 0;
  std::int32_t width = 0;
  PDFSmartPtr<PDFArray> list;
};
}  // namespace

// Expects `used` in ascending order, as groups grow only by the next CID. Widths 500 for CIDs 1 to
// 3, 250 for 4 and 5, 300 for 7 and 400 for 8 give the default 500 and the array 4 5 250 7 [300
// 400].
bool PDFCIDFontWidthsArray::truncate(const ZaUInt16Array& used, std::uint32_t& defaultWidth) {
  widthList();
  const size_type entries = length();
  const std::int32_t dw = calculateDefaultWidth(used);
  defaultWidth = static_cast<std::uint32_t>(dw);
  size_type i = 0;
  while (i < used.length() && widthOf(used[i]) == dw) ++i;
  if (i == used.length()) {
    clear();
    return true;
  }
  PDFDocument& doc = *document();
  auto newList = [&doc](std::initializer_list<std::int32_t> ws) {
    PDFSmartPtr<PDFArray> l = PDFArray::createObject(doc, false);
    for (std::int32_t w : ws) l->push_int(w);
    return l;
  };
  auto emit = [&](WidthGroup& g) {
    push_int(g.start);
    if (g.state == WidthGroup::kRun) {
      push_int(g.last);
      push_int(g.width);
    } else {
      push_back(g.state == WidthGroup::kSingle ? newList({g.width}) : g.list);
    }
  };
  auto open = [](std::uint16_t c, std::int32_t w) {
    WidthGroup g;
    g.start = g.last = c;
    g.width = w;
    return g;
  };
  WidthGroup g = open(used[i], widthOf(used[i]));
  for (++i; i < used.length(); ++i) {
    const std::uint16_t c = used[i];
    const std::int32_t w = widthOf(c);
    if (w == dw) continue;
    // The sum is wider than 16 bits, so 0xFFFF is not followed by 0.
    const bool next = c == g.last + 1u;
    if (g.state == WidthGroup::kSingle && next) {
      g.state = w == g.width ? WidthGroup::kRun : WidthGroup::kList;
      if (g.state == WidthGroup::kList) g.list = newList({g.width, w});
      g.last = c;
    } else if (g.state == WidthGroup::kRun && next && w == g.width) {
      g.last = c;
    } else if (g.state == WidthGroup::kList && next) {
      g.list->push_int(w);
      g.last = c;
    } else {
      emit(g);
      g = open(c, w);
    }
  }
  emit(g);
  // The new groups were appended behind the flat entries because widthOf still read those; now the
  // old ones can go.
  removeSubArray(0, entries - 1);
  return true;
}

}  // namespace KV_PDF

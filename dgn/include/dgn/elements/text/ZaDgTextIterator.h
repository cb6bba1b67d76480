// The text iterator of DGN databases: the kernel's text iterator as a
// reference-counted object of the shared text iterator interface, which
// the DGN database's protocol extension hands to the text drawing.
#pragma once

#include "database/fonts/ZaDbTextIterator.h"

/// Walks the characters of a text with a style's font and big font; all
/// decoding is the kernel iterator's. The caller keeps the text and the
/// style's fonts alive while it walks.
class ZaDgTextIterator : public ZaBaseTextIterator {
 public:
  /// `style` must not be null; `length` -1 reads to the terminating zero.
  static ZaSmartPtr<ZaDgTextIterator> createObject(const wchar_t* text, int length, bool raw, ZaCodePageId codePage,
                                                   const ZaGiTextStyle* style);
};

// The text iterator as a reference-counted run-time object, so that code
// drawing text of any kind of database walks it the same way.
#pragma once

#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaCodePageId.h"
#include "database/fonts/ZaTextIterator.h"

class ZaGiTextStyle;

/// What every database's text iterator answers.
class ZaBaseTextIterator : public ZaRxObject {
 public:
  /// The next character; 0 at the end.
  virtual int nextChar() = 0;
  /// The properties of the character read last.
  virtual const ZaTextCharProperties& currProperties() const = 0;
  /// Where the next character starts in the text.
  virtual const wchar_t* currPos() const = 0;
};

/// The drawing database's text iterator: a ZaTextIterator over the text
/// with the style's font and big font. The caller keeps the text and the
/// style's fonts alive while it walks.
class ZaDbTextIterator : public ZaBaseTextIterator {
 public:
  /// `style` must not be null; `length` -1 reads to the terminating zero.
  static ZaSmartPtr<ZaDbTextIterator> createObject(const wchar_t* text, int length, bool raw,
                                                   ZaCodePageId codePage, const ZaGiTextStyle* style);
};

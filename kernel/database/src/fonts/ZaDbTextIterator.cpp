/*
 * Walks a string character by character, for a given code page and the fonts of a text style. The
 * iterator handed out only forwards to one wrapped ZaTextIterator, which holds the state of the
 * walk.
 */
#include "database/fonts/ZaDbTextIterator.h"

#include "runtime/gi/GiTextStyle.h"

namespace zadb_text_iterator {

/// The concrete iterator, holding the walk by value.
class TextIteratorImpl : public ZaDbTextIterator {
 public:
  // The style must not be null: both its fonts are read from it here, before the walk starts.
  TextIteratorImpl(const wchar_t* text, int length, bool raw, ZaCodePageId codePage, const ZaGiTextStyle* style)
      : m_iterator(text, length, raw, codePage, style->getFont(), style->getBigFont()) {}
  int nextChar() override { return m_iterator.nextChar(); }
  const ZaTextCharProperties& currProperties() const override { return m_iterator.currProperties(); }
  const wchar_t* currPos() const override { return m_iterator.currPos(); }

 private:
  ZaTextIterator m_iterator;
};

}  // namespace zadb_text_iterator

ZaSmartPtr<ZaDbTextIterator> ZaDbTextIterator::createObject(const wchar_t* text, int length, bool raw,
                                                            ZaCodePageId codePage, const ZaGiTextStyle* style) {
  return ZaRxObjectImpl<zadb_text_iterator::TextIteratorImpl, ZaDbTextIterator>::createObject(text, length, raw,
                                                                                              codePage, style);
}

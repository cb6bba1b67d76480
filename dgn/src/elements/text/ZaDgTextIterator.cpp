// The DGN text iterator: the kernel iterator held by value.
#include "dgn/elements/text/ZaDgTextIterator.h"

#include "runtime/gi/GiTextStyle.h"

namespace {
// Forwards each call to a ZaTextIterator member, which holds all the iteration state. Only the
// font and big font are taken from the style, at construction, and the style is dereferenced
// there, so it must not be null.
class ZaDgTextIteratorImpl : public ZaDgTextIterator {
 public:
  ZaDgTextIteratorImpl(const wchar_t* text, int length, bool raw, ZaCodePageId codePage, const ZaGiTextStyle* style)
      : m_iterator(text, length, raw, codePage, style->getFont(), style->getBigFont()) {}
  int nextChar() override { return m_iterator.nextChar(); }
  const ZaTextCharProperties& currProperties() const override { return m_iterator.currProperties(); }
  const wchar_t* currPos() const override { return m_iterator.currPos(); }

 private:
  ZaTextIterator m_iterator;
};
}  // namespace

// The implementing class is local to this source file, so callers obtain an iterator through this
// function and see only the base interface.
ZaSmartPtr<ZaDgTextIterator> ZaDgTextIterator::createObject(const wchar_t* text, int length, bool raw,
                                                            ZaCodePageId codePage, const ZaGiTextStyle* style) {
  return ZaRxObjectImpl<ZaDgTextIteratorImpl, ZaDgTextIterator>::createObject(text, length, raw, codePage, style);
}

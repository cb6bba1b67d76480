// Registration of the font and text style classes.
#include "dgn/fonts/ZaDgFontClasses.h"

#include "database/fonts/ZaFontTable.h"
#include "dgn/database/ZaDgTextStyleTable.h"
#include "dgn/fonts/ZaDgFontTable.h"
#include "dgn/fonts/ZaDgRscFontMap.h"
#include "dgn/fonts/ZaRscFont.h"
#include "dgn/xattributes/ZaDgTextStyleXAttributes.h"

// Hooks the text style attribute handlers and the font table's protocol extension into the
// runtime, and unhooks them at shutdown, when the process-wide V7 names, the resource font map and
// the resource fonts are dropped too.
void zadgInitFontClasses() {
  zadgSetXAttributeHandler(kZaDgTextStyleDataHandlerId, ZaDgTextStyleDataXAttribute::desc());
  zadgSetXAttributeHandler(kZaDgDefaultTextStyleHandlerId, ZaDgDefaultTextStyleXAttribute::desc());
  ZaDgFontTable::desc()->addX(ZaDgFontTablePE::desc(), zadgFontTablePE());
}

void zadgRemoveRscFonts() {
  if (!ZaRscFont::desc()) return;
  // The loop relies on removeFontAt moving the later fonts down by one, so i advances only past a
  // font that stays.
  for (unsigned i = 0; ZaSmartPtr<ZaFont> font = ZaFontTable::getFontAt(i);) {
    if (font->isA() == ZaRscFont::desc()) ZaFontTable::removeFontAt(i);
    else ++i;
  }
}

void zadgUninitFontClasses() {
  ZaDgFontTable::desc()->delX(ZaDgFontTablePE::desc());
  zadgSetXAttributeHandler(kZaDgTextStyleDataHandlerId, nullptr);
  zadgSetXAttributeHandler(kZaDgDefaultTextStyleHandlerId, nullptr);
  ZaDgV7FontsMapper::removeAllMatches();
  ZaDgRscFontMap::uninit();
  zadgRemoveRscFonts();
}

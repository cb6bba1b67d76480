// The DGN text styles as drawing text styles: one per DGN style, with its
// size in drawing units, width factor, oblique angle, flags and font file
// (a shape file for shape and resource fonts, a TrueType face otherwise);
// an unnamed style is named after its font. The drawing's TEXTSIZE takes
// the DGN default style's height.
#include <cmath>
#include <cwctype>
#include <string>

#include "../elements/DgnTextStyles.h"
#include "DgnImportContext.h"
#include "DgnImporter.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgTextStyleTable.h"
#include "dgn/fonts/ZaDgFontTable.h"
#include "dgn/models/ZaDgModel.h"
#include "runtime/gi/GiTextStyle.h"

namespace KV_DGN_IMPORT {

namespace dgntextstyles {

/// "Style-" and the font name, with "-B", "-I" or "-BI" for a bold or
/// italic TrueType style; empty when the style's font is not in the file.
ZaString nameFromFont(const ZaDgTextStyleTableRecord& style, const ZaGiTextStyle& gi, const ZaDgDatabase* dgn) {
  ZaDgFontTableRecordPtr font = ZaDgFontTable::getFont(dgn, style.getFontEntryId());
  if (font.isNull()) return ZaString();
  ZaString name = ZaString(L"Style-") + font->getName();
  if (gi.isShxFont()) return name;
  ZaString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  gi.font(typeface, bold, italic, charset, pitch);
  if (bold || italic) name += ZaString(bold ? (italic ? L"-BI" : L"-B") : L"-I");
  return name;
}

ZaString repaired(const ZaString& name, ZaDbDatabase* database) {
  ZaString out;
  if (ZaDbSymUtil::repairSymbolName(out, name, database, false, L'_', true) == eOk && !out.isEmpty()) return out;
  return name;
}

/// The font files of the drawing style.
void setFontFiles(ZaDbTextStyleTableRecord& record, const ZaGiTextStyle& gi) {
  ZaString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  gi.font(typeface, bold, italic, charset, pitch);
  if (gi.isShxFont()) {
    ZaString file = gi.ttfdescriptor().fileName();
    if (file.isEmpty()) {
      record.setFileName(typeface);
    } else {
      const std::wstring f = file.c_str();
      std::wstring tail = f.size() > 4 ? f.substr(f.size() - 4) : L"";
      for (wchar_t& c : tail) c = wchar_t(std::towupper(c));
      if (f.size() > 4 && tail != L".SHX") file = ensureShxFontFile(file);
      record.setFileName(file);
    }
    record.setBigFontFileName(gi.bigFontFileName());
    return;
  }
  record.setFont(typeface, bold, italic, charset, pitch);
  if (record.fileName().isEmpty() && typeface.find(L".ttf") < 0 && typeface.find(L".TTF") < 0)
    record.setFileName(typeface + ZaString(L".ttf"));
}

}  // namespace dgntextstyles

void DgnImporter::copyTextStyles(ZaDgDatabase* dgn, ZaDbDatabase* database, bool setDefaultTextSize) {
  namespace d = dgntextstyles;
  ZaSmartPtr<ZaDgTextStyleTable> styles = dgn->getTextStyleTable();
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(database->getTextStyleTableId().openObject(ZaDb::kForWrite).get());
  if (styles.isNull() || !table) return;
  const double scale = m_sourceModel.isNull() ? 1.0 : toMasterUnits(m_sourceModel.get()).scale();
  for (ZaDgElementIteratorPtr it = styles->createIterator(true, true); !it->done(); it->step()) {
    ZaDgTextStyleTableRecordPtr style = ZaDgTextStyleTableRecord::cast(it->item().openObject(ZaDg::kForRead).get());
    if (style.isNull()) continue;
    ZaGiTextStyle gi;
    style->getGiTextStyle(gi);
    ZaString name = style->getName();
    if (name.isEmpty()) name = d::nameFromFont(*style, gi, dgn);
    if (name.isEmpty()) continue;
    name = d::repaired(name, database);
    ZaDbObjectId id = table->getAt(name);
    if (id.isNull()) {
      ZaSmartPtr<ZaDbTextStyleTableRecord> made = ZaDbTextStyleTableRecord::createObject();
      made->setName(name);
      // The drawing keeps the DGN record's handle when it is free.
      const ZaDbHandle handle = style->elementId().getHandle();
      if (database->getZaDbObjectId(handle).isNull()) database->addZaDbObject(made.get(), table->objectId(), handle);
      id = table->add(made.get());
    }
    ZaSmartPtr<ZaDbTextStyleTableRecord> record = ZaDbTextStyleTableRecord::cast(id.openObject(ZaDb::kForWrite).get());
    if (!record) continue;
    record->setIsVertical(gi.isVertical());
    record->setTextSize(scale * gi.textSize());
    record->setXScale(gi.xScale());
    record->setObliquingAngle(gi.obliquingAngle());
    record->setIsBackwards(gi.isBackward());
    record->setIsUpsideDown(gi.isUpsideDown());
    d::setFontFiles(*record, gi);
    addObjectPath(style->elementId(), id);
    addResourceId(id);
  }
  if (!setDefaultTextSize || m_sourceModel.isNull()) return;
  ZaDgTextStyleTableRecordPtr standard = styles->getDefaultData(ZaDg::kForRead);
  if (!standard.isNull() && std::fabs(standard->getTextHeight()) > 1e-10)
    database->setTEXTSIZE(standard->getTextHeight() * scale);
}

}  // namespace KV_DGN_IMPORT

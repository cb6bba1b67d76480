// Text style records that exploded text refers to when the drawing has
// none drawing like the text: styles named after their font.
#include "runtime/gi/GiTextStyle.h"
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "entities/explode/ZaGiDrawObjectForExplode.h"
#include "explode/ZaGiExplodeNew.h"

#include <string>

namespace za_gi_explode_styles_detail {
/// Names tried before giving up: the base name, then numbered ones.
constexpr int kMaxStyleNameTries = 100000;

// The record serves only to reach verifyName and is not changed.
ZaString withoutBadChars(const ZaDbTextStyleTableRecord* rec, ZaString name) {
  const ZaDbSymbolTableRecordImpl* impl = static_cast<const ZaDbSymbolTableRecordImpl*>(rec->styleImpl());
  // verifyName gives the position of a character to remove, or a negative number when there is
  // none. Each removal shifts the rest, so the name is checked again from the start. The loop also
  // ends once nothing is left.
  for (int at = impl->verifyName(name, false); at >= 0 && !name.isEmpty(); at = impl->verifyName(name, false))
    name.deleteChars(at);
  name.replace(L" ", L"_");
  return name;
}

/// The part of the name after the prefix: the font file up to its first
/// point for an SHX font, else the typeface.
ZaString fontPart(const ZaDbTextStyleTableRecord* rec, bool shx, const ZaString& typeface) {
  // Reads the file name from the record, so the caller must have set it before. "txt.shx" gives
  // "txt", and a name without a point is used whole.
  if (!shx) return typeface;
  const ZaString file = rec->fileName();
  const int dot = file.find(L'.');
  return dot < 0 ? file : file.left(dot);
}

/// Adds `rec` under the first free name of `base`, `base`1, `base`2, ...
ZaDbObjectId addNumbered(ZaDbSymbolTable* table, ZaDbTextStyleTableRecord* rec, const ZaString& base) {
  // A taken name shows only by the exception from add, which moves on to the next number. Other
  // errors leave the function. If all tries fail, the result is a null id.
  for (int n = 0; n < kMaxStyleNameTries; ++n) {
    rec->setName(n == 0 ? base : base + ZaString(std::to_wstring(n).c_str()));
    try {
      return table->add(rec);
    } catch (const ZaError_DuplicateRecordName&) {
    }
  }
  return ZaDbObjectId();
}

// The result is null when the table cannot be opened for writing, which callers must test. An
// object of another class throws instead.
ZaSmartPtr<ZaDbSymbolTable> styleTableForWrite(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> obj;
  if (db->getTextStyleTableId().openObject(obj, ZaDb::kForWrite) != eOk) return ZaSmartPtr<ZaDbSymbolTable>();
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(obj.get());
  if (!table) throw ZaError_NotThatKindOfClass(ZaString(L"object"), ZaString(L"AcDbTextStyleTable"));
  return table;
}
}  // namespace za_gi_explode_styles_detail

// Fills the record completely before opening the table, then names and adds it. The method is
// const but does change the database. It returns a null id when there is no database, no writable
// table or no free name.
ZaDbObjectId ZaGiDrawObjectForExplode::createStyleForDbText(const ZaGiTextStyle& style) const {
  namespace d = za_gi_explode_styles_detail;
  ZaDbDatabase* db = database();
  if (!db) return ZaDbObjectId();
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec = zaGiExplodeNew<ZaDbTextStyleTableRecord>(L"ZaDbTextStyleTableRecord");
  ZaString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  style.font(typeface, bold, italic, charset, pitch);
  const ZaString file = style.ttfdescriptor().fileName();
  rec->setFileName(file);
  // An SHX style without a file name is handled like a typeface, since there is no file to name it
  // after.
  const bool shx = style.isShxFont() && !file.isEmpty();
  if (!shx) {
    rec->styleImpl()->m_style.setFont(typeface, bold, italic, charset, pitch);
    // Set again after setFont, so that the record ends with this file name.
    rec->setFileName(file);
  }
  rec->setBigFontFileName(style.bigFontFileName());
  // These three forms and the fonts are what recordMatches compares when it looks for an existing
  // style.
  rec->styleImpl()->m_style.setVertical(style.isVertical());
  rec->styleImpl()->m_style.setUpsideDown(style.isUpsideDown());
  rec->styleImpl()->m_style.setBackward(style.isBackward());
  ZaSmartPtr<ZaDbSymbolTable> table = d::styleTableForWrite(db);
  if (!table) return ZaDbObjectId();
  ZaString name = d::withoutBadChars(rec.get(), d::fontPart(rec.get(), shx, typeface));
  // Keeps an SHX font apart from a typeface of the same name: "txt.shx" ends in "txt_shx", and a
  // second such record in "txt_shx1".
  if (shx) name += ZaString(L"_shx");
  return d::addNumbered(table.get(), rec.get(), ZaString(ZaDbFileLiterals::kExplodeTextStylePrefix) + name);
}

// Only builds a name. No record is made and no table is searched, so the name may already be
// taken.
ZaString ZaGiDrawObjectForExplode::getStyleNameR12(const ZaGiTextStyle& style) {
  ZaString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  style.font(typeface, bold, italic, charset, pitch);
  ZaString name = typeface.isEmpty() ? style.ttfdescriptor().fileName() : typeface;
  // The cut comes before the prefix is added, so the prefix is not counted in the 20 characters.
  if (name.getLength() > 20) name = name.left(20);
  name = ZaString(ZaDbFileLiterals::kExplodeTextStylePrefix) + name;
  // Spaces and points both become underscores. With no typeface, the file "txt.shx" gives
  // "txt_shx" after the prefix.
  name.replace(L" ", L"_");
  name.replace(L".", L"_");
  return name;
}

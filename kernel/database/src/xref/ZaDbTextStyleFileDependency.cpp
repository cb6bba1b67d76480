// The font file names a text style depends on.
#include "database/xref/ZaDbTextStyleFileDependency.h"

#include "database/symtab/ZaDbTextStyleTableRecord.h"

namespace ZaDb {

// Leaves the rule to the text style record, so font and big font names follow one place.
ZaString appendExtension(const ZaString& name) { return ZaDbTextStyleTableRecordImpl::dependencyName(name); }

// A null style gives an empty name, as it does for the big font.
ZaString TextStyleFileDependency::getFontName(const ZaDbTextStyleTableRecord* style, ZaDbDatabase* db) {
  return style ? style->styleImpl()->fontDependencyName(db) : ZaString();
}

// Starts from the stored big font file name and needs no database, unlike the main font.
ZaString TextStyleFileDependency::getBigFontName(const ZaDbTextStyleTableRecord* style) {
  return style ? appendExtension(style->bigFontFileName()) : ZaString();
}

}  // namespace ZaDb

// Helpers of the table grid records' DXF readers.
#pragma once

#include "database/filing/ZaDbDxfFiler.h"

namespace zadb_table_dxf {
/// The end of the current subclass section: the filer's end, or a group 0,
/// 100, 101 or 1001 next (left unread for the next reader), whichever
/// filer reads the groups.
inline bool sectionEnds(ZaDbDxfFiler* f) {
  if (f->atEOF()) return true;
  const int code = f->nextItem();
  f->pushBackItem();
  return code == 0 || code == 100 || code == 101 || code == 1001;
}

inline ZaString readWord(ZaDbDxfFiler* f) {
  ZaString word;
  f->rdString(word);
  return word;
}
}  // namespace zadb_table_dxf

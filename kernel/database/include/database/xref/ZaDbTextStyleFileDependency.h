// The file dependency of text style records: the font files a style
// needs, listed by the drawing's file dependency manager under the text
// feature.
#pragma once

#include "database/filedeps/ZaFileDependency.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;
class ZaDbTextStyleTableRecord;

namespace ZaDb {

/// A font file name as the dependency list names it: unchanged when empty
/// or when its fourth character from the end is '.', else with ".shx".
ZaString appendExtension(const ZaString& name);

/// One font file of a text style under the text feature.
class TextStyleFileDependency : public FileDependency {
 public:
  TextStyleFileDependency() : FileDependency(ZaDbFileLiterals::FileDependency::kText) {}
  /// The style's font file: for a TrueType style the file the host finds
  /// for its descriptor, else the descriptor's own name as it stands; for
  /// a shape font its name with the extension added.
  static ZaString getFontName(const ZaDbTextStyleTableRecord* style, ZaDbDatabase* db);
  /// The style's big font file with the extension added.
  static ZaString getBigFontName(const ZaDbTextStyleTableRecord* style);
};

}  // namespace ZaDb

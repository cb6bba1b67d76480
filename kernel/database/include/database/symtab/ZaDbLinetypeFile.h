// Linetype definition files (".lin"): named dash patterns, optionally with
// text or shapes at chosen dashes, read into a drawing's linetype table and
// written from it.
#pragma once

#include <string>

#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "runtime/text/ZaString.h"

class ZaStreamBuf;


/// Splits one definition line at commas.
class CStringCutter {
 public:
  explicit CStringCutter(const ZaString& text) : m_text(text) {}
  /// The field up to the next comma; true when no comma follows (the field
  /// was the last).
  bool GetNext(ZaString& field);
  /// The rest of the text; always true.
  bool GetDescription(ZaString& rest);

 private:
  ZaString m_text;
  int m_pos = 0;
};

/// The parser's state for one load.
class CLineTypeBuilder {
 public:
  /// The element being read: a text or a shape at a dash, and its
  /// modifiers.
  struct ElementState {
    ZaString text, shapeFile;
    ZaDbObjectId style;
    bool isShape = false, absolute = false, upright = false, pending = false;
    ZaGeVector2d offset;
    double rotation = 0.0, scale = 1.0;
  };

  /// Leading white space and everything from the first ";;" go; true when
  /// nothing remains.
  static bool PrepareString(ZaString& line);
  /// A header line ("*name,description"): stores name and description (at
  /// most 47 characters).
  bool TryMeAsNameDescription(const ZaString& line);
  bool isEqName(const ZaString& pattern) const;
  /// Parses one definition line and adds its linetype; false when the line
  /// is malformed or one of its elements does not resolve.
  bool TryMeAsInfoAndAdd2Table(const ZaString& line, ZaSmartPtr<ZaDbSymbolTable>& linetypes,
                               ZaSmartPtr<ZaDbSymbolTable>& styles, ZaDb::DuplicateLinetypeLoading mode);

 private:
  bool readElement(CStringCutter& cutter, ZaString field, bool& last, bool isProtected, ElementState& element,
                   ZaDbSymbolTable* styles) const;
  bool applyElement(ZaDbLinetypeTableRecord* record, int index, ElementState& element,
                    ZaDbSymbolTable* styles) const;
  void addRecord(ZaDbLinetypeTableRecord* record, ZaDbSymbolTable* linetypes, ZaDb::DuplicateLinetypeLoading mode);

  ZaString m_name;
  ZaString m_comments;
};

/// Loads from `stream` every linetype whose name matches `pattern` (as
/// ZaDbDatabase::loadLineTypeFile does with its file).
void zadbLoadLineTypes(ZaDbDatabase* db, ZaStreamBuf* stream, const ZaString& pattern,
                       ZaDb::DuplicateLinetypeLoading mode, ZaDb::TextFileEncoding encoding);
/// Writes the linetypes of `db` but ByBlock, ByLayer and Continuous.
void zaDbSaveLineTypeFile(ZaDbDatabase& db, ZaStreamBuf& stream, ZaDb::TextFileEncoding encoding);
/// The writer's number format: six decimals, zeros around them dropped,
/// the point too when `dropPoint` is set or nothing else is left.
ZaString _formatDouble(double value, bool dropPoint);

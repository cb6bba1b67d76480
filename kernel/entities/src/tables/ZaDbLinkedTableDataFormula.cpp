// Cell formulas: a field content whose field has one child carrying the
// expression code "\AcExpr (...)"; attaching, reading and detecting them,
// and rewriting their cell references when rows or columns come or go:
//
//   "\AcExpr (A1+A2-B3)"  with 2 rows inserted at row 1  ->  "\AcExpr (A1+A4-B5)"
#include "database/database/ZaDbDatabase.h"
#include "entities/fields/ZaDbField.h"
#include "entities/tables/ZaDbLinkedTableData.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/ZaError.h"

namespace zadb_ltd_formula {
// The bare marker is where correctFormula splits the code. The prefix with its trailing blank is
// what detection and reading search for.
constexpr const wchar_t* kExprMarker = L"\\AcExpr";
constexpr const wchar_t* kExprPrefix = L"\\AcExpr ";
constexpr const wchar_t* kChildPlaceholder = L"%<\\_FldIdx 0>%";

bool isLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

/// Column letters of a 0-based column: A to Z, then AA on.
ZaString columnLetters(int n) {
  std::wstring out;
  // There is no zero digit, so each step works on k - 1. For n = 27, k = 28 gives B, then k = 1
  // gives A: "AB".
  for (int k = n + 1; k > 0; k = (k - 1) / 26) out.insert(out.begin(), wchar_t(L'A' + (k - 1) % 26));
  return ZaString(out.c_str());
}

std::wstring lower(std::wstring s) {
  for (wchar_t& c : s)
    if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
  return s;
}

/// The state of one rewrite.
struct Rewrite {
  // Indexes are 0-based. A negative delta deletes that many rows or columns starting at the index,
  // and a delta of 0 leaves that axis alone.
  int row, rowDelta, column, columnDelta;
  // `out` is the finished text and `token` the letters and digits not yet written. `function`
  // gathers letters across tokens, so the name before a parenthesis is still known at the
  // references inside it.
  std::wstring out, token, function;
  bool digits = false, aggregate = false;

  // Letters of earlier references pile up behind the name, as in "SumA" after the first cell of a
  // sum, hence a substring search instead of an equality test.
  bool inAggregate() const {
    const std::wstring f = lower(function);
    return f.find(L"count") != std::wstring::npos || f.find(L"sum") != std::wstring::npos ||
           f.find(L"average") != std::wstring::npos;
  }

  /// The reference of the token's leading letters and digits; false for a
  /// token that is none (no row number of 1 or more).
  bool reference(int& n, int& t) const {
    std::size_t i = 0;
    long long col = 0, number = 0;
    // Capping at 2^30 keeps overlong tokens from overflowing here and in the int conversions
    // below. "B12" gives col = 2 and number = 12, hence n = 1 and t = 11.
    for (; i < token.size() && isLetter(token[i]); ++i) col = std::min(col * 26 + (lower(token.substr(i, 1))[0] - L'a' + 1), 1LL << 30);
    const std::size_t letters = i;
    for (; i < token.size() && isDigit(token[i]); ++i) number = std::min(number * 10 + (token[i] - L'0'), 1LL << 30);
    if (letters == 0 || i == letters || number < 1) return false;
    n = int(col - 1);
    t = int(number - 1);
    return true;
  }

  /// The end of a token at `ending` (0 at the end of the code).
  void endToken(wchar_t ending) {
    int n = 0, t = 0;
    // An ending of 0 stands for no character, so nothing is appended for it.
    const std::wstring tail = ending ? std::wstring(1, ending) : std::wstring();
    if (!reference(n, t)) {
      out += lower(token) + tail;
    } else {
      const bool inside = inAggregate();
      // The deleted rows are row up to row - rowDelta - 1. With row = 1 and rowDelta = -2, A2 and
      // A3 outside an aggregate become #ERR, while A4 moves up to A2.
      if (!inside && rowDelta < 0 && row <= t && t < row - rowDelta) {
        out += L"#ERR" + tail;
      } else if (columnDelta < 0 && column <= n && n < column - columnDelta) {
        out += L"#ERR" + tail;
      } else {
        // A reference at the index itself moves too: one column inserted at column 1 turns B3 into
        // C3.
        if (rowDelta != 0 && t >= row) t += rowDelta;
        if (columnDelta != 0 && n >= column) n += columnDelta;
        out += std::wstring(columnLetters(n).c_str()) + std::to_wstring(t + 1) + tail;
      }
      // This must be set before afterEnding runs, because the ending may be the very parenthesis
      // that closes the aggregate, as in "Sum(A1)".
      aggregate = inside;
    }
    afterEnding(ending);
  }

  // Only a closing parenthesis that follows an aggregate's reference forgets the function name.
  // The token is dropped after any ending.
  void afterEnding(wchar_t ending) {
    if (aggregate && ending == L')') {
      function.clear();
      aggregate = false;
    }
    token.clear();
    digits = false;
  }

  /// A format suffix: a backslash, f or F, and a quote in the next one or
  /// two places.
  static bool formatSuffix(const std::wstring& s, std::size_t i) {
    // The length test comes first so that s[i + 3] can be read. Both \f" and \f " with one
    // character between match.
    if (s[i] != L'\\' || s.size() - i < 4 || (s[i + 1] != L'f' && s[i + 1] != L'F')) return false;
    return s[i + 2] == L'"' || s[i + 3] == L'"';
  }

  void scan(const std::wstring& s) {
    for (std::size_t i = 0; i < s.size() && s[i] != 0; ++i) {
      const wchar_t c = s[i];
      if (isLetter(c)) {
        if (digits) {
          endToken(c);
        } else {
          token += c;
          function += c;
        }
      } else if (isDigit(c)) {
        // Digits with no letters before them are a plain number and go straight out, so constants
        // are never shifted.
        if (token.empty()) {
          out += c;
        } else {
          token += c;
          digits = true;
        }
      } else if (formatSuffix(s, i)) {
        // A pending reference is kept before the suffix, which stays as it is.
        if (!token.empty()) endToken(0);
        out += s.substr(i);
        return;
      } else if (!digits) {
        // Letters without a row number, such as the name in "Sum(", are written with their case
        // kept. Afterwards `token` is empty, but `function` still holds the name.
        out += token + c;
        afterEnding(c);
      } else {
        endToken(c);
      }
    }
    // Writes a token that the code ends on, which would otherwise be lost.
    if (!token.empty()) endToken(0);
  }
};

ZaDbFieldPtr fieldOf(const ZaCellContent& c, ZaDb::OpenMode mode) {
  if (c.contentType != ZaCellContent::kField || c.objectId.isNull()) return {};
  ZaSmartPtr<ZaDbObject> opened = c.objectId.safeOpenObject(mode);
  ZaDbFieldPtr field = opened;  // another class throws
  return field;
}

/// The expression of a field's child 0 after the marker, "" without one.
bool expressionOf(const ZaDbField* field, ZaString& expression) {
  ZaDbFieldPtr child = field->childCount() > 0 ? field->getChild(0, ZaDb::kForRead) : ZaDbFieldPtr();
  if (!child) return false;
  const ZaString code = child->getFieldCode(ZaDbField::kForExpression);
  const int at = code.find(kExprPrefix);
  if (at < 0) return false;
  // The prefix is eight characters long. The parentheses stay in the result, and a format suffix
  // is cut off below.
  expression = code.mid(at + 8);
  const int suffix = expression.find(L"\\f");
  if (suffix >= 0) expression = expression.left(suffix);
  expression.trimRight();
  return true;
}

/// The plain text of MText contents.
ZaString plainText(const ZaString& text, ZaDbDatabase* db) {
  // A temporary MText that is never added to the database serves only to strip the formatting
  // codes.
  ZaSmartPtr<ZaDbMText> mtext = ZaDbMText::createObject();
  if (db) mtext->setDatabaseDefaults(db);
  mtext->setContents(text);
  return mtext->text();
}
}  // namespace zadb_ltd_formula

ZaString correctFormula(const ZaString& code, int row, int rowDelta, int column, int columnDelta) {
  using namespace zadb_ltd_formula;
  const std::wstring s(code.c_str());
  const std::size_t at = s.find(kExprMarker);
  if (at == std::wstring::npos) return code;
  const std::size_t rest = at + std::wstring(kExprMarker).size();
  // `out` starts with everything through the marker, so the marker's own letters never reach
  // `token` or `function`.
  Rewrite r{row, rowDelta, column, columnDelta, s.substr(0, rest), {}, {}};
  r.scan(s.substr(rest));
  return ZaString(r.out.c_str());
}

// A null cell or an index past the contents answers false, so callers may pass the result of
// getCell unchecked.
bool ZaDbLinkedTableDataImpl::hasFormula(const ZaCellData* cell, unsigned content) const {
  if (!cell || content >= cell->contents.length()) return false;
  ZaDbFieldPtr field = zadb_ltd_formula::fieldOf(cell->contents[content], ZaDb::kForRead);
  return field && field->getFieldCode(ZaDbField::kForExpression).find(zadb_ltd_formula::kExprPrefix) >= 0;
}

void ZaDbLinkedTableDataImpl::correctFormulas(int index, int delta, bool isRow) {
  const int n = columns();
  for (ZaRowData& row : rowArray)
    for (int j = 0; j < n && unsigned(j) < row.cells.length(); ++j) {
      ZaCellData& cell = row.cells[unsigned(j)];
      // This test opens the field for reading and releases it again before the write open below.
      // Cells without a formula are never opened for writing.
      if (!hasFormula(&cell, 0)) continue;
      ZaDbFieldPtr field = zadb_ltd_formula::fieldOf(cell.contents[0], ZaDb::kForWrite);
      ZaDbFieldPtr child = field->childCount() > 0 ? field->getChild(0, ZaDb::kForWrite) : ZaDbFieldPtr();
      if (!child) continue;
      const ZaString code = child->getFieldCode(ZaDbField::kForExpression);
      // The other axis gets a delta of 0, which switches off both its shift and its #ERR test.
      child->setFieldCode(isRow ? correctFormula(code, index, delta, 0, 0) : correctFormula(code, 0, 0, index, delta), 0);
    }
}

void ZaDbLinkedTableDataImpl::setFormulaEvaluationOption() {
  for (const ZaDbObjectId& id : fieldIdArray) {
    ZaSmartPtr<ZaDbObject> opened = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForWrite);
    if (!opened) continue;
    ZaDbFieldPtr field = opened;  // another class throws
    if (field->getFieldCode(ZaDbField::kForExpression).find(zadb_ltd_formula::kExprPrefix) < 0) continue;
    field->setEvaluationOption(ZaDbField::kAutomatic);
    // The children need the option as well, since the expression is held in a child and not in the
    // field itself.
    for (int i = 0; i < field->childCount(); ++i)
      if (ZaDbFieldPtr child = field->getChild(unsigned(i), ZaDb::kForWrite)) child->setEvaluationOption(ZaDbField::kAutomatic);
  }
}

bool ZaDbLinkedTableData::hasFormula(int row, int column, unsigned content) const {
  assertReadEnabled();
  return tableDataImpl()->hasFormula(tableDataImpl()->getCell(row, column), content);
}

ZaString ZaDbLinkedTableData::getFormula(int row, int column, unsigned content) const {
  assertReadEnabled();
  const ZaCellData* cell = tableDataImpl()->getCell(row, column);
  // A missing cell or content throws, whereas a content that holds no formula gives an empty
  // string.
  if (!cell || content >= cell->contents.length()) throw ZaError(eInvalidInput);
  ZaDbFieldPtr field = zadb_ltd_formula::fieldOf(cell->contents[content], ZaDb::kForRead);
  ZaString expression;
  if (!field || !zadb_ltd_formula::expressionOf(field.get(), expression)) return ZaString();
  return expression;
}

ZaSmartPtr<ZaDbObject> ZaDbLinkedTableData::getField(int row, int column, unsigned content, ZaDb::OpenMode mode) const {
  assertReadEnabled();
  const ZaCellData* cell = tableDataImpl()->getCell(row, column);
  if (!cell || content >= cell->contents.length()) return {};
  const ZaCellContent& c = cell->contents[content];
  if (c.contentType == ZaCellContent::kBlock || c.objectId.isNull()) return {};
  ZaSmartPtr<ZaDbObject> opened = c.objectId.safeOpenObject(mode);
  // An object of another class gives null here, unlike in fieldOf, where it throws.
  return ZaDbField::cast(opened.get());
}

void ZaDbLinkedTableData::setFormula(int row, int column, unsigned content, const ZaString& text) {
  using namespace zadb_ltd_formula;
  assertWriteEnabled();
  ZaDbLinkedTableDataImpl* impl = tableDataImpl();
  ZaCellData* cell = impl->getCell(row, column);
  if (!cell) throw ZaError(eInvalidInput);
  // The write protection test applies to a real cell only; a row or column of -1 skips it.
  if (row != -1 && column != -1 && !isContentEditable(row, column)) throw ZaError(eIsWriteProtected);
  if (content >= cell->contents.length()) throw ZaError(eInvalidInput);
  ZaDbDatabase* db = impl->tableStyleId.isNull() ? nullptr : impl->tableStyleId.database();
  const ZaString plain = plainText(text, db);
  // Without a table style there is no database to hold the fields, so the text is stored as
  // ordinary text, as is any text whose plain form does not begin with an equals sign.
  if (!db || plain.left(1) != ZaString(L"=")) return setText(row, column, content, text);
  const int equals = text.find(L'=');
  ZaString code(kChildPlaceholder);
  // Formatting codes before the equals sign are kept around the placeholder, in braces that limit
  // their effect: \C1;=A1+A2 gives {\C1;%<\_FldIdx 0>%}.
  if (equals > 0) code = ZaString(L"{") + text.left(equals) + code + ZaString(L"}");
  // Taken from the plain text, so no formatting codes enter the expression. Repeated equals signs
  // are dropped: "==A1" becomes "A1".
  ZaString expression = plain;
  while (expression.left(1) == ZaString(L"=")) expression = expression.mid(1);
  ZaDbFieldPtr formula = ZaDbField::createObject();
  formula->setFieldCode(code, ZaDbField::kTextField);
  formula->setEvaluationOption(ZaDbField::kAutomatic);
  // The field must be in the database before its object id is stored in the cell content below.
  db->addZaDbObject(formula.get());
  ZaDbFieldPtr child = ZaDbField::createObject();
  // "=A1+A2" is stored as "\AcExpr (A1+A2)", and getFormula returns it as "(A1+A2)".
  child->setFieldCode(ZaString(L"\\AcExpr (") + expression + ZaString(L")"), 0);
  child->setEvaluationOption(ZaDbField::kAutomatic);
  formula->setField(ZaString(), child.get());
  // The cell may have moved while the fields were posted.
  cell = impl->getCell(row, column);
  ZaCellContent& c = cell->contents[content];
  c.contentType = ZaCellContent::kField;
  c.objectId = formula->objectId();
  c.contentFormat.dataType = ZaValue::kDouble;
  c.contentFormat.unitType = ZaValue::kUnitless;
  c.contentFormat.hasFormatData = 1;
  // Marks the cell so that a later update from the data link leaves the formula in place unless it
  // forces contents.
  if (isLinked(row, column)) cell->state |= ZaDb::kCellStateContentModifiedAfterUpdate;
}

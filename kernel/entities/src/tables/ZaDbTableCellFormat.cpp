// The pieces of a table's cell interface the content has no twin for.
#include "tables/ZaDbTableCellFormat.h"

#include <climits>

#include "runtime/rx/ZaError.h"

namespace zadb_tcellfmt {
namespace {
// Changes the content's cell and style records directly, for steps that have no ready call there,
// and turns entered text into a typed value. The flag below serves both as the setting in
// cellFlags and as its mark in overrideFlags.
constexpr std::int32_t kMergeAll = 0x8000;

/// Every character of the text is one of `allowed`; an empty text is.
bool preValidate(const ZaString& text, const wchar_t* allowed) {
  const ZaString set(allowed);
  for (int i = 0; i < text.getLength(); ++i)
    if (set.find(text.getAt(i)) < 0) return false;
  return true;
}
}  // namespace

int checkedIndex(std::uint32_t index) {
  if (index > std::uint32_t(INT32_MAX)) throw ZaError(eInvalidInput);
  return int(index);
}

bool parseTypedText(const ZaString& text, ZaValue::DataType current, ZaValue& out) {
  if (current != ZaValue::kUnknown && current != ZaValue::kGeneral) {
    // A type already set is binding: when the text does not convert to it no other type is tried,
    // and out has still been overwritten.
    out = ZaValue(text);
    return out.convertTo(current, ZaValue::kUnitless);
  }
  static constexpr ZaValue::DataType kTypes[] = {
      ZaValue::k3dPoint,  ZaValue::kPoint,        ZaValue::kLong,         ZaValue::kDouble,  ZaValue::kDate,
      ZaValue::kObjectId, ZaValue::DataType(128), ZaValue::DataType(256), ZaValue::kGeneral, ZaValue::kOpaque};
  for (ZaValue::DataType type : kTypes) {
    // "12.5" skips the integer because of its point and stays open to the later types.
    if (type == ZaValue::kLong && !preValidate(text, L"-+0123456789")) continue;
    // Starts again from the text, since a failed conversion may have changed out.
    out = ZaValue(text);
    if (out.convertTo(type, ZaValue::kUnitless)) return true;
  }
  return false;
}

void setEmptyBlock(ZaDbTableContent* c, int row, int column, unsigned content) {
  c->assertWriteEnabled();
  ZaCellData* cell = c->contentImpl()->getCell(row, column);
  if (!cell || content >= cell->contents.length()) throw ZaError(eInvalidInput);
  ZaCellContent& k = cell->contents[content];
  k.contentType = ZaCellContent::kBlock;
  k.objectId = ZaDbObjectId();
  // The old value and attributes go too, so nothing of the former content stays beside the null
  // block id.
  k.value = ZaValue();
  k.attributes.clear();
}

bool isMergeAllEnabled(const ZaDbTableContent* c, int row, int column) {
  const ZaCellStyle* f = c->contentImpl()->getStyleData(row, column, -1);
  return f && (f->cellFlags & kMergeAll) != 0;
}

void setMergeAll(ZaDbTableContent* c, int row, int column, bool enable) {
  ZaCellStyle* f = c->contentImpl()->getStyleData(row, column, -1);
  if (!f) throw ZaError(eInvalidInput);
  f->cellFlags = enable ? f->cellFlags | kMergeAll : f->cellFlags & ~kMergeAll;
  // Marked for disabling as well, so that "off" counts as an override and not as a value never
  // set.
  f->overrideFlags |= kMergeAll;
  f->hasFormatData = 1;
}
}  // namespace zadb_tcellfmt

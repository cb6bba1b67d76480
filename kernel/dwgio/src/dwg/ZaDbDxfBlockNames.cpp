#include "dwgio/dwg/ZaDbDxfBlockNames.h"

#include <cwctype>
#include <set>
#include <string>
#include <vector>

#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"

namespace zadxf_blocknames {

std::wstring anonUpperOf(const ZaString& name) {
  std::wstring text(name.c_str() ? name.c_str() : L"");
  for (wchar_t& ch : text) ch = wchar_t(std::towupper(wint_t(ch)));
  return text;
}

/// "*D" for "*d", "*U" for a lone "*"; empty when the name is no kind alone.
std::wstring anonKindOf(const ZaString& name) {
  const std::wstring upper = anonUpperOf(name);
  if (upper == L"*") return L"*U";
  if (upper.size() == 2 && upper[0] == L'*' && std::iswalpha(wint_t(upper[1]))) return upper;
  return {};
}

/// True for the kind followed by at least one digit and nothing else.
bool anonIsNumbered(const std::wstring& name, const std::wstring& kind) {
  if (name.size() <= kind.size() || name.compare(0, kind.size(), kind) != 0) return false;
  for (std::size_t i = kind.size(); i < name.size(); ++i)
    if (!std::iswdigit(wint_t(name[i]))) return false;
  return true;
}

struct AnonPending {
  ZaDbObjectId id;
  std::wstring kind, keyName;
  /// The record's position in the table.
  unsigned index = 0;
};

/// The numbered name the file gave the block: its key name, else the name
/// its BLOCK record carried while the block record was not yet read.
std::wstring anonFileName(ZaDbBlockTableRecord* record) {
  const ZaString& keyName = record->blockImpl()->m_keyName;
  if (keyName.getLength() > 2) return anonUpperOf(keyName);
  ZaSmartPtr<ZaDbBlockBegin> begin =
      ZaDbBlockBegin::cast(record->blockImpl()->m_blockBeginId.openObject(ZaDb::kForRead).get());
  return begin ? anonUpperOf(begin->beginImpl()->m_pendingBlockName) : anonUpperOf(keyName);
}

void renameBlock(const ZaDbObjectId& id, const std::wstring& name) {
  ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(id.openObject(ZaDb::kForWrite).get());
  if (record) record->setName(ZaString(name.c_str()));
}

std::wstring anonNextFree(const std::wstring& kind, std::set<std::wstring>& used) {
  for (unsigned n = 1;; ++n) {
    std::wstring name = kind + std::to_wstring(n);
    if (used.insert(name).second) return name;
  }
}

/// The kind with the record's index while that name is free, else the
/// first free number of the kind.
std::wstring anonIndexedOrFree(const AnonPending& p, std::set<std::wstring>& used) {
  std::wstring name = p.kind + std::to_wstring(p.index);
  return used.insert(name).second ? name : anonNextFree(p.kind, used);
}

}  // namespace zadxf_blocknames

void zadbDxfNumberAnonymousBlocks(ZaDbDatabase* db, ZaAnonymousNumbering numbering) {
  using namespace zadxf_blocknames;
  ZaSmartPtr<ZaDbSymbolTable> table =
      db ? ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get()) : ZaSmartPtr<ZaDbSymbolTable>();
  if (!table) return;
  std::set<std::wstring> used;
  std::vector<AnonPending> pending;
  unsigned index = 0;
  for (auto it = table->newIterator(); !it->done(); it->step(), ++index) {
    ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(it->getRecord().get());
    if (!record) continue;
    const std::wstring kind = anonKindOf(record->getName());
    if (kind.empty())
      used.insert(anonUpperOf(record->getName()));
    else
      pending.push_back({it->getRecordId(), kind, anonFileName(record.get()), index});
  }
  table = nullptr;
  // Names the file gave first, so that a number made up does not take one.
  std::vector<AnonPending> unnamed;
  for (const AnonPending& p : pending) {
    if (anonIsNumbered(p.keyName, p.kind) && used.insert(p.keyName).second)
      renameBlock(p.id, p.keyName);
    else
      unnamed.push_back(p);
  }
  for (const AnonPending& p : unnamed)
    renameBlock(p.id, numbering == ZaAnonymousNumbering::kByIndex ? anonIndexedOrFree(p, used)
                                                                  : anonNextFree(p.kind, used));
}

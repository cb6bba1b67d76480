// USERS1 .. USERS5 and BINDTYPE: values kept for the user, reached by name
// only. Each set is recorded for undo and not compared with the old value;
// database reactors are not told, the editor is (USERSn as "*USERSn").
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/sysvars/ZaDbSysVarDict.h"
#include "database/editor/ZaEditorImpl.h"
#include "database/sysvars/ZaDbSysVarValidator.h"
#include "database/object/ZaResBuf.h"

namespace zadb_uservars {
// The index is added to this base, so USERS3, index 2, is filed as 357 + 2 = 359.
constexpr std::int16_t kUsersUndo = 357;  // 357 .. 361
constexpr std::int16_t kBindTypeUndo = 362;

// Starts a record and leaves the filer ready for the old value, which the caller must write next.
// Null means that nothing is being recorded; the write check has run even then.
ZaDbDwgFiler* undoRecord(ZaDbDatabase* db, std::int16_t kind) {
  db->assertWriteEnabled(false, true);
  ZaDbDwgFiler* filer = db->undoFiler();
  if (!filer) return nullptr;
  zaDbWrUndoClass(filer, ZaDbDatabase::desc());
  filer->wrInt16(kind);
  return filer;
}

// N counts from 0, so USERS1 is getUsers<0>. A null database gives a null buffer.
template <int N>
ZaSmartPtr<ZaResBuf> getUsers(const ZaDbDatabase* db) {
  if (!db) return {};
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb();
  ZaString_to_resbuf(ZaDbDatabaseImpl::getImpl(db)->m_users[N], rb.get());
  return rb;
}

// The write check and the undo record come before the editor's notice; the
// buffer is read only after it.
template <int N>
void setUsers(ZaDbDatabase* db, const ZaResBuf* rb) {
  if (!db) return;
  // The digit is worked out from the index: N = 0 gives "*USERS1" and N = 4 gives "*USERS5".
  const wchar_t text[] = {L'*', L'U', L'S', L'E', L'R', L'S', wchar_t(L'1' + N), 0};
  const ZaString name(text);
  ZaString& field = ZaDbDatabaseImpl::getImpl(db)->m_users[N];
  // `field` refers to the stored string itself, so the old text has to be filed before the
  // assignment below replaces it.
  if (ZaDbDwgFiler* filer = undoRecord(db, std::int16_t(kUsersUndo + N))) filer->wrString(field);
  zaDbFireEditorSysVarWillChange(db, name);
  field = rb->getString();
  zaDbFireEditorSysVarChanged(db, name);
}

ZaSmartPtr<ZaResBuf> getBindType(const ZaDbDatabase* db) {
  if (!db) return {};
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb();
  ZaInt16_to_resbuf(ZaDbDatabaseImpl::getImpl(db)->m_bindType, rb.get());
  return rb;
}

// Unlike setUsers, this reads the buffer first: the value is known and checked against 0 to 1
// before the undo record is begun and the editor is told.
void setBindType(ZaDbDatabase* db, const ZaResBuf* rb) {
  if (!db) return;
  const std::int16_t value = rb->getInt16();
  ZaSysVarValidator<std::int16_t>(db, L"BINDTYPE", value).ValidateRange(0, 1);
  std::int16_t& field = ZaDbDatabaseImpl::getImpl(db)->m_bindType;
  if (ZaDbDwgFiler* filer = undoRecord(db, kBindTypeUndo)) filer->wrInt16(field);
  const ZaString name(L"BINDTYPE");
  zaDbFireEditorSysVarWillChange(db, name);
  field = value;
  zaDbFireEditorSysVarChanged(db, name);
}
}  // namespace zadb_uservars

// Hands each name to `put` with its getter and setter. The function pointers carry no index, which
// is why every USERS variable has its own template instance.
void zaDbPutUserVars(void (*put)(const wchar_t*, ZaSysVarInfo::GetFn, ZaSysVarInfo::SetFn)) {
  using namespace zadb_uservars;
  put(L"USERS1", &getUsers<0>, &setUsers<0>);
  put(L"USERS2", &getUsers<1>, &setUsers<1>);
  put(L"USERS3", &getUsers<2>, &setUsers<2>);
  put(L"USERS4", &getUsers<3>, &setUsers<3>);
  put(L"USERS5", &getUsers<4>, &setUsers<4>);
  put(L"BINDTYPE", &getBindType, &setBindType);
}

// Puts back one filed value and returns true, or returns false with the filer unread when `kind`
// is not one of these variables. The editor is not told here, unlike in the setters.
bool zaDbApplyUserVarUndo(ZaDbDatabase* db, int kind, ZaDbDwgFiler* filer) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  if (kind >= zadb_uservars::kUsersUndo && kind < zadb_uservars::kUsersUndo + 5) {
    // Kind 359 gives index 2, which is USERS3.
    ZaString& field = impl->m_users[kind - zadb_uservars::kUsersUndo];
    const ZaString old = filer->rdString();
    // The value about to be replaced is filed under the same kind, so the replay can itself be
    // reversed. This must come before the assignment.
    if (ZaDbDwgFiler* redo = zadb_uservars::undoRecord(db, std::int16_t(kind))) redo->wrString(field);
    field = old;
    return true;
  }
  if (kind != zadb_uservars::kBindTypeUndo) return false;
  const std::int16_t old = filer->rdInt16();
  if (ZaDbDwgFiler* redo = zadb_uservars::undoRecord(db, zadb_uservars::kBindTypeUndo)) redo->wrInt16(impl->m_bindType);
  impl->m_bindType = old;
  return true;
}

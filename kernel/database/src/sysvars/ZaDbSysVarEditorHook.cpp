// The single editor hook of system-variable changes.
#include "database/sysvars/ZaDbSysVarEditorHook.h"

#include <atomic>

namespace zadb_sysvarhook {
// Holds one process-wide hook that hears of system-variable changes before and after they happen;
// while none is set, the notices do nothing.
std::atomic<ZaDbSysVarEditorHook*> g_hook{nullptr};
}  // namespace zadb_sysvarhook

ZaDbSysVarEditorHook* zaDbSysVarEditorHook() { return zadb_sysvarhook::g_hook.load(); }
// Replaces the previous hook, and null turns the notices off. The hook is not owned here.
void zaDbSetSysVarEditorHook(ZaDbSysVarEditorHook* hook) { zadb_sysvarhook::g_hook.store(hook); }

void zaDbFireEditorSysVarWillChange(const ZaDbDatabase* db, const ZaString& name) {
  // The pointer is loaded once, so the hook tested is the hook called.
  if (ZaDbSysVarEditorHook* hook = zaDbSysVarEditorHook()) hook->sysVarWillChange(db, name);
}
void zaDbFireEditorSysVarChanged(const ZaDbDatabase* db, const ZaString& name) {
  if (ZaDbSysVarEditorHook* hook = zaDbSysVarEditorHook()) hook->sysVarChanged(db, name);
}

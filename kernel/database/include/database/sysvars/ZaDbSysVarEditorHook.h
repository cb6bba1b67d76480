// Where the notices of system-variable changes meant for the editor go: an
// editor event source registers one hook; without one they go nowhere.
#pragma once

class ZaDbDatabase;
class ZaString;

/// The editor's side of a quasi-variable change, told after the database
/// reactors (and by undo, which replays a change's bracket).
class ZaDbSysVarEditorHook {
 public:
  virtual ~ZaDbSysVarEditorHook() = default;
  virtual void sysVarWillChange(const ZaDbDatabase* db, const ZaString& name) = 0;
  virtual void sysVarChanged(const ZaDbDatabase* db, const ZaString& name) = 0;
};

/// The registered hook, or null; the caller keeps it alive while set.
ZaDbSysVarEditorHook* zaDbSysVarEditorHook();
void zaDbSetSysVarEditorHook(ZaDbSysVarEditorHook* hook);
/// Tells the registered hook, if any.
void zaDbFireEditorSysVarWillChange(const ZaDbDatabase* db, const ZaString& name);
void zaDbFireEditorSysVarChanged(const ZaDbDatabase* db, const ZaString& name);

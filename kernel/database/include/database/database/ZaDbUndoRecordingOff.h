// Undo recording of a database switched off for a scope.
#pragma once

#include "database/database/ZaDbDatabase.h"

/// Switches the database's undo recording off for its lifetime (the switch
/// nests: recording resumes when the outermost guard goes).
class ZaDbUndoRecordingOff {
 public:
  explicit ZaDbUndoRecordingOff(ZaDbDatabase* db) : m_db(db) { m_db->disableUndoRecording(true); }
  ~ZaDbUndoRecordingOff() { m_db->disableUndoRecording(false); }
  ZaDbUndoRecordingOff(const ZaDbUndoRecordingOff&) = delete;
  ZaDbUndoRecordingOff& operator=(const ZaDbUndoRecordingOff&) = delete;

 private:
  ZaDbDatabase* m_db;
};

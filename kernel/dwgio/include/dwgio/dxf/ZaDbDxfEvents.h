// The DXF notifications of one read or save, sent to the process's event
// source (`zarxEvent`); nothing is sent when there is none.
#pragma once

class ZaDbDatabase;

/// The DXF-in events of one read: `beginDxfIn` when made, then
/// `dxfInComplete` after `finalize`, or `abortDxfIn` when left without it
/// (an error ends the read).
class ZaDbDxfInEvent {
 public:
  explicit ZaDbDxfInEvent(ZaDbDatabase* db);
  ~ZaDbDxfInEvent();
  ZaDbDxfInEvent(const ZaDbDxfInEvent&) = delete;
  ZaDbDxfInEvent& operator=(const ZaDbDxfInEvent&) = delete;
  void finalize();

 private:
  ZaDbDatabase* m_db;
  bool m_pending = true;
};

/// The same for a DXF save: `beginDxfOut`, then `dxfOutComplete` or
/// `abortDxfOut`.
class ZaDbDxfOutEvent {
 public:
  explicit ZaDbDxfOutEvent(ZaDbDatabase* db);
  ~ZaDbDxfOutEvent();
  ZaDbDxfOutEvent(const ZaDbDxfOutEvent&) = delete;
  ZaDbDxfOutEvent& operator=(const ZaDbDxfOutEvent&) = delete;
  void finalize();

 private:
  ZaDbDatabase* m_db;
  bool m_pending = true;
};

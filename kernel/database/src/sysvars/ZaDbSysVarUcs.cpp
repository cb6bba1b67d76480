// The current UCS groups of model and paper space.
#include "database/sysvars/ZaDbSysVarUcs.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/editor/ZaEditorImpl.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace zadb_sysvarucs {
// The five values of one group.
struct Group {
  ZaGePoint3d origin;
  ZaGeVector3d x, y;
  ZaDbObjectId name;
  // Held in 16 bits because the undo record files it with wrInt16 and reads it back with rdInt16.
  std::int16_t view = 0;
};

Group stored(const ZaDbDatabaseImpl& h, bool paper) {
  if (paper) return {h.getPUCSORG(), h.getPUCSXDIR(), h.getPUCSYDIR(), h.getPUCSNAME(), h.getPUCSORTHOVIEW()};
  return {h.getUCSORG(), h.getUCSXDIR(), h.getUCSYDIR(), h.getUCSNAME(), h.getUCSORTHOVIEW()};
}

// Writes straight to the stored values, with no notice, write check or undo record, so a change
// has to come through setGroup.
void store(ZaDbDatabaseImpl& h, bool paper, const Group& g) {
  if (paper) {
    h.setPUCSORG(g.origin), h.setPUCSXDIR(g.x), h.setPUCSYDIR(g.y), h.setPUCSNAME(g.name), h.setPUCSORTHOVIEW(g.view);
  } else {
    h.setUCSORG(g.origin), h.setUCSXDIR(g.x), h.setUCSYDIR(g.y), h.setUCSNAME(g.name), h.setUCSORTHOVIEW(g.view);
  }
}

// The view of `b` is not looked at: the caller's `view` is compared instead, at full int width.
// Any one differing value makes the whole group count as changed.
bool same(const Group& a, const Group& b, int view) {
  return a.origin == b.origin && a.x == b.x && a.y == b.y && a.name == b.name && int(a.view) == view;
}

// Sets all five values as one change and returns whether anything was stored. An equal group
// returns false before any notice, write check or undo record.
bool setGroup(ZaDbDatabase* db, bool paper, const Group& g, int view) {
  ZaDbDatabaseImpl& h = *ZaDbDatabaseImpl::getImpl(db);
  const Group old = stored(h, paper);
  if (same(old, g, view)) return false;
  // Reactors and the editor hear one notice for the whole group, under the name UCS or PUCS, not
  // one for each of the five values.
  h.fire_headerSysVarWillChange(db, ZaString(paper ? L"PUCS" : L"UCS"));
  zaDbFireEditorSysVarWillChange(db, ZaString(paper ? L"PUCS" : L"UCS"));
  db->assertWriteEnabled(false, true);
  if (ZaDbDwgFiler* filer = db->undoFiler()) {
    zaDbWrUndoClass(filer, ZaDbDatabase::desc());
    // The number tells the groups apart: 8 for paper space, 7 for model space. The old values
    // follow in the order in which zaDbApplyUcsUndo reads them, so the two lists must change
    // together.
    filer->wrInt16(paper ? 8 : 7);
    filer->wrPoint3d(old.origin);
    filer->wrVector3d(old.x);
    filer->wrVector3d(old.y);
    filer->wrHardPointerId(old.name);
    filer->wrInt16(old.view);
  }
  store(h, paper, g);
  h.fire_headerSysVarChanged(db, ZaString(paper ? L"PUCS" : L"UCS"));
  zaDbFireEditorSysVarChanged(db, ZaString(paper ? L"PUCS" : L"UCS"));
  return true;
}
}  // namespace zadb_sysvarucs

bool setUCS(ZaDbDatabase* db, const ZaGePoint3d& origin, const ZaGeVector3d& xAxis, const ZaGeVector3d& yAxis,
            const ZaDbObjectId& ucsId, ZaDb::OrthographicView view) {
  return zadb_sysvarucs::setGroup(db, false, {origin, xAxis, yAxis, ucsId, std::int16_t(view)}, int(view));
}

bool setPUCS(ZaDbDatabase* db, const ZaGePoint3d& origin, const ZaGeVector3d& xAxis, const ZaGeVector3d& yAxis,
             const ZaDbObjectId& ucsId, ZaDb::OrthographicView view) {
  return zadb_sysvarucs::setGroup(db, true, {origin, xAxis, yAxis, ucsId, std::int16_t(view)}, int(view));
}

// Reads the five values filed by setGroup; the class and group number must already have been read,
// since `paper` comes from the caller. Going through setGroup again sends the notices and, if
// there is an undo filer, records the values being replaced, which lets the step be reversed in
// turn.
void zaDbApplyUcsUndo(ZaDbDatabase* db, bool paper, ZaDbDwgFiler* filer) {
  zadb_sysvarucs::Group g;
  g.origin = filer->rdPoint3d();
  g.x = filer->rdVector3d();
  g.y = filer->rdVector3d();
  g.name = filer->rdHardPointerId();
  g.view = filer->rdInt16();
  zadb_sysvarucs::setGroup(db, paper, g, g.view);
}

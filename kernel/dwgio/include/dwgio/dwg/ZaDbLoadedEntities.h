// The last step of a file load: entities read by their own classes
// complete themselves for the version of the file read.
#pragma once

#include <vector>

#include "database/object/ZaDbObjectId.h"
#include "database/object/ZaDbObjectImpl.h"  // ZaDb::SaveType

class ZaDbFilerControllerImpl;
class ZaDbDatabase;
class ZaDbDatabaseImpl;

/// The database counts as loading while it lives (as it was before
/// afterwards): objects read and completed then close as the file gave
/// them, not as edits.
class ZaDbDatabaseLoadingScope {
 public:
  explicit ZaDbDatabaseLoadingScope(ZaDbDatabase* db);
  ~ZaDbDatabaseLoadingScope();
  ZaDbDatabaseLoadingScope(const ZaDbDatabaseLoadingScope&) = delete;
  ZaDbDatabaseLoadingScope& operator=(const ZaDbDatabaseLoadingScope&) = delete;

 private:
  ZaDbDatabaseImpl* m_impl;
  bool m_was = false;
};

/// Every entity of `ids` completes itself for the controller's file version
/// (`composeForLoad` with `saveType` and the controller's audit info).
/// An entity holding a sub-entity list (polylines, meshes, inserts with
/// attributes) is passed over unless `withLists`, which first joins its list
/// (the DWG loaders: lists of R2000 and older files wait for every record),
/// or unless its composition does not touch the list (a table:
/// `composesDespiteItsList`); objects that are not entities are passed
/// over. One that fails is reported as a warning of the controller and kept as read; the
/// others go on.
void zadbComposeLoadedEntities(ZaDbFilerControllerImpl& controller, ZaDb::SaveType saveType,
                               const std::vector<ZaDbObjectId>& ids, bool withLists);

/*
 * Keeps a list of records with a database by hanging them on a reactor attached to it. Storing
 * looks for an existing keeper first and replaces its whole list, so repeated calls don't add
 * keepers. Fetching returns a filtered copy.
 */
#include "ZaDbDsRecordsKept.h"

#include <algorithm>

#include "ZaDbDatabase.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDsFileWriter.h"
#include "ZaDwgR18FileLoader.h"
#include "ZaError.h"

namespace zadb_dskept {

/// Holds the records while the database lives; the database's goodbye
/// takes it off its list and deletes it.
class DsRecordsKeeper : public ZaStaticRxObject<ZaDbDatabaseReactor> {
 public:
  std::vector<ZaDs::Record> records;
  // The keeper must come from new, and nothing may touch it after this call.
  void goodbye(const ZaDbDatabase* db) override {
    ZaDbDatabaseImpl::getImpl(db)->removeReactor(this);
    delete this;
  }
};

DsRecordsKeeper* keeperOf(ZaDbDatabase* db) {
  for (ZaDbDatabaseReactor* reactor : ZaDbDatabaseImpl::getImpl(db)->reactors())
    if (auto* keeper = dynamic_cast<DsRecordsKeeper*>(reactor)) return keeper;
  return nullptr;
}

}  // namespace zadb_dskept

void zadbKeepDsRecords(ZaDbDatabase* db, std::vector<ZaDs::Record> records) {
  if (!db) return;
  zadb_dskept::DsRecordsKeeper* keeper = zadb_dskept::keeperOf(db);
  // An empty list creates no keeper, but it does clear one already attached.
  if (!keeper && records.empty()) return;
  if (!keeper) {
    keeper = new zadb_dskept::DsRecordsKeeper;
    ZaDbDatabaseImpl::getImpl(db)->addReactor(keeper);
  }
  keeper->records = std::move(records);
}

std::vector<ZaDs::Record> zadbKeptDsRecords(ZaDbDatabase* db) {
  zadb_dskept::DsRecordsKeeper* keeper = db ? zadb_dskept::keeperOf(db) : nullptr;
  if (!keeper) return {};
  std::vector<ZaDs::Record> live = keeper->records;
  // Only the copy is filtered, so a record whose object is later unerased is returned again.
  std::erase_if(live, [db](const ZaDs::Record& r) {
    ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(r.handle));
    return id.isNull() || id.isErased();
  });
  return live;
}

void zadbKeepPagedDsRecords(ZaDbDatabase* db, ZaDbFilerControllerImpl* controller) {
  auto* paged = dynamic_cast<ZaDwgR18FileLoader*>(controller);
  if (!db || !paged) return;
  try {
    zadbKeepDsRecords(db, ZaDs::recordsOfSource(db, *paged));
  } catch (const ZaError&) {
    // A ZaError while reading drops records kept earlier too; other exceptions pass through.
    zadbKeepDsRecords(db, {});
  }
}

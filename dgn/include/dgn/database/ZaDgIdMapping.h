// The id map of one clone operation: for each source element the pair of
// its id and the id of its copy in the destination, with the databases on
// both sides and the rules the clone follows.
#pragma once

#include <cstdint>

#include "dgn/elements/ZaDgElementId.h"
#include "runtime/rx/RxClass.h"

class ZaDgDatabase;

namespace ZaDg {
/// What a cloned table record does when the destination has one of its name.
enum DuplicateRecordCloning : std::int32_t {
  kDrcNotApplicable = 0,
  kDrcIgnore = 1,
  kDrcReplace = 2,
  kDrcXrefMangleName = 3,
  kDrcMangleName = 4,
  kDrcUnmangleName = 5,
};
}  // namespace ZaDg

/// One entry: the source element, its copy (or the element standing in for
/// it) and whether the copy was made here, its owner settled, and the entry
/// primary. A pair built for a lookup starts primary with a null value.
struct ZaDgIdPair {
  ZaDgIdPair() = default;
  explicit ZaDgIdPair(const ZaDgElementId& source) : key(source) {}

  ZaDgElementId key;
  ZaDgElementId value;
  bool cloned = false;
  bool ownerXlated = false;
  bool primary = true;
};

class ZaDgIdMapping : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgIdMapping);
  /// Fills `pair` for its key; false when the key is not mapped.
  virtual bool compute(ZaDgIdPair& pair) const = 0;
  /// Stores `pair` under its key, replacing an earlier entry.
  virtual void assign(const ZaDgIdPair& pair) = 0;
  virtual ZaDgDatabase* origDb() const = 0;
  virtual ZaDgDatabase* destDb() const = 0;
  virtual void setDestDb(ZaDgDatabase* database) = 0;
  /// 6 is the insert of a whole database.
  virtual std::int32_t deepCloneContext() const = 0;
  virtual ZaDg::DuplicateRecordCloning duplicateRecordCloning() const = 0;
};

// The id-translating undo filer: an in-memory copy filer of filer type 4
// whose id reads answer through a map from id to id.
#pragma once

#include <map>

#include "database/filing/ZaDbCopyFilerWrap.h"

class ZaDbObject;

/// Writes and reads like the in-memory copy filer (which it wraps); each of
/// the four id reads returns the id the map gives for the id read, or that
/// id itself when the map has none. Reads past what was written throw what
/// the copy filer throws.
class ZaDbUndoXlateFiler : public ZaDbCopyFilerWrap<ZaDbDwgFiler> {
 public:
  explicit ZaDbUndoXlateFiler(ZaDbDatabase* database) : ZaDbCopyFilerWrap<ZaDbDwgFiler>(database) {}

  std::map<ZaDbObjectId, ZaDbObjectId>& idMap() { return m_map; }
  /// Writes the object into the filer and reads it back, so every id it
  /// holds passes through the map; the graphics-modified flag is kept.
  void translateObjectIds(ZaDbObject* object);

  ZaDb::FilerType filerType() const override { return ZaDb::kIdXlateFiler; }
  ZaDbObjectId rdSoftOwnershipId() override { return translate(ZaDbCopyFilerWrap::rdSoftOwnershipId()); }
  ZaDbObjectId rdHardOwnershipId() override { return translate(ZaDbCopyFilerWrap::rdHardOwnershipId()); }
  ZaDbObjectId rdHardPointerId() override { return translate(ZaDbCopyFilerWrap::rdHardPointerId()); }
  ZaDbObjectId rdSoftPointerId() override { return translate(ZaDbCopyFilerWrap::rdSoftPointerId()); }

 private:
  ZaDbObjectId translate(const ZaDbObjectId& id) const;
  std::map<ZaDbObjectId, ZaDbObjectId> m_map;
};

// Data links: objects that tie cells of a drawing's tables to a source of
// data outside the drawing, the extension through which an adapter reads
// and writes such a source, and the manager of a drawing's links.
//
//   DXF:  0 DATALINK ... 100 AcDbDataLink  1 AcExcel  300 <description>
//         301 <tool tip>  302 <connection>  90 <option>  91 92  170..176
//         177  93 <status>  304 <message>  94 <targets>  330...  360 <content>
//         305 CUSTOMDATA  1 DATAMAP_BEGIN 90 0 309 DATAMAP_END
//
// The links live in the named-objects dictionary's entry "ACAD_DATALINK",
// keyed by name. No adapter ships with the kernel: every update and repath
// records the status eDataLinkAdapterNotFound, and tables show the data
// that the links' content objects cached when the drawing was saved.
#pragma once

#include <cstdint>
#include <memory>

#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "entities/tables/ZaDbLinkedTableData.h"
#include "runtime/text/ZaTimeStamp.h"

class ZaDbDictionary;
class ZaDbTable;
class ZaDbTableContent;

namespace ZaDb {
/// Which way an update moves the data.
enum UpdateDirection : std::int32_t {
  kUpdateDirectionSourceToData = 0x1,
  kUpdateDirectionDataToSource = 0x2,
};
/// Bits of an update's options; the adapter reads them, the table copy
/// the format, size and overwrite bits.
enum UpdateOption : std::int32_t {
  kUpdateOptionNone = 0,
  kUpdateOptionSkipFormat = 0x20000,
  kUpdateOptionUpdateRowHeight = 0x40000,
  kUpdateOptionUpdateColumnWidth = 0x80000,
  kUpdateOptionOverwriteModifiedContent = 0x400000,
  kUpdateOptionForPostUpdateOperation = 0x4000000,
};
/// Bits of a link's own option word; the filers maintain the custom data
/// bit, the others pass through unchanged.
enum DataLinkOption : std::int32_t {
  kDataLinkOptionNone = 0,
  kDataLinkHasCustomData = 0x8,
};
/// How a repath writes the source's path.
enum PathOption : std::int32_t {
  kPathOptionNone = 0,
  kPathOptionRelative = 1,
  kPathOptionAbsolute = 2,
  kPathOptionNoPath = 3,
};
enum DataLinkGetSourceContext : std::int32_t {
  kDataLinkGetSourceContextUnknown = 0,
  kDataLinkGetSourceContextEtransmit = 1,
  kDataLinkGetSourceContextXrefManager = 2,
  kDataLinkGetSourceContextFileWatcher = 3,
  kDataLinkGetSourceContextOther = 4,
};
}  // namespace ZaDb

class ZaDbDataLink;

/// What an adapter module registers on the data link class to read and
/// write the sources of links. The kernel defines no implementation.
class ZaDbDataLinkUpdatePE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDataLinkUpdatePE);
  virtual ZaResult update(ZaDbDataLink* link, ZaDb::UpdateDirection direction, ZaDb::UpdateOption options) = 0;
  /// `newPath` comes in empty.
  virtual ZaResult repathSourceFiles(ZaString& basePath, ZaDb::PathOption option, ZaString& newPath) = 0;
};

class ZaDbDataLinkImpl : public ZaDbObjectImpl {
 public:
  /// The update status is held as the result code plus this.
  static constexpr std::int32_t kStatusBias = 328;
  static ZaDbDataLinkImpl* getImpl(const ZaDbObject* object);

  /// Appends the id unless it is a target already.
  void addTarget(const ZaDbObjectId& id);
  /// Removes the first equal target; the others keep their order.
  void removeTarget(const ZaDbObjectId& id);
  /// A link cannot be held by AC1009 and older files; up to AC1014 only a
  /// DWG save with SAVEROUNDTRIP keeps it. Otherwise it is erased.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;

  ZaString dataAdapterId;
  ZaString description;
  ZaString toolTip;
  ZaString connectionString;
  /// Used only while the link has no owner.
  ZaString name;
  std::int32_t option = 0;
  std::int32_t updateOption = 0;
  std::int32_t updateDirection = 0;
  std::int32_t updateStatus = 0;
  std::int16_t pathOption = 0;
  ZaString updateStatusMessage;
  /// Year, month, day, hour, minute, second, millisecond, universal time.
  std::int16_t updateTime[7] = {0, 0, 0, 0, 0, 0, 0};
  ZaArray<ZaCustomData> customData;
  ZaArray<ZaDbObjectId> targets;
  ZaDbObjectId contentId;
};

/// A link to an outside source of data ("AcDbDataLink", record "DATALINK").
class ZaDbDataLink : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDataLink);
  ZaDbDataLink();

  /// The key in the owning dictionary, or the stored name without an
  /// owner. ZaError_NotThatKindOfClass for an owner that is no dictionary.
  ZaString name() const;
  /// Renames the dictionary entry (a refused rename keeps the old key), or
  /// stores the name without an owner.
  void setName(const ZaString& name);
  ZaString description() const;
  void setDescription(const ZaString& description);
  ZaString getToolTip() const;
  void setToolTip(const ZaString& toolTip);
  ZaString dataAdapterId() const;
  void setDataAdapterId(const ZaString& adapterId);
  ZaString connectionString() const;
  void setConnectionString(const ZaString& connection);
  ZaDb::DataLinkOption option() const;
  void setOption(ZaDb::DataLinkOption option);
  int updateOption() const;
  void setUpdateOption(int option);
  /// Through the adapter's extension; without one only the status records
  /// eDataLinkAdapterNotFound. With one the direction, options, time and
  /// the three update items of the custom data are recorded.
  void update(ZaDb::UpdateDirection direction, ZaDb::UpdateOption options);
  /// Fills the given pointers with the last update's direction, time (zero
  /// when the stored time is no valid one) and message.
  ZaResult getUpdateStatus(ZaDb::UpdateDirection* direction, ZaTimeStamp* time, ZaString* message) const;
  /// The message only; the status code stays.
  void setUpdateStatus(const ZaString& message);
  bool isValid() const;
  /// Appends the targets to `targets` (not cleared) and answers their number.
  int getTargets(ZaArray<ZaDbObjectId>& targets) const;
  /// Lists nothing: the kernel knows no source files.
  void getSourceFiles(ZaDb::DataLinkGetSourceContext context, ZaArray<ZaString>& files) const;
  void repathSourceFiles(ZaString& basePath, ZaDb::PathOption option);
  /// A copy of the value under the key (exact comparison); empty when missing.
  ZaValue getCustomData(const ZaString& key) const;
  /// Replaces or appends the item; a null value removes it.
  void setCustomData(const ZaString& key, const ZaValue* value);
  /// The owned table content, made on first use once the link is in a
  /// drawing; null outside one.
  ZaDbObjectId contentId() const;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// The copy joins the destination's data link dictionary; a same-named
  /// link there with another source gets the copy under "<name>_<count>".
  ZaSmartPtr<ZaDbObject> subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;

  ZaDbDataLinkImpl* linkImpl() const { return ZaDbDataLinkImpl::getImpl(this); }

 protected:
  explicit ZaDbDataLink(ZaDbObjectImpl* impl);

 private:
  ZaSmartPtr<ZaDbDataLinkUpdatePE> updateExtension() const;
};

class ZaDbDataLinkManagerImpl {
 public:
  ZaDbDatabase* database = nullptr;
};

/// The access point to one drawing's data links, in its dictionary
/// "ACAD_DATALINK"; every operation but setDatabase opens that dictionary
/// for write, so that queries make it too. Without a database every
/// operation throws ZaError(eNoDatabase).
class ZaDbDataLinkManager : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDataLinkManager);
  ZaDbDataLinkManager();
  ~ZaDbDataLinkManager() override;
  ZaDbDataLinkManager(const ZaDbDataLinkManager&) = delete;
  ZaDbDataLinkManager& operator=(const ZaDbDataLinkManager&) = delete;

  void setDatabase(ZaDbDatabase* db);
  /// A new link entered under `name` (replacing an entry of that name).
  ZaDbObjectId createDataLink(const ZaString& adapterId, const ZaString& name, const ZaString& description,
                              const ZaString& connection);
  ZaDbObjectId getDataLink(const ZaString& name) const;
  /// Null without an entry; ZaError_NotThatKindOfClass for an entry that
  /// is no link.
  ZaSmartPtr<ZaDbDataLink> getDataLink(const ZaString& name, ZaDb::OpenMode mode) const;
  int dataLinkCount() const;
  /// Empties `ids`, then lists every entry in stored order.
  int getDataLink(ZaArray<ZaDbObjectId>& ids) const;
  /// The new entry's id; null, changing nothing, when the name is taken.
  ZaDbObjectId addDataLink(ZaDbDataLink* link);
  /// Takes the entry out of the dictionary (the link stays in the drawing);
  /// `id` receives the id it held, or null.
  void removeDataLink(const ZaString& name, ZaDbObjectId& id);
  void removeDataLink(const ZaDbObjectId& id);
  /// Each link updated in turn; one that fails is skipped.
  void update(const ZaArray<ZaDbObjectId>& ids, ZaDb::UpdateDirection direction, ZaDb::UpdateOption options);
  void update(ZaDb::UpdateDirection direction, ZaDb::UpdateOption options);

 private:
  ZaSmartPtr<ZaDbDictionary> dictionary() const;
  std::unique_ptr<ZaDbDataLinkManagerImpl> m_pImpl;
};

/// The id of the drawing's data link dictionary; null when there is none.
ZaDbObjectId zaDbDataLinkDictionaryId(const ZaDbDatabase* db);
/// The data link dictionary opened in `mode`; made (treating its elements
/// as hard owned) when missing and `mode` is for write, else null then.
ZaSmartPtr<ZaDbDictionary> zaDbDataLinkDictionary(ZaDbDatabase* db, ZaDb::OpenMode mode);
/// The drawing's manager, made on first request and kept by the drawing.
ZaDbDataLinkManager* zaDbGetDataLinkManager(ZaDbDatabase* db);
/// A spreadsheet link of that name and a new one-cell table bound to it,
/// grown to the link's cached data. The table is in no block yet.
ZaSmartPtr<ZaDbTable> zaDbCreateDataLinkAndTable(ZaDbDatabase* db, const ZaString& name,
                                                  const ZaString& description, const ZaString& connection);

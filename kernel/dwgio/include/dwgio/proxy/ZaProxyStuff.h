// The proxy data record: what a proxy object or entity keeps of the object
// whose class is not loaded, so that it is written back as it was read.
//
//   ZiVe proxy record in DXF:  100 marker, 90 item class, 91 class number,
//   [95 | 71 + 97 versions], [70 format], [92 graphics + 310 chunks],
//   93 data bits + 310 chunks, 330..360 references, 94 0
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/rx/RxClass.h"
#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "database/object/ZaDbObjectId.h"
#include "database/object/ZaDbObjectImpl.h"

class ZaDbDxfFiler;
class ZaDbDwgFiler;
class ZaDbFiler;
class ZaDwgStream;
class ZaDbObject;
class ZaDbDatabase;
class ZaDbEntityImpl;

/// An object id with the kind of its reference: 0 soft pointer, 1 hard
/// pointer, 2 soft ownership, 3 hard ownership.
struct ZaDbTypedId {
  ZaDbObjectId id;
  std::int32_t kind = 0;
};

class ZaProxyStuff {
 public:
  virtual ~ZaProxyStuff() = default;
  /// The proxy's entity implementation; null for a proxy object.
  virtual ZaDbEntityImpl* getEntityImpl() { return nullptr; }
  /// The object that owns the record.
  virtual const ZaDbObject* getObject() const = 0;

  /// The version of the stored data, with its maintenance release.
  std::int16_t drawingFormat(std::int32_t* maintVersion = nullptr) const;

  /// Reads the proxy groups after the subclass marker; eNoClassId when a
  /// class named by group 1 is not in the drawing's class list.
  ZaResult dxfInFields(ZaDbDxfFiler* filer);
  /// Takes every item left of the object, up to its extended data, as data
  /// in DXF form (of the filer's version).
  ZaResult dxfInUnknownObjectFields(ZaDbDxfFiler* filer);
  /// Writes the marker and the proxy groups for the filer's version.
  void dxfOutFields(ZaDbDxfFiler* filer) const;

  /// Reads the DWG form: for a file filer the proxy header (unless the
  /// class is already set), the data bits, the string bits and the typed
  /// references; for any other filer the copy form. Throws
  /// ZaError(eNoClassId) for a class number the drawing does not list and
  /// ZaError(eNotThatKindOfClass) for a file filer that is no bit stream.
  ZaResult dwgInFields(ZaDbDwgFiler* filer);
  /// Writes the DWG form read by dwgInFields; clears m_bSaveAsOriginal.
  void dwgOutFields(ZaDbDwgFiler* filer) const;
  /// Whether the coming write files the record as its original class: a
  /// file filer of the data's kind (DXF exactly for data in DXF form)
  /// whose version is the data's, or later than data of R14 and before.
  void adjustProxyForSave(ZaDbFiler* filer);
  /// Marks the record as wrapper; its class becomes the entity or object
  /// wrapper class.
  void setWrapperClass();
  /// The original class while it is to be saved as such, else `given`.
  ZaRxClass* saveAsClass(ZaRxClass* given) const;
  /// Before a save to R14 or older of data of a later version: the class
  /// number, data version and form go into the object's "ACAD" extended
  /// data and the proxy is saved as a wrapper, whose class joins the
  /// class list. Owned objects are decomposed in turn.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
  /// After a load: a wrapper (or zombie) takes its class, data version and
  /// form back from that extended data, which loses the items; data of
  /// R2007 and later read from R14 or older has its strings split off.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
  /// Appends the class to the drawing's class list unless a class of its
  /// name is there.
  void trackProxyClass(ZaDbDatabase* db) const;

  bool m_bSaveAsOriginal = false;
  bool m_bDxfFormat = false;
  bool m_bWrapper = false;
  bool m_bDxfZombie = false;
  /// Data of a version that keeps its texts apart, read from a file that
  /// joins them, whose texts did not split off: it has no trailer of ours
  /// and is written back as read.
  bool m_bStringsUnsplit = false;
  ZaSmartPtr<ZaRxClass> m_pClass;
  /// The file's class number when the drawing's class list has no class
  /// for it; written back unchanged.
  std::int32_t m_classNumber = 0;
  std::int16_t m_dataVersion = 0;
  std::int32_t m_maintVersion = 0;
  std::vector<std::uint8_t> m_dataBits;
  std::uint64_t m_dataBitCount = 0;
  std::vector<std::uint8_t> m_stringBits;
  std::uint64_t m_stringBitCount = 0;
  std::vector<ZaDbTypedId> m_references;
  /// The items of data stored in DXF form, as read.
  ZaDxfRawItems m_dxfItems;

 private:
  struct Reading;
  void dxfReadGroup(ZaDbDxfFiler* filer, int code, Reading& state);
  void auditMissingClass(ZaDbDxfFiler* filer) const;
  void dxfOutHeader(ZaDbDxfFiler* filer) const;
  void dxfOutGraphics(ZaDbDxfFiler* filer) const;
  void dxfOutData(ZaDbDxfFiler* filer) const;
  void dxfInItems(ZaDbDxfFiler* filer);
  void storeItemsFrom(ZaDbDxfFiler* source, ZaDbDatabase* db);
  void dxfOutItems(ZaDbDxfFiler* filer) const;
  void dxfOutStoredItems(ZaDbDxfFiler* filer) const;
  std::int32_t dwgClassNumber(ZaDbDatabase* db) const;
  void dwgInHeader(ZaDbDwgFiler* filer, int version);
  void dwgOutHeader(ZaDbDwgFiler* filer, int version) const;
  void dwgInVersion(ZaDbDwgFiler* filer, int version);
  void dwgOutVersion(ZaDbDwgFiler* filer, int version) const;
  void dwgInFileData(ZaDwgStream& stream);
  void dwgOutFileData(ZaDwgStream& stream) const;
  bool needsReencoding(int version) const;
  bool joinsStrings(int version) const;
  void splitJoinedStrings(int version);
  bool restoreRoundTrip(ZaDbObject* object);
  void dwgOutReencoded(ZaDwgStream& stream) const;
  void dwgInCopy(ZaDbDwgFiler* filer);
  void dwgOutCopy(ZaDbDwgFiler* filer) const;
};

/// The class of a record type the drawing's class list and fixed types do
/// not give: 83 in files of version 25 with maintenance release 0 holds
/// colours. Null for any other type.
ZaRxClass* zadbDwgUnlistedRecordClass(std::int16_t type, int version, int maintRelease);

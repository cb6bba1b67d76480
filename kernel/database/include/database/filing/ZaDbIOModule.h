// The interface of the I/O module ("KV_DbIO") through which a database
// reads and writes whole files.
#pragma once

#include "runtime/rx/RxDynamicLinker.h"
#include "database/object/ZaBinaryData.h"
#include "database/filing/ZaDbFiler.h"

class ZaAuditInfo;
class ZaDbDatabase;
class ZaDbDate;
class ZaDbDxfFiler;
class ZaDbEntity;
class ZaDbFilerController;
class ZaDbObject;
class ZaGiWorldDraw;
class ZaResBuf;
class ZaStreamBuf;

/// Implemented by the module loaded as "KV_DbIO".
class ZaDbIOModule : public ZaRxModule {
 public:
  /// The loader for the stream's first bytes, opened on it; a module that
  /// reads no files throws ZaError(eNotImplementedYet).
  virtual ZaSmartPtr<ZaDbFilerController> CreateInputController(ZaStreamBuf* stream, bool partialLoad);
  /// Reads the whole stream into `db`; a given audit makes it a recovering read.
  virtual void ReadFile(ZaDbDatabase* db, ZaStreamBuf* stream, bool partialLoad, ZaAuditInfo* audit,
                        const ZaString& password, bool allowCPConversion) = 0;
  /// Writes `db`: save type 0 DWG, 1 ASCII DXF, 2 binary DXF.
  virtual void WriteFile(ZaDbDatabase* db, ZaStreamBuf* stream, int saveType, ZaDb::DwgVersion version,
                         bool savePreview, int dxfPrecision) = 0;
  /// Replaces `data` with the proxy graphics of `entity` for `version`;
  /// a module that records none leaves it empty.
  virtual void CreateGrData(const ZaDbEntity*, ZaBinaryData& data, ZaDb::DwgVersion) { data.clear(); }
  /// Plays a proxy graphics stream (`length` bytes, never trusted) into
  /// `wd`, `db` serving its lookups; a module that plays none draws nothing.
  virtual void DrawGrData(const std::uint8_t*, std::size_t, ZaDbDatabase*, ZaGiWorldDraw*) {}
  /// A new proxy entity, in no database, standing for `entity` in files of
  /// `version`; a module that makes none throws ZaError(eNotImplementedYet).
  virtual ZaSmartPtr<ZaDbEntity> EntityToProxy(const ZaDbEntity* entity, ZaDb::DwgVersion version,
                                               ZaDb::MaintReleaseVer maint);
  /// The same for an object that is no entity, as a proxy object.
  virtual ZaSmartPtr<ZaDbObject> ObjectToProxy(const ZaDbObject* object, ZaDb::DwgVersion version,
                                               ZaDb::MaintReleaseVer maint);
  /// The object's data as a result-buffer chain (no extended data); a
  /// module that gives none throws ZaError(eNotImplementedYet).
  virtual ZaSmartPtr<ZaResBuf> EntGet(const ZaDbObject* object);
  /// A proxy (open for write) turned back into an object of its class when
  /// that class is there; eNotImplementedYet from a module that cannot.
  virtual ZaResult TurnToOriginalObject(ZaDbObject* object, ZaDbFilerController* controller);
  /// The name of the class a proxy stands for; empty for an object that
  /// is no proxy, and from a module that keeps no proxies.
  virtual ZaString ProxyOriginalClassName(const ZaDbObject* object);
  /// Lets the proxies of the class `object` stands for be erased (proxy
  /// flag 0x1); false for an object that is no proxy, and from a module
  /// that keeps no proxies.
  virtual bool AllowProxyErase(ZaDbObject* object);
  /// The last update time a drawing file's summary information keeps; a
  /// module that reads none throws ZaError(eNotImplementedYet).
  virtual ZaDbDate GetModificationTimeFromStream(ZaStreamBuf* stream);
  /// The filers of the layer state exchange file (filer type -1, names
  /// instead of ids) on `stream`, for `db`; a module that has none throws
  /// ZaError(eNotImplementedYet).
  virtual ZaSmartPtr<ZaDbDxfFiler> createLSFileReadFiler(ZaDbDatabase* db, ZaStreamBuf* stream);
  virtual ZaSmartPtr<ZaDbDxfFiler> createLSFileWriteFiler(ZaDbDatabase* db, ZaStreamBuf* stream);
};

// The drawing-file I/O module "KV_DbIO": format detection, the read and
// write entries and the registration of the file I/O classes.
#pragma once

#include "RxDynamicLinker.h"
#include "ZaDbFiler.h"
#include "ZaDbIOModule.h"
#include "ZaDbFilerControllerImpl.h"
#include "ZaDbObjectImpl.h"

class ZaStreamBuf;
class ZaDbDatabase;
class ZaAuditInfo;
class ZaDbDxfContents;


/// The I/O module behind the database's `ZaDbIOModule` interface. Hosts
/// list it in their static module map under "KV_DbIO" with
/// zarxCreateModuleObject_For_ZaDbIOModuleImpl.
class ZaDbIOModuleImpl : public ZaDbIOModule {
 public:
  /// Registers the file I/O classes; a class registered already throws
  /// ZaError(eExtendedError) after the classes of this call are removed.
  void initApp() override;
  /// Removes them; ZaError(eNotInitializedYet) for a class not registered.
  void uninitApp() override;

  ZaSmartPtr<ZaDbFilerControllerImpl> CreateInputController(ZaStreamBuf* stream, bool recover);
  /// A text filer for multiline-style files, without controller or stream.
  ZaSmartPtr<ZaDbDxfFiler> createMlineStyleFiler();
  /// Text filers of layer-state files over `stream` for `db`, with a
  /// controller of file version R2004 of their own. They carry names, not
  /// references: ids read are null and ids are not written; reading ends
  /// at the end of the stream.
  ZaSmartPtr<ZaDbDxfFiler> createLSFileReadFiler(ZaDbDatabase* db, ZaStreamBuf* stream);
  ZaSmartPtr<ZaDbDxfFiler> createLSFileWriteFiler(ZaDbDatabase* db, ZaStreamBuf* stream);
  void ReadFile(ZaDbDatabase* db, ZaStreamBuf* stream, bool partialLoad, ZaAuditInfo* audit,
                const ZaString& password, bool allowCPConversion) override;
  // TODO-INTEGRATION: writes the database once its tables and header
  // filing land; until then ZaError(eNotImplementedYet).
  void WriteFile(ZaDbDatabase* db, ZaStreamBuf* stream, int saveType, ZaDb::DwgVersion version,
                 bool savePreview, int dxfPrecision) override;
  /// The entity's graphics through the proxy graphics recorder.
  void CreateGrData(const ZaDbEntity* entity, ZaBinaryData& data, ZaDb::DwgVersion version) override;
};

ZaRxModule* zarxCreateModuleObject_For_ZaDbIOModuleImpl(const ZaString& moduleName);

/// The controller for a stream, chosen by its first 24 bytes and opened on
/// it: "AC" and a version string select a DWG loader (`ZaDwgFileLoader`
/// for "AC1012", "AC1014" and "AC1015" without recovery; for the others one
/// that answers ZaError(eNotImplementedYet) when run); an
/// unknown version string throws ZaError(eInvalidFileVersion); the
/// sentinel "AutoCAD Binary DXF" (any case) the binary DXF reader, placed
/// after the 22-byte sentinel; anything else the text DXF reader. A
/// stream shorter than 24 bytes throws ZaError(eEndOfFile).
ZaSmartPtr<ZaDbFilerControllerImpl> zadbCreateInputController(ZaStreamBuf* stream, bool recover);

/// Reads a drawing file into `db` and returns the controller that read it
/// (for a DXF file, a ZaDbDxfLoader with the layout read). Errors of the
/// detection and of the reader pass through. `password` opens a
/// password-protected drawing.
ZaSmartPtr<ZaDbFilerControllerImpl> zadbReadDrawing(ZaDbDatabase* db, ZaStreamBuf* stream, ZaAuditInfo* audit,
                                                    const ZaString& password = ZaString());

// TODO-INTEGRATION: writes from the database once header variables and
// tables land; the save type DWG answers ZaError(eNotImplementedYet).
/// Writes `contents` (records taken from `db`) as text or binary DXF of
/// `version`; `precision` is the digits of reals in text DXF (16 usual).
void zadbWriteDxf(ZaDbDatabase* db, const ZaDbDxfContents& contents, ZaStreamBuf* stream, ZaDb::SaveType type,
                  ZaDb::DwgVersion version, int precision);

/// A DWG loader that cannot load yet: it records which loader the file's
/// version selects and answers ZaError(eNotImplementedYet) when run.
// TODO-INTEGRATION: replaced by the DWG loaders of each version.
class ZaDwgPendingLoader : public ZaDbFilerControllerImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDwgPendingLoader);
  /// The loader class the version selects, such as "ZaDwgFileLoader".
  const char* loaderName() const { return m_loaderName; }
  void setLoaderName(const char* name) { m_loaderName = name; }
  void endDbLoading() override;

 private:
  const char* m_loaderName = "";
};

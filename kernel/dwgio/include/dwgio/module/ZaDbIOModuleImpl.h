// The drawing-file I/O module "KV_DbIO": format detection, the read and
// write entries and the registration of the file I/O classes.
#pragma once

#include <vector>

#include "runtime/rx/RxDynamicLinker.h"
#include "database/filing/ZaDbFiler.h"
#include "database/filing/ZaDbIOModule.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "database/object/ZaDbObjectImpl.h"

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

  /// Through `zadbCreateInputController`.
  ZaSmartPtr<ZaDbFilerController> CreateInputController(ZaStreamBuf* stream, bool recover) override;
  /// A text filer for multiline-style files, without controller or stream.
  ZaSmartPtr<ZaDbDxfFiler> createMlineStyleFiler();
  /// Text filers of layer-state files over `stream` for `db`, with a
  /// controller of file version R2004 of their own. They carry names, not
  /// references: ids read are null and ids are not written; reading ends
  /// at the end of the stream.
  ZaSmartPtr<ZaDbDxfFiler> createLSFileReadFiler(ZaDbDatabase* db, ZaStreamBuf* stream) override;
  ZaSmartPtr<ZaDbDxfFiler> createLSFileWriteFiler(ZaDbDatabase* db, ZaStreamBuf* stream) override;
  /// Reads through `zadbReadDrawing`; the drawing keeps the controller
  /// of the read for its saves.
  void ReadFile(ZaDbDatabase* db, ZaStreamBuf* stream, bool partialLoad, ZaAuditInfo* audit,
                const ZaString& password, bool allowCPConversion) override;
  /// Writes through `zadbWriteDrawing`.
  void WriteFile(ZaDbDatabase* db, ZaStreamBuf* stream, int saveType, ZaDb::DwgVersion version,
                 bool savePreview, int dxfPrecision) override;
  /// The entity's graphics through the proxy graphics recorder.
  void CreateGrData(const ZaDbEntity* entity, ZaBinaryData& data, ZaDb::DwgVersion version) override;
  /// Through the proxy graphics player (src/ZaDbIOModuleProxySlots.cpp).
  void DrawGrData(const std::uint8_t* data, std::size_t length, ZaDbDatabase* db, ZaGiWorldDraw* wd) override;
  /// Through `zaEntityToProxy`.
  ZaSmartPtr<ZaDbEntity> EntityToProxy(const ZaDbEntity* entity, ZaDb::DwgVersion version,
                                       ZaDb::MaintReleaseVer maint) override;
  /// Through `zafcObjectToProxy`.
  ZaSmartPtr<ZaDbObject> ObjectToProxy(const ZaDbObject* object, ZaDb::DwgVersion version,
                                       ZaDb::MaintReleaseVer maint) override;
  /// Through `zadbEntGet` with no application (src/ZaDbIOModuleProxySlots.cpp).
  ZaSmartPtr<ZaResBuf> EntGet(const ZaDbObject* object) override;
  /// Through `turnToOriginalObject`.
  ZaResult TurnToOriginalObject(ZaDbObject* object, ZaDbFilerController* controller) override;
  /// The name the proxy data's class record keeps.
  ZaString ProxyOriginalClassName(const ZaDbObject* object) override;
  /// Adds the erase permission to the proxy data's class record.
  bool AllowProxyErase(ZaDbObject* object) override;
  /// TDUUPDATE as the summary information of a 2004 or 2010-and-later DWG
  /// file keeps it; the default date for other files (src/ZaDbIOModuleModTime.cpp).
  ZaDbDate GetModificationTimeFromStream(ZaStreamBuf* stream) override;
};

ZaRxModule* zarxCreateModuleObject_For_ZaDbIOModuleImpl(const ZaString& moduleName);

/// The controller for a stream, chosen by its first 24 bytes and opened on
/// it: "AC" and a version string select the DWG loader of the version (R12
/// and older, R13 to R2000 with their recovering loaders, 2004, 2007, 2010
/// and later); an unknown version string throws
/// ZaError(eInvalidFileVersion); the
/// sentinel "AutoCAD Binary DXF" (any case) the binary DXF reader, placed
/// after the 22-byte sentinel; anything else the text DXF reader. A
/// stream shorter than 24 bytes throws ZaError(eEndOfFile).
ZaSmartPtr<ZaDbFilerControllerImpl> zadbCreateInputController(ZaStreamBuf* stream, bool recover);

/// The preview a save stores with `db` (never null): the one it holds when
/// it holds one and keeps the original (`retainOriginalThumbnailBitmap`),
/// else one rendered at the host's thumbnail size, 8 bits per pixel on
/// white, by the host's thumbnail bitmap device (`gsBitmapDevice` with
/// flag 8), which replaces the BMP (and drops the PNG; the header becomes
/// 80 zero bytes). A host without such a device, or a device that yields
/// no "RasterImage", leaves the preview held as it is. A "RasterImage"
/// that is no raster image is ZaError_NotThatKindOfClass; without the
/// drawing context class, ZaError(eNotInitializedYet)
/// (src/ZaDbIOModuleThumbnail.cpp).
ZaThumbnailImage* zadbGetThumbnailImage(ZaDbDatabase* db);

/// Warning 875 to the system services when the drawing's code page has no
/// table to convert the 8-bit texts of files up to 2004.
void zadbWarnUnconvertibleCodePage(ZaDbDatabase* db);

/// How a drawing is read: `partial` opens an R13 or later DWG file
/// partially (each object read when first opened, the controller kept by
/// the drawing for that; a recovering read is never partial); `threads`
/// objects are made on that many threads (0: the host's count for
/// loading).
struct ZaDbReadOptions {
  bool partial = false;
  unsigned threads = 0;
};

/// Reads a drawing file into `db` and returns the controller that read it
/// (for a DXF file, a ZaDbDxfLoader with the layout read). Errors of the
/// detection and of the reader pass through. `password` opens a
/// password-protected drawing.
ZaSmartPtr<ZaDbFilerControllerImpl> zadbReadDrawing(ZaDbDatabase* db, ZaStreamBuf* stream, ZaAuditInfo* audit,
                                                    const ZaString& password = ZaString(),
                                                    const ZaDbReadOptions& options = {});

/// Writes `db` as text or binary DXF of `version`, with `contents` (the
/// layout of a DXF read: records and sections kept as read; empty for a
/// drawing not read from DXF); `precision` is the digits of reals in text
/// DXF (16 usual). The save's warnings (records left out) go to `warnings`
/// when given. DWG saves go through `zadbWriteDrawing`: the save type DWG
/// is ZaError(eInvalidInput) here.
/// `preview`, when given, is the THUMBNAILIMAGE section written (in place
/// of the one read, else after the objects); without one the section read
/// is written again.
void zadbWriteDxf(ZaDbDatabase* db, const ZaDbDxfContents& contents, ZaStreamBuf* stream, ZaDb::SaveType type,
                  ZaDb::DwgVersion version, int precision, std::vector<ZaString>* warnings = nullptr,
                  const ZaThumbnailImage* preview = nullptr);

/// Writes `db` into `stream`: `saveType` 0 (ZaDb::kDwg) as a DWG file of
/// `version` through `zadwgSaveAs` (R12 "AC1009", R13, R14, R2000, 2004,
/// 2007, 2010, 2013, 2018; any other version ZaError(eInvalidFileVersion)),
/// 1 as text DXF with `dxfPrecision` digits, 2 as binary DXF; another type
/// or a null stream is ZaError(eInvalidInput). The drawing's own saves
/// take the controller its read kept (`ZaDbIOModuleImpl::ReadFile`): the
/// records kept as read and, for DXF, the sections. The file is made in
/// memory and reaches the stream only when whole: a save that fails (an
/// object open for write: ZaError_WithId(eWasOpenForWrite)) writes
/// nothing and is noted by the drawing (`lastSaveFailed`). A save that
/// succeeds names the stream's file as the drawing's. Records the version
/// cannot hold (kept as read from a file of another version or format) are
/// left out, each with a warning naming its class and handle, given to the
/// drawing's host services (else the system services). Each save refreshes
/// the drawing's TDUUPDATE and the last-saved-by of its document
/// properties, warns the system services when a file of 2004 or older
/// cannot convert the drawing's code page, and tells the event source's
/// reactors that it began and then completed or was aborted; a reactor
/// that refuses the begin stops the save before anything is written.
/// With `savePreview` a DWG file after R12 or a DXF file after R14 holds
/// the drawing's preview (`zadbGetThumbnailImage`), as PNG in DWG files
/// from 2013 on and as BMP otherwise (converted through the raster
/// services; the drawing keeps the converted form); without it a DWG file
/// holds an empty preview (an incremental save keeps the file's) and a
/// DXF file the THUMBNAILIMAGE section it was read with.
void zadbWriteDrawing(ZaDbDatabase* db, ZaStreamBuf* stream, int saveType, ZaDb::DwgVersion version,
                      int dxfPrecision = 16, bool savePreview = false);

/// As `zadbWriteDrawing` into the file at `path`, made (or replaced) through
/// the system services only once the drawing is written whole: a save that
/// fails leaves no file under that name (nor changes one there).
/// ZaError(eCantOpenFile) when the file cannot be made.
void zadbWriteDrawingFile(ZaDbDatabase* db, const ZaString& path, int saveType, ZaDb::DwgVersion version,
                          int dxfPrecision = 16, bool savePreview = false);

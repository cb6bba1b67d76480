// The base of the drawing and DGN host application services: every host
// callback with its default, the progress-meter interface with the shared
// do-nothing meter, and the undo-controller interfaces.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaResult.h"

class ZaAuditInfo;
class ZaGsDevice;
class ZaStreamBuf;
class ZaTtfDescriptor;
class ZaFont;
class ZaRxIterator;

/// Reports the progress of a long operation. No data.
class ZaDbHostAppProgressMeter {
 public:
  virtual ~ZaDbHostAppProgressMeter() {}
  virtual void start(const ZaString& displayString = ZaString::kEmpty) = 0;
  virtual void stop() = 0;
  virtual void meterProgress() = 0;
  virtual void setLimit(int max) = 0;
};

/// The meter that does nothing; one static instance, `defProgressMeter`,
/// is handed to every caller of the base newProgressMeter.
class DefProgressMeter : public ZaDbHostAppProgressMeter {
 public:
  void start(const ZaString& = ZaString::kEmpty) override {}
  void stop() override {}
  void meterProgress() override {}
  void setLimit(int) override {}
};

/// The host's store of finished undo records; no class of the system
/// implements it, and the base services hand out none.
class ZaDbUndoController : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbUndoController);
  /// Keeps a copy of the first `size` bytes of `stream` (positioned at 0)
  /// with `blockingOption` as the newest record.
  virtual void pushRecord(ZaStreamBuf* stream, std::uint32_t size, std::uint32_t blockingOption) = 0;
  /// True while a record is kept.
  virtual bool hasRecords() const = 0;
  /// Writes the newest record into `stream` at its position, leaving the
  /// position after it, removes it and answers its blocking option.
  virtual std::uint32_t popRecord(ZaStreamBuf* stream) = 0;
  /// The kept records, newest first, each a ZaDbUndoControllerRecord.
  virtual ZaSmartPtr<ZaRxIterator> newRecordsIterator() = 0;
  /// Drops every kept record.
  virtual void clearRecords() = 0;
};

/// One record of an undo controller; no class of the system implements it.
class ZaDbUndoControllerRecord : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbUndoControllerRecord);
  /// The option kept with the record: 1 group begin, 2 group end, 3 mark.
  virtual std::uint32_t blockingOption() const = 0;
};

/// What a file is looked for as (passed through to the host).
enum FindFileHint {
  kDefault = 0,
  kFontFile = 1,
  kCompiledShapeFile = 2,
  kTrueTypeFontFile = 3,
  kEmbeddedImageFile = 4,
  kXRefDrawing = 5,
  kPatternFile = 6,
  kUnderlayFile = 9
};

/// The kind of font a font name stands for.
enum ZaTagFontType {
  kFontTypeUnknown = 0,
  kFontTypeShx = 1,
  kFontTypeTrueType = 2,
  kFontTypeShape = 3,
  kFontTypeBig = 4,
  kFontTypeRsc = 5
};
using ZaFontType = ZaTagFontType;

/// The interface through which the kernel asks its host for everything
/// host-dependent. Operations without a default are supplied by each host;
/// addRef and release are left to the deriving host class.
class ZaDbBaseHostAppServices : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseHostAppServices);

  virtual ZaString findFile(const ZaString& fileName, ZaRxObject* pDb = nullptr, FindFileHint hint = kDefault) = 0;
  /// The shared do-nothing meter.
  virtual ZaDbHostAppProgressMeter* newProgressMeter();
  virtual void releaseProgressMeter(ZaDbHostAppProgressMeter* meter);
  virtual const ZaString program() = 0;
  virtual const ZaString product() = 0;
  virtual const ZaString companyName() = 0;
  /// 3.
  virtual int prodcode();
  /// "26.04".
  virtual const ZaString releaseMajorMinorString();
  virtual int releaseMajorVersion();
  virtual int releaseMinorVersion();
  virtual const ZaString versionString();
  virtual void warning(const ZaString& message);
  /// Passed to the system services' warning; needs system services.
  virtual void warning(const char* warnVisGroup, const ZaString& message);
  virtual void warning(ZaResult warningOb);
  virtual void warning(const char* warnVisGroup, ZaResult warningOb);
  virtual ZaString getErrorDescription(unsigned int errorCode);
  /// The system services' message text; needs system services.
  virtual ZaString formatMessage(unsigned int errorCode, va_list* argList = nullptr);
  /// Null: the base supplies no undo.
  virtual ZaSmartPtr<ZaDbUndoController> newUndoController();
  virtual ZaSmartPtr<ZaStreamBuf> newUndoStream();
  virtual void auditPrintReport(ZaAuditInfo* auditInfo, const ZaString& line, int printDest);
  /// False without font services in the registry.
  virtual bool ttfFileNameByDescriptor(const ZaTtfDescriptor& description, ZaString& fileName);
  virtual ZaString getAlternateFontName() const = 0;
  virtual ZaString getFontMapFileName() const = 0;
  virtual ZaString getPreferableFont(const ZaString& fontName, ZaFontType fontType) = 0;
  virtual ZaString getSubstituteFont(const ZaString& fontName, ZaFontType fontType) = 0;
  /// Empty text.
  virtual ZaString getSubstituteFontByChar(const ZaFont& font, wchar_t ch, ZaRxObject* pDb);
  virtual bool getSystemFontFolders(ZaArray<ZaString>& folders);
  virtual void collectFilePathsInDirectory(ZaArray<ZaString>& paths, const ZaString& folder,
                                           const ZaString& pattern);
  /// "*unsupported*".
  virtual ZaString fileDialog(int flags, const ZaString& dialogCaption, const ZaString& defExt,
                              const ZaString& defFilename, const ZaString& filter);
  /// A bitmap device of the graphics module "VizAzarad.qxv"; null when it
  /// cannot be made (never throws ZaError).
  virtual ZaSmartPtr<ZaGsDevice> gsBitmapDevice(ZaRxObject* pViewObj = nullptr, ZaRxObject* pDb = nullptr,
                                                std::uint32_t flags = 0);
  virtual ZaString getTempPath();
  virtual int getMtMode() const;
  /// 1 unless the mode's bit is set in getMtMode and a thread pool exists.
  virtual int numThreads(int mtMode);
  virtual ZaResult brepBuilder(ZaRxObject*& builder, int brepType);
  /// eNullPtr without system services.
  virtual ZaResult getEnv(const ZaString& varName, ZaString& value);
  virtual ZaResult setEnv(const ZaString& varName, const ZaString& newValue);
  /// Empty without system services.
  virtual ZaString getAppUserName(int format);
};

/// The do-nothing meter shared by every caller.
extern DefProgressMeter defProgressMeter;

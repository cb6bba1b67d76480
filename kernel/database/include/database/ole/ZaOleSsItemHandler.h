// The OLE item handler that works on the bytes alone: it keeps a frame's
// compound document byte for byte, opens it with the structured-storage
// library to find the item's kind, names and picture, draws the picture as
// a raster image and builds new documents around raster images. It lives in
// the module "ZaOleSsItemHandler", which takes over the handler class's
// constructor while it is loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/ole/ZaOleItemHandler.h"
#include "database/storage/ZaStructuredStorage.h"
#include "runtime/base/ZaMutex.h"
#include "runtime/rx/RxDynamicLinker.h"

class ZaGiConveyorGeometry;
class ZaGiConveyorContext;
class ZaRxDictionary;

using ZaOleSsBytes = std::vector<std::uint8_t>;

/// The \1CompObj stream: the object's class, user type, clipboard format
/// and program id. Holds the Paintbrush layout until a stream is read.
///
///   01 00 FE FF 03 0A 00 00 FF FF FF FF | class id (16) | 07 00 00 00 "PBrush\0"
///   | 07 00 00 00 "PBrush\0" | 07 00 00 00 "PBrush\0" | F4 39 B2 71 | 12 zeros
struct ZaOleSsCompObj {
  virtual ~ZaOleSsCompObj() = default;
  std::uint8_t header[12] = {0x01, 0x00, 0xFE, 0xFF, 0x03, 0x0A, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
  std::uint8_t classId[16] = {0x0A, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  std::string userType = "PBrush";
  std::uint32_t clipboardMarker = 7, clipboardFormat = 0;
  std::string clipboardName = "PBrush", progId = "PBrush";
  std::uint8_t trailer[16] = {0xF4, 0x39, 0xB2, 0x71};
  /// Throws ZaError(eEndOfFile) when the bytes end inside a field.
  void read(const ZaOleSsBytes& bytes);
  ZaOleSsBytes write() const;
};

/// The link paths found in a \1Ole stream, with a kind code per moniker.
struct ZaOleSsOlePaths {
  virtual ~ZaOleSsOlePaths() = default;
  std::uint8_t header[16] = {};
  std::vector<ZaString> paths;
  std::vector<std::uint32_t> kinds;
  /// Scans the stream's bytes for the names its monikers carry. Throws
  /// ZaError_InvalidIndex for a name met before any moniker.
  void inFileds(const ZaOleSsBytes& bytes);
};

/// The \1Ole10Native stream: a package's header and file, or the plain
/// native data of the object.
struct ZaOleSsNative {
  virtual ~ZaOleSsNative() = default;
  bool notPackage = true;
  std::uint16_t packageWord = 0;
  std::string label, fileName, tempPath;
  std::uint32_t packageDword = 0, tempPathLength = 0;
  ZaOleSsBytes data;
  std::uint32_t trailerLength = 10;
  std::uint8_t trailer[10] = {};
  /// Throws ZaError(eEndOfFile) when the bytes end inside a field.
  void read(const ZaOleSsBytes& bytes);
};

/// The \1Ole stream as a new document carries it: version 0x02000001 and
/// 16 zero bytes.
struct ZaOleSsOle {
  virtual ~ZaOleSsOle() = default;
  std::uint8_t bytes[20] = {0x01, 0x00, 0x00, 0x02};
};

/// The handler. Its picture comes from the document when it is set
/// (`setCompoundDocument`) or from `embedRaster`.
class ZaOleSsItemHandlerImpl : public ZaOleItemHandlerBase {
 public:
  ZA_DECLARE_MEMBERS(ZaOleSsItemHandlerImpl);
  ZaOleSsItemHandlerImpl();
  ~ZaOleSsItemHandlerImpl() override;

  void draw(ZaGiCommonDraw& drawObj, void* hdc, const ZaGsDCRect& screenRect) const override;
  std::uint32_t getCompoundDocumentDataSize() const override { return std::uint32_t(m_compoundDocument.size()); }
  void getCompoundDocument(ZaStreamBuf* stream) const override;
  /// Keeps the bytes and analyses them; the stream's errors and those of the
  /// analysis (a stream of the document shorter than its own lengths: eEndOfFile)
  /// reach the caller, the bytes being kept.
  void setCompoundDocument(std::uint32_t size, ZaStreamBuf* stream) override;
  std::int32_t type() const override { return m_itemType; }
  DvAspect drawAspect() const override { return ZaOleItemHandlerBase::drawAspect(); }
  ZaString linkName() const override { return m_linkName; }
  ZaString linkPath() const override { return m_linkPath; }
  ZaString userType() const override { return m_userType; }
  /// Always true for a non-null image, also when no document could be built.
  bool embedRaster(ZaGiRasterImage* image, ZaRxObject* object) override;
  ZaSmartPtr<ZaGiRasterImage> getRaster(bool) const override { return m_rasterImage; }
  bool getImageData(ZaBinaryData& data, ZaString* extension) const override;

  /// Draws the picture as a raster image spanning `u` and `v` from `origin`;
  /// nothing without a picture or with a zero-length side. Always true.
  bool draw(ZaGiConveyorGeometry* geometry, ZaGiConveyorContext* context, ZaGiRegenType regenType, const ZaGePoint3d& origin, const ZaGeVector3d& u,
            const ZaGeVector3d& v, const ZaGsDCRect& rect, bool flag) const;

  /// The bytes of a metafile picture found in the document.
  const ZaOleSsBytes& imageBytes() const { return m_imageData; }

 private:
  friend struct ZaOleSsAnalysis;
  ZaOleSsBytes m_compoundDocument;
  ZaSmartPtr<ZaGiRasterImage> m_rasterImage;
  ZaOleSsBytes m_imageData;
  std::int32_t m_itemType = kUnknown;
  ZaString m_userType, m_linkPath, m_linkName;
};

/// Draws an item handler into a conveyor: the extension the PDF export asks
/// a self-drawing object for.
class ZaGiSelfGiDrawablePEImpl : public ZaGiSelfGiDrawablePE {
 public:
  ZA_DECLARE_MEMBERS(ZaGiSelfGiDrawablePEImpl);
  void draw(ZaRxObject* object, ZaGiConveyorGeometry* geometry, ZaGiConveyorContext* context, ZaGiRegenType regenType, const ZaGePoint3d& origin,
            const ZaGeVector3d& u, const ZaGeVector3d& v, const ZaGsDCRect& rect, bool flag) const override;
};

/// The module: while it runs, every handler made through the class of
/// `ZaOleItemHandler` is a `ZaOleSsItemHandlerImpl`.
class ZaOleSsItemHandlerModuleImpl : public ZaRxModule {
 public:
  /// Throws ZaError(eExtendedError) when its classes are registered already.
  void initApp() override;
  void uninitApp() override;
  /// The running module or null.
  static ZaOleSsItemHandlerModuleImpl* instance();
  /// The module's mutex for clients; throws ZaError(eNullPtr) when the
  /// module is not running.
  static ZaMutex& globalOleInitMutex();
  /// The module properties ("WmfSkipGetRaster"); null while not running.
  static ZaRxDictionary* properties();
  void internalLockModule() { addRef(); }
  void internalUnlockModule() { release(); }

 private:
  ZaPseudoConstructor m_savedConstructor = nullptr;
  ZaMutex* m_oleInitMutex = nullptr;
  ZaRxModulePtr m_classModule;
};

/// The module's entry function (static module map name "ZaOleSsItemHandler").
ZaRxModule* zarxCreateModuleObject_For_ZaOleSsItemHandlerModuleImpl(const ZaString& moduleName);

/// A complete compound document of an embedded Paintbrush picture of
/// `image` (\1CompObj, \1Ole10Native holding a BMP file, \1Ole); empty for
/// a null image, without raster services or when the library fails. Throws
/// ZaError_NotThatKindOfClass for a raster module of another kind.
ZaOleSsBytes createCompoundDocument(const ZaGiRasterImage* image);
/// The raster services module "RxRasterServices", loaded silently and held
/// by `module`; null when it does not load. Throws
/// ZaError_NotThatKindOfClass for a module of another kind.
ZaRxRasterServices* zaOleSsRasterServices(ZaRxModulePtr& module);
/// True for more than 4 bytes that begin with 01 00 09 00.
bool isWmfByContent(const ZaOleSsBytes& data);
/// ".bmp", ".gif", ".tif", ".png", ".jpg", ".emf", ".wmf" or ".unknown" by
/// the first bytes; empty for no bytes.
ZaString getExtByContent(const ZaOleSsBytes& data);
/// The bytes of an open stream from `skip` to its end (empty when it holds
/// no more); closes the stream when `close` is set.
ZaOleSsBytes readStorageStream(SsrwStream*& stream, std::uint32_t skip, bool close);

/// An input source of the structured-storage library over a stream that
/// stays the caller's; the record is malloc'ed, freed by the library when
/// it closes a document opened over it.
SsrwInputSource* zaOleSsStreamSource(ZaStreamBuf* stream);
std::size_t ZaSSRWIS_Read(void* buffer, std::size_t size, std::size_t count, SsrwInputSource* source);
std::size_t ZaSSRWIS_Write(const void* buffer, std::size_t size, std::size_t count, SsrwInputSource* source);
int ZaSSRWIS_Close(SsrwInputSource* source);
int ZaSSRWIS_Seek(SsrwInputSource* source, std::int64_t offset, int whence);
std::int64_t ZaSSRWIS_Tell(SsrwInputSource* source);
int ZaSSRWIS_Truncate(SsrwInputSource* source, std::int64_t length);

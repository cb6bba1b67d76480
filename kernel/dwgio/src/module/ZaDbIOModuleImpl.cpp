// The I/O module: class registration, format detection and the read and
// write entries.
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/proxy/ZaGiProxyGraphicsRecorder.h"

#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaDbProxyEntityData.h"
#include "dwgio/proxy/ZaDbProxyExt.h"
#include "dwgio/proxy/ZaDbProxyGraphicsPE.h"
#include "dwgio/proxy/ZaProxyConversion.h"
#include "dwgio/proxy/ZaDbProxyWrappers.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "dwgio/dxf/ZaDbResBufFiler.h"

#include <cstring>
#include <iterator>
#include <set>
#include <tuple>
#include <string>
#include <optional>
#include <strings.h>

#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbStub.h"
#include "database/root/ZaHandleTree.h"
#include "database/database/ZaDbDatabaseConvert.h"
#include "database/filing/ZaDbDwgVersion.h"
#include "dwgio/dwg/ZaDbDxfBlockNames.h"
#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/dxf/ZaDbDxfStandIn.h"
#include "dwgio/dxf/ZaDbDxfWriter.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/annotation/ZaDbScale.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/database/ZaDbUndoRecordingOff.h"
#include "database/filing/ZaDbMTLoading.h"
#include "dwgio/roundtrip/ZaDbHeaderRoundTrip.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"
#include "dwgio/dwg/ZaDwgRecover.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/r12/ZaDwgR12Loader.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaRxEvent.h"
#include "dwgio/datastorage/ZaDsRecordsSet.h"
#include "dwgio/datastorage/ZaDsObjects.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaStreamBuf.h"

ZA_DEFINE_STATIC_MODULE_ENTRY(ZaDbIOModuleImpl)
namespace zadbio_module {

/// The text filer of layer-state files; it keeps its controller alive.
class LayerStateFiler : public ZaDbAsciiDxfFilerImpl {
 public:
  explicit LayerStateFiler(ZaDbFilerControllerImpl* controller) : m_owned(controller) { setController(controller); }
  ZaDb::FilerType filerType() const override { return ZaDb::FilerType(-1); }
  ZaDbObjectId rdObjectId() override { return ZaDbObjectId(); }
  void wrObjectId(int, const ZaDbObjectId&) override {}
  bool atEOF() override { return m_owned->stream()->isEof() || ZaDbAsciiDxfFilerImpl::atEOF(); }

 private:
  ZaSmartPtr<ZaDbFilerControllerImpl> m_owned;
};

ZaSmartPtr<ZaDbDxfFiler> layerStateFiler(ZaDbFilerControllerImpl* controller, ZaDbDatabase* db,
                                         ZaStreamBuf* stream, bool write) {
  controller->setDwgVer(ZaDb::kDHL_1800, ZaDb::MaintReleaseVer(0));
  // The filers carry names only: no load or save of the drawing runs.
  controller->setDatabase(db);
  if (write)
    controller->openW(stream);
  else
    controller->openR(stream);
  return ZaSmartPtr<ZaDbDxfFiler>(ZaRxObjectImpl<LayerStateFiler>::createObject(controller).get());
}

struct IOClassEntry {
  void (*init)();
  void (*uninit)();
};

template <class C>
constexpr IOClassEntry ioEntry() {
  return {[] { C::rxInit(); }, [] { C::rxUninit(); }};
}

// Registration order; removal runs backwards.
constexpr IOClassEntry kIOClasses[] = {
    ioEntry<ZaDbDxfStandIn>(), ioEntry<ZaDbDxfEntityStandIn>(), ioEntry<ZaDbFilerController>(),
    ioEntry<ZaDbFilerControllerImpl>(), ioEntry<ZaObjLoadResolver>(), ioEntry<ZaObjMTLoadResolver>(),
    ioEntry<ZaApcAtom>(),
    ioEntry<ZaDwgStream>(),             ioEntry<ZaDbDxfLoader>(),           ioEntry<ZaDbDxfWriter>(),
    ioEntry<ZaDbCommonDxfFilerImpl>(),  ioEntry<ZaDbBinaryDxfFilerImpl>(),  ioEntry<ZaDbAsciiDxfFilerImpl>(),
    ioEntry<ZaDwgFileStream>(),         ioEntry<ZaDwgFileLoader>(),         ioEntry<ZaDbDwgStandIn>(),
    ioEntry<ZaDbProxyObject>(),         ioEntry<ZaDbProxyEntity>(),         ioEntry<ZaProxyClass>(),
    ioEntry<ZaDbProxyWrapperClasses>(), ioEntry<ZaDbProxyEntityData>(),
    ioEntry<ZaDbEntityWithGrDataRegistration>(),
    ioEntry<ZaDbProxyExtRegistration>(),
    ioEntry<ZaDwgR18FileLoader>(), ioEntry<ZaDwgR24FileLoader>(), ioEntry<ZaDwgR21FileLoader>(),
    ioEntry<ZaDwgR12Loader>(),          ioEntry<ZaDwgR12Recover>(),
    ioEntry<ZaBagFiler>(),
    ioEntry<ZaDwgRecover>(),
    ioEntry<ZaDbHeaderRoundTripRegistration>(),
    ioEntry<ZaDsClassesRegistration>(),
};

template <class Loader>
ZaSmartPtr<ZaDbFilerControllerImpl> dwgLoaderFor(ZaDb::DwgVersion version) {
  ZaSmartPtr<Loader> loader = ZaRxObjectImpl<Loader>::createObject();
  loader->setDwgVer(version, ZaDb::MaintReleaseVer(0));
  return ZaSmartPtr<ZaDbFilerControllerImpl>(loader.get());
}

/// The loader of a DWG version: codes up to 16 the R12 loaders, 17 to 23
/// the R13 to R2000 loaders (recovering reads their recovering loader), 24
/// and 25 the 2004 loader, 26 and 27 the 2007 loader, the later codes the
/// loader of 2010 and later files; the paged loaders recover by themselves
/// when the read gives them an audit report.
ZaSmartPtr<ZaDbFilerControllerImpl> dwgController(const char* versionText, bool recover) {
  ZaDb::DwgVersion version = ZaDb::DwgVersionFromStr(versionText);
  if (version == ZaDb::kDHL_Unknown || version > ZaDb::kDHL_1032) throw ZaError(eInvalidFileVersion);
  if (version <= ZaDb::kDHL_1009)
    return recover ? dwgLoaderFor<ZaDwgR12Recover>(version) : dwgLoaderFor<ZaDwgR12Loader>(version);
  if (version <= ZaDb::kDHL_1015)
    return recover ? dwgLoaderFor<ZaDwgRecover>(version) : dwgLoaderFor<ZaDwgFileLoader>(version);
  if (version <= ZaDb::kDHL_1800) return dwgLoaderFor<ZaDwgR18FileLoader>(version);
  if (version <= ZaDb::kDHL_1021) return dwgLoaderFor<ZaDwgR21FileLoader>(version);
  return dwgLoaderFor<ZaDwgR24FileLoader>(version);
}

ZaSmartPtr<ZaDbFilerControllerImpl> dxfController(ZaStreamBuf* stream, const std::uint8_t* head) {
  ZaSmartPtr<ZaDbDxfLoader> loader = ZaRxObjectImpl<ZaDbDxfLoader>::createObject();
  if (::strncasecmp(reinterpret_cast<const char*>(head), ZaDbFileLiterals::Dxf::kBinarySentinel, 18) == 0) {
    ZaSmartPtr<ZaDbBinaryDxfFilerImpl> filer = ZaRxObjectImpl<ZaDbBinaryDxfFilerImpl>::createObject();
    // A two-byte group code 0 starts the items, or a one-byte 0 and "SECTION".
    filer->setGroupCodeWidth(head[22] == 0 && head[23] == 0 ? 2 : 1);
    loader->setFiler(filer.get());
    stream->seek(ZaDbBinaryDxfFilerImpl::kSentinelLength, ZaDb::kSeekFromStart);
  } else {
    loader->setFiler(ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject().get());
  }
  return ZaSmartPtr<ZaDbFilerControllerImpl>(loader.get());
}

/// Records kept as read from a DWG file that no walk of the DXF writer
/// reached, each noted once (unless the writer noted it already).
void noteUnwrittenRecords(ZaDbDatabase* db, const ZaDbDxfWriter& writer, std::vector<ZaString>& warnings) {
  std::set<const ZaDbStub*> written;
  for (const ZaDbDxfWriter::WrittenSection& section : writer.written())
    for (const ZaDbObjectId& id : section.records) written.insert(static_cast<const ZaDbStub*>(id));
  std::set<std::wstring> noted;
  for (const ZaString& text : warnings) {
    const std::wstring w(text.c_str());
    noted.insert(w.substr(w.rfind(L' ') + 1));
  }
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaDbStub* stub = it.getCurrentObjectId();
    auto* standIn = dynamic_cast<ZaDbDwgStandIn*>(stub ? stub->getObject() : nullptr);
    if (!standIn || ZaDbObjectId(stub).isErased() || written.count(stub)) continue;
    const ZaString hex = ZaString().format(L"%llX", static_cast<unsigned long long>(stub->handle()));
    if (noted.count(hex.c_str())) continue;
    warnings.push_back(ZaString(L"Record left out of the save: ") + standIn->className() + L" " + hex);
  }
}

/// The dimension block recompute, when the host asks for recomputed
/// dimension blocks. Loaded silently: a host built without the module
/// reads its drawings with the blocks they store.
void loadDimRecompute(ZaDbDatabase* db) {
  auto* host = dynamic_cast<ZaDbHostAppServices*>(db ? db->appServices() : nullptr);
  if (!host || !ZaDbDimStyleTableRecord::desc() || !host->getRecomputeDimBlocksRequired()) return;
  if (ZaRxDynamicLinker* linker = zarxDynamicLinker()) linker->loadApp(ZaDbFileLiterals::kRecomputeDimBlockModuleName, true);
}

/// The host's progress meter of one read, handed back when the read ends.
class ReadMeter {
 public:
  explicit ReadMeter(ZaDbDatabase* db)
      : m_host(db ? db->appServices() : nullptr), m_meter(m_host ? m_host->newProgressMeter() : nullptr) {}
  ~ReadMeter() {
    if (m_meter) m_host->releaseProgressMeter(m_meter);
  }
  ReadMeter(const ReadMeter&) = delete;
  ReadMeter& operator=(const ReadMeter&) = delete;
  ZaDbHostAppProgressMeter* get() const { return m_meter; }

 private:
  ZaDbBaseHostAppServices* m_host;
  ZaDbHostAppProgressMeter* m_meter;
};

/// startDbLoading; a drawing whose load could not start lets the
/// controller go again.
void startLoading(ZaDbFilerControllerImpl& controller, ZaDbDatabase* db, ZaDbHostAppProgressMeter* meter) {
  try {
    controller.startDbLoading(db, meter);
  } catch (...) {
    ZaDbDatabaseImpl* impl = db ? ZaDbDatabaseImpl::getImpl(db) : nullptr;
    if (impl && impl->filerController() == &controller) impl->setFilerController(nullptr);
    throw;
  }
}

/// One completion step; one that fails (the multileader styles of R13 and
/// R14 files, keyed in upper case) leaves the drawing as the read left it.
void completeOne(ZaDbDatabase* db, void (*verify)(ZaDbDatabase*)) {
  try {
    verify(db);
  } catch (const ZaError&) {
    // A finished read is not undone for a default object it cannot add.
  }
}

void verifyMLeaderStyle(ZaDbDatabase* db) { zadbVerifyDefMLeaderStyle(db); }

/// The default objects a read drawing lacks: the materials and visual
/// styles, and the table and multileader styles unless the drawing uses
/// the core only; each where its class is registered.
void completeDefaultObjects(ZaDbDatabase* db) {
  const ZaDbObjectId nod = db->getNamedObjectsDictionaryId();
  if (nod.isNull() || !ZaDbDictionary::cast(nod.openObject(ZaDb::kForRead).get())) return;
  ZaDbUndoRecordingOff undoOff(db);
  if (ZaDbMaterial::desc()) completeOne(db, zadbVerifyDefMaterials);
  if (ZaDbVisualStyle::desc()) completeOne(db, zadbVerifyDefVisualStyles);
  if (db->usingCoreOnly()) return;
  if (ZaDbTableStyle::desc()) completeOne(db, zadbVerifyDefTableStyle);
  if (ZaDbMLeaderStyle::desc()) completeOne(db, verifyMLeaderStyle);
}

/// Gives the drawing the controller of its read (with the read's recovery
/// information) while it lives, then the one it had.
class ReadControllerScope {
 public:
  ReadControllerScope(ZaDbDatabase* db, ZaRxObject* controller)
      : m_impl(ZaDbDatabaseImpl::getImpl(db)), m_before(m_impl->filerController()) {
    m_impl->setFilerController(controller);
  }
  ~ReadControllerScope() { m_impl->setFilerController(m_before.get()); }
  ReadControllerScope(const ReadControllerScope&) = delete;
  ReadControllerScope& operator=(const ReadControllerScope&) = delete;

 private:
  ZaDbDatabaseImpl* m_impl;
  ZaRxObjectPtr m_before;
};

/// The run-time annotation scales filled from the drawing's scale list
/// (an erased one forgotten) while the read's recovery information is the
/// drawing's: entries that stay proxies go then, and make a read without
/// recovery fail with eDwgNeedsRecovery. A drawing without a scale list
/// gets none here (the objects a file holds are saved as they are); any
/// other failure leaves the read as it is.
void loadScaleList(ZaDbDatabase* db, ZaDbFilerControllerImpl& controller) {
  const ZaDbObjectId nod = db->getNamedObjectsDictionaryId();
  if (!ZaDbScale::desc() || nod.isNull() || !ZaDbDictionary::cast(nod.openObject(ZaDb::kForRead).get())) return;
  ZaDbObjectId& list = ZaDbDatabaseImpl::getImpl(db)->dbIds().scaleListDict;
  if (!list.isNull() && list.isErased()) list = ZaDbObjectId();
  ReadControllerScope scope(db, &controller);
  try {
    zadbInitializeRuntimeAnnotationCollection(db->getScaleListDictionaryId(false));
  } catch (const ZaError& e) {
    if (e.code() == eDwgNeedsRecovery) throw;
  }
}

/// `given` (the records of the file a DXF save writes back) with the
/// thumbnails the drawing holds now (its layouts' previews, added by the
/// save) in place of those of the same handles; none when that changes
/// nothing, so that an unchanged drawing writes its records as read.
std::optional<std::vector<ZaDs::StoredRecord>> withHeldThumbnails(const std::vector<ZaDs::StoredRecord>& given,
                                                                  const std::vector<ZaDs::StoredRecord>& held) {
  std::set<std::uint64_t> handles;
  for (const ZaDs::StoredRecord& r : held)
    if (r.type == ZaDs::kThumbnailRecord) handles.insert(r.handle);
  std::vector<ZaDs::StoredRecord> merged = given;
  std::erase_if(merged, [&](const ZaDs::StoredRecord& r) { return r.type == ZaDs::kThumbnailRecord && handles.count(r.handle); });
  for (const ZaDs::StoredRecord& r : held)
    if (r.type == ZaDs::kThumbnailRecord) merged.push_back(r);
  using Fact = std::tuple<int, std::uint64_t, std::vector<std::uint8_t>>;
  const auto facts = [](const std::vector<ZaDs::StoredRecord>& records) {
    std::multiset<Fact> out;
    for (const ZaDs::StoredRecord& r : records) out.emplace(int(r.type), r.handle, r.data);
    return out;
  };
  if (facts(merged) == facts(given)) return std::nullopt;
  return merged;
}

}  // namespace zadbio_module

using namespace zadbio_module;

void ZaDbIOModuleImpl::initApp() {
  std::size_t done = 0;
  try {
    for (; done < std::size(kIOClasses); ++done) kIOClasses[done].init();
  } catch (...) {
    while (done-- > 0) kIOClasses[done].uninit();
    throw;
  }
}

void ZaDbIOModuleImpl::uninitApp() {
  for (auto c = std::rbegin(kIOClasses); c != std::rend(kIOClasses); ++c) c->uninit();
}

ZaSmartPtr<ZaDbFilerController> ZaDbIOModuleImpl::CreateInputController(ZaStreamBuf* stream, bool recover) {
  return ZaSmartPtr<ZaDbFilerController>(zadbCreateInputController(stream, recover).get());
}

ZaSmartPtr<ZaDbDxfFiler> ZaDbIOModuleImpl::createMlineStyleFiler() {
  return ZaSmartPtr<ZaDbDxfFiler>(ZaRxObjectImpl<ZaDbMlnDxfFilerImpl>::createObject().get());
}

ZaSmartPtr<ZaDbDxfFiler> ZaDbIOModuleImpl::createLSFileReadFiler(ZaDbDatabase* db, ZaStreamBuf* stream) {
  return layerStateFiler(ZaRxObjectImpl<ZaDbDxfLoader>::createObject().get(), db, stream, false);
}

ZaSmartPtr<ZaDbDxfFiler> ZaDbIOModuleImpl::createLSFileWriteFiler(ZaDbDatabase* db, ZaStreamBuf* stream) {
  return layerStateFiler(ZaRxObjectImpl<ZaDbDxfWriter>::createObject().get(), db, stream, true);
}

void ZaDbIOModuleImpl::ReadFile(ZaDbDatabase* db, ZaStreamBuf* stream, bool partialLoad, ZaAuditInfo* audit,
                                const ZaString& password, bool) {
  ZaDbReadOptions options;
  options.partial = partialLoad;
  ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbReadDrawing(db, stream, audit, password, options);
  if (ZaSmartPtr<ZaRxEventImpl> events = zaDbEventSource()) events->fire_initialDwgFileOpenComplete(db);
  // The read keeps what it needs in memory: the stream is let go, and the
  // caller's audit report, which may go before the drawing.
  controller->openR(nullptr);
  controller->setAuditInfo(nullptr);
  ZaDbDatabaseImpl::getImpl(db)->setFilerController(controller.get());
}

void ZaDbIOModuleImpl::CreateGrData(const ZaDbEntity* entity, ZaBinaryData& data, ZaDb::DwgVersion version) {
  std::vector<std::uint8_t> bytes;
  zadbCreateGrData(entity, bytes, version);
  data.resize(ZaBinaryData::size_type(bytes.size()));
  if (!bytes.empty()) std::memcpy(data.asArrayPtr(), bytes.data(), bytes.size());
}

ZaSmartPtr<ZaDbEntity> ZaDbIOModuleImpl::EntityToProxy(const ZaDbEntity* entity, ZaDb::DwgVersion version,
                                                       ZaDb::MaintReleaseVer maint) {
  return ZaSmartPtr<ZaDbEntity>(zaEntityToProxy(entity, version, maint).get());
}

ZaSmartPtr<ZaDbObject> ZaDbIOModuleImpl::ObjectToProxy(const ZaDbObject* object, ZaDb::DwgVersion version,
                                                       ZaDb::MaintReleaseVer maint) {
  return ZaSmartPtr<ZaDbObject>(zafcObjectToProxy(object, version, maint).get());
}

ZaSmartPtr<ZaDbFilerControllerImpl> zadbCreateInputController(ZaStreamBuf* stream, bool recover) {
  if (!stream) throw ZaError(eNullObjectPointer);
  std::uint8_t head[25] = {};
  stream->seek(0, ZaDb::kSeekFromStart);
  if (stream->length() < 24) throw ZaError(eEndOfFile);
  stream->getBytes(head, 24);
  stream->seek(0, ZaDb::kSeekFromStart);
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;
  if (head[0] == 'A' && head[1] == 'C') {
    char version[7] = {};
    for (int i = 0; i < 6; ++i) version[i] = char(head[i]);
    controller = dwgController(version, recover);
  } else {
    controller = dxfController(stream, head);
  }
  if (!controller.get()) throw ZaError(eUnknownFileType);
  controller->openR(stream);
  return controller;
}

ZaSmartPtr<ZaDbFilerControllerImpl> zadbReadDrawing(ZaDbDatabase* db, ZaStreamBuf* stream, ZaAuditInfo* audit,
                                                    const ZaString& password, const ZaDbReadOptions& options) {
  zadbio_module::loadDimRecompute(db);
  zadbio_module::ReadMeter meter(db);
  ZaDbDatabaseImpl::getImpl(db)->setUseDsDecomposedData(false);
  ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbCreateInputController(stream, audit != nullptr);
  controller->setAuditInfo(audit);
  controller->setPassword(password);
  if (auto* loader = dynamic_cast<ZaDwgFileLoader*>(controller.get())) {
    loader->setPartiallyOpened(options.partial && !audit);
    loader->setLoadThreads(options.threads);
  }
  ZaSmartPtr<ZaRxEventImpl> events = zaDbEventSource();
  if (events && !dynamic_cast<ZaDbDxfLoader*>(controller.get())) events->fire_dwgFileOpened(db, stream->fileName());
  // The loaders convert the drawing themselves (zadbConvertAfterLoad).
  zadbio_module::startLoading(*controller, db, meter.get());
  controller->closeInput();
  zadbio_module::completeDefaultObjects(db);
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  const ZaDb::DwgVersion version = db->originalFileVersion(&maint);
  InitVarsSpecifics(db, version, maint, false);
  // Files up to the first 2007 form hold 8-bit texts.
  if (db->originalFileVersion() <= ZaDb::kDHL_2100a) zadbWarnUnconvertibleCodePage(db);
  zadbio_module::loadScaleList(db, *controller);
  // A data-storage section that cannot be read ends the read, unless it
  // recovers.
  ZaDs::keepRecordsOfRead(db, *controller);
  ZaDs::composeLayoutPreviews(db);
  return controller;
}

void zadbWriteDxf(ZaDbDatabase* db, const ZaDbDxfContents& contents, ZaStreamBuf* stream, ZaDb::SaveType type,
                  ZaDb::DwgVersion version, int precision, std::vector<ZaString>* warnings,
                  const ZaThumbnailImage* preview) {
  if (type == ZaDb::kDwg) throw ZaError(eInvalidInput);
  zadbReadObjectsLeftOnDisk(db);
  ZaSmartPtr<ZaDbDxfWriter> writer = ZaRxObjectImpl<ZaDbDxfWriter>::createObject();
  ZaSmartPtr<ZaDbCommonDxfFilerImpl> filer;
  if (type == ZaDb::kDxb) {
    filer = ZaRxObjectImpl<ZaDbBinaryDxfFilerImpl>::createObject().get();
    stream->putBytes(ZaDbBinaryDxfFilerImpl::sentinel(), ZaDbBinaryDxfFilerImpl::kSentinelLength);
  } else {
    filer = ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject().get();
    filer->setPrecision(precision);
  }
  // The maintenance release of the file read is kept when its version is
  // written again.
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  if (db->originalFileVersion(&maint) != version) maint = ZaDb::MaintReleaseVer(0);
  writer->setDwgVer(version, maint);
  // Numbered before the conversion, whose undo would give the old names back.
  zadbDxfNumberAnonymousBlocks(db);
  ZaDs::SaveRecordsScope records(db);
  ZaDbDatabaseImpl::getImpl(db)->setUseDsDecomposedData(false);
  ZaDbSaveConversion conversion(db, version, type);
  ZaDs::DecomposeScope decomposed(db, version);
  writer->openW(stream, const_cast<ZaThumbnailImage*>(preview));
  writer->startDbSaving(db);
  writer->setFiler(filer.get());
  // A drawing read from DWG holds its data storage itself.
  std::optional<ZaDbDxfContents> withRecords;
  if (contents.dataStorage.empty() && ZaDs::keptRecordCount(db) != 0) {
    withRecords.emplace(contents);
    try {
      withRecords->dataStorage = ZaDs::liveRecords(db);
    } catch (const ZaError&) {
      writer->warning(L"Data storage of the drawing read left out of the save: it cannot be read");
    }
  } else if (!contents.dataStorage.empty()) {
    // A preview changed since the read is written, not the file's.
    std::optional<std::vector<ZaDs::StoredRecord>> merged;
    try {
      merged = withHeldThumbnails(contents.dataStorage, ZaDs::liveRecords(db));
    } catch (const ZaError&) {
      // The drawing's records cannot be read: the file's are written.
    }
    if (merged) withRecords.emplace(contents).dataStorage = std::move(*merged);
  }
  writer->writeDatabase(withRecords ? *withRecords : contents);
  writer->setFiler(nullptr);
  if (!warnings) return;
  *warnings = writer->warnings();
  zadbio_module::noteUnwrittenRecords(db, *writer, *warnings);
}

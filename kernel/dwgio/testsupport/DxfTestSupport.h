// Helpers of the DXF tests: the runtime with the classes a read needs, a
// reader over bytes in memory and a writer into memory.
#pragma once

#include <map>
#include <sstream>
#include <string>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filedeps/ZaFileDependency.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/database/ZaDbSummaryInfo.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/dxf/ZaDbDxfStandIn.h"
#include "dwgio/dxf/ZaDbDxfWriter.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/datastorage/ZaDsObjects.h"
#include "database/object/ZaDbObjectReactor.h"
#include "dwgio/dxf/ZaDxfDump.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "database/object/ZaResBuf.h"

struct DxfRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<ZaDbDatabaseReactor> dbReactor;
  ScopedRxClass<ZaFileDependencyInfo> fileDependency;
  ScopedRxClass<ZaFileDependencyManager> fileDependencyManager;
  ScopedRxClass<ZaDbObjectReactor> reactor;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbDxfStandIn> standIn;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDictionaryWithDefault> dictionaryWithDefault;
  ScopedRxClass<ZaDbPlaceHolder> placeHolder;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDs::Object> dsObject;
  ScopedRxClass<ZaDs::Record> dsRecord;
  ScopedRxClass<ZaDs::Schema> dsSchema;
  ScopedRxClass<ZaDbDatabaseSummaryInfo> summaryInfo;
  ScopedRxClass<ZaDbFilerController> baseController;
  ScopedRxClass<ZaDbFilerControllerImpl> controller;
  ScopedRxClass<ZaDbDxfLoader> loader;
  ScopedRxClass<ZaDbDxfWriter> writer;
  ScopedRxClass<ZaDbCommonDxfFilerImpl> common;
  ScopedRxClass<ZaDbAsciiDxfFilerImpl> ascii;
  ScopedRxClass<ZaDbBinaryDxfFilerImpl> binary;
  ScopedRxClass<ZaDbEntity> entity;
  ScopedRxClass<ZaDbDxfEntityStandIn> entityStandIn;
  ScopedRxClass<ZaDbObjectIterator> iterator;
  ScopedRxClass<ZaDbSequenceEnd> seqEnd;
  ScopedRxClass<ZaDbBlockReference> blockRef;
  ScopedRxClass<ZaDbSymbolTable> table;
  ScopedRxClass<ZaDbSymbolTableRecord> symbolRecord;
  ScopedRxClass<ZaDbSymbolTableIterator> tableIterator;
  ScopedRxClass<ZaDbBlockTableRecord> blockRecord;
  ScopedRxClass<ZaDbLayerTableRecord> layer;
  ScopedRxClass<ZaDbLinetypeTableRecord> linetype;
  ScopedRxClass<ZaDbTextStyleTableRecord> textStyle;
  ScopedRxClass<ZaDbRegAppTableRecord> regApp;
  ScopedRxClass<ZaDbAbstractViewTableRecord> abstractView;
  ScopedRxClass<ZaDbViewportTableRecord> viewport;
  ScopedRxClass<ZaDbBlockTable> blockTable;
  ScopedRxClass<ZaDbLayerTable> layerTable;
  ScopedRxClass<ZaDbLinetypeTable> linetypeTable;
  ScopedRxClass<ZaDbTextStyleTable> textStyleTable;
  ScopedRxClass<ZaDbRegAppTable> regAppTable;
  ScopedRxClass<ZaDbViewportTable> viewportTable;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ScopedRxClass<ZaProxyClass> proxyClass;
};

/// A filer reading `bytes` for a loader of `version` with a database.
struct DxfReader {
  std::string bytes;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> stream;
  ZaSmartPtr<ZaDbDxfLoader> loader = ZaRxObjectImpl<ZaDbDxfLoader>::createObject();
  ZaSmartPtr<ZaDbCommonDxfFilerImpl> filer;

  DxfReader(std::string data, ZaDb::DwgVersion version, bool binary = false, int width = 2) : bytes(std::move(data)) {
    stream = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    if (binary) {
      auto f = ZaRxObjectImpl<ZaDbBinaryDxfFilerImpl>::createObject();
      f->setGroupCodeWidth(width);
      filer = f.get();
    } else {
      filer = ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject().get();
    }
    loader->setFiler(filer.get());
    loader->openR(stream.get());
    loader->startDbLoading(db.get(), nullptr);
    loader->setDwgVer(version, ZaDb::MaintReleaseVer(0));
  }
  ~DxfReader() { loader->setFiler(nullptr); }
  ZaDbAsciiDxfFilerImpl& text() { return static_cast<ZaDbAsciiDxfFilerImpl&>(*filer.get()); }
  ZaDbBinaryDxfFilerImpl& bin() { return static_cast<ZaDbBinaryDxfFilerImpl&>(*filer.get()); }
};

/// A writer of `version` into memory; `bytes` gives what was written.
struct DxfWriterFixture {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
  ZaSmartPtr<ZaDbDxfWriter> writer = ZaRxObjectImpl<ZaDbDxfWriter>::createObject();
  ZaSmartPtr<ZaDbCommonDxfFilerImpl> filer;

  explicit DxfWriterFixture(ZaDb::DwgVersion version, bool binary = false) {
    if (binary)
      filer = ZaRxObjectImpl<ZaDbBinaryDxfFilerImpl>::createObject().get();
    else
      filer = ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject().get();
    writer->setDwgVer(version, ZaDb::MaintReleaseVer(0));
    writer->openW(stream.get());
    writer->startDbSaving(db.get());
    writer->setFiler(filer.get());
  }
  ~DxfWriterFixture() { writer->setFiler(nullptr); }
  ZaDbAsciiDxfFilerImpl& text() { return static_cast<ZaDbAsciiDxfFilerImpl&>(*filer.get()); }
  ZaDbBinaryDxfFilerImpl& bin() { return static_cast<ZaDbBinaryDxfFilerImpl&>(*filer.get()); }
  std::string bytes() {
    std::string out(stream->length(), '\0');
    stream->seek(0, ZaDb::kSeekFromStart);
    if (!out.empty()) stream->getBytes(out.data(), std::uint32_t(out.size()));
    stream->seek(0, ZaDb::kSeekFromEnd);
    return out;
  }
};

/// Reads a whole drawing from bytes; the loader is returned for its
/// contents and warnings.
inline ZaSmartPtr<ZaDbDxfLoader> readDrawing(ZaDbDatabase* db, const std::string& bytes) {
  ZaSmartPtr<ZaFlatMemStream> stream =
      ZaFlatMemStream::createNew(const_cast<char*>(bytes.data()), bytes.size());
  ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbReadDrawing(db, stream.get(), nullptr);
  return ZaSmartPtr<ZaDbDxfLoader>(controller->castToDxfLoader());
}

/// The dump of a read drawing.
inline std::string dumpOf(const ZaDbDxfLoader& loader) {
  std::ostringstream out;
  zadbDumpDxf(loader.database(), loader.contents(), out);
  return out.str();
}

/// The dump for comparing a drawing with what it reads back as; in
/// drawings of R12 and older, whose tables and block records carry no
/// handles and take new ones on every read, without $HANDSEED and with
/// handles numbered in order of appearance.
inline std::string comparableDump(const ZaDbDxfLoader& loader) {
  std::istringstream in(dumpOf(loader));
  bool renumber = loader.getDwgVer(nullptr) <= ZaDb::kDHL_1009;
  std::map<std::string, std::string> numbers;
  auto number = [&](const std::string& handle) {
    if (handle == "0") return handle;
    auto it = numbers.emplace(handle, "#" + std::to_string(numbers.size() + 1)).first;
    return it->second;
  };
  std::string out, line;
  while (std::getline(in, line)) {
    if (renumber && line.rfind("$HANDSEED ", 0) == 0) continue;
    if (renumber && !line.empty() && line[0] != '$' && line.rfind("SECTION ", 0) != 0 && line[0] != ' ') {
      std::size_t space = line.find(' '), owner = line.find(" owner=");
      if (space != std::string::npos && owner != std::string::npos) {
        std::size_t end = line.find(' ', owner + 7);
        std::string ownerHandle = line.substr(owner + 7, end - owner - 7);
        line = number(line.substr(0, space)) + line.substr(space, owner + 7 - space) + number(ownerHandle) +
               (end == std::string::npos ? "" : line.substr(end));
      }
    }
    out += line + '\n';
  }
  return out;
}

/// `db` written as DXF of `type` and `version` with what `contents` kept
/// of the file it was read from.
inline std::string dxfBytesOf(ZaDbDatabase* db, const ZaDbDxfContents& contents, ZaDb::SaveType type,
                              ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, contents, out.get(), type, version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

/// Writes what `loader` read as text or binary DXF of its version.
inline std::string writeBack(ZaDbDatabase* db, const ZaDbDxfLoader& loader, ZaDb::SaveType type) {
  return dxfBytesOf(db, loader.contents(), type, loader.getDwgVer(nullptr));
}

/// The dump of a read drawing as its file of the same version reads back:
/// a save lists the built-in classes files of its version carry (an R2000
/// file the placeholder and the layout), which a hand-made file may lack.
inline std::string savedDumpOf(ZaDbDatabase* db, const ZaDbDxfLoader& loader) {
  ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
  return dumpOf(*readDrawing(again.get(), writeBack(db, loader, ZaDb::kDxf)));
}

/// Files of R14 and older hold symbol names in upper case, and R13 files
/// the hard-owner flag of dictionaries in extended data: the first save in
/// such a version converts the drawing; from then on a save keeps
/// everything.
inline bool firstSaveConverts(ZaDb::DwgVersion version) { return version <= ZaDb::kDHL_1014; }

/// The drawing `loader` read into `db` converted once: written as text
/// DXF of its version and read again; `db` and `loader` become the new
/// drawing and its loader.
inline void convertOnce(ZaSmartPtr<ZaDbDatabase>& db, ZaSmartPtr<ZaDbDxfLoader>& loader) {
  ZaSmartPtr<ZaDbDatabase> converted = ZaDbDatabase::createObject();
  loader = readDrawing(converted.get(), writeBack(db.get(), *loader, ZaDb::kDxf));
  db = converted;
}

#include "dwgio/dxf/ZaDxfDump.h"
#include "database/filing/ZaDbMTLoading.h"

#include <cstdio>
#include <sstream>

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/dxf/ZaDbDxfWriter.h"
#include "runtime/io/ZaMemoryStream.h"
#include "dwgio/dxf/ZaDbDxfStandIn.h"
#include "database/root/ZaDbStub.h"
#include "database/object/ZaDxfCode.h"
#include "dxf/ZaDxfTextCodec.h"
#include "runtime/text/ZaStrToD.h"

namespace zadxf_dump {

/// A text of a file in code page `cp` with every character outside ASCII as
/// its escape ("\\U+0410"), so that a character the file gives as a byte of
/// its code page and one it gives escaped dump the same.
std::string escapedText(const std::string& bytes, ZaCodePageId cp) {
  if (bytes.empty()) return bytes;
  const ZaString wide(bytes.c_str(), int(bytes.size()), cp);
  std::string text;
  char escape[16];
  for (int i = 0; i < wide.getLength(); ++i) {
    const unsigned ch = unsigned(wide.getAt(i));
    if (ch < 0x80) {
      text += char(ch);
    } else {
      std::snprintf(escape, sizeof escape, "\\U+%04X", ch);
      text += escape;
    }
  }
  return text;
}

/// The value as the reader takes it, so that text and binary files of the
/// same drawing dump the same: numbers parsed, handles without zeros, texts
/// of files in a code page (`cp`, else CP_UNDEFINED) escaped.
std::string normalized(const ZaDxfRawItem& item, ZaCodePageId cp) {
  ZaDxfCode::Type kind = ZaDxfCode::_getType(item.code == 1003 ? 1001 : item.code);
  switch (kind) {
    case ZaDxfCode::kKindBool:
    case ZaDxfCode::kKindInt8:
    case ZaDxfCode::kKindInt16:
    case ZaDxfCode::kKindInt32:
    case ZaDxfCode::kKindInt64:
      return std::to_string(zadxf::parseInt64(item.value.c_str()));
    case ZaDxfCode::kKindReal:
    case ZaDxfCode::kKindAngle:
    case ZaDxfCode::kKindPoint:
      // Binary files keep no negative zero.
      return zadxf::exactDouble(zaStrToD(item.value.c_str()) + 0.0);
    default:
      break;
  }
  if (ZaDxfCode::isObjectIdKind(kind)) return zadxf::handleText(std::uint64_t(ZaDbHandle(item.value.c_str())));
  const bool text = kind == ZaDxfCode::kKindName || kind == ZaDxfCode::kKindString || kind == ZaDxfCode::kKindLayerName;
  return text && cp != CP_UNDEFINED ? escapedText(item.value, cp) : item.value;
}

void dumpItems(const ZaDxfRawItems& items, std::ostream& out, bool skipHandle, ZaCodePageId cp = CP_UNDEFINED) {
  for (const ZaDxfRawItem& item : items) {
    if (skipHandle && (item.code == 5 || item.code == 105)) continue;
    out << ' ' << item.code << '=' << normalized(item, cp);
  }
}

/// The code page of the texts of records written in the version read.
ZaCodePageId recordTextPage(const ZaDbObjectId& id) {
  ZaDbDatabase* db = id.database();
  return db && db->originalFileVersion() <= ZaDb::kDHL_1800 ? db->dwgCodePage() : CP_UNDEFINED;
}

/// The items a record of its own class writes, in the version of the
/// drawing read, after its record name.
ZaDxfRawItems writtenItems(const ZaDbObject& object) {
  ZaDbDatabase* db = object.database();
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
  ZaSmartPtr<ZaDbDxfWriter> writer = ZaRxObjectImpl<ZaDbDxfWriter>::createObject();
  ZaSmartPtr<ZaDbCommonDxfFilerImpl> filer = ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject().get();
  writer->setDwgVer(db ? db->originalFileVersion() : ZaDb::kDHL_CURRENT, ZaDb::MaintReleaseVer(0));
  writer->openW(stream.get());
  zadbReadObjectsLeftOnDisk(db);
  writer->startDbSaving(db);
  writer->setFiler(filer.get());
  // Written once more, for the dump alone.
  if (ZaDbStub* stub = object.objectId()) stub->setFlag(ZaDbStub::kStubSaveReached, false);
  zadbDxfOutRecord(object, filer.get());
  writer->setFiler(nullptr);
  std::string text(stream->length(), '\0');
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!text.empty()) stream->getBytes(text.data(), std::uint32_t(text.size()));
  ZaDxfRawItems items;
  std::istringstream lines(text);
  std::string code, value;
  while (std::getline(lines, code) && std::getline(lines, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    items.push_back({std::int16_t(std::atoi(code.c_str())), value});
  }
  if (!items.empty() && items.front().code == 0) items.erase(items.begin());
  return items;
}

void dumpRecord(const ZaDbObjectId& id, std::ostream& out) {
  const ZaDbObject* object = zadbResidentObject(id);
  const ZaDxfRecordData* record = zadbDxfRecordDataOf(object);
  ZaDbStub* owner = id->owner();
  std::string name = record ? record->recordName() : object ? std::string((const char*)object->isA()->dxfName()) : "?";
  out << zadxf::handleText(std::uint64_t(id->handle())) << ' ' << name
      << " owner=" << zadxf::handleText(owner ? std::uint64_t(owner->handle()) : 0);
  if (record) {
    out << " layer=" << record->layerText() << " |";
    dumpItems(record->items(), out, true, recordTextPage(id));
  } else if (object) {
    out << " |";
    ZaSmartPtr<ZaDbObject> opened = ZaDbObjectId(id).openObject(ZaDb::kForRead, true);
    if (opened.get()) dumpItems(writtenItems(*opened), out, true, recordTextPage(id));
  }
  out << '\n';
}

}  // namespace zadxf_dump

namespace zadxf_dump {

/// The drawing as the writer writes `db`, into a scratch stream: the
/// sections written and the file's text.
struct WrittenDrawing {
  std::vector<ZaDbDxfWriter::WrittenSection> sections;
  std::string text;
};

WrittenDrawing writeDrawing(ZaDbDatabase* db, const ZaDbDxfContents& contents) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(65536);
  ZaSmartPtr<ZaDbDxfWriter> writer = ZaRxObjectImpl<ZaDbDxfWriter>::createObject();
  ZaSmartPtr<ZaDbCommonDxfFilerImpl> filer = ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject().get();
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  writer->setDwgVer(db->originalFileVersion(&maint), maint);
  writer->openW(stream.get());
  zadbReadObjectsLeftOnDisk(db);
  writer->startDbSaving(db);
  writer->setFiler(filer.get());
  writer->writeDatabase(contents);
  writer->setFiler(nullptr);
  WrittenDrawing drawing{writer->written(), std::string(stream->length(), '\0')};
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!drawing.text.empty()) stream->getBytes(drawing.text.data(), std::uint32_t(drawing.text.size()));
  return drawing;
}

/// The items of section `name` of a written text file.
ZaDxfRawItems sectionItems(const std::string& text, const char* name) {
  std::istringstream lines(text);
  std::string code, value;
  ZaDxfRawItems items;
  bool inside = false;
  while (std::getline(lines, code) && std::getline(lines, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    int group = std::atoi(code.c_str());
    if (inside && group == 0 && value == ZaDbFileLiterals::Dxf::kEndSection) break;
    if (inside) items.push_back({std::int16_t(group), value});
    if (group == 2 && value == name) inside = true;
  }
  return items;
}

/// One line per record of a written section: the value of its first item
/// (a variable's or record's name), " =", then the other items.
void dumpSplit(const ZaDxfRawItems& items, int splitCode, std::ostream& out) {
  bool started = false;
  for (const ZaDxfRawItem& item : items) {
    if (item.code == splitCode) {
      out << (started ? "\n" : "") << item.value << " =";
      started = true;
    } else if (started) {
      dumpItems({item}, out, false);
    }
  }
  if (started) out << '\n';
}

}  // namespace zadxf_dump

void zadbDumpDxf(ZaDbDatabase* db, const ZaDbDxfContents& contents, std::ostream& out) {
  zadxf_dump::WrittenDrawing drawing = zadxf_dump::writeDrawing(db, contents);
  namespace L = ZaDbFileLiterals::Dxf;
  zadxf_dump::dumpSplit(zadxf_dump::sectionItems(drawing.text, L::kHeader), 9, out);
  for (const ZaDbDxfWriter::WrittenSection& section : drawing.sections) {
    if (section.name == L::kHeader) continue;
    out << "SECTION " << section.name << '\n';
    if (section.name == L::kClasses) zadxf_dump::dumpSplit(zadxf_dump::sectionItems(drawing.text, L::kClasses), 0, out);
    if (section.items) {
      zadxf_dump::dumpItems(*section.items, out, false);
      out << '\n';
    }
    for (const ZaDbObjectId& id : section.records) zadxf_dump::dumpRecord(id, out);
  }
}

// Font file lookup of the font services: system font folders, folder
// listings, case-insensitive search, the names and styles of TrueType and
// OpenType files, and the descriptor index that finds a file for a typeface.
#include "database/fonts/ZaDbFontServices.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string>

#include "runtime/rx/RxInit.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/io/ZaByteReader.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFileModes.h"
#include "runtime/io/ZaStreamBuf.h"
#include "database/root/ZaWildcard.h"

// Finds font files by name or by typeface on a Linux-style folder tree. Name lookup lists folders
// and compares entries without regard to case, because the file system itself distinguishes case.
// Typeface lookup works on an index: each file's name table is parsed into a descriptor, the
// descriptors go into m_index, and searchIndex() runs three ever looser passes over them. The
// index fills on demand, first with folders or files the caller names and then, after a failed
// search, with the system folders. Separate locks guard the index and the cached folder listings.
ZA_CONS_DEFINE_MEMBERS(ZaDbFontServices, ZaFontServices)

namespace {
const wchar_t kSystemFontRoot[] = L"/usr/share/fonts/truetype";
const wchar_t kJoin[] = L" & ";

std::string toUtf8(const ZaString& text) {
  ZaArray<char> bytes;
  ZaCharMapper::unicodeToUtf8(text.c_str(), text.getLength(), bytes);
  // The empty case is split off because an empty array has no element that a C string could start
  // from.
  return bytes.isEmpty() ? std::string() : std::string(bytes.asArrayPtr());
}

ZaString fromUtf8(const char* text) {
  ZaArray<wchar_t> chars;
  ZaCharMapper::utf8ToUnicode(text, 0, chars);
  return chars.isEmpty() ? ZaString() : ZaString(chars.asArrayPtr());
}

ZaString lowered(ZaString s) { return s.makeLower(); }

bool endsWithNoCase(const ZaString& name, const wchar_t* ending) {
  const int n = int(std::wcslen(ending));
  return name.getLength() >= n && name.right(n).iCompare(ending) == 0;
}

// Lists the raw entry names of a folder ("." and ".." included).
std::vector<ZaString> listFolder(const ZaString& folder) {
  std::vector<ZaString> names;
  DIR* dir = ::opendir(toUtf8(folder).c_str());
  // A folder that cannot be opened yields the same empty list as one without entries, so callers
  // simply find nothing there.
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) names.push_back(fromUtf8(entry->d_name));
  ::closedir(dir);
  return names;
}

bool isFolder(const ZaString& path) {
  struct stat st {};
  // stat() follows symbolic links, so a link to a folder counts as a folder.
  return ::stat(toUtf8(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

ZaString normalizedFolder(ZaString folder) {
  folder.replace(L'\\', L'/');
  if (!folder.isEmpty() && folder[folder.getLength() - 1] == L'/') folder = folder.left(folder.getLength() - 1);
  return folder;
}

// The pattern "*" + the file name's ending from its first "."; "" without one.
ZaString endingPattern(const ZaString& namePart) {
  // Starts at the first dot, not the last: "a.b.shx" gives "*.b.shx".
  const int dot = namePart.find(L'.');
  return dot < 0 ? ZaString() : ZaString(L"*") + namePart.mid(dot);
}

// Reads `n` bytes of the stream (throwing what its reads throw) into
// `buffer` and returns a reader over them; the font's values are big-endian.
ZaByteReader fontServicesBlock(ZaStreamBuf* s, std::uint8_t* buffer, std::uint32_t n) {
  if (n) s->getBytes(buffer, n);
  return ZaByteReader(buffer, n);
}

// Seeks when the stream reaches `pos`; false (position unchanged) otherwise.
bool seekWithin(ZaStreamBuf* s, std::uint64_t pos) {
  // A position equal to the length is accepted; a read from there then fails in the stream itself.
  if (pos > s->length()) return false;
  s->seek(std::int64_t(pos), ZaDb::kSeekFromStart);
  return true;
}

// UTF-16 big-endian text of `length` bytes up to the first zero unit.
ZaString readUtf16(ZaStreamBuf* s, unsigned length) {
  // Relies on 32-bit wchar_t, since a surrogate pair is merged into one character: D83D DE00
  // becomes 0x1F600. An odd last byte is ignored, and a high surrogate without its partner is
  // appended as it stands.
  std::vector<std::uint8_t> b(length);
  ZaByteReader r = fontServicesBlock(s, b.data(), length);
  ZaString text;
  while (r.remaining() >= 2) {
    std::uint32_t u = r.u16be();
    if (u == 0) break;
    const std::uint32_t low = r.remaining() >= 2 ? r.u16beAt(r.position()) : 0;
    if (u >= 0xD800 && u <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
      r.skip(2);
    }
    text += wchar_t(u);
  }
  return text;
}

// 8-bit text of `length` bytes up to the first zero byte, in the system code page.
ZaString readNarrow(ZaStreamBuf* s, unsigned length) {
  std::string b(length, '\0');
  if (length) s->getBytes(b.data(), length);
  return ZaString(b.c_str(), CP_CNT);
}

// Collects the results of one font or of a whole collection. `found` is set by a family name
// alone, so a file that has nothing but style names does not count as a font.
struct NameScan {
  ZaString names;
  bool bold = false;
  bool italic = false;
  bool found = false;

  void addFamily(const ZaString& name, bool wide) {
    if (name.isEmpty()) return;
    found = true;
    if (names.isEmpty()) {
      // Further family names are joined with " & ", the separator matchesFirstPass() later relies
      // on. A name already contained in the list is not added again.
      names = name;
    } else if (names.find(name.c_str()) < 0) {
      names += kJoin;
      names += name;
    }
    (void)wide;
  }
  void addStyle(const ZaString& style) {
    const ZaString s = lowered(style);
    if (s.find(L"bold") >= 0) bold = true;
    if (s.find(L"italic") >= 0 || s.find(L"bold i") >= 0) italic = true;
  }
};

// Reads one used name record's text at its place and returns to `back`.
// False when the text lies beyond the stream (the scan stops).
bool readNameRecord(ZaStreamBuf* s, std::uint64_t textAt, std::uint16_t encoding, std::uint16_t nameId,
                    std::uint16_t length, NameScan& scan) {
  // The records lie one after another, while their texts sit elsewhere in the table. Without the
  // return to this position the next record would be read from the middle of some text.
  const std::uint64_t back = s->tell();
  if (!seekWithin(s, textAt)) return false;
  // Encoding 1 is read as UTF-16 and 10 is passed over; the others are read as 8-bit text. The
  // platform field of the record is not consulted.
  if (encoding == 1) {
    const ZaString text = readUtf16(s, length);
    nameId == 1 ? scan.addFamily(text, true) : scan.addStyle(text);
  } else if (encoding != 10) {
    const ZaString text = readNarrow(s, length);
    if (!text.isEmpty()) nameId == 1 ? scan.addFamily(text, false) : scan.addStyle(text);
  }
  return seekWithin(s, back);
}

void scanNameTable(ZaStreamBuf* s, std::uint64_t tableAt, NameScan& scan) {
  std::uint8_t head[6];
  ZaByteReader h = fontServicesBlock(s, head, 6);
  h.skip(2);  // format
  const std::uint16_t count = h.u16be();
  const std::uint16_t stringOffset = h.u16be();
  for (unsigned i = 0; i < count; ++i) {
    std::uint8_t raw[12];
    ZaByteReader r = fontServicesBlock(s, raw, 12);
    const std::uint16_t encoding = r.u16beAt(2), nameId = r.u16beAt(6), length = r.u16beAt(8);
    if (nameId != 1 && nameId != 2) continue;
    // A text's position is the sum of three parts: the table's place in the file, the table's
    // string area and the record's own offset. With 1000, 78 and 20 the text starts at byte 1098.
    const std::uint64_t textAt = tableAt + stringOffset + r.u16beAt(10);
    if (!readNameRecord(s, textAt, encoding, nameId, length, scan)) return;
  }
}

// Finds the "name" table record; its offset, or false.
bool findNameTable(ZaStreamBuf* s, std::uint64_t& offset) {
  std::uint8_t head[12];
  ZaByteReader h = fontServicesBlock(s, head, 12);
  const ZaString tag = lowered(ZaString(reinterpret_cast<const char*>(head), 4, CP_ASCII));
  // Accepts the signatures "OTTO" and "true" in either case, and the version number 1.0 of
  // TrueType outlines.
  if (tag != L"otto" && tag != L"true" && h.u32beAt(0) != 0x00010000) return false;
  const std::uint16_t tables = h.u16beAt(4);
  for (unsigned i = 0; i < tables; ++i) {
    std::uint8_t rec[16];
    ZaByteReader r = fontServicesBlock(s, rec, 16);
    if (r.u32beAt(0) == 0) return false;
    if (lowered(ZaString(reinterpret_cast<const char*>(rec), 4, CP_ASCII)) == L"name") {
      // The offset counts from the start of the file, also for a font inside a collection, so
      // callers can seek to it directly.
      offset = r.u32beAt(8);
      return true;
    }
  }
  return false;
}

bool readCollection(ZaStreamBuf* s, NameScan& total) {
  std::uint8_t head[12];
  ZaByteReader h = fontServicesBlock(s, head, 12);
  const std::uint16_t major = h.u16beAt(4), minor = h.u16beAt(6);
  if ((major != 1 && major != 2) || minor != 0) return false;
  const std::uint32_t fonts = h.u32beAt(8);
  // Compared in 64 bits and before the allocation, so a false font count cannot request a table
  // larger than the rest of the file.
  if (std::uint64_t(fonts) * 4 > s->length() - s->tell()) return false;
  std::vector<std::uint8_t> table(std::size_t(fonts) * 4);
  ZaByteReader t = fontServicesBlock(s, table.data(), std::uint32_t(table.size()));
  std::vector<std::uint32_t> offsets(fonts);
  // The offsets are taken out in full first, because parsing a member font moves the stream.
  for (std::uint32_t& o : offsets) o = t.u32be();
  for (std::uint32_t o : offsets) {
    ZaString names;
    bool bold = false, italic = false;
    // A member that cannot be read is skipped and the others still count. Bold and italic are the
    // union over the members, so for a collection they do not tell which member has the style.
    if (!seekWithin(s, o) || !ZaDbFontServices::getTrueTypeFontParams(s, names, bold, italic)) continue;
    total.bold |= bold;
    total.italic |= italic;
    if (total.found) total.names += kJoin;
    total.names += names;
    total.found = true;
  }
  return total.found;
}
}  // namespace

bool zaIsTrueTypeFileName(const ZaString& name) {
  return endsWithNoCase(name, L".ttf") || endsWithNoCase(name, L".ttc") || endsWithNoCase(name, L".otf");
}

bool ZaDbFontServices::addFontResource(const ZaString&) { return false; }

// Hands back the former setting, so a caller can restore it afterwards.
bool ZaDbFontServices::setUseNotInstalledWindowsFont(bool value) { return std::exchange(m_useNotInstalled, value); }

bool ZaDbFontServices::useFontResourse(const ZaString& path, ZaTtfDescriptor& descriptor) {
  if (!zaIsTrueTypeFileName(path) || !addFontResource(path)) return false;
  return getTTFParamFromFile(path, descriptor);
}

unsigned ZaDbFontServices::indexSize() const {
  ZaMutexAutoLock lock(m_indexLock);
  return unsigned(m_index.size());
}

// Takes the folders from the host's ZEVU value, split at colons and trimmed: "/a : /b:" gives "/a"
// and "/b". One usable entry there replaces the default list, which is the standard root plus its
// direct subfolders and nothing deeper.
bool ZaDbFontServices::getSystemFontFolders(ZaArray<ZaString>& folders, ZaDbBaseHostAppServices* host) {
  folders.clear();
  ZaString value;
  if (host && host->getEnv(L"ZEVU", value) != eOk) value.empty();
  value.trimLeft().trimRight();
  while (!value.isEmpty()) {
    value.trimLeft();
    const int colon = value.find(L':');
    ZaString part = colon < 0 ? value : value.left(colon);
    value = colon < 0 ? ZaString() : value.mid(colon + 1);
    if (!part.trimRight().isEmpty()) folders.push_back(part);
  }
  if (!folders.isEmpty()) return true;
  folders.push_back(ZaString(kSystemFontRoot));
  for (const ZaString& name : listFolder(kSystemFontRoot)) {
    if (name == L"." || name == L"..") continue;
    const ZaString path = ZaString(kSystemFontRoot) + L"/" + name;
    if (isFolder(path)) folders.push_back(path);
  }
  return true;
}

// Appends to `paths` without clearing it, which lets listFontFiles() gather several patterns in
// one array. An empty pattern takes every entry, "." and ".." included.
void ZaDbFontServices::collectFilePathsInDirectory(ZaArray<ZaString>& paths, const ZaString& folder,
                                                   const ZaString& pattern) {
  const ZaString dir = normalizedFolder(folder);
  ZaString escaped = pattern;
  // The backquote makes the matcher take the dot literally: "*.ttf" is passed as "*`.ttf".
  escaped.replace(L".", L"`.");
  for (const ZaString& name : listFolder(dir)) {
    if (escaped.isEmpty() || zautWcMatchNoCase(name.c_str(), escaped.c_str())) paths.push_back(dir + L"/" + name);
  }
}

// A folder is read from disk once, so files added later are not seen here. The returned reference
// is used after the lock is gone, which holds as long as entries are neither erased nor changed
// once inserted.
const std::vector<ZaString>& ZaDbFontServices::cachedListing(const ZaString& folder) {
  ZaMutexAutoLock lock(m_listingLock);
  auto it = m_listings.find(folder);
  if (it == m_listings.end()) it = m_listings.emplace(folder, listFolder(folder)).first;
  return it->second;
}

// Tries the folder given in the name first, listed afresh, and then the system folders by bare
// file name through the cached listings. The result carries the spelling found on disk, so
// "ARIAL.TTF" can return a path ending in "arial.ttf".
ZaString ZaDbFontServices::iFindFile(const ZaString& fileName, ZaDbBaseHostAppServices* host) {
  ZaString name = fileName;
  name.replace(L'\\', L'/');
  const int slash = name.reverseFind(L'/');
  const ZaString namePart = name.mid(slash + 1);
  if (slash >= 0) {
    ZaArray<ZaString> listed;
    collectFilePathsInDirectory(listed, name.left(slash), endingPattern(namePart));
    for (const ZaString& path : listed) {
      if (path.iCompare(name) == 0) return path;
    }
  }
  if (namePart.isEmpty()) return ZaString();
  ZaArray<ZaString> folders;
  getSystemFontFolders(folders, host);
  for (const ZaString& f : folders) {
    const ZaString folder = normalizedFolder(f);
    const ZaString wanted = folder + L"/" + namePart;
    for (const ZaString& entry : cachedListing(folder)) {
      const ZaString path = folder + L"/" + entry;
      if (path.iCompare(wanted) == 0) return path;
    }
  }
  return ZaString();
}

// The flags are or-ed into `bold` and `italic`, so the caller must set them to start values.
// `names` is written on success alone.
bool ZaDbFontServices::getTrueTypeFontParams(ZaStreamBuf* stream, ZaString& names, bool& bold, bool& italic) {
  NameScan scan;
  try {
    std::uint64_t tableAt = 0;
    if (!findNameTable(stream, tableAt) || !seekWithin(stream, tableAt)) return false;
    scanNameTable(stream, tableAt, scan);
  } catch (const ZaError&) {
    // A table cut short: what was read before still counts.
  }
  bold |= scan.bold;
  italic |= scan.italic;
  if (scan.found) names = scan.names;
  return scan.found;
}

// Leaves the descriptor untouched unless a family name was found. Read errors give false, but
// createFile() stands outside the try block, so what it throws reaches the caller.
bool ZaDbFontServices::getTTFParamFromFile(const ZaString& path, ZaTtfDescriptor& descriptor) {
  if (path.isEmpty()) return false;
  ZaRxSystemServices* services = zarxSystemServices();
  if (!services) return false;
  ZaSmartPtr<ZaStreamBuf> stream = services->createFile(path, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
  if (!stream) return false;
  NameScan scan;
  try {
    std::uint8_t tag[4];
    stream->getBytes(tag, 4);
    // The four bytes read as a tag belong to the font header too, and both parsers expect to start
    // at byte 0.
    stream->seek(0, ZaDb::kSeekFromStart);
    if (std::string(reinterpret_cast<const char*>(tag), 4) == "ttcf") {
      if (!readCollection(stream.get(), scan)) return false;
    } else {
      scan.found = getTrueTypeFontParams(stream.get(), scan.names, scan.bold, scan.italic);
    }
  } catch (const ZaError&) {
    return false;
  }
  if (!scan.found) return false;
  descriptor.setBold(scan.bold);
  descriptor.setItalic(scan.italic);
  descriptor.setTypeFace(scan.names);
  return true;
}

// ----- The descriptor index -----

bool ZaDbFontServices::indexFile(const ZaTtfDescriptor& descriptor, const ZaString& fileName,
                                 ZaDbBaseHostAppServices* host) {
  ZaMutexAutoLock lock(m_indexLock);
  ZaString path = fileName;
  ZaRxSystemServices* services = zarxSystemServices();
  if (!services || !services->accessFile(path, int(Zav::kFileRead))) {
    path = host ? host->findFile(path, nullptr, kTrueTypeFontFile) : ZaString();
    if (path.isEmpty()) return false;
  }
  ZaTtfDescriptor copy(descriptor);
  try {
    if (!getTTFParamFromFile(path, copy)) return false;
  } catch (const ZaError&) {
    return false;  // a listed entry that cannot be opened (a folder, say) indexes nothing
  }
  copy.setFileName(path);
  // New entries go to the front, where searchIndex() starts, so within a pass the file indexed
  // last wins.
  m_index.push_front(copy);
  return true;
}

namespace {
bool sameStyle(const ZaTtfDescriptor& a, const ZaTtfDescriptor& b) {
  return a.isBold() == b.isBold() && a.isItalic() == b.isItalic();
}

bool matchesFirstPass(const ZaTtfDescriptor& e, const ZaString& face, const ZaTtfDescriptor& wanted) {
  const ZaString& typeface = e.typeface();
  if (typeface.find(kJoin) < 0) return typeface.iCompare(face) == 0 && sameStyle(e, wanted);
  // Wrapping both sides in separators compares whole names: " & arial & " is found in " & arial &
  // arial black & " but not in " & arial black & ".
  const ZaString all = lowered(ZaString(kJoin) + typeface + kJoin);
  if (all.find(lowered(ZaString(kJoin) + face + kJoin).c_str()) < 0) return false;
  // Outside ".otf" files the style is not compared for joined names, because the flags of a
  // collection are merged from its members.
  return !endsWithNoCase(e.fileName(), L".otf") || sameStyle(e, wanted);
}

// Accepts the plain file of the same face when a bold or italic one was wanted but the first pass
// found none.
bool matchesSecondPass(const ZaTtfDescriptor& e, const ZaString& face, const ZaTtfDescriptor& wanted) {
  return (wanted.isBold() || wanted.isItalic()) && e.typeface().iCompare(face) == 0 && !e.isBold() &&
         !e.isItalic();
}

bool matchesThirdPass(const ZaTtfDescriptor& e, const ZaString& face, const ZaTtfDescriptor& wanted) {
  // Falls back to a face that is the beginning or a part of the wanted name: "Arial Narrow"
  // contains "Arial ", so an indexed "Arial" of the same style fits. This comparison respects
  // case.
  return face.find((e.typeface() + L" ").c_str()) >= 0 && sameStyle(e, wanted);
}
}  // namespace

bool ZaDbFontServices::searchIndex(const ZaTtfDescriptor& descriptor, ZaString& fileName) {
  ZaString face = descriptor.typeface();
  // face[0] needs a non-empty typeface, which ttfFileNameByDescriptor() ensures. The "@" in front
  // marks the vertical variant of a face on Windows; the file is the same.
  if (face[0] == L'@') face = face.mid(1);
  ZaMutexAutoLock lock(m_indexLock);
  // The passes form the outer loop, so an exact match late in the index beats a loose one at its
  // front.
  for (auto* pass : {&matchesFirstPass, &matchesSecondPass, &matchesThirdPass}) {
    for (const ZaTtfDescriptor& e : m_index) {
      if (!pass(e, face, descriptor)) continue;
      fileName = e.fileName();
      return true;
    }
  }
  return false;
}

namespace {
void listFontFiles(ZaArray<ZaString>& files, const ZaString& folder, ZaDbBaseHostAppServices* host,
                   ZaDbFontServices& self) {
  // Since indexFile() adds at the front, files listed last are searched first: within a folder
  // ".ttf" goes ahead of ".otf" and ".ttc".
  for (const wchar_t* pattern : {L"*.ttc", L"*.otf", L"*.ttf"}) {
    if (host) host->collectFilePathsInDirectory(files, folder, pattern);
    else self.collectFilePathsInDirectory(files, folder, pattern);
  }
}
}  // namespace

// True says that the folder has been dealt with, not that a font matched; `fileName` is unchanged
// and the caller must ask again. "C:\jobs\*.*" indexes "C:/jobs".
bool ZaDbFontServices::indexFolderOf(const ZaString& fileName, ZaDbBaseHostAppServices* host) {
  ZaString name = fileName;
  name.replace(L'\\', L'/');
  const ZaString folder = normalizedFolder(name.left(std::max(name.reverseFind(L'/'), 0)));
  {
    ZaMutexAutoLock lock(m_indexLock);
    if (!m_indexedFolders.insert(folder).second) return true;  // indexed before
  }
  ZaArray<ZaString> files;
  listFontFiles(files, folder, host, *this);
  for (const ZaString& file : files) indexFile(ZaTtfDescriptor(), file, host);
  return true;
}

bool ZaDbFontServices::indexSystemFolders(const ZaTtfDescriptor& descriptor, ZaString& fileName,
                                          ZaDbBaseHostAppServices* host) {
  ZaArray<ZaString> folders, files;
  if (host) host->getSystemFontFolders(folders);
  else getSystemFontFolders(folders, nullptr);
  for (const ZaString& folder : folders) {
    {
      ZaMutexAutoLock lock(m_indexLock);
      if (!m_indexedFolders.insert(normalizedFolder(folder)).second) continue;
    }
    listFontFiles(files, folder, host, *this);
  }
  // Set before the closing call to ttfFileNameByDescriptor(), which would otherwise come back here
  // after another failed search.
  m_systemFoldersIndexed = true;
  if (files.isEmpty()) return false;
  for (const ZaString& file : files) indexFile(ZaTtfDescriptor(), file, host);
  return ttfFileNameByDescriptor(descriptor, fileName, host);
}

// Serves three kinds of call. An empty typeface means "index this file", a file name ending in
// "*.*" means "index this folder" if the search misses, and otherwise the typeface is looked up,
// with one scan of the system folders on the first miss.
bool ZaDbFontServices::ttfFileNameByDescriptor(const ZaTtfDescriptor& descriptor, ZaString& fileName,
                                               ZaDbBaseHostAppServices* host) {
  if (descriptor.typeface().isEmpty()) return indexFile(descriptor, fileName, host);
  if (searchIndex(descriptor, fileName)) return true;
  if (fileName.getLength() >= 3 && fileName.right(3) == L"*.*") return indexFolderOf(fileName, host);
  if (m_systemFoldersIndexed) return false;
  return indexSystemFolders(descriptor, fileName, host);
}

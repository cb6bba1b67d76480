// What an OLE item handler learns from its compound document: the item's
// kind and user type from \1CompObj, link paths from \1Ole, native data from
// \1Ole10Native, a presentation from \2OlePres000..010 and CONTENTS, and from
// those the picture (a decoded raster image or metafile bytes).
//
// A Paintbrush picture, for instance, is
//   \1CompObj:     ... 07 00 00 00 "PBrush\0" (program id) ...  -> kEmbedded
//   \1Ole10Native: N+10 (4 bytes) | BMP file (N) | 10 zeros     -> raster image
#include <cstdio>
#include <cstdlib>
#include <cwctype>

#include "database/ole/ZaOleSsItemHandler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace {
namespace ZaOleSsLit = ZaDbFileLiterals::Ole;

// Reads little-endian fields of one stream's bytes; a field past the end
// throws eEndOfFile before anything is allocated for it.
struct ZaOleSsCursor {
  // Held by reference, so the bytes must outlive the cursor.
  const ZaOleSsBytes& b;
  std::size_t at = 0;
  void need(std::uint64_t n) const {
    // Comparing with what is left, rather than adding n to the position, cannot overflow; it
    // relies on the position never passing the end.
    if (n > b.size() - at) throw ZaError(eEndOfFile);
  }
  std::uint32_t u32() {
    need(4);
    std::uint32_t v = std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | std::uint32_t(b[at + 3]) << 24;
    at += 4;
    return v;
  }
  std::uint16_t u16() {
    need(2);
    std::uint16_t v = std::uint16_t(b[at] | b[at + 1] << 8);
    at += 2;
    return v;
  }
  void raw(std::uint8_t* out, std::size_t n) {
    need(n);
    std::copy(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + n), out);
    at += n;
  }
  ZaOleSsBytes bytes(std::uint64_t n) {
    need(n);
    ZaOleSsBytes out(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + n));
    at += std::size_t(n);
    return out;
  }
  // n bytes holding a narrow text that ends at its first NUL.
  std::string text(std::uint64_t n) {
    // All n bytes are consumed even if the text stops earlier: a length of 7 over "PBrush" and its
    // NUL gives six characters and moves the cursor by seven.
    ZaOleSsBytes raw = bytes(n);
    std::string s(raw.begin(), raw.end());
    return s.substr(0, s.find('\0'));
  }
  // A NUL-terminated text; the NUL is consumed.
  std::string cstr() {
    std::string s;
    for (;;) {
      // Checked for each character, so a text without a NUL ends in eEndOfFile.
      need(1);
      char c = char(b[at++]);
      if (c == 0) return s;
      s.push_back(c);
    }
  }
};

ZaString ZaOleSsAnalysis_wide(const std::string& narrow) {
  // Names in these streams are in the writer's code page; bytes above 127
  // are taken as Latin-1, which keeps every byte a character.
  std::wstring w;
  // The loop variable is unsigned so that 0xE9 widens to 0x00E9 and not to a negative value.
  for (unsigned char c : narrow) w.push_back(wchar_t(c));
  return ZaString(w.c_str());
}

void ZaOleSsAnalysis_putText(ZaOleSsBytes& out, const std::string& text) {
  // The length counts the closing NUL, as text() expects on reading: "PBrush" is written as 07 00
  // 00 00, six letters and a zero.
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t((text.size() + 1) >> (8 * i)));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}
}  // namespace

// Fields are read strictly in order, each length directly before its text. A short stream throws
// and leaves the fields read so far filled in.
void ZaOleSsCompObj::read(const ZaOleSsBytes& bytes) {
  ZaOleSsCursor c{bytes};
  c.raw(header, 12);
  c.raw(classId, 16);
  userType = c.text(c.u32());
  clipboardMarker = c.u32();
  // All ones announces a numeric format in the next four bytes; any other value is itself the
  // length of a format name.
  if (clipboardMarker == 0xFFFFFFFFu) clipboardFormat = c.u32();
  else clipboardName = c.text(clipboardMarker);
  progId = c.text(c.u32());
  c.raw(trailer, 16);
}

ZaOleSsBytes ZaOleSsCompObj::write() const {
  ZaOleSsBytes out(header, header + 12);
  out.insert(out.end(), classId, classId + 16);
  ZaOleSsAnalysis_putText(out, userType);
  if (clipboardMarker == 0xFFFFFFFFu) {
    for (std::uint32_t v : {clipboardMarker, clipboardFormat})
      for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
  } else {
    ZaOleSsAnalysis_putText(out, clipboardName);
  }
  ZaOleSsAnalysis_putText(out, progId);
  out.insert(out.end(), trailer, trailer + 16);
  return out;
}

// Two layouts share this reader. The caller must set notPackage, and trailerLength for the plain
// layout, before calling, as nothing in the bytes is used to tell them apart.
void ZaOleSsNative::read(const ZaOleSsBytes& bytes) {
  ZaOleSsCursor c{bytes};
  std::uint32_t total = c.u32();
  if (!notPackage) {
    packageWord = c.u16();
    label = c.cstr();
    fileName = c.cstr();
    packageDword = c.u32();
    tempPathLength = c.u32();
    tempPath = c.text(tempPathLength);
    data = c.bytes(c.u32());
    return;
  }
  // A total too small to hold the trailer gives empty data; without this test the subtraction
  // below would wrap.
  if (total < trailerLength) {
    data.clear();
    return;
  }
  // The total covers data and trailer: with a total of 108 and a trailer of 2, 106 bytes are data.
  data = c.bytes(total - trailerLength);
  c.raw(trailer, trailerLength);
}

namespace {
// The scan of a \1Ole stream for the names its monikers carry.
struct ZaOleSsPathScan {
  ZaOleSsOlePaths& out;
  const ZaOleSsBytes& b;
  // kScan interprets groups of four bytes, kClass skips groups until one gives a moniker kind, and
  // kTail skips until a group has only its last byte set.
  enum State { kScan, kClass, kTail } state = kScan;
  std::size_t pos = 16;
  // The two bytes of the latest class group; while either is non-zero, the next short length is
  // taken as that of a name.
  std::uint8_t a = 0, bb = 0;
  bool marker = false, done = false;
  std::int64_t blockEnd = -1;

  bool pending() const { return a != 0 || bb != 0; }
  void putKind(std::uint32_t kind) {
    // Keeps kinds at most one entry ahead of paths: a second kind arriving before any name
    // replaces the first.
    if (out.kinds.size() <= out.paths.size()) out.kinds.push_back(kind);
    else out.kinds.back() = kind;
  }
  void run() {
    // The bound guarantees the four bytes that step() reads, and the round limit caps the work on
    // a long stream.
    for (int round = 0; round < 1000 && !done && pos + 4 <= b.size(); ++round) step();
  }
  void step() {
    std::uint8_t g[4] = {b[pos], b[pos + 1], b[pos + 2], b[pos + 3]};
    std::size_t start = pos;
    pos += 4;
    if (state == kTail) {
      if (g[0] == 0 && g[1] == 0 && g[2] == 0 && g[3] != 0) state = kScan;
      return;
    }
    if (state == kClass) {
      // For example, 04 03 00 00 gives kind 3 and returns to scanning with a name pending.
      if (g[0] && g[1] && !g[2] && !g[3]) {
        a = g[0], bb = g[1];
        putKind(g[1]);
        state = kScan;
      }
      return;
    }
    scan(g, start);
  }
  void scan(std::uint8_t* g, std::size_t start) {
    // The upper half is 0xDEAD in little-endian order. It drops whatever was pending and waits for
    // the next class group.
    if (g[2] == 0xAD && g[3] == 0xDE && (g[0] || g[1])) {
      a = bb = 0, marker = false, state = kClass;
      return;
    }
    if (g[0] == 0xC0 && !g[1] && !g[2] && !g[3]) {
      state = kTail;
      return;
    }
    if (!g[0] && !g[1] && !g[2] && !g[3]) return;
    // Here a length starts in the middle of the group, so the scan realigns by two bytes: 00 00 0C
    // 00 followed by 00 00 becomes 0C 00 00 00, and later groups start two bytes further on.
    if ((g[0] == 0 || g[0] == 3) && !g[1] && g[2] && !g[3]) {
      if (pos + 2 > b.size()) {
        done = true;
        return;
      }
      if (g[0] == 0) marker = true;
      std::uint8_t r[4] = {g[2], 0, b[pos], b[pos + 1]};
      pos += 2;
      std::copy(r, r + 4, g);
    }
    // Only a group with a non-zero low byte and an empty upper half can be a length.
    if (g[0] == 0 || g[2] || g[3]) return;
    lengthGroup(g, start);
  }
  void lengthGroup(const std::uint8_t* g, std::size_t start) {
    std::int64_t length = g[0] + 256 * g[1];
    // A length group standing exactly where the current block ends opens the next one. The end
    // moves only if a name was still pending; either way nothing is pending afterwards.
    if (blockEnd >= 0 && blockEnd == std::int64_t(start)) {
      state = kClass;
      if (pending()) bb = 0, marker = false, blockEnd = std::int64_t(start) + length;
      a = 0;
      return;
    }
    if (pending()) {
      // Names are tried only for lengths below 256; a longer length is passed over and the scan
      // goes on.
      if (g[1] == 0) text(g[0]);
      return;
    }
    // The first length met fixes the block's end, counted from the start of its own group: 48 at
    // position 28 ends at 76.
    if (blockEnd < 0) blockEnd = std::int64_t(start) + length;
    state = kClass;
  }
  void text(std::uint32_t n) {
    // A length of 1 leaves no room for a name, so the scan ends there.
    if (n == 1 || pos + 2 > b.size()) {
      done = true;
      return;
    }
    std::uint8_t b0 = b[pos], b1 = b[pos + 1];
    // Two threes are another class group rather than text, so kind 3 is noted and a name stays
    // pending.
    if (b0 == 3 && b1 == 3) {
      pos = std::min(pos + 4, b.size());
      a = bb = 3;
      putKind(3);
      marker = false;
      return;
    }
    if (b0 == 3 && b1 == 0) return unicodeName(n);
    narrowName(n);
  }
  void unicodeName(std::uint32_t n) {
    pos += 2;
    std::wstring w;
    // For a length of 12 this reads six characters, or fewer at the end of the bytes. The length
    // is at least 2 here, since 0 and 1 were dealt with earlier, so the subtraction cannot wrap.
    for (std::uint32_t i = 0; i < (n - 2) / 2 + 1 && pos + 2 <= b.size(); ++i, pos += 2) w.push_back(wchar_t(b[pos] | b[pos + 1] << 8));
    out.paths.push_back(ZaString(w.c_str()));
    // A wide name ends the scan.
    done = true;
  }
  void narrowName(std::uint32_t n) {
    std::size_t end = std::min(b.size(), pos + n);
    std::string name(b.begin() + std::ptrdiff_t(pos), b.begin() + std::ptrdiff_t(end));
    name = name.substr(0, name.find('\0'));
    // The position moves past the whole name even if the name is then ignored or was cut at a NUL.
    pos = end;
    if (marker && !out.paths.empty()) return;
    // Equal counts mean no new kind has come since the last path, so this name continues that
    // path; with a kind in hand it starts a new one.
    if (out.kinds.size() == out.paths.size()) {
      if (out.paths.empty()) throw ZaError_InvalidIndex();
      out.paths.back() += ZaOleSsAnalysis_wide(name);
    } else if (out.kinds.size() > out.paths.size()) {
      out.paths.push_back(ZaOleSsAnalysis_wide(name));
    }
  }
};
}  // namespace

void ZaOleSsOlePaths::inFileds(const ZaOleSsBytes& bytes) {
  // With nothing beyond the 16-byte header there is nothing to scan, and the header is left as it
  // was.
  if (bytes.size() <= 16) return;
  std::copy(bytes.begin(), bytes.begin() + 16, header);
  ZaOleSsPathScan{*this, bytes}.run();
}

struct ZaOleSsAnalysis {
  explicit ZaOleSsAnalysis(ZaOleSsItemHandlerImpl& handler) : h(handler) {}
  ZaOleSsItemHandlerImpl& h;
  SsrwStorage* top = nullptr;
  ZaOleSsBytes native, presentation, contents;
  bool notPackage = true;
  std::uint32_t contentsOffset = 22;
  ZaOleSsOlePaths paths;

  bool read(const wchar_t* name, std::uint32_t skip, ZaOleSsBytes& out) {
    SsrwStream* s = nullptr;
    // If the stream cannot be opened, the output keeps its earlier content, so callers depend on
    // the returned flag or on starting with an empty buffer.
    if (openStream(top, name, &s) != SSTG_OK || !s) return false;
    out = readStorageStream(s, skip, true);
    return true;
  }
  void compObj() {
    ZaOleSsBytes bytes;
    if (!read(ZaOleSsLit::kCompObjStream, 0, bytes)) return;
    ZaOleSsCompObj record;
    record.read(bytes);
    const std::string& prog = record.progId;
    // The package program ids also switch ole10Native() to the package layout.
    if (prog == ZaOleSsLit::kOlePackageProgId || prog == ZaOleSsLit::kPackageProgId) h.m_itemType = ZaOleItemHandler::kEmbedded, notPackage = false;
    if (prog == ZaOleSsLit::kPBrushProgId) h.m_userType = ZaOleSsLit::kPaintbrushUserType;
    else if (prog.find(ZaOleSsLit::kStaticMarker) != std::string::npos) h.m_itemType = ZaOleItemHandler::kStatic;
    // How many leading bytes of CONTENTS to skip before the picture depends on the program id: 0,
    // 112, or 22 for the rest.
    contentsOffset = prog == ZaOleSsLit::kStaticDibProgId ? 0 : prog == ZaOleSsLit::kStaticEmfProgId ? 112 : 22;
    // A user type in the record replaces the one just set for Paintbrush.
    if (!record.userType.empty()) userType(record.userType);
  }
  // Three words or more lose the last one: "Paintbrush Picture" stays whole.
  void userType(const std::string& read) {
    std::size_t first = read.find_first_not_of(" \t\r\n\f\v"), last = read.find_last_not_of(" \t\r\n\f\v");
    // A text of white space alone has no first character to start from and becomes empty.
    std::string trimmed = first == std::string::npos ? std::string() : read.substr(first, last - first + 1);
    h.m_userType = ZaOleSsAnalysis_wide(trimmed);
    if (std::count(trimmed.begin(), trimmed.end(), ' ') >= 2) h.m_userType = ZaOleSsAnalysis_wide(read.substr(0, trimmed.rfind(' ')));
  }
  void ole10Native() {
    ZaOleSsBytes bytes;
    if (!read(ZaOleSsLit::kOle10NativeStream, 0, bytes)) return;
    // This has to precede the choice of trailer length: an item still unknown becomes embedded and
    // gets 2, while a static one gets 10.
    if (h.m_itemType == ZaOleItemHandler::kUnknown) h.m_itemType = ZaOleItemHandler::kEmbedded;
    ZaOleSsNative record;
    record.notPackage = notPackage;
    record.trailerLength = h.m_itemType == ZaOleItemHandler::kEmbedded ? 2 : 10;
    record.read(bytes);
    native = std::move(record.data);
  }
  void presentations() {
    // Without stream 000 the numbered ones are not tried.
    if (!read((std::wstring(ZaOleSsLit::kOlePresPrefix) + L"000").c_str(), 40, presentation)) return;
    // Stops at the first stream recognised as WMF. A missing number clears the buffer and the
    // search goes on, so without a match the buffer ends with what 010 gave.
    for (int i = 1; i <= 10 && !isWmfByContent(presentation); ++i) {
      wchar_t digits[8];
      std::swprintf(digits, 8, L"%03d", i);
      if (!read((std::wstring(ZaOleSsLit::kOlePresPrefix) + digits).c_str(), 40, presentation)) presentation.clear();
    }
  }
  void streams() {
    // Must come first: it sets the item kind, the native layout and the CONTENTS offset that the
    // later steps use.
    compObj();
    ZaOleSsBytes ole;
    if (read(ZaOleSsLit::kOleStream, 0, ole)) paths.inFileds(ole);
    ole10Native();
    presentations();
    read(ZaOleSsLit::kContentsStream, contentsOffset, contents);
  }
  void decode(ZaRxRasterServices& raster, ZaOleSsBytes& data) {
    ZaFlatMemStreamPtr over = ZaFlatMemStream::createNew(data.data(), data.size());
    h.m_rasterImage = raster.loadRasterImage(over.get(), nullptr);
  }
  static bool isMeta(const ZaString& ext) { return ext == ZaString(L".wmf") || ext == ZaString(L".emf"); }
  void decodeAll(ZaRxRasterServices& raster);
  void chooseMetafile();
  void linkNames();
};

void ZaOleSsAnalysis::decodeAll(ZaRxRasterServices& raster) {
  // One try spans the three sources, so a ZaError from one also skips those after it.
  try {
    // Metafile bytes are not decoded here; chooseMetafile() keeps them as they are.
    if (!native.empty() && !isMeta(getExtByContent(native))) decode(raster, native);
    ZaString contentsExt = getExtByContent(contents);
    // Each later source is tried only while there is no image. CONTENTS must also have a
    // recognised format, which is not asked of the other two.
    if (h.m_rasterImage.isNull() && !contents.empty() && !isMeta(contentsExt) && contentsExt != ZaString(L".unknown")) decode(raster, contents);
    if (h.m_rasterImage.isNull() && !presentation.empty() && !isMeta(getExtByContent(presentation))) decode(raster, presentation);
  } catch (const ZaError&) {
    // A picture the raster services cannot read leaves the item without one.
  }
}

void ZaOleSsAnalysis::chooseMetafile() {
  if (isMeta(getExtByContent(native))) {
    h.m_imageData = native;
  } else if (isMeta(getExtByContent(presentation))) {
    h.m_imageData = presentation;
    // A kind still unknown here means there was no native stream, so a user type or CONTENTS
    // decides for embedded and their absence for a link.
    if (h.m_itemType == ZaOleItemHandler::kUnknown)
      h.m_itemType = !h.m_userType.isEmpty() || !contents.empty() ? ZaOleItemHandler::kEmbedded : ZaOleItemHandler::kLink;
  } else if (isMeta(getExtByContent(contents))) {
    h.m_imageData = contents;
  }
}

void ZaOleSsAnalysis::linkNames() {
  const std::vector<ZaString>& p = paths.paths;
  // The link kind is assigned in chooseMetafile(), so this has to run after it.
  if (h.m_itemType != ZaOleItemHandler::kLink || p.empty()) return;
  h.m_linkPath = p.back();
  if (p.size() == 1) {
    h.m_linkName = h.m_linkPath;
    return;
  }
  h.m_linkName = p[0];
  // Only the entries between first and last are visited. For A, B, C, D the path is D and the name
  // is B followed by C, or D followed by C if B occurs in D after its first character. With two
  // entries the name stays the first.
  for (std::size_t i = 1; i + 1 < p.size(); ++i) {
    if (i == 1) h.m_linkName = h.m_linkPath.find(p[1].c_str()) > 0 ? h.m_linkPath : p[1];
    else h.m_linkName += p[i];
  }
}

void ZaOleSsItemHandlerImpl::setCompoundDocument(std::uint32_t size, ZaStreamBuf* stream) {
  // An empty document drops the picture only; the stored bytes, kind and names keep their values.
  if (size == 0) {
    m_rasterImage = ZaSmartPtr<ZaGiRasterImage>();
    m_imageData.clear();
    return;
  }
  ZaOleSsBytes bytes;
  std::uint8_t slice[4096];
  for (std::uint32_t done = 0; done < size;) {
    // The buffer grows only as the stream delivers: a size of 10000 is read as 4096, 4096 and 1808
    // bytes.
    std::uint32_t n = std::min<std::uint32_t>(sizeof slice, size - done);
    stream->getBytes(slice, n);
    bytes.insert(bytes.end(), slice, slice + n);
    done += n;
  }
  // Replaced only after the whole read has succeeded, so a failing stream leaves the former
  // document and its results in place.
  m_compoundDocument = std::move(bytes);
  m_rasterImage = ZaSmartPtr<ZaGiRasterImage>();
  m_imageData.clear();
  // The analysis sets only what it finds and tests for kUnknown, so results of an earlier document
  // must be cleared first.
  m_itemType = kUnknown;
  m_userType = m_linkName = m_linkPath = ZaString();
  ZaOleSsAnalysis analysis(*this);
  ZaFlatMemStreamPtr over = ZaFlatMemStream::createNew(m_compoundDocument.data(), m_compoundDocument.size());
  SsrwInputSource* source = zaOleSsStreamSource(over.get());
  SsrwRootStorage* root = nullptr;
  if (!source || openStructuredStorageInSource(source, STG_READ, &root) != SSTG_OK) {
    // Bytes that do not open as structured storage stay stored, with no picture and an unknown
    // kind. The source may be null here, which free accepts.
    std::free(source);
    return;
  }
  // Closes the root on each way out, including a ZaError thrown by a short field. Being declared
  // after the memory stream, it is destroyed first, while the bytes underneath are still there.
  struct Closer {
    SsrwRootStorage*& r;
    ~Closer() { closeStructuredStorage(&r); }
  } closer{root};
  if (getStorageFromRoot(root, &analysis.top) != SSTG_OK) return;
  analysis.streams();
  // Without picture data the kind and user type found so far remain, but no link names are set.
  if (analysis.native.empty() && analysis.presentation.empty() && analysis.contents.empty()) return;
  ZaRxModulePtr module;
  // The module is held until the end of the function, beyond the last use of the services. Without
  // them, metafile bytes can still be chosen below.
  if (ZaRxRasterServices* raster = zaOleSsRasterServices(module)) analysis.decodeAll(*raster);
  analysis.chooseMetafile();
  analysis.linkNames();
}

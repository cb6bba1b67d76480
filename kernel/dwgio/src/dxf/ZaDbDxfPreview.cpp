// The preview of a DXF file found without loading the drawing: the
// THUMBNAILIMAGE section, the file's last, searched for from the end.
#include <strings.h>

#include <cstring>
#include <vector>

#include "database/filing/ZaDbDwgVersion.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace zadxf_preview {

constexpr std::int64_t kWindow = 1024;
/// A SECTION line found this near a window's start is read again from
/// this much earlier, so that its group-code line lies in the window.
constexpr std::int64_t kBackStep = 10;

bool previewLineEnd(char c) { return c == '\n' || c == '\r'; }

std::string previewText(ZaDbCommonDxfFilerImpl* filer) {
  ZaDxfRawItems items;
  filer->rdRawItems(items);
  return items.empty() ? std::string() : items.front().value;
}

bool previewSame(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

/// The window of 1024 bytes at `start`, its last byte cleared.
std::vector<char> previewWindow(ZaStreamBuf* stream, std::int64_t start) {
  std::vector<char> window(kWindow, '\0');
  stream->seek(start, ZaDb::kSeekFromStart);
  stream->getBytes(window.data(), std::uint32_t(kWindow));
  window.back() = '\0';
  return window;
}

/// The first "SECTION" of the window, or -1.
std::int64_t previewFind(const std::vector<char>& window) {
  const char* found = std::strstr(window.data(), ZaDbFileLiterals::Dxf::kSection);
  return found ? std::int64_t(found - window.data()) : -1;
}

/// The end of a record's data: the next record, a subclass marker, the
/// extended data.
bool previewDataEnd(int code) { return code == 0 || code == 100 || code == 101 || code == 1001; }

/// The start of the group-code line before the SECTION line at `match`;
/// -1 when the layout around it is not that of a text file.
std::int64_t previewGroupLine(const std::vector<char>& window, std::int64_t match) {
  if (match < 1 || !previewLineEnd(window[match - 1])) return -1;
  std::int64_t last = match - 1;
  last -= last >= 1 && previewLineEnd(window[last - 1]) ? 2 : 1;
  if (last < 0) return -1;
  if (previewLineEnd(window[last])) return last + 1;
  for (std::int64_t back = 1; back <= 10 && last - back >= 0; ++back) {
    if (!previewLineEnd(window[last - back])) continue;
    return back == 10 ? -1 : last - back + 1;
  }
  return last - 9 < 0 ? -1 : last - 9;
}

}  // namespace zadxf_preview

bool ZaDbDxfLoader::previewVersionOk() {
  using namespace zadxf_preview;
  namespace L = ZaDbFileLiterals::Dxf;
  ZaDbCommonDxfFilerImpl* f = m_filer.get();
  for (;;) {
    if (f->nextItem() != 0) continue;
    const std::string record = previewText(f);
    if (previewSame(record, L::kEndOfFile)) return true;
    if (previewSame(record, L::kSection)) break;
  }
  if (f->nextItem() != 2) throw ZaError(eBadDxfSequence);
  if (!previewSame(previewText(f), L::kHeader)) return false;
  for (;;) {
    const int code = f->nextItem();
    if (code == 0) return false;
    if (code != 9 || !previewSame(previewText(f), L::kVersionVar)) continue;
    f->nextItem();
    return ZaDb::DwgVersionFromStr(previewText(f).c_str()) > ZaDb::kDHL_1014;
  }
}

int ZaDbDxfLoader::readPreviewAt(std::int64_t offset, ZaThumbnailImage* image) {
  using namespace zadxf_preview;
  namespace L = ZaDbFileLiterals::Dxf;
  ZaDbCommonDxfFilerImpl* f = m_filer.get();
  f->seek(offset, ZaDb::kSeekFromStart);
  if (f->nextItem() != 0 || previewText(f) != L::kSection) return -1;
  if (f->nextItem() != 2 || previewText(f) != L::kThumbnailSection) return 0;
  ZaDxfRawItems items;
  while (!previewDataEnd(f->nextItem())) f->rdRawItems(items);
  ZaThumbnailImage read = zadbDxfThumbnailOf(items);
  if (!read.png.empty())
    image->png = std::move(read.png);
  else
    image->bmp = std::move(read.bmp);
  return 1;
}

std::int64_t ZaDbDxfLoader::previewSectionLine(std::int64_t windowStart) {
  using namespace zadxf_preview;
  std::vector<char> window = previewWindow(stream(), windowStart);
  std::int64_t match = previewFind(window);
  if (match < 0) return -2;
  if (match < kBackStep) {
    if (windowStart < kBackStep) return -1;
    windowStart -= kBackStep;
    window = previewWindow(stream(), windowStart);
    match += kBackStep;
  }
  const std::int64_t line = previewGroupLine(window, match);
  return line < 0 ? -1 : windowStart + line;
}

void ZaDbDxfLoader::getPreviewImg(ZaThumbnailImage* image) {
  if (!image || !m_filer.get() || !stream()) return;
  const std::int64_t length = std::int64_t(stream()->length());
  if (length < zadxf_preview::kWindow || !previewVersionOk()) return;
  // Windows from the end: the second overlaps the first by 20 bytes, the
  // others follow 1024 bytes apart.
  for (std::int64_t start = length - zadxf_preview::kWindow; start >= 0;
       start -= start == length - zadxf_preview::kWindow ? 1004 : zadxf_preview::kWindow) {
    const std::int64_t line = previewSectionLine(start);
    if (line == -2) continue;
    if (line < 0) return;
    const int found = readPreviewAt(line, image);
    if (found >= 0) return;
  }
}

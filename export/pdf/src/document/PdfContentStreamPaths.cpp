// Path operators of content streams and the joining of strokes that follow
// one another into one path with one paint operator.
#include <charconv>
#include <cstring>

#include "pdf/document/PdfContentStream.h"
#include "runtime/rx/ZaError.h"

namespace KV_PDF {

namespace pdf_content_paths_detail {
/// The single lines a run remembers, to drop lines drawn twice; past this
/// many a run only remembers those it has.
constexpr std::size_t kMaxRunLines = 65536;

/// The bytes a run's paint operator takes: the letter and the line end.
constexpr std::uint64_t kPaintBytes = 3;

/// A line by its end points, the same whichever way it is drawn.
std::string lineKey(const std::string& a, const std::string& b) { return a < b ? a + '|' + b : b + '|' + a; }

/// "x y m" and the line end.
std::uint32_t moveLineBytes(const std::string& point) { return std::uint32_t(point.size() + 4); }
}  // namespace pdf_content_paths_detail

PDFIStream* PDFContentStream::out() const {
  if (!m_AsideOpen) return data();
  if (m_Aside.isNull()) throw ZaError(eNullPtr);
  return m_Aside.get();
}

bool PDFContentStream::roundAndSolid() const {
  const GState& top = m_Stack.back();
  return top.cap == kRoundCap && top.join == kRoundJoin && !top.dashed;
}

// --- building paths ----------------------------------------------------------

void PDFContentStream::beginPathOp() {
  checkTraits();
  if (m_Path.open) return;
  m_Path = PathShape{};
  m_Path.open = true;
  // Only a stroke painted last, with nothing written since, can be joined.
  if (m_Run.paint == 0 || !m_Stack.back().opaque || data()->length() != m_Run.end) return;
  if (m_Aside.isNull()) m_Aside = PDFSmartPtr<PDFIStream>(PDFMemoryStream::createObject());
  m_Aside->rewind();
  m_Aside->truncate();
  m_AsideOpen = true;
}

void PDFContentStream::moveOp(const std::string& point) {
  using namespace pdf_content_paths_detail;
  if (m_Path.ops++ == 0) {
    m_Path.firstMove = point;
    m_Path.firstMoveBytes = moveLineBytes(point);
  }
  ++m_Path.subpaths;
  m_Path.segments = 0;
  m_Path.lastClosed = false;
  m_Path.current = m_Path.subpathStart = point;
}

void PDFContentStream::segmentOp(const std::string& point) {
  ++m_Path.ops;
  ++m_Path.segments;
  m_Path.current = point;
}

void PDFContentStream::m(double x, double y, CoordinatesProcessing mode) {
  beginPathOp();
  moveOp(coordsOp({x, y}, mode, "m"));
}

void PDFContentStream::l(double x, double y, CoordinatesProcessing mode) {
  if (m_Path.open && m_Path.segments != 0) {
    const std::string point = pointText(x, y, mode);
    // A segment of no length after another adds nothing under round joins.
    if (point == m_Path.current && roundAndSolid()) return;
    if (extendsStraightRun(point)) return;
  }
  PDFIStream* to = out();
  const std::uint64_t start = to->length();
  const std::string point = coordsOp({x, y}, mode, "l");
  if (!m_Path.open) return;
  if (m_Path.ops == 1 && m_Path.firstMoveBytes != 0) {
    m_Path.firstLineStart = start;
    m_Path.firstLineTo = point;
  }
  m_Path.lineFrom = m_Path.current;
  segmentOp(point);
  m_Path.lineOut = to;
  m_Path.lineStart = start;
  m_Path.lineEnd = to->length();
}

namespace pdf_content_paths_detail {
/// Whole-number coordinates small enough that products of their
/// differences stay exact in 64 bits.
bool wholePoint(const std::string& text, std::int64_t& x, std::int64_t& y) {
  constexpr std::int64_t kLimit = std::int64_t(1) << 30;
  const char* end = text.data() + text.size();
  auto [afterX, ex] = std::from_chars(text.data(), end, x);
  if (ex != std::errc() || afterX == end || *afterX != ' ') return false;
  auto [afterY, ey] = std::from_chars(afterX + 1, end, y);
  return ey == std::errc() && afterY == end && x > -kLimit && x < kLimit && y > -kLimit && y < kLimit;
}

/// The segment from b to c goes straight on from the one from a to b: no
/// turn, and onward rather than back.
bool goesStraightOn(const std::string& a, const std::string& b, const std::string& c) {
  std::int64_t ax, ay, bx, by, cx, cy;
  if (!wholePoint(a, ax, ay) || !wholePoint(b, bx, by) || !wholePoint(c, cx, cy)) return false;
  const std::int64_t turn = (bx - ax) * (cy - by) - (by - ay) * (cx - bx);
  const std::int64_t onward = (bx - ax) * (cx - bx) + (by - ay) * (cy - by);
  return turn == 0 && onward > 0;
}
}  // namespace pdf_content_paths_detail

bool PDFContentStream::extendsStraightRun(const std::string& point) {
  using namespace pdf_content_paths_detail;
  PDFIStream* to = out();
  if (m_Path.lineOut != to || to->length() != m_Path.lineEnd) return false;
  if (!goesStraightOn(m_Path.lineFrom, m_Path.current, point)) return false;
  to->seek(std::int64_t(m_Path.lineStart), ZaDb::kSeekFromStart);
  to->truncate();
  putString((point + " l").c_str());
  if (m_Path.lineStart == m_Path.firstLineStart) m_Path.firstLineTo = point;
  m_Path.current = point;
  m_Path.lineEnd = to->length();
  return true;
}

void PDFContentStream::c(double x1, double y1, double x2, double y2, double x3, double y3,
                         CoordinatesProcessing mode) {
  const std::string point = coordsOp({x1, y1, x2, y2, x3, y3}, mode, "c");
  if (m_Path.open) segmentOp(point);
}

void PDFContentStream::v(double x2, double y2, double x3, double y3) {
  const std::string point = coordsOp({x2, y2, x3, y3}, kRealCoords, "v");
  if (m_Path.open) segmentOp(point);
}

void PDFContentStream::y(double x1, double y1, double x3, double y3) {
  const std::string point = coordsOp({x1, y1, x3, y3}, kRealCoords, "y");
  if (m_Path.open) segmentOp(point);
}

void PDFContentStream::h() {
  op("h");
  if (!m_Path.open) return;
  ++m_Path.ops;
  m_Path.lastClosed = true;
  if (m_Path.subpaths == 1) m_Path.firstClosed = true;
  m_Path.current = m_Path.subpathStart;
}

void PDFContentStream::clipOp(const char* name) {
  op(name);
  m_Path.clip = true;
}

// --- painting ----------------------------------------------------------------

bool PDFContentStream::joinsRun(char stroke) const {
  return m_JoinStrokes && stroke != 0 && !m_Path.clip && m_Stack.back().opaque;
}

bool PDFContentStream::continuesRun(char stroke) const {
  // "s" closes the last subpath: joined to the run's, it would close that.
  const bool closesFirst = m_Path.firstClosed || (stroke == 's' && m_Path.subpaths == 1);
  return m_Run.open && m_Run.segments != 0 && m_Path.firstMoveBytes != 0 && !closesFirst &&
         m_Path.firstMove == m_Run.current && roundAndSolid();
}

bool PDFContentStream::repeatsRun() const {
  using namespace pdf_content_paths_detail;
  if (m_Path.ops != 2 || m_Path.subpaths != 1 || m_Path.segments != 1 || m_Path.firstMoveBytes == 0) return false;
  if (m_Stack.back().dashed) return false;
  // A dot where the run ends lies under the run's round end.
  const bool dotAtEnd = m_Path.firstMove == m_Path.current && m_Path.current == m_Run.current && m_Run.open &&
                        m_Run.segments != 0 && roundAndSolid();
  return dotAtEnd || m_Run.lines.count(lineKey(m_Path.firstMove, m_Path.current)) != 0;
}

bool PDFContentStream::retractRunPaint() {
  using namespace pdf_content_paths_detail;
  PDFIStream* to = data();
  if (m_Run.end < kPaintBytes || to->length() != m_Run.end) return false;
  char tail[kPaintBytes];
  to->seek(std::int64_t(m_Run.end - kPaintBytes), ZaDb::kSeekFromStart);
  to->getBytes(tail, std::uint32_t(kPaintBytes));
  if (tail[0] != m_Run.paint || tail[1] != '\r' || tail[2] != '\n') {
    to->seek(0, ZaDb::kSeekFromEnd);
    return false;
  }
  to->seek(std::int64_t(m_Run.end - kPaintBytes), ZaDb::kSeekFromStart);
  to->truncate();
  // "s" is "h" and "S": the run's last subpath stays closed.
  if (m_Run.paint == 's') putString("h");
  return true;
}

void PDFContentStream::paint(char stroke, const char* name) {
  const bool joins = joinsRun(stroke);
  if (m_AsideOpen) {
    m_AsideOpen = false;
    PDFIStream* aside = m_Aside.get();
    const std::uint32_t bytes = std::uint32_t(aside->length());
    if (joins && repeatsRun()) {
      m_Path = PathShape{};
      return;
    }
    if (joins && retractRunPaint()) return appendToRun(stroke, name);
    aside->copyDataTo(data(), 0, bytes);
  }
  noteRunLine(data(), 0, 0);
  op(name);
  if (joins && m_Path.open) startRun(stroke);
  else m_Run = StrokeRun{};
  m_Path = PathShape{};
}

void PDFContentStream::appendToRun(char stroke, const char* name) {
  using namespace pdf_content_paths_detail;
  PDFIStream* aside = m_Aside.get();
  PDFIStream* to = data();
  const bool goesOn = continuesRun(stroke);
  const std::uint64_t from = goesOn ? m_Path.firstMoveBytes : 0;
  if (!goesOn) m_Run.open = false;
  // The run's last line lengthened: the path's first line takes its place.
  const bool straight = goesOn && m_Run.lineKnown && m_Path.firstLineStart == from &&
                        goesStraightOn(m_Run.lineFrom, m_Run.current, m_Path.firstLineTo);
  const std::string straightFrom = m_Run.lineFrom;
  if (straight) {
    to->seek(std::int64_t(m_Run.lineStart), ZaDb::kSeekFromStart);
    to->truncate();
  }
  const std::uint64_t base = to->length();
  aside->copyDataTo(to, std::uint32_t(from), std::uint32_t(aside->length()));
  noteRunLine(aside, from, base);
  if (straight && m_Run.lineKnown && m_Run.lineStart == base) m_Run.lineFrom = straightFrom;
  op(name);
  extendRun(stroke);
  m_Path = PathShape{};
}

void PDFContentStream::noteRunLine(PDFIStream* written, std::uint64_t from, std::uint64_t base) {
  const bool last = m_Path.open && m_Path.lineOut == written && m_Path.lineEnd == written->length();
  m_Run.lineKnown = last && m_Path.lineStart >= from;
  if (!m_Run.lineKnown) return;
  m_Run.lineStart = base + (m_Path.lineStart - from);
  m_Run.lineFrom = m_Path.lineFrom;
}

void PDFContentStream::startRun(char stroke) {
  const bool lineKnown = m_Run.lineKnown;
  const std::uint64_t lineStart = m_Run.lineStart;
  const std::string lineFrom = m_Run.lineFrom;
  m_Run = StrokeRun{};
  m_Run.lineKnown = lineKnown, m_Run.lineStart = lineStart, m_Run.lineFrom = lineFrom;
  extendRun(stroke);
}

void PDFContentStream::extendRun(char stroke) {
  using namespace pdf_content_paths_detail;
  m_Run.paint = stroke;
  m_Run.end = data()->length();
  const bool closed = m_Path.lastClosed || stroke == 's';
  if (m_Run.open && m_Path.subpaths == 1) {
    m_Run.segments += m_Path.segments;  // the run's subpath went on
  } else {
    m_Run.segments = m_Path.segments;
  }
  m_Run.open = !closed;
  m_Run.current = m_Path.current;
  const bool line = m_Path.ops == 2 && m_Path.subpaths == 1 && m_Path.segments == 1 && m_Path.firstMoveBytes != 0;
  if (line && m_Run.lines.size() < kMaxRunLines) m_Run.lines.insert(lineKey(m_Path.firstMove, m_Path.current));
}

void PDFContentStream::settlePath() {
  if (!m_AsideOpen) return;
  m_AsideOpen = false;
  m_Aside->copyDataTo(data(), 0, std::uint32_t(m_Aside->length()));
  m_Run = StrokeRun{};
}

bool PDFContentStream::Export(PDFIStream* dest, const PDFVersion& version) {
  settlePath();
  return PDFStream::Export(dest, version);
}

}  // namespace KV_PDF

// Content streams: the content-operator interface, the stream that writes
// one text line per operator with a tracked graphics state, form XObjects and
// the extended graphics state dictionary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "pdf/document/PdfArray.h"
#include "pdf/document/PdfGeometry2d.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "pdf/document/PdfSimpleObjects.h"
#include "pdf/document/PdfStream.h"

class ZaGeEllipArc2d;

namespace KV_PDF {

enum PDFLineCap : std::int32_t { kButtCap = 0, kRoundCap = 1, kProjectingSquareCap = 2, kLineCapUnset = -1 };
enum PDFLineJoin : std::int32_t { kMiterJoin = 0, kRoundJoin = 1, kBevelJoin = 2, kLineJoinUnset = -1 };

/// One PDF content operator per operation, plus shared path builders.
/// Colours are packed red | green << 8 | blue << 16.
class PDFIContentCommands {
 public:
  virtual ~PDFIContentCommands() = default;
  virtual void F() = 0;
  virtual void setTraits(double width, std::uint32_t strokeRgb, std::uint32_t fillRgb, std::uint16_t strokeIndex,
                         std::uint16_t fillIndex, PDFLineCap cap, PDFLineJoin join) = 0;
  virtual void getTraits(double& width, std::uint32_t& strokeRgb, std::uint32_t& fillRgb, std::uint16_t& strokeIndex,
                         std::uint16_t& fillIndex, PDFLineCap& cap, PDFLineJoin& join) const = 0;
  virtual void Do(const PDFSmartPtr<PDFName>& name) = 0;
  virtual void q() = 0;
  virtual void Q() = 0;
  virtual void gs(const PDFSmartPtr<PDFName>& name) = 0;
  virtual void cm(double a, double b, double c, double d, double e, double f) = 0;
  virtual void w(double width) = 0;
  virtual void J(PDFLineCap cap) = 0;
  virtual void j(PDFLineJoin join) = 0;
  virtual void d(const PDFSmartPtr<PDFArray>& dashes, std::uint32_t phase) = 0;
  virtual void cs(const PDFSmartPtr<PDFName>& name) = 0;
  virtual void CS(const PDFSmartPtr<PDFName>& name) = 0;
  virtual void sc(std::uint8_t index) = 0;
  virtual void SC(std::uint8_t index) = 0;
  virtual void RG(double r, double g, double b) = 0;
  virtual void rg(double r, double g, double b) = 0;
  virtual void RG(std::uint32_t rgb) = 0;
  virtual void rg(std::uint32_t rgb) = 0;
  virtual void g(double gray) = 0;
  virtual void G(double gray) = 0;
  virtual void scn(const PDFSmartPtr<PDFName>& name) = 0;
  virtual void SCN(const PDFSmartPtr<PDFName>& name) = 0;
  virtual void m(double x, double y, CoordinatesProcessing mode) = 0;
  virtual void l(double x, double y, CoordinatesProcessing mode) = 0;
  virtual void c(double x1, double y1, double x2, double y2, double x3, double y3, CoordinatesProcessing mode) = 0;
  virtual void v(double x2, double y2, double x3, double y3) = 0;
  virtual void y(double x1, double y1, double x3, double y3) = 0;
  virtual void m(const PDFPoint2d& p, CoordinatesProcessing mode) { m(p.x, p.y, mode); }
  virtual void l(const PDFPoint2d& p, CoordinatesProcessing mode) { l(p.x, p.y, mode); }
  virtual void c(const PDFPoint2d& p1, const PDFPoint2d& p2, const PDFPoint2d& p3, CoordinatesProcessing mode) {
    c(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, mode);
  }
  virtual void v(const PDFPoint2d& p2, const PDFPoint2d& p3) { v(p2.x, p2.y, p3.x, p3.y); }
  virtual void y(const PDFPoint2d& p1, const PDFPoint2d& p3) { y(p1.x, p1.y, p3.x, p3.y); }
  virtual void re(double x, double y, double width, double height) = 0;
  virtual void h() = 0;
  virtual void S() = 0;
  virtual void s() = 0;
  virtual void f() = 0;
  virtual void f_odd() = 0;
  virtual void B() = 0;
  virtual void B_odd() = 0;
  virtual void b() = 0;
  virtual void b_odd() = 0;
  virtual void n() = 0;
  virtual void W() = 0;
  virtual void W_odd() = 0;
  virtual void Tc(double v) = 0;
  virtual void Tw(double v) = 0;
  virtual void Tz(double v) = 0;
  virtual void TL(double v) = 0;
  virtual void Tf(const PDFSmartPtr<PDFName>& font, double size) = 0;
  virtual void Tr(std::uint32_t mode) = 0;
  virtual void Ts(double v) = 0;
  virtual void BT() = 0;
  virtual void ET() = 0;
  virtual void Td(double tx, double ty) = 0;
  virtual void TD(double tx, double ty) = 0;
  virtual void Tm(double a, double b, double c, double d, double e, double f) = 0;
  virtual void T_star() = 0;
  virtual void Tj(const PDFSmartPtr<PDFTextString>& text) = 0;
  virtual void TJ(const PDFSmartPtr<PDFArray>& items) = 0;
  virtual void BDC(const PDFSmartPtr<PDFName>& tag, const PDFSmartPtr<PDFObject>& properties) = 0;
  virtual void BMC(const PDFSmartPtr<PDFName>& tag) = 0;
  virtual void EMC() = 0;
  virtual void sh(const PDFSmartPtr<PDFName>& name) = 0;
  /// Says whether the state in effect paints opaquely (normal or darken
  /// blending at full alpha): only then may strokes that follow one another
  /// share one path. A "gs" makes it unknown, so false, until said again.
  virtual void setOpaquePainting(bool opaque) { (void)opaque; }

  /// A segment 0.0001 long upward from the point.
  static void drawPoint(PDFIContentCommands* cmds, const PDFPoint2d& p, CoordinatesProcessing mode);
  /// "m" to the first point, "l" to the rest (to the first again for a single
  /// point); PdfException 2 for no points.
  static void drawPolyline(PDFIContentCommands* cmds, std::uint32_t count, const PDFPoint2d* points,
                           CoordinatesProcessing mode);
  static void drawPolyline(PDFIContentCommands* cmds, const ZaArray<PDFPoint2d>& points, CoordinatesProcessing mode);
  /// The arc sampled within `deviation`, as a polyline.
  static void drawCurve(PDFIContentCommands* cmds, const ZaGeEllipArc2d& arc, double deviation,
                        CoordinatesProcessing mode);
  /// The arc as Bezier segments ("m" unless it continues the current path or
  /// the previous segment); sampled when it gives no segment.
  static void drawEllipse(PDFIContentCommands* cmds, const ZaGeEllipArc2d& arc, bool continuePath, double deviation,
                          CoordinatesProcessing mode);
};

/// A content stream: each operator appends one line "operands operator\r\n".
/// Line width, colours, cap and join are pending until "m", "re", "q",
/// "BT", "Tj" or "TJ" writes those that differ from the state in effect.
/// "Tf" is left out when it names the font and size already in effect (the
/// text state outlives "ET" and is saved with "q").
/// The stroke and the fill colour are each one state: an RGB colour ("RG",
/// which selects DeviceRGB) or an index into the colour space last named
/// with "CS" / "cs" (written again before the index whenever an RGB colour
/// came between); an index without a named space is never written.
///
/// Example: after `w(0.5)` and `rg(255)`, `m(0, 0, kIntegerCoords)` writes
/// "0.5 w", "1 0 0 rg", "0 0 m".
///
/// Strokes painted one after another with nothing written between them
/// (the same state, opaque painting) share one path and one "S": a path
/// that follows a stroke is kept aside until its paint operator shows
/// whether it strokes too, and then either joins the stroke (whose "S" is
/// taken back) or is written after it. With round caps and joins and no
/// dash pattern a path that starts where the stroke ended goes on with its
/// subpath (its "m" left out), a segment of no length after another is
/// left out, and a single line that the joined strokes already hold is
/// dropped. So "0 0 m 5 0 l S 5 0 m 5 5 l S" becomes "0 0 m 5 0 l 5 5 l S".
/// A segment that goes straight on from the last one lengthens it instead
/// ("0 0 m 5 0 l 9 0 l" becomes "0 0 m 9 0 l"), which draws the same under
/// every cap, join and dash pattern.
/// After every paint operator the data is a complete content stream.
class PDFContentStream : public PDFStream, public PDFIContentCommands {
  PDF_DECLARE_TYPE(PDFStream, kPDFContentStream)
  PDF_DECLARE_CREATE(PDFContentStream)
 public:
  /// Strokes painted one after another with the same state share one path
  /// (off by default: viewers snap lone lines to whole pixels, joined ones
  /// they smooth, so thin lines look lighter).
  void setJoinStrokes(bool on) { m_JoinStrokes = on; }
  bool joinStrokes() const { return m_JoinStrokes; }
  void InitObject() override;

  void F() override { paint(0, "F"); }
  void setTraits(double width, std::uint32_t strokeRgb, std::uint32_t fillRgb, std::uint16_t strokeIndex,
                 std::uint16_t fillIndex, PDFLineCap cap, PDFLineJoin join) override;
  /// The state in effect (last written or restored), not the pending one.
  void getTraits(double& width, std::uint32_t& strokeRgb, std::uint32_t& fillRgb, std::uint16_t& strokeIndex,
                 std::uint16_t& fillIndex, PDFLineCap& cap, PDFLineJoin& join) const override;
  void Do(const PDFSmartPtr<PDFName>& name) override { objectOp(name.get(), "Do"); }
  void q() override;
  void Q() override;
  void gs(const PDFSmartPtr<PDFName>& name) override;
  void setOpaquePainting(bool opaque) override { m_Stack.back().opaque = opaque; }
  void cm(double a, double b, double c, double d, double e, double f) override;
  void w(double width) override { m_Pending.width = width; }
  void J(PDFLineCap cap) override { m_Pending.cap = cap; }
  void j(PDFLineJoin join) override { m_Pending.join = join; }
  void d(const PDFSmartPtr<PDFArray>& dashes, std::uint32_t phase) override;
  void cs(const PDFSmartPtr<PDFName>& name) override;
  void CS(const PDFSmartPtr<PDFName>& name) override;
  void sc(std::uint8_t index) override { m_Pending.fill = Colour{Colour::kIndex, index, m_Pending.fill.space}; }
  void SC(std::uint8_t index) override { m_Pending.stroke = Colour{Colour::kIndex, index, m_Pending.stroke.space}; }
  void RG(double r, double g, double b) override;
  void rg(double r, double g, double b) override;
  void RG(std::uint32_t rgb) override { m_Pending.stroke = Colour::ofRgb(rgb, m_Pending.stroke.space); }
  void rg(std::uint32_t rgb) override { m_Pending.fill = Colour::ofRgb(rgb, m_Pending.fill.space); }
  void g(double gray) override;
  void G(double gray) override;
  void scn(const PDFSmartPtr<PDFName>& name) override { objectOp(name.get(), "scn"); }
  void SCN(const PDFSmartPtr<PDFName>& name) override { objectOp(name.get(), "SCN"); }
  using PDFIContentCommands::c;
  using PDFIContentCommands::l;
  using PDFIContentCommands::m;
  using PDFIContentCommands::v;
  using PDFIContentCommands::y;
  /// ZaError(eArithmeticOverflow), nothing written, for tenths past 64 bits.
  void m(double x, double y, CoordinatesProcessing mode) override;
  void l(double x, double y, CoordinatesProcessing mode) override;
  void c(double x1, double y1, double x2, double y2, double x3, double y3, CoordinatesProcessing mode) override;
  void v(double x2, double y2, double x3, double y3) override;
  void y(double x1, double y1, double x3, double y3) override;
  void re(double x, double y, double width, double height) override;
  void h() override;
  void S() override { paint('S', "S"); }
  void s() override { paint('s', "s"); }
  void f() override { paint(0, "f"); }
  void f_odd() override { paint(0, "f*"); }
  void B() override { paint(0, "B"); }
  void B_odd() override { paint(0, "B*"); }
  void b() override { paint(0, "b"); }
  void b_odd() override { paint(0, "b*"); }
  void n() override { paint(0, "n"); }
  void W() override { clipOp("W"); }
  void W_odd() override { clipOp("W*"); }
  void Tc(double v) override { numbersOp({v}, "Tc"); }
  void Tw(double v) override { numbersOp({v}, "Tw"); }
  void Tz(double v) override { numbersOp({v}, "Tz"); }
  void TL(double v) override { numbersOp({v}, "TL"); }
  void Tf(const PDFSmartPtr<PDFName>& font, double size) override;
  void Tr(std::uint32_t mode) override;
  void Ts(double v) override { numbersOp({v}, "Ts"); }
  void BT() override;
  void ET() override { op("ET"); }
  void Td(double tx, double ty) override { numbersOp({tx, ty}, "Td"); }
  void TD(double tx, double ty) override { numbersOp({tx, ty}, "TD"); }
  void Tm(double a, double b, double c, double d, double e, double f) override;
  void T_star() override { op("T*"); }
  void Tj(const PDFSmartPtr<PDFTextString>& text) override;
  void TJ(const PDFSmartPtr<PDFArray>& items) override;
  void BDC(const PDFSmartPtr<PDFName>& tag, const PDFSmartPtr<PDFObject>& properties) override;
  void BMC(const PDFSmartPtr<PDFName>& tag) override { objectOp(tag.get(), "BMC"); }
  void EMC() override { op("EMC"); }
  void sh(const PDFSmartPtr<PDFName>& name) override { objectOp(name.get(), "sh"); }

  /// Appends the text and a line end.
  void putString(const char* text);
  void putString(const char* text, std::uint32_t length);
  /// Writes the pending state that differs from the state in effect.
  void checkTraits();
  /// Writes out a path still kept aside (one left without a paint
  /// operator); the export does this before the data is encoded.
  void settlePath();
  bool Export(PDFIStream* out, const PDFVersion& version) override;

  /// Number text of a value (integers plain, else at most `precision`
  /// decimals without trailing zeros); returns its length, 0 for a null or
  /// empty buffer or text that does not fit.
  static std::size_t format(char* buffer, std::size_t size, double value, int precision);
  /// Values separated by spaces, as above.
  static std::size_t format(char* buffer, std::size_t size, std::initializer_list<double> values, int precision);
  /// A plain decimal integer.
  static std::size_t format(char* buffer, std::size_t size, std::uint32_t value);

 protected:
  /// A stroke or fill colour: unset, RGB, or an index into the colour
  /// space `space` names (the last one named for the channel).
  struct Colour {
    enum Kind : std::uint8_t { kUnset, kRgb, kIndex };
    Kind kind = kUnset;
    std::uint32_t value = 0;
    std::string space;
    static Colour ofRgb(std::uint32_t rgb, std::string space) {
      return rgb == 0xFFFFFFFFu ? Colour{kUnset, 0, std::move(space)} : Colour{kRgb, rgb, std::move(space)};
    }
  };
  /// One graphics state record; `dashed`, `opaque` and the text font are
  /// those in effect (written at once, never pending).
  struct GState {
    double width;
    Colour stroke;
    Colour fill;
    std::int32_t cap;
    std::int32_t join;
    bool dashed;
    bool opaque;
    std::string textFont;
    double textSize;
  };
  /// The path being built: its shape as far as joining strokes needs it.
  /// Points are kept as the coordinate text written.
  struct PathShape {
    bool open = false;
    bool clip = false;
    std::uint32_t ops = 0;
    std::uint32_t subpaths = 0;
    std::uint32_t segments = 0;  ///< of the current subpath
    bool firstClosed = false;
    bool lastClosed = false;
    std::uint32_t firstMoveBytes = 0;  ///< the first "m" line when the path began with one
    std::string firstMove, current, subpathStart;
    /// The last "l": where its line starts and ends in `lineOut`, and the
    /// point its segment starts from.
    PDFIStream* lineOut = nullptr;
    std::uint64_t lineStart = 0, lineEnd = 0;
    std::string lineFrom;
    /// An "l" right after the first "m": where its line starts, and its point.
    std::uint64_t firstLineStart = 0;
    std::string firstLineTo;
  };
  /// The strokes last painted, which a following stroke may join: `end` is
  /// the data length right after their paint operator `paint` ("S" or "s";
  /// 0 when there is nothing to join); `lines` the single lines they hold.
  struct StrokeRun {
    char paint = 0;
    std::uint64_t end = 0;
    bool open = false;
    std::uint32_t segments = 0;
    std::string current;
    std::unordered_set<std::string> lines;
    /// The run ends with an "l" whose line starts at `lineStart` in the
    /// data and whose segment starts from `lineFrom`.
    bool lineKnown = false;
    std::uint64_t lineStart = 0;
    std::string lineFrom;
  };
  /// Adds "FlateDecode" and "ASCIIHexDecode" as the document asks.
  void addDocumentFilters();
  /// The unset state, pending and as the single saved record.
  void initGraphicState();

 private:
  void op(const char* name) { putString(name); }
  void objectOp(PDFObject* operand, const char* name);
  void numbersOp(std::initializer_list<double> values, const char* name);
  /// Writes the operator; returns the text of its last coordinate pair.
  std::string coordsOp(std::initializer_list<double> values, CoordinatesProcessing mode, const char* name);
  /// A point's coordinate text as "m" and "l" write it.
  static std::string pointText(double x, double y, CoordinatesProcessing mode);
  /// The stream written to: the kept-aside path while there is one.
  PDFIStream* out() const;
  /// Before "m" or "re": the pending state, and the start of a new path.
  void beginPathOp();
  void moveOp(const std::string& point);
  void segmentOp(const std::string& point);
  void clipOp(const char* name);
  /// A paint operator: `stroke` 'S' or 's' for strokes, 0 for the others.
  void paint(char stroke, const char* name);
  bool joinsRun(char stroke) const;
  bool continuesRun(char stroke) const;
  bool repeatsRun() const;
  /// Takes back the run's paint operator from the data; false when the
  /// data no longer ends with it.
  bool retractRunPaint();
  void startRun(char stroke);
  void extendRun(char stroke);
  /// Joins the kept-aside path to the run whose paint operator was taken
  /// back: without its "m" when it goes on, its first segment lengthening
  /// the run's last when that goes straight on.
  void appendToRun(char stroke, const char* name);
  /// Where the path's last "l" now lies in the data, its bytes from `from`
  /// of `written` having been copied to `base`.
  void noteRunLine(PDFIStream* written, std::uint64_t from, std::uint64_t base);
  bool roundAndSolid() const;
  /// Moves the end of the last "l" on to the point when it lies straight
  /// ahead on the same line (whole-number coordinates only); true then.
  bool extendsStraightRun(const std::string& point);
  /// Writes the channel's pending colour when it differs from the one in
  /// effect ("RG" / "SC" for stroke, "rg" / "sc" for fill).
  void writeColour(const Colour& pending, Colour& current, bool stroke);
  PDFIStream* data() const;

  GState m_Pending{};
  std::vector<GState> m_Stack;
  PathShape m_Path;
  StrokeRun m_Run;
  PDFSmartPtr<PDFIStream> m_Aside;
  bool m_AsideOpen = false;
  bool m_JoinStrokes = false;
};

/// An extended graphics state dictionary: "Type" /ExtGState.
class PdfExtGState : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPdfExtGState)
  PDF_DECLARE_CREATE(PdfExtGState)
 public:
  void InitObject() override { AddItemNoSearch("Type", PDFName::createObject(*document(), "ExtGState", false)); }
};

/// A form XObject: a content stream with a form dictionary; tracks the widest
/// line width drawn into it.
class PDFXObjectForm : public PDFContentStream {
  PDF_DECLARE_TYPE(PDFContentStream, kPDFXObjectForm)
  PDF_DECLARE_CREATE(PDFXObjectForm)
 public:
  void InitObject() override;
  PDFSmartPtr<PDFXObjectFormDictionary> dictionary() const;
  void w(double width) override;
  void setTraits(double width, std::uint32_t strokeRgb, std::uint32_t fillRgb, std::uint16_t strokeIndex,
                 std::uint16_t fillIndex, PDFLineCap cap, PDFLineJoin join) override;
  double maxLineWidth() const { return m_MaxLineWidth; }

 private:
  double m_MaxLineWidth = 0.0;
};

}  // namespace KV_PDF

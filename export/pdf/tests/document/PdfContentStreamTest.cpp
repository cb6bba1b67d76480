/*
 * Drives a PDF content stream through its operator methods and compares the bytes it then holds
 * with the expected operator text, one operator per CR LF line. A typical test builds a Fixture,
 * calls operators on its stream and reads the result back as plain text. Setters for width,
 * colour, cap and join take effect lazily: their operators appear ahead of the next path, text or
 * save operator, and only where the value in force changes. Strokes can likewise be merged into
 * one path, so the expected text may hold fewer paint operators than there were calls. The
 * remaining tests cover number formatting, the static drawing helpers, filters, export and forms.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <utility>

#include "pdf/document/PdfContentStream.h"
#include "PdfTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "pdf/document/EllipseArc2Bezier.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"

namespace zatest_PdfContentStreamTest {

using namespace KV_PDF;
using pdftest::contents;

/// A content stream without filters, so its data read back as text.
struct Fixture {
  pdftest::ScopedDocument d;
  PDFSmartPtr<PDFContentStream> cs;
  // A newly created stream already lists its filters in its dictionary, so both encoding options
  // are cleared before createObject is called.
  Fixture() {
    d.doc.flateEncode = false;
    d.doc.asciiHexEncode = false;
    cs = PDFContentStream::createObject(d.doc, true);
    // Joining is on for every test that uses this fixture; a test about separate strokes has to
    // switch it off again.
    cs->setJoinStrokes(true);
  }
  std::string text() { return contents(cs->getStreamData().get()); }
};

// Catches strokes joined without being asked: apart, each lone line keeps
// the pixel snapping viewers give it.
TEST(PdfContentStream, StrokesStayApartUnlessJoiningIsAsked) {
  Fixture f;
  f.cs->setJoinStrokes(false);
  f.cs->J(kRoundCap);
  f.cs->j(kRoundJoin);
  // The second line runs from 5 0 to 10 0 and starts where the first ends, with round caps and
  // joins. That is the case joining would merge, so two S operators here show that the switch
  // alone decides.
  for (int i = 0; i < 2; ++i) {
    f.cs->m(5 * i, 0, kIntegerCoords);
    f.cs->l(5 * i + 5, 0, kIntegerCoords);
    f.cs->S();
  }
  const std::string text = f.text();
  EXPECT_NE(text.find("0 0 m\r\n5 0 l\r\nS\r\n5 0 m\r\n10 0 l\r\nS"), std::string::npos) << text;
}

// Catches number text with exponents, trailing zeros or a locale's comma.
TEST(PdfContentStream, NumberTextTable) {
  // The last argument of format is the number of decimals: 1/3 stops at 0.333333, and 2.0000001
  // rounds to 2.000000 and then loses its trailing zeros. A tiny negative value rounds to zero but
  // keeps its sign, while -0.0 itself gives a plain 0.
  const struct {
    double value;
    const char* text;
  } cases[] = {{12.0, "12"},         {-3.0, "-3"},        {-0.0, "0"},          {0.5, "0.5"},
               {1.0 / 3, "0.333333"}, {2.0000001, "2"},   {1e-7, "0"},          {-1e-7, "-0"},
               {100.25, "100.25"},   {3000000000.5, "3000000000.5"}, {3000000000.0, "3000000000."}};
  char buffer[512];
  for (const auto& c : cases) {
    // The return value is the length of the text, so the string is built from exactly that many
    // characters.
    std::size_t n = PDFContentStream::format(buffer, sizeof(buffer), c.value, 6);
    EXPECT_EQ(std::string(buffer, n), c.text) << c.value;
  }
  EXPECT_EQ(PDFContentStream::format(nullptr, 10, 1.5, 6), 0u);
  // The list form puts one space between numbers and none after the last.
  std::size_t n = PDFContentStream::format(buffer, sizeof(buffer), {1.5, 2.0, -0.25}, 6);
  EXPECT_EQ(std::string(buffer, n), "1.5 2 -0.25");
  // 1e300 needs 301 digits before the point, so it can't fit in four characters; the result is 0,
  // the same answer as for a null buffer.
  char tiny[4];
  EXPECT_EQ(PDFContentStream::format(tiny, sizeof(tiny), 1e300, 6), 0u);
}

// Catches state written before it is needed, or not at all, or in the wrong order.
TEST(PdfContentStream, PendingStateIsFlushedBeforeAPath) {
  Fixture f;
  // Nothing was set on this stream, so no default width or colour may come before the move.
  f.cs->m(10, 20, kRealCoords);
  EXPECT_EQ(f.text(), "10 20 m\r\n");
  Fixture g;
  g.cs->w(0.5);
  // The low byte of the packed colour is red, so 255u comes out as 1 0 0.
  g.cs->rg(255u);
  g.cs->m(0, 0, kIntegerCoords);
  EXPECT_EQ(g.text(), "0.5 w\r\n1 0 0 rg\r\n0 0 m\r\n");
}

// Catches colours rounded instead of truncated and components not clamped.
TEST(PdfContentStream, RealColoursAreClampedAndTruncated) {
  Fixture f;
  // Components go through 0 to 255: 0.5 * 255 = 127.5 is cut to 127, and 127 / 255 = 0.498039,
  // where rounding up would give 0.501961. In the second colour 0.25 becomes 63 / 255 = 0.247059,
  // while 2 and -1 are clamped to 1 and 0.
  f.cs->RG(0.5, 0.5, 0.5);
  f.cs->re(0, 0, 1, 1);
  f.cs->RG(2, -1, 0.25);
  f.cs->J(kRoundCap);
  f.cs->j(kBevelJoin);
  // Beginning a text object also flushes what is pending, so colour, cap and join must all stand
  // before BT.
  f.cs->BT();
  EXPECT_EQ(f.text(), "0.498039 0.498039 0.498039 RG\r\n0 0 1 1 re\r\n1 0 0.247059 RG\r\n1 J\r\n2 j\r\nBT\r\n");
}

// Catches RGB and palette colours tracked apart (an index taken as still in
// effect after an RGB colour replaced it), an index written without its
// colour space, and state not restored after "Q". Each step sets colours
// and draws; the row gives what the content holds.
TEST(PdfContentStream, ColourSequencesTable) {
  enum Step { kRgbRed, kRgbBlue, kFillRed, kIndex5, kIndex7, kFill5, kSpace, kFillSpace, kSave, kRestore, kDraw };
  // The move made by kDraw is what forces pending colours out. In "restored after Q", red is
  // written, q saves it, blue is written inside, and Q brings red back; asking for red again then
  // writes nothing, so the last move stands alone. An RGB colour also replaces the colour space,
  // which is why the same index afterwards needs /P CS again and not just 5 SC.
  const struct {
    const char* name;
    std::vector<Step> steps;
    const char* text;
  } cases[] = {
      {"index without a space is not written", {kIndex5, kDraw}, "0 0 m\r\n"},
      {"index after its space", {kSpace, kIndex5, kDraw}, "/P CS\r\n5 SC\r\n0 0 m\r\n"},
      {"same index twice", {kSpace, kIndex5, kDraw, kIndex5, kDraw}, "/P CS\r\n5 SC\r\n0 0 m\r\n0 0 m\r\n"},
      {"another index in the same space", {kSpace, kIndex5, kDraw, kIndex7, kDraw},
       "/P CS\r\n5 SC\r\n0 0 m\r\n7 SC\r\n0 0 m\r\n"},
      {"index, RGB, the same index again", {kSpace, kIndex5, kDraw, kRgbRed, kDraw, kIndex5, kDraw},
       "/P CS\r\n5 SC\r\n0 0 m\r\n1 0 0 RG\r\n0 0 m\r\n/P CS\r\n5 SC\r\n0 0 m\r\n"},
      {"RGB, index, the same RGB again", {kRgbRed, kDraw, kSpace, kIndex5, kDraw, kRgbRed, kDraw},
       "1 0 0 RG\r\n0 0 m\r\n/P CS\r\n5 SC\r\n0 0 m\r\n1 0 0 RG\r\n0 0 m\r\n"},
      {"stroke and fill apart", {kRgbRed, kFillSpace, kFill5, kDraw, kFillRed, kDraw},
       "1 0 0 RG\r\n/P cs\r\n5 sc\r\n0 0 m\r\n1 0 0 rg\r\n0 0 m\r\n"},
      {"restored after Q", {kRgbRed, kDraw, kSave, kRgbBlue, kDraw, kRestore, kRgbRed, kDraw},
       "1 0 0 RG\r\n0 0 m\r\nq\r\n0 0 1 RG\r\n0 0 m\r\nQ\r\n0 0 m\r\n"},
      {"index inside q, RGB after Q", {kRgbRed, kDraw, kSave, kSpace, kIndex5, kDraw, kRestore, kRgbBlue, kDraw},
       "1 0 0 RG\r\n0 0 m\r\nq\r\n/P CS\r\n5 SC\r\n0 0 m\r\nQ\r\n0 0 1 RG\r\n0 0 m\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    // Created as a direct object, so the operand is written as /P and not as a reference.
    auto space = PDFName::createObject(f.d.doc, "P", false);
    for (Step s : c.steps) {
      switch (s) {
        // Red sits in the low byte and blue in the high one of the three, so 0x0000FF is red and
        // 0xFF0000 is blue.
        case kRgbRed: f.cs->RG(0x0000FFu); break;
        case kRgbBlue: f.cs->RG(0xFF0000u); break;
        case kFillRed: f.cs->rg(0x0000FFu); break;
        case kIndex5: f.cs->SC(5); break;
        case kIndex7: f.cs->SC(7); break;
        case kFill5: f.cs->sc(5); break;
        case kSpace: f.cs->CS(space); break;
        case kFillSpace: f.cs->cs(space); break;
        case kSave: f.cs->q(); break;
        case kRestore: f.cs->Q(); break;
        case kDraw: f.cs->m(0, 0, kIntegerCoords); break;
      }
    }
    EXPECT_EQ(f.text(), c.text);
  }
}

// Catches coordinates written in the wrong mode or integer control points.
TEST(PdfContentStream, CoordinateModes) {
  Fixture f;
  // Integer mode cuts towards zero: 3.7 gives 3 and -3.7 gives -3, not -4.
  f.cs->l(3.7, -3.7, kIntegerCoords);
  // Only the end point of a curve is cut in integer mode, 2.5 to 2; the control points keep their
  // fractions, since cutting them would bend the curve.
  f.cs->c(0.5, 0.5, 1.5, 1.5, 2.5, 2.5, kIntegerCoords);
  // Tenths are rounded half away from zero: 0.05 gives 0.1, 0.15 gives 0.2 and, below, -12.35
  // gives -12.4.
  f.cs->l(0.05, 0.15, kTenthCoords);
  f.cs->l(12.34, -12.35, kTenthCoords);
  f.cs->v(1, 2, 3, 4);
  f.cs->y(1, 2, 3, 4.5);
  // Device dots: every coordinate, control points too, rounded half away from zero.
  f.cs->c(0.5, -0.5, 1.49, -2.5, 2.51, 7e9 + 0.4, kDeviceCoords);
  EXPECT_EQ(f.text(), "3 -3 l\r\n0.5 0.5 1.5 1.5 2 2 c\r\n0.1 0.2 l\r\n12.3 -12.4 l\r\n1 2 3 4 v\r\n1 2 3 4.5 y\r\n"
                      "1 -1 1 -3 3 7000000000. c\r\n");
  try {
    // Counted in tenths, 1e18 is 1e19, beyond the signed 64-bit maximum of about 9.22e18, so an
    // error is expected instead of a wrapped number.
    f.cs->l(1e18, 0, kTenthCoords);
    ADD_FAILURE() << "no ZaError";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eArithmeticOverflow);
  }
  // The failed call must not leave its number behind in the stream.
  EXPECT_EQ(f.text().find("1e"), std::string::npos);
}

// Catches an unmatched Q written, and pending changes that survive a restore.
TEST(PdfContentStream, SaveAndRestore) {
  Fixture f;
  // Without a matching q there is nothing to restore, so the call writes nothing.
  f.cs->Q();
  EXPECT_EQ(f.text(), "");
  f.cs->q();
  // This width is still pending when Q arrives. It belongs to the level being left, so it is
  // dropped: no w appears between q and Q, nor before the move that follows.
  f.cs->w(2);
  f.cs->Q();
  f.cs->m(1, 1, kRealCoords);
  EXPECT_EQ(f.text(), "q\r\nQ\r\n1 1 m\r\n");
  // Width 3 is set before q and so belongs to the saved level; 4 replaces it only until Q, after
  // which getTraits reports 3 again.
  f.cs->w(3);
  f.cs->q();
  f.cs->w(4);
  f.cs->m(0, 0, kRealCoords);
  double width;
  std::uint32_t s, fill;
  std::uint16_t si, fi;
  PDFLineCap cap;
  PDFLineJoin join;
  f.cs->getTraits(width, s, fill, si, fi, cap, join);
  EXPECT_EQ(width, 4);
  f.cs->Q();
  f.cs->getTraits(width, s, fill, si, fi, cap, join);
  EXPECT_EQ(width, 3);
}

// Catches operand objects written as references or with wrong spacing.
TEST(PdfContentStream, ObjectOperands) {
  Fixture f;
  PDFDocument& doc = f.d.doc;
  // The operands here are direct objects, so each is written in place before its operator. An
  // array puts a space after each element, hence [3 2 ].
  auto dash = PDFArray::createObject(doc, false);
  dash->push_int(3);
  dash->push_int(2);
  f.cs->gs(PDFName::createObject(doc, "GS1", false));
  f.cs->Tf(PDFName::createObject(doc, "F1", false), 12);
  f.cs->d(dash, 0);
  // Grey levels are clamped to 0 to 1, so 1.5 is written as 1 and -0.2 as 0.
  f.cs->g(1.5);
  f.cs->G(-0.2);
  f.cs->Tr(3);
  f.cs->Tj(PDFTextString::createObject(doc, ZaAnsiString("Hi"), false));
  f.cs->BDC(PDFName::createObject(doc, "OC", false), PDFName::createObject(doc, "oc1", false));
  f.cs->EMC();
  f.cs->cm(1, 0, 0, 1, 10.5, 20);
  EXPECT_EQ(f.text(),
            "/GS1 gs\r\n/F1 12 Tf\r\n[3 2 ] 0 d\r\n1 g\r\n0 G\r\n3 Tr\r\n(Hi) Tj\r\n/OC /oc1 BDC\r\nEMC\r\n"
            "1 0 0 1 10.5 20 cm\r\n");
}

// Catches points and polylines that give nothing drawable, and silent empty input.
TEST(PdfContentStream, PointsAndPolylines) {
  Fixture f;
  // A point becomes a very short line, 0.0001 long in y, so that a stroke has something to draw.
  PDFIContentCommands::drawPoint(f.cs.get(), {1, 1}, kRealCoords);
  PDFPoint2d one[] = {{5, 5}};
  // A polyline of one point gets a line back to that same point. Neither helper writes a paint
  // operator; that is left to the caller.
  PDFIContentCommands::drawPolyline(f.cs.get(), 1, one, kRealCoords);
  EXPECT_EQ(f.text(), "1 1 m\r\n1 1.0001 l\r\n5 5 m\r\n5 5 l\r\n");
  try {
    // With no points there is nowhere to move to, so the helper throws instead of returning with
    // nothing written.
    PDFIContentCommands::drawPolyline(f.cs.get(), 0, one, kRealCoords);
    ADD_FAILURE() << "no PdfException";
  } catch (const PdfException& e) {
    EXPECT_EQ(e.code(), 2);
  }
}

// Catches a circle drawn with extra moves, and tiny arcs that draw nothing.
TEST(PdfContentStream, EllipsesAsCurves) {
  Fixture f;
  // The full circle is split into four curves, one per quarter, after a single move to its start
  // at 1 0. Counting letters works because the numbers contain none.
  PDFIContentCommands::drawEllipse(f.cs.get(), AUX::pdfEllipArc({0, 0}, {1, 0}, {0, 1}, 1, 1, 0, 2 * M_PI), false, 0.01,
                                   kRealCoords);
  std::string text = f.text();
  EXPECT_EQ(text.rfind("1 0 m\r\n", 0), 0u);
  EXPECT_EQ(std::count(text.begin(), text.end(), 'm'), 1);
  EXPECT_EQ(std::count(text.begin(), text.end(), 'c'), 4);
  Fixture g;
  // At an angle of 1e-7 the end point prints the same as the start, yet a line is still written so
  // that the path isn't a lone move.
  PDFIContentCommands::drawEllipse(g.cs.get(), AUX::pdfEllipArc({0, 0}, {1, 0}, {0, 1}, 1, 1, 0, 1e-7), false, 0.01, kRealCoords);
  EXPECT_EQ(g.text(), "1 0 m\r\n1 0 l\r\n");
  Fixture h;
  // With the flag set to true no move is written, so the arc goes on from the path's current
  // point.
  PDFIContentCommands::drawEllipse(h.cs.get(), AUX::pdfEllipArc({0, 0}, {1, 0}, {0, 1}, 1, 1, 0, M_PI / 2), true, 0.01,
                                   kRealCoords);
  EXPECT_EQ(h.text().find(" m\r\n"), std::string::npos);
}

// Catches filters missing from content streams and forms, or in the wrong order.
TEST(PdfContentStream, FiltersFollowTheDocumentOptions) {
  pdftest::ScopedDocument d;
  auto cs = PDFContentStream::createObject(d.doc, true);
  // PDF readers apply the filters in the order listed: hex is decoded first, then the result is
  // inflated. Data is therefore deflated before it is written as hex, and swapping the names would
  // make the stream unreadable.
  EXPECT_NE(pdftest::exported(cs->getDictionary().get()).find("/Filter [/ASCIIHexDecode /FlateDecode ]"),
            std::string::npos);
  auto form = PDFXObjectForm::createObject(d.doc, true);
  EXPECT_EQ(pdftest::exported(form->dictionary().get()),
            "<<\r\n/Type /XObject\r\n/Length 0\r\n/Subtype /Form\r\n/Filter [/ASCIIHexDecode /FlateDecode ]\r\n>>");
  Fixture plain;
  // With both options off the key is absent altogether, not present with an empty array.
  EXPECT_FALSE(plain.cs->getDictionary()->HasItem("Filter"));
}


// Catches strokes joined where the picture would change (a state change,
// a dash pattern, translucent painting, a fill or clip between, a line end
// other than round) and strokes left apart where one path draws the same.
// Each row draws on a stream with round caps and joins set and gives the
// operators written after those two, lines separated by ";".
TEST(PdfContentStream, JoinedStrokesTable) {
  using Draw = void (*)(PDFContentStream&, PDFDocument&);
  // Draws one line as a complete path with its own S, so any sharing of paint operators in the
  // rows is the stream's doing.
  auto line = [](PDFContentStream& cs, double x0, double y0, double x1, double y1) {
    cs.m(x0, y0, kIntegerCoords);
    cs.l(x1, y1, kIntegerCoords);
    cs.S();
  };
  // The rows hold plain function pointers, and only lambdas without captures convert to those. A
  // static copy can be used inside them without being captured.
  static decltype(line) lineOf = line;
  auto dash = [](PDFDocument& doc) {
    auto a = PDFArray::createObject(doc, false);
    a->push_int(3);
    a->push_int(1);
    return a;
  };
  static decltype(dash) dashOf = dash;
  // For example, three chained lines make nine calls but leave one move, three lines and one S,
  // because each starts where the last one ended and no state changed. A changed width, colour or
  // anything else written in between first forces out the S that was held back.
  const struct {
    const char* name;
    Draw draw;
    const char* expected;
  } rows[] = {
      {"chained lines go on with one subpath",
       [](PDFContentStream& cs, PDFDocument&) { lineOf(cs, 0, 0, 5, 0), lineOf(cs, 5, 0, 5, 5), lineOf(cs, 5, 5, 0, 5); },
       "0 0 m;5 0 l;5 5 l;0 5 l;S;"},
      {"a gap starts a subpath of the same path",
       [](PDFContentStream& cs, PDFDocument&) { lineOf(cs, 0, 0, 5, 0), lineOf(cs, 6, 0, 9, 0); },
       "0 0 m;5 0 l;6 0 m;9 0 l;S;"},
      {"a width change between keeps both paints",
       [](PDFContentStream& cs, PDFDocument&) { lineOf(cs, 0, 0, 5, 0), cs.w(2), lineOf(cs, 5, 0, 9, 0); },
       "0 0 m;5 0 l;S;2 w;5 0 m;9 0 l;S;"},
      {"a colour change between keeps both paints",
       [](PDFContentStream& cs, PDFDocument&) { lineOf(cs, 0, 0, 5, 0), cs.RG(255u), lineOf(cs, 5, 0, 9, 0); },
       "0 0 m;5 0 l;S;1 0 0 RG;5 0 m;9 0 l;S;"},
      {"an unchanged state joins",
       [](PDFContentStream& cs, PDFDocument&) { lineOf(cs, 0, 0, 5, 0), cs.J(kRoundCap), lineOf(cs, 7, 0, 9, 0); },
       "0 0 m;5 0 l;7 0 m;9 0 l;S;"},
      {"dashed strokes share a path but each subpath starts the pattern",
       [](PDFContentStream& cs, PDFDocument& doc) { cs.d(dashOf(doc), 0), lineOf(cs, 0, 0, 5, 0), lineOf(cs, 5, 0, 5, 5); },
       "[3 1 ] 0 d;0 0 m;5 0 l;5 0 m;5 5 l;S;"},
      {"translucent strokes stay apart",
       [](PDFContentStream& cs, PDFDocument& doc) {
         // A graphics state set through gs may make painting translucent. Two separate strokes
         // then darken the spot where they overlap, while one path paints it once, so joining
         // would change the picture.
         cs.gs(PDFName::createObject(doc, "GT128", false));
         lineOf(cs, 0, 0, 5, 0), lineOf(cs, 5, 0, 5, 5);
       },
       "/GT128 gs;0 0 m;5 0 l;S;5 0 m;5 5 l;S;"},
      {"opaque painting said again joins again",
       [](PDFContentStream& cs, PDFDocument& doc) {
         cs.gs(PDFName::createObject(doc, "GT255", false));
         // This has to come after gs, since a gs on its own keeps strokes apart, as the row before
         // shows.
         cs.setOpaquePainting(true);
         lineOf(cs, 0, 0, 5, 0), lineOf(cs, 5, 0, 5, 5);
       },
       "/GT255 gs;0 0 m;5 0 l;5 5 l;S;"},
      {"a fill after a stroke keeps the stroke's paint",
       [](PDFContentStream& cs, PDFDocument&) {
         lineOf(cs, 0, 0, 5, 0);
         // The fill must not take in the line before it, so that line gets its S first, and the
         // line after the fill starts a path of its own.
         cs.m(5, 0, kIntegerCoords), cs.l(5, 5, kIntegerCoords), cs.l(0, 5, kIntegerCoords), cs.h(), cs.f();
         lineOf(cs, 0, 5, 0, 0);
       },
       "0 0 m;5 0 l;S;5 0 m;5 5 l;0 5 l;h;f;0 5 m;0 0 l;S;"},
      {"a clip after a stroke keeps the stroke's paint",
       [](PDFContentStream& cs, PDFDocument&) {
         lineOf(cs, 0, 0, 5, 0);
         // The first line has to be painted before the clip takes effect, or it would be cut to
         // the rectangle.
         cs.re(0, 0, 9, 9), cs.W(), cs.n();
         lineOf(cs, 5, 0, 9, 0);
       },
       "0 0 m;5 0 l;S;0 0 9 9 re;W;n;5 0 m;9 0 l;S;"},
      {"anything written between keeps both paints",
       [](PDFContentStream& cs, PDFDocument&) { lineOf(cs, 0, 0, 5, 0), cs.q(), cs.Q(), lineOf(cs, 5, 0, 9, 0); },
       "0 0 m;5 0 l;S;q;Q;5 0 m;9 0 l;S;"},
      {"a closed stroke stays closed and is not gone on from",
       [](PDFContentStream& cs, PDFDocument&) {
         // The closing stroke is written as h, which leaves the path open for more subpaths; the
         // line that follows starts with its own move and shares the final S.
         cs.m(0, 0, kIntegerCoords), cs.l(5, 0, kIntegerCoords), cs.l(5, 5, kIntegerCoords), cs.s();
         lineOf(cs, 0, 0, 0, 5);
       },
       "0 0 m;5 0 l;5 5 l;h;0 0 m;0 5 l;S;"},
      {"a closed stroke after a line closes its own subpath",
       [](PDFContentStream& cs, PDFDocument&) {
         lineOf(cs, 0, 0, 5, 0);
         // Since s closes only the current subpath, it can end the shared path while the earlier
         // line stays open. The move to 5 0 is kept so that closing returns there and not to 0 0.
         cs.m(5, 0, kIntegerCoords), cs.l(5, 5, kIntegerCoords), cs.l(9, 5, kIntegerCoords), cs.s();
       },
       "0 0 m;5 0 l;5 0 m;5 5 l;9 5 l;s;"},
      {"a rectangle joins but is not gone on from",
       [](PDFContentStream& cs, PDFDocument&) { cs.re(0, 0, 5, 5), cs.S(), lineOf(cs, 0, 0, 9, 9); },
       "0 0 5 5 re;0 0 m;9 9 l;S;"},
      {"a line drawn twice, either way, is drawn once",
       [](PDFContentStream& cs, PDFDocument&) { lineOf(cs, 0, 0, 5, 0), lineOf(cs, 7, 7, 9, 9), lineOf(cs, 5, 0, 0, 0); },
       "0 0 m;5 0 l;7 7 m;9 9 l;S;"},
      {"a dot where the stroke ends is left out",
       [](PDFContentStream& cs, PDFDocument&) { lineOf(cs, 0, 0, 5, 0), lineOf(cs, 5, 0, 5, 0); },
       "0 0 m;5 0 l;S;"},
      {"a dot of its own stays",
       [](PDFContentStream& cs, PDFDocument&) { lineOf(cs, 3, 3, 3, 3); }, "3 3 m;3 3 l;S;"},
      {"a segment of no length inside a polyline is left out",
       [](PDFContentStream& cs, PDFDocument&) {
         // The second 5 0 adds no length and is dropped.
         cs.m(0, 0, kIntegerCoords), cs.l(5, 0, kIntegerCoords), cs.l(5, 0, kIntegerCoords), cs.l(5, 5, kIntegerCoords);
         cs.S();
       },
       "0 0 m;5 0 l;5 5 l;S;"},
      {"a segment straight on lengthens the last one, one turning back does not",
       [](PDFContentStream& cs, PDFDocument&) {
         // The step from 5 5 to 9 9 keeps its direction, so 5 5 disappears. The step back to 3 3
         // must stay a segment of its own, or the part out to 9 9 would be lost.
         cs.m(0, 0, kIntegerCoords), cs.l(5, 5, kIntegerCoords), cs.l(9, 9, kIntegerCoords), cs.l(3, 3, kIntegerCoords);
         cs.S();
       },
       "0 0 m;9 9 l;3 3 l;S;"},
      {"lines that go straight on from one another become one",
       [](PDFContentStream& cs, PDFDocument&) { lineOf(cs, 0, 0, 5, 0), lineOf(cs, 5, 0, 9, 0), lineOf(cs, 9, 0, 12, 0); },
       "0 0 m;12 0 l;S;"},
      {"a line going straight on after a polyline lengthens its last segment",
       [](PDFContentStream& cs, PDFDocument&) {
         cs.m(0, 5, kIntegerCoords), cs.l(0, 0, kIntegerCoords), cs.l(5, 0, kIntegerCoords), cs.S();
         // It starts where the last path ended and goes on in the same direction, so 5 0 vanishes
         // and the segment from 0 0 reaches 9 0; the turn to 9 9 then adds a new one.
         cs.m(5, 0, kIntegerCoords), cs.l(9, 0, kIntegerCoords), cs.l(9, 9, kIntegerCoords), cs.S();
       },
       "0 5 m;0 0 l;9 0 l;9 9 l;S;"},
      {"a straight run starts at the end of a curve",
       [](PDFContentStream& cs, PDFDocument&) {
         // The curve's end at 3 0 stays even though the line goes straight on, because only line
         // segments can be lengthened; 6 0 is then replaced by 9 0.
         cs.m(0, 0, kIntegerCoords), cs.c(1, 0, 2, 0, 3, 0, kIntegerCoords), cs.l(6, 0, kIntegerCoords);
         cs.l(9, 0, kIntegerCoords), cs.S();
       },
       "0 0 m;1 0 2 0 3 0 c;9 0 l;S;"},
      {"curves go on too",
       [](PDFContentStream& cs, PDFDocument&) {
         cs.m(0, 0, kIntegerCoords), cs.c(1, 1, 2, 1, 3, 0, kIntegerCoords), cs.S();
         cs.m(3, 0, kIntegerCoords), cs.c(4, -1, 5, -1, 6, 0, kIntegerCoords), cs.S();
       },
       "0 0 m;1 1 2 1 3 0 c;4 -1 5 -1 6 0 c;S;"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Fixture f;
    f.cs->J(kRoundCap);
    f.cs->j(kRoundJoin);
    f.cs->q();  // writes the caps and joins first
    r.draw(*f.cs, f.d.doc);
    // Cuts off exactly the three lines written by the setup above, so each row lists only its own
    // operators.
    std::string text = f.text().substr(std::strlen("1 J\r\n1 j\r\nq\r\n"));
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, ";");
    EXPECT_EQ(text, r.expected);
  }
}

// Catches line ends other than round gone on from: butt caps and miter
// joins would draw the meeting point differently as one subpath.
TEST(PdfContentStream, StrokesGoOnOnlyWithRoundEnds) {
  // Each pair has just one style that isn't round, which shows that both cap and join must be
  // round. The lines still share one S, but the second keeps its own move at 5 0, so that point
  // gets two line ends and no join.
  for (const auto& [cap, join] : {std::pair{kButtCap, kRoundJoin}, std::pair{kRoundCap, kMiterJoin}}) {
    Fixture f;
    f.cs->J(cap);
    f.cs->j(join);
    for (int i = 0; i < 2; ++i) {
      f.cs->m(5 * i, 0, kIntegerCoords);
      f.cs->l(5 * i + 5, 0, kIntegerCoords);
      f.cs->S();
    }
    const std::string text = f.text();
    EXPECT_NE(text.find("0 0 m\r\n5 0 l\r\n5 0 m\r\n10 0 l\r\nS\r\n"), std::string::npos) << text;
  }
}

// Catches a font named again while in effect, and one left out after the
// state it was set in was restored or an extended state came between.
TEST(PdfContentStream, FontIsNamedOnlyWhenItChanges) {
  Fixture f;
  PDFDocument& doc = f.d.doc;
  auto font = [&](const char* name, double size) { f.cs->Tf(PDFName::createObject(doc, name, false), size); };
  font("F1", 1), f.cs->BT(), f.cs->ET();
  // The repeated F1 1 is skipped and F1 2 is written because the size differs. After Q the font is
  // F1 2 again, so naming it writes nothing, while F2 2 has to be written anew although it was the
  // last font named inside the q.
  font("F1", 1), font("F1", 2), f.cs->q(), font("F2", 2), f.cs->Q(), font("F1", 2), font("F2", 2);
  // An extended graphics state can set a font itself, so after gs the current font counts as
  // unknown and F2 2 is named once more.
  f.cs->gs(PDFName::createObject(doc, "GS1", false));
  font("F2", 2);
  EXPECT_EQ(f.text(), "/F1 1 Tf\r\nBT\r\nET\r\n/F1 2 Tf\r\nq\r\n/F2 2 Tf\r\nQ\r\n/F2 2 Tf\r\n/GS1 gs\r\n/F2 2 Tf\r\n");
}

// Catches a path kept aside and never written when no paint operator ends it.
TEST(PdfContentStream, PathWithoutPaintIsWrittenOnExport) {
  Fixture f;
  f.cs->m(0, 0, kIntegerCoords);
  f.cs->l(5, 0, kIntegerCoords);
  f.cs->S();
  // No S follows this path, so it can't join the stroke before it. Export has to write the held S
  // first and then this path without a paint operator.
  f.cs->m(5, 0, kIntegerCoords);
  f.cs->l(9, 0, kIntegerCoords);
  auto out = PDFSmartPtr<PDFIStream>(PDFMemoryStream::createObject());
  ASSERT_TRUE(f.cs->Export(out.get(), PDFVersion(ZaPDF::kPDFv1_7)));
  EXPECT_NE(contents(out.get()).find("0 0 m\r\n5 0 l\r\nS\r\n5 0 m\r\n9 0 l\r\n"), std::string::npos);
}

// Catches a form that lowers its widest line width or counts unset widths.
TEST(PdfContentStream, FormTracksWidestLine) {
  pdftest::ScopedDocument d;
  auto form = PDFXObjectForm::createObject(d.doc, true);
  EXPECT_EQ(form->maxLineWidth(), 0);
  // The maximum only rises: 2.0 stays through the later 1.0, and -3.0 doesn't count by its size.
  for (double w : {0.5, 2.0, 1.0, -3.0}) form->w(w);
  EXPECT_EQ(form->maxLineWidth(), 2);
  form->setTraits(5, 0, 0, 0, 0, kButtCap, kMiterJoin);
  EXPECT_EQ(form->maxLineWidth(), 5);
}

// Catches numbers that follow the process locale's decimal comma.
TEST(PdfContentStream, NumbersIgnoreTheLocale) {
  // The name is copied because a later setlocale call may overwrite the string returned here.
  std::string old = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "de_DE.utf8") == nullptr) GTEST_SKIP() << "no comma locale installed";
  Fixture f;
  f.cs->w(0.25);
  f.cs->m(1.5, -2.75, kRealCoords);
  auto out = pdftest::memoryOut();
  out->putDouble(1.5);
  // The locale belongs to the whole process, so it is put back before the checks and later tests
  // don't inherit the comma.
  std::setlocale(LC_NUMERIC, old.c_str());
  EXPECT_EQ(f.text(), "0.25 w\r\n1.5 -2.75 m\r\n");
  // putDouble keeps six decimals, unlike the stream's own numbers, which lose their trailing
  // zeros.
  EXPECT_EQ(contents(out.get()), "1.500000");
}

}  // namespace zatest_PdfContentStreamTest

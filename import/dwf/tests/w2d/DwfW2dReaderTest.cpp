// The W2D decoder against hand-made streams: binary points are deltas that
// run on from opcode to opcode, ASCII points are absolute, the count and
// string forms, the state the drawing opcodes see, and the errors of
// streams that run past their end or nest without end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dwf/w2d/DwfW2dReader.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_DwfW2dReaderTest {

using namespace KV_DWF_IMPORT;

/// Records every call as a line of text.
class Recorder : public W2dSink {
 public:
  // The sink's three point-list calls share one line form, a tag, the points and the colour as
  // #r.g.b, so an expected string checks geometry and state together.
  void polyline(const std::vector<W2dPoint>& p, const W2dRendition& s) override { add("pl", p, s); }
  // A contour set becomes one line per contour in stream order, so two contours give two pg lines
  // and an empty set leaves no trace.
  void polygon(const std::vector<std::vector<W2dPoint>>& c, const W2dRendition& s) override {
    for (const auto& p : c) add("pg", p, s);
  }
  // The decoder hands over separate triangles, three points apiece: a strip of four points arrives
  // as six, with the second and third repeated.
  void triangles(const std::vector<W2dPoint>& p, const W2dRendition& s) override { add("tr", p, s); }
  // The two angles recorded arrive in radians and are written in degrees, so a stream angle of
  // 16384, a quarter of 65536, reads as 90. The last number and the rendition are left out of the
  // line.
  void ellipse(const W2dPoint& c, double a, double b, double s0, double s1, double, const W2dRendition&) override {
    calls.push_back("el " + pt(c) + " " + num(a) + " " + num(b) + " " + num(s0 * 180 / 3.141592653589793) + " " +
                    num(s1 * 180 / 3.141592653589793));
  }
  // Narrowing the wide characters one by one keeps the text readable just for ASCII, which the
  // expected strings stay within.
  void text(const W2dPoint& at, const std::wstring& t, const W2dRendition& s) override {
    calls.push_back("tx " + pt(at) + " " + std::string(t.begin(), t.end()) + " h" + std::to_string(s.fontHeight));
  }
  void image(const W2dImage& im) override {
    // The file's bytes are copied into the line by their size during the call, so no terminator is
    // needed and the recorder keeps no pointer to them.
    calls.push_back("im " + std::to_string(im.kind) + " " + std::to_string(im.columns) + "x" + std::to_string(im.rows) +
                    " " + pt(im.min) + " " + pt(im.max) + " " + std::string(reinterpret_cast<const char*>(im.file), im.fileSize));
  }
  std::vector<std::string> calls;

 private:
  // Rounding to the nearest whole number, not truncating, keeps an angle that converts to 89.9999
  // degrees equal to the expected 90.
  static std::string num(double v) { return std::to_string(long(std::lround(v))); }
  static std::string pt(const W2dPoint& p) { return num(p.x) + "," + num(p.y); }
  void add(const char* what, const std::vector<W2dPoint>& p, const W2dRendition& s) {
    std::string line = what;
    for (const W2dPoint& q : p) line += " " + pt(q);
    line += " #" + std::to_string(s.r) + "." + std::to_string(s.g) + "." + std::to_string(s.b);
    calls.push_back(line);
  }
};

// Low byte first, with negative values in two's complement: -2 gives FE FF. Building the string
// from characters keeps zero bytes, which a C string would end at.
std::string i16(int v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string i32(long v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
  return s;
}
// The 06.00 header puts these bodies past version 33, so their binary colours come red first.
std::string stream(const std::string& body) { return "(W2D V06.00)" + body + "(EndOfDWF)"; }

// A W2dError passes through to the caller, and the calls recorded up to then are lost with the
// recorder.
std::vector<std::string> decode(const std::string& bytes) {
  Recorder r;
  decodeW2d(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), r);
  return r.calls;
}

// Both tables use this row; the one for damaged streams leaves the calls empty and does not read
// them.
struct Case {
  const char* what;
  // A body with a zero byte needs a string built with an explicit length, since a plain literal
  // would be cut at that byte.
  std::string body;
  std::vector<std::string> calls;
};

// Catches points read as absolute where the stream gives deltas, a current
// point reset between opcodes, ASCII points that move it, the long count
// form, string forms and colours from the default map.
TEST(W2dReader, OpcodesBecomeTheirGeometry) {
  // The running point starts at 0,0 and takes on each delta in turn, so deltas 5,0 and 10,0 give
  // 5,0 and 15,0. Text bounds move it as well: from 1,1 the four bounds step through 1,1 2,1 2,2
  // to 1,2, where the next text lands. The size of an extended binary opcode counts from its
  // 16-bit number through the closing brace: 2 + 4 + 1 = 7 for abcd.
  const Case cases[] = {
      {"binary line: deltas from the running point", "\x0c" + i16(5) + i16(0) + i16(10) + i16(0),
       {"pl 5,0 15,0 #0.0.0"}},
      {"the point runs on into the next opcode",
       "\x0c" + i16(1) + i16(1) + i16(1) + i16(1) + "\x0c" + i16(1) + i16(0) + i16(0) + i16(1),
       {"pl 1,1 2,2 #0.0.0", "pl 3,2 3,3 #0.0.0"}},
      {"ASCII points are absolute and leave the running point",
       "L 100,200 300,400 \x0c" + i16(1) + i16(1) + i16(0) + i16(0), {"pl 100,200 300,400 #0.0.0", "pl 1,1 1,1 #0.0.0"}},
      {"32-bit line", "l" + i32(-7) + i32(3) + i32(2) + i32(2), {"pl -7,3 -5,5 #0.0.0"}},
      {"polyline, then a filled polygon", "\x10\x02" + i16(0) + i16(0) + i16(4) + i16(0) + "F\x10\x03" + i16(0) +
                                              i16(0) + i16(1) + i16(0) + i16(0) + i16(1) + "f",
       {"pl 0,0 4,0 #0.0.0", "pg 4,0 5,0 5,1 #0.0.0"}},
      {"triangle strip", "\x14\x04" + i16(0) + i16(0) + i16(2) + i16(0) + i16(-2) + i16(2) + i16(2) + i16(0),
       {"tr 0,0 2,0 0,2 2,0 0,2 2,2 #0.0.0"}},
      {"count 0 takes 256 more from a 16-bit word", [] {
         // A count byte of 0 followed by the word 0 means 256 + 0 points.
         std::string s = "\x10" + std::string(1, '\0') + i16(0);
         for (int i = 0; i < 256; ++i) s += i16(1) + i16(0);
         return s;
       }(),
       {[] {
         std::string l = "pl";
         // The first delta applies before the first point is kept, so the run goes from 1,0 to
         // 256,0, not from 0,0.
         for (int i = 1; i <= 256; ++i) l += " " + std::to_string(i) + ",0";
         return l + " #0.0.0";
       }()}},
      {"colour from the default map, then RGBA", "c\x0e\x0c" + i16(0) + i16(0) + i16(1) + i16(0) + "(Color 1,2,3,255)L 0,0 1,1",
       {"pl 0,0 1,0 #0.0.204", "pl 0,0 1,1 #1.2.3"}},
      {"arc of 90 degrees, full circle when the ends meet", "\x92" + i32(10) + i32(20) + i32(5) + i16(0) + i16(16384) +
                                                                  "\x92" + i32(0) + i32(0) + i32(5) + i16(0) + i16(0),
       {"el 10,20 5 5 0 90", "el 10,20 5 5 0 360"}},
      {"text: binary UTF-16 string, font height", "\x06" + i16(0x20) + i32(40) + "x" + i32(3) + i32(4) + "{" + i32(2) +
                                                      std::string("H\0i\0", 4) + "}",
       {"tx 3,4 Hi h40"}},
      {"text with options: quoted string, empty scores, four bounds, reserved",
       "\x18" + i32(1) + i32(1) + "'a\\'b'\x01\x01" + i32(0) + i32(0) + i32(1) + i32(0) + i32(0) + i32(1) + i32(-1) +
           i32(0) + "\x01" + "x" + i32(0) + i32(0) + "\"00410042\"",
       {"tx 1,1 a'b h0", "tx 1,2 AB h0"}},
      {"invisible geometry draws nothing", "vL 0,0 1,1 VL 2,2 3,3", {"pl 2,2 3,3 #0.0.0"}},
      {"unknown extended opcodes are skipped with quotes and nesting",
       "(Creator 'a (b) c')(Foo (Bar 1) {" + i32(2) + "xy)" + "L 1,1 2,2", {"pl 1,1 2,2 #0.0.0"}},
      {"extended binary opcodes are skipped by their size", "{" + i32(7) + i16(0x150) + "abcd}L 1,1 2,2",
       {"pl 1,1 2,2 #0.0.0"}},
      {"PNG image: corners are deltas, the file handed over, the point runs on",
       "{" + i32(34) + i16(0x0C) + i16(2) + i16(1) + i32(5) + i32(5) + i32(20) + i32(10) + i32(0) + i32(3) + "PNG}" +
           "\x0c" + i16(0) + i16(0) + i16(1) + i16(1),
       {"im 12 2x1 5,5 25,15 PNG", "pl 25,15 26,16 #0.0.0"}},
      {"contour set with two contours", "(Contour 2 3 3 0,0 4,0 0,4 1,1 2,1 1,2)", {"pg 0,0 4,0 0,4 #0.0.0", "pg 1,1 2,1 1,2 #0.0.0"}},
      {"the stream's own colour map", "{" + i32(12) + i16(0x01) + "\x02" + "\x0a\x0b\x0c\xff" + "\x14\x15\x16\xff" + "}" +
                                          "c\x01L 0,0 1,1",
       {"pl 0,0 1,1 #20.21.22"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c) + ": " + c.what);
    // A mismatch lets the later rows run, while an error thrown by the decoder ends the test at
    // this row.
    EXPECT_EQ(decode(stream(c.body)), c.calls);
  }
}

// Catches a walk that reads past the data, loops, recurses without bound,
// or takes a garbled stream for a good one.
TEST(W2dReader, DamagedStreamsGiveAClearError) {
  // Lengths are wrong by known amounts: count 255 needs 1020 bytes of 16-bit points but has 4, and
  // the colour map's size of 8 leaves room for one colour of the two it announces. The
  // out-of-range row first moves to 2147483647, then adds 1.
  const Case cases[] = {
      {"no header", "", {}},
      {"line cut in its points", "\x0c" + i16(1), {}},
      {"count past the end", "\x10\xff" + i16(1) + i16(1), {}},
      {"string length past the end", "x" + i32(0) + i32(0) + "{" + i32(0x7fffffff) + "ab}", {}},
      {"unknown single byte", "\x01", {}},
      {"extended opcodes nest without end", std::string(200, '(') , {}},
      {"binary run of length 0 in an ASCII opcode", "(Foo {" + i32(0) + ")", {}},
      {"extended binary without its closing brace", "{" + i32(7) + i16(0x150) + "abcdX", {}},
      {"extended binary size past the end", "{" + i32(1000) + i16(0x150) + "ab}", {}},
      {"image file longer than its opcode", "{" + i32(34) + i16(0x0C) + i16(2) + i16(1) + i32(5) + i32(5) + i32(20) +
                                                i32(10) + i32(0) + i32(4) + "PNG}", {}},
      {"compressed stream", "{" + i32(0) + i16(0x11) + "xyz", {}},
      {"relative point leaves the 32-bit range", "l" + i32(0x7fffffff) + i32(0) + i32(1) + i32(0), {}},
      {"ASCII count out of range", "P 99999999 1,1", {}},
      {"colour map longer than its opcode", "{" + i32(8) + i16(0x01) + "\x02" + "\x0a\x0b\x0c\xff" + "}", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c) + ": " + c.what);
    // Row 0 is picked by its place and swaps the header instead of using its body, so it must stay
    // first. No end opcode is added, so a decoder that runs past a damaged body finds no regular
    // end there.
    const std::string bytes = tableRow(cases, c) == "row 0" ? std::string("(XYZ V06.00)") : "(W2D V06.00)" + c.body;
    Recorder r;
    EXPECT_THROW(decodeW2d(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), r), W2dError);
  }
}

// Catches a version read from the wrong digits and a walk that stops
// before the end opcode.
TEST(W2dReader, HeaderVersionAndEnd) {
  Recorder r;
  const std::string bytes = "(DWF V00.55)L 0,0 1,1 (EndOfDWF)L 5,5 6,6";
  // Called directly because the decode helper drops the stats.
  const W2dStats stats = decodeW2d(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), r);
  EXPECT_EQ(stats.version, 55);
  EXPECT_TRUE(stats.ended);
  // The second line stands after the end opcode, so a count of 1 shows that the walk stopped
  // there.
  EXPECT_EQ(r.calls.size(), 1u);
  // Streams before version 33 give binary colours blue first.
  const std::string old = "(DWF V00.30)\x03\x01\x02\x03\xffL 0,0 1,1(EndOfDWF)";
  // The colour bytes 1, 2, 3 are blue, green, red here, hence 3.2.1. The bytes go in without the
  // stream helper, whose newer header would change that order.
  EXPECT_EQ(decode(old), std::vector<std::string>{"pl 0,0 1,1 #3.2.1"});
}

}  // namespace zatest_DwfW2dReaderTest

// The W3D decoder and the model loader: a stream made here walks into its
// segments, attributes and curves; the real models walk to their end with
// the opcode counts of a plain scan; damaged streams give a clear error;
// the loader places segments as blocks and arcs through their points.
#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>

#include "DwfTestSupport.h"
#include "module/DwfW3dLoader.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/viewport/ZaAbstractViewPE.h"
#include "dwf/w3d/DwfW3dReader.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/text/ZaDbText.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_DwfW3dReaderTest {

using namespace KV_DWF_IMPORT;

std::string f32(std::initializer_list<float> v) {
  std::string s;
  for (float x : v) s.append(reinterpret_cast<const char*>(&x), 4);
  return s;
}
std::string name(const std::string& n) { return std::string(1, char(n.size())) + n; }
std::string i32(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

/// A whole stream: header, file info, then the opcodes compressed.
std::string stream(const std::string& opcodes, const char* version = "11.70") {
  uLongf size = compressBound(uLong(opcodes.size()));
  std::string z(size, '\0');
  compress(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(opcodes.data()), uLong(opcodes.size()));
  z.resize(size);
  return std::string(";; HSF V") + version + " " + std::string(1, '\0') + "I" + i32(0x1A06) + ";W3D V01.00\n" + "I" +
         i32(0) + "Z" + z + std::string(1, '\0');
}

class Recorder : public W3dSink {
 public:
  void openSegment(const std::string& n) override { calls.push_back("open " + n); }
  void closeSegment() override { calls.push_back("close"); }
  void includeSegment(const std::string& n) override { calls.push_back("include " + n); }
  void modellingMatrix(const std::array<double, 16>& m) override {
    calls.push_back("matrix t=" + std::to_string(int(m[12])) + "," + std::to_string(int(m[13])) + " w=" + std::to_string(int(m[15])));
  }
  void colourRgb(std::uint32_t mask, std::uint8_t r, std::uint8_t g, std::uint8_t b) override {
    calls.push_back("colour " + std::to_string(mask) + " " + std::to_string(r) + "." + std::to_string(g) + "." + std::to_string(b));
  }
  void visibility(std::uint32_t mask, std::uint32_t value) override {
    calls.push_back("visibility " + std::to_string(mask) + " " + std::to_string(value));
  }
  void line(const W3dPoint& a, const W3dPoint& b) override { calls.push_back("line " + p(a) + " " + p(b)); }
  void circle(bool arc, const W3dPoint& s, const W3dPoint&, const W3dPoint& e) override {
    calls.push_back(std::string(arc ? "arc " : "circle ") + p(s) + " " + p(e));
  }
  void ellipse(bool arc, const W3dPoint& c, const W3dPoint&, const W3dPoint&, double, double l1) override {
    calls.push_back(std::string(arc ? "earc " : "ellipse ") + p(c) + " to " + std::to_string(int(l1 * 100)));
  }
  void nurbsCurve(int degree, const std::vector<W3dPoint>& pts, const std::vector<double>& w,
                  const std::vector<double>& k) override {
    calls.push_back("nurbs " + std::to_string(degree) + " " + std::to_string(pts.size()) + " w" + std::to_string(w.size()) +
                    " k" + std::to_string(k.size()));
  }
  void colour(const W3dColour& c) override { calls.push_back("material " + std::to_string(c.channels)); }
  void camera(const W3dPoint& position, const W3dPoint&, const W3dPoint&, double width, double, int projection) override {
    calls.push_back("camera " + p(position) + " w" + std::to_string(int(width)) + " p" + std::to_string(projection));
  }
  void polypoint(bool polygon, const std::vector<W3dPoint>& pts) override {
    calls.push_back(std::string(polygon ? "polygon " : "polyline ") + std::to_string(pts.size()) +
                    (pts.empty() ? "" : " " + p(pts.back())));
  }
  void text(const W3dPoint& at, const std::string& bytes, int encoding) override {
    calls.push_back("text " + p(at) + " e" + std::to_string(encoding) + " " + std::to_string(bytes.size()));
  }
  void textFont(const W3dFont& f) override {
    calls.push_back("font " + f.names + " s" + std::to_string(f.sets(0x02) ? int(f.size * 10) : -1) + " r" +
                    std::to_string(int(f.rotation)) + " w" + std::to_string(int(f.widthScale * 10)));
  }
  std::vector<std::string> calls;

 private:
  static std::string p(const W3dPoint& q) {
    return std::to_string(int(q.x)) + "," + std::to_string(int(q.y)) + "," + std::to_string(int(q.z));
  }
};

const std::string kLibrary = "?Include Library/1";

std::string sample() {
  return "(" + name(kLibrary) + "l" + f32({0, 0, 0, 1, 0, 0}) + ")" + "(" + name("") + "(" + name("1") + "%" +
         f32({1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 0}) + "<" + name(kLibrary) + "~\x04\xff\x10\x20" + "c" +
         f32({1, 0, 0, 0, 1, 0, -1, 0, 0}) + "N\x03\x02" + i32(3) + f32({0, 0, 0, 1, 1, 0, 2, 0, 0}) + f32({1, 2, 1}) +
         f32({0, 0, 0, 1, 1, 1}) + ">" + std::string(1, '\x05') + f32({1, 2, 3, 0, 0, 0, 0, 1, 0, 7, 7, 0.5f}) + "e" +
         f32({0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0.5f}) + std::string("V\x04\x00", 3) + "U" +
         std::string("\x04\x00", 2) + "node" + "q" + std::string("S\x5a\x00\x05", 4) + i32(20) + std::string(16, '\0') + i32(1) +
         f32({1, 2, 3}) + std::string(1, '\0') + "))z";
}

// Catches opcodes read with the wrong layout (the walk would leave the
// opcode grid), matrices of 12 numbers misplaced, and masks misread.
TEST(W3dReader, OpcodesReachTheSink) {
  Recorder r;
  const std::string s = stream(sample());
  const W3dStats stats = decodeW3d(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), r);
  EXPECT_TRUE(stats.ended);
  EXPECT_EQ(stats.version, 1170);
  EXPECT_EQ(stats.shells, 1u);
  const std::vector<std::string> expected = {
      "open " + kLibrary, "line 0,0,0 1,0,0", "close", "open ", "open 1", "matrix t=5,6 w=1", "include " + kLibrary,
      "colour 4 255.16.32", "arc 1,0,0 -1,0,0", "nurbs 2 3 w3 k6", "camera 1,2,3 w7 p1", "earc 0,0,0 to 50", "visibility 4 0", "close",
      "close"};
  EXPECT_EQ(r.calls, expected);
}

// Catches a walk past the data, a loop, an unbounded recursion, and a
// damaged compressed part taken as data.
TEST(W3dReader, DamagedStreamsGiveAClearError) {
  const std::string good = stream(sample());
  const std::string cases[] = {
      "not a stream at all",
      good.substr(0, 60),
      stream("l" + f32({0, 0, 0})),
      stream("\x7f"),
      stream(std::string(2000, '(').replace(1, 1, "\0", 1)),
      stream("N\x02\x02" + i32(0x7fffffff)),
      stream(std::string("S\x5a\x00\x05", 4) + i32(1000)),
      stream("U" + std::string("\xff\xff", 2) + i32(-5)),
      stream(std::string(1000000, ':')),
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    Recorder r;
    EXPECT_THROW(decodeW3d(reinterpret_cast<const std::uint8_t*>(c.data()), c.size(), r), W3dError);
  }
}

/// The .w3d entry of a package, read with libzip.
std::string modelOf(const std::filesystem::path& package) {
  int error = 0;
  zip_t* z = zip_open(package.c_str(), ZIP_RDONLY, &error);
  std::string out;
  if (!z) return out;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0) && out.empty(); ++i) {
    if (!std::string(zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_RAW)).ends_with(".w3d")) continue;
    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
    char buf[65536];
    for (zip_int64_t n; (n = zip_fread(f, buf, sizeof buf)) > 0;) out.append(buf, std::size_t(n));
    zip_fclose(f);
  }
  zip_close(z);
  return out;
}

// Catches real opcodes of a layout this decoder gets wrong: the models
// walk to their closing opcode with the counts a scan of them found.
TEST(W3dReader, RealModelsWalkToTheirEnd) {
  const std::filesystem::path samples = zatest_dwf::dwfSamples();
  if (samples.empty()) GTEST_SKIP() << "real-world drawings absent";
  const struct {
    const char* file;
    std::size_t lines, arcs, nurbs, ellipses, segments, materials;
    std::uint64_t shells, decoded, solids;
  } cases[] = {
      {"ObjectDefinitionReader/Arbor Press 3D.dwf", 1881, 744, 456, 7, 82, 43, 29, 29, 0},
      {"ReadContentDefinition/3DPublishOut.dwf", 0, 0, 0, 0, 16, 0, 8, 8, 0},
      {"Aggregate/3DPublishOut.dwf", 0, 0, 0, 0, 25, 2, 11, 11, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string data = modelOf(samples / c.file);
    ASSERT_FALSE(data.empty());
    Recorder r;
    const W3dStats stats = decodeW3d(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), r);
    EXPECT_TRUE(stats.ended);
    EXPECT_EQ(stats.shells, c.shells);
    EXPECT_EQ(stats.shellsDecoded, c.decoded);
    EXPECT_EQ(stats.solids, c.solids);
    const auto n = [&](const char* prefix) {
      return std::size_t(std::count_if(r.calls.begin(), r.calls.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    };
    EXPECT_EQ(n("line "), c.lines);
    EXPECT_EQ(n("arc "), c.arcs);
    EXPECT_EQ(n("nurbs "), c.nurbs);
    EXPECT_EQ(n("earc ") + n("ellipse "), c.ellipses);
    EXPECT_EQ(n("open "), c.segments);
    EXPECT_EQ(n("material "), c.materials);
  }
}

class W3dLoader : public zatest_dwf::ImportFixture {};

// Catches a library segment given a reference, a top-level reference
// without the turn to z-up, and an arc through three points with the
// wrong centre, radius or sweep.
TEST_F(W3dLoader, SegmentsBecomeBlocksAndArcsPassTheirPoints) {
  // The camera at +y of the W3D model (above it), looking down at the
  // origin, with a square field.
  const std::string view = "}" + std::string(1, '\0') + f32({0, 10, 0, 0, 0, 0, 0, 0, -1, 4, 4}) + name("default");
  // An ellipse about (10, 0, 0) whose axes end at (12, 0, 0) and (10, 1, 0).
  const std::string ellipse = "E" + f32({10, 0, 0, 12, 0, 0, 10, 1, 0});
  const std::string body = "(" + name("top") + "c" + f32({1, 0, 0, 0, 1, 0, -1, 0, 0}) + ellipse + "(" + name(kLibrary) + ")" + ")" + view + "z";
  const std::string s = stream(body);
  const std::array<double, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const DwfModelStats stats = loadW3dIntoModel(db.get(), reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), "mm", identity);
  EXPECT_EQ(stats.blocks, 2u);
  EXPECT_EQ(db->getINSUNITS(), ZaDb::kUnitsMillimeters);
  ZaSmartPtr<ZaDbObject> o;
  ASSERT_EQ(db->modelSpaceId().openObject(o, ZaDb::kForRead), eOk);
  int refs = 0;
  ZaDbObjectId topBlock;
  for (auto it = dynamic_cast<ZaDbBlockTableRecord&>(*o).newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = it->entity();
    auto* ref = dynamic_cast<ZaDbBlockReference*>(e.get());
    ASSERT_NE(ref, nullptr);
    ++refs;
    topBlock = ref->blockTableRecord();
    // (x, y, z) to (x, -z, y): the W3D y axis becomes the drawing's z.
    const ZaGeMatrix3d m = ref->blockTransform();
    EXPECT_NEAR(m[2][1], 1.0, 1e-12);
    EXPECT_NEAR(m[1][2], -1.0, 1e-12);
  }
  EXPECT_EQ(refs, 1);
  ASSERT_EQ(topBlock.openObject(o, ZaDb::kForRead), eOk);
  int arcs = 0, fills = 0, others = 0;
  for (auto it = dynamic_cast<ZaDbBlockTableRecord&>(*o).newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = it->entity();
    auto* arc = dynamic_cast<ZaDbArc*>(e.get());
    if (auto* el = dynamic_cast<ZaDbEllipse*>(e.get())) {
      // The axes run from the centre to the points the stream gives.
      EXPECT_NEAR(el->center().distanceTo(ZaGePoint3d(10, 0, 0)), 0.0, 1e-6);
      EXPECT_NEAR(el->majorAxis().length(), 2.0, 1e-6);
      EXPECT_NEAR(el->radiusRatio(), 0.5, 1e-6);
      continue;
    }
    if (dynamic_cast<ZaDbHatch*>(e.get())) {
      ++fills;
      continue;
    }
    if (!arc) {
      ++others;
      continue;
    }
    ++arcs;
    EXPECT_NEAR(arc->radius(), 1.0, 1e-6);
    EXPECT_NEAR(arc->center().distanceTo(ZaGePoint3d(0, 0, 0)), 0.0, 1e-6);
    EXPECT_NEAR(std::fabs(arc->endAngle() - arc->startAngle()), 3.141592653589793, 1e-6);
  }
  EXPECT_EQ(arcs, 1);
  EXPECT_EQ(fills, 1);   // the ellipse's
  EXPECT_EQ(others, 0);  // the library segment has no reference
  o = ZaSmartPtr<ZaDbObject>();

  // The view: turned z-up like the model, the square field widened.
  ZaSmartPtr<ZaDbObject> table;
  ASSERT_EQ(db->getViewportTableId().openObject(table, ZaDb::kForRead), eOk);
  ZaSmartPtr<ZaDbObject> active;
  ASSERT_EQ(dynamic_cast<ZaDbViewportTable&>(*table).getActiveViewportId().openObject(active, ZaDb::kForRead), eOk);
  ZaSmartPtr<ZaAbstractViewPE> pe = ZaAbstractViewPE::cast(active.get());
  const ZaGeVector3d dir = pe->direction(active.get());
  EXPECT_NEAR(dir.z, 1.0, 1e-9);
  EXPECT_NEAR(pe->fieldWidth(active.get()), 7.2, 1e-6);
  EXPECT_NEAR(pe->fieldHeight(active.get()), 4.0, 1e-6);
}

// Catches a record freed while a segment inside it is open, and a block
// drawn inside itself: a segment reopened under the name of the one around
// it shares its block, and neither that nor an include of an enclosing
// segment adds a reference that closes a cycle.
TEST_F(W3dLoader, ReopenedNamesShareTheirBlock) {
  const std::string s = stream("(" + name("A") + "(" + name("A") + "l" + f32({0, 0, 0, 1, 1, 1}) + ")" + "l" +
                               f32({0, 0, 0, 2, 2, 2}) + "(" + name("B") + "<" + name("A") + ")" + ")z");
  const std::array<double, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const DwfModelStats stats = loadW3dIntoModel(db.get(), reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), "", identity);
  EXPECT_EQ(stats.blocks, 2u);
  EXPECT_EQ(stats.entities, 2u);  // the two lines; no reference of A in A or in B
  ZaSmartPtr<ZaDbObject> o;
  ASSERT_EQ(db->modelSpaceId().openObject(o, ZaDb::kForRead), eOk);
  int refs = 0;
  for (auto it = dynamic_cast<ZaDbBlockTableRecord&>(*o).newIterator(); !it->done(); it->step()) ++refs;
  EXPECT_EQ(refs, 1);
}

/// The entities of the block named `name`, by their class names.
std::vector<ZaSmartPtr<ZaDbEntity>> entitiesOfBlock(ZaDbDatabase* db, const wchar_t* name) {
  std::vector<ZaSmartPtr<ZaDbEntity>> out;
  ZaSmartPtr<ZaDbObject> table, block;
  if (db->getBlockTableId().openObject(table, ZaDb::kForRead) != eOk) return out;
  const ZaDbObjectId id = dynamic_cast<ZaDbSymbolTable&>(*table).getAt(ZaString(name));
  if (id.openObject(block, ZaDb::kForRead) != eOk) return out;
  for (auto it = dynamic_cast<ZaDbBlockTableRecord&>(*block).newIterator(); !it->done(); it->step())
    out.push_back(it->entity());
  return out;
}

// Catches an include whose transform a block reference refuses left
// untransformed at the origin: a stretch (2, 1, 1) is applied to the
// library's line as an exploded piece; a rotation whose float axes are a
// little unequal (0.6 and 0.8 rounded to floats, lengths 1 +- 3e-8) keeps
// its reference, squared up.
TEST_F(W3dLoader, IncludesTakeTransformsTheirReferencesRefuse) {
  const std::string library = "(" + name(kLibrary) + "l" + f32({0, 0, 0, 1, 1, 0}) + ")";
  const std::string s = stream(library + "(" + name("top") + "(" + name("S") + "%" +
                               f32({2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}) + "<" + name(kLibrary) + ")" + "(" +
                               name("R") + "%" + f32({0.6f, 0.8f, 0, -0.8f, 0.6f, 0, 0, 0, 1.0000001f, 0, 0, 0}) + "<" +
                               name(kLibrary) + ")" + ")z");
  const std::array<double, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  loadW3dIntoModel(db.get(), reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), "", identity);
  const auto stretched = entitiesOfBlock(db.get(), L"S");
  ASSERT_EQ(stretched.size(), 1u);
  auto* line = dynamic_cast<ZaDbLine*>(stretched[0].get());
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->endPoint().distanceTo(ZaGePoint3d(2, 1, 0)), 0.0, 1e-9);
  const auto rotated = entitiesOfBlock(db.get(), L"R");
  ASSERT_EQ(rotated.size(), 1u);
  auto* ref = dynamic_cast<ZaDbBlockReference*>(rotated[0].get());
  ASSERT_NE(ref, nullptr);
  // The library's x axis turned onto (0.6, 0.8, 0): matrix element (row r,
  // column c) from float 4c + r.
  const ZaGeMatrix3d m = ref->blockTransform();
  EXPECT_NEAR(m[0][0], 0.6, 1e-6);
  EXPECT_NEAR(m[1][0], 0.8, 1e-6);
}

// Catches a colour that drops the kinds of the one before it: lines then
// faces leave the second colour on both, a line then takes it, and pure
// white stays by layer.
TEST_F(W3dLoader, ColoursAddTheirKinds) {
  const std::string line = "l" + f32({0, 0, 0, 1, 0, 0});
  const std::string s = stream("(" + name("A") + "~\x04\x40\x50\x60" + "~\x01\x10\x20\x30" + line + ")" + "(" +
                               name("W") + "~\x04\xff\xff\xff" + line + ")z");
  const std::array<double, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  loadW3dIntoModel(db.get(), reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), "", identity);
  const auto a = entitiesOfBlock(db.get(), L"A");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0]->color().red(), 0x10);
  EXPECT_EQ(a[0]->color().blue(), 0x30);
  const auto w = entitiesOfBlock(db.get(), L"W");
  ASSERT_EQ(w.size(), 1u);
  EXPECT_TRUE(w[0]->color().isByLayer());
}

// Catches materials made per entity instead of per set of traits, names
// that do not follow the segment or its named parent, a transmission that
// does not give the opacity and ambient colour, and all-zero channels
// that change anything.
TEST_F(W3dLoader, MaterialsAreSharedByTheirTraits) {
  const std::string line = "l" + f32({0, 0, 0, 1, 0, 0});
  // Faces; diffuse 255 128 0 and transmission 77 77 77, as colours.
  const std::string orange = std::string("\"\x01\x09\x00\xff\x80\x00\x00\x4d\x4d\x4d", 11);
  const std::string dark = std::string("\"\x01\x01\x00\x0a\x14\x1e", 7);
  const std::string zeros = std::string("\"\x01\x14\x00\x00\x00\x00\x00\x00\x00\x00", 11);
  const std::string s = stream("(" + name("Body") + orange + line + ")" + "(" + name("Twin") + orange + line + ")" + "(" +
                               name("Frame") + "(" + name("") + dark + line + ")" + ")" + "(" + name("Plain") + zeros +
                               line + ")z");
  const std::array<double, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const DwfModelStats stats = loadW3dIntoModel(db.get(), reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), "", identity);
  EXPECT_EQ(stats.materials, 2u);
  const auto body = entitiesOfBlock(db.get(), L"Body"), twin = entitiesOfBlock(db.get(), L"Twin");
  ASSERT_EQ(body.size(), 1u);
  ASSERT_EQ(twin.size(), 1u);
  EXPECT_EQ(body[0]->materialId(), twin[0]->materialId());
  EXPECT_EQ(std::string((const char*)body[0]->material()), "DwfImport_Seg_Body__0");
  // A line of a segment without a colour of its own takes the diffuse one.
  EXPECT_EQ(body[0]->color().red(), 255);
  EXPECT_EQ(body[0]->color().green(), 128);
  ZaSmartPtr<ZaDbObject> o;
  ASSERT_EQ(body[0]->materialId().openObject(o, ZaDb::kForRead), eOk);
  const auto& material = dynamic_cast<ZaDbMaterial&>(*o);
  double opacity = 0;
  ZaGiMaterialMap map;
  material.opacity(opacity, map);
  EXPECT_NEAR(opacity, 1.0 - 3 * 77 / 255.0 / 3, 1e-6);
  ZaGiMaterialColor ambient;
  material.ambient(ambient);
  EXPECT_EQ(ambient.color().red(), 77);
  EXPECT_EQ(ambient.method(), 1);
  o = ZaSmartPtr<ZaDbObject>();
  // The unnamed segment's material is named after its parent.
  bool prnt = false;
  ZaSmartPtr<ZaDbObject> table;
  ASSERT_EQ(db->getMaterialDictionaryId(true).openObject(table, ZaDb::kForRead), eOk);
  for (auto it = dynamic_cast<ZaDbDictionary&>(*table).newIterator(); !it->done(); it->next())
    prnt |= std::string((const char*)it->name()) == "DwfImport_Prnt_Frame__1";
  EXPECT_TRUE(prnt);
  const auto plain = entitiesOfBlock(db.get(), L"Plain");
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_TRUE(plain[0]->color().isByLayer());
  EXPECT_EQ(std::string((const char*)plain[0]->material()).rfind("DwfImport_", 0), std::string::npos);
}

// A PNG of 2 by 1 pixels (red, blue), written once with python3's zlib.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x02\x00\x00"
    "\x00\x7b\x40\xe8\xdd\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\x00\x04\xff\x01\x07\x00\x01\xff\xe2\x23"
    "\x9e\x59\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

// Catches texture names matched whole instead of by their last part, the
// single texture not given to a name that matches none (or given to a
// quoted one), a quoted name not found for what follows its quotes, and a
// texture name that changes a channel's colour.
TEST_F(W3dLoader, TextureNamesFindTheirPictures) {
  DwfW3dMaterials materials;
  const auto* png = reinterpret_cast<const std::uint8_t*>(kPng.data());
  ASSERT_TRUE(materials.addTexture("pictures\\wood", png, kPng.size(), L"Arbor"));
  EXPECT_FALSE(materials.addTexture("wood", png, kPng.size(), L"Arbor"));
  EXPECT_FALSE(materials.addTexture("", png, kPng.size(), L"Arbor"));
  EXPECT_FALSE(materials.addTexture("noise", png, 8, L"Arbor"));
  const auto* wood = dynamic_cast<const ZaGiRasterImageFileTexture*>(materials.texture("a/b/wood").get());
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(std::string((const char*)wood->sourceFileName()), "Arbor_wood.png");
  ASSERT_NE(wood->rasterImage(), nullptr);
  EXPECT_EQ(wood->rasterImage()->pixelWidth(), 2u);
  EXPECT_EQ(materials.texture("other").get(), wood);
  EXPECT_EQ(materials.texture("\"other\" (r=1)").get(), nullptr);
  W3dColour colour;
  colour.channels = 0x01;
  colour.texture[0] = "wood";
  ZaGiMaterialTraitsData traits;
  materials.applyColour(traits, colour);
  EXPECT_EQ(traits.diffuseMap.texture(), wood);
  EXPECT_EQ(traits.diffuse, ZaGiMaterialTraitsData().diffuse);
  ASSERT_TRUE(materials.addTexture("stone", png, kPng.size(), L"Arbor"));
  EXPECT_EQ(materials.texture("other").get(), nullptr);
  // A quoted name finds the title its quotes enclose, whatever follows
  // them (the colour the real models add).
  ASSERT_TRUE(materials.addTexture("\"thread_9A\"", png, kPng.size(), L"Arbor"));
  const ZaGiMaterialTexture* thread = materials.texture("\"thread_9A\"").get();
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(materials.texture("\"thread_9A\" (r=0.892157 g=0.892157 b=0.892157)").get(), thread);
  EXPECT_EQ(materials.texture("\"thread_9\" (r=1)").get(), nullptr);
}

// Catches the colour after a quoted texture name lost, read from a name
// that is not quoted, or taken from a half-written colour text; the
// bytes round the half up as the plain colours do.
TEST_F(W3dLoader, QuotedTextureNamesCarryTheirColour) {
  struct Row {
    const char* name;
    bool found;
    std::array<std::uint8_t, 3> rgb;
  };
  const Row rows[] = {
      {"\"wood\" (r=1 g=0.5 b=0)", true, {255, 128, 0}},
      {"\"wood\"(r=0.2 g=0.4 b=0.6 )", true, {51, 102, 153}},
      {"wood (r=1 g=0.5 b=0)", false, {}},
      {"\"wood\" (r=1 g=0.5)", false, {}},
      {"\"wood\" (r=1 g=0.5 b=0", false, {}},
      {"\"wood\" (g=1 r=0.5 b=0)", false, {}},
      {"\"wood\"", false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::array<std::uint8_t, 3> rgb{};
    EXPECT_EQ(dwfColourAfterQuote(row.name, rgb), row.found);
    if (row.found) {
      EXPECT_EQ(rgb, row.rgb);
    }
  }
  // The channel takes the colour and its texture.
  DwfW3dMaterials materials;
  ASSERT_TRUE(materials.addTexture("\"wood\"", reinterpret_cast<const std::uint8_t*>(kPng.data()), kPng.size(), L"A"));
  W3dColour colour;
  colour.channels = 0x03;
  colour.texture[0] = "\"wood\" (r=1 g=0.5 b=0)";
  colour.texture[1] = "\"wood\" (r=0 g=0 b=1)";
  ZaGiMaterialTraitsData traits;
  materials.applyColour(traits, colour);
  EXPECT_EQ(traits.diffuse.method(), 1);
  EXPECT_EQ(traits.diffuse.color().red(), 255);
  EXPECT_EQ(traits.diffuse.color().green(), 128);
  EXPECT_EQ(traits.specular.color().blue(), 255);
  EXPECT_NE(traits.diffuseMap.texture(), nullptr);
}

// Catches chords and wedges drawn as arcs, or lost when their points are
// collinear (then they are a line from the first to the last point, as a
// circle's are).
TEST_F(W3dLoader, ChordsAndWedgesDrawOnlyTheirDegenerateLine) {
  const std::string s = stream("(" + name("K") + "\\" + f32({0, 0, 0, 1, 0, 0, 2, 0, 0}) + "w" +
                               f32({1, 0, 0, 0, 1, 0, -1, 0, 0}) + "\\" + f32({1, 0, 0, 0, 1, 0, -1, 0, 0}) + ")z");
  const std::array<double, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  loadW3dIntoModel(db.get(), reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), "", identity);
  const auto k = entitiesOfBlock(db.get(), L"K");
  ASSERT_EQ(k.size(), 1u);
  auto* line = dynamic_cast<ZaDbLine*>(k[0].get());
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->endPoint().distanceTo(ZaGePoint3d(2, 0, 0)), 0.0, 1e-12);
}

// Catches an ellipse's fill placed twice by its segment's transform (once
// through the ellipse it is made of, once of its own), before and after
// the ellipse, or not solid.
TEST_F(W3dLoader, EllipsesAreFilledWhereTheyArePlaced) {
  const std::string shift = "%" + f32({1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 0});
  const std::string ellipse = "E" + f32({10, 0, 0, 12, 0, 0, 10, 1, 0});
  const std::string s = stream("(" + name("F") + shift + ellipse + ")(" + name("G") + ellipse + shift + ")z");
  const std::array<double, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  loadW3dIntoModel(db.get(), reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), "", identity);
  for (const wchar_t* block : {L"F", L"G"}) {
    SCOPED_TRACE(block[0] == L'F' ? "matrix first" : "matrix after");
    const auto f = entitiesOfBlock(db.get(), block);
    ASSERT_EQ(f.size(), 2u);
    auto* hatch = dynamic_cast<ZaDbHatch*>(f[1].get());
    ASSERT_NE(hatch, nullptr);
    EXPECT_TRUE(hatch->isSolidFill());
    ZaGeExtents3d box;
    ASSERT_EQ(hatch->getGeomExtents(box), eOk);
    // Within the hatch's own sampling of its elliptical edge.
    EXPECT_NEAR(box.minPoint().distanceTo(ZaGePoint3d(13, 5, 0)), 0.0, 0.01);
    EXPECT_NEAR(box.maxPoint().distanceTo(ZaGePoint3d(17, 7, 0)), 0.0, 0.01);
  }
}

// Catches a model lost, or a throw out of the import, for one opcode whose
// numbers the drawing refuses (NaN, infinite or overflowing floats) or a
// segment name the block table refuses: that geometry is left out and the
// walk goes on, nesting kept.
TEST_F(W3dLoader, RefusedNumbersAndNamesLeaveOutOnlyTheirOwn) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  std::string bad;
  for (float v : {nan, inf, 3e38f})
    bad += "E" + f32({v, 0, 0, 12, v, 0, 10, 1, 0}) + "e" + f32({0, 0, 0, v, 0, 0, 0, v, 0, 0, 1}) + "c" +
           f32({v, 0, 0, 0, 1, 0, -1, 0, 0});
  const std::string line = "l" + f32({0, 0, 0, 1, 0, 0});
  const std::string s = stream("(" + name("B") + bad + line + ")" + "(" + name("a<b>|c") + line + "(" + name("in") + line +
                               ")" + ")" + "(" + name("ok") + line + ")z");
  const std::array<double, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  DwfModelStats stats;
  ASSERT_NO_THROW(stats = loadW3dIntoModel(db.get(), reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), "", identity));
  EXPECT_TRUE(stats.stream.ended);
  EXPECT_GT(stats.refused, 0u);
  // The good line after the refused curves stays; the segment inside the
  // refused one keeps its block; "ok" is a top-level segment again.
  const auto b = entitiesOfBlock(db.get(), L"B");
  EXPECT_TRUE(std::any_of(b.begin(), b.end(), [](const auto& e) { return dynamic_cast<ZaDbLine*>(e.get()) != nullptr; }));
  EXPECT_EQ(entitiesOfBlock(db.get(), L"in").size(), 1u);
  ZaSmartPtr<ZaDbObject> table;
  ASSERT_EQ(db->getBlockTableId().openObject(table, ZaDb::kForRead), eOk);
  EXPECT_TRUE(dynamic_cast<ZaDbSymbolTable&>(*table).getAt(ZaString(L"a<b>|c")).isNull());
  table = ZaSmartPtr<ZaDbObject>();
  EXPECT_EQ(entitiesOfBlock(db.get(), L"ok").size(), 1u);
  ZaSmartPtr<ZaDbObject> o;
  ASSERT_EQ(db->modelSpaceId().openObject(o, ZaDb::kForRead), eOk);
  int refs = 0;
  for (auto it = dynamic_cast<ZaDbBlockTableRecord&>(*o).newIterator(); !it->done(); it->step()) ++refs;
  EXPECT_EQ(refs, 2);  // B and ok
}

// Catches segments forgotten between the models of one import (a later
// model includes an earlier one's library segment by name) and a model
// nested inside the segment an earlier one left open.
TEST_F(W3dLoader, ModelsOfOneImportShareTheirSegments) {
  const std::string first = stream("(" + name(kLibrary) + "l" + f32({0, 0, 0, 1, 0, 0}) + ")" + "(" + name("open") + "z");
  const std::string second = stream("(" + name("B") + "<" + name(kLibrary) + ")z");
  const std::array<double, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  DwfW3dSession session;
  for (const std::string* s : {&first, &second})
    loadW3dIntoModel(db.get(), reinterpret_cast<const std::uint8_t*>(s->data()), s->size(), "", identity, &session);
  const auto b = entitiesOfBlock(db.get(), L"B");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NE(dynamic_cast<ZaDbBlockReference*>(b[0].get()), nullptr);
  EXPECT_TRUE(entitiesOfBlock(db.get(), L"open").empty());
  ZaSmartPtr<ZaDbObject> o;
  ASSERT_EQ(db->modelSpaceId().openObject(o, ZaDb::kForRead), eOk);
  int refs = 0;
  for (auto it = dynamic_cast<ZaDbBlockTableRecord&>(*o).newIterator(); !it->done(); it->step()) ++refs;
  EXPECT_EQ(refs, 2);  // "open" and B, both at the top
}

}  // namespace zatest_DwfW3dReaderTest

namespace zatest_DwfW3dReaderTest {

const std::string kLine = "l" + f32({0, 0, 0, 1, 2, 3});

// Catches a text, font or polypoint layout misread: every field lands in
// the sink, and the walk stays on the opcode grid up to the final line.
// The font speaks of names, size and rotation (mask 0x13) but sets only
// names and size (value 0x03): the rotation carries no number.
TEST(W3dReader, TextsFontsAndPolypointsReachTheSink) {
  const std::string font = std::string("F\x13\x03", 3) + name("Courier New,Arial") + f32({2.5f}) + "\x01";
  const std::string wideFont = std::string("F\xd0\x50\x01\x01", 5) + f32({90, 0.5f}) + f32({0.25f}) + std::string(1, '\0');
  const std::string texts = "T" + f32({1, 2, 3}) + i32(5) + "hello" + std::string(1, '\0') + "x" + f32({4, 5, 6}) +
                            "\x05" + i32(4) + std::string("\xa9\x03x\x00", 4) + std::string(1, '\0');
  const std::string polys = "L" + i32(2) + f32({0, 0, 0, 7, 8, 9}) + "G" + i32(3) + f32({0, 0, 0, 1, 0, 0, 0, 1, 0}) + "L" + i32(0);
  Recorder r;
  const std::string s = stream(font + wideFont + texts + polys + kLine + "z");
  const W3dStats stats = decodeW3d(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), r);
  EXPECT_TRUE(stats.ended);
  EXPECT_EQ(stats.texts, 2u);
  const std::vector<std::string> expected = {
      "font Courier New,Arial s25 r0 w10", "font  s-1 r90 w5", "text 1,2,3 e0 5", "text 4,5,6 e5 4",
      "polyline 2 7,8,9", "polygon 3 0,1,0", "polyline 0", "line 0,0,0 1,2,3"};
  EXPECT_EQ(r.calls, expected);
}

// Catches an opcode the import only skips read with a wrong length: after
// each, the walk must reach the line that follows, with the opcode
// counted. A negative size carries a units byte; a NURBS surface of 2 x 2
// points of degree 1 has weights and 4 + 4 knots.
TEST(W3dReader, SkippedOpcodesKeepTheGrid) {
  const std::string surface = std::string("A\x03\x01\x01", 4) + i32(2) + i32(2) + std::string(48, '\0') +
                              f32({1, 1, 1, 1}) + f32({0, 0, 1, 1, 0, 0, 1, 1});
  // The same surface trimmed by a polyline of 2 points, a curve of degree
  // 1 through 2 points with its 4 knots, and a collection of one polyline.
  const std::string trimmed = std::string("A\x07\x01\x01", 4) + i32(2) + i32(2) + std::string(48, '\0') +
                              f32({1, 1, 1, 1}) + f32({0, 0, 1, 1, 0, 0, 1, 1}) + "\x01" + i32(2) +
                              f32({0, 0, 1, 1}) + std::string("\x02\x02\x01", 3) + i32(2) + f32({0, 0, 1, 0}) +
                              f32({0, 0, 1, 1}) + "\x03\x01" + i32(1) + f32({0.5f, 0.5f}) + std::string(2, '\0');
  const std::string cases[] = {
      "s" + i32(7),
      "P\x02", "p\x02", "@\x03", "*\x01", "#\x01", "h\x01",
      "\x0e" + f32({2}), "=" + f32({-2}) + "\x03", "+" + f32({1}), " " + f32({-0.5f}) + "\x02",
      "o\x01" + f32({-1, 1, -1, 1}),
      std::string("O\x00", 2) + i32(3) + f32({0, 0, 0, 1, 0, 0, 0, 1, 0}),
      surface,
      trimmed,
      "M" + i32(2) + i32(2) + std::string(1, '\0') + std::string(48, '\x01') + std::string(1, '\0'),
      "M" + i32(2) + i32(3) + "\x01" + f32({0, 0, 0, 1, 1, 1}) + "\x04" + i32(9) + std::string(9, '\x5a') +
          std::string("\x03\x00", 2) + f32({0, 0, 1, 1, 1, 1}) + "\x08" + i32(2) + "ab" + std::string(1, '\0'),
      "&" + i32(1) + i32(0) + i32(2) + i32(0) + i32(0) + f32({1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7}),
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    Recorder r;
    const std::string s = stream(c + kLine + "z");
    const W3dStats stats = decodeW3d(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), r);
    EXPECT_TRUE(stats.ended);
    EXPECT_EQ(stats.skipped, 1u);
    EXPECT_EQ(r.calls, std::vector<std::string>{"line 0,0,0 1,2,3"});
  }
}

struct PointSink : Recorder {
  void polypoint(bool, const std::vector<W3dPoint>& pts) override { points = pts; }
  std::vector<W3dPoint> points;
};

// Catches stored points decoded in the wrong place: an axis left out
// (zero, or one value for all) shifting the others, packed samples read
// least significant bit first or scaled to the wrong box. Values by hand:
// 4-bit samples over 0..15 are 0, 1/15, ... of the box; the bytes 0xF0
// 0x0F 0x80 hold x = 15, y = 0, x = 0, y = 15, x = 8, y = 0.
TEST(W3dReader, StoredPolypointsKeepTheirPoints) {
  struct Row {
    std::string data;
    std::vector<std::array<double, 3>> points;
  };
  const Row rows[] = {
      {i32(-2) + std::string("\x00\x10", 2) + f32({1, 2, 3, 4}), {{1, 2, 0}, {3, 4, 0}}},
      {i32(-2) + std::string("\x00\x28", 2) + f32({-1, 7}) + f32({5, 6}), {{5, -1, 7}, {6, -1, 7}}},
      {i32(-3) + std::string("\x01\x10", 2) + f32({0, 0, 0, 30, 150, 0}) + "\x04" + i32(3) +
           std::string("\xf0\x0f\x80", 3),
       {{30, 0, 0}, {0, 150, 0}, {16, 0, 0}}},
      {i32(-1) + std::string("\x00\x25", 2) + f32({9}), {{0, 0, 9}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    PointSink sink;
    const std::string s = stream("L" + row.data + kLine + "z");
    EXPECT_TRUE(decodeW3d(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), sink).ended);
    ASSERT_EQ(sink.points.size(), row.points.size());
    for (std::size_t i = 0; i < row.points.size(); ++i) {
      EXPECT_NEAR(sink.points[i].x, row.points[i][0], 1e-4);
      EXPECT_NEAR(sink.points[i].y, row.points[i][1], 1e-4);
      EXPECT_NEAR(sink.points[i].z, row.points[i][2], 1e-4);
    }
  }
}

// Catches a text fitted to a region lost or its region read with the
// wrong length (the line after it would be misread).
TEST(W3dReader, RegionTextsStayAtTheirPosition) {
  Recorder r;
  const std::string s = stream("T" + f32({1, 2, 3}) + i32(2) + "ab" + std::string("\x01\x00\x02", 3) +
                               f32({0, 0, 0, 10, 0, 0}) + kLine + "z");
  const W3dStats stats = decodeW3d(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), r);
  EXPECT_EQ(stats.regions, 1u);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"text 1,2,3 e0 2", "line 0,0,0 1,2,3"}));
}

// Catches a count or length taken without a check against the data left,
// and options of unknown layout read as if they were known.
TEST(W3dReader, DamagedTextsFontsAndPolypointsGiveAClearError) {
  const std::string cases[] = {
      stream("T" + f32({0, 0, 0}) + i32(1000) + "ab"),
      stream("T" + f32({0, 0, 0}) + i32(-1)),
      stream("T" + f32({0, 0, 0}) + i32(2) + "ab" + "\x02" + kLine + "z"),  // character attributes
      stream("T" + f32({0, 0, 0}) + i32(2) + "ab" + std::string("\x01\x00\x09", 3) + kLine + "z"),
      stream("L" + i32(-100000) + std::string("\x00\x25", 2) + f32({9})),  // identical points flood
      stream("L" + i32(-100) + std::string("\x01\x00", 2) + f32({0, 0, 0, 1, 1, 1}) + "\x08" + i32(10) +
             std::string(10, '\0')),  // samples past their data
      stream("L" + i32(-1) + std::string("\x00\x30", 2) + f32({0, 0})),  // per-primitive axis
      stream("M" + i32(1) + i32(5)),
      stream("M" + i32(60000) + i32(60000) + std::string(1, '\0')),
      stream("&" + i32(1)),
      stream(std::string("A\x04\x01\x01", 4) + i32(1) + i32(1) + f32({0, 0, 0}) + "\x03\x03"),  // nested collections
      stream("L" + i32(-3)),
      stream("L" + i32(-3) + std::string("\x00\x01", 2)),
      stream("G" + i32(0x7fffffff) + f32({0, 0, 0})),
      stream(std::string("F\x80\x80\x80\x80\x00\x01\x00\x01", 9)),  // bit 0x01000000
      stream(std::string("F\x01\x01\x09", 4) + "Ari"),
      stream(std::string("A\x04\x01\x01", 4) + i32(1) + i32(1) + f32({0, 0, 0})),  // trims
      stream(std::string("A\x00\x01\x01", 4) + i32(60000) + i32(60000)),
      stream("M" + i32(2) + i32(2)),
      stream(std::string("O\x00", 2) + i32(1 << 28)),
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    Recorder r;
    EXPECT_THROW(decodeW3d(reinterpret_cast<const std::uint8_t*>(c.data()), c.size(), r), W3dError);
  }
}

// Catches a text stored before version 10.02 read with the options byte
// of later streams: its next opcode would be taken as the options.
TEST(W3dReader, TextsBeforeVersion1002HaveNoOptions) {
  Recorder r;
  const std::string s = stream("T" + f32({0, 0, 0}) + i32(2) + "ab" + kLine + "z", "10.00");
  EXPECT_TRUE(decodeW3d(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), r).ended);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"text 0,0,0 e0 2", "line 0,0,0 1,2,3"}));
}

const std::array<double, 16> kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

std::string polypoint(char op, std::initializer_list<float> xyz) {
  return std::string(1, op) + i32(std::int32_t(xyz.size() / 3)) + f32(xyz);
}

// Catches a polygon drawn open, a solid whose corners cross (a solid joins
// corners 0, 1, 3, 2) or whose fourth corner of a triangle sits at the
// origin, a fill for more than four points, and empty polylines made.
TEST_F(W3dLoader, PolygonsAreClosedAndSmallOnesFilled) {
  const std::string s = stream("(" + name("P") + polypoint('G', {0, 0, 0, 2, 0, 0, 0, 1, 0}) +
                               polypoint('G', {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}) +
                               polypoint('G', {0, 0, 0, 1, 0, 0, 2, 1, 0, 1, 2, 0, 0, 1, 0}) +
                               polypoint('L', {0, 0, 0, 0, 0, 5}) + polypoint('L', {}) + ")z");
  loadW3dIntoModel(db.get(), reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), "", kIdentity);
  const auto ents = entitiesOfBlock(db.get(), L"P");
  std::vector<std::string> kinds;
  for (const auto& e : ents) {
    if (auto* pl = dynamic_cast<ZaDb3dPolyline*>(e.get())) kinds.push_back(pl->isClosed() ? "closed" : "open");
    if (dynamic_cast<ZaDbSolid*>(e.get())) kinds.push_back("solid");
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"closed", "solid", "closed", "solid", "closed", "open"}));
  ASSERT_EQ(ents.size(), 6u);
  const auto& triangle = dynamic_cast<ZaDbSolid&>(*ents[1]);
  const auto& quad = dynamic_cast<ZaDbSolid&>(*ents[3]);
  const ZaGePoint3d expected[2][4] = {{{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(triangle.getPointAt(i).isEqualTo(expected[0][i])) << i;
    EXPECT_TRUE(quad.getPointAt(i).isEqualTo(expected[1][i])) << i;
  }
  EXPECT_TRUE(triangle.normal().isEqualTo(ZaGeVector3d(0, 0, 1)));
}

// Catches a text height not inherited by a nested segment or leaking to a
// segment that never set one, the font's rotation and face not applied,
// and 16-bit characters read as bytes.
TEST_F(W3dLoader, TextsTakeTheirFontAndHeight) {
  const std::string font = std::string("F\x13\x13", 3) + name("Courier New, Arial") + f32({2.5f}) + "\x01" + f32({90});
  const std::string hello = "T" + f32({1, 2, 3}) + i32(5) + "hello" + std::string(1, '\0');
  const std::string omega = "x" + f32({0, 0, 0}) + "\x05" + i32(4) + std::string("\xa9\x03x\x00", 4) + std::string(1, '\0');
  const std::string s = stream("(" + name("Words") + font + "(" + name("Inner") + hello + ")" + omega + ")" + "(" +
                               name("Plain") + hello + ")z");
  const DwfModelStats stats =
      loadW3dIntoModel(db.get(), reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), "", kIdentity);
  EXPECT_EQ(stats.stream.texts, 3u);
  const auto inner = entitiesOfBlock(db.get(), L"Inner"), words = entitiesOfBlock(db.get(), L"Words"),
             plain = entitiesOfBlock(db.get(), L"Plain");
  ASSERT_EQ(inner.size(), 1u);
  ASSERT_EQ(plain.size(), 1u);
  const auto& t = dynamic_cast<ZaDbText&>(*inner[0]);
  EXPECT_EQ(std::wstring(t.textString().c_str()), L"hello");
  EXPECT_DOUBLE_EQ(t.height(), 2.5);
  EXPECT_NEAR(t.rotation(), M_PI / 2, 1e-9);
  EXPECT_TRUE(t.position().isEqualTo(ZaGePoint3d(1, 2, 3)));
  ZaSmartPtr<ZaDbObject> style;
  ASSERT_EQ(t.textStyle().openObject(style, ZaDb::kForRead), eOk);
  EXPECT_EQ(std::wstring(dynamic_cast<ZaDbTextStyleTableRecord&>(*style).getName().c_str()), L"Courier New");
  const auto wide = std::find_if(words.begin(), words.end(), [](const auto& e) { return dynamic_cast<ZaDbText*>(e.get()); });
  ASSERT_NE(wide, words.end());
  EXPECT_EQ(std::wstring(dynamic_cast<ZaDbText&>(**wide).textString().c_str()), L"\u03a9x");
  EXPECT_NE(dynamic_cast<ZaDbText&>(*plain[0]).height(), 2.5);
}

}  // namespace zatest_DwfW3dReaderTest

namespace zatest_DwfW3dReaderTest {

// Catches a camera lost for want of a name, one left in the stream's y-up
// axes, and a second camera adding a second view instead of moving the
// first.
TEST_F(W3dLoader, CamerasBecomeTheNamedViewCamera) {
  const auto camera = [](float x) {
    return ">" + std::string(1, '\x01') + f32({x, 2, 3, 0, 0, 0, 0, 1, 0, 7, 5});
  };
  const std::string s = stream("(" + name("top") + camera(10) + camera(1) + ")z");
  loadW3dIntoModel(db.get(), reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), "", kIdentity);
  ZaSmartPtr<ZaDbObject> table, view;
  ASSERT_EQ(db->getViewTableId().openObject(table, ZaDb::kForRead), eOk);
  int records = 0;
  for (auto it = dynamic_cast<ZaDbSymbolTable&>(*table).newIterator(); !it->done(); it->step()) ++records;
  EXPECT_EQ(records, 1);
  ASSERT_EQ(dynamic_cast<ZaDbSymbolTable&>(*table).getAt(ZaString(L"Camera")).openObject(view, ZaDb::kForRead), eOk);
  ZaSmartPtr<ZaAbstractViewPE> pe = ZaAbstractViewPE::cast(view.get());
  ASSERT_FALSE(pe.isNull());
  // (x, y, z) of the stream is (x, -z, y) in the drawing.
  const ZaGeVector3d d = ZaGeVector3d(1, -3, 2).normal(), z(0, 0, 1);
  EXPECT_TRUE(pe->direction(view.get()).isEqualTo(d));
  // The view keeps the part of the up vector square to its direction.
  EXPECT_TRUE(pe->upVector(view.get()).isEqualTo((z - d * d.dotProduct(z)).normal()));
  EXPECT_DOUBLE_EQ(pe->fieldWidth(view.get()), 7);
  EXPECT_DOUBLE_EQ(pe->fieldHeight(view.get()), 5);
  EXPECT_TRUE(pe->isPerspective(view.get()));
}

}  // namespace zatest_DwfW3dReaderTest

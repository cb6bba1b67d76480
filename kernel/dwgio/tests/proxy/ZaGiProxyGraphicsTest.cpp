// The proxy graphics player: records played into the recording draw
// context, damaged streams, and the graphics of the corpus proxy entity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "database/testsupport/GiDrawRecorder.h"
#include "dwgio/proxy/ZaGiProxyGraphics.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaDbProxyGraphicsPE.h"
#include "dwgio/proxy/ZaGiProxyGraphicsRecorder.h"
#include "database/root/ZaDbStub.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "gi/vectorizer/GiModule.h"
#include "gi/materials/GiMapper.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "dwgio/testsupport/DxfTestSupport.h"

namespace zatest_ZaGiProxyGraphicsTest {

using namespace ZaGiProxyGraphics;

/// Builds a stream record by record.
struct GrStream {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(8, 0);
  std::vector<std::uint8_t> payload;

  GrStream& i32(std::int32_t v) {
    for (int i = 0; i < 4; ++i) payload.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
    return *this;
  }
  GrStream& dbl(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) payload.push_back(std::uint8_t(bits >> (8 * i)));
    return *this;
  }
  GrStream& pt(double x, double y, double z = 0.0) { return dbl(x).dbl(y).dbl(z); }
  GrStream& str8(const std::string& s) {
    payload.insert(payload.end(), s.begin(), s.end());
    payload.resize(payload.size() + (s.size() + 4) / 4 * 4 - s.size(), 0);
    return *this;
  }
  /// Ends a record of `opcode` with the payload written since the last;
  /// `size` overrides the size field.
  GrStream& rec(std::int32_t opcode, std::int64_t size = -1) {
    std::vector<std::uint8_t> body;
    body.swap(payload);
    i32(std::int32_t(size >= 0 ? size : std::int64_t(body.size()) + 8)).i32(opcode);
    payload.insert(payload.end(), body.begin(), body.end());
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    payload.clear();
    return *this;
  }
};

std::vector<std::string> play(const std::vector<std::uint8_t>& bytes, std::int32_t* pushed = nullptr) {
  GiDrawRecorder rec;
  GrDataDrawer player(bytes.data(), bytes.size(), nullptr);
  EXPECT_TRUE(player.worldDraw(&rec.worldDraw()));
  if (pushed) *pushed = player.pushedTransforms();
  return rec.geometryLines();
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

/// Strips the traits part of a log line.
std::string shape(const std::string& line) { return line.substr(0, line.find(" {")); }

}  // namespace zatest_ZaGiProxyGraphicsTest
namespace zatest_ZaGiProxyGraphicsTest {

TEST(ZaGiProxyGraphicsPlayer, GeometryRecordsPlayInOrder) {
  GrStream s;
  s.pt(1, 2).dbl(3).pt(0, 0, 1).rec(kCircle);
  s.i32(2).pt(0, 0).pt(10, 0).rec(kPolyline);
  s.i32(3).pt(0, 0).pt(1, 0).pt(1, 1).rec(kPolygon);
  s.pt(5, 5).pt(0, 0, 1).pt(1, 0, 0).dbl(2.5).dbl(1).dbl(0).str8("abc").rec(kText);
  s.pt(0, 0).pt(1, 1).rec(kXline);
  s.pt(0, 0).dbl(4).pt(0, 0, 0).rec(kCircle);  // zero normal: nothing
  s.i32(2).pt(0, 0).pt(0, 1).pt(0, 0, 1).rec(kPolylineWithNormal);
  const std::vector<std::string> lines = play(s.bytes);
  std::vector<std::string> shapes;
  for (const std::string& l : lines) shapes.push_back(shape(l));
  EXPECT_EQ(joined(shapes),
            "circle (1,2,0) r=3\n"
            "polyline (0,0,0) (10,0,0)\n"
            "polygon (0,0,0) (1,0,0) (1,1,0)\n"
            "text (5,5,0) h=2.5 \"abc\"\n"
            "xline (0,0,0) (1,1,0)\n"
            "polyline (0,0,0) (0,1,0)\n");
}

TEST(ZaGiProxyGraphicsPlayer, TraitsApplyToTheRecordsAfterThem) {
  GrStream s;
  s.i32(3).rec(kSubentColor);
  s.i32(2).pt(0, 0).pt(1, 0).rec(kPolyline);
  s.i32(0xC2112233).rec(kSubentTruecolor);  // blue 33, green 22, red 11
  s.i32(2).pt(0, 0).pt(2, 0).rec(kPolyline);
  s.i32(0xC4000001).rec(kSubentTruecolor);  // unknown method: no change
  s.i32(2).pt(0, 0).pt(3, 0).rec(kPolyline);
  s.i32(0x0000FFFF & 35).rec(kSubentLnweight);
  s.i32(2).pt(0, 0).pt(4, 0).rec(kPolyline);
  GiDrawRecorder rec;
  GrDataDrawer player(s.bytes.data(), s.bytes.size(), nullptr);
  player.worldDraw(&rec.worldDraw());
  ASSERT_EQ(rec.geometryLines().size(), 4u);
  EXPECT_NE(rec.geometryLines()[0].find("c=3"), std::string::npos) << rec.geometryLines()[0];
  const std::string rgb = rec.geometryLines()[1];
  EXPECT_EQ(rgb.substr(rgb.find(" {")), rec.geometryLines()[2].substr(rec.geometryLines()[2].find(" {")));
  EXPECT_EQ(rec.traits.v.color.red(), 0x11);
  EXPECT_EQ(rec.traits.v.color.green(), 0x22);
  EXPECT_EQ(rec.traits.v.color.blue(), 0x33);
  EXPECT_EQ(rec.traits.v.lineWeight, 35);
}

TEST(ZaGiProxyGraphicsPlayer, DamagedStreamsEndQuietly) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string expected;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, ""});
  cases.push_back({"header cut", {8, 0, 0}, ""});
  {
    GrStream s;  // opcode 60, size 12: skipped
    s.i32(0).rec(60);
    cases.push_back({"unknown opcode", s.bytes, ""});
  }
  {
    GrStream s;  // a size of 4 ends the playback after its handler ran
    s.i32(2).pt(0, 0).pt(1, 0).rec(kPolyline);
    s.rec(kPopClip, 4);
    s.i32(2).pt(0, 0).pt(2, 0).rec(kPolyline);
    cases.push_back({"size too small", s.bytes, "polyline (0,0,0) (1,0,0)\npopClipBoundary\n"});
  }
  {
    GrStream s;  // a count far beyond the bytes: the record is skipped
    s.i32(0x7FFFFFFF).pt(0, 0).rec(kPolyline);
    s.i32(2).pt(0, 0).pt(1, 0).rec(kPolyline);
    cases.push_back({"huge count", s.bytes, "polyline (0,0,0) (1,0,0)\n"});
  }
  {
    GrStream s;  // declared end beyond the stream
    s.i32(2).pt(0, 0).pt(1, 0).rec(kPolyline, 1000);
    cases.push_back({"size past the end", s.bytes, "polyline (0,0,0) (1,0,0)\n"});
  }
  {
    GrStream s;  // NaN and infinity read as 0.0
    s.pt(std::numeric_limits<double>::quiet_NaN(), 1).dbl(std::numeric_limits<double>::infinity()).pt(0, 0, 1)
        .rec(kCircle);
    cases.push_back({"NaN values", s.bytes, "circle (0,1,0) r=0\n"});
  }
  {
    GrStream s;  // an unterminated string
    s.pt(0, 0).pt(0, 0, 1).pt(1, 0, 0).dbl(1).dbl(1).dbl(0);
    s.payload.insert(s.payload.end(), {'a', 'b', 'c', 'd'});
    s.rec(kText);
    cases.push_back({"string without end", s.bytes, ""});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> shapes;
    for (const std::string& l : play(c.bytes)) shapes.push_back(shape(l));
    EXPECT_EQ(joined(shapes), c.expected);
  }
}

// Catches a row of dots whose count alone (a few bytes naming a billion
// dots) makes the player draw without end: rows past the stream's dot
// budget are skipped as damaged, the rows within it draw.
TEST(ZaGiProxyGraphicsPlayer, RowsOfDotsStopAtTheStreamBudget) {
  GrStream s;
  s.i32(0x3FF00000).pt(0, 0).pt(1, 0).rec(kRowOfDots);
  s.i32(std::int32_t(kMaxDotsPerStream) - 2).pt(0, 0).pt(0, 0).rec(kRowOfDots);
  s.i32(3).pt(5, 0).pt(1, 0).rec(kRowOfDots);
  s.i32(2).pt(7, 0).pt(1, 0).rec(kRowOfDots);
  const std::vector<std::string> lines = play(s.bytes);
  ASSERT_EQ(lines.size(), std::size_t(kMaxDotsPerStream));
  EXPECT_EQ(shape(lines.front()), "polyline (0,0,0) (0,0,0)");
  EXPECT_EQ(shape(lines[lines.size() - 2]), "polyline (7,0,0) (7,0,0)");
  EXPECT_EQ(shape(lines.back()), "polyline (8,0,0) (8,0,0)");
}

TEST(ZaGiProxyGraphicsPlayer, TransformsLeftOpenArePoppedOnlyAfterDamage) {
  GrStream clean;
  ZaGeMatrix3d m;
  clean.payload.clear();
  for (int i = 0; i < 16; ++i) clean.dbl(m[i / 4][i % 4]);
  clean.rec(kPushModelTransform);
  std::int32_t pushed = 0;
  play(clean.bytes, &pushed);
  EXPECT_EQ(pushed, 1);

  GrStream damaged = clean;
  damaged.i32(0).rec(60);
  play(damaged.bytes, &pushed);
  EXPECT_EQ(pushed, 0);

  GrStream pops;
  pops.i32(0).pt(1, 1).rec(kPushPositionXform3d);
  pops.i32(0).pt(1, 1).rec(kPushPositionXform3d);
  pops.rec(kPopModelTransform).rec(kPopModelTransform).rec(kPopModelTransform);
  play(pops.bytes, &pushed);
  EXPECT_EQ(pushed, -1);
}

TEST(ZaGiProxyGraphicsPlayer, ShellAndMeshCountTheirSections) {
  GrStream s;
  // Shell with face list (4, 0,1,2,3, -3, 4,5,6): one face, seven edges;
  // edge visibilities and face normals present.
  s.i32(7);
  for (int i = 0; i < 7; ++i) s.pt(i, 0);
  s.i32(9).i32(4).i32(0).i32(1).i32(2).i32(3).i32(-3).i32(4).i32(5).i32(6);
  s.i32(0x40);
  for (int i = 0; i < 7; ++i) s.i32(1);
  s.i32(0x80).pt(0, 0, 1);
  s.i32(0);
  s.rec(kShell);
  // Mesh of 2 x 3: seven edges, two faces; the sections cut off at the end.
  s.i32(2).i32(3);
  for (int i = 0; i < 6; ++i) s.pt(i % 3, i / 3);
  s.rec(kMesh);
  std::vector<std::string> shapes;
  for (const std::string& l : play(s.bytes)) shapes.push_back(shape(l));
  EXPECT_EQ(joined(shapes), "shell vertices=7 faceList=9\nmesh 2x3\n");
}

TEST(ZaGiProxyGraphicsPlayer, CorpusProxyEntityDrawsItsRecords) {
  const std::filesystem::path file = std::filesystem::path(ZA_CORPUS_DIR) / "dwg" / "r14" / "Leader.dxf";
  std::ifstream in(file, std::ios::binary);
  if (!in) GTEST_SKIP() << "no " << file;
  // The graphics chunks (group 310 between 92 and 93) of its proxy entity.
  std::vector<std::uint8_t> bytes;
  std::string code, value;
  bool inProxy = false, inGraphics = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    const int c = std::stoi(code);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    if (c == 0) inProxy = value == "ACAD_PROXY_ENTITY", inGraphics = false;
    if (!inProxy) continue;
    if (c == 92) inGraphics = true;
    if (c == 93) inGraphics = false;
    if (c == 310 && inGraphics)
      for (std::size_t i = 0; i + 1 < value.size(); i += 2) bytes.push_back(std::uint8_t(std::stoi(value.substr(i, 2), nullptr, 16)));
  }
  ASSERT_EQ(bytes.size(), 600u);
  std::vector<std::string> shapes;
  for (const std::string& l : play(bytes)) shapes.push_back(shape(l));
  // Decoded once from the file's bytes with python3's struct module.
  EXPECT_EQ(joined(shapes),
            "text (16.7609,14.4531,0) \"LEADER\"\n"
            "polygon (20.2001,13.8293,0) (20.3582,13.738,0) (20.1791,13.7731,0)\n"
            "polyline (20.1896,13.8012,0) (18.2104,14.5431,0)\n"
            "polyline (18.2104,14.5431,0) (17.8504,14.5431,0)\n");
}

TEST(ZaGiProxyGraphicsPlayer, MutatedStreamsPlayWithoutHarm) {
  GrStream s;
  s.pt(1, 2).dbl(3).pt(0, 0, 1).rec(kCircle);
  s.i32(3).pt(0, 0).pt(1, 0).pt(1, 1).rec(kPolygon);
  s.pt(5, 5).pt(0, 0, 1).pt(1, 0, 0).dbl(2.5).dbl(1).dbl(0).str8("abc").rec(kText);
  s.i32(4).pt(0, 0).pt(1, 0).pt(1, 1).pt(0, 1).i32(5).i32(4).i32(0).i32(1).i32(2).i32(3).i32(0).i32(0).i32(0)
      .rec(kShell);
  s.i32(1).i32(0).pt(0, 0).i32(3).pt(0, 0).pt(1, 0).pt(1, 1).i32(1).i32(1).i32(1).i32(1).rec(kPolyPolygon);
  s.rec(kPopModelTransform);
  // Every byte set to values that break sizes, counts and doubles.
  for (std::size_t at = 0; at < s.bytes.size(); ++at) {
    for (std::uint8_t value : {0x00, 0x7F, 0x80, 0xFF}) {
      std::vector<std::uint8_t> bytes = s.bytes;
      bytes[at] = value;
      GiDrawRecorder rec;
      GrDataDrawer player(bytes.data(), bytes.size(), nullptr);
      ASSERT_TRUE(player.worldDraw(&rec.worldDraw())) << at;
    }
  }
  // Every prefix of the stream.
  for (std::size_t n = 0; n < s.bytes.size(); ++n) {
    std::vector<std::uint8_t> bytes(s.bytes.begin(), s.bytes.begin() + std::ptrdiff_t(n));
    GiDrawRecorder rec;
    GrDataDrawer player(bytes.data(), bytes.size(), nullptr);
    ASSERT_TRUE(player.worldDraw(&rec.worldDraw())) << n;
  }
}

// The drawing extension is attached to the proxy entity class, and its
// class creates the one extension object, so that a stored graphics class
// registered later can attach it; both end with the registration.
TEST(ZaDbEntityWithGrDataPE, RegistrationAttachesAndConstructsTheOneExtension) {
  DxfRuntime rt;
  ScopedRxClass<ZaDbEntityWithGrDataPE> peClass;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
  ZaRxClass* pe = ZaDbEntityWithGrDataPE::desc();
  ASSERT_NE(pe, nullptr);
  const auto made = [pe]() -> const ZaRxObject* {
    try {
      return pe->create().get();
    } catch (const ZaError&) {
      return nullptr;  // the class alone creates nothing
    }
  };
  EXPECT_EQ(made(), nullptr);
  ZaDbEntityWithGrDataRegistration::rxInit();
  EXPECT_THROW(ZaDbEntityWithGrDataRegistration::rxInit(), ZaError);
  EXPECT_EQ(made(), &zadbEntityWithGrDataExt());
  EXPECT_EQ(ZaDbProxyEntity::desc()->getX(pe), &zadbEntityWithGrDataExt());
  ZaDbEntityWithGrDataRegistration::rxUninit();
  EXPECT_EQ(made(), nullptr);
  EXPECT_EQ(ZaDbProxyEntity::desc()->getX(pe), nullptr);
  EXPECT_THROW(ZaDbEntityWithGrDataRegistration::rxUninit(), ZaError);
}

struct RecorderRuntime {
  ScopedRxRuntime runtime;
  RecorderRuntime() { zagiInitialize(); }
  ~RecorderRuntime() { zagiUninitialize(); }
};

/// Size, opcode and the payload's 32-bit words of each record of a stream.
std::vector<std::vector<std::int32_t>> recordWords(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::vector<std::int32_t>> out;
  const auto word = [&bytes](std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  for (std::size_t pos = 8; pos + 8 <= bytes.size();) {
    const std::int32_t size = word(pos);
    if (size < 8 || pos + std::size_t(size) > bytes.size()) break;
    std::vector<std::int32_t> record;
    for (std::size_t at = pos; at + 4 <= pos + std::size_t(size); at += 4) record.push_back(word(at));
    out.push_back(record);
    pos += std::size_t(size);
  }
  return out;
}

// A plot style, a material and a mapper set before geometry are recorded
// as their records (size 16: the name type and the position in the plot
// style dictionary, 0 without one; the material's 64-bit handle), each
// only when it changes.
TEST(ZaGiProxyGraphicsRecorder, PlotStyleMaterialAndMapperAreRecordedOnChange) {
  RecorderRuntime rt;
  ZaDbStub material(nullptr, ZaDbHandle(0x1234567890ULL));
  ZaDbStub plotStyle(nullptr, ZaDbHandle(0x2F));
  ZaStaticRxObject<ZaGrDataSaver> saver;
  saver.init(nullptr, ZaDb::kDHL_1015);
  const ZaGePoint3d pts[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0)};
  saver.subEntityTraits().setPlotStyleName(ZaDb::PlotStyleNameType(3), ZaDbObjectId(&plotStyle));
  saver.subEntityTraits().setMaterial(ZaDbObjectId(&material));
  saver.geometry().polyline(2, pts, nullptr, -1);
  saver.geometry().polyline(2, pts, nullptr, -1);
  // A mapper (size 160: two unused words, projection, tiling, automatic
  // transform, one unused word and the matrix), the same again, none.
  ZaGiMapper mapper;
  mapper.setProjection(ZaGiMapper::kBox);
  mapper.setUTiling(ZaGiMapper::kClamp);
  mapper.setVTiling(ZaGiMapper::kMirror);
  mapper.setAutoTransform(ZaGiMapper::kModel);
  mapper.setTransform(ZaGeMatrix3d().setToTranslation(ZaGeVector3d(1, 2, 3)));
  const ZaGiMapper same = mapper;
  const ZaGiMapper* mappers[] = {&mapper, &same, nullptr};
  for (const ZaGiMapper* m : mappers) {
    saver.subEntityTraits().setMapper(m);
    saver.geometry().polyline(2, pts, nullptr, -1);
  }
  std::vector<std::vector<std::int32_t>> traits;
  for (const auto& record : recordWords(saver.stream()))
    if (record[1] != kPolyline) traits.push_back(record);
  ASSERT_EQ(traits.size(), 4u);
  EXPECT_EQ(traits[0], (std::vector<std::int32_t>{16, kSubentPlstName, 3, 0}));
  EXPECT_EQ(traits[1], (std::vector<std::int32_t>{16, kSubentMaterial, 0x34567890, 0x12}));
  const auto matrixAt = [&traits](std::size_t record, unsigned row, unsigned col) {
    double v = 0;
    std::memcpy(&v, traits[record].data() + 8 + 2 * (4 * row + col), 8);
    return v;
  };
  const std::vector<std::int32_t> heads[] = {{160, kSubentMapper, 0, 0, 2, 3, 4, 0},
                                             {160, kSubentMapper, 0, 0, 1, 1, 1, 0}};
  const double translations[2][3] = {{1, 2, 3}, {0, 0, 0}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(traits[2 + i].size(), 40u);
    EXPECT_EQ(std::vector<std::int32_t>(traits[2 + i].begin(), traits[2 + i].begin() + 8), heads[i]);
    for (unsigned row = 0; row < 3; ++row) EXPECT_EQ(matrixAt(2 + i, row, 3), translations[i][row]);
    EXPECT_EQ(matrixAt(2 + i, 3, 3), 1.0);
  }
}

// A plot style record names its entry by position in the drawing's plot
// style name dictionary; a position past the entries takes the default.
TEST(ZaGiProxyGraphicsPlayer, PlotStylePositionsAndTheDefault) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDictionaryWithDefault> dict = ZaDbDictionaryWithDefault::createObject();
  const ZaDbObjectId dictId = db->addZaDbObject(dict.get());
  ZaDbDatabaseImpl::getImpl(db.get())->dbIds().plotStyleNameDict = dictId;
  const auto entry = [&](const wchar_t* name) {
    ZaSmartPtr<ZaDbPlaceHolder> holder = ZaDbPlaceHolder::createObject();
    db->addZaDbObject(holder.get(), dictId);
    return dict->setAt(name, holder.get());
  };
  const ZaDbObjectId normal = entry(L"Normal");
  const ZaDbObjectId other = entry(L"Other");
  dict->setDefaultId(normal);
  const struct {
    std::int32_t position;
    ZaDbObjectId expected;
  } rows[] = {{0, normal}, {1, other}, {2, normal}, {-1, normal}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.position);
    std::vector<std::uint8_t> bytes(8, 0);
    for (std::int32_t v : {16, std::int32_t(kSubentPlstName), 3, row.position})
      for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
    GiDrawRecorder rec;
    GrDataDrawer player(bytes.data(), bytes.size(), db.get());
    ASSERT_TRUE(player.worldDraw(&rec.worldDraw()));
    EXPECT_FALSE(player.damaged());
    EXPECT_EQ(rec.traits.v.plotStyleType, 3);
    EXPECT_EQ(ZaDbObjectId(rec.traits.v.plotStyle), row.expected);
  }
}

}  // namespace zatest_ZaGiProxyGraphicsTest

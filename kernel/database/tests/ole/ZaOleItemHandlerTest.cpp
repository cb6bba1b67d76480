// OLE item handlers: the stored item's layout kept byte for byte by the
// simplest handler, the compound-document handler's module taking over the
// handler class, the Paintbrush document it builds around a raster image,
// and the analysis of compound documents the test writes with the
// structured-storage library (program ids, presentations, CONTENTS, link
// monikers, damaged streams).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "database/ole/ZaOleItemHandler.h"
#include "database/ole/ZaOleSsItemHandler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaDbRootModule.h"
#include "database/testsupport/FontTestSupport.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/RxVariant.h"

namespace zatest_ZaOleItemHandlerTest {
using Bytes = std::vector<std::uint8_t>;

Bytes allOf(ZaStreamBuf& s) {
  Bytes b(std::size_t(s.length()));
  s.seek(0, ZaDb::kSeekFromStart);
  if (!b.empty()) s.getBytes(b.data(), std::uint32_t(b.size()));
  return b;
}

Bytes storedItem(const Bytes& document) {
  Bytes b{0x00, 0x01, 0, 0, 0x05, 0, 0, 0, 0x02, 0, 0, 0, 0x01, 0x00, 0x01, 0, 0, 0};
  std::uint32_t n = std::uint32_t(document.size());
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(n >> (8 * i)));
  b.insert(b.end(), document.begin(), document.end());
  return b;
}

// Catches settings read in the wrong order or width and a compound document
// not kept byte for byte: the simplest handler writes back what it read.
TEST(OleItemHandler, SimplestHandlerKeepsTheStoredItem) {
  ScopedRxRuntime rt;
  zaDbRootInitialize();
  ZaRxObjectPtr made = ZaOleItemHandler::desc()->create();
  ZaOleItemHandlerPtr handler = ZaOleItemHandler::cast(made.get());
  ASSERT_FALSE(handler.isNull());
  auto* base = static_cast<ZaOleItemHandlerBase*>(handler.get());
  EXPECT_EQ(base->oleVersion(), 0x100u);
  EXPECT_EQ(base->drawAspect(), ZaOleItemHandler::kIcon);
  EXPECT_EQ(base->outputQuality(), ZaOleItemHandler::kLowGraphics);
  Bytes stored = storedItem({1, 2, 3, 4, 5, 6, 7});
  ZaFlatMemStreamPtr in = ZaFlatMemStream::createNew(stored.data(), stored.size());
  handler->load(in.get());
  EXPECT_EQ(base->itemId(), 5u);
  EXPECT_EQ(base->adviseType(), ZaOleItemHandler::kThumbnail);
  EXPECT_TRUE(base->monikerAssigned());
  EXPECT_EQ(handler->getCompoundDocumentDataSize(), 7u);
  ZaMemoryStreamPtr out = ZaMemoryStream::createNew(2048);
  handler->save(out.get());
  EXPECT_EQ(allOf(*out), stored);
  // A document cut short is the stream's error.
  Bytes cut(stored.begin(), stored.end() - 2);
  ZaFlatMemStreamPtr shortIn = ZaFlatMemStream::createNew(cut.data(), cut.size());
  EXPECT_THROW(handler->load(shortIn.get()), ZaError);
  handler = ZaOleItemHandlerPtr();
  made = ZaRxObjectPtr();
  zaDbRootUninitialize();
}

/// A picture of w × h pixels of 32 bits.
class TinyImage : public ZaGiRasterImage {
 public:
  std::uint32_t w = 2, h = 2;
  std::uint8_t pixels[64] = {};
  std::uint32_t pixelWidth() const override { return w; }
  std::uint32_t pixelHeight() const override { return h; }
  std::uint32_t colorDepth() const override { return 32; }
  std::uint32_t numColors() const override { return 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return 0; }
  void paletteData(std::uint8_t*) const override {}
  const std::uint8_t* scanLines() const override { return pixels; }
  void scanLines(std::uint8_t*, std::uint32_t, std::uint32_t) const override {}
  PixelFormatInfo pixelFormat() const override {
    PixelFormatInfo f;
    f.setBGRA();
    return f;
  }
  std::uint32_t scanLinesAlignment() const override { return 4; }
};

ZaSmartPtr<ZaGiRasterImage> tinyImage() { return ZaSmartPtr<ZaGiRasterImage>(ZaRxObjectImpl<TinyImage>::createObject().detach(), kZaRxObjAttach); }

const Bytes kBmp{'B', 'M', 1, 2, 3, 4, 5, 6, 7};
const Bytes kPng{0x89, 'P', 'N', 'G', 9, 9};

/// Raster services that write fixed BMP and PNG bytes and decode any
/// bitmap or PNG into a 2 × 2 image, counting what they are given.
class FakeRasterServices : public ZaRxRasterServices {
 public:
  static std::vector<Bytes>* s_decoded;
  void initApp() override {}
  void uninitApp() override {}
  ZaSmartPtr<ZaGiRasterImage> loadRasterImage(const ZaString&, const Flags*) override { return {}; }
  ZaSmartPtr<ZaGiRasterImage> loadRasterImage(ZaStreamBuf* stream, const Flags*) override {
    Bytes b = allOf(*stream);
    if (s_decoded) s_decoded->push_back(b);
    return !b.empty() && (b[0] == 'B' || b[0] == 0x89) ? tinyImage() : ZaSmartPtr<ZaGiRasterImage>();
  }
  bool saveRasterImage(const ZaGiRasterImage*, const ZaString&, const Flags*) override { return false; }
  bool saveRasterImage(const ZaGiRasterImage*, const ZaString&, std::uint32_t, const Flags*) override { return false; }
  bool saveRasterImage(const ZaGiRasterImage*, ZaStreamBuf*, std::uint32_t, const Flags*) override { return false; }
  bool convertRasterImage(const ZaGiRasterImage*, std::uint32_t type, ZaStreamBuf* out, const Flags*) override {
    const Bytes& b = type == 0x20504D42 ? kBmp : kPng;
    out->putBytes(b.data(), std::uint32_t(b.size()));
    return true;
  }
  bool convertRasterImage(ZaStreamBuf*, ZaStreamBuf*, std::uint32_t, const Flags*, const Flags*) override { return false; }
  ZaUInt32Array getRasterImageTypes() const override { return {}; }
  bool isRasterImageTypeSupported(std::uint32_t) const override { return true; }
  ZaString mapTypeToExtension(std::uint32_t, ZaString*) const override { return ZaString(); }
  std::uint32_t mapExtensionToType(const ZaString&) const override { return 0; }
  std::uint32_t getImageFormat(const ZaString&) const override { return 0; }
  std::uint32_t getImageFormat(ZaStreamBuf*) const override { return 0; }
};
std::vector<Bytes>* FakeRasterServices::s_decoded = nullptr;
ZaRxModule* makeRaster(const ZaString& name) { return ZaRxStaticModule<FakeRasterServices>::createModule(name); }

/// The root module, the handler module and the fake raster services.
struct OleRuntime {
  ScopedRxRuntime rt;
  OleRuntime() {
    zaDbRootInitialize();
    zarxLoadModuleInternal(ZaDbFileLiterals::Ole::kSsItemHandlerModuleName, zarxCreateModuleObject_For_ZaOleSsItemHandlerModuleImpl);
    zarxLoadModuleInternal(ZaDbFileLiterals::kRasterServicesModuleName, makeRaster);
  }
  ~OleRuntime() {
    zarxDynamicLinker()->unloadModule(ZaDbFileLiterals::kRasterServicesModuleName);
    zarxDynamicLinker()->unloadModule(ZaDbFileLiterals::Ole::kSsItemHandlerModuleName);
    zaDbRootUninitialize();
  }
  static ZaSmartPtr<ZaOleSsItemHandlerImpl> handler() {
    ZaRxObjectPtr made = ZaOleItemHandler::desc()->create();
    return ZaOleSsItemHandlerImpl::cast(made.get());
  }
};

std::size_t gSize = 0;
void* growBuffer(void* p, std::size_t n) {
  gSize = n;
  return std::realloc(p, n);
}

/// A compound document with the named streams in its root storage.
Bytes document(const std::vector<std::pair<std::wstring, Bytes>>& streams) {
  void* buffer = std::malloc(64);
  SsrwRootStorage* root = nullptr;
  SsrwStorage* top = nullptr;
  EXPECT_EQ(createStructuredStorageInBuf(&buffer, 64, growBuffer, STG_WRITE, &root), SSTG_OK);
  getStorageFromRoot(root, &top);
  for (const auto& [name, bytes] : streams) {
    std::uint32_t n = std::uint32_t(bytes.size());
    EXPECT_EQ(flushStream(top, name.c_str(), bytes.data(), &n), SSTG_OK);
  }
  gSize = 0;
  closeStructuredStorage(&root);
  auto* p = static_cast<std::uint8_t*>(buffer);
  Bytes out(p, p + gSize);
  std::free(buffer);
  return out;
}

Bytes compObj(const std::string& userType, const std::string& progId) {
  ZaOleSsCompObj record;
  record.userType = userType;
  record.progId = progId;
  return record.write();
}

void setDocument(ZaOleSsItemHandlerImpl& h, Bytes doc) {
  ZaFlatMemStreamPtr s = ZaFlatMemStream::createNew(doc.data(), doc.size());
  h.setCompoundDocument(std::uint32_t(doc.size()), s.get());
}

Bytes withHeader(std::size_t n, Bytes tail) {
  Bytes b(n, 0xAA);
  b.insert(b.end(), tail.begin(), tail.end());
  return b;
}

const Bytes kWmf{1, 0, 9, 0, 0, 3, 7, 7};
const Bytes kEmf{1, 0, 0, 0, 0x6C, 0, 0, 0};
const Bytes kDib{0x28, 0, 0, 0, 2, 0};

// Catches a module that does not take the handler class over, or does not
// give it back: while it runs every handler is the compound-document one and
// the module properties hold "WmfSkipGetRaster".
TEST(OleSsItemHandler, ModuleInstallsAndRemovesItsHandler) {
  ScopedRxRuntime rt;
  zaDbRootInitialize();
  ZaPseudoConstructor before = ZaOleItemHandler::desc()->constructor();
  ASSERT_NE(zarxLoadModuleInternal(ZaDbFileLiterals::Ole::kSsItemHandlerModuleName, zarxCreateModuleObject_For_ZaOleSsItemHandlerModuleImpl), nullptr);
  EXPECT_NE(ZaOleSsItemHandlerModuleImpl::instance(), nullptr);
  EXPECT_NO_THROW(ZaOleSsItemHandlerModuleImpl::globalOleInitMutex());
  ASSERT_NE(ZaOleSsItemHandlerModuleImpl::properties(), nullptr);
  ZaRxVariantValue skip(ZaOleSsItemHandlerModuleImpl::properties()->getAt(ZaDbFileLiterals::Ole::kWmfSkipGetRaster).get());
  ASSERT_FALSE(skip.isNull());
  EXPECT_FALSE(skip->getBool());
  {
    ZaRxObjectPtr made = ZaOleItemHandler::desc()->create();
    EXPECT_FALSE(ZaOleSsItemHandlerImpl::cast(made.get()).isNull());
    // Drawing through the extension: nothing without a picture.
    ZaSmartPtr<ZaGiSelfGiDrawablePE> pe = ZaGiSelfGiDrawablePE::cast(made.get());
    EXPECT_FALSE(pe.isNull());
  }
  zarxDynamicLinker()->unloadModule(ZaDbFileLiterals::Ole::kSsItemHandlerModuleName);
  EXPECT_EQ(ZaOleSsItemHandlerModuleImpl::instance(), nullptr);
  EXPECT_THROW(ZaOleSsItemHandlerModuleImpl::globalOleInitMutex(), ZaError);
  EXPECT_EQ(ZaOleItemHandler::desc()->constructor(), before);
  zaDbRootUninitialize();
}

std::map<std::wstring, Bytes> streamsOf(Bytes doc, std::uint8_t* classId = nullptr) {
  std::map<std::wstring, Bytes> out;
  void* p = doc.data();
  SsrwRootStorage* root = nullptr;
  if (openStructuredStorageInBuf(&p, doc.size(), STG_READ, &root) != SSTG_OK) return out;
  SsrwStorage* top = nullptr;
  getStorageFromRoot(root, &top);
  StgInfo* info = nullptr;
  int count = 0;
  getChildrenInfo(top, &info, &count);
  for (int i = 0; i < count; ++i) {
    SsrwStream* s = nullptr;
    if (openStream(top, info[i].name, &s) == SSTG_OK) out[info[i].name] = readStorageStream(s, 0, true);
  }
  freeInfo(&info, count);
  if (classId) {
    getStorageInfo(top, &info);
    std::memcpy(classId, info->clsid, 16);
    freeInfo(&info, 1);
  }
  closeStructuredStorage(&root);
  return out;
}

// Catches a Paintbrush document that differs from the layout its readers
// expect, and a handler that cannot read its own document back.
TEST(OleSsItemHandler, EmbedRasterBuildsAPaintbrushDocument) {
  OleRuntime ole;
  ZaSmartPtr<ZaOleSsItemHandlerImpl> h = OleRuntime::handler();
  ASSERT_FALSE(h.isNull());
  EXPECT_TRUE(h->embedRaster(tinyImage().get(), nullptr));
  EXPECT_EQ(h->type(), ZaOleItemHandler::kEmbedded);
  EXPECT_EQ(h->userType(), ZaString(L"Paintbrush Picture"));
  EXPECT_EQ(h->drawAspect(), ZaOleItemHandler::kContent);
  ZaMemoryStreamPtr doc = ZaMemoryStream::createNew(2048);
  h->getCompoundDocument(doc.get());
  std::uint8_t classId[16];
  std::map<std::wstring, Bytes> streams = streamsOf(allOf(*doc), classId);
  const Bytes compObjExpect{0x01, 0x00, 0xFE, 0xFF, 0x03, 0x0A, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x0A, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x46, 7,    0,    0,    0,    'P',  'B',  'r',  'u',  's',  'h',  0,    7,    0,    0,
                            0,    'P',  'B',  'r',  'u',  's',  'h',  0,    7,    0,    0,    0,    'P',  'B',  'r',  'u',  's',  'h',  0,    0xF4,
                            0x39, 0xB2, 0x71, 0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0};
  EXPECT_EQ(streams[ZaDbFileLiterals::Ole::kCompObjStream], compObjExpect);
  Bytes native{std::uint8_t(kBmp.size() + 10), 0, 0, 0};
  native.insert(native.end(), kBmp.begin(), kBmp.end());
  native.insert(native.end(), 10, 0);
  EXPECT_EQ(streams[ZaDbFileLiterals::Ole::kOle10NativeStream], native);
  Bytes oleExpect(20, 0);
  oleExpect[0] = 1, oleExpect[3] = 2;
  EXPECT_EQ(streams[ZaDbFileLiterals::Ole::kOleStream], oleExpect);
  EXPECT_EQ(Bytes(classId, classId + 16), Bytes(compObjExpect.begin() + 12, compObjExpect.begin() + 28));

  ZaSmartPtr<ZaOleSsItemHandlerImpl> back = OleRuntime::handler();
  setDocument(*back, allOf(*doc));
  EXPECT_EQ(back->type(), ZaOleItemHandler::kEmbedded);
  EXPECT_EQ(back->userType(), ZaString(L"PBrush"));  // the stored user type wins
  ZaSmartPtr<ZaGiRasterImage> raster = back->getRaster(false);
  ASSERT_FALSE(raster.isNull());
  EXPECT_EQ(raster->pixelWidth(), 2u);
  // Only a raster image: its picture data is a PNG file.
  ZaBinaryData data;
  ZaString ext;
  EXPECT_TRUE(back->getImageData(data, &ext));
  EXPECT_EQ(ext, ZaString(L".png"));
  EXPECT_EQ(Bytes(data.asArrayPtr(), data.asArrayPtr() + data.size()), kPng);
}

/// Records raster images reaching a conveyor.
class ImageConveyor : public RecordingConveyor {
 public:
  void rasterImageProc(const ZaGePoint3d& o, const ZaGeVector3d& u, const ZaGeVector3d& v, const ZaGiRasterImage*, const ZaGePoint2d*, std::uint32_t,
                       bool transparency, double b, double c, double f) override {
    log.push_back("image " + pts(&o, 1) + " u" + std::to_string(u.x) + " v" + std::to_string(v.y) + (transparency ? " t" : "") + " " +
                  std::to_string(int(b)) + std::to_string(int(c)) + std::to_string(int(f)));
  }
};

// Catches pixel vectors not divided by the image size, transparency the
// wrong way round, and drawing with a side of zero length.
TEST(OleSsItemHandler, DrawsItsPictureThroughTheExtension) {
  OleRuntime ole;
  ZaSmartPtr<ZaOleSsItemHandlerImpl> h = OleRuntime::handler();
  ImageConveyor conveyor;
  ZaGsDCRect rect{};
  ZaSmartPtr<ZaGiSelfGiDrawablePE> pe = ZaGiSelfGiDrawablePE::cast(h.get());
  ASSERT_FALSE(pe.isNull());
  pe->draw(h.get(), &conveyor, nullptr, kZaGiStandardDisplay, ZaGePoint3d(1, 2, 0), ZaGeVector3d(4, 0, 0), ZaGeVector3d(0, 6, 0), rect, false);
  EXPECT_TRUE(conveyor.log.empty());  // no picture yet
  h->embedRaster(tinyImage().get(), nullptr);
  pe->draw(h.get(), &conveyor, nullptr, kZaGiStandardDisplay, ZaGePoint3d(1, 2, 0), ZaGeVector3d(0, 0, 0), ZaGeVector3d(0, 6, 0), rect, false);
  EXPECT_TRUE(conveyor.log.empty());
  pe->draw(h.get(), &conveyor, nullptr, kZaGiStandardDisplay, ZaGePoint3d(1, 2, 0), ZaGeVector3d(4, 0, 0), ZaGeVector3d(0, 6, 0), rect, false);
  pe->draw(h.get(), &conveyor, nullptr, kZaGiStandardDisplay, ZaGePoint3d(1, 2, 0), ZaGeVector3d(4, 0, 0), ZaGeVector3d(0, 6, 0), rect, true);
  ASSERT_EQ(conveyor.log.size(), 2u);
  EXPECT_EQ(conveyor.log[0], "image " + pts(std::vector<ZaGePoint3d>{ZaGePoint3d(1, 2, 0)}.data(), 1) + " u2.000000 v3.000000 t 50500");
  EXPECT_EQ(conveyor.log[1], "image " + pts(std::vector<ZaGePoint3d>{ZaGePoint3d(1, 2, 0)}.data(), 1) + " u2.000000 v3.000000 50500");
}

// Catches picture kinds told apart by the wrong bytes.
TEST(OleItemAnalysis, PictureKindByContent) {
  const struct {
    Bytes data;
    const wchar_t* ext;
    bool wmf;
  } cases[] = {
      {{}, L"", false},
      {{0x01}, L".wmf", false},
      {{1, 0, 0, 0, 0}, L".emf", false},
      {{1, 0, 9, 0, 0}, L".wmf", true},
      {{1, 0, 9, 0}, L".wmf", false},
      {{0x00}, L".unknown", false},
      {{'B', 'M'}, L".bmp", false},
      {{'G'}, L".gif", false},
      {{'I'}, L".tif", false},
      {{0x89}, L".png", false},
      {{0xFF, 0xD8}, L".jpg", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.data.begin(), c.data.end()));
    EXPECT_EQ(getExtByContent(c.data), ZaString(c.ext));
    EXPECT_EQ(isWmfByContent(c.data), c.wmf);
  }
}

// Catches program ids, user types and picture choices read wrongly: each
// row is a document the analysis must read to the row's type, user type and
// metafile bytes.
TEST(OleItemAnalysis, ProgramIdsPresentationsAndContents) {
  OleRuntime ole;
  const std::wstring compObjName = ZaDbFileLiterals::Ole::kCompObjStream, pres = ZaDbFileLiterals::Ole::kOlePresPrefix;
  const struct {
    const char* name;
    std::vector<std::pair<std::wstring, Bytes>> streams;
    std::int32_t type;
    const wchar_t* userType;
    Bytes image;
    bool raster;
  } cases[] = {
      {"static metafile", {{compObjName, compObj("", "StaticEnhancedMetafile")}, {L"CONTENTS", withHeader(112, kEmf)}}, ZaOleItemHandler::kStatic, L"", kEmf, false},
      {"metafile presentation only", {{pres + L"000", withHeader(40, kWmf)}}, ZaOleItemHandler::kLink, L"", kWmf, false},
      {"bitmap then metafile", {{pres + L"000", withHeader(40, kDib)}, {pres + L"001", withHeader(40, kWmf)}}, ZaOleItemHandler::kLink, L"", kWmf, false},
      {"bitmap alone", {{compObjName, compObj("Some Thing Here", "Other")}, {pres + L"000", withHeader(40, kDib)}}, ZaOleItemHandler::kUnknown,
       L"Some Thing", {}, false},
      {"two words kept", {{compObjName, compObj("  Paintbrush Picture ", "PBrush")}, {pres + L"000", withHeader(40, kWmf)}}, ZaOleItemHandler::kEmbedded,
       L"Paintbrush Picture", kWmf, false},
      {"package of a png", {{compObjName, compObj("", "Package")}, {ZaDbFileLiterals::Ole::kOle10NativeStream, {}}}, ZaOleItemHandler::kEmbedded, L"", {}, true},
  };
  // The package: total, header word, label, file name, word, temp path, data.
  Bytes package{0, 0, 0, 0, 2, 0, 'a', 0, 'b', '.', 'p', 'n', 'g', 0, 0, 0, 3, 0, 2, 0, 0, 0, 'c', 0};
  package.push_back(std::uint8_t(kPng.size()));
  package.insert(package.end(), 3, 0);
  package.insert(package.end(), kPng.begin(), kPng.end());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto streams = c.streams;
    for (auto& [name, bytes] : streams)
      if (name == ZaDbFileLiterals::Ole::kOle10NativeStream) bytes = package;
    ZaSmartPtr<ZaOleSsItemHandlerImpl> h = OleRuntime::handler();
    setDocument(*h, document(streams));
    EXPECT_EQ(h->type(), c.type);
    EXPECT_EQ(h->userType(), ZaString(c.userType));
    EXPECT_EQ(h->imageBytes(), c.image);
    EXPECT_EQ(h->getRaster(false).isNull(), !c.raster);
    ZaBinaryData data;
    ZaString ext;
    EXPECT_EQ(h->getImageData(data, &ext), !c.image.empty() || c.raster);
    if (!c.image.empty()) {
      EXPECT_EQ(ext, getExtByContent(c.image));
    }
  }
}

// Catches a handler that fails on documents it cannot use: no bytes, bytes
// that are no compound document, and streams shorter than their lengths,
// which are the reader's error while the bytes are kept.
TEST(OleItemAnalysis, EmptyForeignAndDamagedDocuments) {
  OleRuntime ole;
  ZaSmartPtr<ZaOleSsItemHandlerImpl> h = OleRuntime::handler();
  setDocument(*h, {});
  EXPECT_EQ(h->type(), ZaOleItemHandler::kUnknown);
  ZaBinaryData data;
  EXPECT_FALSE(h->getImageData(data, nullptr));
  setDocument(*h, Bytes(600, 0x41));
  EXPECT_EQ(h->getCompoundDocumentDataSize(), 600u);
  EXPECT_TRUE(h->getRaster(false).isNull());
  Bytes cut = compObj("User", "Prog");
  cut.resize(cut.size() - 5);
  Bytes damaged = document({{ZaDbFileLiterals::Ole::kCompObjStream, cut}});
  EXPECT_THROW(setDocument(*h, damaged), ZaError);
  EXPECT_EQ(h->getCompoundDocumentDataSize(), damaged.size());
  Bytes native{200, 0, 0, 0, 1, 2};  // claims 200 bytes, holds 2
  EXPECT_THROW(setDocument(*h, document({{ZaDbFileLiterals::Ole::kOle10NativeStream, native}})), ZaError);
}

Bytes oleStreamOfFileMoniker(const std::string& path) {
  // 16 header bytes, then a file moniker: a class id group whose words end
  // in AD DE, a kind group, and a length-prefixed narrow name.
  Bytes b(16, 0);
  b.insert(b.end(), {0x01, 0x00, 0xAD, 0xDE});
  b.insert(b.end(), {0x03, 0x03, 0x00, 0x00});
  b.insert(b.end(), {std::uint8_t(path.size() + 1), 0x00, 0x00, 0x00});
  b.insert(b.end(), path.begin(), path.end());
  b.push_back(0);
  b.insert(b.end(), 4, 0);
  return b;
}

// Catches the moniker scan missing the path of a linked file.
TEST(OleItemAnalysis, LinkPathFromTheOleStream) {
  OleRuntime ole;
  ZaOleSsOlePaths paths;
  paths.inFileds(oleStreamOfFileMoniker("C:\\docs\\sheet.xls"));
  ASSERT_EQ(paths.paths.size(), 1u);
  EXPECT_EQ(paths.paths[0], ZaString(L"C:\\docs\\sheet.xls"));
  ZaSmartPtr<ZaOleSsItemHandlerImpl> h = OleRuntime::handler();
  const std::wstring pres = ZaDbFileLiterals::Ole::kOlePresPrefix;
  setDocument(*h, document({{ZaDbFileLiterals::Ole::kOleStream, oleStreamOfFileMoniker("C:\\docs\\sheet.xls")}, {pres + L"000", withHeader(40, kWmf)}}));
  EXPECT_EQ(h->type(), ZaOleItemHandler::kLink);
  EXPECT_EQ(h->linkPath(), ZaString(L"C:\\docs\\sheet.xls"));
  EXPECT_EQ(h->linkName(), ZaString(L"C:\\docs\\sheet.xls"));
}
}  // namespace zatest_ZaOleItemHandlerTest

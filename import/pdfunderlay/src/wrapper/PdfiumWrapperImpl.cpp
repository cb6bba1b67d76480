// The document part of the wrapper: loading, pages, sizes, extents, the
// media box, the thumbnail and the page's layers ("levels").
#include "pdfunderlay/wrapper/PdfiumWrapperImpl.h"

#include <cstring>

#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaCharMapper.h"

// Name of the extra level that stands for a page's annotations. getLevelName hands it out, and
// isLevelEnabled and setupLayers recognise the level by comparing with this text, so all of them
// must share the constant.
const wchar_t kZaPdfCommentsLayer[] = L"Comments and Markups";

ZA_DEFINE_MEMBERS_EX(PdfiumWrapperImpl, PdfDirectWrapper, L"PdfiumWrapperImpl", ::zaRxNewObject<PdfiumWrapperImpl>)

namespace {

// Each wrapper holds a reference on the module that owns its class, taken in the constructor and
// given back at the end of the destructor body.
void lockModule(const ZaRxClass* cls, bool lock) {
  ZaRxModule* module = cls ? cls->module() : nullptr;
  if (!module) return;
  if (lock)
    module->addRef();
  else
    module->release();
}

std::string utf8Of(const ZaString& text) {
  ZaArray<char> bytes;
  ZaCharMapper::unicodeToUtf8(text.c_str(), 0, bytes);
  // An empty array is answered separately so that its data pointer is never read as a string.
  return bytes.isEmpty() ? std::string() : std::string(bytes.data());
}

ZaString wideOf(const std::wstring& text) { return ZaString(text.c_str()); }

}  // namespace

PdfiumWrapperImpl::PdfiumWrapperImpl() { lockModule(desc(), true); }

PdfiumWrapperImpl::~PdfiumWrapperImpl() {
  closeAll();
  m_imageCache.clear();
  lockModule(desc(), false);
}

// Pages are closed before their document, as PDFium requires. The layer arrays came from that
// document, so they are reset with it, and setupLayers tests them for null before use.
void PdfiumWrapperImpl::closeAll() {
  for (auto& [index, page] : pages) FPDF_ClosePage(page);
  pages.clear();
  FPDF_CloseDocument(document);
  document = nullptr;
  ocgArray = ocgOnArray = ocgOffArray = nullptr;
}

// Loads a page on first use and keeps the handle until closeAll, which owns the closing. Callers
// must not close the handle themselves, and they check the page range before or after the call as
// they need.
FPDF_PAGE PdfiumWrapperImpl::pageHandle(int page) const {
  auto found = pages.find(unsigned(page));
  if (found != pages.end()) return found->second;
  FPDF_PAGE handle = FPDF_LoadPage(document, page);
  pages.emplace(unsigned(page), handle);
  return handle;
}

ZaResult PdfiumWrapperImpl::loadFile(const ZaString& path, const ZaString& pass) {
  filePath = path;
  password = pass;
  closeAll();
  std::string utf8 = utf8Of(path);
  std::string narrow = pass.isEmpty() ? std::string() : std::string(static_cast<const char*>(pass));
  document = FPDF_LoadDocument(utf8.empty() ? nullptr : utf8.c_str(), narrow.c_str());
  // The error code has to be read right after the failed load, since it describes the last PDFium
  // call. It separates a wrong or missing password from other failures.
  if (!document) return FPDF_GetLastError() == FPDF_ERR_PASSWORD ? eInvalidPassword : eCantOpenFile;
  pageCount = FPDF_GetPageCount(document);
  // A size of (0, 0) marks a page as not measured yet; getPageSize fills it in on demand.
  pageSizes.resize(unsigned(pageCount), ZaGePoint2d(0, 0));
  return FPDF_LoadLayers(document, &ocgArray, &ocgOnArray, &ocgOffArray) ? eOk : eLoadFailed;
}

ZaString PdfiumWrapperImpl::getItemName(int page) const {
  if (page < 0 || page >= pageCount || !hasDocumentPath()) return ZaString();
  ZaString name;
  // Indices start at 0 and names at 1, so page 0 is called "1".
  name.format(L"%d", page + 1);
  return name;
}

const ZaGePoint2d& PdfiumWrapperImpl::getPageSize(int page) const {
  // The cast turns a negative page into a huge number, so one comparison rejects both ends of the
  // range.
  if (unsigned(page) >= pageSizes.length()) throw ZaError_InvalidIndex();
  FPDF_PAGE handle = pageHandle(page);
  ZaGePoint2d& size = pageSizes[unsigned(page)];
  if (size.x == 0 && size.y == 0 && page < pageCount && handle)
    size.set(FPDF_GetPageWidth(handle), FPDF_GetPageHeight(handle));
  return size;
}

double PdfiumWrapperImpl::getMeasureDictInfo(int page) const {
  if (page < 0 || page >= pageCount) return 0;
  pageHandle(page);
  std::vector<FPDF_PageMeasureDictInfo> records;
  FPDF_GetMeasureDictInfo(document, page, records);
  // Without a measure record one point counts as 1/72, that is, one unit per inch. Otherwise the
  // first record's scale applies to the whole page.
  return records.empty() ? 1.0 / 72 : double(records.front().scale);
}

void PdfiumWrapperImpl::getItemExtents(int page, ZaGePoint2d& min, ZaGePoint2d& max) const {
  if (page < 0 || page >= getItemsCount() || !hasDocumentPath()) return;
  const ZaGePoint2d size = getPageSize(page);
  double scale = getMeasureDictInfo(page);
  min.set(0, 0);
  // A page 612 points wide without a measure gives 612 / 72 * 1 = 8.5 units.
  max.set(size.x / 72 * (scale * 72), size.y / 72 * (scale * 72));
}

ZaResult PdfiumWrapperImpl::getMediaBox(int page, ZaGePoint2d& min, ZaGePoint2d& max) const {
  if (page < 0 || page >= getItemsCount() || !hasDocumentPath()) return eInvalidInput;
  FPDF_PAGE handle = pageHandle(page);
  float left, bottom, right, top;
  if (!FPDFPage_GetMediaBox(handle, &left, &bottom, &right, &top)) return eFileInternalErr;
  int rotation = FPDFPage_GetRotation(handle);
  // Rotation counts quarter turns, so 1 and 3 lay the page on its side and the axes swap: a box of
  // 792 × 612 turned by 90 degrees is reported as 612 × 792.
  if (rotation == 1 || rotation == 3) {
    min.set(bottom, left);
    max.set(top, right);
  } else {
    min.set(left, bottom);
    max.set(right, top);
  }
  return eOk;
}

ZaSmartPtr<ZaGiRasterImage> PdfiumWrapperImpl::getThumbnail(int page, int width, int height) const {
  if (page < 0 || page >= getItemsCount() || !hasDocumentPath()) return {};
  try {
    FPDF_PAGE handle = pageHandle(page);
    double w = FPDF_GetPageWidth(handle), h = FPDF_GetPageHeight(handle);
    if (w <= 0 || h <= 0) return {};
    // The longer side keeps the requested length and the other shrinks. A 612 × 792 page asked for
    // at 256 × 256 becomes 197 × 256.
    if (w < h)
      width = int(width * w / h);
    else
      height = int(h * height / w);
    FPDF_BITMAP bitmap = FPDFBitmap_Create(width, height, 1);
    if (!bitmap) return {};
    FPDFBitmap_FillRect(bitmap, 0, 0, width, height, 0xFFFFFFFF);
    const int flags = FPDF_ANNOT | FPDF_RENDER_NO_SMOOTHIMAGE | FPDF_RENDER_NO_SMOOTHPATH;
    FPDF_RenderPageBitmap(bitmap, handle, 0, 0, width, height, 0, flags);
    FPDF_FFLDraw(bitmap, handle, 0, 0, width, height, 0, 0);
    tagBITMAPINFOHEADER header;
    header.biWidth = width;
    // A negative height marks the rows as top-down, the order in which PDFium writes them.
    header.biHeight = -height;
    header.biSizeImage = std::uint32_t(FPDFBitmap_GetStride(bitmap)) * std::uint32_t(height);
    ZaSmartPtr<ZaGiRasterImage> image = convertBmpToRaster(header, FPDFBitmap_GetBuffer(bitmap));
    FPDFBitmap_Destroy(bitmap);
    return image;
  } catch (...) {
    return {};
  }
}

bool PdfiumWrapperImpl::checkAnnotationsOnPage(unsigned page) const {
  // A page outside the document has no annotations; growing the flags to
  // it would allocate for every index up to it.
  if (page >= unsigned(pageCount)) return false;
  pageHandle(int(page));
  if (page >= annotationFlags.length()) {
    unsigned first = annotationFlags.length();
    annotationFlags.resize(page + 1, false);
    // The flags are filled without gaps up to the requested page, so asking for page 5 first also
    // loads pages 0 to 4. Later questions about those pages are answered from the array.
    for (unsigned j = first; j <= page; ++j) annotationFlags[j] = FPDFPage_GetAnnotCount(pageHandle(int(j))) > 0;
  }
  return annotationFlags[page];
}

// Besides counting, this brings layerInfo to the given page, which the other level methods rely on
// when they read names and object numbers. Annotations add one level at the end: two layer names
// and an annotated page give 3. A failed read gives -1.
int PdfiumWrapperImpl::getLevelsCount(int page) const {
  if (!hasDocumentPath() || page < 0 || page >= pageCount) return 0;
  FPDF_PAGE handle = pageHandle(page);
  if (page != layerInfoPage) {
    layerInfoPage = page;
    if (!FPDF_GetPageLayers(document, handle, page, layerInfo)) return -1;
  }
  return int(layerInfo.names.size()) + (checkAnnotationsOnPage(unsigned(page)) ? 1 : 0);
}

ZaString PdfiumWrapperImpl::getLevelName(int page, int index) const {
  // The layer record belongs to the last page asked: a page outside the
  // document must not answer with another page's names.
  if (!hasDocumentPath() || index < 0 || page < 0 || page >= pageCount) return ZaString();
  int count = getLevelsCount(page);
  if (index > count) return ZaString();
  if (checkAnnotationsOnPage(unsigned(page)) && index + 1 == count) return ZaString(kZaPdfCommentsLayer);
  if (!layerInfo.names.empty())
    return unsigned(index) < layerInfo.names.size() ? wideOf(layerInfo.names[unsigned(index)]) : ZaString();
  // A page with neither layers nor annotations has count 0, yet index 0 passes the check above and
  // is named "0".
  return ZaString(L"0");
}

int PdfiumWrapperImpl::isLevelEnabled(int page, int index) const {
  if (!hasDocumentPath() || page < 0 || index < 0 || page >= getItemsCount()) return 0;
  int count = getLevelsCount(page);
  if (index > count) return 0;
  // The annotation level has no entry in layerInfo, so it must be answered before the name lookup.
  if (index + 1 == count && checkAnnotationsOnPage(unsigned(page))) return 1;
  ZaString name = unsigned(index) < layerInfo.names.size() ? wideOf(layerInfo.names[unsigned(index)]) : ZaString();
  return isLevelEnabled(page, name, index) ? 1 : 0;
}

// Object numbers run parallel to the names in layerInfo; -1 means there is none for this index.
int PdfiumWrapperImpl::levelObjectNumber(int index) const {
  return unsigned(index) < layerInfo.objNums.size() ? layerInfo.objNums[unsigned(index)] : -1;
}

bool PdfiumWrapperImpl::isLevelEnabled(int page, const ZaString& name, int index) const {
  // The getLevelsCount call is needed for its side effect too: it loads this page's layerInfo
  // before levelObjectNumber reads from it.
  if (!hasDocumentPath() || page < 0 || page >= getItemsCount() || getLevelsCount(page) == 0) return false;
  if (name == ZaString(kZaPdfCommentsLayer)) return true;
  return FPDF_IsLayerEnabled(document, levelObjectNumber(index), ocgOffArray, std::wstring(name.c_str()));
}

void PdfiumWrapperImpl::enableLevel(int, int, unsigned char) { throw ZaError(eNotImplementedYet); }

ZaResult PdfiumWrapperImpl::getExplodeGeometry(int, ZaGiGeometry*, const ZaUnderlayLayerArray&, bool) const {
  return eNotImplementedYet;
}

// Applies the underlay's layer states to the document and has to run before rendering, because
// showAnnotations decides the render flags. The position in the list doubles as the level index,
// so the list must follow the order of the levels.
void PdfiumWrapperImpl::setupLayers(const ZaUnderlayLayerArray& layers) const {
  for (unsigned i = 0; i < layers.length(); ++i) {
    const ZaUnderlayLayer& layer = layers[i];
    ZaString name = layer.name();
    bool on = layer.state() == ZaUnderlayLayer::kOn;
    if (name == ZaString(kZaPdfCommentsLayer)) {
      showAnnotations = on;
      // The annotation level is not a group in the PDF, so it is switched through the flag alone.
      continue;
    }
    if (ocgArray && ocgOnArray && ocgOffArray)
      FPDF_EnableLayer(document, ocgArray, levelObjectNumber(int(i)), ocgOnArray, ocgOffArray,
                       std::wstring(name.c_str()), on);
  }
}

// Documents, pages and bitmaps over MuPDF. MuPDF reports errors by jumping
// out of fz_try blocks, so each function that calls it keeps its MuPDF work
// inside one small block and holds no C++ object with a destructor across
// it.
#include "pdfunderlay/library/ZaPdfLibrary.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "ZaPdfForwardingDevice.h"
#include "ZaPdfLibraryInternal.h"

namespace {

// Opens PDFs from a file or from memory, answers questions about their pages and draws pages into
// BGRA bitmaps. A document owns its own MuPDF context with a memory budget; its pages borrow that
// context, so they must be closed before the document. An open runs through newDocumentContext, a
// stream and finishOpen, which frees everything on failure and leaves an error code for the
// calling thread. A one-shot render paints a transparent pixmap and blends it over the bitmap. A
// progressive render keeps its state in the page: Start stores the request, Continue records the
// page once and then paints bands.
thread_local unsigned long t_lastError = FPDF_ERR_SUCCESS;
std::atomic<int> g_libraryStarts{0};
std::atomic<std::uint64_t> g_renderCount{0};

// Each block carries its size in front, so the allocator knows what a free
// returns to the budget.
constexpr std::size_t kHeader = 16;

// Refuses a block that would push `used` past `limit`; MuPDF sees null as out of memory. With a
// limit of 100 and 60 in use, a request for 50 fails because only 40 is left. The subtraction
// cannot wrap, since `used` never exceeds `limit`. The header itself is not charged to the budget.
void* zaPdfMalloc(void* user, std::size_t size) {
  auto* memory = static_cast<ZaPdfMemory*>(user);
  if (size > memory->limit - memory->used || size > memory->limit) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  memory->used += size;
  // MuPDF only sees the address behind the header, so zaPdfFree and zaPdfRealloc must step back by
  // kHeader to reach the real block.
  return block + kHeader;
}

void zaPdfFree(void* user, void* ptr) {
  if (!ptr) return;
  auto* memory = static_cast<ZaPdfMemory*>(user);
  auto* block = static_cast<unsigned char*>(ptr) - kHeader;
  std::size_t size;
  std::memcpy(&size, block, sizeof size);
  memory->used -= size;
  std::free(block);
}

// Allocates the new block, copies and then frees the old one, so for a moment both count against
// the budget. When the new block is refused, the old one stays valid and charged, as realloc's
// contract demands.
void* zaPdfRealloc(void* user, void* old, std::size_t size) {
  if (!old) return zaPdfMalloc(user, size);
  auto* block = static_cast<unsigned char*>(old) - kHeader;
  std::size_t oldSize;
  std::memcpy(&oldSize, block, sizeof oldSize);
  void* fresh = zaPdfMalloc(user, size);
  if (!fresh) return nullptr;
  // Copies the smaller of the two sizes: growing must not read past the old block, shrinking must
  // not write past the new one.
  std::memcpy(fresh, old, std::min(oldSize, size));
  zaPdfFree(user, old);
  return fresh;
}

// The context calls back into `d->memory` through the allocator's user pointer, so the document
// stays at one heap address and has to outlive its context.
ZaPdfDocument* newDocumentContext(std::size_t memoryLimit) {
  auto* d = new (std::nothrow) ZaPdfDocument;
  if (!d) return nullptr;
  d->memory.limit = memoryLimit;
  d->alloc = fz_alloc_context{&d->memory, zaPdfMalloc, zaPdfRealloc, zaPdfFree};
  // MuPDF's resource store gets a quarter of the budget, capped at its default size, so cached
  // fonts and images leave room for the work itself: a 64 MiB limit gives a 16 MiB store.
  d->ctx = fz_new_context(&d->alloc, nullptr, std::min<std::size_t>(memoryLimit / 4, FZ_STORE_DEFAULT));
  if (!d->ctx) {
    delete d;
    return nullptr;
  }
  // Warnings of damaged files go to the repair path, not to stderr.
  fz_set_warning_callback(
      d->ctx, [](void*, const char*) {}, nullptr);
  fz_set_error_callback(
      d->ctx, [](void*, const char*) {}, nullptr);
  return d;
}

// The order matters: the PDF document is released through the context, and the context frees its
// last blocks through the allocator kept in `d`, so `d` goes last. Null is accepted.
void dropDocumentContext(ZaPdfDocument* d) {
  if (!d) return;
  if (d->doc) pdf_drop_document(d->ctx, d->doc);
  fz_drop_context(d->ctx);
  delete d;
}

// Opens the stream as a PDF; the stream stays with the caller.
bool openFromStream(ZaPdfDocument* d, fz_stream* stream) {
  return zaPdfTry(d->ctx, [&] { d->doc = pdf_open_document_with_stream(d->ctx, stream); });
}

// A document without encryption passes whatever the password is. For an encrypted one a null
// password is tried as the empty string, and a MuPDF error counts as a refusal.
bool authenticate(ZaPdfDocument* d, const char* password) {
  int needs = 1;
  int granted = 0;
  bool ok = zaPdfTry(d->ctx, [&] {
    needs = pdf_needs_password(d->ctx, d->doc);
    if (needs) granted = pdf_authenticate_password(d->ctx, d->doc, password ? password : "");
  });
  return ok && (!needs || granted);
}

// Takes over both `d` and `stream`: on each failure path the context is gone when it returns. A
// null stream means the file could not be opened and is reported as FPDF_ERR_FILE; a stream that
// does not parse as PDF gives FPDF_ERR_FORMAT.
FPDF_DOCUMENT finishOpen(ZaPdfDocument* d, fz_stream* stream, const char* password) {
  bool opened = stream && openFromStream(d, stream);
  // An opened document holds its own reference to the stream, so this one is dropped on success as
  // well as on failure. It must happen before dropDocumentContext takes the context away.
  if (stream) fz_drop_stream(d->ctx, stream);
  if (!opened) {
    zaPdfSetLastError(stream ? FPDF_ERR_FORMAT : FPDF_ERR_FILE);
    dropDocumentContext(d);
    return nullptr;
  }
  if (!authenticate(d, password)) {
    zaPdfSetLastError(FPDF_ERR_PASSWORD);
    dropDocumentContext(d);
    return nullptr;
  }
  zaPdfSetLastError(FPDF_ERR_SUCCESS);
  return d;
}

fz_stream* openFileStream(fz_context* ctx, const char* path) {
  fz_stream* stream = nullptr;
  return zaPdfTry(ctx, [&] { stream = fz_open_file(ctx, path); }) ? stream : nullptr;
}

// Works on a copy, so the caller may release `data` as soon as the open returns; the copy counts
// against the document's memory limit.
fz_stream* openMemoryStream(fz_context* ctx, const void* data, std::size_t size) {
  fz_stream* stream = nullptr;
  fz_buffer* buffer = nullptr;
  bool ok = zaPdfTry(ctx, [&] {
    buffer = fz_new_buffer_from_copied_data(ctx, static_cast<const unsigned char*>(data), size);
    stream = fz_open_buffer(ctx, buffer);
  });
  // The stream keeps its own reference to the buffer, so ours is dropped in both outcomes; after
  // an early error the pointer is still null, which MuPDF's drop functions ignore.
  fz_drop_buffer(ctx, buffer);
  return ok ? stream : nullptr;
}

fz_rect pageBounds(FPDF_PAGE page) {
  fz_rect bounds = fz_empty_rect;
  fz_context* ctx = page->owner->ctx;
  return zaPdfTry(ctx, [&] { bounds = fz_bound_page(ctx, &page->page->super); }) ? bounds : fz_empty_rect;
}

// Looks for the key in the page dictionary and then up through its parents in the page tree. The
// result is borrowed from the document and must not be dropped; null means absent or unreadable.
pdf_obj* inheritable(FPDF_PAGE page, pdf_obj* key) {
  pdf_obj* value = nullptr;
  fz_context* ctx = page->owner->ctx;
  return zaPdfTry(ctx, [&] { value = pdf_dict_get_inheritable(ctx, page->page->obj, key); }) ? value : nullptr;
}

// Source pixels are premultiplied (MuPDF's draw device); the bitmap keeps
// straight colours, as the callers read them.
// Rows firstRow to firstRow + rows of the bitmap take the source's rows 0
// onwards.
void compositeOver(const unsigned char* src, int srcStride, ZaPdfBitmap* dst, int firstRow, int rows) {
  // The upper end is cut at the bitmap's height because the last band of a progressive render may
  // reach below it.
  for (int y = firstRow; y < std::min(dst->height, firstRow + rows); ++y) {
    const unsigned char* s = src + std::size_t(y - firstRow) * srcStride;
    unsigned char* d = dst->pixels.data() + std::size_t(y) * dst->stride;
    for (int x = 0; x < dst->width; ++x, s += 4, d += 4) {
      unsigned a = s[3];
      // Skipping clear pixels leaves the bitmap's bytes as they are and keeps `ra` above zero for
      // the division below.
      if (a == 0) continue;
      // What the old pixel still contributes after the new one covers it. Half-covering (a = 128)
      // an opaque pixel gives da = 127 and ra = 255; a source channel of 0 over 255 then becomes
      // (0 + 255 * 127 + 127) / 255 = 127.
      unsigned da = d[3] * (255 - a) / 255;
      unsigned ra = a + da;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>((s[c] * 255u + d[c] * da + ra / 2) / ra);
      d[3] = static_cast<unsigned char>(ra);
    }
  }
}

enum class RunWhat { kPage, kWidgets };

// Maps the page's bounds onto the rectangle of sizeX by sizeY at startX, startY. For bounds of 612
// by 792 at the origin, a size of 1224 by 1584 and a start of (10, 20), the point (100, 50) goes
// to (210, 120). Width and height scale independently, so the caller has to keep the aspect ratio.
// `ok` turns false for empty bounds or a size that is not positive.
fz_matrix placement(FPDF_PAGE page, int startX, int startY, int sizeX, int sizeY, bool& ok) {
  fz_rect b = pageBounds(page);
  double w = double(b.x1) - b.x0;
  double h = double(b.y1) - b.y0;
  ok = w > 0 && h > 0 && sizeX > 0 && sizeY > 0;
  if (!ok) return fz_identity;
  // The bounds' corner is moved to the origin before scaling; otherwise a page whose box starts
  // elsewhere would be shifted by a scaled offset.
  fz_matrix m = fz_translate(-b.x0, -b.y0);
  m = fz_concat(m, fz_scale(float(sizeX / w), float(sizeY / h)));
  return fz_concat(m, fz_translate(float(startX), float(startY)));
}

// The page's contents, annotations and form fields as the flags ask.
void runParts(fz_context* ctx, FPDF_PAGE page, fz_device* dev, fz_matrix ctm, int flags, RunWhat what) {
  fz_page* p = &page->page->super;
  // Contents come first so that annotations and form fields paint on top. FPDF_ANNOT brings in the
  // form fields too, while kWidgets draws them alone whatever the flags say.
  if (what == RunWhat::kPage) fz_run_page_contents(ctx, p, dev, ctm, nullptr);
  if (what == RunWhat::kPage && (flags & FPDF_ANNOT)) fz_run_page_annots(ctx, p, dev, ctm, nullptr);
  if (what == RunWhat::kWidgets || (flags & FPDF_ANNOT)) fz_run_page_widgets(ctx, p, dev, ctm, nullptr);
}

// Paints into a separate clear pixmap and touches the bitmap only at the end, so an error while
// drawing leaves the bitmap unchanged.
bool runInto(FPDF_BITMAP bitmap, FPDF_PAGE page, fz_matrix ctm, int flags, RunWhat what) {
  fz_context* ctx = page->owner->ctx;
  fz_pixmap* pix = nullptr;
  fz_device* dev = nullptr;
  bool ok = zaPdfTry(ctx, [&] {
    // The smoothing level belongs to the context and outlasts a render, so it is set each time
    // instead of relying on the last value.
    fz_set_aa_level(ctx, (flags & FPDF_RENDER_NO_SMOOTHPATH) ? 0 : 8);
    pix = fz_new_pixmap(ctx, fz_device_bgr(ctx), bitmap->width, bitmap->height, nullptr, 1);
    fz_clear_pixmap(ctx, pix);
    dev = zaPdfNewDrawDevice(ctx, pix);
    runParts(ctx, page, dev, ctm, flags, what);
    // Closing finishes the device's outstanding work and has to come before the samples are read.
    fz_close_device(ctx, dev);
    compositeOver(fz_pixmap_samples(ctx, pix), int(fz_pixmap_stride(ctx, pix)), bitmap, 0, bitmap->height);
  });
  fz_drop_device(ctx, dev);
  fz_drop_pixmap(ctx, pix);
  return ok;
}

bool render(FPDF_BITMAP bitmap, FPDF_PAGE page, int startX, int startY, int sizeX, int sizeY, int rotate, int flags,
            RunWhat what) {
  if (!bitmap || !page || rotate != 0) return false;
  bool ok = false;
  fz_matrix ctm = placement(page, startX, startY, sizeX, sizeY, ok);
  if (!ok) return false;
  // Counts page renders once their geometry is accepted, even if drawing then fails; form-field
  // passes are not counted. recordPage, in contrast, counts after the recording has succeeded.
  if (what == RunWhat::kPage) ++g_renderCount;
  return runInto(bitmap, page, ctm, flags, what);
}

// A progressive render records the page once and then draws it band by
// band, at most this many pixels a band, asking to pause after each.
constexpr std::int64_t kProgressiveBandPixels = std::int64_t(1) << 20;

// Brings the page back to having no render in progress. The list is released through the owner's
// context, so this has to run while the document is open.
void dropPending(FPDF_PAGE page) {
  if (page->pending.list) fz_drop_display_list(page->owner->ctx, page->pending.list);
  page->pending = ZaPdfPage::Pending();
}

bool recordPage(FPDF_PAGE page, ZaPdfPage::Pending& p) {
  bool ok = false;
  const fz_matrix ctm = placement(page, p.startX, p.startY, p.sizeX, p.sizeY, ok);
  if (!ok) return false;
  fz_context* ctx = page->owner->ctx;
  fz_display_list* list = nullptr;
  fz_device* dev = nullptr;
  ok = zaPdfTry(ctx, [&] {
    // An unlimited area keeps the list from being tied to the page's own box. The placement matrix
    // is applied while recording, so drawBand replays with the identity matrix.
    list = fz_new_display_list(ctx, fz_infinite_rect);
    dev = fz_new_list_device(ctx, list);
    runParts(ctx, page, dev, ctm, p.flags, RunWhat::kPage);
    fz_close_device(ctx, dev);
  });
  fz_drop_device(ctx, dev);
  if (!ok) {
    fz_drop_display_list(ctx, list);
    return false;
  }
  p.list = list;
  ++g_renderCount;
  return true;
}

// Draws rows nextRow to nextRow + rows of the recorded page over the bitmap.
bool drawBand(FPDF_PAGE page, const ZaPdfPage::Pending& p, int rows) {
  fz_context* ctx = page->owner->ctx;
  ZaPdfBitmap* bitmap = p.bitmap;
  fz_pixmap* pix = nullptr;
  fz_device* dev = nullptr;
  bool ok = zaPdfTry(ctx, [&] {
    fz_set_aa_level(ctx, (p.flags & FPDF_RENDER_NO_SMOOTHPATH) ? 0 : 8);
    // The pixmap covers just these rows but keeps the full bitmap's coordinates, so bands need no
    // shift of their own; passing the same rectangle to the replay lets MuPDF skip what lies
    // outside it.
    const fz_irect band = fz_make_irect(0, p.nextRow, bitmap->width, p.nextRow + rows);
    pix = fz_new_pixmap_with_bbox(ctx, fz_device_bgr(ctx), band, nullptr, 1);
    fz_clear_pixmap(ctx, pix);
    dev = zaPdfNewDrawDevice(ctx, pix);
    fz_run_display_list(ctx, p.list, dev, fz_identity, fz_rect_from_irect(band), nullptr);
    fz_close_device(ctx, dev);
    compositeOver(fz_pixmap_samples(ctx, pix), int(fz_pixmap_stride(ctx, pix)), bitmap, p.nextRow, rows);
  });
  fz_drop_device(ctx, dev);
  fz_drop_pixmap(ctx, pix);
  return ok;
}

}  // namespace

void zaPdfSetLastError(unsigned long code) { t_lastError = code; }
// The code is kept per thread, so ask on the thread that made the failing call. A successful
// document open resets it; a successful page load leaves it as it was.
unsigned long FPDF_GetLastError() { return t_lastError; }
void FPDF_InitLibrary() { ++g_libraryStarts; }
void FPDF_DestroyLibrary() { --g_libraryStarts; }
std::uint64_t zaPdfRenderCount() { return g_renderCount.load(); }

FPDF_DOCUMENT FPDF_LoadDocument(const char* utf8Path, const char* password) {
  ZaPdfDocument* d = utf8Path ? newDocumentContext(kZaPdfDefaultMemoryLimit) : nullptr;
  if (!d) {
    zaPdfSetLastError(utf8Path ? FPDF_ERR_UNKNOWN : FPDF_ERR_FILE);
    return nullptr;
  }
  return finishOpen(d, openFileStream(d->ctx, utf8Path), password);
}

// `memoryLimit` is the budget of this document's context for as long as it is open, including the
// copy of `data`.
FPDF_DOCUMENT FPDF_LoadMemDocument(const void* data, std::size_t size, const char* password, std::size_t memoryLimit) {
  ZaPdfDocument* d = newDocumentContext(memoryLimit);
  if (!d) {
    zaPdfSetLastError(FPDF_ERR_UNKNOWN);
    return nullptr;
  }
  fz_stream* stream = openMemoryStream(d->ctx, data, size);
  // Handled here because finishOpen would report a missing stream as a file error, and no file is
  // involved.
  if (!stream) {
    zaPdfSetLastError(FPDF_ERR_UNKNOWN);
    dropDocumentContext(d);
    return nullptr;
  }
  return finishOpen(d, stream, password);
}

void FPDF_CloseDocument(FPDF_DOCUMENT document) { dropDocumentContext(document); }

int FPDF_GetPageCount(FPDF_DOCUMENT document) {
  if (!document) return 0;
  int count = 0, objects = 0;
  // With 500 entries in the cross-reference table, a /Count of 2000000000 comes out as 500 and one
  // of -3 as 0. An error gives 0, so FPDF_LoadPage then refuses each index.
  bool ok = zaPdfTry(document->ctx, [&] {
    count = pdf_count_pages(document->ctx, document->doc);
    objects = pdf_xref_len(document->ctx, document->doc);
  });
  // MuPDF takes the page count from the page tree's /Count as written; a
  // damaged or hostile file can claim billions. Every page is an object of
  // its own, so the document's object count bounds it.
  return ok ? std::clamp(count, 0, std::max(objects, 0)) : 0;
}

FPDF_PAGE FPDF_LoadPage(FPDF_DOCUMENT document, int index) {
  if (!document || index < 0 || index >= FPDF_GetPageCount(document)) {
    zaPdfSetLastError(FPDF_ERR_PAGE);
    return nullptr;
  }
  pdf_page* loaded = nullptr;
  if (!zaPdfTry(document->ctx, [&] { loaded = pdf_load_page(document->ctx, document->doc, index); })) loaded = nullptr;
  if (!loaded) {
    zaPdfSetLastError(FPDF_ERR_PAGE);
    return nullptr;
  }
  auto* page = new ZaPdfPage;
  page->owner = document;
  page->page = loaded;
  ++document->openPages;
  return page;
}

// Ends a progressive render as well. Both drops use the owner's context, so the document must
// still be open.
void FPDF_ClosePage(FPDF_PAGE page) {
  if (!page) return;
  dropPending(page);
  fz_drop_page(page->owner->ctx, &page->page->super);
  --page->owner->openPages;
  delete page;
}

// Measures the bounds as displayed, so a page turned by 90 degrees reports its swapped width.
// Null, empty or unreadable pages give 0.
double FPDF_GetPageWidth(FPDF_PAGE page) {
  if (!page) return 0;
  fz_rect b = pageBounds(page);
  return fz_is_empty_rect(b) ? 0 : double(b.x1) - b.x0;
}

double FPDF_GetPageHeight(FPDF_PAGE page) {
  if (!page) return 0;
  fz_rect b = pageBounds(page);
  return fz_is_empty_rect(b) ? 0 : double(b.y1) - b.y0;
}

// Gives the box as the file writes it, without rotation and without sorting the corners, unlike
// the width and height above. False means that no four-entry array was found or that reading it
// failed.
bool FPDFPage_GetMediaBox(FPDF_PAGE page, float* left, float* bottom, float* right, float* top) {
  if (!page) return false;
  pdf_obj* box = inheritable(page, PDF_NAME(MediaBox));
  fz_context* ctx = page->owner->ctx;
  bool found = false;
  bool ok = zaPdfTry(ctx, [&] {
    if (!pdf_is_array(ctx, box) || pdf_array_len(ctx, box) != 4) return;
    *left = pdf_array_get_real(ctx, box, 0);
    *bottom = pdf_array_get_real(ctx, box, 1);
    *right = pdf_array_get_real(ctx, box, 2);
    *top = pdf_array_get_real(ctx, box, 3);
    found = true;
  });
  return ok && found;
}

int FPDFPage_GetRotation(FPDF_PAGE page) {
  if (!page) return 0;
  int degrees = pdf_to_int(page->owner->ctx, inheritable(page, PDF_NAME(Rotate)));
  // Brings negative and large angles into 0 to 359 before counting quarter turns: -90 becomes 270
  // and gives 3, 450 becomes 90 and gives 1.
  degrees = ((degrees % 360) + 360) % 360;
  return degrees / 90;
}

int FPDFPage_GetAnnotCount(FPDF_PAGE page) {
  if (!page) return -1;
  fz_context* ctx = page->owner->ctx;
  int count = 0;
  bool ok = zaPdfTry(ctx, [&] { count = pdf_array_len(ctx, pdf_dict_get(ctx, page->page->obj, PDF_NAME(Annots))); });
  return ok ? count : 0;
}

FPDF_DOCUMENT FPDFPage_GetDocument(FPDF_PAGE page) { return page ? page->owner : nullptr; }

FPDF_BITMAP FPDFBitmap_Create(int width, int height, int /*alpha*/) {
  // The product is taken in 64 bits, because 65536 by 65536 would wrap to 0 in 32 bits and pass
  // the check.
  if (width <= 0 || height <= 0 || std::int64_t(width) * height > kZaPdfMaxBitmapPixels) return nullptr;
  auto* bitmap = new (std::nothrow) ZaPdfBitmap;
  if (!bitmap) return nullptr;
  bitmap->width = width;
  bitmap->height = height;
  bitmap->stride = width * 4;
  try {
    // Pixels start as transparent black. They come from the ordinary heap, outside any document's
    // memory limit, so bad_alloc is turned into null here.
    bitmap->pixels.assign(std::size_t(bitmap->stride) * height, 0);
  } catch (const std::bad_alloc&) {
    delete bitmap;
    return nullptr;
  }
  return bitmap;
}

void FPDFBitmap_Destroy(FPDF_BITMAP bitmap) { delete bitmap; }

// Overwrites pixels, alpha included, instead of blending. The rectangle is clipped to the bitmap:
// left = -5 with width = 20 fills columns 0 to 14, and a negative width fills nothing.
void FPDFBitmap_FillRect(FPDF_BITMAP bitmap, int left, int top, int width, int height, std::uint32_t color) {
  if (!bitmap) return;
  int x0 = std::max(left, 0), y0 = std::max(top, 0);
  int x1 = int(std::min<std::int64_t>(std::int64_t(left) + width, bitmap->width));
  int y1 = int(std::min<std::int64_t>(std::int64_t(top) + height, bitmap->height));
  // The colour is 0xAARRGGBB and is stored lowest byte first, so 0xFF112233 becomes the bytes 33
  // 22 11 FF, matching the BGRA layout.
  const std::uint8_t bgra[4] = {std::uint8_t(color), std::uint8_t(color >> 8), std::uint8_t(color >> 16),
                                std::uint8_t(color >> 24)};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) std::memcpy(&bitmap->pixels[std::size_t(y) * bitmap->stride + x * 4], bgra, 4);
}

std::uint8_t* FPDFBitmap_GetBuffer(FPDF_BITMAP bitmap) { return bitmap ? bitmap->pixels.data() : nullptr; }
int FPDFBitmap_GetWidth(FPDF_BITMAP bitmap) { return bitmap ? bitmap->width : 0; }
int FPDFBitmap_GetHeight(FPDF_BITMAP bitmap) { return bitmap ? bitmap->height : 0; }
int FPDFBitmap_GetStride(FPDF_BITMAP bitmap) { return bitmap ? bitmap->stride : 0; }

// Hands the pixels over without copying. The bitmap keeps its width, height and stride but has no
// pixels afterwards, so it must not be drawn into again.
void zaPdfBitmapTakePixels(FPDF_BITMAP bitmap, std::vector<std::uint8_t>& out) {
  if (bitmap) out.swap(bitmap->pixels);
  if (bitmap) bitmap->pixels.clear();
}

bool FPDF_RenderPageBitmap(FPDF_BITMAP bitmap, FPDF_PAGE page, int start_x, int start_y, int size_x, int size_y,
                           int rotate, int flags) {
  return render(bitmap, page, start_x, start_y, size_x, size_y, rotate, flags, RunWhat::kPage);
}

bool FPDF_FFLDraw(FPDF_BITMAP bitmap, FPDF_PAGE page, int start_x, int start_y, int size_x, int size_y, int rotate,
                  int flags) {
  return render(bitmap, page, start_x, start_y, size_x, size_y, rotate, flags, RunWhat::kWidgets);
}

// Replaces a render still in progress on this page. The bitmap is only pointed to, so it has to
// live until the render is done, failed or closed. A size that is not positive is not noticed here
// but makes the first Continue fail.
int FPDF_RenderPageBitmap_Start(FPDF_BITMAP bitmap, FPDF_PAGE page, int start_x, int start_y, int size_x, int size_y,
                                int rotate, int flags, IFSDK_PAUSE* pause) {
  if (!bitmap || !page || rotate != 0) return FPDF_RENDER_FAILED;
  dropPending(page);
  page->pending.active = true;
  page->pending.bitmap = bitmap;
  page->pending.startX = start_x, page->pending.startY = start_y;
  page->pending.sizeX = size_x, page->pending.sizeY = size_y;
  page->pending.flags = flags;
  if (pause && pause->NeedToPauseNow && pause->NeedToPauseNow(pause)) return FPDF_RENDER_TOBECONTINUED;
  return FPDF_RenderPage_Continue(page, pause);
}

// Without a pause question the rest is drawn in one band.
int FPDF_RenderPage_Continue(FPDF_PAGE page, IFSDK_PAUSE* pause) {
  if (!page || !page->pending.active) return FPDF_RENDER_FAILED;
  ZaPdfPage::Pending& p = page->pending;
  // The first step records the whole page, without a chance to pause; later steps find the list
  // and go straight to drawing.
  if (!p.list && !recordPage(page, p)) {
    dropPending(page);
    return FPDF_RENDER_FAILED;
  }
  const int height = p.bitmap->height;
  const bool pausable = pause && pause->NeedToPauseNow;
  // For a bitmap 2000 wide this gives 524 rows, so a height of 3000 takes six bands. The floor of
  // 16 rows keeps very wide bitmaps moving: a width of 100000 would otherwise get 10.
  const std::int64_t band = std::max<std::int64_t>(16, kProgressiveBandPixels / p.bitmap->width);
  const int rows = pausable ? int(std::min<std::int64_t>(height, band)) : height - p.nextRow;
  while (p.nextRow < height) {
    // When a band fails, the bands before it stay in the bitmap, unlike a failed one-shot render.
    if (!drawBand(page, p, rows)) {
      dropPending(page);
      return FPDF_RENDER_FAILED;
    }
    p.nextRow += rows;
    // Asked only after a band has been drawn, so each call makes progress, and not after the last
    // band, so a finished render reports done at once.
    if (p.nextRow < height && pausable && pause->NeedToPauseNow(pause)) return FPDF_RENDER_TOBECONTINUED;
  }
  dropPending(page);
  return FPDF_RENDER_DONE;
}

void FPDF_RenderPage_Close(FPDF_PAGE page) {
  if (page) dropPending(page);
}

// The document, page and bitmap operations of the PDF rendering library, as
// the underlay code calls them, written over MuPDF's public interface. Every
// document carries its own MuPDF context with a bounded allocator, so a
// hostile file meets a memory ceiling instead of exhausting the process, and
// every MuPDF error is caught here: the functions report failure through
// their results and FPDF_GetLastError, never by throwing or jumping.
//
// Coordinates follow the library convention the callers expect: page sizes
// in points (1/72 inch) as displayed (rotation applied), bitmaps top-down
// with 4 bytes per pixel in the order blue, green, red, alpha, not
// premultiplied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ZaPdfDocument;
struct ZaPdfPage;
struct ZaPdfBitmap;
struct pdf_obj;

using FPDF_DOCUMENT = ZaPdfDocument*;
using FPDF_PAGE = ZaPdfPage*;
using FPDF_BITMAP = ZaPdfBitmap*;
/// An object of the document's own object model (dictionary, array...);
/// owned by the document.
using FPDF_OBJECT = pdf_obj*;

/// Error codes of FPDF_GetLastError.
enum : unsigned long {
  FPDF_ERR_SUCCESS = 0,
  FPDF_ERR_UNKNOWN = 1,
  FPDF_ERR_FILE = 2,
  FPDF_ERR_FORMAT = 3,
  FPDF_ERR_PASSWORD = 4,
  FPDF_ERR_SECURITY = 5,
  FPDF_ERR_PAGE = 6,
};

/// Render flags.
enum : int {
  FPDF_ANNOT = 0x01,
  FPDF_RENDER_NO_SMOOTHIMAGE = 0x2000,
  FPDF_RENDER_NO_SMOOTHPATH = 0x4000,
};

/// States of a progressive render.
enum : int {
  FPDF_RENDER_READY = 0,
  FPDF_RENDER_TOBECONTINUED = 1,
  FPDF_RENDER_DONE = 2,
  FPDF_RENDER_FAILED = 3,
};

/// The pause question of a progressive render.
struct IFSDK_PAUSE {
  int version = 1;
  /// Non-zero asks the render to stop at the next point it can.
  int (*NeedToPauseNow)(IFSDK_PAUSE* self) = nullptr;
  void* user = nullptr;
};

/// The largest pixel count a bitmap may have; larger requests fail before
/// anything is allocated.
constexpr std::int64_t kZaPdfMaxBitmapPixels = 64LL * 1024 * 1024;
/// The memory one document's context may hold at once.
constexpr std::size_t kZaPdfDefaultMemoryLimit = std::size_t(1) << 30;

/// Counts starts of the library; documents can be opened in between.
void FPDF_InitLibrary();
void FPDF_DestroyLibrary();
/// The library's error of the last failed call on this thread.
unsigned long FPDF_GetLastError();

/// Opens a file by UTF-8 path; null with the last error set on failure
/// (FPDF_ERR_PASSWORD for a wrong or missing password).
FPDF_DOCUMENT FPDF_LoadDocument(const char* utf8Path, const char* password);
/// Opens a copy of the bytes; as FPDF_LoadDocument.
FPDF_DOCUMENT FPDF_LoadMemDocument(const void* data, std::size_t size, const char* password,
                                   std::size_t memoryLimit = kZaPdfDefaultMemoryLimit);
/// Closes the document; pages must be closed first. Null does nothing.
void FPDF_CloseDocument(FPDF_DOCUMENT document);
int FPDF_GetPageCount(FPDF_DOCUMENT document);

/// Null when the index is out of range or the page cannot be read.
FPDF_PAGE FPDF_LoadPage(FPDF_DOCUMENT document, int index);
void FPDF_ClosePage(FPDF_PAGE page);
/// Size of the page as displayed, in points; 0 for null.
double FPDF_GetPageWidth(FPDF_PAGE page);
double FPDF_GetPageHeight(FPDF_PAGE page);
/// The page's (inherited) media box; false when it has none.
bool FPDFPage_GetMediaBox(FPDF_PAGE page, float* left, float* bottom, float* right, float* top);
/// The page's rotation in quarter turns clockwise, 0 to 3.
int FPDFPage_GetRotation(FPDF_PAGE page);
/// Entries of the page's annotation array; 0 for none, -1 for null.
int FPDFPage_GetAnnotCount(FPDF_PAGE page);
/// The document of a page.
FPDF_DOCUMENT FPDFPage_GetDocument(FPDF_PAGE page);

/// A bitmap of width × height pixels, zero-filled; null when a size is not
/// positive or the pixel count exceeds kZaPdfMaxBitmapPixels.
FPDF_BITMAP FPDFBitmap_Create(int width, int height, int alpha);
void FPDFBitmap_Destroy(FPDF_BITMAP bitmap);
/// Fills a rectangle (clipped to the bitmap) with 0xAARRGGBB.
void FPDFBitmap_FillRect(FPDF_BITMAP bitmap, int left, int top, int width, int height, std::uint32_t color);
std::uint8_t* FPDFBitmap_GetBuffer(FPDF_BITMAP bitmap);
int FPDFBitmap_GetWidth(FPDF_BITMAP bitmap);
int FPDFBitmap_GetHeight(FPDF_BITMAP bitmap);
int FPDFBitmap_GetStride(FPDF_BITMAP bitmap);
/// Moves the pixels out of the bitmap (which is left empty) into `out`.
void zaPdfBitmapTakePixels(FPDF_BITMAP bitmap, std::vector<std::uint8_t>& out);

/// Draws the page, scaled to size_x × size_y pixels and placed with its
/// top-left corner at (start_x, start_y) of the bitmap, over the bitmap's
/// pixels. Rotation must be 0. False when the page could not be drawn
/// (the bitmap may then hold part of it).
bool FPDF_RenderPageBitmap(FPDF_BITMAP bitmap, FPDF_PAGE page, int start_x, int start_y, int size_x, int size_y,
                           int rotate, int flags);
/// The progressive form: the page is recorded once and drawn in bands of
/// rows (about a million pixels each), and the pause question is asked
/// before the first step and after every band; a pause gives
/// FPDF_RENDER_TOBECONTINUED and FPDF_RenderPage_Continue draws on from
/// there. Without a pause question the render runs to its end. The bitmap
/// must live until the render is done or closed.
int FPDF_RenderPageBitmap_Start(FPDF_BITMAP bitmap, FPDF_PAGE page, int start_x, int start_y, int size_x, int size_y,
                                int rotate, int flags, IFSDK_PAUSE* pause);
int FPDF_RenderPage_Continue(FPDF_PAGE page, IFSDK_PAUSE* pause);
void FPDF_RenderPage_Close(FPDF_PAGE page);
/// Draws the page's form fields (widgets) as FPDF_RenderPageBitmap places
/// the page.
bool FPDF_FFLDraw(FPDF_BITMAP bitmap, FPDF_PAGE page, int start_x, int start_y, int size_x, int size_y, int rotate,
                  int flags);

/// How many page renders (form fields not counted) this process has done.
std::uint64_t zaPdfRenderCount();

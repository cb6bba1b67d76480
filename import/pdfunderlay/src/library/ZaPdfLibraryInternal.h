// What the layer over MuPDF keeps per document, page and bitmap; seen only by
// the library's own sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include "pdfunderlay/library/ZaPdfLibrary.h"

/// The allocator of one context: counts what it holds and refuses what
/// would exceed the limit.
struct ZaPdfMemory {
  std::size_t limit = kZaPdfDefaultMemoryLimit;
  std::size_t used = 0;
};

struct ZaPdfDocument {
  ZaPdfMemory memory;
  fz_alloc_context alloc{};
  fz_context* ctx = nullptr;
  pdf_document* doc = nullptr;
  int openPages = 0;
};

struct ZaPdfPage {
  ZaPdfDocument* owner = nullptr;
  pdf_page* page = nullptr;
  // A progressive render in progress: the page recorded once (null until
  // the first step) and the first bitmap row not drawn yet.
  struct Pending {
    bool active = false;
    FPDF_BITMAP bitmap = nullptr;
    int startX = 0, startY = 0, sizeX = 0, sizeY = 0, flags = 0;
    fz_display_list* list = nullptr;
    int nextRow = 0;
  } pending;
};

struct ZaPdfBitmap {
  int width = 0;
  int height = 0;
  int stride = 0;
  std::vector<std::uint8_t> pixels;
};

void zaPdfSetLastError(unsigned long code);

/// Runs `work` inside MuPDF's error scope; false when MuPDF raised an
/// error. The work writes its results through captured references, which
/// live outside the jump buffer's frame and so keep their values. Objects
/// the work makes must be released by the caller (an error jumps past the
/// work's own destructors), so the work holds only plain values.
template <class Work>
bool zaPdfTry(fz_context* ctx, Work&& work) {
  volatile bool ok = true;
  fz_try(ctx) { work(); }
  fz_catch(ctx) { ok = false; }
  return ok;
}

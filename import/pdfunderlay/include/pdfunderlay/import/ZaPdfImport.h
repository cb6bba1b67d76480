// The page import: a page of an open document handed to a grabber as
// paths, clips, text runs, images and shadings instead of pixels.
#pragma once

#include <cstdint>

#include "pdfunderlay/import/ZaPdfImportBaseObjectGrabber.h"
#include "pdfunderlay/library/ZaPdfLibrary.h"

/// Runs the page (then its annotations) through the import driver into the
/// grabber, in painting order. False when the page is null or the
/// interpreter stopped on an error; what was handed over stays handed over.
bool FPDF_ImportPage(FPDF_PAGE page, ZaPdfImportBaseObjectGrabber* grabber, std::int64_t flags);

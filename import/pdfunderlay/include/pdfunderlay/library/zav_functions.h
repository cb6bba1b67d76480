// What the underlay code reads of a PDF beyond drawing it: the optional
// content configuration and the groups of a page, viewport measures, URI
// links and 3D streams, written against the document's object model. The
// optional content arrays handed out are the document's own objects; they
// stay valid while the document is open and are never freed by the caller.
// Switching a group also switches it for every later render of the
// document. No function throws.
//
// Example: a catalog with
//   /OCProperties << /OCGs [5 0 R 6 0 R] /D << /OFF [6 0 R] >> >>
// loads with groups = [5 0 R 6 0 R], "OFF" = [6 0 R] and a new "ON" array
// [5 0 R] (base state ON); FPDF_IsLayerEnabled then answers false for the
// group named by object 6 and true for every other.
#pragma once

#include <string>
#include <vector>

#include "pdfunderlay/library/ZaPdfLibrary.h"

/// The optional content groups of one page: names in the order found and,
/// for the groups found in the page's resources, their object numbers.
struct FPDF_PageLayerInfo {
  std::vector<std::wstring> names;
  std::vector<int> objNums;
};

/// One measured viewport of a page.
struct FPDF_PageMeasureDictInfo {
  float scale = 0;
  float bbox[4] = {0, 0, 0, 0};
};

/// One 3D stream of a page.
struct Stream3DInfo {
  std::string name;
  bool isPrc = false;
  FPDF_OBJECT stream = nullptr;
};

/// One URI link of a page.
struct LinkInfo {
  std::string uri;
  float rect[4] = {0, 0, 0, 0};
  bool used = false;
};

/// Finds the groups array and the "ON" and "OFF" arrays of the default
/// configuration, making a missing "ON" or "OFF" array from the base
/// state. False when an output already holds a pointer or the document has
/// no catalog; true otherwise (the outputs null when the document has no
/// optional content).
bool FPDF_LoadLayers(FPDF_DOCUMENT document, FPDF_OBJECT* groups, FPDF_OBJECT* on, FPDF_OBJECT* off);
/// Moves the group with this name (and object number, unless -1) from the
/// "OFF" to the "ON" array (enable) or back. False for missing arguments.
bool FPDF_EnableLayer(FPDF_DOCUMENT document, FPDF_OBJECT groups, int objNum, FPDF_OBJECT on, FPDF_OBJECT off,
                      const std::wstring& name, bool enable);
/// False only when the "OFF" array names the group.
bool FPDF_IsLayerEnabled(FPDF_DOCUMENT document, int objNum, FPDF_OBJECT off, const std::wstring& name);
/// The groups of page index: from the page's own Properties resource, else
/// from the marked content of its content streams.
bool FPDF_GetPageLayers(FPDF_DOCUMENT document, FPDF_PAGE page, int index, FPDF_PageLayerInfo& info);
void FPDF_GetMeasureDictInfo(FPDF_DOCUMENT document, int index, std::vector<FPDF_PageMeasureDictInfo>& out);
/// Appends the page's URI links.
void getLinkInfoFromPDFPage(FPDF_PAGE page, std::vector<LinkInfo>& out);
/// One list per page of the document's PRC and U3D streams.
void FPDF_Fill_3D_StreamsInfo(FPDF_DOCUMENT document, std::vector<std::vector<Stream3DInfo>>& out);
/// Calls back with the stream's decoded bytes, or its raw bytes when it has
/// no filter; nothing when the stream cannot be read.
void FPDF_Handle_3D_Streams(FPDF_DOCUMENT document, FPDF_OBJECT stream,
                            void (*callback)(const unsigned char* bytes, unsigned length));
bool FPDF_DocumentHasXFA(FPDF_DOCUMENT document);
/// MuPDF looks fonts up by its own built-in set and has no system font
/// folders to add: accepted and ignored.
void FPDF_AddFontPath(const char* path);

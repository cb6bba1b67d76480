// The code page of a DXF file's header: reading it from the first 400
// bytes and writing a corrected one.
#pragma once

#include <string>

/// The header window: at most the first 399 characters, up to a zero byte.
std::string zaAppDxfHeaderWindow(const std::string& fileStart);
/// "$ACADVER"'s value in the window, or empty.
std::string zaAppDxfVersion(const std::string& window);
/// "$DWGCODEPAGE"'s value, its start and the position of its line end;
/// false when not within the window.
bool zaAppDxfCodePageValue(const std::string& window, std::string& value, std::size_t& start, std::size_t& end);
/// The code-page id of a kernel name (any case), 0 when unknown.
int GetCPageIdByName(const std::string& name);
/// The kernel name of an id in upper case.
std::string zaAppCodePageName(int id);
/// The code-page id that a character-set name of the detector stands for.
int zaAppCharsetCodePage(const std::string& charset, bool& known);
/// Rewrites the header of a whole DXF file `bytes` to carry the code page
/// `id`; returns the id when it did, 0 otherwise.
int putCodePageDXF(std::string& bytes, int id);

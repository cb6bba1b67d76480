// Code-page ids: the 46 code pages the character mapper knows, and the
// marker for the system code page.
#pragma once

#include <cstdint>

enum ZaCodePageId : std::int32_t {
  CP_UNDEFINED = 0,  // Windows code page 0
  CP_ASCII = 1,  // Windows code page 20127
  CP_ISO8859_1 = 2,  // Windows code page 28591
  CP_ISO8859_2 = 3,  // Windows code page 28592
  CP_ISO8859_3 = 4,  // Windows code page 28593
  CP_ISO8859_4 = 5,  // Windows code page 28594
  CP_ISO8859_5 = 6,  // Windows code page 28595
  CP_ISO8859_6 = 7,  // Windows code page 28596
  CP_ISO8859_7 = 8,  // Windows code page 28597
  CP_ISO8859_8 = 9,  // Windows code page 28598
  CP_ISO8859_9 = 10,  // Windows code page 28599
  CP_DOS437 = 11,  // Windows code page 437
  CP_DOS850 = 12,  // Windows code page 850
  CP_DOS852 = 13,  // Windows code page 852
  CP_DOS855 = 14,  // Windows code page 855
  CP_DOS857 = 15,  // Windows code page 857
  CP_DOS860 = 16,  // Windows code page 860
  CP_DOS861 = 17,  // Windows code page 861
  CP_DOS863 = 18,  // Windows code page 863
  CP_DOS864 = 19,  // Windows code page 864
  CP_DOS865 = 20,  // Windows code page 865
  CP_DOS869 = 21,  // Windows code page 869
  CP_DOS932 = 22,  // Windows code page 932
  CP_MAC_ROMAN = 23,  // Windows code page 10000
  CP_BIG5 = 24,  // Windows code page 10002
  CP_KSC5601 = 25,  // Windows code page 949
  CP_JOHAB = 26,  // Windows code page 1361
  CP_DOS866 = 27,  // Windows code page 866
  CP_ANSI_1250 = 28,  // Windows code page 1250
  CP_ANSI_1251 = 29,  // Windows code page 1251
  CP_ANSI_1252 = 30,  // Windows code page 1252
  CP_GB2312 = 31,  // Windows code page 20936
  CP_ANSI_1253 = 32,  // Windows code page 1253
  CP_ANSI_1254 = 33,  // Windows code page 1254
  CP_ANSI_1255 = 34,  // Windows code page 1255
  CP_ANSI_1256 = 35,  // Windows code page 1256
  CP_ANSI_1257 = 36,  // Windows code page 1257
  CP_ANSI_874 = 37,  // Windows code page 874
  CP_ANSI_932 = 38,  // Windows code page 932
  CP_ANSI_936 = 39,  // Windows code page 936
  CP_ANSI_949 = 40,  // Windows code page 949
  CP_ANSI_950 = 41,  // Windows code page 950
  CP_ANSI_1361 = 42,  // Windows code page 1361
  CP_UNDEFINED_43 = 43,  // Windows code page 0
  CP_ANSI_1258 = 44,  // Windows code page 1258
  CP_UTF_8 = 45,  // Windows code page 65001
  CP_CNT = 46,  // marker: the code page the system services report
};

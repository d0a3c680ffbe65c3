// The glyphs of bytes 80h-FFh in each DOS code page known, as UTF-8. The
// definitions are made at build time from the build machine's iconv
// (cmake/code_page_tables.cmake), so every build has the same tables and
// none is typed by hand.
#ifndef DO_ZOZE_PLATFORM_CODE_PAGE_TABLES_H_
#define DO_ZOZE_PLATFORM_CODE_PAGE_TABLES_H_

#include <cstddef>

// Each glyph in place, NUL-terminated (none is longer than three bytes), so
// that the tables are constant data the loader need not relocate.
struct CodePageTable {
  int number;           // 437, 866, ...
  char high[128][4];    // [b - 80h]
};

// In ascending numbers, 437 first.
extern const CodePageTable kCodePageTables[];
extern const size_t kCodePageCount;

#endif  // DO_ZOZE_PLATFORM_CODE_PAGE_TABLES_H_

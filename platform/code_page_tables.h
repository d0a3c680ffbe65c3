// The glyphs of bytes 80h-FFh in each DOS code page known, as UTF-8. The
// definitions (code_page_tables.cc) are written by make_code_page_tables
// with the system's iconv, from code_pages.txt, the one place that names
// the code pages: nobody types a glyph by hand, and every build has the
// same tables. The bench's floors, plain C, show glyphs from the same
// tables, so this header is C as well.
#ifndef DO_ZOZE_PLATFORM_CODE_PAGE_TABLES_H_
#define DO_ZOZE_PLATFORM_CODE_PAGE_TABLES_H_

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Each glyph in place, NUL-terminated (none is longer than three bytes), so
// that the tables are constant data the loader need not relocate.
typedef struct CodePageTable {
  int number;           // 437, 866, ...
  char converter[8];    // iconv's name for it, which the tables came from
  char high[128][4];    // [b - 80h]
} CodePageTable;

// In ascending numbers, 437 first.
extern const CodePageTable kCodePageTables[];
extern const size_t kCodePageCount;

#ifdef __cplusplus
}
#endif

#endif  // DO_ZOZE_PLATFORM_CODE_PAGE_TABLES_H_

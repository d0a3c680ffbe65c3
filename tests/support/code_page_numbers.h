// The numbers of the code pages that the code page tables hold, in their
// order, for the platform's tests.
#ifndef DO_ZOZE_TESTS_SUPPORT_CODE_PAGE_NUMBERS_H_
#define DO_ZOZE_TESTS_SUPPORT_CODE_PAGE_NUMBERS_H_

#include <cstddef>
#include <vector>

#include "platform/code_page_tables.h"

inline std::vector<int> AllCodePages() {
  std::vector<int> numbers;
  for (size_t k = 0; k < kCodePageCount; ++k)
    numbers.push_back(kCodePageTables[k].number);
  return numbers;
}

#endif  // DO_ZOZE_TESTS_SUPPORT_CODE_PAGE_NUMBERS_H_

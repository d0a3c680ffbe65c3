// The code pages the programs take, as the list they are made from holds
// them (platform/code_pages.txt) and as their messages name them.
#ifndef DO_ZOZE_TESTS_SUPPORT_CODE_PAGE_LIST_H_
#define DO_ZOZE_TESTS_SUPPORT_CODE_PAGE_LIST_H_

#include <string>
#include <vector>

// The list's lines that name a code page, in its order: the number, a
// space and iconv's converter for it ("437 IBM437"). Comments left out.
std::vector<std::string> CodePageListLines();

// `words` as the programs' messages name a choice: "a, b or c".
std::string ChoiceOf(const std::vector<std::string>& words);

// The list's code pages as the programs' messages name them ("437, 737,
// ... 866 or 1125"). Throws when the list cannot be read, which fails the
// test.
std::string KnownCodePagesShown();

#endif  // DO_ZOZE_TESTS_SUPPORT_CODE_PAGE_LIST_H_

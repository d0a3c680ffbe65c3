// The code page that a run shows bytes 80h-FFh in: the first step of
// do_zoze and of the preview, before anything is shown or any file opened.
#ifndef DO_ZOZE_TOOL_CODE_PAGE_CHOICE_H_
#define DO_ZOZE_TOOL_CODE_PAGE_CHOICE_H_

// The code page named by DO_ZOZE_CODEPAGE; the machine's own when it is unset
// or empty (MachineCodePage). Any other value ends the run with status 1
// and one line:
//   "Unknown code page 'VALUE' in DO_ZOZE_CODEPAGE: it takes 437, ... or 1125"
void ChooseCodePage();

#endif  // DO_ZOZE_TOOL_CODE_PAGE_CHOICE_H_

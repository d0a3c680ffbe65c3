// Whether the process runs with rights that are not its user's own.
//
// Each system provides RightsNotOwn (set_id_posix.cc, set_id_windows.cc).
#ifndef DO_ZOZE_PLATFORM_SET_ID_H_
#define DO_ZOZE_PLATFORM_SET_ID_H_

// What gave the program rights its user does not have at its start, in the
// words of the refusal: "set-user-ID", "set-group-ID" or "set-user-ID and
// set-group-ID" (the real and the effective user, or group, differ), or, on
// Linux, "with file capabilities" (the kernel's AT_SECURE while the ids are
// the user's own). nullptr when nothing did; always on Windows, which has
// no such thing.
const char* RightsNotOwn();

#endif  // DO_ZOZE_PLATFORM_SET_ID_H_

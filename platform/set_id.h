// Whether the process runs with rights that are not its user's own.
//
// Each system provides RunsSetId (set_id_posix.cc, set_id_windows.cc).
#ifndef DO_ZOZE_PLATFORM_SET_ID_H_
#define DO_ZOZE_PLATFORM_SET_ID_H_

// True when the program was started with rights its user does not have:
// set-user-ID or set-group-ID (the real and the effective user, or group,
// differ) or, on Linux, file capabilities (the kernel's AT_SECURE). Never
// on Windows, which has no such thing.
bool RunsSetId();

#endif  // DO_ZOZE_PLATFORM_SET_ID_H_

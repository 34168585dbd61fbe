// OsPath.h -- internal paths to operating-system paths.
//
// Rules: inside the system paths are backslash-separated Shift-JIS text, as on the
// original platform. Only this layer turns them into paths for the operating system;
// no caller converts separators itself. The original file system ignored ASCII case,
// so a component that does not exist under its exact name is matched without regard to
// case against the entries of its directory.
#pragma once

#include <string>

// Turns every backslash into a slash, stepping over both bytes of a Shift-JIS character
// so a trail byte 0x5C stays a trail byte.
std::string SlashSeparated(const std::string& path);

// The operating-system path for an internal path: separators converted, then each
// component resolved without regard to case where the exact name does not exist.
// Components that match nothing are kept as given (the open then fails as it should).
std::string OsPath(const std::string& path);

#pragma once

// The strings that transfers, documents and the viewer share.

inline constexpr int IDS_BROWSE = 17;
/// Formatted with the path.
inline constexpr int IDS_FILE_TOO_BIG_FOR_SECTION = 118;
inline constexpr int IDS_LOCAL_FILE_NOT_CREATED = 1026;
inline constexpr int IDS_FILE_TOO_LARGE = 1061;
inline constexpr int IDS_NO_DISK_SPACE = 1090;
inline constexpr int IDS_FILE_NOT_READ = 1091;
inline constexpr int IDS_FILE_NOT_WRITTEN = 1092;
inline constexpr int IDS_FILE_NOT_OPENED = 1094;
inline constexpr int IDS_TRANSFER_FAILED = 1111;

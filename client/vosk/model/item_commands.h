#pragma once

#include <cstdint>

/// The commands of the items' context menus. Each one's menu text is the string with the next id.
namespace ItemCommand {
inline constexpr uint16_t kAddFile = 32786;
inline constexpr uint16_t kUpdate = 32804;
inline constexpr uint16_t kDrop = 32813;
inline constexpr uint16_t kMark = 32819;
inline constexpr uint16_t kLock = 32840;
inline constexpr uint16_t kReply = 61216;
inline constexpr uint16_t kNewSubject = 61218;
inline constexpr uint16_t kView = 61220;
inline constexpr uint16_t kLaunch = 61222;
inline constexpr uint16_t kInfo = 61224;
inline constexpr uint16_t kFyi = 61226;
inline constexpr uint16_t kDelete = 61228;
inline constexpr uint16_t kNewFolder = 61244;
inline constexpr uint16_t kSaveAs = 61266;
inline constexpr uint16_t kPrint = 61268;
inline constexpr uint16_t kUnlock = 61312;
inline constexpr uint16_t kNewSubjectInFolder = 61314;
inline constexpr uint16_t kNewSubjectInDocument = 61316;
} // namespace ItemCommand

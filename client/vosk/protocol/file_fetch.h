#pragma once

#include "client/vosk/model/item_types.h"
#include "platform/system/file_error.h"

#include <functional>
#include <string>

/// What is done with a file once it has been fetched.
enum class FetchFileMode : uint16_t {
    Copy = 0x01, ///< Nothing but put it at the destination, as every fetch that has one does.
    View = 0x02, ///< Show it in the file viewer, or else launch it.
    Launch = 0x04,
    ReadOnly = 0x08,
    KeepLocked = 0x10, ///< Its entry in the file cache stays locked, for the caller to unlock.
};
using FetchFileModes = Flags<FetchFileMode>;

/// What the caller of `FetchFile` wants.
struct FileFetch {
    FetchFileModes mode{};
    /// Empty for the file cache. A file that is there stays as it is unless the whole new one has come.
    std::string destination{};
    /// Whether the file viewer marks the terms of the last search.
    bool markMatches = false;
    /// Hears how a fetch ended that was under way or needed no request, maybe before `FetchFile` returns.
    std::function<void(bool succeeded, const std::string& path)> onDone{};
    WaitMode wait = WaitMode::NoWait;
};

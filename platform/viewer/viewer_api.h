#pragma once

#include "platform/frames/menu.h"

/// Loading the viewer library registers this class. The third child of such a window shows the file and has the focus.
inline constexpr std::string_view kViewerClass = "SCCVIEWER70";

/// What is sent to a viewer window.
namespace ViewerMessage {
inline constexpr UINT kViewFile = 2024; ///< wParam: ViewAs; lParam: const std::string*, the path. Gives a ViewResult.
inline constexpr UINT kCloseFile = 2025;
inline constexpr UINT kCopy = 2028;
inline constexpr UINT kSetOptions = 2032;     ///< wParam: the options, for the files to come.
inline constexpr UINT kGetFileInfo = 2034;    ///< lParam: ViewerFileInfo*. Gives whether a file is shown.
inline constexpr UINT kFind = 2041;           ///< lParam: const ViewerSearch*. Gives a FindResult.
inline constexpr UINT kFindNext = 2042;       ///< wParam: FindDirection. Gives a FindResult.
inline constexpr UINT kGetDisplayInfo = 2043; ///< lParam: ViewerDisplayInfo*
inline constexpr UINT kMenuCommand = 2046;    ///< wParam: a command of the viewer's own menu.
inline constexpr UINT kPrint = 2049;          ///< wParam: the window that owns the Print dialog.
inline constexpr UINT kSelectAll = 2052;
inline constexpr UINT kAddMark = 2066;  ///< lParam: const ViewerMark*
inline constexpr UINT kGoToMark = 2068; ///< wParam: MarkStep
} // namespace ViewerMessage

/// What a viewer window may send to its parent.
namespace ViewerNotice {
inline constexpr UINT kViewEmbeddedFile = 2133; ///< lParam: const ViewerEmbeddedFile*
inline constexpr UINT kHighlightRequest = 2135; ///< lParam: const ViewerTextChunk*
inline constexpr UINT kAnnotationEvent = 2136;
} // namespace ViewerNotice

/// Has every text that is shown offered to the parent, chunk by chunk, for it to mark.
inline constexpr WPARAM kViewerAsksForHighlights = 0x0100;

/// Any other value leaves the choice to the viewer as well.
enum class ViewAs : WPARAM { Text = 4000, HexDump = 4001, Detected = 0x8000 };

enum class ViewResult : LRESULT {
    Shown = 0,
    InvalidId = 1,
    NotLoaded = 2,
    OutOfMemory = 3,
    NoViewer = 4,
    WindowFailed = 5,
    ChunkerFailed = 6,
    OpenFailed = 7,
    Unknown = 8,
    Corrupt = 9,
    Empty = 10,
    Protected = 11,
    OtherFilesMissing = 12,
};

struct ViewerFileInfo {
    std::string formatName;
};

enum class DisplayType { None = 0, Text = 1, HexDump = 4, Picture = 7, Drawing = 9 };

struct ViewerDisplayInfo {
    DisplayType type = DisplayType::None;
    /// Null when this kind of display has no commands of its own.
    CMenu menu;
    std::string menuTitle;
};

enum class FindStart { Top = 1, Bottom = 2, Current = 4 };
enum class FindDirection : WPARAM { Down = 1, Up = 2 };
enum class FindResult : LRESULT { Found = 0, NotFound = 1 };

struct ViewerSearch {
    std::string text;
    FindStart start = FindStart::Current;
    FindDirection direction = FindDirection::Down;
    bool matchCase = false;
};

/// No word is split between two chunks.
struct ViewerTextChunk {
    size_t id;
    std::string_view text;
};

/// The positions count from the start of the chunk.
struct ViewerMark {
    size_t chunkId;
    size_t start;
    size_t end;
};

enum class MarkStep : WPARAM { First = 0x2001, Previous = 0x2003, Next = 0x2004 };

/// A temporary file, which is the parent's to delete.
struct ViewerEmbeddedFile {
    std::string path;
    std::string name;
};

#pragma once

#include "platform/window/message.h"

#include <functional>
#include <string>
#include <string_view>

// A control that shows a list of any length while it holds only the lines in view. It asks its parent, the owner, for
// each item as it comes into view. The owner may pump messages before it answers.

inline constexpr std::string_view kVListClass = "VList";
/// The id of the ordinary list box that is the control's only child.
inline constexpr UINT kVListInnerId = 100;

// Styles, beside the list box's. LBS_NOTIFY and LBS_WANTKEYBOARDINPUT say what reaches the owner.
inline constexpr uint32_t VLS_3D = 0x4000;
/// Items are named by their data rather than by their index.
inline constexpr uint32_t VLS_DATAMODE = 0x8000;

enum class VListStatus { Delivered = 0, Failed = -1, EndOfList = -2 };

/// No item, and the answer of a message that failed.
inline constexpr int32_t kVListError = -1;

/// A question to the owner, which answers in the same record. Also the argument of the messages that name an item.
struct VListRequest {
    UINT ctlId = 0;
    VListStatus status = VListStatus::Failed;
    /// How many items the control is going to want, counting this one.
    int count = 0;
    int32_t data = 0;
    int32_t index = 0;
    /// Turns an item's data into its place in the range, for the scroll thumb.
    std::function<int32_t(int32_t)> posCallback;
    std::string text;
    std::string findText;
    CRect rect;
};

// Messages to the control. "Record" means that lParam points to a VListRequest; an "item" is an index or data.
inline constexpr UINT VL_RESETCONTENT = WM_USER + 500;
/// wParam: VLQ_FIRST, VLQ_PREV, VLQ_NEXT, VLQ_LAST or VLQ_FINDNEAREST. lParam: the reference item, or -1 for none.
inline constexpr UINT VL_SETCURSEL = WM_USER + 501;
inline constexpr UINT VL_GETCURSEL = WM_USER + 502;
inline constexpr UINT VL_GETTEXT = WM_USER + 503;    ///< Record; fills `text`.
inline constexpr UINT VL_GETTEXTLEN = WM_USER + 504; ///< Record.
inline constexpr UINT VL_GETCOUNT = WM_USER + 505;
inline constexpr UINT VL_SELECTSTRING = WM_USER + 506;  ///< Record with `findText`.
inline constexpr UINT VL_FINDSTRING = WM_USER + 507;    ///< Record with `findText`.
inline constexpr UINT VL_GETITEMRECT = WM_USER + 508;   ///< Record; fills `rect`.
inline constexpr UINT VL_GETITEMDATA = WM_USER + 509;   ///< Record.
inline constexpr UINT VL_SETITEMDATA = WM_USER + 510;   ///< Record; the value is in the field that names no item.
inline constexpr UINT VL_SETITEMHEIGHT = WM_USER + 511; ///< lParam: pixels.
inline constexpr UINT VL_GETITEMHEIGHT = WM_USER + 512;
inline constexpr UINT VL_FINDSTRINGEXACT = WM_USER + 513; ///< Record with `findText`.
/// The control shows nothing before it.
inline constexpr UINT VL_INITIALIZE = WM_USER + 514;
inline constexpr UINT VL_GETTOPITEM = WM_USER + 516;
inline constexpr UINT VL_SETTOPITEM = WM_USER + 517; ///< lParam: the item.
inline constexpr UINT VL_GETHEXTENT = WM_USER + 518;
inline constexpr UINT VL_SETHEXTENT = WM_USER + 519; ///< wParam: pixels.
inline constexpr UINT VL_REFRESH = WM_USER + 520;
inline constexpr UINT VL_GETLINES = WM_USER + 521;
inline constexpr UINT VL_PAGEDOWN = WM_USER + 522; ///< wParam: items beyond a page.
inline constexpr UINT VL_PAGEUP = WM_USER + 523;

// Questions to the owner; lParam points to a VListRequest.
inline constexpr UINT VLQ_FINDSTRING = WM_USER + 600;
inline constexpr UINT VLQ_FINDEXACT = WM_USER + 601;
inline constexpr UINT VLQ_GETDATA = WM_USER + 603;
inline constexpr UINT VLQ_GETTEXT = WM_USER + 604;
inline constexpr UINT VLQ_GETTEXTLEN = WM_USER + 605; ///< Answered by the message's result.
inline constexpr UINT VLQ_FIRST = WM_USER + 606;
inline constexpr UINT VLQ_PREV = WM_USER + 607;
inline constexpr UINT VLQ_NEXT = WM_USER + 608;
inline constexpr UINT VLQ_LAST = WM_USER + 609;
inline constexpr UINT VLQ_FINDNEAREST = WM_USER + 610;
/// The list's length goes into `index`. An owner that cannot tell it puts the control into data mode.
inline constexpr UINT VLQ_RANGE = WM_USER + 611;
inline constexpr UINT VLQ_FINDPERCENT = WM_USER + 612;

// Notifications to the owner; wParam is the control's id.
inline constexpr UINT VLQ_RELEASEITEM = WM_USER + 700; ///< lParam: the item that left the window.
inline constexpr UINT VLQ_RELEASEALL = WM_USER + 701;

/// Does nothing the second time.
void RegisterVListClass();

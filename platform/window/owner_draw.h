#pragma once

#include "platform/core/geometry.h"
#include "platform/drawing/brush.h"
#include "platform/window/handle.h"

class CDC;

enum OwnerDrawType : int { ODT_LISTBOX = 2, ODT_COMBOBOX = 3 };

inline constexpr UINT ODA_DRAWENTIRE = 0x01;
inline constexpr UINT ODA_FOCUS = 0x04;

inline constexpr UINT ODS_SELECTED = 0x01;
inline constexpr UINT ODS_DISABLED = 0x04;
inline constexpr UINT ODS_FOCUS = 0x10;

struct DRAWITEMSTRUCT {
    OwnerDrawType CtlType = ODT_LISTBOX;
    UINT CtlID = 0;
    int itemID = -1; ///< -1: only the focus rectangle of an empty list.
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = kNoWindow;
    CDC* dc = nullptr;
    CRect rcItem;
    uintptr_t itemData = 0;
};

struct MEASUREITEMSTRUCT {
    OwnerDrawType CtlType = ODT_LISTBOX;
    UINT CtlID = 0;
    int itemID = 0;
    int itemWidth = 0;
    int itemHeight = 0;
    uintptr_t itemData = 0;
};

struct DELETEITEMSTRUCT {
    OwnerDrawType CtlType = ODT_LISTBOX;
    UINT CtlID = 0;
    int itemID = 0;
    HWND hwndItem = kNoWindow;
    uintptr_t itemData = 0;
};

struct COMPAREITEMSTRUCT {
    OwnerDrawType CtlType = ODT_LISTBOX;
    UINT CtlID = 0;
    HWND hwndItem = kNoWindow;
    int itemID1 = 0;
    uintptr_t itemData1 = 0;
    int itemID2 = 0;
    uintptr_t itemData2 = 0;
};

enum ControlKind { CTLCOLOR_LISTBOX = 2, CTLCOLOR_BTN, CTLCOLOR_DLG, CTLCOLOR_STATIC = 6 };

/// What a control asks its parent, and a dialog itself, before it paints. The asker presets the usual colours in the
/// context and the brush; the answer is whatever the handler changes.
struct ControlColors {
    CDC& dc;
    HWND control;
    ControlKind kind;
    CBrush background;
};

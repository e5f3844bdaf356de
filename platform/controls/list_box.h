#pragma once

#include "platform/controls/control.h"

inline constexpr std::string_view kListBoxClass = "ListBox";

inline constexpr uint32_t LBS_NOTIFY = 0x0001;
inline constexpr uint32_t LBS_SORT = 0x0002; ///< By text, without regard to case.
inline constexpr uint32_t LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr uint32_t LBS_HASSTRINGS = 0x0040; ///< Every list box keeps both a text and a value for each item.
inline constexpr uint32_t LBS_USETABSTOPS = 0x0080;
inline constexpr uint32_t LBS_NOINTEGRALHEIGHT = 0x0100; ///< Every list box keeps the size it was given.
inline constexpr uint32_t LBS_MULTICOLUMN = 0x0200;
inline constexpr uint32_t LBS_WANTKEYBOARDINPUT = 0x0400;
inline constexpr uint32_t LBS_DISABLENOSCROLL = 0x1000;

inline constexpr int LBN_SELCHANGE = 1; ///< Only for what the user does.
inline constexpr int LBN_DBLCLK = 2;
inline constexpr int LBN_SELCANCEL = 3;
inline constexpr int LBN_SETFOCUS = 4;
inline constexpr int LBN_KILLFOCUS = 5;

inline constexpr int LB_ERR = -1;

inline constexpr UINT LB_ADDSTRING = WM_USER + 1; ///< lParam: const char*

/// A list with at most one selected item. It runs the scroll bars that its style had when it was created, and leaves
/// the others to whoever wants them. While the left button is held outside it, it gets WM_SYSTIMER.
///
/// An owner-drawn one sends WM_MEASUREITEM as it is created; an object that subclasses it later uses SetItemHeight.
/// Items are drawn whole on a cleared background, and then the focused one once more with ODA_FOCUS.
class CListBox : public CWnd {
public:
    bool Create(uint32_t style, const CRect& rect, CWnd* parent, UINT id);

    int GetCount() const;
    /// These two return the item's index. An `index` of -1 appends.
    int AddString(std::string_view text, uintptr_t data = 0);
    int InsertString(int index, std::string_view text, uintptr_t data = 0);
    /// Returns how many items are left, or LB_ERR.
    int DeleteString(int index);
    void ResetContent();

    std::string GetText(int index) const;
    /// 0 when there is no such item.
    uintptr_t GetItemData(int index) const;
    void SetItemData(int index, uintptr_t data);

    /// The searches ignore case, begin after the item `after` (-1: at the top) and go round once.
    int FindString(int after, std::string_view prefix) const;
    int FindStringExact(int after, std::string_view text) const;
    int SelectString(int after, std::string_view prefix);

    int GetCurSel() const;
    /// Scrolls the item into view and returns `index`. When there is no such item, nothing is selected: LB_ERR.
    int SetCurSel(int index);
    int GetTopIndex() const;
    void SetTopIndex(int index);

    /// In client coordinates; empty when there is no such item.
    CRect GetItemRect(int index) const;
    /// LB_ERR where there is no item.
    int ItemFromPoint(CPoint point) const;
    int GetItemHeight() const;
    void SetItemHeight(int height);
    void SetColumnWidth(int width);
    /// In dialog units.
    void SetTabStops(const std::vector<int>& stops);
    int GetHorizontalExtent() const;
    void SetHorizontalExtent(int width);

protected:
    /// Called for an owner-drawn list unless the parent answers for it.
    virtual void DrawItem(const DRAWITEMSTRUCT& /*item*/) {}
    virtual void MeasureItem(MEASUREITEMSTRUCT& /*item*/) {}
    virtual void DeleteItem(const DELETEITEMSTRUCT& /*item*/) {}

    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

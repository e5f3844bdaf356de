#pragma once

#include "platform/controls/control.h"

inline constexpr std::string_view kComboBoxClass = "ComboBox";

inline constexpr uint32_t CBS_DROPDOWN = 0x0002; ///< Its text can be typed.
inline constexpr uint32_t CBS_DROPDOWNLIST = 0x0003;
inline constexpr uint32_t CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr uint32_t CBS_SORT = 0x0100;

inline constexpr int CBN_SELCHANGE = 1; ///< Only when the user picks another item.
inline constexpr int CBN_SETFOCUS = 3;
inline constexpr int CBN_KILLFOCUS = 4;
inline constexpr int CBN_EDITCHANGE = 5;

inline constexpr int CB_ERR = -1;

/// A field with a list that drops down; the window is the field alone. Its text is what the field shows. The calls
/// are those of CListBox.
class CComboBox : public CWnd {
public:
    int GetCount() const;
    int AddString(std::string_view text, uintptr_t data = 0);
    int InsertString(int index, std::string_view text, uintptr_t data = 0);
    int DeleteString(int index);
    void ResetContent();

    std::string GetLBText(int index) const;
    uintptr_t GetItemData(int index) const;

    int FindString(int after, std::string_view prefix) const;
    int FindStringExact(int after, std::string_view text) const;
    int SelectString(int after, std::string_view prefix);

    int GetCurSel() const;
    int SetCurSel(int index);

    /// For an owner-drawn one. An `index` of -1 means the field, which grows or shrinks with it; any other, the items.
    void SetItemHeight(int index, int height);

protected:
    /// Called for an owner-drawn one unless the parent answers for it.
    virtual void DrawItem(const DRAWITEMSTRUCT& /*item*/) {}

    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

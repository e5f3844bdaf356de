#pragma once

#include "client/vosk/model/item_types.h"
#include "platform/controls/button.h"
#include "platform/controls/list_box.h"

/// The band that names the participants of a private discussion: a list of lines, with a label and a button to its
/// left. Part of a `CParticipantWnd`.
class CParticipantList : public CListBox {
public:
    /// The band starts hidden, `top` pixels down in its host.
    void Create(CWnd& host, int top);

    /// Also fits a band that is shown already to a new width of its host.
    void Show(int hostWidth);
    void Hide();
    bool IsShown() const { return m_shown; }
    int GetBottom() const;

    /// Each of the names ends with a newline.
    void SetParticipants(std::string names, std::vector<ItemId> ids);
    /// Without a selection the list says that there is none.
    void Clear(bool hasSelection);
    bool IsEmpty() const { return m_ids.empty(); }

    void PaintLabel(CDC& hostDC) const;

protected:
    void OnPaint() override;
    void DrawItem(const DRAWITEMSTRUCT& item) override;

private:
    void FillLines();
    void InvalidateLabel() const;

    CButton m_addButton;
    bool m_shown = false;
    bool m_hasSelection = false;
    int m_top = 0;
    int m_listHeight = 0;
    CSize m_labelSize;
    std::string m_names;
    std::vector<ItemId> m_ids;
};

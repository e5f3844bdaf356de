#pragma once

#include "client/vosk/model/vosk_dialog.h"

/// Select Icon: shows every icon that a section can have.
class CSelectIconDlg : public CVoskDialog {
public:
    /// `index` is selected at first, and changed when the dialog ends with IDOK.
    CSelectIconDlg(CWnd* parent, CVosk& vosk, uint16_t& index);

    void OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    class CIconListBox : public CListBox {
        void DrawItem(const DRAWITEMSTRUCT& item) override;
    };

    uint16_t& m_index;
    CIconListBox m_icons;
};

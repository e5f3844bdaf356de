#pragma once

#include "client/vosk/model/section.h"
#include "client/vosk/model/vosk_dialog.h"

inline constexpr int IDS_YES = 97;
inline constexpr int IDS_NO = 98;

/// Shows what the user may do in a section.
class CPermissionsDlg : public CVoskDialog {
public:
    CPermissionsDlg(CWnd* parent, const CSection& section, CVosk& vosk);

protected:
    bool OnInitDialog() override;

private:
    SectionRights m_rights;
};

#pragma once

#include "client/vosk/model/section.h"
#include "platform/dialogs/dialog_template.h"
#include "toolkit/poly/poly.h"

class CTopicInfoDlg;

// Where every page of the section properties dialog lies, and its size.
inline constexpr PageAt kSectionPageAt{7, 7};
inline constexpr CSize kSectionPageSize{300, 170};

inline constexpr int IDS_NEW_SUBSECTION = 125;

/// What the General and Purge pages edit. The section itself changes only when every page has been accepted.
struct SectionSettings {
    static SectionSettings Of(const CSection& section);
    void ApplyTo(CSection& section) const;

    std::string name;
    uint16_t iconIndex = 0;
    SectionPolicies policies = kAllSectionPolicies;
    SectionLimits limits;
};

/// A page of the section properties dialog, and a member of it. Its window can go during any wait, but not the object.
class CSectionPage : public CPolyChild {
public:
    CSectionPage(CTopicInfoDlg& dialog, UINT templateId) : m_dialog(dialog), m_templateId(templateId) {}

    CPolyChild* Open();
    /// Checks the controls and takes their values. False keeps the dialog open on this page.
    virtual bool Accept() { return UpdateData(); }

protected:
    /// Null when the Vosk is closing.
    CVosk* GetVosk() const;
    /// To be asked after a wait.
    bool IsLive() const { return m_hWnd && GetVosk(); }
    void EnableControls(bool enable);

    /// Called when the page first shows, for one that waits for the server.
    virtual void Load() {}
    void OnActivatePage() override;

    CTopicInfoDlg& m_dialog;

private:
    UINT m_templateId;
    bool m_shown = false;
};

/// A limit as a check box and a number, which has to fit only while the box is checked.
void DDX_Limit(CDataExchange& exchange, UINT checkId, UINT editId, int16_t& limit);
/// The masked edit of a passkey.
DialogControl PasskeyEdit(int x, int y, int width);
void DDX_Passkey(CDataExchange& exchange, std::string& passkey);

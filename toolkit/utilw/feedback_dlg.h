#pragma once

#include "toolkit/3d/dialog_3d.h"

struct FeedbackOptions {
    /// Empty keeps the dialog's own caption.
    std::string title;
    CWnd* owner = nullptr;
    bool disableOwner = false;
    /// Posted to the owner when the user cancels. With 0 the caller polls IsCancelled.
    UINT cancelMessage = 0;
};

/// A modeless dialog that is up while its caller works in a loop of its own. Cancel only tells the caller, who then
/// ends it. Owned by that caller.
class CFeedbackDlg : public CDialog3D {
public:
    ~CFeedbackDlg() override;

    bool Create();
    void End();
    bool IsCancelled() const { return m_cancelled; }

    void OnCancel() override;
    void OnOK() override {}

protected:
    /// `messageId` is the text control that tells of a cancellation.
    CFeedbackDlg(UINT templateId, UINT messageId, FeedbackOptions options);

    bool OnInitDialog() override;
    void DisableCancel();

    /// The only time at which the user is served during the work.
    void PumpWaitingMessages();

private:
    void ReleaseOwner();

    UINT m_layoutId;
    UINT m_messageId;
    std::string m_title;
    WeakRef<CWnd> m_owner;
    UINT m_cancelMessage;
    bool m_disableOwner;
    bool m_holdsOwner = false;
    bool m_cancelled = false;
};

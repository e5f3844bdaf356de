/*
 * Runs a modeless progress dialog beside the caller's own work loop. Create may disable the owner,
 * PumpWaitingMessages lets the user act during the work, and OnCancel records the wish to stop
 * without closing the window. End then takes the window down, and may be called repeatedly since
 * the destructor calls it too.
 */
#include "toolkit/utilw/feedback_dlg.h"

#include "platform/core/string_table.h"
#include "platform/window/message_loop.h"
#include "toolkit/misc/window_helpers.h"

#include <utility>

namespace {

constexpr int IDS_CANCELED = 32024;

const CStringTable kStrings{{IDS_CANCELED, "Canceled"}};

} // namespace

CFeedbackDlg::CFeedbackDlg(UINT templateId, UINT messageId, FeedbackOptions options)
    : m_layoutId(templateId), m_messageId(messageId), m_title(std::move(options.title)), m_owner(options.owner),
      m_cancelMessage(options.cancelMessage), m_disableOwner(options.disableOwner)
{
}

CFeedbackDlg::~CFeedbackDlg()
{
    End();
}

bool CFeedbackDlg::Create()
{
    if (!CDialog3D::Create(m_layoutId, m_owner.Get()))
        return false;
    CenterWindowOnScreen(*this);
    ShowWindow(SW_SHOW);
    return true;
}

void CFeedbackDlg::End()
{
    // The owner is enabled before the dialog goes, because Windows cannot activate a disabled
    // window and would turn to another one.
    ReleaseOwner();
    if (!m_hWnd)
        return;
    if (m_owner)
        m_owner->SetFocus();
    DestroyWindow();
}

void CFeedbackDlg::OnCancel()
{
    // Escape can still arrive after the button is disabled, and a second cancel must not post
    // again.
    if (!GetControl(IDCANCEL).IsWindowEnabled())
        return;
    ReleaseOwner();
    m_cancelled = true;
    if (m_cancelMessage && m_owner)
        m_owner->PostMessage(m_cancelMessage);
    DisableCancel();
    SetDlgItemText(m_messageId, LoadString(IDS_CANCELED));
}

bool CFeedbackDlg::OnInitDialog()
{
    CDialog3D::OnInitDialog();
    // EnableWindow tells whether the window was disabled before. An owner that somebody else had
    // disabled is not held, and so not enabled at the end.
    m_holdsOwner = m_disableOwner && m_owner && !m_owner->EnableWindow(false);
    if (!m_title.empty())
        SetWindowText(m_title);
    return true;
}

void CFeedbackDlg::DisableCancel()
{
    GetControl(IDCANCEL).EnableWindow(false);
    EnableCloseCommand(false);
}

void CFeedbackDlg::PumpWaitingMessages()
{
    const WeakRef<CFeedbackDlg> self = this;
    MSG message;
    // A dispatched message may close the dialog or delete this object, so both are tested before
    // each round.
    while (self && m_hWnd && PeekMessage(message)) {
        if (IsDialogMessage(message))
            continue;
        TranslateMessage(message);
        DispatchMessage(message);
    }
}

void CFeedbackDlg::ReleaseOwner()
{
    if (std::exchange(m_holdsOwner, false) && m_owner)
        m_owner->EnableWindow(true);
}

#include "tests/client/dialogs/compose_fixture.h"

#include "client/dialogs/new_subject_dlg.h"
#include "client/dialogs/reply_dlg.h"
#include "client/vosk/model/section.h"
#include "client/vosk/protocol/client_connection.h"

LRESULT CComposeFixture::CMainWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_DRAFT_DISCONNECTED)
        return CWnd::WindowProc(message, wParam, lParam);
    // The cast gives null for a handle that is no draft window, and the message then ends without
    // effect.
    if (auto* draft = dynamic_cast<CDraftWindow*>(FromHandle(static_cast<HWND>(wParam))))
        draft->SaveTextOnDisconnect();
    return 0;
}

void CComposeFixture::SetUp()
{
    CServerFixture::SetUp();
    ASSERT_TRUE(m_mainWindow.CreateEx(0, kPlainWindowClass, "Main", WS_POPUP | WS_VISIBLE, {0, 0, 700, 560}));
    m_app.SetMainWnd(&m_mainWindow);
    ASSERT_TRUE(pane.Create(WS_CHILD | WS_VISIBLE, {0, 0, 300, 200}, &m_mainWindow, 1));
    Vosk().SetTileWindow(&pane);
}

void CComposeFixture::TearDown()
{
    // Comes before the check, so that a box brought up by logging out counts too. A test must have
    // taken every box it expects.
    client.LogOut();
    EXPECT_EQ(boxes.Take(), Texts{});
    m_app.SetMainWnd(nullptr);
}

CItem& CComposeFixture::PostBoxOf(const char* section)
{
    // The pane reports this item as its context, so it has to be set before a window asks for it.
    pane.postBox = AsItem(Vosk().GetPostBox(&client.Load(section)));
    return *pane.postBox;
}

UiWindow CComposeFixture::OpenNewSubject(const char* section)
{
    EXPECT_TRUE(CNewSubjectDlg::Open(pane, Vosk(), PostBoxOf(section), nullptr));
    Settle();
    return UiWindow::Find("New Subject");
}

UiWindow CComposeFixture::OpenReply(ControlValue item)
{
    EXPECT_TRUE(CReplyDlg::Open(pane, Vosk(), client.Load(std::move(item))));
    Settle();
    return UiWindow::Find("Reply");
}

void CComposeFixture::Write(UiWindow dialog, std::string_view subject, std::string_view message)
{
    // An empty subject leaves the field as it is; the text is typed at the caret, not put in place
    // of what is there.
    if (!subject.empty())
        dialog.Item(IDC_COMPOSE_SUBJECT).Enter(subject);
    dialog->GetDlgItem(IDC_COMPOSE_MESSAGE)->SetFocus();
    TypeText(message);
}

void CComposeFixture::SelectTab(UiWindow dialog, int index)
{
    const CRect tab = dynamic_cast<CPolyTab&>(*dialog.operator->()).GetTabRect(index);
    dialog.Click({(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
}

std::string CComposeFixture::GetMessage(UiWindow dialog)
{
    return dialog->GetDlgItemText(IDC_COMPOSE_MESSAGE);
}

void CComposeFixture::PostAndClose(UiWindow dialog)
{
    dialog.Item("Post").Click();
    EXPECT_TRUE(PumpUntil([&] { return !dialog.Exists(); }));
    server.Sync();
}

void CComposeFixture::Follow(const char* section)
{
    client.Connection().RequestDynUpdate(client.Load<CSection>(section), &pane);
    server.Sync();
}

void CComposeFixture::DeleteOnServer(ControlValue item)
{
    server.Run("delete", {{"item", std::move(item)}});
    server.Sync();
}

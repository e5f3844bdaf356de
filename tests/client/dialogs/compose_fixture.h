#pragma once

#include "client/dialogs/posting_view.h"
#include "client/vosk/model/vosk_views.h"
#include "platform/frames/app.h"
#include "tests/server/fixture/server_fixture.h"
#include "toolkit/outline/outline_view.h"

/// Stands in for the viewer and its outline, which lists nothing.
class CStandInPane : public COutlineView, public CPostingView, public CItemView, public CVoskTileWindow {
public:
    CStandInPane() : COutlineView(15, 7, 8) {}

    COutlineView& GetPostingOutline() override { return *this; }
    void ShowPostingParent(CItem&) override {}
    void ShowPostingSection(CItem& section) override
    {
        shownSections.push_back(dynamic_cast<CSection&>(section).GetName());
    }

    CVosk* GetVosk() const override { return nullptr; }
    CItem* GetContextItem() const override { return postBox.Get(); }
    SectionRights GetContextRights() const override { return {}; }
    bool CanPost() const override { return true; }
    bool CanDeleteCurrent() const override { return false; }

    void OnItemChanged(CItem*, ItemChanges) override {}
    void BringUp() override {}
    void PostClose() override {}
    bool IsDiscussionPane(const CWnd& window) const override { return &window == this; }
    CItemView* GetLinkedView() override { return this; }
    void RefreshSections() override {}

    WeakRef<CItem> postBox;
    Texts shownSections;
};

/// Ann is logged in, with a main window that finishes the drafts whose link is lost.
class CComposeFixture : public CServerFixture {
protected:
    static constexpr char kLunch[] = "Lunch on Friday";

    void SetUp() override;
    void TearDown() override;

    /// Also makes it the one that the pane lists.
    CItem& PostBoxOf(const char* section);
    UiWindow OpenNewSubject(const char* section = "Lounge");
    UiWindow OpenReply(ControlValue item = kLunch);

    static void Write(UiWindow dialog, std::string_view subject, std::string_view message);
    static void SelectTab(UiWindow dialog, int index);
    static std::string GetMessage(UiWindow dialog);
    /// Clicks Post and waits for the dialog to go.
    void PostAndClose(UiWindow dialog);

    /// Ann hears what others do in the section, as an outline that shows it would.
    void Follow(const char* section);
    /// As another user would, and Ann hears of it if she follows its section.
    void DeleteOnServer(ControlValue item);

    CStandInPane pane;
    CMessageBoxes boxes;

private:
    class CMainWindow : public CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    };

    CWinApp m_app;
    CMainWindow m_mainWindow;
};

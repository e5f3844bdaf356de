#pragma once

#include "client/view/message_list.h"
#include "client/view/outline_hosts.h"
#include "client/vosk/model/message.h"
#include "tests/server/fixture/server_fixture.h"

/// An outline by itself, in a window that stands in for the tiles and keeps a record of what it is asked.
class COutlineStand : public CWnd, public CSectionNavigator, public CParticipantHost, public CVoskTileWindow {
public:
    /// Without a parent it is a window of its own.
    COutlineStand(CVosk& vosk, const CRect& rect, CWnd* parent = nullptr);
    ~COutlineStand() override;

    void Show(CSection* section);

    CSection* GetCurrentSection() const override { return m_section.Get(); }
    void GoBack() override { moves.push_back("back"); }
    void GoToParentSection() override { moves.push_back("parent"); }
    void GoToFirstSubsection() override { moves.push_back("down"); }
    void GoToPrevSection() override { moves.push_back("previous"); }
    void GoToNextSection() override { moves.push_back("next"); }
    void GoToPersonalLevel() override { moves.push_back("personal"); }
    void GoToRootLevel() override { moves.push_back("root"); }

    void ShowParticipants(const CPrivateDiscussion& discussion) override
    {
        participants = discussion.GetParticipantNames();
    }
    void ClearParticipants(bool) override { participants.clear(); }

    void OnItemChanged(CItem* item, ItemChanges changes) override;
    void BringUp() override {}
    void PostClose() override {}
    bool IsDiscussionPane(const CWnd& window) const override { return &window == list.get(); }
    CItemView* GetLinkedView() override { return list.get(); }
    void RefreshSections() override {}

    std::unique_ptr<CMessageList> list = std::make_unique<CMessageList>();
    Texts moves;
    std::string participants;

private:
    WeakRef<CVosk> m_vosk;
    WeakRef<CSection> m_section;
};

/// Ann Lee before an outline that has the focus.
class COutlineFixture : public CServerFixture {
public:
    using CServerFixture::CServerFixture;

    void SetUp() override;

    CMessageList& List() const { return *stand->list; }
    UiWindow Ui() const { return List(); }

    /// Returns when the server has answered and the rows are painted.
    void Sync();
    void Show(const char* section);

    /// For each row its title, or else the first three words of its text, behind a ">" for each level.
    Texts Rows() const;
    /// The row that reads so, without its level. Throws when there is none.
    int Row(std::string_view text) const;
    const CPostedRow& Posted(std::string_view text) const;
    CItem& ItemOf(std::string_view text) const { return *AsItem(Posted(text).GetNode()); }
    CPoint IconOf(std::string_view text) const;
    CPoint TextOf(std::string_view text) const;
    std::string Current() const;

    void Select(std::string_view text);
    /// Selects the row and presses Enter.
    void Open(std::string_view text);
    void Run(UINT command);
    bool IsEnabled(UINT command) const;

    CMessageBoxes boxes;
    std::unique_ptr<COutlineStand> stand;
};

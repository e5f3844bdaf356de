#pragma once

#include "client/base/file_cache.h"
#include "client/vosk/model/section.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/model/vosk_host.h"
#include "client/vosk/model/vosk_views.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/login_job.h"
#include "platform/window/window.h"
#include "tests/client/vosk/scripted_session.h"
#include "tests/client/vosk/server_records.h"
#include "tests/support/hex.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

inline constexpr ItemId kRootPostBoxId = 4;
inline constexpr ItemId kPersonalSectionId = 10;
inline constexpr ItemId kPersonalPostBoxId = 11;
inline constexpr uint32_t kServerId = 0xABC;

/// A Vosk's viewer that only takes notes.
class CRecordingViewer : public CVoskTileWindow, public CItemView {
public:
    /// "id:flags" in decimal and hexadecimal, as in "20:1100", since the last call.
    Texts TakeChanges() { return std::exchange(m_changes, {}); }

    void OnItemChanged(CItem* item, ItemChanges changes) override;
    void BringUp() override {}
    void PostClose() override { ++closeRequests; }
    bool IsDiscussionPane(const CWnd&) const override { return false; }
    CItemView* GetLinkedView() override { return this; }
    void RefreshSections() override {}

    CVosk* GetVosk() const override { return vosk.Get(); }
    CItem* GetContextItem() const override { return contextItem.Get(); }
    SectionRights GetContextRights() const override { return {}; }
    bool CanPost() const override { return true; }
    bool CanDeleteCurrent() const override { return true; }

    WeakRef<CVosk> vosk;
    WeakRef<CItem> contextItem;
    int closeRequests = 0;

private:
    Texts m_changes;
};

/// Stands in for the main frame and the Open Session dialog, over a scripted session.
class CLoginFixture : public testing::Test, public CVoskHost, public CLoginTarget {
public:
    CLoginFixture();
    ~CLoginFixture() override;

    /// Opens a fresh session and sends the login of Ann Smith, whose password is "Secret", as job -1.
    void StartLogin();
    /// Runs a whole login, with an empty read list if one is asked for, and forgets what was sent. The Vosk gets the
    /// viewer as its tile window, but no view count.
    void LogIn(const Messages& sections = DefaultSections(), uint32_t serverOrdinal = 1);
    /// Deletes the Vosk, or the connection that never got one.
    void LogOut();

    static CFlat ChallengeReply() { return FlatOf("01 02 03 04 05 06 07 08"); }
    static CFlat AcceptanceReply(uint32_t serverOrdinal = 1);
    static CFlat OwnUserReply() { return UserReply(0x0081, kOwnUserId, "Smith", "Ann"); }
    /// A read list in which only these items have been read.
    static CFlat ReadListReply(std::initializer_list<ItemId> read = {});
    /// The Personal section, and the root section, which counts 5 items. Each post box has discussions to be fetched.
    static Messages DefaultSections();

    CItem& Root() const { return *vosk->GetRootItem(); }
    CItem& PostBox() const { return *Root().GetFirstChildItem(); }
    /// Throws when it is not loaded.
    template <class Item = CItem>
    Item& Loaded(ItemId id) const
    {
        return dynamic_cast<Item&>(FindOrThrow(id));
    }

    /// Asks for the item's children and has them answered at once.
    void LoadChildren(CItem& parent, const Messages& replies);

    /// The loaded tree from the item on, as "20(21 22(?) ...) 30". "..." is a dropped link, "?" an unknown one and "*"
    /// a requested one.
    static std::string Tree(NodeLink first);

    /// The texts that were posted to the main frame since the last call.
    Texts TakeNotices() { return std::exchange(m_notices, {}); }

    CWnd& GetHostWindow() override { return m_frame; }
    void PostNotice(uint16_t stringId, std::string text) override;
    void UpdateCommandStates() override {}
    void ShowTrackActivity(bool active) override { trackActivity = active; }
    void OpenViewer(CVosk&) override {}
    CVoskWindow* CreateTrackWindow(CVosk&) override { return nullptr; }
    CVoskSearchWindow* CreateSearchWindow(CVosk&) override { return nullptr; }

    std::unique_ptr<CClientConnection> OnLoginAccepted() override;
    /// Destroys a Vosk that has been made, as the dialog does.
    void OnLoginResult(ServerError code) override;
    void OnTooManyVosks() override { ++tooManyVosks; }
    void OnLoginComplete(CVosk& opened) override;

    CFileCache fileCache;
    std::unique_ptr<CScriptedSession> session;
    WeakRef<CClientConnection> connection;
    /// Null until the login is complete.
    WeakRef<CVosk> vosk;
    std::optional<ServerError> loginResult;
    int tooManyVosks = 0;
    CRecordingViewer viewer;
    bool trackActivity = false;

private:
    CItem& FindOrThrow(ItemId id) const;

    CWnd m_frame;
    std::unique_ptr<CClientConnection> m_ownedConnection;
    Texts m_notices;
};

/// Starts with the default sections logged in.
class CVoskFixture : public CLoginFixture {
public:
    void SetUp() override { LogIn(); }
};

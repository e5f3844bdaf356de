#pragma once

#include "client/base/main_window.h"
#include "client/dialogs/attachments_page.h"
#include "client/dialogs/original_message_page.h"
#include "client/dialogs/post_options_page.h"
#include "client/dialogs/posting_opener.h"
#include "client/dialogs/spelling_page.h"
#include "client/vosk/model/held_item.h"
#include "client/vosk/model/item.h"
#include "client/vosk/model/vosk_listener.h"
#include "client/vosk/protocol/add_request.h"
#include "common/job_slot.h"
#include "toolkit/poly/poly_tab.h"

class CMessage;
class CRecipientsPage;
class CSection;

inline constexpr UINT IDD_COMPOSE = 122;
inline constexpr UINT IDC_COMPOSE_MESSAGE = 104;
inline constexpr UINT IDC_COMPOSE_SUBJECT = 108;
inline constexpr UINT IDC_COMPOSE_DISCUSSION = 2025;
inline constexpr UINT IDC_COMPOSE_SUBJECT_LABEL = 2026;
inline constexpr UINT IDC_COMPOSE_MARK = 2071;

enum class ComposePage { Attachments, Spelling, Recipients, Options, OriginalMessage };

/// The modeless window in which a new discussion or a reply is written. It belongs to its window, and so can be gone
/// after any wait, in a handler of one of its pages too.
///
/// The draft is kept until the server has accepted it: Post only hides the window, which comes back if the posting
/// fails or the answer is late.
class CComposeDlg : public CPolyTab, public CVoskListener, public CDraftWindow {
public:
    ~CComposeDlg() override;

    // For the pages.

    /// Null once the Vosk is closing.
    CVosk* GetVosk() const { return GetListenedVosk(); }
    virtual CSection* GetSection() const = 0;
    virtual CItem* GetRepliedItem() const { return nullptr; }
    virtual CEdit* GetSubjectEdit() const { return nullptr; }
    CEdit& GetMessageEdit() const;

    virtual bool MayPostBulletin() const { return false; }
    /// Clears and disables the discussion's mark. Nothing where the mark cannot be taken away.
    virtual std::optional<TrackLevel> TakeTrackLevel() { return std::nullopt; }
    virtual void RestoreTrackLevel(TrackLevel) {}

    /// With the number of attachments filled in.
    std::string GetTabLabels() const override;
    void UpdateAttachmentsTab();

    /// Post.
    void OnOK() override;
    void OnCancel() override;
    void OnVoskClosing(CloseReason reason) override;
    void SaveTextOnDisconnect() override;

    /// Whether closing now would lose something that the user wrote, pasted, dropped, attached or chose and has not
    /// posted.
    bool HoldsUnpostedWork() const override;
    /// While Post has handed the posting on and the window has not yet seen the server's answer.
    bool HoldsWorkOnItsWay() const override;

protected:
    /// What the window starts with: text handed over by the user, or a section's template, which is none of the
    /// user's work.
    enum class InitialText { Handed, Template };

    CComposeDlg(CPostingView& opener, CVosk& vosk, int labelsId, std::string initialText,
                InitialText kind = InitialText::Handed);

    bool CreateOver(CPostingView& opener);

    virtual std::span<const ComposePage> GetPageOrder() const;
    virtual bool IsPrivate() const { return false; }

    /// What has been written, as an item. Null, with the user told, when something is missing.
    virtual std::unique_ptr<CMessage> MakePosting() = 0;
    /// The item under which it is to be posted. May wait; null when it is gone.
    virtual CNodeRef PrepareParent() = 0;
    /// Whether the server has removed that item, or one above it, while the window was open.
    virtual bool IsParentRemoved() const = 0;
    virtual TrackLevel GetLevelToSend() const { return m_trackLevel; }
    /// The request has left. May wait.
    virtual void OnPostSent(CVosk& vosk) = 0;
    /// Undoes what OnPostSent took for granted.
    virtual void OnPostFailed(CVosk& vosk) = 0;
    virtual void ReleaseItems() = 0;

    std::string GetTrimmedMessage() const;
    bool PostsAsBulletin() const { return m_optionsPage.PostsAsBulletin(); }
    /// Shows the string, unless its id is 0, and takes the user to the edit.
    void AskToFill(CEdit& edit, int messageId);

    bool PreCreateWindow(CREATESTRUCT& create) override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;

    const CPostingOpener m_opener;
    TrackLevel m_trackLevel = TrackLevel::None;

private:
    enum class State { Editing, Preparing, Sent, Disconnected };

    CPolyChild* MakePage(int index) override;
    bool OnTabKey(CWnd& control) override;
    void OnTimer(UINT id) override;

    void Post(std::unique_ptr<CMessage> posting);
    void SetState(State state);
    bool IsAccepted() const;
    void ReportNotPosted(int messageId = IDS_ITEM_NOT_ADDED);
    void FollowPost();
    void ComeBack();
    bool HoldsWork() const;
    /// Asks before what was written is thrown away. False also when the window went meanwhile.
    bool ConfirmDiscard();

    const std::string m_tabLabels;
    const std::string m_initialText;
    /// Trimmed. A message with this text holds no work of the user's.
    std::string m_untouchedText;

    CAttachmentsPage m_attachmentsPage{*this};
    CSpellingPage m_spellingPage{*this};
    /// Null until its tab is first shown.
    std::unique_ptr<CRecipientsPage> m_recipientsPage;
    CPostOptionsPage m_optionsPage{*this};
    COriginalMessagePage m_originalPage{*this};

    State m_state = State::Editing;
    StatusSlot m_status;
    int64_t m_sentTick = 0;
};

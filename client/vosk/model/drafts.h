#pragma once

#include <cstdint>
#include <set>
#include <span>

class CVosk;
class CWnd;

/// What becomes of what was written in a session's windows and not posted, when the session ends other than by a lost
/// link (which offers the text to the clipboard instead).
enum class DraftPolicy {
    /// The user ends the sessions, and is asked once for all of them. No, the default, keeps every one.
    Ask,
    /// Nobody can be asked, as a script lets go of them: each that holds a draft, or work on its way (a posting that
    /// the server has not answered, a file on its way to or from the server), stays open, as for a view, until the last
    /// of that has ended.
    Keep,
    /// The user has agreed already, or the program ends where nobody can be asked.
    Discard,
};

/// Every way by which the user, a script or the program ends sessions comes here, at the moment they end: their drafts
/// are seen to as `policy` says, and then those that may end are told that they are closing, which ends their waits,
/// dialogs and drafts. The views close by themselves or are asked to (`CVosk::CloseWindows`). False when any of them
/// stays open.
bool EndSessions(CWnd* owner, std::span<CVosk* const> vosks, DraftPolicy policy);

/// The question that `EndSessions` asks, for a way out that has to know before it ends anything: the desktop's logout,
/// or an upgrade before its files are fetched. True when the sessions may end, because nothing would be lost or the
/// user agrees.
bool ConfirmDiscardingDrafts(CWnd* owner, std::span<CVosk* const> vosks);

/// How many windows of these sessions hold a draft.
int CountDrafts(std::span<CVosk* const> vosks);

/// Names the draft of one window, and never that of another, so that a new draft is known from one that went.
using DraftId = uint64_t;
/// The drafts that these sessions' windows hold.
std::set<DraftId> ListDrafts(std::span<CVosk* const> vosks);

/// The question before a number of drafts are thrown away. No, which keeps them, is the default.
bool AskToDiscardDrafts(CWnd* owner, int count = 1);

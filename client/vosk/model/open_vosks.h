#pragma once

#include "client/vosk/model/drafts.h"

#include <cstddef>
#include <memory>
#include <vector>

class CVosk;
class CWnd;

// The table of open Vosks, which owns them. Its slots bound the number of sessions that the program holds at once.

inline constexpr size_t kMaxOpenVosks = 8;

/// The question before a session with running file transfers is closed.
inline constexpr int kConfirmCloseWithTransfers = 32718;

/// Null, and the Vosk deleted, when every slot is taken. Whoever logs in asks `HasRoomForOpenVosk` first.
CVosk* RegisterOpenVosk(std::unique_ptr<CVosk> vosk);

/// Takes the Vosk out of the table, and so deletes it. `CVosk::Destroy` does that when it is safe.
void UnregisterOpenVosk(CVosk& vosk);

bool IsOpenVosk(const CVosk* vosk);

/// Whether a slot is free. Those of Vosks that are still being logged in, or are closing, are taken.
bool HasRoomForOpenVosk();

/// Whether every slot holds a Vosk in use, so that there is no point in offering another login.
bool AreTooManyVosksOpen();

/// Tells the user that no further session may be opened.
void ReportTooManyVosks(CWnd* owner);

/// In the order of their slots.
std::vector<CVosk*> GetOpenVosks();

/// Ends every session as `EndSessions` does, which ends their waits and their dialogs. False when any stays open.
bool CloseAllVosks(CWnd* owner, DraftPolicy drafts);

/// For the end of the program, when no wait can be running any more, and nobody can be asked about the drafts.
void DeleteAllVosks();

#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class CVosk;

// The table of open Vosks, which owns them.

inline constexpr size_t kMaxOpenVosks = 8;

/// The question before a session with running file transfers is closed.
inline constexpr int kConfirmCloseWithTransfers = 32718;

CVosk& RegisterOpenVosk(std::unique_ptr<CVosk> vosk);

/// Takes the Vosk out of the table, and so deletes it. `CVosk::Destroy` does that when it is safe.
void UnregisterOpenVosk(CVosk& vosk);

bool IsOpenVosk(const CVosk* vosk);

/// Whether no further session may be opened.
bool AreTooManyVosksOpen();

/// Oldest first.
std::vector<CVosk*> GetOpenVosks();

/// Tells every Vosk that it is closing, which ends its waits and its dialogs.
void CloseAllVosks();

/// For the end of the program, when no wait can be running any more.
void DeleteAllVosks();

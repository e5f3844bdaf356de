#pragma once

#include <span>

class CVosk;
class CWnd;

/// Decides, for every way in which the user ends sessions, whether what was written in their windows and not posted
/// may go with them: asks once for them all, and only when something would be lost. True when the sessions may end.
bool ConfirmDiscardingDrafts(CWnd* owner, std::span<CVosk* const> vosks);

/// The question before a draft is thrown away. No, which keeps it, is the default.
bool AskToDiscardDraft(CWnd* owner);

#pragma once

#include "client/vosk/model/item_types.h"
#include "platform/window/handle.h"

#include <optional>

class CWnd;

// The two questions that the discussion outline asks. Both give nothing when the user cancels.

inline constexpr UINT IDD_PASTE_AS = 10012;
inline constexpr UINT IDC_PASTE_AS_SUBJECT = 2117;
inline constexpr UINT IDC_PASTE_AS_REPLY = 2118;

enum class PasteAs { NewSubject, Reply };

std::optional<PasteAs> AskPasteAs(CWnd& owner, bool mayReply);

inline constexpr UINT IDD_DELETE_PRIVATE = 1064;
inline constexpr UINT IDC_PRIVATE_DROP = 2130;
inline constexpr UINT IDC_PRIVATE_DELETE = 2131;

std::optional<RemovalKind> AskDropOrDelete(CWnd& owner, bool mayDelete);

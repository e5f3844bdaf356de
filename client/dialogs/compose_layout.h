#pragma once

#include "platform/dialogs/dialog_template.h"

// Where every page of the compose dialog lies, and its size.
inline constexpr PageAt kComposePageAt{7, 160};
inline constexpr CSize kComposePageSize{342, 84};

#pragma once

#include "platform/drawing/color.h"
#include "platform/drawing/font.h"
#include "platform/window/handle.h"

#include <optional>
#include <string>
#include <vector>

// The file, colour and font dialogs are not windows of ours, so tests operate the newest open one through these.

struct CommonDialogState {
    std::string caption;
    /// Of a file dialog: the path that it would return now.
    std::string path;
    /// Of a file dialog: the hidden dialog behind its extra controls.
    HWND extraControls = kNoWindow;
};

std::optional<CommonDialogState> GetOpenCommonDialog();

/// Each enters the choice and presses OK. Several files must lie in one directory.
void AnswerFileDialog(const std::vector<std::string>& paths);
void AnswerColorDialog(COLORREF color);
void AnswerFontDialog(const LOGFONT& font);
void CancelCommonDialog();

#pragma once

#include "platform/window/handle.h"

class CWnd;
class QDialog;

/// Runs one of Qt's dialogs where tests can find it. True when the user accepted it.
bool RunCommonDialog(QDialog& dialog, const CWnd* parent, HWND extraControls = kNoWindow);

struct OpenCommonDialog {
    QDialog* dialog = nullptr;
    HWND extraControls = kNoWindow;
};

/// The innermost one that is running.
OpenCommonDialog GetRunningCommonDialog();

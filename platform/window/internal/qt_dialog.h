#pragma once

class CWnd;
class QDialog;

/// Runs a dialog of Qt's modally over `owner`, inside our own loop. True when the user accepted it.
bool RunQtDialog(QDialog& dialog, const CWnd* owner);

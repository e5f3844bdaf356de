#pragma once

#include "platform/window/window.h"

/// One pass that fills a dialog's controls from its members or reads them back. After a value has been refused, the
/// rest of the pass does nothing.
class CDataExchange {
public:
    CDataExchange(CWnd& dialog, bool saving) : m_dialog(&dialog), m_saving(saving) {}

    /// Whether the values go from the controls to the members.
    bool IsSaving() const { return m_saving; }
    bool HasFailed() const { return m_failed; }

    /// The control that the next exchange and its checks are about. Null once the pass has failed.
    CWnd* PrepareCtrl(UINT id);
    CWnd* GetLastCtrl() const { return CWnd::FromHandle(m_lastControl); }
    /// Shows the reason and takes the user back to that control.
    void Fail(std::string_view reason);

private:
    WeakRef<CWnd> m_dialog;
    HWND m_lastControl = kNoWindow;
    bool m_saving;
    bool m_failed = false;
};

/// Subclasses the control with `control`, the first time.
void DDX_Control(CDataExchange& exchange, UINT id, CWnd& control);

/// The text of any control. Filling one with the text it has already leaves it alone.
void DDX_Text(CDataExchange& exchange, UINT id, std::string& value);
/// Refuses what is not a whole number.
void DDX_Text(CDataExchange& exchange, UINT id, int& value);
void DDX_Check(CDataExchange& exchange, UINT id, bool& value);
/// The checked button's place in the group of `firstId`, or -1.
void DDX_Radio(CDataExchange& exchange, UINT firstId, int& value);
void DDX_CBIndex(CDataExchange& exchange, UINT id, int& index);

// Checks of the value exchanged last.

/// Also limits what can be typed.
void DDV_MaxChars(CDataExchange& exchange, const std::string& value, int limit);
void DDV_MinMaxInt(CDataExchange& exchange, int value, int minimum, int maximum);

#pragma once

#include "platform/controls/edit.h"

#include <functional>

class QLineEdit;
class QWidget;

/// The widget of an edit, in the program's terms. It admits only what the code page can hold.
class CEditor {
public:
    /// `onChange` runs inside Qt's events.
    static QWidget* Make(uint32_t style, std::function<void()> onChange);
    static CEditor* Of(QWidget* widget);

    virtual std::string GetText() const = 0;
    virtual void SetText(std::string_view text) = 0;
    int GetLimit() const { return m_limit; }
    virtual void SetLimit(int length) { m_limit = length; }
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual CEdit::Selection GetSelection() const = 0;
    /// Both lie within the text.
    virtual void Select(int anchor, int caret) = 0;
    virtual void ReplaceSelection(std::string_view text) = 0;

protected:
    ~CEditor() = default;

    /// Texts travel with a 16-bit signed length.
    int m_limit = INT16_MAX;
};

/// Turns whatever is typed or pasted into it into one line of the code page.
void RestrictToCodePage(QLineEdit& line);

/*
 * Puts a one-line and a multi-line Qt text widget behind CEditor, with positions and lengths in
 * the program's terms. CEditor::Make picks the widget from the style. What the user enters goes
 * through Admissible: in the line editor by way of the validator, in the text editor by way of
 * Fitting, which also applies the limit. SetText bypasses both, so the program can set more than
 * the limit.
 */
#include "platform/controls/internal/editors.h"

#include "platform/controls/internal/qt_text.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QValidator>

#include <algorithm>

namespace {

constexpr int kTabCharacters = 8;
constexpr int kTextMargin = 2;

QString WithLineFeeds(QString text)
{
    // The pair goes first, or its CR and LF would become two breaks.
    return text.replace("\r\n", "\n").replace('\r', '\n').replace(QChar::ParagraphSeparator, '\n');
}

/// What the user gets for `text`: "?" for what the code page lacks, and no control characters but tab and line feed.
QString Admissible(const QString& text)
{
    // Composing first turns a letter and its combining accent into one character, which the code
    // page may have. The test below is on unsigned bytes, so those from 0x80 up stay.
    std::string bytes = FromQString(WithLineFeeds(text).normalized(QString::NormalizationForm_C));
    std::erase_if(bytes, [](unsigned char c) { return c < ' ' && c != '\t' && c != '\n'; });
    return ToQString(bytes);
}

class CCodePageValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int& caret) const override
    {
        const auto oneLine = [](const QString& part) { return Admissible(part).replace('\n', ' '); };
        // The part before the caret is cleaned by itself, while the old text is still there: a
        // caret at 3 in "a", CR LF, "b" ends up at 2, as the break becomes one space.
        caret = static_cast<int>(oneLine(text.left(caret)).size());
        text = oneLine(text);
        return Acceptable;
    }
};

/// Qt drops the selection with the focus, unless that goes to another window.
template <class Widget>
class CSelectionKeeper : public Widget {
protected:
    void focusOutEvent(QFocusEvent*) override
    {
        QFocusEvent event(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        Widget::focusOutEvent(&event);
    }

    /// The dialog manager moves the focus.
    bool focusNextPrevChild(bool) override { return false; }
};

class CLineEditor : public CSelectionKeeper<QLineEdit>, public CEditor {
public:
    explicit CLineEditor(bool masked)
    {
        setFrame(false);
        setEchoMode(masked ? Password : Normal);
        RestrictToCodePage(*this);
        // The maximum shrinks with an overlong text: with a limit of 5, deleting one of 8
        // characters lowers it from 8 to 7.
        connect(this, &QLineEdit::textEdited, this, [this] { ApplyLimit(text().size()); });
    }

    std::string GetText() const override { return FromQString(text()); }

    void SetText(std::string_view newText) override
    {
        // The validator would rewrite the program's text and the old maximum could cut it, so one
        // is lifted and the other raised until the text is in. The byte count is enough, as no
        // character takes less than one byte.
        const QValidator* const restriction = validator();
        setValidator(nullptr);
        ApplyLimit(std::max<qsizetype>(text().size(), newText.size()));
        setText(ToQString(newText));
        ApplyLimit(text().size());
        setValidator(restriction);
        setCursorPosition(0);
    }

    void SetLimit(int length) override
    {
        m_limit = length;
        ApplyLimit(text().size());
    }

    void SetReadOnly(bool readOnly) override { setReadOnly(readOnly); }

    CEdit::Selection GetSelection() const override
    {
        if (!hasSelectedText())
            return {cursorPosition(), cursorPosition()};
        return {selectionStart(), selectionEnd()};
    }

    // A negative length puts the caret before the anchor: 5 and 2 give a length of -3.
    void Select(int anchor, int caret) override { setSelection(anchor, caret - anchor); }
    void ReplaceSelection(std::string_view newText) override { insert(ToQString(newText)); }

protected:
    /// On activation Qt would drop the selection of every line without the focus.
    bool event(QEvent* event) override { return event->type() == QEvent::WindowActivate || QLineEdit::event(event); }

private:
    /// Qt's maximum cuts the text, so it never goes below what is `there`.
    void ApplyLimit(qsizetype there)
    {
        const int maximum = std::max(m_limit, static_cast<int>(there));
        if (maximum == maxLength())
            return;
        const CEdit::Selection selection = GetSelection();
        setMaxLength(maximum);
        Select(selection.start, selection.end);
    }
};

class CTextEditor : public CSelectionKeeper<QPlainTextEdit>, public CEditor {
public:
    explicit CTextEditor(bool hasScrollBar)
    {
        setFrameShape(NoFrame);
        setVerticalScrollBarPolicy(hasScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        document()->setDocumentMargin(kTextMargin);
    }

    /// The raw text, as the plain one would lose no-break spaces.
    std::string GetText() const override
    {
        return FromQString(document()->toRawText().replace(QChar::ParagraphSeparator, "\r\n"));
    }

    void SetText(std::string_view text) override { setPlainText(WithLineFeeds(ToQString(text))); }

    void SetReadOnly(bool readOnly) override
    {
        // Without TextEditable, isReadOnly is true, while the keyboard can still select.
        setTextInteractionFlags(readOnly ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                         : Qt::TextEditorInteraction);
    }

    CEdit::Selection GetSelection() const override
    {
        return {ToOffset(textCursor().selectionStart()), ToOffset(textCursor().selectionEnd())};
    }

    void Select(int anchor, int caret) override
    {
        QTextCursor cursor = textCursor();
        cursor.setPosition(ToPosition(anchor));
        cursor.setPosition(ToPosition(caret), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }

    void ReplaceSelection(std::string_view text) override { Enter(ToQString(text)); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool breaksLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const QString typed = breaksLine ? QString('\n') : event->text();
        const bool isText = !typed.isEmpty() && (typed[0].category() != QChar::Other_Control || typed[0] == '\t');
        // Qt gets the keys that enter no text, such as Backspace, and shortcuts with Ctrl alone.
        // Ctrl with Alt passes as text, since AltGr may arrive that way.
        if (isReadOnly() || !(breaksLine || isText) || (!breaksLine && event->modifiers() == Qt::ControlModifier))
            QPlainTextEdit::keyPressEvent(event);
        else
            Enter(typed);
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        event->setCommitString(Fitting(event->commitString()), event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(event);
    }

    void insertFromMimeData(const QMimeData* source) override
    {
        if (!isReadOnly() && source->hasText())
            Enter(source->text());
    }

    void changeEvent(QEvent* event) override
    {
        QPlainTextEdit::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            setTabStopDistance(kTabCharacters * fontMetrics().averageCharWidth());
    }

private:
    /// A line break is one position to Qt and two bytes to the program.
    int ToOffset(int position) const { return position + document()->findBlock(position).blockNumber(); }

    // The inverse of ToOffset. In "ab", CR LF, "cd", offset 4 is column 0 of the second block,
    // which is position 3. Offset 3, between CR and LF, falls back to the end of "ab", and offsets
    // past the text give its end.
    int ToPosition(int offset) const
    {
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            const int column = offset - block.position() - block.blockNumber();
            if (column <= block.length())
                return block.position() + std::min(column, block.length() - 1);
        }
        return document()->characterCount() - 1;
    }

    /// As much of `text` as may take the selection's place.
    QString Fitting(const QString& text) const
    {
        const CEdit::Selection selection = GetSelection();
        // With a limit of 10, 6 bytes of text and 2 of them selected, 6 may come in. Below, a line
        // feed takes two of them or stays out whole. A text already over the limit can make the
        // room negative, and then nothing fits.
        int room = m_limit - ToOffset(document()->characterCount() - 1) + selection.end - selection.start;
        const QString admitted = Admissible(text);
        qsizetype count = 0;
        while (count < admitted.size() && (room -= admitted[count] == '\n' ? 2 : 1) >= 0)
            ++count;
        return admitted.left(count);
    }

    void Enter(const QString& text)
    {
        QTextCursor cursor = textCursor();
        cursor.insertText(Fitting(text));
        setTextCursor(cursor);
    }
};

template <class Editor>
QWidget* Watched(Editor* editor, std::function<void()> onChange)
{
    // The two signals differ in their arguments and CEditor has none, hence the template. The
    // editor is also the context, so the connection ends with it.
    QObject::connect(editor, &Editor::textChanged, editor, std::move(onChange));
    return editor;
}

} // namespace

// The widget has no parent yet, so the caller must take ownership.
QWidget* CEditor::Make(uint32_t style, std::function<void()> onChange)
{
    if (style & ES_MULTILINE)
        return Watched(new CTextEditor(style & WS_VSCROLL), std::move(onChange));
    return Watched(new CLineEditor(style & ES_PASSWORD), std::move(onChange));
}

CEditor* CEditor::Of(QWidget* widget)
{
    // CEditor is no QWidget, so this casts across to the other base; it gives null for null and
    // for widgets that are no editors.
    return dynamic_cast<CEditor*>(widget);
}

void RestrictToCodePage(QLineEdit& line)
{
    line.setValidator(new CCodePageValidator(&line));
}

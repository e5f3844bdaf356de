/*
 * Translates keys between Qt and virtual key codes in both directions, and finds the character
 * that a key event types. Both directions share two tables and keep no state. Letters, digits and
 * function keys are computed without the tables, and the scan code is the last resort for keys
 * that nothing else names.
 */
#include "platform/window/internal/keys.h"

#include "platform/core/code_page.h"
#include "platform/window/input.h"

#include <QKeyEvent>

namespace {

struct KeyName {
    VirtualKey virtualKey;
    Qt::Key key;
};

// Order matters where a virtual key appears twice: ToQtKey takes the first entry, so VK_RETURN
// gives Key_Return and not Key_Enter.
constexpr KeyName kKeys[] = {
    {VK_BACK, Qt::Key_Backspace}, {VK_TAB, Qt::Key_Tab},     {VK_TAB, Qt::Key_Backtab},     {VK_RETURN, Qt::Key_Return},
    {VK_RETURN, Qt::Key_Enter},   {VK_SHIFT, Qt::Key_Shift}, {VK_CONTROL, Qt::Key_Control}, {VK_MENU, Qt::Key_Alt},
    {VK_ESCAPE, Qt::Key_Escape},  {VK_SPACE, Qt::Key_Space}, {VK_PRIOR, Qt::Key_PageUp},    {VK_NEXT, Qt::Key_PageDown},
    {VK_END, Qt::Key_End},        {VK_HOME, Qt::Key_Home},   {VK_LEFT, Qt::Key_Left},       {VK_UP, Qt::Key_Up},
    {VK_RIGHT, Qt::Key_Right},    {VK_DOWN, Qt::Key_Down},   {VK_INSERT, Qt::Key_Insert},   {VK_DELETE, Qt::Key_Delete},
};

// Kept apart because these count only with the keypad modifier; an asterisk typed on the main keys
// is not VK_MULTIPLY.
constexpr KeyName kKeypadKeys[] = {
    {VK_MULTIPLY, Qt::Key_Asterisk},
    {VK_ADD, Qt::Key_Plus},
    {VK_SUBTRACT, Qt::Key_Minus},
    {VK_DIVIDE, Qt::Key_Slash},
};

// The X key codes of the row from 1 to 0, which keeps its digits as virtual keys whatever Shift makes of them.
constexpr quint32 kFirstDigitScanCode = 10;
constexpr std::string_view kDigitRow = "1234567890";

constexpr char32_t kDeleteCharacter = 0x7F;

// Qt and the virtual keys both use the ASCII codes of capitals and digits, so these pass through
// unchanged.
bool IsLetterOrDigit(UINT key)
{
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

} // namespace

UINT ToVirtualKey(const QKeyEvent& event)
{
    const int key = event.key();
    if (IsLetterOrDigit(key))
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + (key - Qt::Key_F1);
    for (const KeyName& name : kKeys) {
        if (name.key == key)
            return name.virtualKey;
    }
    for (const KeyName& name : kKeypadKeys) {
        if (name.key == key && event.modifiers().testFlag(Qt::KeypadModifier))
            return name.virtualKey;
    }
    // Shift+1 may arrive as an exclamation mark, but its scan code 10 gives column 0 and so "1";
    // 19 gives "0". Codes below 10 wrap around to huge unsigned numbers, so the one comparison
    // rejects both sides.
    const quint32 column = event.nativeScanCode() - kFirstDigitScanCode;
    return column < kDigitRow.size() ? static_cast<UINT>(kDigitRow[column]) : VK_OTHER;
}

unsigned ToKeyCharacter(const QKeyEvent& event)
{
    // In UCS-4 a surrogate pair is one character. Only the first character counts.
    const auto text = event.text().toUcs4();
    if (text.isEmpty() || text.front() == kDeleteCharacter)
        return 0;
    // With Ctrl a key is a command, though X still gives the text of digits and punctuation.
    if (text.front() >= ' ' && event.modifiers().testFlag(Qt::ControlModifier))
        return 0;
    // The cast keeps characters from 128 up positive; a negative value would spill over other bits
    // when FilterKey shifts it.
    return static_cast<unsigned char>(UnicodeToAnsi(text.front()).value_or('?'));
}

// Keypad entries need no modifier in this direction. A code found nowhere gives Key_unknown.
int ToQtKey(UINT virtualKey)
{
    if (IsLetterOrDigit(virtualKey))
        return static_cast<int>(virtualKey);
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12)
        return Qt::Key_F1 + static_cast<int>(virtualKey - VK_F1);
    for (const KeyName& name : kKeys) {
        if (name.virtualKey == virtualKey)
            return name.key;
    }
    for (const KeyName& name : kKeypadKeys) {
        if (name.virtualKey == virtualKey)
            return name.key;
    }
    return Qt::Key_unknown;
}

bool IsKeypadKey(UINT virtualKey)
{
    // A range test, so it rests on the numeric order of the codes and not on kKeypadKeys.
    return virtualKey >= VK_MULTIPLY && virtualKey <= VK_DIVIDE;
}

#pragma once

#include "platform/core/code_page.h"
#include "platform/core/text.h"

#include <QString>

// Text on its way to and from other programs, which end their lines with LF.

inline QString ToOutsideText(std::string_view text)
{
    return QString::fromStdU16String(AnsiToUtf16(ReplaceAll(text, "\r\n", "\n")));
}

inline std::string FromOutsideText(QString text)
{
    text.remove(QChar::Null).replace("\r\n", "\n").replace('\r', '\n').replace('\n', "\r\n");
    return Utf16ToAnsi(text.toStdU16String());
}

/*
 * Converts between the program's ANSI strings and QString, by way of UTF-16 in both directions.
 */
#pragma once

#include "platform/core/code_page.h"

#include <QString>

inline QString ToQString(std::string_view text)
{
    return QString::fromStdU16String(AnsiToUtf16(text));
}

inline std::string FromQString(const QString& text)
{
    return Utf16ToAnsi(text.toStdU16String());
}

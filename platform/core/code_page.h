#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text inside the program is Windows-1252. A character outside that code page becomes "?".

char16_t AnsiToUnicode(char c);
std::optional<char> UnicodeToAnsi(char32_t c);

std::u16string AnsiToUtf16(std::string_view text);
std::string Utf16ToAnsi(std::u16string_view text);
std::string AnsiToUtf8(std::string_view text);
std::string Utf8ToAnsi(std::string_view text);

char AnsiLower(char c);
char AnsiUpper(char c);
std::string AnsiLower(std::string_view text);
std::string AnsiUpper(std::string_view text);

bool IsCharUpper(char c);
bool IsCharLower(char c);
bool IsCharAlpha(char c);
bool IsCharAlphaNumeric(char c);

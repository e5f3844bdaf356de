/*
 * Converts text to UTF-8 and escapes it byte by byte, so the single byte 0x80 becomes "%E2%82%AC".
 */
#include "platform/core/uri.h"

#include "platform/core/code_page.h"
#include "platform/core/text.h"

std::string EscapeForUri(std::string_view text, std::string_view alsoPlain)
{
    constexpr std::string_view kPlain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._";

    std::string escaped;
    for (const char byte : AnsiToUtf8(text)) {
        // alsoPlain is compared with single UTF-8 bytes, so it should hold ASCII characters only.
        if (kPlain.find(byte) != std::string_view::npos || alsoPlain.find(byte) != std::string_view::npos)
            escaped += byte;
        else
            escaped += Format("%%%02X", static_cast<uint8_t>(byte));
    }
    return escaped;
}

/*
 * Trims a message's text in place, the end before the start.
 */
#include "client/base/message_text.h"

#include "platform/core/text.h"

void TrimMessageText(std::string& text)
{
    text = std::string(TrimLeft(TrimRight(text), "\r\n"));
}

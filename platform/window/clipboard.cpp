#include "platform/window/clipboard.h"

#include "platform/window/internal/outside_text.h"
#include "platform/window/internal/surface.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard& GetClipboard()
{
    EnsureApplication();
    return *QGuiApplication::clipboard();
}

} // namespace

void SetClipboardText(std::string_view text)
{
    GetClipboard().setText(ToOutsideText(text));
}

std::optional<std::string> GetClipboardText()
{
    if (!IsClipboardTextAvailable())
        return std::nullopt;
    return FromOutsideText(GetClipboard().text());
}

bool IsClipboardTextAvailable()
{
    const QMimeData* const data = GetClipboard().mimeData();
    return data && data->hasText();
}

#include "client/vosk/model/vosk_host.h"

#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"

#include <utility>

namespace {

constexpr uint16_t kUploadsCancelled = 1060;

const CStringTable kStrings{{kUploadsCancelled, "Warning: file upload(s) were cancelled."}};

CVoskHost* g_host = nullptr;
bool g_uploadsCancelled = false;

} // namespace

void SetVoskHost(CVoskHost* host)
{
    g_host = host;
}

CVoskHost* GetVoskHost()
{
    return g_host;
}

CWnd* GetHostWindow()
{
    return g_host ? &g_host->GetHostWindow() : nullptr;
}

void PostNotice(uint16_t stringId, std::string text)
{
    if (g_host)
        g_host->PostNotice(stringId, std::move(text));
    else
        Log("%s", text.empty() ? LoadString(stringId) : text);
}

void NoteUploadsCancelled()
{
    g_uploadsCancelled = true;
}

void ReportCancelledUploads()
{
    if (std::exchange(g_uploadsCancelled, false))
        PostNotice(kUploadsCancelled);
}

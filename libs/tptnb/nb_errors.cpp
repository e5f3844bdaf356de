/*
 * Translates NetBIOS completion codes into trace texts and into the transport layer's own errors.
 * Both translations accept any code, falling back to a general answer for one they do not list.
 */
#include "libs/tptnb/nb_errors.h"

namespace {

// Searched from the front by code, so the order is free and a code without an entry does no harm.
constexpr struct {
    NcbCode code;
    const char* text;
} NBErrStrs[] = {
    {NcbCode::Success, "success"},
    {NcbCode::BadBufferSize, "bad buf size"},
    {NcbCode::BadCommand, "bad cmd"},
    {NcbCode::Timeout, "timeout"},
    {NcbCode::Incomplete, "incomplete msg"},
    {NcbCode::BadSession, "bad lsn"},
    {NcbCode::NoResource, "no rsc"},
    {NcbCode::SessionClosed, "sess normal close"},
    {NcbCode::Cancelled, "cmd cancelled"},
    {NcbCode::DuplicateName, "dup name"},
    {NcbCode::NameTableFull, "name table full"},
    {NcbCode::NameDeregistered, "name deregistered"},
    {NcbCode::SessionTableFull, "name table full"},
    {NcbCode::SessionRejected, "sess open rej"},
    {NcbCode::BadNameNumber, "bad name number"},
    {NcbCode::NoAnswer, "no answer"},
    {NcbCode::BadName, "bad name"},
    {NcbCode::NameInUse, "name in use"},
    {NcbCode::NameDeleted, "name deleted"},
    {NcbCode::SessionAborted, "sess abnormal close"},
    {NcbCode::NameConflict, "name conflict"},
    {NcbCode::InterfaceBusy, "interface busy"},
    {NcbCode::TooManyCommands, "excess pending cmds"},
    {NcbCode::BadAdapter, "bad adapter number"},
    {NcbCode::BadCancel, "invalid cmd cancel"},
    {NcbCode::Pending, "cmd pending"},
};

} // namespace

// Adapter faults are one separate code plus a range whose two ends both count.
bool IsAdapterMalfunction(NcbCode code)
{
    return code == NcbCode::AdapterMalfunction ||
           (code >= NcbCode::FirstAdapterFault && code <= NcbCode::LastAdapterFault);
}

// The table goes first; a code it lacks may still be an adapter fault. The result is a literal and
// never null, so callers can format it with %s and need not free it.
const char* DescribeCode(NcbCode code)
{
    for (const auto& entry : NBErrStrs) {
        if (entry.code == code)
            return entry.text;
    }
    return IsAdapterMalfunction(code) ? "adapter malfunction" : "";
}

// Several codes share one error, so the original cannot be recovered from it; trace the code first
// if it matters. Codes not named here, adapter faults among them, become Failed.
TptError MapNBToWinErr(NcbCode code)
{
    switch (code) {
    case NcbCode::Success:
        return TptError::None;
    case NcbCode::Timeout:
    case NcbCode::NoResource:
    case NcbCode::InterfaceBusy:
        return TptError::NoResources;
    case NcbCode::BadSession:
    case NcbCode::BadNameNumber:
    case NcbCode::BadName:
    case NcbCode::NameInUse:
    case NcbCode::NameDeleted:
    case NcbCode::NameConflict:
        return TptError::BadName;
    case NcbCode::SessionClosed:
        return TptError::ConnectionLost;
    case NcbCode::Cancelled:
    case NcbCode::NameDeregistered:
    case NcbCode::CompletedBeforeCancel:
        return TptError::Cancelled;
    case NcbCode::NoAnswer:
        return TptError::HostNotFound;
    default:
        return TptError::Failed;
    }
}

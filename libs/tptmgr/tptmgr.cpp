/*
 * Maps each registration index to a transport library loaded at run time and passes traffic to it
 * through function pointers looked up by name. TptRegister counts the call, loads the string
 * library, opens a slot and lets TptInit bind and start the transport; TptDeregister undoes this.
 * A transport library stays loaded while an entry of globalProtocols names it, the string library
 * while nRegistrations is above 0. Calls into a transport run under a CCallUnderWay, which puts
 * off unloading until the stack has left the library.
 */
#include "libs/tptmgr/tptmgr.h"

#include "libs/tptmgr/buffers.h"
#include "libs/tptmgr/entry_points.h"
#include "libs/tptmgr/internal.h"
#include "libs/tptmgr/registrants.h"
#include "libs/tptmgr/targets.h"
#include "libs/tptmgr/tpt_log.h"
#include "libs/tptres/message_ids.h"
#include "platform/system/profile.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

/// The transport bound to one registration.
struct tagProtocol {
    // Views a literal from GetLibraryName, so it cannot dangle. It is also the key by which
    // registrations share one library, and is empty in an unbound entry.
    std::string_view szProtocolName;
    HMODULE hNetLib = HMODULE::None;
    LOGTRACEPROC lpLogTrace = nullptr;
    // This pointer and those below are null in an unbound entry and where the library lacks the
    // export; CallTransport tests for that.
    decltype(_TptServerQuery)* lpTptServerQuery = nullptr;
    decltype(_TptCall)* lpTptCall = nullptr;
    decltype(_TptListen)* lpTptListen = nullptr;
    decltype(_TptSend)* lpTptSend = nullptr;
    decltype(_TptHangup)* lpTptHangup = nullptr;
    decltype(_TptShutdown)* lpTptShutdown = nullptr;
    decltype(_TptSendDatagram)* lpTptSendDatagram = nullptr;
    decltype(_TptAbort)* lpTptAbort = nullptr;
};

/// Keeps the transport libraries in place during a call into one: the call may pump, and a handler may end the last
/// registration of its library meanwhile. That library is freed when the outermost call has returned.
class CCallUnderWay {
public:
    CCallUnderWay();
    ~CCallUnderWay();
    CCallUnderWay(const CCallUnderWay&) = delete;
    CCallUnderWay& operator=(const CCallUnderWay&) = delete;

    /// Frees it now, or as the outermost call returns.
    static void FreeTransport(HMODULE library);

private:
    static inline int s_depth = 0;
    static inline std::vector<HMODULE> s_deferred;
};

CCallUnderWay::CCallUnderWay()
{
    ++s_depth;
}

CCallUnderWay::~CCallUnderWay()
{
    if (--s_depth > 0)
        return;
    // The list is emptied before the loop, so a call that starts and ends while a library unloads
    // finds nothing here to free a second time.
    for (const HMODULE library : std::exchange(s_deferred, {}))
        FreeLibrary(library);
}

// Example: TptSend is under way at depth 1 and pumps, and a handler ends the last registration.
// The shutdown call takes the depth to 2 and back to 1, so the library is listed here and freed
// when TptSend's guard brings the depth to 0.
void CCallUnderWay::FreeTransport(HMODULE library)
{
    if (s_depth > 0)
        s_deferred.push_back(library);
    else
        FreeLibrary(library);
}

constexpr int kSuccess = 1;
constexpr int kFailure = -1;
// May exceed kMaxRegistrants because it limits nRegistrations, in which failed calls count without
// holding a slot.
constexpr int kMaxOutstanding = 15;
constexpr char kStringLibrary[] = "tptres.DLL";

/// Calls of TptRegister not yet balanced, failed ones included.
int nRegistrations = 0;
HMODULE hNetRscLib = HMODULE::None;
// One for all registrations: each TptRegister that gets past the version check replaces it.
std::string Signature;
tagProtocol globalProtocols[kMaxRegistrants];

// Gives an empty name for a protocol without a transport library, which TptInit takes as unknown.
std::string_view GetLibraryName(PROTOCOLTYPE protocol)
{
    switch (protocol) {
    case PROTOCOLTYPE::IpxSpx:
        return "tptspx.DLL";
    case PROTOCOLTYPE::NetBios:
        return "tptnb.DLL";
    case PROTOCOLTYPE::TcpIp:
        return "tpttcp.DLL";
    case PROTOCOLTYPE::Vin:
        return "tptvin.DLL";
    default:
        return {};
    }
}

bool LoadStringLibrary(LOGTRACEPROC logTrace)
{
    if (hNetRscLib != HMODULE::None)
        return true;
    TptLog(logTrace, TptLogKind::Log, "loading %s", kStringLibrary);
    hNetRscLib = LoadLibrary(kStringLibrary);
    if (hNetRscLib != HMODULE::None)
        return true;
    TptSetLastErr(TptError::Failed);
    TptLog(logTrace, TptLogKind::Log, "LoadLib %s failed, rc=0x%X", kStringLibrary, hNetRscLib);
    return false;
}

// Callers lower nRegistrations first, or the last one out would leave the library loaded.
// Resetting the handle makes the next LoadStringLibrary load it again.
void FreeStringLibraryIfUnused(LOGTRACEPROC logTrace)
{
    if (nRegistrations > 0 || hNetRscLib == HMODULE::None)
        return;
    TptLog(logTrace, TptLogKind::Log, "freeing %s", kStringLibrary);
    FreeLibrary(std::exchange(hNetRscLib, HMODULE::None));
}

/// The library of that name, while any registration is bound to it.
HMODULE FindBoundLibrary(std::string_view name)
{
    for (const tagProtocol& entry : globalProtocols) {
        if (entry.szProtocolName == name)
            return entry.hNetLib;
    }
    return HMODULE::None;
}

HMODULE LoadTransport(std::string_view name, LOGTRACEPROC logTrace)
{
    TptLog(logTrace, TptLogKind::Log, "loading %s", name);
    const HMODULE library = LoadLibrary(name);
    if (library == HMODULE::None) {
        TptSetLastErr(TptError::Failed);
        // This text comes from the string library, which is why TptRegister loads that one before
        // any transport.
        TptLog(logTrace, TptLogKind::Log, LoadString(hNetRscLib, TptMessage::kLoadFailed), name, library);
    }
    return library;
}

// The initialisers are positional, so their order must follow the fields of tagProtocol. _TptInit
// is not among them, as only StartTransport needs it.
tagProtocol BindEntryPoints(std::string_view name, HMODULE library, LOGTRACEPROC logTrace)
{
    return {
        name,
        library,
        logTrace,
        GetProcAddress<decltype(_TptServerQuery)>(library, "_TptServerQuery"),
        GetProcAddress<decltype(_TptCall)>(library, "_TptCall"),
        GetProcAddress<decltype(_TptListen)>(library, "_TptListen"),
        GetProcAddress<decltype(_TptSend)>(library, "_TptSend"),
        GetProcAddress<decltype(_TptHangup)>(library, "_TptHangup"),
        GetProcAddress<decltype(_TptShutdown)>(library, "_TptShutdown"),
        GetProcAddress<decltype(_TptSendDatagram)>(library, "_TptSendDatagram"),
        GetProcAddress<decltype(_TptAbort)>(library, "_TptAbort"),
    };
}

// The entry point is named by its member in tagProtocol. An index out of range, an unbound slot
// and an export that the library lacks all end in Result(), which is 0 for the calls that return a
// number.
template <class Result, class... Parameters, class... Arguments>
Result CallTransport(int rgstIdx, Result (*tagProtocol::*entryPoint)(Parameters...), Arguments... arguments)
{
    if (!IsValidIndex(rgstIdx) || !(globalProtocols[rgstIdx].*entryPoint))
        return Result();
    const CCallUnderWay call;
    return (globalProtocols[rgstIdx].*entryPoint)(arguments...);
}

int StartTransport(int rgstIdx, const char* stationName, const char* signature)
{
    const tagProtocol entry = globalProtocols[rgstIdx];
    // Start-up needs the guard too: a handler that runs meanwhile may deregister this very index,
    // and the library must outlast the return from _TptInit.
    const CCallUnderWay call;
    if (auto* lpTptInit = GetProcAddress<decltype(_TptInit)>(entry.hNetLib, "_TptInit"))
        return lpTptInit(rgstIdx, stationName, signature, entry.lpLogTrace);

    TptSetLastErr(TptError::Failed);
    TptLog(entry.lpLogTrace, TptLogKind::Log, "Err on GetProcAddress(%x ,_TptInit) rc=%d", entry.hNetLib,
           TptGetLastErr());
    // The slot is still bound here, so the call finds its way. The entry itself stays until
    // TptShutdown empties it.
    CallTransport(rgstIdx, &tagProtocol::lpTptShutdown, rgstIdx);
    return kFailure;
}

} // namespace

std::string_view GetSignature()
{
    return Signature;
}

// Needs an index from 0 to 11, as it subscripts the table directly. An unbound slot gives null,
// which TptLog accepts.
LOGTRACEPROC GetLogTrace(int rgstIdx)
{
    return globalProtocols[rgstIdx].lpLogTrace;
}

int TptRegister(APPTYPE appType, uint16_t version, PROTOCOLTYPE protocol, HWND window, uint16_t wordParam,
                const char* stationName, const char* signature, LOGTRACEPROC logTrace, int* rgstIdx)
{
    *rgstIdx = kNoRegistration;
    if (nRegistrations == 0) {
        // An abort leaves its slots taken.
        for (int index = 0; index < kMaxRegistrants; ++index) {
            TptClearTgtList(index);
            TptClose(index);
        }
    }
    if (nRegistrations >= kMaxOutstanding)
        return kFailure;

    // Counted first, as a transport's start-up may pump and so let another registration begin or end.
    ++nRegistrations;
    // Tested after counting, so a refused version is balanced by TptDeregister like any other
    // failure, and that also frees the string library loaded here.
    if (!LoadStringLibrary(logTrace) || version != kTptVersion)
        return kFailure;

    // Null is kept as an empty text and a long one is cut to kSignatureSize characters. The
    // transport gets the caller's pointer as it came.
    Signature = std::string_view(signature ? signature : "").substr(0, kSignatureSize);
    // The caller's variable is set before TptInit, so it holds the index while start-up pumps, and
    // after a failure for the balancing TptDeregister.
    const int index = *rgstIdx = TptOpen();
    if (index == kNoRegistration)
        return kFailure;
    TptSetWinHandle(index, window);
    TptSetAppType(index, appType);
    TptSetWordParam(index, wordParam);
    TptLog(logTrace, TptLogKind::Log, "rgstIdx=%d netWnd=%x appType=%d", index, window, appType);
    // A transport reports its version on success, such as 0x010B (267), and callers see just 1 or
    // -1.
    return TptInit(index, protocol, stationName, signature, logTrace) >= 0 ? kSuccess : kFailure;
}

void TptDeregister(int rgstIdx, LOGTRACEPROC logTrace)
{
    if (nRegistrations == 0)
        return;
    // Lowered before TptShutdown, which frees the string library only at 0: with one registration
    // left, 1 becomes 0 and tptres.DLL goes too.
    --nRegistrations;
    TptShutdown(rgstIdx, logTrace);
    // The slot is given up last, so it stays taken while the transport shuts down and no new
    // registration can get the same index.
    TptClearTgtList(rgstIdx);
    TptClose(rgstIdx);
}

int TptInit(int rgstIdx, PROTOCOLTYPE protocol, const char* stationName, const char* signature, LOGTRACEPROC logTrace)
{
    if (!IsValidIndex(rgstIdx))
        return kFailure;
    const std::string_view name = GetLibraryName(protocol);
    if (name.empty()) {
        TptLog(logTrace, TptLogKind::Log, LoadString(hNetRscLib, TptMessage::kUnknownProtocol));
        return kFailure;
    }

    // A library already bound is shared, not loaded again. That keeps one LoadLibrary for the one
    // FreeLibrary that follows when its last entry goes.
    HMODULE library = FindBoundLibrary(name);
    // Applies to the first load of the IPX/SPX library alone, unless tpt.ini sets forceUpperMem to
    // 0. Failures below fall through to the end, so DosFreeAll matches DosAllocAll on each path.
    const bool loadHigh = library == HMODULE::None && protocol == PROTOCOLTYPE::IpxSpx &&
                          CProfile("tpt.ini").GetInt("Network", "forceUpperMem", 1) != 0;
    if (loadHigh)
        DosAllocAll(logTrace);
    if (library == HMODULE::None)
        library = LoadTransport(name, logTrace);

    int result = kFailure;
    if (library != HMODULE::None) {
        globalProtocols[rgstIdx] = BindEntryPoints(name, library, logTrace);
        // The entry stays bound even if start-up fails; TptShutdown, reached through
        // TptDeregister, then unbinds it and frees the library.
        result = StartTransport(rgstIdx, stationName, signature);
    }
    if (loadHigh)
        DosFreeAll(logTrace);
    return result;
}

int TptShutdown(int rgstIdx, LOGTRACEPROC logTrace)
{
    if (IsValidIndex(rgstIdx)) {
        CallTransport(rgstIdx, &tagProtocol::lpTptShutdown, rgstIdx);
        // Emptied before the search, so that FindBoundLibrary sees just the other registrations.
        // With indexes 0 and 3 on TCP/IP, ending 0 still finds 3 and keeps tpttcp.DLL; ending 3
        // then finds none. If a handler emptied the slot during the call above, hNetLib is None
        // here and nothing is freed twice.
        const tagProtocol entry = std::exchange(globalProtocols[rgstIdx], {});
        if (entry.hNetLib != HMODULE::None && FindBoundLibrary(entry.szProtocolName) == HMODULE::None) {
            TptLog(logTrace, TptLogKind::Log, "freeing %s", entry.szProtocolName);
            CCallUnderWay::FreeTransport(entry.hNetLib);
        }
    }
    FreeStringLibraryIfUnused(logTrace);
    return 0;
}

void TptAbort(int rgstIdx, HCONNECTION connection, bool all)
{
    if (!all)
        return CallTransport(rgstIdx, &tagProtocol::lpTptAbort, rgstIdx, connection);

    CallTransport(rgstIdx, &tagProtocol::lpTptAbort, kNoRegistration, connection);
    if (const HMODULE library = IsValidIndex(rgstIdx) ? globalProtocols[rgstIdx].hNetLib : HMODULE::None;
        library != HMODULE::None) {
        // Entries sharing the library are emptied before it is freed, so no later call goes
        // through a pointer into it. It was loaded once for them together, hence the single free.
        for (tagProtocol& entry : globalProtocols) {
            if (entry.hNetLib == library)
                entry = {};
        }
        CCallUnderWay::FreeTransport(library);
    }
    nRegistrations = std::max(nRegistrations - 1, 0);
    FreeStringLibraryIfUnused(nullptr);
}

int TptGetRscString(uint16_t id, char* buffer)
{
    // At most 127 characters are copied, as copy() writes no terminator and the last of the 128
    // bytes is kept for it.
    const size_t length = LoadString(hNetRscLib, id).copy(buffer, kRscStringSize - 1);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

int TptServerQuery(int rgstIdx, QUERYTYPE queryType)
{
    return CallTransport(rgstIdx, &tagProtocol::lpTptServerQuery, rgstIdx, queryType);
}

// The 0 that CallTransport gives without a transport is also the HCONNECTION for none, so callers
// need one test.
HCONNECTION TptCall(int rgstIdx, XCALLTYPE callType, const void* target)
{
    return CallTransport(rgstIdx, &tagProtocol::lpTptCall, rgstIdx, callType, target);
}

int TptListen(int rgstIdx)
{
    return CallTransport(rgstIdx, &tagProtocol::lpTptListen, rgstIdx);
}

int TptSend(int rgstIdx, HCONNECTION connection, const void* data, uint32_t length, void* bracket)
{
    return CallTransport(rgstIdx, &tagProtocol::lpTptSend, rgstIdx, connection, data, length, bracket);
}

void TptHangup(int rgstIdx, HCONNECTION connection)
{
    CallTransport(rgstIdx, &tagProtocol::lpTptHangup, rgstIdx, connection);
}

int TptSendDatagram(int rgstIdx, const void* target, const void* data, uint16_t length)
{
    return CallTransport(rgstIdx, &tagProtocol::lpTptSendDatagram, rgstIdx, target, data, length);
}

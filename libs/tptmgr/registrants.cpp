/*
 * Keeps the manager's table of registrations, in which the index is the registration's identity.
 * TptOpen claims an entry and TptClose resets it; in between, the setters and getters reach its
 * fields through small helpers that check the index. They check its range only, not whether the
 * entry is open. The last error stands apart from the table and belongs to no registration.
 */
#include "libs/tptmgr/registrants.h"

#include "libs/tptmgr/internal.h"

#include <string>

namespace {

struct tagNetRegistrant {
    HWND hWnd{};
    HWND hServerListCtrl{};
    HWND hStatusBarCtrl{};
    uint16_t wParam = 0;
    APPTYPE appType = APPTYPE::Server;
    // Marks the entry as free while it is kNoRegistration, and otherwise equals the entry's own
    // index.
    int netIdx = kNoRegistration;
    int RcvCBPosted = 0;
    int RcvCBInUse = 0;
    int RcvCBThreshold = 0;
    std::string srcAddr;
    std::string srcName;
};

constexpr int kNoCount = -1;

tagNetRegistrant netRegistrants[kMaxRegistrants];
TptError dwLastError = TptError::None;

template <class T>
void Set(int rgstIdx, T tagNetRegistrant::*field, T value)
{
    if (IsValidIndex(rgstIdx))
        netRegistrants[rgstIdx].*field = value;
}

// Returns a copy of the field, or the fallback for an index out of range. The fallback is a zero
// value unless the caller names another, as the counts and the type do.
template <class T>
T Get(int rgstIdx, T tagNetRegistrant::*field, T fallback = {})
{
    return IsValidIndex(rgstIdx) ? netRegistrants[rgstIdx].*field : fallback;
}

// Works on the stored string and not through Get, whose copy would be gone before the caller could
// read the pointer. The pointer holds until the string is replaced or the registration is closed.
const char* GetBytes(int rgstIdx, std::string tagNetRegistrant::*field)
{
    if (!IsValidIndex(rgstIdx))
        return nullptr;
    const std::string& bytes = netRegistrants[rgstIdx].*field;
    return bytes.empty() ? nullptr : bytes.c_str();
}

// A null pointer gives an empty string whatever the length. Zero bytes inside an address are kept,
// so its length must come from TptGetSrcAddrLength and not from a search for the NUL.
std::string CopyBytes(const void* bytes, size_t length)
{
    return bytes ? std::string(static_cast<const char*>(bytes), length) : std::string();
}

} // namespace

int TptOpen()
{
    for (int rgstIdx = 0; rgstIdx < kMaxRegistrants; ++rgstIdx) {
        // Claims the entry and leaves its other fields alone, so a new registration starts with
        // what TptClose left there.
        if (netRegistrants[rgstIdx].netIdx == kNoRegistration)
            return netRegistrants[rgstIdx].netIdx = rgstIdx;
    }
    return kNoRegistration;
}

void TptClose(int rgstIdx)
{
    // Everything returns to its default, which also frees the entry, except the type:
    // TptGetAppType still answers for a closed registration.
    if (IsValidIndex(rgstIdx))
        netRegistrants[rgstIdx] = {.appType = netRegistrants[rgstIdx].appType};
}

void TptSetWinHandle(int rgstIdx, HWND window)
{
    Set(rgstIdx, &tagNetRegistrant::hWnd, window);
}

HWND TptGetWinHandle(int rgstIdx)
{
    return Get(rgstIdx, &tagNetRegistrant::hWnd);
}

void TptSetServerListCtrlHandle(int rgstIdx, HWND control)
{
    Set(rgstIdx, &tagNetRegistrant::hServerListCtrl, control);
}

HWND TptGetServerListCtrlHandle(int rgstIdx)
{
    return Get(rgstIdx, &tagNetRegistrant::hServerListCtrl);
}

void TptSetStatusBarCtrlHandle(int rgstIdx, HWND control)
{
    Set(rgstIdx, &tagNetRegistrant::hStatusBarCtrl, control);
}

HWND TptGetStatusBarCtrlHandle(int rgstIdx)
{
    return Get(rgstIdx, &tagNetRegistrant::hStatusBarCtrl);
}

void TptSetAppType(int rgstIdx, APPTYPE appType)
{
    Set(rgstIdx, &tagNetRegistrant::appType, appType);
}

APPTYPE TptGetAppType(int rgstIdx)
{
    return Get(rgstIdx, &tagNetRegistrant::appType, APPTYPE::Invalid);
}

void TptSetWordParam(int rgstIdx, uint16_t wordParam)
{
    Set(rgstIdx, &tagNetRegistrant::wParam, wordParam);
}

uint16_t TptGetWordParam(int rgstIdx)
{
    return Get(rgstIdx, &tagNetRegistrant::wParam);
}

void TptSetCBPosted(int rgstIdx, int count)
{
    Set(rgstIdx, &tagNetRegistrant::RcvCBPosted, count);
}

int TptGetCBPosted(int rgstIdx)
{
    return Get(rgstIdx, &tagNetRegistrant::RcvCBPosted, kNoCount);
}

void TptSetCBThreshold(int rgstIdx, int count)
{
    Set(rgstIdx, &tagNetRegistrant::RcvCBThreshold, count);
}

int TptGetCBThreshold(int rgstIdx)
{
    return Get(rgstIdx, &tagNetRegistrant::RcvCBThreshold, kNoCount);
}

void TptIncrementCBInUse(int rgstIdx)
{
    // The count is not clamped, so each increment needs one matching decrement. For an invalid
    // index the sum is 0, but Set discards it.
    Set(rgstIdx, &tagNetRegistrant::RcvCBInUse, TptGetCBInUse(rgstIdx) + 1);
}

void TptDecrementCBInUse(int rgstIdx)
{
    Set(rgstIdx, &tagNetRegistrant::RcvCBInUse, TptGetCBInUse(rgstIdx) - 1);
}

int TptGetCBInUse(int rgstIdx)
{
    return Get(rgstIdx, &tagNetRegistrant::RcvCBInUse, kNoCount);
}

void TptAddSrcToList(int rgstIdx, size_t addressLength, const void* address, size_t nameLength, const char* name)
{
    Set(rgstIdx, &tagNetRegistrant::srcAddr, CopyBytes(address, addressLength));
    Set(rgstIdx, &tagNetRegistrant::srcName, CopyBytes(name, nameLength));
}

void TptClearSrcList(int rgstIdx)
{
    // Null pointers leave both strings empty, which the getters then report as null.
    TptAddSrcToList(rgstIdx, 0, nullptr, 0, nullptr);
}

const uint8_t* TptGetSrcAddr(int rgstIdx)
{
    return reinterpret_cast<const uint8_t*>(GetBytes(rgstIdx, &tagNetRegistrant::srcAddr));
}

size_t TptGetSrcAddrLength(int rgstIdx)
{
    return Get(rgstIdx, &tagNetRegistrant::srcAddr).size();
}

const char* TptGetSrcName(int rgstIdx)
{
    return GetBytes(rgstIdx, &tagNetRegistrant::srcName);
}

void TptSetLastErr(TptError error)
{
    dwLastError = error;
}

TptError TptGetLastErr()
{
    // Reading does not clear the value; it stays until the next TptSetLastErr.
    return dwLastError;
}

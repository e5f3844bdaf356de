#pragma once

// NetBIOS among the stations of stations.h. Every adapter is on that one network.

#include <array>
#include <cstdint>

/// Padded with blanks. One that starts with "*" stands for any.
using NetBiosName = std::array<char, 16>;

/// Those with the top bit set may still be pending when NetBiosCall returns; DeleteName never is.
enum class NcbCommand : uint8_t {
    AdapterStatus = 0x33, ///< Gives the 6 bytes of the unit address.
    SessionStatus = 0x34, ///< Gives 4 bytes of counts, then 36 for each session.
    Cancel = 0x35,        ///< The data is the block to cancel, which is never touched again.
    Call = 0x90,
    Listen = 0x91,
    HangUp = 0x92, ///< Follows the pending sends. On both sides a receive then ends with SessionClosed.
    Send = 0x94,
    Receive = 0x95,
    ReceiveAny = 0x96,
    SendDatagram = 0xA0, ///< Name number 0 sends it without a name.
    ReceiveDatagram = 0xA1,
    AddName = 0xB0, ///< A DuplicateName gets its number too, and stays until it has been deleted as often.
    DeleteName = 0xB1,
    AddGroupName = 0xB6,
};

enum class NcbCode : uint8_t {
    Success = 0x00,
    BadBufferSize = 0x01,
    BadCommand = 0x03,
    Timeout = 0x05,
    Incomplete = 0x06,
    BadSession = 0x08,
    NoResource = 0x09,
    SessionClosed = 0x0A,
    Cancelled = 0x0B,
    DuplicateName = 0x0D,
    NameTableFull = 0x0E,
    NameDeregistered = 0x0F,
    SessionTableFull = 0x11,
    SessionRejected = 0x12,
    BadNameNumber = 0x13,
    NoAnswer = 0x14,
    BadName = 0x15,
    NameInUse = 0x16,
    NameDeleted = 0x17,
    SessionAborted = 0x18,
    NameConflict = 0x19,
    InterfaceBusy = 0x21,
    TooManyCommands = 0x22,
    BadAdapter = 0x23,
    CompletedBeforeCancel = 0x24,
    BadCancel = 0x25,
    AdapterMalfunction = 0x40,
    FirstAdapterFault = 0x50,
    LastAdapterFault = 0xF6,
    Pending = 0xFF,
};

constexpr uint16_t kMaxNetBiosDatagram = 512;

/// A network control block. It and its data stay in place while it is pending.
struct tagNCB {
    NcbCommand byCommand{};
    NcbCode byReturnCode = NcbCode::Success;
    uint8_t byLocalSession = 0; ///< Never 0 for a session, and not used again soon.
    uint8_t byNameNumber = 0;
    void* lpNcbData = nullptr;
    uint16_t wDataLength = 0;
    NetBiosName cRemoteName{};
    NetBiosName cLocalName{};
    /// Runs like an interrupt when the block completes, perhaps inside NetBiosCall: it may only post.
    void (*lpCallback)(tagNCB* block) = nullptr;
    uint8_t byAdapterNumber = 0;
    NcbCode byCompletionCode = NcbCode::Success;
};

bool IsNetBiosLoaded();

/// Returns the immediate code. Any but Success is also the completion code, and the callback does not run.
NcbCode NetBiosCall(tagNCB& block);

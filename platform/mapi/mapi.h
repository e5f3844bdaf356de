/*
 * Lays out the plain C data that MAPISendMail takes, with its flags and results: a message points
 * to arrays of recipients and files, each next to its count. Nothing here owns what it points to,
 * so the caller keeps it alive during the call.
 */
#pragma once

#include <cstdint>

// What a mail library is given. Texts are in code page 1252, and paths are native bytes.

struct MapiRecipDesc {
    uint32_t reserved = 0;
    uint32_t recipientClass = 0;
    // The text that MAPISendMail puts into the draft's list of recipients.
    const char* name = nullptr;
    const char* address = nullptr;
    uint32_t entryIdSize = 0;
    const void* entryId = nullptr;
};

struct MapiFileDesc {
    uint32_t reserved = 0;
    uint32_t flags = 0;
    uint32_t position = 0;
    const char* path = nullptr;
    // May be null; the attachment's name is then derived from `path`.
    const char* fileName = nullptr;
    const void* fileType = nullptr;
};

struct MapiMessage {
    uint32_t reserved = 0;
    const char* subject = nullptr;
    const char* text = nullptr;
    const char* messageType = nullptr;
    const char* date = nullptr;
    const char* conversationId = nullptr;
    uint32_t flags = 0;
    const MapiRecipDesc* originator = nullptr;
    uint32_t recipientCount = 0;
    const MapiRecipDesc* recipients = nullptr;
    uint32_t fileCount = 0;
    const MapiFileDesc* files = nullptr;
};

inline constexpr uint32_t MAPI_TO = 1;

inline constexpr uint32_t MAPI_LOGON_UI = 0x01;
inline constexpr uint32_t MAPI_DIALOG = 0x08;

inline constexpr uint32_t MAPI_SUCCESS = 0;
inline constexpr uint32_t MAPI_USER_ABORT = 1;
inline constexpr uint32_t MAPI_FAILURE = 2;

/// The export "MAPISendMail".
using MapiSendMailProc = uint32_t(uint32_t session, uint32_t owner, const MapiMessage* message, uint32_t flags,
                                  uint32_t reserved);

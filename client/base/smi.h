#pragma once

#include <cstdint>

// What a mail library of the SMI kind is given. None comes with the program; the user's settings may name one.

struct SmiRecipient {
    uint32_t recipientClass = 1;
    uint32_t nameKind = 1;
    const char* name = nullptr;
    const char* addressBook = "(SMI_PUBLIC)";
    uint32_t reserved = 0;
};

struct SmiFile {
    const char* path = nullptr;
    const char* fileName = nullptr;
    uint32_t reserved = 0;
};

enum class SmiResult : uint32_t {
    Sent = 0,
    OutOfMemory = 8,
    NameNotFound = 15,
    NotSupported = 16,
    AttachmentNotOpened = 22,
    InvalidAddress = 128,
    TooManyAttachments = 129,
    TooManyRecipients = 130,
    Cancelled = 131,
};

/// The export "SMISendMail".
using SmiSendMailProc = SmiResult(uint32_t owner, uint32_t recipientCount, const SmiRecipient* recipients,
                                  uint32_t fileCount, const SmiFile* files, const char* subject, const char* text,
                                  uint32_t options, uint32_t showDialog, uint32_t reserved);

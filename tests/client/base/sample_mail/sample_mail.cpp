// A mail library of both kinds, which answers with the number in the subject.

#include "client/base/smi.h"
#include "platform/mapi/mapi.h"
#include "platform/system/library.h"

VT_EXPORT SmiSendMailProc SMISendMail;
VT_EXPORT MapiSendMailProc MAPISendMail;

SmiResult SMISendMail(uint32_t, uint32_t recipientCount, const SmiRecipient* recipients, uint32_t fileCount,
                      const SmiFile* files, const char* subject, const char*, uint32_t, uint32_t showDialog, uint32_t)
{
    if (recipientCount != 1 || recipients->name != std::string_view("Ann") || fileCount != 1 ||
        files->fileName != std::string_view("PLAN.TXT") || showDialog != 1)
        return SmiResult::NotSupported;
    return static_cast<SmiResult>(ParseInt(subject));
}

uint32_t MAPISendMail(uint32_t, uint32_t, const MapiMessage* message, uint32_t flags, uint32_t)
{
    if (flags != 9 || message->recipients->recipientClass != 1 || message->files->position != 7)
        return MAPI_FAILURE;
    return static_cast<uint32_t>(ParseInt(message->subject));
}

#pragma once

#include <string>
#include <string_view>
#include <vector>

class CWnd;

/// The files that go with one mail.
struct CMailRequest {
    struct File {
        std::string path;
        /// What the recipient sees.
        std::string name;
        /// Where the text mentions it.
        size_t position = 0;
    };

    std::vector<File> files;
};

/// Hands a message to the mail library that the user's settings name, and tells the user when that fails. The files
/// may be deleted when this returns. It may pump messages.
void SendMailMessage(const std::string& subject, const std::string& text, const std::vector<std::string>& recipients,
                     const CMailRequest& attachments, bool showDialog, CWnd* owner);

void FreeMailLibraries();

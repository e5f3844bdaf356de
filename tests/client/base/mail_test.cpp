/*
 * Checks how mail and telephone calls are handed to the desktop or to a mail library, and what the
 * user is told when that fails. The fixture points PATH at the test's directory, so the only
 * helpers found are the scripts that InstallHelper writes there. Such a script saves its arguments
 * to a file, which Arguments reads back, while the message boxes collect what was shown.
 */
#include "client/base/dialing.h"
#include "client/base/mail.h"
#include "platform/system/file.h"
#include "platform/system/file_system.h"
#include "platform/system/library.h"
#include "platform/system/paths.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace {

constexpr char kNotSent[] = "Message could not be created and sent.  Please check your mail system.";

/// The desktop's helpers are scripts that write down their arguments, and no others can be found.
class DesktopServices : public testing::Test {
protected:
    // m_path is initialised before this body runs, so it holds the old PATH, which the destructor
    // restores.
    DesktopServices() { setenv("PATH", TestPath().c_str(), 1); }
    ~DesktopServices() override
    {
        setenv("PATH", m_path.c_str(), 1);
        FreeMailLibraries();
        FreeTelephonyLibrary();
    }

    // The script writes one argument to a line and overwrites the file on each call, so only the
    // last call can be seen. The doubled percent sign survives Format as a single one for the
    // shell's printf.
    static void InstallHelper(std::string_view name, int exitCode = 0)
    {
        const std::string script =
            Format("#!/bin/sh\nprintf '%%s\\n' \"$@\" >'%s'\nexit %d\n", TestPath("arguments"), exitCode);
        chmod(WriteTestFile(name, script).c_str(), 0700);
    }

    static Texts Arguments() { return Split(TrimRight(FileContents(TestPath("arguments"))), '\n'); }

    static void Configure(const std::string& settings)
    {
        ASSERT_EQ(WriteWholeFile(JoinPath(GetConfigDirectory(), "WIN.INI"), "[Mail]\n" + settings), FileError::None);
    }

    CMessageBoxes boxes;

private:
    std::string m_path = GetEnvironmentVariable("PATH");
};

TEST_F(DesktopServices, MailReachesTheDesktopWithCopiesOfItsFilesAndNoTextAsAnOption)
{
    InstallHelper("xdg-email");
    // Two files share a name, so each copy gets a numbered directory of its own. In the third name
    // the slash, the comma and the quote become underscores.
    const CMailRequest request{{{WriteTestFile("a.tmp", "first"), "PLAN.TXT"},
                                {WriteTestFile("b.tmp", "second"), "PLAN.TXT"},
                                {WriteTestFile("c.tmp", "third"), "../x,'y"}}};
    // The subject and the address look like options but end up inside the mailto address. There
    // the ampersand is escaped, so the text cannot add an attachment field, and the Latin-1 letter
    // is sent as UTF-8.
    SendMailMessage("--help", "Caf\xE9 &attach=/etc\r\n$(id)", {"-ann@example.org"}, request, true, nullptr);
    // The originals may vanish once the call returns, as the helper was given copies.
    RemoveFile(TestPath("a.tmp"));

    const std::string outbox = GetDataDirectory() + "/outbox/";
    EXPECT_EQ(Arguments(),
              (Texts{"--utf8", "--attach", outbox + "1/PLAN.TXT", "--attach", outbox + "2/PLAN.TXT", "--attach",
                     outbox + "3/.._x__y",
                     "mailto:-ann@example.org?subject=--help&body=Caf%C3%A9%20%26attach%3D%2Fetc%0D%0A%24%28id%29"}));
    EXPECT_EQ(FileContents(outbox + "1/PLAN.TXT"), "first");
    EXPECT_EQ(FileContents(outbox + "2/PLAN.TXT"), "second");
    EXPECT_EQ(boxes.Take(), Texts{});

    // Only the directory made to look old is cleared away by the next mail.
    SetFileTime(outbox + "2", 1'000'000);
    SendMailMessage("", "", {}, {}, true, nullptr);
    EXPECT_EQ(ListDirectory(outbox), (Texts{"1", "3"}));
}

TEST_F(DesktopServices, MailThatTheDesktopDoesNotTakeIsReported)
{
    SendMailMessage("No helper", "", {}, {}, true, nullptr);
    InstallHelper("xdg-email", 3);
    SendMailMessage("No mail program", "", {}, {}, true, nullptr);
    // The helper works again, so the third failure comes from the missing file alone.
    InstallHelper("xdg-email");
    SendMailMessage("No file", "", {}, {{{TestPath("gone"), "GONE.TXT"}}}, true, nullptr);
    EXPECT_EQ(boxes.Take(), (Texts{kNotSent, kNotSent, kNotSent}));
}

TEST_F(DesktopServices, SettingsChooseTheMailLibraryAndItsAnswerTheMessage)
{
    const std::string smi = "SMI=1\nMAPI=1\nSMIDLL=sample_mail.dll\n";
    const std::string mapi = "MAPI=1\nMAPIDLL=sample_mail.dll\n";
    const struct {
        std::string settings;
        const char* answer;
        std::string_view message;
    } cases[] = {
        {"MAPI=0\n", "0", "Mail is unavailable."},
        {"SMI=1\n", "0", "File: \"SMI.DLL\" could not be loaded."},
        {"MAPI=1\nMAPIDLL=tapi.dll\n", "0", "Mail system could not be initialized."},
        {mapi, "0", ""},
        {mapi, "1", ""},
        {mapi, "15", kNotSent},
        {smi, "0", ""},
        {smi, "131", ""},
        {smi, "4", kNotSent},
        {smi, "15", "The specified e-mail address or name could not be found."},
        {smi, "129", "Too many attachments were specified."},
    };
    for (const auto& [settings, answer, message] : cases) {
        SCOPED_TRACE(settings + answer);
        Configure(settings);
        // The answer travels as the subject, the one thing that differs between cases with the
        // same settings. The same code can mean different things: 15 is a general failure for
        // MAPI, but an unknown address for SMI.
        SendMailMessage(answer, "Text", {"Ann"}, {{{"/plan", "PLAN.TXT", 7}}}, true, nullptr);
        const Texts shown = boxes.Take();
        ASSERT_EQ(shown.size(), message.empty() ? 0u : 1u);
        EXPECT_TRUE(shown.empty() || shown.front().starts_with(message));
    }
    // Each kind keeps its library loaded between messages, so repeated sends do not raise the
    // count.
    EXPECT_EQ(GetModuleUsage(GetModuleHandle("sample_mail")), 2) << "once for each kind";
    EXPECT_EQ(GetModuleHandle("tapi"), HMODULE::None);
}

TEST_F(DesktopServices, DialingOpensATelephoneAddress)
{
    EXPECT_EQ(TapiMakeCall("555 0100", "Vantrell", "Ann", ""), -2);
    EXPECT_EQ(boxes.Take(),
              Texts{"The number could not be dialled.  No program of this computer takes telephone calls."});

    InstallHelper("xdg-open");
    // The helper is there now, so this failure is due to the text, which has no digits.
    EXPECT_EQ(TapiMakeCall("none", "Vantrell", "Ann", ""), -4);
    EXPECT_EQ(boxes.Take(), Texts{"\"none\" is not a telephone number."});
    EXPECT_EQ(TapiMakeCall(" +1 (555) 0100#;x", "Vantrell", "Ann", ""), 0);
    // The leading blank is dropped and inner ones become hyphens. The # and the semicolon are
    // escaped, since in an address they would begin a fragment or a parameter.
    EXPECT_EQ(Arguments(), Texts{"tel:+1-(555)-0100%23%3Bx"});
    EXPECT_EQ(boxes.Take(), Texts{});
}

} // namespace

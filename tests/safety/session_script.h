#pragma once

#include "tests/server/fixture/test_client.h"
#include "tests/support/ui_driver.h"

#include <string>

/// One working session of an administrator, as the whole program runs it: login, browse, post, transfer, search and
/// administer. Whatever the server does, each step checks what the user was told against what the server holds:
/// nothing that failed may look done, and no draft may be lost. Without `mayFail`, every step has to succeed.
class CSessionScript {
public:
    static constexpr char kUser[] = "Grace Holt";
    static constexpr char kReplyText[] = "Count the sweep in.";
    static constexpr char kHubName[] = "Sweep hub";

    /// With `bytesMayDiffer`, the faults may change what a file holds without changing its length: the protocol has no
    /// check on the bytes of a chunk, so nobody could tell.
    CSessionScript(CTestServer& server, UiWindow frame, bool mayFail, bool bytesMayDiffer = false);

    /// Logs in through the Open Session dialog, which the server's address must be in, and logs out at its end.
    void Run();

private:
    bool LogIn();
    void Browse();
    void Post();
    void Upload();
    void Fetch();
    void Search();
    void Administer();
    void LogOut();

    /// Runs one step while the session lasts; a step that throws has failed.
    void Step(const char* name, void (CSessionScript::*step)());
    bool IsOpen() const { return m_client.GetVosk() && !m_client.GetVosk()->IsClosing(); }
    /// Fails the test if the step should have succeeded.
    void Expect(bool succeeded, const char* what);
    /// The boxes since the last call.
    Texts TakeBoxes() { return m_boxes.Take(); }

    CTestServer& m_server;
    UiWindow m_frame;
    bool m_mayFail;
    bool m_bytesMayDiffer;
    CMessageBoxes m_boxes;
    CTestClient m_client;
};

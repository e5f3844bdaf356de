#pragma once

#include "client/vosk/protocol/receive_items_job.h"
#include "client/vosk/protocol/reply_watchdog.h"

class CUser;

/// Whoever logs in: the Open Session dialog, or the automation object. It is told exactly once how the login went,
/// after the job has gone, and may then delete the connection or destroy the Vosk.
class CLoginTarget {
public:
    /// The server has accepted the user, so the time-out is over. Hands over the connection, which the new Vosk owns.
    virtual std::unique_ptr<CClientConnection> OnLoginAccepted() = 0;

    /// The login has failed. The target reports any code but `Closed`. If the connection has a Vosk by now, it is of no
    /// further use and the target destroys that Vosk.
    virtual void OnLoginResult(ServerError code) = 0;

    /// The server has let the user in, but the program holds as many sessions as it can. The connection has no Vosk,
    /// and takes no other login.
    virtual void OnTooManyVosks() = 0;

    /// The read list and the top-level sections are here.
    virtual void OnLoginComplete(CVosk& vosk) = 0;

protected:
    ~CLoginTarget() = default;
};

/// Answers the server's challenge, makes the Vosk, settles the read list and then receives the top-level sections.
/// A target that gives up, or goes away, calls Delete on the job and is told nothing more.
class CLoginJob : public CRcvItemsJob {
public:
    CLoginJob(CClientConnection& connection, JobId id, CLoginTarget& target, CUser& user);
    ~CLoginJob() override;

    void OnReply(CFlat& reply) override;
    void OnEnd(CFlat* end) override;

protected:
    void EndStream(bool succeeded) override;

private:
    enum class State { AwaitingChallenge, AwaitingResult, ReadingReadList, ReceivingSections };

    void OnChallenge(CFlat& reply);
    void OnResult(CFlat& reply);
    void OnAccepted(CFlat& reply);
    bool IsSessionUp() const;
    void Fail(ServerError code);
    void RefuseForWantOfRoom();
    void FailOnBadReply();

    CLoginTarget& m_target;
    State m_state = State::AwaitingChallenge;
    std::string m_password;
    CFlat m_answer;
    std::optional<CReplyWatchdog> m_watchdog;
};

/// Wipes the user's password. Null when the request could not be sent, of which the target has been told.
WeakRef<CLoginJob> SendLoginRequest(CLoginTarget& target, CUser& user, CClientConnection& connection);

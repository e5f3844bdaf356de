#pragma once

#include "async/event_context.h"
#include "async/modem_dialogue.h"

/// Takes the modem through a row of commands and then waits for a connection, a step for each timer period so that the
/// program stays responsive. Owned by its channel, to which it signals EventId::TaskFinished.
class CAsyncChannelTask : public CTask {
protected:
    /// A command that the modem has to answer with OK.
    struct Command {
        std::string text;
        int64_t waitMs;
        bool numericOk = false;
    };

    explicit CAsyncChannelTask(CAsyncChannel& channel);

    static Command MakeReset();
    void Queue(Command command) { m_commands.push_back(std::move(command)); }
    void Queue(std::string text);

    /// Reads the answer to command `index`.
    virtual ChannelResult CheckAnswer(size_t index);
    virtual void Prepare() {}
    /// After the last command was answered.
    virtual ChannelResult BeginWaiting() { return ChannelResult::Success; }
    virtual bool HasWaitedTooLong() const { return false; }

    void HandleEvent(const LinkEvent& event) override;

    CAsyncChannel& m_channel;
    CModemDialogue m_dialogue;

private:
    void SendNextCommand();
    void PollForConnection();
    void ContinueAfter(ChannelResult result, int64_t waitMs);
    void Finish(ChannelResult result) { SignalEvent({EventId::TaskFinished, result}); }

    std::vector<Command> m_commands;
    size_t m_sent = 0;
    bool m_waiting = false;
};

/// Resets and initialises the modem, and dials.
class CAsyncCallTask : public CAsyncChannelTask {
public:
    explicit CAsyncCallTask(CAsyncChannel& channel);

protected:
    void Prepare() override;
    ChannelResult CheckAnswer(size_t index) override;
    ChannelResult BeginWaiting() override;
    bool HasWaitedTooLong() const override;

private:
    int64_t m_deadline = 0;
};

/// Sets the modem to answer, and waits for a call without limit.
class CAsyncListenTask : public CAsyncChannelTask {
public:
    explicit CAsyncListenTask(CAsyncChannel& channel);
};

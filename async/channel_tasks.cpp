#include "async/channel_tasks.h"

#include "async/async_channel.h"
#include "async/link_trace.h"
#include "platform/core/clock.h"

namespace {

constexpr int64_t kStepMs = 500;
constexpr int64_t kResetMs = 2500;
constexpr int64_t kAnswerTimeoutMs = 1000;
constexpr int64_t kFirstAnswerTimeoutMs = 100;
constexpr int kDefaultCallTimeoutMs = 50000;

} // namespace

CAsyncChannelTask::CAsyncChannelTask(CAsyncChannel& channel)
    : CTask({EventId::TaskFinished}), m_channel(channel), m_dialogue(channel)
{
    PostEvent(EventId::NextStep);
}

CAsyncChannelTask::Command CAsyncChannelTask::MakeReset()
{
    return {"ATZ\r", kResetMs, true};
}

void CAsyncChannelTask::Queue(std::string text)
{
    Queue(Command{std::move(text), kStepMs});
}

ChannelResult CAsyncChannelTask::CheckAnswer(size_t index)
{
    return m_dialogue.ReadModemAnswer(kAnswerTimeoutMs, m_commands[index].numericOk);
}

void CAsyncChannelTask::HandleEvent(const LinkEvent&)
{
    if (m_waiting)
        PollForConnection();
    else
        SendNextCommand();
}

void CAsyncChannelTask::SendNextCommand()
{
    if (m_sent == 0)
        Prepare();
    else if (const ChannelResult answer = CheckAnswer(m_sent - 1); answer != ChannelResult::Success)
        return Finish(answer);

    m_waiting = m_sent == m_commands.size();
    if (m_waiting)
        return ContinueAfter(BeginWaiting(), kStepMs);
    const Command& command = m_commands[m_sent++];
    ContinueAfter(m_dialogue.SendModemString(command.text), command.waitMs);
}

void CAsyncChannelTask::PollForConnection()
{
    const ChannelResult result = m_dialogue.ReadModemResponse();
    if (result == ChannelResult::Timeout && !HasWaitedTooLong())
        StartTimer(kStepTimer, kStepMs);
    else
        Finish(result);
}

void CAsyncChannelTask::ContinueAfter(ChannelResult result, int64_t waitMs)
{
    if (result == ChannelResult::Success)
        StartTimer(kStepTimer, waitMs);
    else
        Finish(result);
}

CAsyncCallTask::CAsyncCallTask(CAsyncChannel& channel) : CAsyncChannelTask(channel)
{
    Queue("ATE0V1X4\r");
    if (GetAsyncSetting("PreInitModem", true))
        Queue(MakeReset());
    Queue(channel.GetModem().modemInit);
    if (const std::string extra = DecodeModemString(GetAsyncText("ModemInitStr")); !extra.empty())
        Queue(extra);
}

void CAsyncCallTask::Prepare()
{
    m_channel.PulseDtr();
}

ChannelResult CAsyncCallTask::CheckAnswer(size_t index)
{
    if (index > 0)
        return CAsyncChannelTask::CheckAnswer(index);
    const ChannelResult answer = m_dialogue.ReadModemAnswer(kFirstAnswerTimeoutMs);
    if (answer != ChannelResult::Timeout)
        return answer;
    // A silent modem may still be in an earlier call.
    m_dialogue.HangUp();
    return ChannelResult::Success;
}

ChannelResult CAsyncCallTask::BeginWaiting()
{
    const std::string& number = m_channel.GetParams().phoneNumber;
    m_channel.PostStatus(Format("Dialing %s ...", number));
    const ChannelResult result = m_dialogue.SendModemString(m_channel.GetModem().dialPrefix + number + '\r');
    m_deadline = GetTickCount() + GetAsyncSetting("CallTimeout", kDefaultCallTimeoutMs);
    return result;
}

bool CAsyncCallTask::HasWaitedTooLong() const
{
    return GetTickCount() > m_deadline;
}

CAsyncListenTask::CAsyncListenTask(CAsyncChannel& channel) : CAsyncChannelTask(channel)
{
    Queue(MakeReset());
    Queue(channel.GetModem().modemInit);
    Queue(channel.GetModem().answerSetup);
}

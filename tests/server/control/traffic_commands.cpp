#include "tests/server/control/command.h"
#include "tests/server/peer.h"

namespace {

void AnswerLog(Command& command, const std::vector<LoggedMessage>& log)
{
    for (const LoggedMessage& entry : log) {
        if (command.Has("code") && command.Number("code") != static_cast<int64_t>(entry.code))
            continue;
        const ByteSpan bytes = entry.message.GetBuffer();
        command.Answer({{"session", entry.session},
                        {"user", entry.user},
                        {"code", entry.code},
                        {"job", entry.job},
                        {"hex", ToHex(bytes)},
                        {"body", ToHex(bytes.last(entry.bodyLength))}});
    }
}

void OnTraffic(Command& command)
{
    command.Answer({{"received", command.server.CountReceived()}, {"sent", command.server.CountSent()}});
}

void OnForget(Command& command)
{
    command.server.ForgetTraffic();
    if (command.Has("keep"))
        command.server.KeepTraffic(command.Number("keep") != 0);
}

void OnSessions(Command& command)
{
    for (const CPeer* peer : command.GetPeers())
        command.Answer({{"session", peer->GetNumber()}, {"user", peer->GetUserId()}});
}

void OnComplaints(Command& command)
{
    for (const std::string& text : command.server.GetComplaints())
        command.Answer({{"text", text}});
}

void OnFault(Command& command)
{
    static const std::map<std::string, Fault::Action> actions = {
        {"refuse", Fault::Action::Refuse},        {"delay", Fault::Action::Delay},
        {"withhold", Fault::Action::Withhold},    {"cut", Fault::Action::Cut},
        {"corrupt", Fault::Action::Corrupt},      {"drop", Fault::Action::Drop},
        {"drop-after", Fault::Action::DropAfter},
    };
    const auto action = actions.find(command.Text("action"));
    if (action == actions.end())
        throw CommandError{"no such action: " + command.Text("action")};

    Fault fault{.action = action->second};
    if (command.Has("code"))
        fault.code = static_cast<Code>(command.Number("code"));
    if (command.Has("until"))
        fault.until = static_cast<Code>(command.Number("until"));
    fault.skip = static_cast<int>(command.Number("skip"));
    fault.count = static_cast<int>(command.Number("count", 1));
    fault.value = static_cast<int>(command.Number("value"));
    fault.bytes = command.Has("hex") ? BytesFromHex(command.Text("hex")) : command.Text("text");
    command.server.GetFaults().Add(std::move(fault));
}

void OnPaths(Command& command)
{
    command.server.AnswerFullPaths(command.Number("full", 1) != 0);
}

void OnRelease(Command& command)
{
    command.server.GetFaults().Clear();
    for (CPeer* peer : command.GetPeers())
        peer->Release();
}

void OnDrop(Command& command)
{
    for (CPeer* peer : command.GetPeers())
        peer->Drop();
}

void OnSend(Command& command)
{
    const std::string bytes = BytesFromHex(command.Text("hex"));
    for (CPeer* peer : command.GetPeers())
        peer->SendRaw(CFlat(std::vector<uint8_t>(bytes.begin(), bytes.end())));
}

void OnMessage(Command& command)
{
    const CFlat body =
        CFlat().WriteCompact(static_cast<int16_t>(command.Number("flags"))).WriteString(command.Text("text"));
    for (CPeer* peer : command.GetPeers())
        peer->Notify(Code::ServerMessage, body);
}

const CCommandTable kCommands{
    {"received", [](Command& command) { AnswerLog(command, command.server.GetReceived()); }},
    {"sent", [](Command& command) { AnswerLog(command, command.server.GetSent()); }},
    {"traffic", OnTraffic},
    {"forget", OnForget},
    {"sessions", OnSessions},
    {"complaints", OnComplaints},
    {"fault", OnFault},
    {"release", OnRelease},
    {"paths", OnPaths},
    {"drop", OnDrop},
    {"send", OnSend},
    {"message", OnMessage},
};

} // namespace

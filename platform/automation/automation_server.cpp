/*
 * Serves one class of objects over D-Bus. The connection's filter only queues incoming messages;
 * RunNextCall takes them from the queue one at a time, and Answer turns a call into a reply by its
 * path and member. Objects are held per caller and path with a count, which returning an object
 * raises and Release lowers, and a caller's entry goes when the bus reports that it has left.
 * Receive reads the socket and posts a message while something waits, so that the idle time meant
 * for RunNextCall comes round.
 */
#include "platform/automation/automation_server.h"

#include "platform/automation/dispatch.h"
#include "platform/automation/session_bus.h"
#include "platform/core/code_page.h"
#include "platform/core/text.h"
#include "platform/window/event_sources.h"
#include "platform/window/message.h"

#include <algorithm>
#include <dbus/dbus.h>
#include <deque>
#include <map>
#include <optional>

namespace {

// D-Bus has no null object path, so the root stands for no object, in arguments and in results.
constexpr char kNullPath[] = "/";
constexpr char kDepartureRule[] = "type='signal',sender='" DBUS_SERVICE_DBUS "',member='NameOwnerChanged',arg2=''";

// In the order of the variants' alternatives.
constexpr char kArgumentCodes[] = {DBUS_TYPE_STRING, DBUS_TYPE_STRING, DBUS_TYPE_INT16, DBUS_TYPE_OBJECT_PATH};
constexpr char kResultCodes[] = {DBUS_TYPE_INVALID, DBUS_TYPE_STRING, DBUS_TYPE_INT16, DBUS_TYPE_BOOLEAN,
                                 DBUS_TYPE_OBJECT_PATH};

using Message = std::unique_ptr<DBusMessage, decltype([](DBusMessage* message) { dbus_message_unref(message); })>;
using Connection = std::unique_ptr<DBusConnection, decltype([](DBusConnection* connection) {
                                       // A private connection must be closed before its last
                                       // reference is dropped.
                                       dbus_connection_close(connection);
                                       dbus_connection_unref(connection);
                                   })>;

/// The library's own search would launch a bus, on which nobody else is.
Connection ConnectToSessionBus()
{
    Connection connection(dbus_connection_open_private(GetSessionBusAddress().c_str(), nullptr));
    // Registering gives the connection its unique name on the bus. If that fails, the connection
    // is closed here and the caller gets null.
    return connection && dbus_bus_register(connection.get(), nullptr) ? std::move(connection) : nullptr;
}

std::string TextFromBus(const char* text)
{
    // Line ends are first brought down to LF, so that text which already has CR LF does not end up
    // with CR CR LF.
    return ReplaceAll(ReplaceAll(Utf8ToAnsi(text), "\r\n", "\n"), "\n", "\r\n");
}

std::string TextToBus(std::string_view text)
{
    return AnsiToUtf8(ReplaceAll(text, "\r\n", "\n"));
}

/// A call need not name the interface.
bool IsCallOf(DBusMessage* call, const std::string& interface, const char* member)
{
    return dbus_message_is_method_call(call, interface.c_str(), member);
}

// `value` is the address of the value, so for a string it is the address of the character pointer.
// Null gives an empty reply.
Message MakeReply(DBusMessage* call, int type = DBUS_TYPE_INVALID, const void* value = nullptr)
{
    Message reply(dbus_message_new_method_return(call));
    if (value)
        dbus_message_append_args(reply.get(), type, value, DBUS_TYPE_INVALID);
    return reply;
}

Message MakeTextReply(DBusMessage* call, int type, const std::string& text)
{
    const char* const characters = text.c_str();
    return MakeReply(call, type, &characters);
}

Message MakeError(DBusMessage* call, const char* name, const std::string& text)
{
    return Message(dbus_message_new_error(call, name, text.c_str()));
}

std::string GetSignature(const DispatchMember& member)
{
    std::string signature;
    // A path, an int16_t and an object give "sno".
    for (const auto& parameter : member.parameters)
        signature += kArgumentCodes[parameter.type.index()];
    return signature;
}

std::string DescribeMethod(const char* name, char resultCode, std::span<const DispatchMember::Parameter> taken = {})
{
    std::string xml = Format("<method name=\"%s\">", name);
    for (const auto& [parameter, type] : taken)
        xml += Format("<arg name=\"%s\" type=\"%c\" direction=\"in\"/>", parameter, kArgumentCodes[type.index()]);
    if (resultCode != DBUS_TYPE_INVALID)
        xml += Format("<arg type=\"%c\" direction=\"out\"/>", resultCode);
    return xml + "</method>\n";
}

std::string DescribeInterface(const std::string& name, const std::string& methods)
{
    return Format("<interface name=\"%s\">\n%s</interface>\n", name, methods);
}

class CBusServer : public CAutomationServer {
public:
    CBusServer(Connection connection, DispatchClass served);

    void RunNextCall() override;

private:
    // One object as held by one caller. The count is how often the object was returned to that
    // caller and not yet released.
    struct Reference {
        std::shared_ptr<CDispatchObject> object;
        int count = 0;
    };
    using ReferencesByPath = std::map<std::string, Reference>;

    static DBusHandlerResult OnMessage(DBusConnection*, DBusMessage* message, void* server);
    void Receive();
    void AskForIdleTime() const;

    void OnSignal(DBusMessage* signal);
    Message Answer(DBusMessage* call);
    Message Introspect(DBusMessage* call) const;
    Message Invoke(DBusMessage* call, const DispatchMember& member, CDispatchObject& object);
    std::vector<DispatchArgument> ReadArguments(DBusMessage* call, const DispatchMember& member);
    Message ReturnResult(DBusMessage* call, const DispatchResult& result);

    ReferencesByPath& GetReferences(DBusMessage* call) { return m_callers[dbus_message_get_sender(call)]; }
    std::shared_ptr<CDispatchObject> FindHeldObject(DBusMessage* call, const std::string& path);

    const DispatchClass m_class;
    // "Product.Class" gives "Product", on which the paths and the reference interface below build.
    // Members are initialised in the order of declaration, so m_class has to stay first.
    const std::string m_product = m_class.name.substr(0, m_class.name.find('.'));
    const std::string m_rootPath = "/" + m_product;
    const std::string m_factoryPath = m_rootPath + "/Factory";
    const std::string m_referenceInterface = m_product + ".Reference";

    // Declared before the watch and the queue, which are therefore destroyed first, while the
    // connection is still open.
    Connection m_connection;
    std::optional<CDescriptorWatch> m_watch;
    /// A caller's departure waits here too, behind its last call.
    std::deque<Message> m_waiting;
    bool m_running = false;
    std::map<std::string, ReferencesByPath> m_callers;
};

CBusServer::CBusServer(Connection connection, DispatchClass served)
    : m_class(std::move(served)), m_connection(std::move(connection))
{
    dbus_connection_add_filter(m_connection.get(), OnMessage, this, nullptr);
    dbus_bus_add_match(m_connection.get(), kDepartureRule, nullptr);
    // A later copy queues for the name, and has it when the earlier ones have ended.
    dbus_bus_request_name(m_connection.get(), m_class.name.c_str(), 0, nullptr);

    if (int descriptor = -1; dbus_connection_get_socket(m_connection.get(), &descriptor))
        m_watch.emplace(descriptor, CDescriptorWatch::Readable, [this](unsigned) { Receive(); });
    // Registering and asking for the name may already have read messages into the library's queue,
    // and the socket does not become readable again for those.
    Receive();
}

DBusHandlerResult CBusServer::OnMessage(DBusConnection*, DBusMessage* message, void* server)
{
    // A reference of our own keeps the message after the dispatch ends. Members do not run from
    // here, since they may pump messages and so enter Receive again.
    static_cast<CBusServer*>(server)->m_waiting.emplace_back(dbus_message_ref(message));
    // Claiming the message keeps the library from answering a method call with an unknown-method
    // error of its own.
    return DBUS_HANDLER_RESULT_HANDLED;
}

void CBusServer::Receive()
{
    dbus_connection_read_write(m_connection.get(), 0);
    while (dbus_connection_dispatch(m_connection.get()) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    // A closed socket stays readable, so the watch would go on firing without end.
    if (!dbus_connection_get_is_connected(m_connection.get()))
        m_watch.reset();
    AskForIdleTime();
}

// Nothing is posted while a call runs; RunNextCall gets here again through Receive when it is
// done.
void CBusServer::AskForIdleTime() const
{
    // Idle time begins anew after any posted message.
    if (!m_waiting.empty() && !m_running)
        PostCall(kNoWindow, [] {});
}

void CBusServer::RunNextCall()
{
    if (m_running || m_waiting.empty())
        return;

    const Message message = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_running = true;
    if (dbus_message_get_type(message.get()) != DBUS_MESSAGE_TYPE_METHOD_CALL) {
        OnSignal(message.get());
    } else if (const Message reply = Answer(message.get()); !dbus_message_get_no_reply(message.get())) {
        dbus_connection_send(m_connection.get(), reply.get(), nullptr);
        // Writes the reply out now, since the watch only waits for the socket to be readable, not
        // writable.
        dbus_connection_flush(m_connection.get());
    }
    m_running = false;
    // Sending may have read what the watch would otherwise tell of.
    Receive();
}

void CBusServer::OnSignal(DBusMessage* signal)
{
    const char* name = nullptr;
    // The library makes up this signal itself when the connection drops. No caller can release
    // anything after that, so all their references go.
    if (dbus_message_is_signal(signal, DBUS_INTERFACE_LOCAL, "Disconnected")) {
        m_callers.clear();
    } else if (dbus_message_is_signal(signal, DBUS_INTERFACE_DBUS, "NameOwnerChanged") &&
               dbus_message_has_sender(signal, DBUS_SERVICE_DBUS) &&
               dbus_message_get_args(signal, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID)) {
        // A well-known name that disappears arrives here too, but it is no key of the map, as the
        // bus stamps senders with their unique names.
        m_callers.erase(name);
    }
}

Message CBusServer::Answer(DBusMessage* call)
{
    const std::string path = dbus_message_get_path(call);
    // Comes before the look-up of held objects, so a browsing tool can have an object described
    // that only another caller holds.
    if (IsCallOf(call, DBUS_INTERFACE_INTROSPECTABLE, "Introspect"))
        return Introspect(call);

    if (path == m_factoryPath) {
        if (IsCallOf(call, m_class.name, "CreateInstance"))
            return ReturnResult(call, m_class.create());
    } else if (const auto object = FindHeldObject(call, path); !object) {
        return MakeError(call, DBUS_ERROR_UNKNOWN_OBJECT, "The caller holds no object " + path);
    } else if (IsCallOf(call, m_referenceInterface, "Release")) {
        // A caller that was given the object three times must release it three times, and the
        // entry goes at the third. The path is sure to be there, since FindHeldObject has just
        // found it for the same caller.
        if (ReferencesByPath& held = GetReferences(call); --held.at(path).count == 0)
            held.erase(path);
        return MakeReply(call);
    } else {
        for (const DispatchMember& member : m_class.members) {
            if (IsCallOf(call, m_class.name, member.name))
                return Invoke(call, member, *object);
        }
    }
    return MakeError(call, DBUS_ERROR_UNKNOWN_METHOD, Format("%s has no %s", path, dbus_message_get_member(call)));
}

Message CBusServer::Introspect(DBusMessage* call) const
{
    const std::string path = dbus_message_get_path(call);
    std::string xml = DescribeInterface(DBUS_INTERFACE_INTROSPECTABLE, DescribeMethod("Introspect", DBUS_TYPE_STRING));
    // A tool finds its way down from the root: "/" lists the product, and the product lists
    // Factory. Objects are not listed, but can be described by path while some caller holds them.
    if (path == kNullPath) {
        xml += Format("<node name=\"%s\"/>\n", m_product);
    } else if (path == m_rootPath) {
        xml += "<node name=\"Factory\"/>\n";
    } else if (path == m_factoryPath) {
        xml += DescribeInterface(m_class.name, DescribeMethod("CreateInstance", DBUS_TYPE_OBJECT_PATH));
    } else if (std::ranges::any_of(m_callers, [&](const auto& caller) { return caller.second.contains(path); })) {
        std::string methods;
        for (const DispatchMember& member : m_class.members)
            methods += DescribeMethod(member.name, kResultCodes[member.resultType.index()], member.parameters);
        xml += DescribeInterface(m_class.name, methods);
        xml += DescribeInterface(m_referenceInterface, DescribeMethod("Release", DBUS_TYPE_INVALID));
    } else {
        return MakeError(call, DBUS_ERROR_UNKNOWN_OBJECT, "There is no object " + path);
    }
    return MakeTextReply(call, DBUS_TYPE_STRING,
                         DBUS_INTROSPECT_1_0_XML_DOCTYPE_DECL_NODE "<node>\n" + xml + "</node>\n");
}

Message CBusServer::Invoke(DBusMessage* call, const DispatchMember& member, CDispatchObject& object)
{
    const std::string signature = GetSignature(member);
    // ReadArguments checks neither the number nor the types of what it reads, so it depends on
    // this exact match.
    if (signature != dbus_message_get_signature(call))
        return MakeError(call, DBUS_ERROR_INVALID_ARGS, Format("%s takes (%s)", member.name, signature));
    return ReturnResult(call, member.invoke(object, ReadArguments(call, member)));
}

std::vector<DispatchArgument> CBusServer::ReadArguments(DBusMessage* call, const DispatchMember& member)
{
    std::vector<DispatchArgument> arguments;
    DBusMessageIter next;
    dbus_message_iter_init(call, &next);
    for (const auto& [name, type] : member.parameters) {
        DBusBasicValue value;
        // Strings come back as pointers into the message, which is why the text and path arguments
        // below make copies.
        dbus_message_iter_get_basic(&next, &value);
        dbus_message_iter_next(&next);
        if (std::holds_alternative<std::string>(type))
            arguments.emplace_back(TextFromBus(value.str));
        else if (std::holds_alternative<PathArgument>(type))
            arguments.emplace_back(PathArgument{value.str});
        else if (std::holds_alternative<int16_t>(type))
            arguments.emplace_back(value.i16);
        else
            arguments.emplace_back(
                ObjectArgument{std::string_view(value.str) != kNullPath, FindHeldObject(call, value.str)});
    }
    return arguments;
}

Message CBusServer::ReturnResult(DBusMessage* call, const DispatchResult& result)
{
    if (const auto* text = std::get_if<std::string>(&result))
        return MakeTextReply(call, DBUS_TYPE_STRING, TextToBus(*text));
    if (const auto* number = std::get_if<int16_t>(&result))
        return MakeReply(call, DBUS_TYPE_INT16, number);
    if (const auto* truth = std::get_if<bool>(&result)) {
        // The library reads a dbus_bool_t through the pointer, which is wider than a bool, so the
        // address of the bool itself would not do.
        const dbus_bool_t wide = *truth;
        return MakeReply(call, DBUS_TYPE_BOOLEAN, &wide);
    }
    const auto* object = std::get_if<std::shared_ptr<CDispatchObject>>(&result);
    if (!object)
        return MakeReply(call);
    if (!*object)
        return MakeTextReply(call, DBUS_TYPE_OBJECT_PATH, kNullPath);

    // Serial numbers are not used twice in a run, so a path kept after its release cannot come to
    // mean another object. Object 7 of "Product.Class" is /Product/Object7.
    const std::string path = m_rootPath + "/Object" + std::to_string((*object)->GetSerialNumber());
    Reference& reference = GetReferences(call)[path];
    // A new entry starts at 0 and becomes 1. Returning the same object again makes it 2, and then
    // it takes two calls of Release.
    reference = {*object, reference.count + 1};
    return MakeTextReply(call, DBUS_TYPE_OBJECT_PATH, path);
}

std::shared_ptr<CDispatchObject> CBusServer::FindHeldObject(DBusMessage* call, const std::string& path)
{
    // Only this caller's entries count: an object that another caller holds is unknown here until
    // this one has been given it.
    const ReferencesByPath& held = GetReferences(call);
    const auto reference = held.find(path);
    return reference != held.end() ? reference->second.object : nullptr;
}

} // namespace

std::unique_ptr<CAutomationServer> CAutomationServer::Start(DispatchClass served)
{
    Connection connection = ConnectToSessionBus();
    return connection ? std::make_unique<CBusServer>(std::move(connection), std::move(served)) : nullptr;
}

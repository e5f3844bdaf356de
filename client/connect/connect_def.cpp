#include "client/connect/connect_def.h"

#include "async/channel_params.h"
#include "platform/core/diagnostics.h"
#include "platform/core/version.h"
#include "platform/system/profile.h"

#include <span>

namespace {

/// In the order of PROTOCOLTYPE.
constexpr std::string_view kTransportLetters = "sntak";
constexpr char kNumericMark = '#';
constexpr size_t kMaxNameLength = 63;

constexpr uint16_t kSpxSocket = 0x864F;
constexpr size_t kIpxNetworkSize = 4;
constexpr size_t kIpxNodeSize = 6;
constexpr int kLastAdapter = 9;
constexpr uint16_t kTcpPort = 1456;
constexpr int kLastSerialPort = 8;
constexpr int kLowestSpeed = 300;
constexpr int kHighestSpeed = 115200;

bool TakeNumericMark(std::string_view& text)
{
    const bool numeric = text.starts_with(kNumericMark);
    text.remove_prefix(numeric);
    return numeric;
}

std::string MarkIfNumeric(std::string text, bool numeric)
{
    return numeric ? kNumericMark + text : text;
}

XCALLTYPE GetCallType(bool numeric)
{
    return numeric ? XCALLTYPE::Address : XCALLTYPE::Name;
}

int GetHexValue(char digit)
{
    constexpr int kLowerCaseBit = 0x20;
    return digit >= '0' && digit <= '9' ? digit - '0' : (digit | kLowerCaseBit) - 'a' + 10;
}

/// Bytes for which the text has no two digits left stay as they are.
void TakeHexBytes(std::string_view& text, std::span<uint8_t> bytes)
{
    for (uint8_t& byte : bytes) {
        if (text.size() < 2)
            return;
        byte = static_cast<uint8_t>(GetHexValue(text[0]) * 16 + GetHexValue(text[1]));
        text.remove_prefix(2);
    }
}

} // namespace

std::unique_ptr<CConnectDef> CConnectDef::Create(PROTOCOLTYPE type, std::string name)
{
    std::unique_ptr<CConnectDef> def;
    switch (type) {
    case PROTOCOLTYPE::NetBios:
        def = std::make_unique<CNetBiosConnectDef>();
        break;
    case PROTOCOLTYPE::TcpIp:
        def = std::make_unique<CTcpConnectDef>();
        break;
    case PROTOCOLTYPE::Modem:
        def = std::make_unique<CAsyncConnectDef>();
        break;
    case PROTOCOLTYPE::AppleTalk:
        def = std::make_unique<CAppleTalkConnectDef>();
        break;
    default:
        VT_ASSERT(type == PROTOCOLTYPE::IpxSpx);
        def = std::make_unique<CSpxConnectDef>();
    }
    def->m_name = std::move(name);
    return def;
}

bool CConnectDef::IsTransportLetter(char letter)
{
    return kTransportLetters.find(letter) != std::string_view::npos;
}

std::unique_ptr<CConnectDef> CConnectDef::Parse(std::string_view value)
{
    if (value.size() < kShortestValue || !IsTransportLetter(value.front()))
        return nullptr;
    const auto type = static_cast<PROTOCOLTYPE>(kTransportLetters.find(value.front()));
    value.remove_prefix(1);

    std::unique_ptr<CConnectDef> def = Create(type, std::string(TakeField(value, ",").substr(0, kMaxNameLength)));
    def->m_modified = false;
    return def->ReadAddress(value) ? std::move(def) : nullptr;
}

void CConnectDef::SetName(std::string name)
{
    m_name = std::move(name);
    m_modified = true;
}

std::string CConnectDef::GetProfileValue() const
{
    return kTransportLetters[static_cast<size_t>(GetTransportType())] + m_name + ',' + WriteAddress();
}

bool CConnectDef::WriteProfile() const
{
    return CProfile().WriteString(kProductName, m_key, GetProfileValue());
}

bool CSpxConnectDef::ReadAddress(std::string_view text)
{
    const bool numeric = TakeNumericMark(text);
    m_address = SpxAddress::Parse(text, numeric);
    if (numeric) {
        TakeHexBytes(text, std::span(m_ipxAddress).first(kIpxNetworkSize));
        text.remove_prefix(text.empty() ? 0 : 1);
        TakeHexBytes(text, std::span(m_ipxAddress).subspan(kIpxNetworkSize, kIpxNodeSize));
    }
    return true;
}

std::string CSpxConnectDef::WriteAddress() const
{
    return MarkIfNumeric(m_address.Format(), m_address.numeric);
}

CSession* CSpxConnectDef::Open(const Caller& caller) const
{
    const void* target = m_address.serverName.c_str();
    if (m_address.numeric)
        target = m_ipxAddress.data();
    return OpenRemoteSession(GetTransportType(), kSpxSocket, target, GetCallType(m_address.numeric), caller);
}

bool CNetBiosConnectDef::ReadAddress(std::string_view text)
{
    m_address = NetBiosAddress::Parse(text);
    return m_address.adapter >= 0 && m_address.adapter <= kLastAdapter;
}

CSession* CNetBiosConnectDef::Open(const Caller& caller) const
{
    return OpenRemoteSession(GetTransportType(), static_cast<uint16_t>(m_address.adapter), m_address.serverName.c_str(),
                             XCALLTYPE::Name, caller);
}

bool CTcpConnectDef::ReadAddress(std::string_view text)
{
    m_address.numeric = TakeNumericMark(text);
    m_address.host = text;
    return true;
}

std::string CTcpConnectDef::WriteAddress() const
{
    return MarkIfNumeric(m_address.host, m_address.numeric);
}

CSession* CTcpConnectDef::Open(const Caller& caller) const
{
    return OpenRemoteSession(GetTransportType(), kTcpPort, m_address.host.c_str(), GetCallType(m_address.numeric),
                             caller);
}

bool CAsyncConnectDef::ReadAddress(std::string_view text)
{
    m_address = ModemAddress::Parse(text);
    const int speed = ParseInt(m_address.speed);
    return m_address.port >= 1 && m_address.port <= kLastSerialPort && speed >= kLowestSpeed && speed <= kHighestSpeed;
}

CSession* CAsyncConnectDef::Open(const Caller& caller) const
{
    // A definition may ask for more than the line can be set to; that speed is traced and the default taken.
    const CAsyncChannelParams params(static_cast<uint8_t>(m_address.port),
                                     static_cast<uint32_t>(ParseInt(m_address.speed)), m_address.modemName,
                                     m_address.phoneNumber);
    return OpenAsyncSession(params, caller);
}

bool CAppleTalkConnectDef::ReadAddress(std::string_view text)
{
    m_address = AppleTalkAddress::Parse(text, ",@");
    return true;
}

CSession* CAppleTalkConnectDef::Open(const Caller& caller) const
{
    Caller withoutCapture = caller;
    withoutCapture.window = nullptr;
    return OpenRemoteSession(GetTransportType(), 0, m_address.Format('@').c_str(), XCALLTYPE::Name, withoutCapture);
}

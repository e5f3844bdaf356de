#pragma once

#include "client/connect/client_sessions.h"
#include "client/connect/transport_address.h"

#include <array>
#include <memory>

/// Names one server and says how to reach it. In the profile it is one value: the transport's letter, the display name,
/// a comma and the address.
class CConnectDef {
public:
    /// Anything shorter is no value at all.
    static constexpr size_t kShortestValue = 2;

    static bool IsTransportLetter(char letter);
    /// A new definition with an empty address.
    static std::unique_ptr<CConnectDef> Create(PROTOCOLTYPE type, std::string name);
    /// Null when the value has no transport's letter, or an address that cannot be used.
    static std::unique_ptr<CConnectDef> Parse(std::string_view value);
    virtual ~CConnectDef() = default;

    virtual PROTOCOLTYPE GetTransportType() const = 0;
    /// Whether the call goes on after Open has returned.
    virtual bool IsSlowLink() const { return false; }
    /// Calls the server, pumping messages. Null when that failed, of which the user has been told.
    virtual CSession* Open(const Caller& caller) const = 0;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name);

    /// Empty for a definition that is not in the profile.
    const std::string& GetKey() const { return m_key; }
    void SetKey(std::string key) { m_key = std::move(key); }

    /// Whether it differs from the value it was read from.
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified = true) { m_modified = modified; }

    std::string GetProfileValue() const;
    bool WriteProfile() const;

protected:
    /// False for an invalid address.
    virtual bool ReadAddress(std::string_view text) = 0;
    virtual std::string WriteAddress() const = 0;

private:
    std::string m_key;
    std::string m_name;
    bool m_modified = true;
};

template <class Address, PROTOCOLTYPE type>
class CConnectDefFor : public CConnectDef {
public:
    PROTOCOLTYPE GetTransportType() const override { return type; }

    const Address& GetAddress() const { return m_address; }
    void SetAddress(Address address)
    {
        if (address != m_address)
            SetModified();
        m_address = std::move(address);
    }

protected:
    Address m_address;
};

class CSpxConnectDef : public CConnectDefFor<SpxAddress, PROTOCOLTYPE::IpxSpx> {
public:
    /// Network, node, socket and a spare word, as the transport takes them.
    using IpxAddress = std::array<uint8_t, 14>;

    CSession* Open(const Caller& caller) const override;
    /// As read from the profile; SetAddress does not change it.
    const IpxAddress& GetIpxAddress() const { return m_ipxAddress; }

private:
    bool ReadAddress(std::string_view text) override;
    std::string WriteAddress() const override;

    IpxAddress m_ipxAddress{};
};

class CNetBiosConnectDef : public CConnectDefFor<NetBiosAddress, PROTOCOLTYPE::NetBios> {
public:
    CSession* Open(const Caller& caller) const override;

private:
    bool ReadAddress(std::string_view text) override;
    std::string WriteAddress() const override { return m_address.Format(); }
};

class CTcpConnectDef : public CConnectDefFor<TcpAddress, PROTOCOLTYPE::TcpIp> {
public:
    CSession* Open(const Caller& caller) const override;

private:
    bool ReadAddress(std::string_view text) override;
    std::string WriteAddress() const override;
};

class CAsyncConnectDef : public CConnectDefFor<ModemAddress, PROTOCOLTYPE::Modem> {
public:
    bool IsSlowLink() const override { return true; }
    CSession* Open(const Caller& caller) const override;

private:
    bool ReadAddress(std::string_view text) override;
    std::string WriteAddress() const override { return m_address.Format(); }
};

class CAppleTalkConnectDef : public CConnectDefFor<AppleTalkAddress, PROTOCOLTYPE::AppleTalk> {
public:
    CSession* Open(const Caller& caller) const override;

private:
    bool ReadAddress(std::string_view text) override;
    std::string WriteAddress() const override { return m_address.Format(','); }
};

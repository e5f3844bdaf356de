/*
 * Shows the address of a connection on one of five dialog pages, one for each protocol, and writes
 * back what the user changed. A page works with either a connection definition or a ServerAddress.
 * CPageFor does the first for every page through Show, Read, IsEdited and Check; each page does
 * the second itself in LoadServer and SaveServer, through the same Show and Read. CAddressPages
 * makes a page from a table by index, moves it onto the host's placeholder and owns it from then
 * on.
 */
#include "client/connect/address_pages.h"

#include "async/modem_database.h"
#include "client/base/busy_cursor.h"
#include "client/connect/connect_def.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/message_box.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/etched_label.h"
#include "toolkit/misc/window_helpers.h"

#include <algorithm>

namespace {

constexpr int kNetworkLengthText = 1139;
constexpr int kNodeLengthText = 1140;
constexpr int kNetworkDigitsText = 1141;
constexpr int kNodeDigitsText = 1142;

const CStringTable kStrings{
    {kNetworkLengthText, "Network address must be 8 digits"},
    {kNodeLengthText, "Node address must be 12 digits"},
    {kNetworkDigitsText, "Network address must contain hex digits only"},
    {kNodeDigitsText, "Node address must contain hex digits only"},
};

constexpr UINT IDD_SPX_PAGE = 10001;
constexpr UINT IDD_NETBIOS_PAGE = 10002;
constexpr UINT IDD_TCP_PAGE = 10003;
constexpr UINT IDD_ASYNC_PAGE = 10004;
constexpr UINT IDD_APPLETALK_PAGE = 1078;

constexpr UINT IDC_PAGE_PLACE = 2500;
constexpr UINT IDC_HEADING = 107;
constexpr UINT IDC_SERVER_NAME = 2034;
constexpr UINT IDC_NETWORK = 2032;
constexpr UINT IDC_NODE = 2033;
// The same number as IDC_NODE; the two stand on different pages, and each page looks up its own
// controls.
constexpr UINT IDC_IP_ADDRESS = 2033;
constexpr UINT IDC_PORT = 2126;
constexpr UINT IDC_SPEED = 2011;
constexpr UINT IDC_MODEM = 2012;
constexpr UINT IDC_PHONE = 190;
constexpr UINT IDC_ZONE = 2141;
// The position of a button is the number of its adapter.
constexpr UINT kAdapterButtons[] = {2021, 113, 117, 118};

// clang-format off
const CDialogTemplate kSpxLayout{IDD_SPX_PAGE, PageAt{}, CAddressPages::kSize, {
    FieldLabel("&Server Name:", 0, 0, 52), EditText(IDC_SERVER_NAME, 56, 0, 114),
    LText("or", 56, 15, 20),
    LText("Address", 6, 25, 164).Id(IDC_HEADING),
    FieldLabel("Net&work:", 0, 37, 52),    EditText(IDC_NETWORK, 56, 37, 70),
    FieldLabel("N&ode:", 0, 54, 52),       EditText(IDC_NODE, 56, 54, 70),
}};

const CDialogTemplate kNetBiosLayout{IDD_NETBIOS_PAGE, PageAt{}, CAddressPages::kSize, {
    FieldLabel("&Server Name:", 0, 0, 52), EditText(IDC_SERVER_NAME, 56, 0, 114),
    LText("Adapter Nu&mber", 6, 23, 164).Id(IDC_HEADING),
    RadioButton(kAdapterButtons[0], "Zero (0)", 56, 36, 54), RadioButton(kAdapterButtons[1], "One (1)", 56, 50, 54),
    RadioButton(kAdapterButtons[2], "Two (2)", 114, 36, 54), RadioButton(kAdapterButtons[3], "Three (3)", 114, 50, 54),
}};

const CDialogTemplate kTcpLayout{IDD_TCP_PAGE, PageAt{}, CAddressPages::kSize, {
    FieldLabel("&Server Name:", 0, 0, 52), EditText(IDC_SERVER_NAME, 56, 0, 114),
    LText("or", 56, 15, 20),
    FieldLabel("&IP Address:", 0, 26, 52), EditText(IDC_IP_ADDRESS, 56, 26, 114),
}};

// The position in the port list plus 1 is the port number, so the ports must run from COM1 without
// a gap.
const CDialogTemplate kAsyncLayout{IDD_ASYNC_PAGE, PageAt{}, CAddressPages::kSize, {
    FieldLabel("&Port:", 0, 0, 52),   DropList(IDC_PORT, 56, 0, 50).Items({"COM1", "COM2", "COM3", "COM4"}),
    FieldLabel("&Speed:", 0, 17, 52),
    DropList(IDC_SPEED, 56, 17, 50).Items({"2400", "9600", "19200", "38400", "57600", "115200"}),
    FieldLabel("&Modem:", 0, 34, 52), DropList(IDC_MODEM, 56, 34, 114),
    FieldLabel("Ph&one number:", 0, 51, 52), EditText(IDC_PHONE, 56, 51, 114),
}};

const CDialogTemplate kAppleTalkLayout{IDD_APPLETALK_PAGE, PageAt{}, CAddressPages::kSize, {
    FieldLabel("&Server Name:", 0, 0, 52), EditText(IDC_SERVER_NAME, 56, 0, 114),
    FieldLabel("&Zone:", 0, 17, 52),       EditText(IDC_ZONE, 56, 17, 114),
}};
// clang-format on

constexpr size_t kNetworkDigits = 8;
constexpr size_t kNodeDigits = 12;
constexpr int kMaxPhoneLength = 80;
constexpr char kDefaultModem[] = "9600 baud Hayes compatible";

bool IsHex(std::string_view text)
{
    // True for an empty text too; Check has tested the length before it asks.
    return text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

void SetServerAddress(ServerAddress& server, std::string address)
{
    // Compared before the old address is overwritten, and a mark set earlier stays. Pages that
    // write without asking IsEdited rely on this to leave an unchanged entry unmarked.
    server.modified = server.modified || address != server.address;
    server.address = std::move(address);
}

void SetServerAddress(ServerAddress& server, std::string address, bool numeric)
{
    // Marks the entry as modified even when the address is the same, so the callers ask IsEdited
    // first.
    server = {std::move(address), numeric, true};
}

/// Carries the address of a `Def` to and from the controls.
template <class Def, class Address>
class CPageFor : public CAddressPage {
public:
    // A definition of another protocol makes the cast throw std::bad_cast.
    void LoadFromDef(const CConnectDef& def) override { Show(dynamic_cast<const Def&>(def).GetAddress()); }

    bool SaveToDef(CConnectDef& def) override
    {
        // An untouched page passes without a check, so an address that was loaded is neither
        // refused nor rewritten.
        if (!IsEdited())
            return true;
        const Address address = Read();
        if (!Check(address))
            return false;
        dynamic_cast<Def&>(def).SetAddress(address);
        return true;
    }

protected:
    virtual void Show(const Address& address) = 0;
    virtual Address Read() const = 0;
    // Pages whose lists or buttons carry no modified flag keep this, and are read at every save.
    virtual bool IsEdited() const { return true; }
    virtual bool Check(const Address&) { return true; }

    std::string GetText(UINT id) const { return std::string(Trim(GetDlgItemText(id))); }
    bool IsEditEdited(UINT id) const { return GetControl<CEdit>(id).GetModify(); }

    /// A name holds when it is what was typed last, or when there is no number.
    bool IsNameMeant(bool hasNumber) const
    {
        // With both a name and a number filled in, the name counts only if it was typed; emptying
        // it makes the number count again.
        return !GetText(IDC_SERVER_NAME).empty() && (IsEditEdited(IDC_SERVER_NAME) || !hasNumber);
    }

    void Refuse(UINT id, std::string_view characters)
    {
        // The handler copies the view, not the characters, so they must outlive the page; the
        // callers pass literals.
        AddNotification(id, EN_CHANGE, [=, this] { RefuseCharacters(GetControl<CEdit>(id), characters); });
    }
};

class CSpxPage : public CPageFor<CSpxConnectDef, SpxAddress> {
    void DoDataExchange(CDataExchange& exchange) override { DDX_Control(exchange, IDC_HEADING, m_heading); }

    void Show(const SpxAddress& address) override
    {
        SetDlgItemText(IDC_SERVER_NAME, address.serverName);
        SetDlgItemText(IDC_NETWORK, address.network);
        SetDlgItemText(IDC_NODE, address.node);
    }

    SpxAddress Read() const override
    {
        const SpxAddress numeric{true, {}, GetText(IDC_NETWORK), GetText(IDC_NODE)};
        return IsNameMeant(numeric != SpxAddress()) ? SpxAddress::Parse(GetText(IDC_SERVER_NAME), false) : numeric;
    }

    bool IsEdited() const override
    {
        return IsEditEdited(IDC_SERVER_NAME) || IsEditEdited(IDC_NETWORK) || IsEditEdited(IDC_NODE);
    }

    bool Check(const SpxAddress& address) override
    {
        if (!address.numeric)
            return true;
        // The chain stops at the first rule broken, so at most one box appears. Seven hex digits
        // as the network fail on length; eight characters with a "g" among them pass that and fail
        // on digits.
        return Require(address.network.size() == kNetworkDigits, kNetworkLengthText, IDC_NETWORK) &&
               Require(address.node.size() == kNodeDigits, kNodeLengthText, IDC_NODE) &&
               Require(IsHex(address.network), kNetworkDigitsText, IDC_NETWORK) &&
               Require(IsHex(address.node), kNodeDigitsText, IDC_NODE);
    }

    bool Require(bool holds, int messageId, UINT controlId)
    {
        if (!holds) {
            FocusControl(GetControl(controlId));
            ShowErrorBoxID(messageId);
        }
        return holds;
    }

    void LoadServer(const ServerAddress& server) override { Show(SpxAddress::Parse(server.address, server.flag != 0)); }

    void SaveServer(ServerAddress& server) override
    {
        if (IsEdited())
            SetServerAddress(server, Read().Format(), Read().numeric);
    }

    CEtchedLabel m_heading;
};

class CNetBiosPage : public CPageFor<CNetBiosConnectDef, NetBiosAddress> {
    static constexpr int kButtonCount = std::size(kAdapterButtons);

    void DoDataExchange(CDataExchange& exchange) override { DDX_Control(exchange, IDC_HEADING, m_heading); }

    bool OnInitDialog() override
    {
        GetControl<CEdit>(IDC_SERVER_NAME).LimitText(kMaxStationName);
        Refuse(IDC_SERVER_NAME, ",");
        return CPageFor::OnInitDialog();
    }

    void Show(const NetBiosAddress& address) override
    {
        SetDlgItemText(IDC_SERVER_NAME, address.serverName);
        m_shownAdapter = address.adapter;
        for (int adapter = 0; adapter < kButtonCount; ++adapter)
            CheckDlgButton(kAdapterButtons[adapter], adapter == address.adapter);
    }

    NetBiosAddress Read() const override
    {
        // Starts from the adapter shown, since a definition may hold one without a button: adapter
        // 7 checks none, and 7 is written back until a button is chosen.
        NetBiosAddress address{GetText(IDC_SERVER_NAME), m_shownAdapter};
        for (int adapter = 0; adapter < kButtonCount; ++adapter) {
            if (IsDlgButtonChecked(kAdapterButtons[adapter]))
                address.adapter = adapter;
        }
        return address;
    }

    void LoadServer(const ServerAddress& server) override
    {
        NetBiosAddress address = NetBiosAddress::Parse(server.address);
        // Unlike a definition, a server entry with an adapter outside the buttons is shown as
        // adapter 0.
        if (address.adapter < 0 || address.adapter >= kButtonCount)
            address.adapter = 0;
        Show(address);
    }

    void SaveServer(ServerAddress& server) override { SetServerAddress(server, Read().Format()); }

    CEtchedLabel m_heading;
    /// Stays when it has no button and none is chosen.
    int m_shownAdapter = 0;
};

class CTcpPage : public CPageFor<CTcpConnectDef, TcpAddress> {
    void Show(const TcpAddress& address) override
    {
        SetDlgItemText(IDC_SERVER_NAME, address.numeric ? "" : address.host);
        SetDlgItemText(IDC_IP_ADDRESS, address.numeric ? address.host : "");
    }

    TcpAddress Read() const override
    {
        // An IP address with no name beside it is numeric; typing a name turns the result to that
        // name, even with the IP address still there. Two empty fields give a numeric address with
        // no host.
        const bool numeric = !IsNameMeant(!GetText(IDC_IP_ADDRESS).empty());
        return {numeric, GetText(numeric ? IDC_IP_ADDRESS : IDC_SERVER_NAME)};
    }

    bool IsEdited() const override { return IsEditEdited(IDC_SERVER_NAME) || IsEditEdited(IDC_IP_ADDRESS); }
    void LoadServer(const ServerAddress& server) override { Show({server.flag != 0, server.address}); }

    void SaveServer(ServerAddress& server) override
    {
        if (IsEdited())
            SetServerAddress(server, Read().host, Read().numeric);
    }
};

class CAsyncPage : public CPageFor<CAsyncConnectDef, ModemAddress> {
    bool OnInitDialog() override
    {
        const CBusyCursor busy;
        GetControl<CEdit>(IDC_PHONE).LimitText(kMaxPhoneLength);
        Refuse(IDC_PHONE, "<");
        // The names must be in before Show, which selects among them.
        for (const std::string& name : LoadModemList())
            GetControl<CComboBox>(IDC_MODEM).AddString(name);
        Show({});
        return CPageFor::OnInitDialog();
    }

    void Show(const ModemAddress& address) override
    {
        m_shown = address;
        SetDlgItemText(IDC_PHONE, address.phoneNumber);
        // Port 3 selects position 2, COM3, and port 0 is raised to position 0. Port 9 lies past
        // the four entries, so nothing is selected and Read returns the 9 from m_shown.
        GetControl<CComboBox>(IDC_PORT).SetCurSel(std::max(address.port - 1, 0));

        CComboBox& speeds = GetControl<CComboBox>(IDC_SPEED);
        // An empty speed selects the first entry; one that the list lacks clears the selection,
        // and GetChoice then falls back to it.
        speeds.SetCurSel(address.speed.empty() ? 0 : speeds.FindString(-1, address.speed));

        CComboBox& modems = GetControl<CComboBox>(IDC_MODEM);
        // The exact name goes first, because FindString would also take an earlier entry that
        // merely begins with it.
        int modem = modems.FindStringExact(-1, address.modemName);
        if (modem == CB_ERR && !address.modemName.empty())
            modem = modems.FindString(-1, address.modemName);
        modems.SetCurSel(modem == CB_ERR ? modems.FindString(-1, kDefaultModem) : modem);
    }

    ModemAddress Read() const override
    {
        const int port = GetControl<CComboBox>(IDC_PORT).GetCurSel();
        return {port == CB_ERR ? m_shown.port : port + 1, GetChoice(IDC_SPEED, m_shown.speed), GetText(IDC_PHONE),
                GetChoice(IDC_MODEM, m_shown.modemName)};
    }

    std::string GetChoice(UINT id, const std::string& fallback) const
    {
        const CComboBox& list = GetControl<CComboBox>(id);
        return list.GetCurSel() == CB_ERR ? fallback : list.GetLBText(list.GetCurSel());
    }

    void LoadServer(const ServerAddress& server) override { Show(ModemAddress::Parse(server.address)); }
    void SaveServer(ServerAddress& server) override { SetServerAddress(server, Read().Format()); }

    /// What a list lacks stays as it was until something else is chosen.
    ModemAddress m_shown;
};

class CAppleTalkPage : public CPageFor<CAppleTalkConnectDef, AppleTalkAddress> {
    bool OnInitDialog() override
    {
        GetControl<CEdit>(IDC_SERVER_NAME).LimitText(kMaxStationName);
        GetControl<CEdit>(IDC_ZONE).LimitText(kMaxStationName);
        // SaveServer puts a colon between name and zone, so the name itself must not hold one.
        Refuse(IDC_SERVER_NAME, ",@:");
        return CPageFor::OnInitDialog();
    }

    void Show(const AppleTalkAddress& address) override
    {
        SetDlgItemText(IDC_SERVER_NAME, address.serverName);
        SetDlgItemText(IDC_ZONE, address.zone);
    }

    AppleTalkAddress Read() const override { return {GetText(IDC_SERVER_NAME), GetText(IDC_ZONE)}; }
    bool IsEdited() const override { return IsEditEdited(IDC_SERVER_NAME) || IsEditEdited(IDC_ZONE); }
    void LoadServer(const ServerAddress& server) override { Show(AppleTalkAddress::Parse(server.address, ":")); }

    void SaveServer(ServerAddress& server) override
    {
        if (IsEdited()) {
            server.address = Read().Format(':');
            server.modified = true;
        }
    }
};

// Gives the makers of all pages one function type, so that kPageKinds can hold them.
template <class Page>
std::unique_ptr<CAddressPage> NewPage()
{
    return std::make_unique<Page>();
}

// Indexed by the value of PROTOCOLTYPE, through MakePage and Find, and in the order of TypeList; a
// new page must take the same position in all three.
constexpr struct {
    UINT templateId;
    std::unique_ptr<CAddressPage> (*make)();
} kPageKinds[CAddressPages::kCount] = {
    {IDD_SPX_PAGE, NewPage<CSpxPage>},
    {IDD_NETBIOS_PAGE, NewPage<CNetBiosPage>},
    {IDD_TCP_PAGE, NewPage<CTcpPage>},
    {IDD_ASYNC_PAGE, NewPage<CAsyncPage>},
    {IDD_APPLETALK_PAGE, NewPage<CAppleTalkPage>},
};

} // namespace

bool CAddressPage::OnCommand(UINT id, int code, HWND control)
{
    // A menu command comes without a control window but with code 0, the value of BN_CLICKED, so
    // the window is tested too.
    if (m_onEdited && control != kNoWindow && (code == EN_CHANGE || code == CBN_SELCHANGE || code == BN_CLICKED))
        m_onEdited();
    return CPolyChild::OnCommand(id, code, control);
}

DialogControl CAddressPages::Place(int x, int y)
{
    // Marks where the pages go: the host's template must contain it, as MakePage looks it up by
    // its id.
    return LText("", x, y, kSize.cx, kSize.cy).Id(IDC_PAGE_PLACE).Hidden();
}

DialogControl CAddressPages::TypeList(UINT id, int x, int y, int width)
{
    return DropList(id, x, y, width).Items({"IPX/SPX (Netware)", "NETBIOS", "TCP/IP", "Dial-up", "Apple Talk"});
}

CAddressPage* CAddressPages::MakePage(int index, CPolyParent& host)
{
    if (!VT_ASSERT(index >= 0 && index < kCount))
        return nullptr;
    std::unique_ptr<CAddressPage> page = kPageKinds[index].make();
    // On failure the new page is destroyed here and the slot keeps what it held.
    if (!page->CreatePage(kPageKinds[index].templateId, host))
        return nullptr;

    const CPoint place = GetWindowPosInParent(host.GetControl(IDC_PAGE_PLACE));
    page->SetWindowPos(HWND_TOP, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    // The page is owned by its slot. Making the same index again destroys the earlier page, and
    // pointers to it dangle.
    return (m_pages[static_cast<size_t>(index)] = std::move(page)).get();
}

CAddressPage* CAddressPages::Find(PROTOCOLTYPE type) const
{
    const auto index = static_cast<size_t>(type);
    // A negative type turns into a huge index, so it gives null like one past the end or a page
    // not made yet.
    return index < m_pages.size() ? m_pages[index].get() : nullptr;
}

bool RefuseCharacters(CEdit& edit, std::string_view refused)
{
    std::string text = edit.GetWindowText();
    const auto count = static_cast<int>(
        std::erase_if(text, [refused](char character) { return refused.find(character) != std::string_view::npos; }));
    // Replacing the text below raises EN_CHANGE once more; that second call finds nothing to
    // remove and ends here.
    if (count == 0)
        return false;

    // Read before the text is replaced, which moves the caret. A comma typed into "abcd" after the
    // "b" puts the end at 3; one character removed gives 2, again behind the "b".
    const int caret = std::max(edit.GetSel().end - count, 0);
    edit.SetWindowText(text);
    // Set after the new text, so that IsEdited still sees the user's edit.
    edit.SetModify();
    edit.SetSel(caret, caret);
    MessageBeep();
    return true;
}

#include "client/admin/section_page.h"

#include "client/admin/topic_info_dlg.h"
#include "toolkit/security/digest.h"

#include <limits>

namespace {

constexpr UINT IDC_PASSKEY = 1014;
constexpr int kMaxPasskeyLength = 32;

} // namespace

SectionSettings SectionSettings::Of(const CSection& section)
{
    return {section.GetName(), section.GetIconIndex(), section.GetPolicies(), section.GetLimits()};
}

void SectionSettings::ApplyTo(CSection& section) const
{
    section.SetName(name);
    section.SetIconIndex(iconIndex);
    section.SetPolicies(policies);
    section.SetLimits(limits);
}

CPolyChild* CSectionPage::Open()
{
    return CreatePage(m_templateId, m_dialog);
}

CVosk* CSectionPage::GetVosk() const
{
    return m_dialog.GetListenedVosk();
}

void CSectionPage::EnableControls(bool enable)
{
    const bool hadFocus = FindPolyParent(GetFocus()) == this;
    for (const HWND child : GetChildren())
        FromHandle(child)->EnableWindow(enable);
    if (hadFocus && !enable)
        m_dialog.GetControl(IDOK).SetFocus();
}

void CSectionPage::OnActivatePage()
{
    if (!std::exchange(m_shown, true) && IsLive())
        Load();
}

void DDX_Limit(CDataExchange& exchange, UINT checkId, UINT editId, int16_t& limit)
{
    bool on = limit >= 0;
    int value = on ? limit : 0;
    DDX_Check(exchange, checkId, on);
    DDX_Text(exchange, editId, value);
    if (on)
        DDV_MinMaxInt(exchange, value, 0, std::numeric_limits<int16_t>::max());
    if (exchange.IsSaving() && !exchange.HasFailed())
        limit = on ? static_cast<int16_t>(value) : SectionLimits::kNone;
}

DialogControl PasskeyEdit(int x, int y, int width)
{
    return EditText(IDC_PASSKEY, x, y, width).With(ES_PASSWORD);
}

void DDX_Passkey(CDataExchange& exchange, std::string& passkey)
{
    if (exchange.IsSaving())
        WipeString(passkey);
    DDX_Text(exchange, IDC_PASSKEY, passkey);
    DDV_MaxChars(exchange, passkey, kMaxPasskeyLength);
}

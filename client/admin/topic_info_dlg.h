#pragma once

#include "client/admin/section_publish_page.h"
#include "client/admin/section_security_page.h"
#include "client/admin/section_settings_pages.h"
#include "client/admin/section_subscribe_pages.h"
#include "client/vosk/model/vosk_listener.h"
#include "toolkit/poly/poly_tab.h"

/// The properties of a section. It lives on its caller's stack, and sends nothing until OK has closed its window.
class CTopicInfoDlg : public CPolyTab, public CVoskListener {
public:
    enum Tab { kGeneralTab, kSecurityTab, kPurgeTab, kPublishTab, kSubscribeTab };

    /// The section's record must be complete.
    CTopicInfoDlg(CVosk& vosk, CSection& section);

    void Run(CWnd* parent);

    virtual bool IsNew() const { return false; }
    /// 0 for a section that is yet to be created.
    ItemId GetSectionId() const { return m_section ? m_section->GetId() : 0; }
    /// Null at the root level.
    CSection* GetParentSection() const { return m_parentSection.Get(); }

    void OnOK() override;
    void OnVoskClosing(CloseReason reason) override;

protected:
    CTopicInfoDlg(CVosk& vosk, CSection* section, CSection* parentSection);

    virtual CSectionPage& GetSubscribePage() { return m_subscriptionFrom; }
    /// The Vosk is open as it starts.
    virtual void Apply();

    CPolyChild* MakePage(int index) override;

    SectionSettings m_settings;
    CSectionSecurityPage m_security{*this};
    CSectionPublishPage m_publish{*this};

private:
    CSectionPage* FindPage(int index);

    WeakRef<CSection> m_section;
    WeakRef<CSection> m_parentSection;
    CSectionGeneralPage m_general{*this, m_settings};
    CSectionPurgePage m_purge{*this, m_settings.limits};
    CSubscriptionFromPage m_subscriptionFrom{*this};
    bool m_accepted = false;
};

/// The same dialog, for a subsection that it creates.
class CNewTopicDlg : public CTopicInfoDlg {
public:
    CNewTopicDlg(CVosk& vosk, CSection& parentSection);

    bool IsNew() const override { return true; }

protected:
    bool OnInitDialog() override;
    CSectionPage& GetSubscribePage() override { return m_subscribeTo; }
    void Apply() override;

private:
    CSubscribeToPage m_subscribeTo{*this};
};

// Each returns when its changes have been sent. The window, the Vosk and the section may be gone by then.

/// Does not open when the section's full record cannot be had, as storing it would blank what is missing.
void ShowTopicInfo(CWnd* parent, CVosk& vosk, CSection& section);
void ShowNewTopic(CWnd* parent, CVosk& vosk, CSection& parentSection);

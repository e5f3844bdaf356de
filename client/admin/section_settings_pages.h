#pragma once

#include "client/admin/section_page.h"

/// A section's name, icon and posting policies.
class CSectionGeneralPage : public CSectionPage {
public:
    CSectionGeneralPage(CTopicInfoDlg& dialog, SectionSettings& settings);

    bool Accept() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;
    void OnPaint() override;

private:
    void OnSelectIcon();
    void OnLimitSize();

    SectionSettings& m_settings;
};

/// The ages at which the server removes a section's postings.
class CSectionPurgePage : public CSectionPage {
public:
    CSectionPurgePage(CTopicInfoDlg& dialog, SectionLimits& limits);

protected:
    void DoDataExchange(CDataExchange& exchange) override;

private:
    SectionLimits& m_limits;
};

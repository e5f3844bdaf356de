#pragma once

#include "toolkit/3d/dialog_3d.h"

class CItem;

/// Tells who posted an item, and when. It keeps nothing of the item, which may go while it is open.
class CItemInfoDlg : public CDialog3D {
public:
    CItemInfoDlg(CWnd* parent, const CItem& item);

private:
    void DoDataExchange(CDataExchange& exchange) override;

    std::string m_author;
    std::string m_posted;
};

#pragma once

#include "toolkit/3d/dialog_3d.h"

#include <array>

class CPolyChild;

/// A host or one of its pages. The host and its current page are partners, and act as one dialog: Tab, mnemonics,
/// F1 and the default button cross from one to the other.
class CPoly : public CDialog3D {
public:
    virtual CPoly* GetPartner() const = 0;
    /// Whether the host's OK button is the default one.
    virtual void SetOKDefault(bool isDefault) = 0;

    CWnd* GetFirstTabStop() const { return GetNextDlgTabItem(nullptr); }
    CWnd* GetLastTabStop() const { return GetNextDlgTabItem(nullptr, true); }

    /// For a control whose value was refused.
    void FocusControl(CWnd& control);

    /// The dialog that is the parent or grandparent of `window`; `control` gets its direct child on the way.
    static CPoly* FindPolyParent(CWnd* window, CWnd** control = nullptr);

protected:
    bool Create(UINT templateId, CWnd* parent);

    /// True when Tab at `control` left the dialog for its partner.
    virtual bool OnTabKey(CWnd& control);
    bool OnCommandHelp(UINT context) override;

    /// Sees the keys of every dialog before the dialog manager does, while a host exists.
    static bool MsgFilterHook(MSG& message);

private:
    bool ForwardMnemonic(const MSG& key) const;
};

/// The host: the buttons that all pages share, and up to eight pages, which are normally its members. Make it with
/// CWnd::MakeSelfOwned, and it is deleted with its window.
class CPolyParent : public CPoly {
public:
    static constexpr int kMaxPages = 8;

    CPolyParent();

    /// Shows the host at its first page. A modal one disables the parent's top-level window and returns only when the
    /// host is gone.
    bool Create(UINT templateId, CWnd* parent, bool modal);
    /// Destroys the window, and with it a self-owned host.
    void EndParent();

    virtual void SelectPage(int index);
    /// Selects the page `step` places on, round the end. False where the host cannot count its pages.
    virtual bool StepPage(int /*step*/) { return false; }
    CPolyChild* GetCurrentPage() const { return m_currentIndex < 0 ? nullptr : m_pages[m_currentIndex]; }
    /// -1 before the first selection.
    int GetCurrentIndex() const { return m_currentIndex; }

    CPoly* GetPartner() const override;
    void SetOKDefault(bool isDefault) override;

    /// Both only end the host. A derived one checks and stores its pages first.
    void OnOK() override { EndParent(); }
    void OnCancel() override { EndParent(); }

protected:
    /// Creates a page when it is first selected, normally with CreatePage. Null for an index that the host lacks.
    virtual CPolyChild* MakePage(int index) = 0;

private:
    struct ModalRun;

    std::array<CPolyChild*, kMaxPages> m_pages{};
    int m_currentIndex = -1;
    std::shared_ptr<ModalRun> m_modalRun;
    std::shared_ptr<void> m_hook;
};

/// A page. Its template, made with PageAt, says where it lies in the host. Its window goes with the host's.
class CPolyChild : public CPoly {
public:
    /// Returns this page, or null when it could not be created.
    CPolyChild* CreatePage(UINT templateId, CPolyParent& host);

    CPolyParent* GetHost() const { return m_host; }
    CPoly* GetPartner() const override { return m_host; }
    void SetOKDefault(bool isDefault) override { m_host->SetOKDefault(isDefault); }

    /// Enter and Esc in a page press the host's buttons.
    void OnOK() override;
    void OnCancel() override { m_host->OnCancel(); }

    virtual void OnActivatePage() {}
    virtual void OnDeactivatePage() {}

protected:
    /// Creating a page never moves the focus.
    bool OnInitDialog() override;

private:
    CPolyParent* m_host = nullptr;
};

bool IsPushButton(const CWnd* window);

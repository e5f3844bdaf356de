#pragma once

#include "toolkit/outline/outline_view.h"

/// Made before something that may wait, and asked afterwards whether the operation can go on.
class COutlineView::CIntact {
public:
    explicit CIntact(COutlineView& view)
        : m_view(&view), m_model(view.GetModel()), m_revision(view.m_rows.GetRevision())
    {
    }

    bool IsAlive() const { return static_cast<bool>(m_view); }
    /// The view lives and still has the same model.
    bool IsBound() const { return m_view && m_model && m_view->m_model == m_model.Get() && m_view->HasModel(); }
    /// And no row has been deleted or has changed its index.
    explicit operator bool() const { return IsBound() && m_view->m_rows.GetRevision() == m_revision; }

private:
    WeakRef<COutlineView> m_view;
    WeakRef<COutlineModel> m_model;
    uint64_t m_revision;
};

/// Brackets the drawing of rows, which the view may not outlive.
class COutlineView::CRowPaint {
public:
    CRowPaint(COutlineView& view, CDC& dc) : m_view(&view) { view.BeginRowPaint(dc); }
    ~CRowPaint()
    {
        if (m_view)
            m_view->EndRowPaint();
    }
    CRowPaint(const CRowPaint&) = delete;
    CRowPaint& operator=(const CRowPaint&) = delete;

private:
    WeakRef<COutlineView> m_view;
};

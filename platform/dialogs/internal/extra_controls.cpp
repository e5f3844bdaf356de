/*
 * Mirrors the visible controls of a hidden dialog as Qt widgets and later writes the user's
 * changes back. The constructor makes one twin for each control, at the same place, and keeps the
 * pairs in m_twins for CopyBack. Twins that the user left alone are skipped, so their controls
 * keep the values they had.
 */
#include "platform/dialogs/internal/extra_controls.h"

#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/internal/editors.h"
#include "platform/controls/internal/qt_text.h"
#include "platform/controls/static.h"
#include "platform/drawing/internal/pixels.h"
#include "platform/drawing/internal/qt_bridge.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Widgets other than toggled check boxes lack this property, and a missing one reads as false.
constexpr char kToggledProperty[] = "toggledByUser";

QWidget* MakeLabel(const CWnd& control)
{
    auto* const label = new QLabel;
    const bool oneLine = control.GetStyle() & SS_CENTERIMAGE;
    label->setTextFormat(Qt::PlainText);
    // The line feed alone breaks a line in a QLabel.
    label->setText(ToQString(control.GetWindowText()).remove('\r'));
    label->setWordWrap(!oneLine);
    label->setAlignment(Qt::AlignLeft | (oneLine ? Qt::AlignVCenter : Qt::AlignTop));
    return label;
}

QWidget* MakeLine(const CEdit& edit)
{
    auto* const line = new QLineEdit(ToQString(edit.GetWindowText()));
    line->setMaxLength(edit.GetLimitText());
    RestrictToCodePage(*line);
    return line;
}

QWidget* MakeCheckBox(const CButton& button)
{
    auto* const box = new QCheckBox(ToQString(button.GetWindowText()));
    box->setChecked(button.GetCheck());
    // Connected after setChecked, so that the initial mark does not count as a change by the user.
    QObject::connect(box, &QCheckBox::toggled, box, [box] { box->setProperty(kToggledProperty, true); });
    return box;
}

QWidget* MakeTwin(const CWnd& control)
{
    if (const auto* const edit = dynamic_cast<const CEdit*>(&control))
        return MakeLine(*edit);
    if (const auto* const button = dynamic_cast<const CButton*>(&control))
        return MakeCheckBox(*button);
    // What is neither an edit nor a button becomes a label.
    return MakeLabel(control);
}

} // namespace

CExtraControls::CExtraControls(HWND dialog)
{
    const CWnd& hidden = *CWnd::FromHandle(dialog);
    // The twins have fixed positions and no layout, so without a minimum the dialog's grid could
    // squeeze them out of view.
    setMinimumSize(ToQRect(hidden.GetClientRect()).size());
    QLabel* labelBefore = nullptr;
    for (const HWND handle : hidden.GetChildren()) {
        const CWnd& control = *GetControlObject(CWnd::FromHandle(handle));
        // Tests the control's own style, since IsWindowVisible would be false for any child of a
        // hidden dialog.
        if (!(control.GetStyle() & WS_VISIBLE))
            continue;
        QWidget* const widget = MakeTwin(control);
        widget->setParent(this);
        widget->setFont(ToQFont(control.GetFont()));
        widget->setEnabled(control.IsWindowEnabled());
        widget->setGeometry(ToQRect(hidden.ScreenToClient(control.GetWindowRect())));
        // Qt takes "&" for a mnemonic only in a label that has a buddy.
        if (labelBefore)
            labelBefore->setBuddy(widget);
        // A label serves only the next visible control. With SS_NOPREFIX it gets no buddy, and its
        // "&" is shown as it stands.
        labelBefore = control.GetStyle() & SS_NOPREFIX ? nullptr : qobject_cast<QLabel*>(widget);
        m_twins.push_back({handle, widget});
    }
}

void CExtraControls::CopyBack() const
{
    for (const auto& [handle, widget] : m_twins) {
        CWnd* const control = GetControlObject(CWnd::FromHandle(handle));
        if (!control)
            continue;
        // Typing sets isModified; the text given at construction does not. Only MakeCheckBox sets
        // the property, on the twin of a CButton, which makes both casts below valid.
        if (const auto* const line = qobject_cast<QLineEdit*>(widget); line && line->isModified())
            control->SetWindowText(FromQString(line->text()));
        else if (widget->property(kToggledProperty).toBool())
            static_cast<CButton*>(control)->SetCheck(static_cast<QCheckBox*>(widget)->isChecked());
    }
}

#include "client/vosk/model/vosk_dialog.h"

#include "client/vosk/model/vosk.h"

CVoskDialog::CVoskDialog(UINT templateId, CWnd* parent, CVosk& vosk)
    : CDialog3D(templateId, parent), CVoskListener(vosk)
{
}

int CVoskDialog::DoModal()
{
    return GetVosk() && !GetVosk()->IsClosing() ? CDialog3D::DoModal() : IDCANCEL;
}

void CVoskDialog::OnVoskClosing(CloseReason)
{
    EndDialog(IDCANCEL);
}

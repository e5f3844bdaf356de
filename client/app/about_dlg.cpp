#include "client/app/about_dlg.h"

#include "client/base/base_app.h"
#include "client/base/resources.h"
#include "platform/dialogs/dialog_template.h"

namespace {

constexpr UINT IDD_ABOUT = 100;
constexpr UINT IDC_VERSION = 2093;
constexpr UINT IDC_BUILD_DATE = 2106;
constexpr UINT IDC_PROGRAM_PICTURE = 2140;
constexpr UINT IDC_PEOPLE_PICTURE = 2145;
constexpr UINT IDC_DOCUMENT_PICTURE = 2146;

constexpr uint16_t IDI_PEOPLE = 5002;
constexpr uint16_t IDI_DOCUMENT = 5003;
constexpr int kPictureStep = 32;

// clang-format off
const CDialogTemplate kAboutDialog{IDD_ABOUT, "About Vantrell", {228, 102}, {
    IconControl(IDR_MAINFRAME, 7, 7).Id(IDC_PROGRAM_PICTURE),
    IconControl(IDI_PEOPLE, 7, 28).Id(IDC_PEOPLE_PICTURE),
    IconControl(IDI_DOCUMENT, 7, 49).Id(IDC_DOCUMENT_PICTURE),
    LText("Vantrell", 39, 9, 182),
    LText("Discussions and documents for your team", 39, 20, 182),
    LText("Version:", 39, 36, 34),    ValueText(IDC_VERSION, 77, 36, 144),
    LText("Built:", 39, 47, 34),      ValueText(IDC_BUILD_DATE, 77, 47, 144),
    LText("With icons from the Tango Desktop Project.", 39, 61, 182),
    StaticFrame(7, 75, 214, 1),
    OkButton(171, 81),
}};
// clang-format on

} // namespace

CAboutDlg::CAboutDlg() : CDialog3D(IDD_ABOUT) {}

bool CAboutDlg::OnInitDialog()
{
    CDialog3D::OnInitDialog();
    SetDlgItemText(IDC_VERSION, CBaseApp::GetFileVersionText());
    SetDlgItemText(IDC_BUILD_DATE, __DATE__ "  " __TIME__);
    GetControl(IDC_BUILD_DATE).SetFont(CResources::Get().GetFont());

    // Dialog units cannot say where pictures touch.
    PlaceBelow(IDC_PEOPLE_PICTURE, IDC_PROGRAM_PICTURE);
    PlaceBelow(IDC_DOCUMENT_PICTURE, IDC_PEOPLE_PICTURE);
    return true;
}

void CAboutDlg::PlaceBelow(UINT pictureId, UINT aboveId)
{
    GetControl(pictureId).MoveWindow(ScreenToClient(GetControl(aboveId).GetWindowRect()) + CPoint{0, kPictureStep});
}

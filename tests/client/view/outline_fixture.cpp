/*
 * Hosts a message list in a plain window and lets tests address its rows by the text they show.
 * The stand registers itself as the tile window and passes item changes on to the list. The
 * fixture finds a row through Describe(), acts on it with the mouse or keyboard and ends in
 * Sync(), so row numbers are looked up afresh for each action.
 */
#include "tests/client/view/outline_fixture.h"

#include <stdexcept>

namespace {

constexpr CRect kStandRect{0, 0, 520, 300};

// Without a title, the text is cut at its third blank: in "Sunday suits me better" the blanks at
// 6, 12 and 15 give "Sunday suits me". A text with fewer blanks is returned whole.
std::string Describe(const CNodeRef& node)
{
    const auto& item = *node.As<CPostedItem>();
    if (!item.GetTitleText().empty())
        return item.GetTitleText();
    const std::string body = item.GetBodyText();
    size_t end = 0;
    for (int word = 0; word < 3 && end != std::string::npos; ++word)
        end = body.find(' ', end + 1);
    return body.substr(0, end);
}

} // namespace

COutlineStand::COutlineStand(CVosk& vosk, const CRect& rect, CWnd* parent) : m_vosk(&vosk)
{
    CreateEx(0, {}, "Outline", (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE, rect, parent);
    list->Create(WS_CHILD | WS_VISIBLE, GetClientRect(), this, 10);
    list->AttachVosk(vosk);
    vosk.SetTileWindow(this);
}

COutlineStand::~COutlineStand()
{
    // The weak reference is empty if the CVosk has gone first.
    if (m_vosk)
        m_vosk->SetTileWindow(nullptr);
}

void COutlineStand::Show(CSection* section)
{
    // The section is set first, so the list finds it if it asks while it is filling. Nothing may
    // follow DisplayItem(), during which a test may destroy the list.
    m_section = section;
    list->DisplayItem(section);
}

void COutlineStand::OnItemChanged(CItem* item, ItemChanges changes)
{
    // A test may have reset the list while changes still arrive.
    if (list)
        list->OnItemChanged(item, changes);
}

void COutlineFixture::SetUp()
{
    CServerFixture::SetUp();
    stand = std::make_unique<COutlineStand>(Vosk(), kStandRect);
    stand->SetActiveWindow();
    List().SetFocus();
    Settle();
}

void COutlineFixture::Sync()
{
    // The first Settle() lets pending work send its requests, and the second handles the answers.
    // These may lead to new requests, hence the loop. It does not end while an answer is withheld.
    do {
        Settle();
        server.Sync();
        Settle();
    } while (Vosk().IsBusy());
}

void COutlineFixture::Show(const char* section)
{
    const bool isPersonal = section == std::string_view("Personal");
    stand->Show(isPersonal ? client.Connection().GetPersonalSection() : &client.Load<CSection>(section));
    Sync();
}

Texts COutlineFixture::Rows() const
{
    Texts rows;
    for (int index = 0; index < List().GetRows().GetSize(); ++index) {
        const CNodeRef& node = List().GetRows()[index].GetNode();
        rows.push_back(std::string(AsItem(node)->GetDepth(), '>') + Describe(node));
    }
    return rows;
}

int COutlineFixture::Row(std::string_view text) const
{
    for (int index = 0; index < List().GetRows().GetSize(); ++index) {
        // Where several rows read the same, the first one is found.
        if (Describe(List().GetRows()[index].GetNode()) == text)
            return index;
    }
    throw std::runtime_error("no row reads " + std::string(text) + " in " + testing::PrintToString(Rows()));
}

const CPostedRow& COutlineFixture::Posted(std::string_view text) const
{
    // The cast throws if the row is of another kind.
    return dynamic_cast<const CPostedRow&>(List().GetRows()[Row(text)]);
}

CPoint COutlineFixture::IconOf(std::string_view text) const
{
    return List().GetRowRect(Row(text)).TopLeft() + CPoint{9, 8};
}

CPoint COutlineFixture::TextOf(std::string_view text) const
{
    // The blank between the icon and the text is no part that acts on a click.
    return IconOf(text) + CPoint{10, 0};
}

std::string COutlineFixture::Current() const
{
    return List().GetCurrentNode() ? Describe(List().GetCurrentNode()) : "";
}

void COutlineFixture::Select(std::string_view text)
{
    Ui().Click(TextOf(text));
    Sync();
}

void COutlineFixture::Open(std::string_view text)
{
    Select(text);
    PressKey(VK_RETURN);
    Sync();
}

void COutlineFixture::Run(UINT command)
{
    List().SendMessage(WM_COMMAND, command);
    Sync();
}

bool COutlineFixture::IsEnabled(UINT command) const
{
    CCmdUI state(command);
    state.DoUpdate(List(), true);
    return state.IsEnabled();
}

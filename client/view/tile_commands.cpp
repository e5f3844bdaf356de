/*
 * Carries out the commands aimed at one section in the tile window, and runs the context menu of a
 * tile. AddSectionCommand looks up the target both to run a command and to enable it: the context
 * menu's section while one is set, else the current one. Dialogs, menus and changes of selection
 * can see the window, the Vosk or the section go, so the handlers hold weak references and test
 * them before they continue.
 */
#include "client/admin/topic_info_dlg.h"
#include "client/base/command_ids.h"
#include "client/view/section_map.h"
#include "client/view/tile_wnd.h"
#include "client/vosk/model/read_state.h"
#include "client/vosk/model/vosk.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/message_box.h"
#include "toolkit/misc/popup_menu.h"

using namespace Command;

namespace {

constexpr int kConfirmDeleteSection = 32;
/// The Vosk has that string, for its refusal.
constexpr int kDeleteSectionCaption = 33;

const CStringTable kStrings{
    {kConfirmDeleteSection, "Are you sure you want to delete section \"%s\" and its contents?"},
};

bool IsAnySection(const CSection&)
{
    return true;
}

bool CanManage(const CSection& section)
{
    return section.GetRights().Has(SectionRight::Manage);
}

bool AllowsSubsections(const CSection& section)
{
    // The right to bypass policies opens a section that its own policy keeps closed.
    return section.GetPolicies().Has(SectionPolicy::AllowNewSections) ||
           section.GetRights().Has(SectionRight::BypassPolicies);
}

bool IsMarked(const CSection& section)
{
    return section.GetTrackLevel() != TrackLevel::None;
}

/// The section to show in place of one that is deleted. May wait.
CNodeRef FindRefuge(CVosk& vosk, CSection& section)
{
    // Prefers the parent, then the sibling before, then the one after. A root section without
    // siblings has no refuge, which gives null.
    if (section.GetParent())
        return section.GetParent();
    return section.GetPrevSibling() ? section.GetPrevSibling() : vosk.GetNextSibling(&section);
}

} // namespace

void CTileWnd::AddSectionCommands()
{
    AddSectionCommand(kNewSubsection, &CTileWnd::OnNewSubsection, AllowsSubsections);
    AddSectionCommand(kManageSection, &CTileWnd::OnManageSection, CanManage);
    AddSectionCommand(kDeleteSection, &CTileWnd::OnDeleteSection, CanManage);
    AddSectionCommand(kClearJewels, &CTileWnd::OnClearJewels, IsAnySection);
    AddSectionCommand(kMarkSection, &CTileWnd::OnMarkSection, IsAnySection);
    // The shared update sets only the enabled state, and this command needs a check mark as well.
    AddUpdate(kMarkSection, [this](CCmdUI& ui) {
        const CSection* section = GetTargetSection();
        ui.Enable(section);
        ui.SetCheck(section && IsMarked(*section));
    });
    AddCommand(kLargeTiles, &CTileWnd::OnLargeTiles);
    AddCommand(kMap, [this] {
        if (!IsDead())
            CSectionMapWnd::Show(*m_vosk);
    });
}

void CTileWnd::AddSectionCommand(UINT command, void (CTileWnd::*handler)(CSection&), bool (*isAllowed)(const CSection&))
{
    AddCommand(
        command,
        [this, handler] {
            // The target is looked up when the command runs, not when it was enabled, and without
            // one nothing happens. Handlers can thus take a reference.
            if (CSection* section = GetTargetSection())
                (this->*handler)(*section);
        },
        [this, isAllowed](CCmdUI& ui) {
            const CSection* section = GetTargetSection();
            ui.Enable(section && isAllowed(*section));
        });
}

CSection* CTileWnd::GetTargetSection() const
{
    if (IsDead())
        return nullptr;
    // Once a context section is set, its value is returned even if it is null, so a command from
    // the menu does not fall on the current section instead.
    return m_contextSection ? m_contextSection->Get() : GetCurrentSection();
}

void CTileWnd::ShowContextMenu(const TileHit& target, CPoint point)
{
    // The caller must pass a tile whose section is still there.
    CSection& section = *target.tile->GetSection();
    // Set before the menu is built, because the updates below ask GetTargetSection which section
    // they are to judge.
    m_contextSection = &section;

    CPopupMenu menu;
    for (const UINT command : {kNewSubsection, kManageSection, kDeleteSection}) {
        CCmdUI state(command);
        state.DoUpdate(*this, true);
        AppendMenuCommand(command, state.IsEnabled(), menu);
    }
    menu.AppendSeparator();
    AppendMenuCheckCommand(kMarkSection, IsMarked(section), true, menu);
    AppendMenuCommand(kClearJewels, true, menu);
    menu.AppendSeparator();
    AppendMenuCommand(kMap, true, menu);

    // The menu runs a message loop of its own, in which this window may be destroyed.
    const WeakRef<CTileWnd> self = this;
    SetHighlight(target);
    TrackPopupMenuAt(menu, point, *this);
    if (!self)
        return;
    SetHighlight({});
    // This comes after the command that the menu has posted.
    PostCall(m_hWnd, [this] { m_contextSection.reset(); });
}

void CTileWnd::OnNewSubsection(CSection& section)
{
    const WeakRef<CTileWnd> self = this;
    ShowNewTopic(this, *m_vosk, section);
    if (self && !IsDead())
        Relayout();
}

void CTileWnd::OnManageSection(CSection& section)
{
    const WeakRef<CTileWnd> self = this;
    const WeakRef<CSection> managed = &section;
    // A copy, because the dialog may change the name or outlast the section.
    const std::string oldName = section.GetName();
    ShowTopicInfo(this, *m_vosk, section);
    if (self && !IsDead() && managed && managed->GetName() != oldName)
        SelectSection(&section);
    // Tested again, since SelectSection has run in the meantime.
    if (self && !IsDead())
        Relayout();
}

void CTileWnd::OnDeleteSection(CSection& section)
{
    const WeakRef<CTileWnd> self = this;
    const WeakRef<CSection> doomed = &section;
    const auto canGoOn = [&] { return self && !IsDead() && doomed; };
    if (!m_vosk->CanDeleteSection(section))
        return;
    const std::string question = FormatString(kConfirmDeleteSection, section.GetName());
    // No and Cancel both end here. So does a Yes that comes after the window, the Vosk or the
    // section has gone.
    if (MessageBox(this, question, LoadString(kDeleteSectionCaption), MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES ||
        !canGoOn())
        return;

    // Nothing here may hold the section, or anything below it.
    const CNodeRef refuge = FindRefuge(*m_vosk, section);
    SelectSection(refuge);
    // Without a refuge the view cannot leave the section, so it is not deleted.
    if (!refuge || !canGoOn())
        return;
    // Tiles keep their sections in the cache, so they have to go before the deletion.
    m_tiles.clear();

    m_vosk->DeleteItem(section, RemovalKind::Delete);
    if (self)
        RefreshSections();
}

void CTileWnd::OnMarkSection(CSection& section)
{
    // Any level but None counts as marked. Marking again therefore gives Normal, whatever the
    // level was before.
    m_vosk->TrackItem(section, IsMarked(section) ? TrackLevel::None : TrackLevel::Normal);
}

void CTileWnd::OnClearJewels(CSection& section)
{
    CVosk& vosk = *m_vosk;
    // Like a tile's reference, this one becomes null once the Vosk has gone; then neither vosk nor
    // section may be used after MarkTreeRead.
    const CNodeRef held = &section;
    if (const CNodeRef postBox = vosk.GetPostBox(&section))
        MarkTreeRead(vosk, *AsItem(postBox));
    if (held)
        vosk.NotifyItemChanged(section, ItemChange::Repaint);
}

void CTileWnd::OnLargeTiles()
{
    // The forms are shared constants, so switching the pointer is enough, but existing tiles still
    // refer to the old form and need a new layout.
    m_form = m_form->IsLarge() ? &kSmallForm : &kLargeForm;
    LayOutTiles();
}

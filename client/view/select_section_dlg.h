#pragma once

#include "client/vosk/model/item_types.h"
#include "client/vosk/model/vosk_dialog.h"

class CSection;
class CSectionPickerView;

struct ChosenSection {
    ItemId id;
    std::string name;
};
using ChosenSections = std::vector<ChosenSection>;

/// False when it is among them already.
bool AddSection(ChosenSections& chosen, const CSection& section);

/// Adds sections to a list and removes them from it. Cancel takes back only what was added.
class CSelectSectionDlg : public CVoskDialog {
public:
    CSelectSectionDlg(CWnd* parent, CVosk& vosk, ChosenSections chosen);
    ~CSelectSectionDlg() override;

    /// Runs the dialog, and gives the list as it then stands.
    ChosenSections Choose();

private:
    bool OnInitDialog() override;
    void OnAdd();
    void OnRemove();

    std::unique_ptr<CSectionPickerView> m_picker;
    CListBox3D m_chosenList;
    ChosenSections m_chosen;
    /// The last so many were added here.
    size_t m_addedCount = 0;
};

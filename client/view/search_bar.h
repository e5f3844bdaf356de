#pragma once

#include "client/view/search_request.h"
#include "client/view/select_section_dlg.h"
#include "client/vosk/model/item.h"
#include "platform/frames/dialog_bar.h"
#include "toolkit/misc/corner_button.h"

class CSearchFrame;

/// Where the user says what to look for. Only its first row shows until it is opened. Part of its frame.
class CSearchBar : public CDialogBar {
public:
    enum ControlId : UINT {
        kTextId = 126,
        kSinceId = 127,
        kSortId = 204,
        kFilesId = 208,
        kMessagesId = 209,
        kSectionsId = 210,
        kBulletinsId = 211,
        kUsersId = 212,
        kPatternId = 213,
        kSectionListId = 214,
        kAuthorListId = 215,
        kPostedById = 216,
        kInSectionId = 217,
        kMoreId = 219,
        kCurrentSectionId = 304,
        kHelpId = 2018,
        kStartId = 2094,
    };

    explicit CSearchBar(CSearchFrame& frame);

    bool Create();

    /// The options are locked from the one to the other.
    void OnSearchStarted() { ShowSearching(true); }
    void OnSearchEnded() { ShowSearching(false); }

private:
    void DoDataExchange(CDataExchange& exchange) override;
    void DoPaint(CDC& dc) override;
    void OnSetFocus(HWND previous) override;

    void SetInitialSize();
    void SetOpen(bool open);
    void ToggleMore();
    void ShowSearching(bool searching);

    void StartOrStop();
    // Each tells the user what is wrong, and then gives false; the bar may be gone by then.
    bool CheckBreadth() const;
    bool CheckSearchText() const;
    bool CheckLength(const CFlat& request) const;
    bool ReadPeriod();
    bool RefuseDate(const std::string& reason);
    CFlat BuildRequest();

    void OnPostedBy();
    void OnInSection();
    void OnCurrentSection();
    void ListSections();

    CSearchFrame& m_frame;
    CCornerButton m_helpButton;
    CListBox3D m_authorList;
    CListBox3D m_sectionList;

    SearchRequest m_request;
    std::string m_since;
    int m_sortIndex = 0;
    RecipientList m_authors;
    ChosenSections m_sections;

    int m_fullHeight = 0;
    bool m_isOpen = false;
    bool m_isSearching = false;
};

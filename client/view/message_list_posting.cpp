#include "client/view/message_list.h"

void CMessageList::AddPostingCommands() {}

bool CMessageList::PostText(CItem&, std::string)
{
    return false;
}

void CMessageList::ShowPostingSection(CItem& section)
{
    DisplayItem(dynamic_cast<CSection*>(&section));
}

// The wizard user accounts page: created with its window id; its content comes with its own work.
#include "HDKConfigWiz_Adduser.h"

#include "PageId.h"

HDKConfigWiz_Adduser::HDKConfigWiz_Adduser(wxWindow* parent)
    : HDKPageBase(parent, ID_ADDUSER_PAGE)
{
}

void HDKConfigWiz_Adduser::LoadUsers()
{
}

void HDKConfigWiz_Adduser::OnPageShown()
{
    LoadUsers();
}

// The wizard admin password page: created with its window id; its content comes with its own work.
#include "HDKConfigWiz_Passwd.h"

#include "PageId.h"

HDKConfigWiz_Passwd::HDKConfigWiz_Passwd(wxWindow* parent)
    : HDKPageBase(parent, ID_PASSWD_PAGE)
{
}

void HDKConfigWiz_Passwd::Clear()
{
}

void HDKConfigWiz_Passwd::OnPageShown()
{
    Clear();
}

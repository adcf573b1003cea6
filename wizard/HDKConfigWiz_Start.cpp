// The wizard login page: created with its window id; its content comes with its own work.
#include "HDKConfigWiz_Start.h"

#include "HPTAppBase.h"
#include "PageId.h"

HDKConfigWiz_Start::HDKConfigWiz_Start(wxWindow* parent)
    : HDKPageBase(parent, ID_START_PAGE)
{
}

void HDKConfigWiz_Start::Clear()
{
}

void HDKConfigWiz_Start::OnPageShown()
{
    g_App->m_controller.SnapshotSelected();
    Clear();
}

// Drawing details of the root pages: the network picture's own title band, the device page
// without its info picture, and feature descriptions through the catalog.
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/dc.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include "GuiTest.h"
#include "HDKMainDlg.h"
#include "HDKTopologyDlg.h"
#include "SharedTables.h"

using namespace hdktest;

namespace {

// The device page with the texts it draws into rectangles recorded.
class RecordingDevicePage : public HDKMainDlg
{
public:
    using HDKMainDlg::HDKMainDlg;
    void DrawTextInRect(wxString text, wxRect rect, wxFont font, wxColour colour) override
    {
        texts.push_back(text);
        HDKMainDlg::DrawTextInRect(text, rect, font, colour);
    }
    std::vector<wxString> texts;
};

// The network picture page painting red, then only its title.
class RedTitlePage : public HDKTopologyDlg
{
public:
    using HDKTopologyDlg::HDKTopologyDlg;
    void PaintPage(wxDC& dc) override
    {
        dc.SetPen(*wxRED_PEN);
        dc.SetBrush(*wxRED_BRUSH);
        dc.DrawRectangle(GetClientRect());
        DrawTitle(GetTitle());
    }
};

bool IsRed(const wxImage& shot, int x, int y)
{
    return shot.GetRed(x, y) > 200 && shot.GetGreen(x, y) < 60 && shot.GetBlue(x, y) < 60;
}

// A page in a frame laid out as the main frame lays out its notebook, with a French
// catalog of our own in force while it lives: the first feature description and the
// device page's info picture are "translated" (the picture to one that does not exist).
class PageDrawing : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(wxTranslations::Get(), nullptr);
        const wxString dir = wxFileName::CreateTempFileName("hdk-catalog");
        wxRemoveFile(dir);
        m_catalogDir = dir;
        wxFileName::Mkdir(dir + "/fr", 0755, wxPATH_MKDIR_FULL);
        const wxString po = dir + "/HDKTEST.po";
        wxFFile(po, "w").Write(
            "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
            "msgid \"" +
            g_FeatureDescriptions[0] +
            "\"\nmsgstr \"Glissez les fichiers sur xFerry.\"\n\n"
            "msgid \"resource/info_bg.png\"\nmsgstr \"resource/no_such_picture.png\"\n");
        const std::string command = "msgfmt -o '" + std::string(dir.utf8_str()) +
                                    "/fr/HDKTEST.mo' '" + std::string(po.utf8_str()) + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(dir);
        auto* translations = new wxTranslations;
        translations->SetLanguage("fr");
        wxTranslations::Set(translations);
        ASSERT_TRUE(translations->AddCatalog("HDKTEST"));

        m_frame = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(20, 20), wxSize(749, 457),
                              wxBORDER_NONE);
        m_body = new wxPanel(m_frame);
        m_frame->Show();
    }

    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        Pump(50);
        wxTranslations::Set(nullptr);
        if (!m_catalogDir.empty())
            std::filesystem::remove_all(std::string(m_catalogDir.utf8_str()));
    }

    template <class Page>
    Page* Place(Page* page)
    {
        page->SetSize(0, 53, 749, 404);
        Pump(200);
        return page;
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_body = nullptr;
    wxString m_catalogDir;
};

} // namespace

TEST_F(PageDrawing, NetworkPictureTitleBandIsItsOwn)
{
    auto* page = Place(new RedTitlePage(m_body));
    // Only the band (20, 14), 570 x 24 comes from the background; the rest stays red.
    const wxImage shot = Grab(page);
    for (const wxPoint inside : {wxPoint(20, 14), wxPoint(24, 16), wxPoint(589, 37)})
        EXPECT_FALSE(IsRed(shot, inside.x, inside.y)) << inside.x << "," << inside.y;
    for (const wxPoint outside :
         {wxPoint(19, 20), wxPoint(591, 20), wxPoint(300, 13), wxPoint(300, 39)})
        EXPECT_TRUE(IsRed(shot, outside.x, outside.y)) << outside.x << "," << outside.y;
    EXPECT_EQ(page->GetTitle(), "NAS Discovery");
}

TEST_F(PageDrawing, DevicePageShowsDownWithoutItsInfoPicture)
{
    auto* page = Place(new HDKMainDlg(m_body));
    // The selected record has no details: loading, then down on the 31st tick.
    page->GetTimer().Stop();
    for (int tick = 0; tick <= 30; ++tick)
        Tick(page->GetTimer());
    ASSERT_TRUE(page->IsDown());
    page->Refresh();
    Pump(300);
    for (wxBitmapButton* button :
         {page->GetXFerryButton(), page->GetMediaButton(), page->GetDriveButton(),
          page->GetDirectoryButton(), page->GetManageButton(), page->GetWizardButton(),
          page->GetConfigButton()})
        EXPECT_FALSE(button->IsEnabled());
    // "Down" in red where the status value goes (info (90, 244) lands on the page at (113, 306)).
    const wxImage shot = Grab(page);
    bool red = false;
    for (int y = 304; y < 322 && !red; ++y)
        for (int x = 111; x < 150 && !red; ++x)
            red = shot.GetRed(x, y) > 120 && shot.GetGreen(x, y) < 90 && shot.GetBlue(x, y) < 90;
    EXPECT_TRUE(red) << "no \"Down\" drawn";
    Screenshot(page, "device_down_without_info_picture");
}

TEST_F(PageDrawing, FeatureDescriptionsComeThroughTheCatalog)
{
    auto* page = Place(new RecordingDevicePage(m_body));
    page->Refresh();
    Pump(200);
    const std::vector<wxString>& texts = page->texts;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Glissez les fichiers sur xFerry."),
              texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), g_FeatureDescriptions[0]), texts.end());
    // Texts without a translation stay as they are.
    EXPECT_NE(std::find(texts.begin(), texts.end(), g_FeatureDescriptions[4]), texts.end());
}

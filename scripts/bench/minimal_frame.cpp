// The reference for bench-startup: the smallest wxWidgets program that shows a
// frame of the main frame's size in the middle of the screen.
#include <wx/app.h>
#include <wx/frame.h>

#include <csignal>

class MinimalApp : public wxApp
{
public:
    bool OnInit() override
    {
        if (!wxApp::OnInit())
            return false;
        SetSignalHandler(SIGTERM, [](int) { wxTheApp->ExitMainLoop(); });
        auto* frame = new wxFrame(nullptr, wxID_ANY, "minimal", wxDefaultPosition, wxSize(749, 457),
                                  wxBORDER_NONE);
        frame->SetBackgroundColour(wxColour(226, 233, 242));
        frame->Centre();
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(MinimalApp);

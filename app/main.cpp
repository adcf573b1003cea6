// Entry of the hdk program: a bare window until the application shell lands.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/log.h>

#include <csignal>

class HDKBootApp : public wxApp {
public:
    bool OnInit() override
    {
        if (!wxApp::OnInit())
            return false;
        delete wxLog::SetActiveTarget(new wxLogStderr);
        auto endSession = [](int) { wxTheApp->ExitMainLoop(); };
        SetSignalHandler(SIGTERM, endSession);
        SetSignalHandler(SIGHUP, endSession);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Kelvo HDK", wxDefaultPosition, wxSize(748, 490));
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(HDKBootApp);

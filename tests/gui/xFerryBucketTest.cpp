// The xFerry drop window in the running program: drops that land on an FTP server,
// the speed graph while the worker uploads, the shape, Esc and double click, and the
// position kept across a restart.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/fileconf.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "FtpTestServer.h"
#include "AppFixture.h"
#include "GuiTest.h"
#include "HDKPopWinWarning.h"
#include "HDKTaskBarIcon.h"
#include "HPTApp.h"
#include "HPTGUI.h"
#include "HPTNotebook.h"
#include "NAS.h"
#include "ScrollJobQueue.h"
#include "ShareQueryDlg.h"
#include "TaskFileBound.h"
#include "xFerryBucket.h"
#include "xFerryJobQueueDlg.h"
#include "xFerryTaskFile.h"

using namespace hdktest;

namespace {

// What goes to standard error (the program's log) while it lives.
struct CapturedLog
{
    CapturedLog() : saved(std::cerr.rdbuf(text.rdbuf())) {}
    ~CapturedLog() { std::cerr.rdbuf(saved); }
    std::stringstream text;
    std::streambuf* saved;
};

class DropWindow : public AppFixture, protected FtpTestSite
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Open("dropwindow");
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_server->Start());
    }

    void TearDown() override
    {
        AppFixture::TearDown();
        Close();
    }

    // Starts the program; the first start with an importer login for the test server, so
    // the drop window opens alone (a restart keeps what the program saved).
    void StartApp()
    {
        wxString login;
        if (!m_started)
            login = wxString::Format(
                "[xFerry]\nUsername=hdk\nPassword=c2VjcmV0\nIP=127.0.0.1\nPort=%d\n",
                m_server->Port());
        m_started = true;
        Start("", login);
        Pump(200);
        ASSERT_NE(m_app->m_dropWindow, nullptr);
    }

    xFerryBucket* Bucket() { return m_app->m_dropWindow; }
    xFerryJobQueueDlg* Page() { return m_app->GetMainFrame()->m_jobQueueDlg; }
    bool Drop(const std::vector<std::string>& paths)
    {
        wxArrayString list;
        for (const std::string& path : paths)
            list.Add(wxString::FromUTF8(path));
        auto* target = static_cast<wxFileDropTarget*>(Bucket()->GetDropTarget());
        return target->OnDropFiles(10, 10, list);
    }
    bool AllDone(size_t count)
    {
        size_t done = 0;
        Page()->GetUploader().GetList().VisitJobs(
            [&](const xFerryFTPList::JobPtr& job) { done += job->m_state == JOB_DONE; });
        return done == count && Page()->GetUploader().GetList().Count() == count;
    }
    static std::string Today()
    {
        return std::string(wxDateTime::Now().Format("%Y-%m-%d").utf8_str());
    }

    bool m_started = false;
};

} // namespace

TEST_F(DropWindow, DroppedFilesAndFoldersLandOnTheDeviceWithTheGraphDrawn)
{
    StartApp();
    EXPECT_TRUE(Bucket()->IsShown());
    EXPECT_FALSE(m_app->GetMainFrame()->IsShown());
    EXPECT_EQ(Bucket()->GetPosition(), wxPoint(500, 0));
    EXPECT_TRUE(WaitFor([&] { return Bucket()->GetShape() == xFerryBucket::SHAPE_IDLE; }, 3000));
    Screenshot(Bucket(), "xferry_drop_idle");

    std::system(("mkdir -p '" + m_root + "/public'").c_str());
    const std::string photo = PatternBytes(14 * 1000 * 1000, 1), text = PatternBytes(1000, 2),
                      top = PatternBytes(5000, 3), deep = PatternBytes(70000, 4);
    WriteFile(m_local + "/shot.jpg", photo);
    WriteFile(m_local + "/notes", text);
    std::system(("mkdir -p '" + m_local + "/Trip/Day1/evening'").c_str());
    WriteFile(m_local + "/Trip/top.txt", top);
    WriteFile(m_local + "/Trip/Day1/evening/late.png", deep);

    // Files alone go by kind: without a photo share, into the dated public folder. A slow
    // server keeps the worker busy long enough to see the graph.
    m_server->SetOptions({"--throttle", "1500000"});
    ASSERT_TRUE(m_server->Start(m_server->Port()));
    // The test keeps the seconds itself, and reads what the planning logs.
    Bucket()->GetTimer().Stop();
    CapturedLog log;
    ASSERT_TRUE(Drop({m_local + "/shot.jpg", m_local + "/notes"}));
    ASSERT_TRUE(WaitFor([&] { return !Page()->IsIdle(); }, 10000));
    // The server takes its bytes in bursts: a second may pass without one.
    const xFerrySpeedGraph& speed = Bucket()->GetSpeedGraph();
    bool sawBytes = false;
    for (int second = 0; second < 8 && !(sawBytes && second >= 2); ++second) {
        Pump(1000);
        Tick(Bucket()->GetTimer());
        sawBytes = sawBytes || speed.History(0) > 0;
    }
    EXPECT_TRUE(sawBytes);
    ASSERT_FALSE(Page()->IsIdle()) << "the transfer should still run";
    EXPECT_TRUE(WaitFor([&] { return Bucket()->GetShape() == xFerryBucket::SHAPE_BUSY; }, 3000));
    int highest = 0;
    for (int k = 0; k < xFerrySpeedGraph::SECONDS; ++k)
        highest = std::max(highest, speed.GraphValue(k));
    EXPECT_EQ(highest, xFerrySpeedGraph::HEIGHT);
    Screenshot(Bucket(), "xferry_drop_busy");
    ASSERT_TRUE(WaitFor([&] { return AllDone(2); }, 30000));
    EXPECT_TRUE(ReadFile(m_root + "/public/" + Today() + "/shot.jpg") == photo);
    EXPECT_TRUE(ReadFile(m_root + "/public/" + Today() + "/notes") == text);

    // A folder with a file beside it: the share chooser asks; Cancel refuses the whole
    // drop, OK sends everything to the chosen share, the folder with its structure, all
    // in the dated folder.
    m_server->SetOptions({});
    ASSERT_TRUE(m_server->Start(m_server->Port()));
    m_app->m_controller.m_selected->AddShare("media,r");
    m_app->m_controller.m_selected->AddShare("pub,rw");
    OnNextModal([](wxDialog* chooser) { Click(chooser->FindWindow(ID_SHARE_CANCEL)); });
    EXPECT_FALSE(Drop({m_local + "/notes", m_local + "/Trip/"}));
    Pump(200);
    EXPECT_EQ(Page()->GetUploader().GetList().Count(), 2u);
    OnNextModal([](wxDialog* chooser) { Click(chooser->FindWindow(ID_SHARE_OK)); });
    EXPECT_TRUE(Drop({m_local + "/notes", m_local + "/Trip/"}));
    EXPECT_EQ(Bucket()->GetImportShare(), "pub");
    ASSERT_TRUE(WaitFor([&] { return AllDone(5); }, 30000));
    const std::string dated = m_root + "/pub/" + Today();
    EXPECT_TRUE(ReadFile(dated + "/notes") == text);
    EXPECT_TRUE(ReadFile(dated + "/Trip/top.txt") == top);
    EXPECT_TRUE(ReadFile(dated + "/Trip/Day1/evening/late.png") == deep);

    // The job page shows them done.
    Pump(300);
    Page()->GetUploader().GetList().VisitJobs([&](const xFerryFTPList::JobPtr& job) {
        if (wxStaticText* percent = Page()->GetJobListView()->GetPercentText(job->m_id)) {
            EXPECT_EQ(percent->GetLabel(), "100%");
        }
    });

    // Idle again at the next tick; the idle picture and shape come back.
    ASSERT_TRUE(WaitFor([&] { return Page()->IsIdle(); }, 5000));
    Tick(Bucket()->GetTimer());
    EXPECT_TRUE(WaitFor([&] { return Bucket()->GetShape() == xFerryBucket::SHAPE_IDLE; }, 3000));

    // No password in the log of all that planning.
    EXPECT_NE(log.text.str().find("accound=(hdk)"), std::string::npos) << log.text.str();
    EXPECT_EQ(log.text.str().find("secret"), std::string::npos);
}

TEST_F(DropWindow, EscHidesDoubleClickOpensTheJobPageAndThePositionIsKept)
{
    StartApp();
    PressKey(Bucket(), WXK_ESCAPE);
    EXPECT_FALSE(Bucket()->IsShown());
    Bucket()->Show();

    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(Bucket());
    Bucket()->GetEventHandler()->ProcessEvent(click);
    Pump(200);
    EXPECT_TRUE(m_app->GetMainFrame()->IsShown());
    EXPECT_EQ(m_app->GetMainFrame()->m_notebook->GetCurrentPageId(), PAGE_JOB_LIST);

    // Dragged by the mouse from (500, 0) to (123, 45); the next start opens it there, and
    // stays on top once that is saved.
    auto mouse = [&](wxEventType type, int x, int y, bool left) {
        wxMouseEvent event(type);
        event.SetEventObject(Bucket());
        event.SetPosition(wxPoint(x, y));
        event.m_leftDown = left;
        Bucket()->GetEventHandler()->ProcessEvent(event);
    };
    mouse(wxEVT_LEFT_DOWN, 20, 30, true);
    mouse(wxEVT_MOTION, 20 - 377, 30 + 45, true);
    mouse(wxEVT_LEFT_UP, 20 - 377, 30 + 45, false);
    Pump(200);
    EXPECT_EQ(Bucket()->GetPosition(), wxPoint(123, 45));
    EXPECT_FALSE(Bucket()->HasCapture());
    EXPECT_FALSE(Bucket()->IsStayOnTop());
    m_app->GetConfig()->Write("/xFerry/StayOnTop", true);
    End();

    StartApp();
    Pump(300);
    EXPECT_EQ(Bucket()->GetPosition(), wxPoint(123, 45));
    EXPECT_TRUE(Bucket()->IsStayOnTop());
    EXPECT_TRUE(WaitFor([&] { return Bucket()->GetShape() == xFerryBucket::SHAPE_IDLE; }, 3000));
}

// A drop still being planned when the program ends is in the task file whole, whether
// the tray's Exit ends it or the end of the session (SIGTERM and SIGHUP come there too).
TEST_F(DropWindow, ALargeDropIsSavedWholeWhenTheProgramEnds)
{
    // Nobody answers: the jobs stay unfinished and all of them are saved.
    m_server->Kill();
    const int folders = 200, perFolder = 100;
    for (int d = 0; d < folders; ++d) {
        const std::string folder = m_local + "/Many/d" + std::to_string(d);
        std::system(
            ("mkdir -p '" + folder + "' && cd '" + folder + "' && touch $(seq -f f%03g 100)")
                .c_str());
    }
    struct Case
    {
        const char* name;
        std::function<void(HPTApp&)> end;
    };
    const Case cases[] = {
        {"the tray's Exit",
         [](HPTApp& app) {
             wxCommandEvent click;
             app.GetMainFrame()->m_taskBarIcon->OnExit(click);
             Pump(200);
         }},
        {"the end of the session", [](HPTApp& app) { app.EndSession(); }},
    };
    const std::string taskFile = std::string(wxGetHomeDir().utf8_str()) + "/HDK/FerryTask.conf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(taskFile);
        StartApp();
        wxArrayString paths;
        paths.Add(wxString::FromUTF8(m_local + "/Many"));
        Page()->PlanJobs(true, "pub", paths);
        EXPECT_TRUE(Page()->IsPlanning());
        c.end(*m_app);
        End();
        const std::string saved = ReadFile(taskFile);
        EXPECT_NE(saved.find("\nTask_Num=" + std::to_string(folders * perFolder) + "\n"),
                  std::string::npos);
        EXPECT_NE(saved.find("Destination=pub/" + Today() + "/Many/d199/f100\n"),
                  std::string::npos);
    }
}

TEST_F(DropWindow, ALargeDropIsPlannedInStepsTheWindowRunsBetween)
{
    StartApp();
    // Nobody answers: the jobs stop at once and only the planning is seen.
    m_server->Kill();
    for (int d = 0; d < 60; ++d) {
        const std::string folder = m_local + "/Many/d" + std::to_string(d);
        std::system(
            ("mkdir -p '" + folder + "' && cd '" + folder + "' && touch $(seq -f f%03g 100)")
                .c_str());
    }
    int ticks = 0;
    wxTimer beat;
    beat.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++ticks; });
    beat.Start(1);
    wxArrayString paths;
    paths.Add(wxString::FromUTF8(m_local + "/Many"));
    Page()->PlanJobs(true, "pub", paths);
    const size_t first = Page()->GetUploader().GetList().Count();
    EXPECT_TRUE(Page()->IsPlanning());
    EXPECT_LT(first, 6000u);
    ASSERT_TRUE(WaitFor([&] { return !Page()->IsPlanning(); }, 30000));
    EXPECT_EQ(Page()->GetUploader().GetList().Count(), 6000u);
    EXPECT_GT(ticks, 0) << "the event loop ran between the planning steps";
}

// A drop that would make the upload list larger than its file may be is added up to there
// and no further, with one message; the list then saved is read back whole.
TEST_F(DropWindow, ADropPastTheListsBoundStopsThereWithOneMessage)
{
    const TaskFileBound bound(16 * 1024);
    StartApp();
    m_server->Kill(); // the jobs stop at once: only the list is looked at
    std::system(("mkdir -p '" + m_local + "/Many' && cd '" + m_local +
                 "/Many' && touch $(seq -f f%03g 200)")
                    .c_str());
    AnswerEvery<HDKPopWinWarning> warnings;
    wxArrayString paths;
    paths.Add(wxString::FromUTF8(m_local + "/Many"));
    Page()->PlanJobs(true, "pub", paths);
    ASSERT_TRUE(WaitFor([&] { return !Page()->IsPlanning(); }, 30000));
    Pump(200);
    const size_t added = Page()->GetUploader().GetList().Count();
    EXPECT_GT(added, 20u);
    EXPECT_LT(added, 200u);
    ASSERT_EQ(warnings.m_seen.size(), 1u);
    EXPECT_TRUE(warnings.Last().StartsWith("The upload list is full")) << warnings.Last();

    End();
    const std::string taskFile = std::string(wxGetHomeDir().utf8_str()) + "/HDK/FerryTask.conf";
    EXPECT_LE(std::filesystem::file_size(taskFile), xFerryTaskFile::s_maxSize);
    EXPECT_EQ(xFerryTaskFile(wxString::FromUTF8(taskFile)).Load().size(), added);
}

// A file whose music tags are too long for the upload list to keep is left out alone: the
// files dropped with it are added, and a warning names it instead of calling the list full.
// When the full list cuts the same step, both are said.
TEST_F(DropWindow, AFileTheListCannotKeepIsLeftOutAloneWithItsOwnMessage)
{
    StartApp();
    m_server->Kill(); // the jobs stop at once: only the list is looked at
    const auto mp3 = [&](const std::string& name, const std::string& performer) {
        const std::string path = m_local + "/" + name;
        EXPECT_TRUE(WriteSilentMp3(path, "--ta '" + performer + "'")) << name;
        return path;
    };
    const std::string huge(66000, 'q');
    const std::string a = mp3("a.mp3", "Short"), b = mp3("b.mp3", huge), c = mp3("c.mp3", "Other"),
                      d = mp3(std::string(40, 'n') + ".mp3", huge);
    const auto listed = [&] {
        std::vector<wxString> names;
        Page()->GetUploader().GetList().VisitJobs(
            [&](const xFerryFTPList::JobPtr& job) { names.push_back(job->LocalName()); });
        return names;
    };
    AnswerEvery<HDKPopWinWarning> warnings;
    CapturedLog log;
    ASSERT_TRUE(Drop({a, b, c}));
    ASSERT_TRUE(WaitFor([&] { return !Page()->IsPlanning(); }, 30000));
    Pump(200);
    EXPECT_EQ(listed(), (std::vector<wxString>{"a.mp3", "c.mp3"}));
    ASSERT_EQ(warnings.m_seen.size(), 1u);
    EXPECT_EQ(warnings.Last(), "\"b.mp3\" was not added: its path or music tags are too long for "
                               "the upload list.");
    EXPECT_NE(log.text.str().find("xFerry: " + b +
                                  " was not added: what it would be saved with is too long to be "
                                  "read back from the upload list."),
              std::string::npos)
        << log.text.str();
    EXPECT_EQ(log.text.str().find("upload list is full"), std::string::npos);

    // Two such files and a full list in one step: the first named, the other counted, then
    // the full list's message.
    {
        const TaskFileBound bound(xFerryTaskFile::TaskWriter::MAX_FINISH);
        ASSERT_TRUE(Drop({d, b, a}));
        ASSERT_TRUE(WaitFor([&] { return !Page()->IsPlanning(); }, 30000));
        Pump(200);
    }
    EXPECT_EQ(listed().size(), 2u);
    ASSERT_EQ(warnings.m_seen.size(), 3u);
    EXPECT_EQ(warnings.m_seen[1], "\"" + std::string(28, 'n') +
                                      " ...\" and 1 more file were not added: their paths or music "
                                      "tags are too long for the upload list.");
    EXPECT_LE(HDKPopWinWarning(Page(), warnings.m_seen[1]).GetMessageLines().size(), 5u);
    EXPECT_TRUE(warnings.m_seen[2].StartsWith("The upload list is full")) << warnings.m_seen[2];
    EXPECT_NE(log.text.str().find("the upload list is full; " + a), std::string::npos);
}

// The xFerry drop window.
#include "xFerryBucket.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/dcclient.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/pen.h>
#include <wx/brush.h>
#include <wx/tooltip.h>

#include "DnDFile.h"
#include "HPTAppBase.h"
#include "HPTNotebook.h"
#include "PageFont.h"
#include "PageId.h"
#include "xFerryJobQueueDlg.h"

namespace {

// Ties the timer's ticks to OnTimer in the event table below.
const int ID_DROP_TIMER = 4370;
// Pixels of this colour in the idle picture become holes, both in its drawing mask and in the
// window's shape.
const wxColour KEY_COLOUR(255, 0, 66);
// Used for both the busy picture's speed line and its speed text.
const wxColour GRAPH_COLOUR(62, 255, 10);

// The path goes through the translation catalogue first, so a language can supply pictures of its
// own. A failed load returns an image whose IsOk is false, and the constructor checks for that.
wxImage LoadImage(const wxString& path)
{
    wxImage image;
    image.LoadFile(wxGetTranslation(path), wxBITMAP_TYPE_PNG);
    return image;
}

// The notebook of the main frame, found among its windows.
HPTNotebook* FindNotebook(wxWindow* window)
{
    // Searches depth first: the window itself, then each child's subtree in order. The first
    // HPTNotebook found is returned, or null when there is none.
    if (!window)
        return nullptr;
    if (auto* notebook = wxDynamicCast(window, HPTNotebook))
        return notebook;
    for (wxWindow* child : window->GetChildren())
        if (HPTNotebook* notebook = FindNotebook(child))
            return notebook;
    return nullptr;
}

} // namespace

wxBEGIN_EVENT_TABLE(xFerryBucket, wxFrame)
    EVT_PAINT(xFerryBucket::OnPaint)
    EVT_RIGHT_DOWN(xFerryBucket::OnRightDown)
    EVT_LEFT_DCLICK(xFerryBucket::OnLeftDClick)
    EVT_LEFT_DOWN(xFerryBucket::OnLeftDown)
    EVT_LEFT_UP(xFerryBucket::OnLeftUp)
    EVT_MOTION(xFerryBucket::OnMouseMove)
    EVT_MOUSE_CAPTURE_LOST(xFerryBucket::OnCaptureLost)
    EVT_TIMER(ID_DROP_TIMER, xFerryBucket::OnTimer)
wxEND_EVENT_TABLE()

xFerryBucket::xFerryBucket(wxWindow* mainFrame, wxConfigBase* config)
    : wxFrame(mainFrame, ID_DROP_WINDOW, wxEmptyString, wxDefaultPosition, wxDefaultSize,
              wxBORDER_NONE | wxWANTS_CHARS | wxFRAME_SHAPED | wxFRAME_FLOAT_ON_PARENT |
                  wxFRAME_NO_TASKBAR),
      m_timer(this, ID_DROP_TIMER), m_config(config ? config : g_App->GetConfig())
{
    // OnPaint draws the whole window, so no background is erased before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    // The idle picture's holes are its key colour; the busy picture's are transparent.
    wxImage idle = LoadImage("resource/xFerry.png");
    wxImage busy = LoadImage("resource/xFerry_working.png");
    if (idle.IsOk()) {
        m_idlePicture = wxBitmap(idle);
        // The mask only affects drawing; the window's outline comes from the region built on the
        // next line.
        m_idlePicture.SetMask(new wxMask(m_idlePicture, KEY_COLOUR));
        m_idleShape = wxRegion(wxBitmap(idle), KEY_COLOUR);
    }
    if (busy.IsOk()) {
        // wxRegion(bitmap) follows the bitmap's mask, so alpha is turned into a mask first. A busy
        // picture with neither gets a plain rectangle as its shape.
        if (busy.HasAlpha())
            busy.ConvertAlphaToMask();
        m_busyPicture = wxBitmap(busy);
        if (m_busyPicture.GetMask())
            m_busyShape = wxRegion(m_busyPicture);
        else
            m_busyShape = wxRegion(0, 0, m_busyPicture.GetWidth(), m_busyPicture.GetHeight());
    }
    // The window takes the idle picture's size, and the busy picture is drawn at the same origin.
    if (m_idlePicture.IsOk())
        SetSize(m_idlePicture.GetSize());
    SetTitle(_("xFerry"));

    // Each one-second tick is one sample of the speed graph.
    m_timer.Start(1000);

    m_tooltip = new wxToolTip(
        _("Drag files or directories to this panel then to transfer them to the NAS."));
#ifdef __WXMSW__
    wxToolTip::SetMaxWidth(240); // GTK wraps tooltips at a width of its own
#endif
    SetToolTip(m_tooltip);

    // Bound on the application so Esc reaches this handler whichever window has focus; the
    // destructor unbinds it.
    wxTheApp->Bind(wxEVT_KEY_DOWN, &xFerryBucket::OnKeyDown, this);

    // These defaults apply when there is no config or a key is missing.
    long x = 500, y = 0;
    bool stayOnTop = false;
    if (m_config) {
        m_config->Read("/xFerry/x", &x, 500);
        m_config->Read("/xFerry/y", &y, 0);
        m_config->Read("/xFerry/StayOnTop", &stayOnTop, false);
    }
    Move(static_cast<int>(x), static_cast<int>(y));
    if (stayOnTop)
        SetStayOnTop(true);
}

xFerryBucket::~xFerryBucket()
{
    // Stopped first so no tick reaches a window being torn down.
    m_timer.Stop();
    if (wxTheApp)
        wxTheApp->Unbind(wxEVT_KEY_DOWN, &xFerryBucket::OnKeyDown, this);
    if (HasCapture())
        ReleaseMouse();
    // Only the position is saved here; stay-on-top is only read, never written.
    if (m_config) {
        const wxPoint position = GetPosition();
        m_config->Write("/xFerry/x", static_cast<long>(position.x));
        m_config->Write("/xFerry/y", static_cast<long>(position.y));
    }
}

void xFerryBucket::AttachDropTarget(xFerryJobQueueDlg* jobPage)
{
    m_jobPage = jobPage;
    // After SetDropTarget the window owns the target; m_dropTarget only points at it.
    m_dropTarget = new DnDFile(jobPage, this);
    SetDropTarget(m_dropTarget);
}

void xFerryBucket::SetStayOnTop(bool on)
{
    const long style = GetWindowStyleFlag();
    SetWindowStyleFlag(on ? style | wxSTAY_ON_TOP : style & ~wxSTAY_ON_TOP);
}

bool xFerryBucket::IsIdle() const
{
    // With no job page attached yet, the window always counts as idle.
    return !m_jobPage || m_jobPage->IsIdle();
}

void xFerryBucket::ApplyShape(Shape shape)
{
    // The shape changes only when idle and busy flip; a paint reaches here only once
    // the window is realised, which GTK needs before it takes a shape.
    if (shape == m_shape)
        return;
    // m_shape changes only when SetShape succeeds, so a failed attempt is retried on the next
    // paint.
    if (SetShape(shape == SHAPE_BUSY ? m_busyShape : m_idleShape))
        m_shape = shape;
}

void xFerryBucket::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (IsIdle()) {
        ApplyShape(SHAPE_IDLE);
        if (m_idlePicture.IsOk())
            dc.DrawBitmap(m_idlePicture, 0, 0, true);
        return;
    }
    ApplyShape(SHAPE_BUSY);
    if (m_busyPicture.IsOk())
        dc.DrawBitmap(m_busyPicture, 0, 0, true);

    // Each step x joins sample 64-x at column x to sample 65-x at column x-1. For example, x=64
    // joins sample 0 at column 64 to sample 1 at column 63, and x=6 ends at sample 59 at column 5.
    // A value v is drawn v pixels above row 56.
    dc.SetPen(wxPen(GRAPH_COLOUR));
    dc.SetBrush(wxBrush(GRAPH_COLOUR));
    // The newest second is at the right.
    for (int x = 64; x >= 6; --x)
        dc.DrawLine(x, 56 - m_speed.GraphValue(64 - x), x - 1, 56 - m_speed.GraphValue(65 - x));

    dc.SetFont(PageFont(5));
    dc.SetTextForeground(GRAPH_COLOUR);
    dc.DrawText(m_speed.SpeedText(), 40, 10);
}

void xFerryBucket::OnTimer(wxTimerEvent&)
{
    // Read before the byte count is taken, so the sample and its state belong to the same tick.
    const bool idle = IsIdle();
    // The counter is taken while idle too, so bytes of a finished transfer never show
    // up as the speed of the next one.
    const std::uint64_t bytes = m_jobPage ? m_jobPage->TakeByteCount() : 0;
    m_speed.Tick(idle, bytes);
    // Repaints every second, idle or not, without erasing, so the shape can flip as soon as the
    // worker's state changes.
    Refresh(false);
}

void xFerryBucket::OnLeftDClick(wxMouseEvent&)
{
    auto* frame = wxDynamicCast(GetParent(), wxTopLevelWindow);
    if (!frame)
        return;
    if (HPTNotebook* notebook = FindNotebook(frame)) {
        const int current = notebook->GetCurrentPageId();
        // Opens the job list when the frame was hidden or showing the main or topology page; any
        // other page stays selected.
        if (!frame->IsShown() || current == PAGE_MAIN || current == PAGE_TOPOLOGY)
            notebook->SelectPage(PAGE_JOB_LIST);
    }
    frame->Show();
    if (frame->IsIconized())
        frame->Iconize(false);
}

void xFerryBucket::OnLeftDown(wxMouseEvent& event)
{
    // Moving the window by dragging is left to m_drag, which receives the down, move, up and
    // capture-lost events.
    m_drag.Begin(this, event);
}

void xFerryBucket::OnLeftUp(wxMouseEvent&)
{
    m_drag.End(this);
}

void xFerryBucket::OnMouseMove(wxMouseEvent& event)
{
    m_drag.Follow(this, event);
}

void xFerryBucket::OnRightDown(wxMouseEvent& event)
{
    event.Skip();
}

void xFerryBucket::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_drag.Lost();
}

void xFerryBucket::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        Hide();
    // Keys addressed to other windows go on with Skip; keys addressed to this window stop here.
    if (event.GetEventObject() != this)
        event.Skip();
}

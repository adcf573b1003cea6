// The xFerry drop window: a small shaped floating picture that takes dropped files,
// shows the transfer speed of the last minute while the worker uploads, opens the
// job page on a double click and hides on Esc.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/region.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "WindowDrag.h"
#include "xFerrySpeedGraph.h"

class wxConfigBase;
class wxToolTip;
class DnDFile;
class xFerryJobQueueDlg;

class xFerryBucket : public wxFrame
{
public:
    static const int ID_DROP_WINDOW = 4369;

    // Which shape the window has been given.
    enum Shape { SHAPE_NONE, SHAPE_IDLE, SHAPE_BUSY };

    // Built hidden; position and stay-on-top come from config (the application's
    // configuration when none is given), where the destructor saves the position.
    explicit xFerryBucket(wxWindow* mainFrame, wxConfigBase* config = nullptr);
    ~xFerryBucket() override;

    // Takes drops for the job page from now on.
    void AttachDropTarget(xFerryJobQueueDlg* jobPage);

    // The share chosen last in the share chooser.
    void SetImportShare(const wxString& share) { m_importShare = share; }
    wxString GetImportShare() const { return m_importShare; }

    // Keeps the window above every other window, or lets it go behind them.
    void SetStayOnTop(bool on);
    bool IsStayOnTop() const { return HasFlag(wxSTAY_ON_TOP); }

    // Shows the window with the blend effect (start-up, tray).
    void ShowWithEffect() { wxFrame::ShowWithEffect(wxSHOW_EFFECT_BLEND); }

    Shape GetShape() const { return m_shape; }
    const xFerrySpeedGraph& GetSpeedGraph() const { return m_speed; }
    wxTimer& GetTimer() { return m_timer; }

    void OnPaint(wxPaintEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnKeyDown(wxKeyEvent& event);

private:
    bool IsIdle() const;
    void ApplyShape(Shape shape);

    WindowDrag m_drag;
    DnDFile* m_dropTarget = nullptr;
    wxToolTip* m_tooltip = nullptr;
    xFerryJobQueueDlg* m_jobPage = nullptr;
    wxString m_importShare;
    wxBitmap m_idlePicture;
    wxBitmap m_busyPicture;
    wxRegion m_idleShape;
    wxRegion m_busyShape;
    wxTimer m_timer;
    xFerrySpeedGraph m_speed;
    wxConfigBase* m_config;
    Shape m_shape = SHAPE_NONE;

    wxDECLARE_EVENT_TABLE();
};

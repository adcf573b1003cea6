// The event receiver of every device-protocol socket.
#pragma once

#include <wx/event.h>
#include <wx/socket.h>

class HPTController;

// Window ids of the socket events.
enum {
    SOCKET_ID_UDP = 217089, // every UDP socket
    SOCKET_ID_TCP = 217090  // the TCP client of the system-initialisation exchange
};

// Turns the toolkit's socket events into calls on the controller it serves.
class HPTSocketHandler : public wxEvtHandler
{
public:
    HPTSocketHandler() = default;
    virtual ~HPTSocketHandler() = default;

    // The controller that receives the events; the controller registers itself.
    void SetController(HPTController* controller) { m_controller = controller; }
    HPTController* GetController() const { return m_controller; }

    void OnUDPSocketEvent(wxSocketEvent& event);
    void OnTCPSocketEvent(wxSocketEvent& event);

private:
    HPTController* m_controller = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// The one socket handler of the program; it outlives the application object.
extern HPTSocketHandler g_SocketHandler;

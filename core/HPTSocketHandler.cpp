// The event receiver of every device-protocol socket.
#include "HPTSocketHandler.h"

#include <wx/log.h>

#include "HPTController.h"

// One handler receives the events of every protocol socket; the event table below routes them by
// socket id.
HPTSocketHandler g_SocketHandler;

wxBEGIN_EVENT_TABLE(HPTSocketHandler, wxEvtHandler)
    EVT_SOCKET(SOCKET_ID_UDP, HPTSocketHandler::OnUDPSocketEvent)
    EVT_SOCKET(SOCKET_ID_TCP, HPTSocketHandler::OnTCPSocketEvent)
wxEND_EVENT_TABLE()

void HPTSocketHandler::OnUDPSocketEvent(wxSocketEvent& event)
{
    wxSocketBase* socket = event.GetSocket();
    if (socket == nullptr || m_controller == nullptr)
        return;
    // For UDP only incoming data counts; other events, and any event before a controller has
    // registered, are dropped.
    if (event.GetSocketEvent() == wxSOCKET_INPUT)
        m_controller->OnUDPInput(socket);
}

void HPTSocketHandler::OnTCPSocketEvent(wxSocketEvent& event)
{
    wxSocketBase* socket = event.GetSocket();
    if (socket == nullptr)
        return;
    // TCP events are logged by kind, and only incoming data goes on to the controller, and only
    // once one is registered.
    switch (event.GetSocketEvent()) {
    case wxSOCKET_INPUT:
        wxLogMessage("wxSOCKET_INPUT");
        if (m_controller != nullptr)
            m_controller->OnTCPInput(socket);
        break;
    case wxSOCKET_OUTPUT:
        wxLogMessage("wxSOCKET_OUTPUT");
        break;
    case wxSOCKET_CONNECTION:
        wxLogMessage("wxSOCKET_CONNECTION");
        break;
    case wxSOCKET_LOST:
        wxLogMessage("wxSOCKET_LOST");
        break;
    }
}

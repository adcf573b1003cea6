// Older install network page: settings, the "NetworkSetting" request, the tool pack upload
// on a worker thread and the "ToolPackTransfer" request.
#include "HPTInitNetworkDlg.h"

#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/filefn.h>

#include "ContestWarning.h"
#include "DeviceFileUpload.h"
#include "HPTController.h"
#include "HPTPacket.h"
#include "HPTFWPathDlg.h"
#include "HPTMessageDlg.h"
#include "InetAddress.h"
#include "NAS.h"
#include "OlderChain.h"
#include "PageId.h"
#include "TextHelpers.h"
#include "ThreadTransferFW.h"

// Collects the device's address and DNS settings and sends them as a "NetworkSetting" request.
// When the device answers, the page uploads the tool pack on a worker thread, then sends
// "ToolPackTransfer", and on that answer opens the firmware-path page. m_state carries the
// exchange forward: EDITING, then WAITING_NETWORK after Next, UPLOADING in UploadToolpack,
// WAITING_TOOLPACK after a good upload, and back to EDITING in ShowFirmwarePage or on any failure.
// AwaitedTask names the reply the page expects, and the report handlers ignore calls that do not
// match the state. The worker posts its result through CallAfter tagged with m_uploadRun, and
// StopWorker bumps that counter so stale results are dropped.
wxBEGIN_EVENT_TABLE(HPTInitNetworkDlg, wxPanel)
    EVT_BUTTON(ID_INITNET_NEXT, HPTInitNetworkDlg::OnButtonNext)
    EVT_BUTTON(ID_INITNET_CANCEL, HPTInitNetworkDlg::OnButtonCancel)
    EVT_BUTTON(ID_INITNET_COPY, HPTInitNetworkDlg::OnButtonCopy)
    EVT_RADIOBUTTON(ID_INITNET_DHCP, HPTInitNetworkDlg::OnRadioDHCP)
    EVT_RADIOBUTTON(ID_INITNET_STATIC_IP, HPTInitNetworkDlg::OnRadioStaticIP)
    EVT_RADIOBUTTON(ID_INITNET_DYNAMIC_DNS, HPTInitNetworkDlg::OnRadioDynamicDNS)
    EVT_RADIOBUTTON(ID_INITNET_STATIC_DNS, HPTInitNetworkDlg::OnRadioStaticDNS)
wxEND_EVENT_TABLE()

namespace {

const wxColour PAGE_COLOUR(226, 233, 242);
// The tool pack is read from this path under the working directory and sent to the device under
// TOOLPACK_NAME.
const char* const TOOLPACK_PATH = "tools/HDX-310_toolpack.tar.gz";
const char* const TOOLPACK_NAME = "toolpack.tar.gz";

// Shows text in the chain's modal message box and returns once the user closes it.
void ShowMessage(const wxString& text)
{
    HPTMessageDlg box;
    box.SetMessage(text);
    box.ShowModal();
}

} // namespace

HPTInitNetworkDlg::HPTInitNetworkDlg(wxWindow* parent)
    : wxPanel(parent, ID_INIT_NETWORK_PAGE, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxNO_BORDER),
      KeyboardPage(this), m_parent(parent)
{
    SetBackgroundColour(PAGE_COLOUR);
    CreateControls();
}

HPTInitNetworkDlg::~HPTInitNetworkDlg()
{
    // The worker's lambda captures this, so the thread is stopped and joined before the panel goes
    // away.
    StopWorker();
}

void HPTInitNetworkDlg::CreateControls()
{
    const wxSize field(140, 17);
    m_ip = new wxTextCtrl(this, ID_INITNET_IP, "", wxDefaultPosition, field);
    m_mask = new wxTextCtrl(this, ID_INITNET_MASK, "", wxDefaultPosition, field);
    m_gateway = new wxTextCtrl(this, ID_INITNET_GATEWAY, "", wxDefaultPosition, field);
    m_dns1 = new wxTextCtrl(this, ID_INITNET_DNS1, "", wxDefaultPosition, field);
    m_dns2 = new wxTextCtrl(this, ID_INITNET_DNS2, "", wxDefaultPosition, field);
    // The status line is not added to any sizer; it stays at this fixed point on the panel.
    m_status = new wxStaticText(this, ID_INITNET_STATUS, "", wxPoint(110, 270));
    // wxRB_GROUP starts a new group: DHCP and Static IP form one group, and Dynamic DNS and Static
    // DNS form the other.
    m_dhcp = new wxRadioButton(this, ID_INITNET_DHCP, _("DHCP"), wxDefaultPosition, wxDefaultSize,
                               wxRB_GROUP);
    m_staticIP = new wxRadioButton(this, ID_INITNET_STATIC_IP, _("Static IP"));
    m_dynamicDNS = new wxRadioButton(this, ID_INITNET_DYNAMIC_DNS, _("Dynamic DNS"),
                                     wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_staticDNS = new wxRadioButton(this, ID_INITNET_STATIC_DNS, _("Static DNS"));
    m_next = OlderChain::PictureButton(this, ID_INITNET_NEXT, "i_next", true);
    m_cancel = OlderChain::PictureButton(this, ID_INITNET_CANCEL, "i_cancel");
    m_copy = OlderChain::PictureButton(this, ID_INITNET_COPY, "i_copyhpt");

    // The grid has two columns filled row by row, so each pair of Adds makes one row: a label or
    // radio button on the left, its field on the right.
    auto* grid = new wxFlexGridSizer(2, 1, 1);
    const int centred = wxALIGN_CENTER_VERTICAL;
    auto label = [this](const wxString& text) { return new wxStaticText(this, wxID_ANY, text); };
    auto indented = [&](wxWindow* window, int left) {
        grid->Add(window, 0, centred | wxLEFT, left);
    };
    grid->Add(m_copy, 0, centred);
    indented(m_dhcp, 20);
    // This spacer fills the left cell, so Static IP sits under DHCP in the right column.
    grid->AddSpacer(0);
    indented(m_staticIP, 20);
    grid->Add(label(_("IP Address")), 0, centred);
    indented(m_ip, 20);
    grid->Add(label(_("IP Subnet Mask")), 0, centred);
    indented(m_mask, 20);
    grid->Add(label(_("Default Gateway")), 0, centred);
    indented(m_gateway, 20);
    grid->Add(m_dynamicDNS, 0, centred);
    grid->AddSpacer(0);
    grid->Add(m_staticDNS, 0, centred);
    grid->AddSpacer(0);
    grid->Add(label(_("Primary DNS")), 0, centred);
    indented(m_dns1, 20);
    grid->Add(label(_("Secondary DNS")), 0, centred);
    indented(m_dns2, 20);
    // Two spacers make an empty row before the Next and Cancel row.
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    indented(m_next, 60);
    indented(m_cancel, 50);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(60);
    row->Add(grid);
    SetSizer(row);

    // The page starts on DHCP and dynamic DNS.
    m_dhcp->SetValue(true);
    m_dynamicDNS->SetValue(true);
}

void HPTInitNetworkDlg::SetDevice(const NAS* device)
{
    // Any running upload is stopped first, so a stale result cannot act on the record about to be
    // overwritten.
    StopWorker();
    if (device != nullptr) {
        // The record is allocated once and then assigned into, so later pages holding m_device
        // keep a valid address.
        if (!m_record)
            m_record = std::make_unique<NAS>();
        *m_record = *device;
    }
    // A null device leaves the old record allocated but takes the page's device away, so Next does
    // nothing.
    m_device = device != nullptr ? m_record.get() : nullptr;
    m_state = EDITING;
    m_next->Enable();
}

wxString HPTInitNetworkDlg::GetStatusText() const
{
    return m_status->GetLabel();
}

void HPTInitNetworkDlg::SetStatus(const wxString& text)
{
    m_status->SetLabel(text);
}

void HPTInitNetworkDlg::OnButtonNext(wxCommandEvent&)
{
    // Next is ignored while a request or upload is outstanding, and when validation fails.
    if (m_device == nullptr || m_state != EDITING || !ValidateSettings())
        return;
    // The address fields are copied into the request whichever radio buttons are chosen; the DHCP
    // and DNS flags are set in SendNetworkRequest.
    NAS request(*m_device);
    request.m_ip1 = m_ip->GetValue();
    request.m_mask1 = m_mask->GetValue();
    request.m_gateway1 = m_gateway->GetValue();
    request.m_dns1 = m_dns1->GetValue();
    request.m_dns2 = m_dns2->GetValue();
    request.SetTask("NetworkSetting");
    SendNetworkRequest(request, WAITING_NETWORK);
}

void HPTInitNetworkDlg::SendNetworkRequest(NAS& request, State waitingFor)
{
    request.m_dhcp = m_dhcp->GetValue() ? 1 : 0;
    request.m_dnsAuto = m_dynamicDNS->GetValue() ? 1 : 0;
    // When WarnIfContested reports a conflict, the request is not sent and the state is left
    // unchanged.
    if (WarnIfContested(this))
        return;
    // The page waits before the request leaves, so an answer that comes at once is heard.
    m_state = waitingFor;
    // An encoding failure goes through ShowConnectionFail, which returns the page to EDITING.
    if (OlderChain::Controller().SendConfigNetwork(request) != ENCODE_OK) {
        ShowConnectionFail();
        return;
    }
    SetStatus(_("Setting Network. Please wait..."));
    // Next stays disabled until a reply or a failure enables it again.
    m_next->Disable();
}

bool HPTInitNetworkDlg::ValidateSettings()
{
    struct Check
    {
        wxTextCtrl* field;
        wxString empty;
        wxString invalid;
    };
    std::vector<Check> checks;
    // With Static IP chosen, the three address fields are checked; otherwise, with Static DNS
    // chosen, only the primary DNS is. With DHCP and dynamic DNS, nothing is checked and
    // validation passes.
    if (m_staticIP->GetValue()) {
        checks = {{m_ip, _("Please enter IP address."), _("Incorrect IP address setting.")},
                  {m_mask, _("Please enter Subnet Mask."), _("Incorrect IP Subnet Mask setting.")},
                  {m_gateway, _("Please enter Gateway address."), _("Incorrect Gateway setting.")}};
    } else if (m_staticDNS->GetValue()) {
        checks = {{m_dns1, _("Please enter Primary DNS."), _("Incorrect Primary DNS setting.")}};
    }
    for (const Check& check : checks) {
        const wxString text = check.field->GetValue();
        // An empty field reports its "enter" message before any format check. A nonzero result
        // from CheckIPAddress reports the "incorrect" message. Only the first faulty field is
        // shown.
        const wxString fault = text.empty()                ? check.empty
                               : CheckIPAddress(text) != 0 ? check.invalid
                                                           : "";
        if (!fault.empty()) {
            ShowMessage(fault);
            return false;
        }
    }
    if (m_staticIP->GetValue()) {
        const uint32_t mask = InetAddr(m_mask->GetValue());
        if ((InetAddr(m_ip->GetValue()) & mask) != (InetAddr(m_gateway->GetValue()) & mask)) {
            ShowMessage(_("Incorrect Gateway setting."));
            return false;
        }
    }
    return true;
}

void HPTInitNetworkDlg::OnButtonCancel(wxCommandEvent&)
{
    // Cancel works in every state: it stops any upload, resets the page for the next visit and
    // returns the device to the list as uninitialised.
    StopWorker();
    m_state = EDITING;
    m_next->Enable();
    OlderChain::LeaveForDeviceList(m_device, NAS_UNINITIALIZED);
}

void HPTInitNetworkDlg::OnButtonCopy(wxCommandEvent&)
{
    // The fields are filled from the controller's active network card. A DNS address of 0 leaves
    // that field blank rather than showing it.
    const ActiveNICInfo& nic = OlderChain::Controller().GetActiveNIC();
    m_ip->SetValue(nic.GetIP());
    m_mask->SetValue(nic.GetMask());
    m_gateway->SetValue(nic.GetGateway());
    m_dns1->SetValue(nic.GetDNS1Addr() != 0 ? nic.GetDNS1() : wxString());
    m_dns2->SetValue(nic.GetDNS2Addr() != 0 ? nic.GetDNS2() : wxString());
}

void HPTInitNetworkDlg::OnRadioDHCP(wxCommandEvent&)
{
    // DHCP turns the address fields off and makes Dynamic DNS available again; the DNS choice
    // itself is left as it was.
    for (wxTextCtrl* field : {m_ip, m_mask, m_gateway})
        field->Disable();
    m_dhcp->SetValue(true);
    m_dynamicDNS->Enable();
}

void HPTInitNetworkDlg::OnRadioStaticIP(wxCommandEvent&)
{
    for (wxTextCtrl* field : {m_ip, m_mask, m_gateway})
        field->Enable();
    m_staticIP->SetValue(true);
    // A static address cannot go with dynamic DNS, so Dynamic DNS is disabled and Static DNS is
    // selected, with both DNS fields enabled.
    m_dynamicDNS->Disable();
    m_dns1->Enable();
    m_dns2->Enable();
    m_staticDNS->SetValue(true);
}

void HPTInitNetworkDlg::OnRadioDynamicDNS(wxCommandEvent&)
{
    m_dns1->Disable();
    m_dns2->Disable();
    m_dynamicDNS->SetValue(true);
}

void HPTInitNetworkDlg::OnRadioStaticDNS(wxCommandEvent&)
{
    m_dns1->Enable();
    m_dns2->Enable();
    m_staticDNS->SetValue(true);
}

wxString HPTInitNetworkDlg::AwaitedTask() const
{
    // EDITING and UPLOADING expect no reply, so the empty string is returned.
    switch (m_state) {
    case WAITING_NETWORK:
        return "NetworkSetting";
    case WAITING_TOOLPACK:
        return "ToolPackTransfer";
    default:
        return wxString();
    }
}

void HPTInitNetworkDlg::UploadToolpack(const NAS& reply)
{
    // Only the answer to "NetworkSetting" starts an upload; a duplicate or late reply is ignored.
    if (m_device == nullptr || m_state != WAITING_NETWORK)
        return;
    // The record takes the addresses the device reports, so the upload and the later pages use the
    // address it really has.
    m_device->m_ip1 = reply.m_ip1;
    m_device->m_mask1 = reply.m_mask1;
    m_device->m_gateway1 = reply.m_gateway1;

    // The upload runs on a worker so the window keeps answering; it reads only these copies.
    const wxString ip = reply.m_ip1;
    const wxString path = wxGetCwd() + wxFILE_SEP_PATH + TOOLPACK_PATH;
    m_state = UPLOADING;
    m_stopUpload.Clear();
    // Each upload gets a new number, and the worker carries it back with its result.
    const unsigned run = ++m_uploadRun;
    m_worker = std::make_unique<ThreadTransferFW>([this, ip, path, run] {
        const int result = DeviceFileUpload(ip, path, "", TOOLPACK_NAME).Run({}, &m_stopUpload);
        // CallAfter runs the handler later on the GUI thread; it is the worker's last step.
        CallAfter(&HPTInitNetworkDlg::OnToolpackUploaded, result, run);
    });
    // The state is already UPLOADING here; ShowConnectionFail puts it back to EDITING.
    if (m_worker->Run() != wxTHREAD_NO_ERROR) {
        wxLogError("Can't create/run thread!");
        m_worker.reset();
        ShowConnectionFail();
        return;
    }
    // The busy cursor lasts until the result arrives or StopWorker resets it.
    m_busy = std::make_unique<wxBusyCursor>();
}

void HPTInitNetworkDlg::OnToolpackUploaded(int result, unsigned run)
{
    if (run != m_uploadRun)
        return; // a stopped upload's late word
    m_busy.reset();
    // The worker's last act was to post this: joining it waits for nothing.
    if (m_worker) {
        m_worker->Wait();
        m_worker.reset();
    }
    if (m_state != UPLOADING || m_device == nullptr)
        return; // cancelled meanwhile
    // A good upload sends "ToolPackTransfer". A missing local file or a refused upload reports
    // that the tool pack was not found. Any other code is treated as a lost connection.
    switch (result) {
    case DeviceFileUpload::UPLOAD_OK: {
        NAS request(*m_device);
        request.SetTask("ToolPackTransfer");
        SendNetworkRequest(request, WAITING_TOOLPACK);
        break;
    }
    case DeviceFileUpload::UPLOAD_LOCAL_FILE:
    case DeviceFileUpload::UPLOAD_REFUSED:
        m_state = EDITING;
        SetStatus(_("Failed to find the toolpack."));
        m_next->Enable();
        break;
    default:
        ShowConnectionFail();
        break;
    }
}

void HPTInitNetworkDlg::StopWorker()
{
    // The counter is bumped even without a worker, so a result already queued by CallAfter is
    // dropped.
    ++m_uploadRun;
    m_busy.reset();
    if (!m_worker)
        return;
    // The stop signal is set before the wait, so the upload can end early and the join does not
    // last a whole transfer.
    m_stopUpload.Set();
    m_worker->Wait();
    m_worker.reset();
}

void HPTInitNetworkDlg::ShowFirmwarePage(bool initDisk)
{
    // Acts only on the answer to "ToolPackTransfer".
    if (m_device == nullptr || m_state != WAITING_TOOLPACK)
        return;
    m_state = EDITING;
    // The disk choice goes into the record before the firmware page gets it, because that page's
    // SetDevice reads m_initHDD to lock its disk box.
    m_device->m_initHDD = initDisk ? 1 : 0;
    if (auto* fwPath = OlderChain::Sibling<HPTFWPathDlg>(this, PAGE_FW_PATH))
        fwPath->SetDevice(m_device);
    OlderChain::Show(PAGE_FW_PATH, _("Firmware Path"));
    m_next->Enable();
    SetStatus("");
}

void HPTInitNetworkDlg::ShowConnectionFail()
{
    // Any state returns to EDITING, so the user can try Next again.
    m_state = EDITING;
    SetStatus(_("Connection fail. Please try again."));
    m_next->Enable();
}

wxWindow* HPTInitNetworkDlg::EnterButton() const
{
    return m_next;
}

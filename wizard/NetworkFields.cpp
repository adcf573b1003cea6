// The address radios and fields shared by the wizard's Ethernet page and the configuration page.
#include "NetworkFields.h"

#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "HDKPageBase.h"
#include "NAS.h"
#include "PageFont.h"
#include "PageRadio.h"
#include "WizardPages.h"

namespace {

// Rows below the DHCP radio; field labels end before the fields at x 205.
constexpr int STATIC_ROW = 20, IP_ROW = 37, MASK_ROW = 61, GATEWAY_ROW = 85;
// The DNS rows continue the same offsets from top as the address rows, so Create, MakeRadio and
// DrawLabels all place a row by adding it to top.
constexpr int DNS_AUTO_ROW = 119, DNS_MANUAL_ROW = 139, DNS1_ROW = 156, DNS2_ROW = 180;
constexpr int FIELD_LABEL_WIDTH = 155;
// Labels start at this x, two pixels below their row's top.
constexpr int LABEL_X = 45, LABEL_DROP = 2;

// Each entry is drawn by DrawLabels. MakeRadio also finds a radio's label by its row, so no two
// radio entries may share a row.
const struct
{
    // Marked with wxTRANSLATE and translated only when used, so it stays the untranslated catalog
    // key.
    const char* text;
    // Offset below the DHCP radio's top; 0 is the DHCP radio itself.
    int row;
    // Chooses the radio-text width in DrawLabels and makes the entry visible to MakeRadio's
    // lookup.
    bool radio;
} g_Labels[] = {
    {wxTRANSLATE("Get IP automatically from DHCP server - recommanded"), 0, true},
    {wxTRANSLATE("Assign IP manually"), STATIC_ROW, true},
    {wxTRANSLATE("IP Address:"), IP_ROW, false},
    {wxTRANSLATE("Subnet Mask:"), MASK_ROW, false},
    {wxTRANSLATE("Default Gateway:"), GATEWAY_ROW, false},
    {wxTRANSLATE("Use DNS server from DHCP server"), DNS_AUTO_ROW, true},
    {wxTRANSLATE("Assign DNS server manually"), DNS_MANUAL_ROW, true},
    {wxTRANSLATE("Primary DNS Server:"), DNS1_ROW, false},
    {wxTRANSLATE("Secondary DNS Server:"), DNS2_ROW, false},
};

// The radio on the row `row` below top, with its label from the table.
wxRadioButton* MakeRadio(wxWindow* page, int id, int top, int row, long style = 0)
{
    // Stays empty when no radio entry has this row. If several matched, the last one would win.
    wxString label;
    for (const auto& entry : g_Labels)
        if (entry.radio && entry.row == row)
            label = wxGetTranslation(entry.text);
    // The indicator sits at x 28 and its text at LABEL_X. For example, top 50 with DNS_AUTO_ROW
    // 119 puts the radio at y 169 and its text at y 171.
    return CreatePageRadio(page, id, wxPoint(28, top + row), label,
                           wxPoint(LABEL_X, top + row + LABEL_DROP), style);
}

wxTextCtrl* MakeField(wxWindow* page, int id, int y)
{
    // Every field is 176 by 21 at x 205, so a 155-wide label starting at x 45 ends at x 200, just
    // before the field.
    return new wxTextCtrl(page, id, "", wxPoint(205, y), wxSize(176, 21));
}

} // namespace

void NetworkFields::Create(wxWindow* page, int firstId, int top)
{
    m_top = top;
    // wxRB_GROUP on the DHCP radio and again on the DNS-auto radio makes two separate groups, so
    // choosing an address mode does not clear the DNS choice.
    m_dhcp = MakeRadio(page, firstId, top, 0, wxRB_GROUP);
    m_static = MakeRadio(page, firstId + 1, top, STATIC_ROW);
    m_ip = MakeField(page, firstId + 2, top + IP_ROW);
    m_mask = MakeField(page, firstId + 3, top + MASK_ROW);
    m_gateway = MakeField(page, firstId + 4, top + GATEWAY_ROW);
    m_dnsAuto = MakeRadio(page, firstId + 5, top, DNS_AUTO_ROW, wxRB_GROUP);
    m_dnsManual = MakeRadio(page, firstId + 6, top, DNS_MANUAL_ROW);
    m_dns1 = MakeField(page, firstId + 7, top + DNS1_ROW);
    m_dns2 = MakeField(page, firstId + 8, top + DNS2_ROW);
    // Set before SelectDHCP, which leaves the DNS radios' values alone, so the page starts on DHCP
    // with DNS from DHCP and the DNS fields disabled.
    m_dnsAuto->SetValue(true);
    SelectDHCP();
    EnableDNSFields(false);
}

void NetworkFields::EnableDNSFields(bool enable)
{
    m_dns1->Enable(enable);
    m_dns2->Enable(enable);
}

void NetworkFields::SelectDHCP()
{
    m_static->SetValue(false);
    m_dhcp->SetValue(true);
    // Disabled fields keep their text; Entries and Store still read it.
    for (wxTextCtrl* field : {m_ip, m_mask, m_gateway})
        field->Disable();
    // Only re-enables the DNS radios; which one is chosen and whether the DNS fields are enabled
    // stay as they were, for the caller to set.
    m_dnsAuto->Enable();
    m_dnsManual->Enable();
}

void NetworkFields::SelectStatic()
{
    m_static->SetValue(true);
    m_dhcp->SetValue(false);
    for (wxTextCtrl* field : {m_ip, m_mask, m_gateway})
        field->Enable();
    // Disabling the auto radio and choosing manual keeps a static address from pairing with DNS
    // taken from DHCP.
    m_dnsAuto->Disable();
    m_dnsManual->Enable();
    m_dnsManual->SetValue(true);
    EnableDNSFields(true);
}

void NetworkFields::Load(const NAS& record)
{
    // ChangeValue fills the fields without sending text events.
    m_ip->ChangeValue(record.GetIP1());
    m_mask->ChangeValue(record.GetMask1());
    m_gateway->ChangeValue(record.GetGateway1());
    m_dns1->ChangeValue(record.GetDNS1());
    m_dns2->ChangeValue(record.GetDNS2());
    // A static record returns early: SelectStatic forces manual DNS whatever the record's
    // m_dnsAuto holds.
    if (!record.m_dhcp) {
        SelectStatic();
        return;
    }
    SelectDHCP();
    // Any nonzero m_dnsAuto counts as automatic.
    const bool automatic = record.m_dnsAuto != 0;
    (automatic ? m_dnsAuto : m_dnsManual)->SetValue(true);
    EnableDNSFields(!automatic);
}

NetworkEntries NetworkFields::Entries() const
{
    NetworkEntries entries;
    entries.staticAddress = m_static->GetValue();
    entries.dnsManual = m_dnsManual->GetValue();
    entries.ip = m_ip->GetValue();
    entries.mask = m_mask->GetValue();
    entries.gateway = m_gateway->GetValue();
    entries.dns1 = m_dns1->GetValue();
    entries.dns2 = m_dns2->GetValue();
    return entries;
}

void NetworkFields::Store(NAS& record) const
{
    const NetworkEntries entries = Entries();
    record.m_ip1 = entries.ip;
    record.m_mask1 = entries.mask;
    record.m_gateway1 = entries.gateway;
    // The radios are stored as 1 or 0. The texts are written even under DHCP, so whatever the
    // disabled fields hold replaces the record's addresses.
    record.m_dhcp = m_dhcp->GetValue() ? 1 : 0;
    record.m_dnsAuto = m_dnsAuto->GetValue() ? 1 : 0;
    record.m_dns1 = entries.dns1;
    record.m_dns2 = entries.dns2;
}

bool NetworkFields::Validate(wxWindow* parent) const
{
    // ValidateNetwork returns an untranslated message, empty when the entries pass; it is
    // translated only when warned about.
    const wxString fault = ::ValidateNetwork(Entries());
    if (fault.empty())
        return true;
    ShowWarning(parent, wxGetTranslation(fault));
    return false;
}

void NetworkFields::DrawLabels(HDKPageBase& page, int radioTextWidth, int height) const
{
    const wxFont font = PageFont(10);
    // Radio texts get radioTextWidth, field labels FIELD_LABEL_WIDTH. The rectangle adds PAGE_TOP
    // to the same row offsets Create used.
    for (const auto& label : g_Labels)
        page.DrawTextInRect(wxGetTranslation(label.text),
                            wxRect(LABEL_X, m_top + label.row + PAGE_TOP + LABEL_DROP,
                                   label.radio ? radioTextWidth : FIELD_LABEL_WIDTH, height),
                            font, *wxBLACK);
}

// The DHCP/static and DNS radios with the five address fields, as the wizard's Ethernet page
// and the configuration page both lay them out.
#pragma once

#include "NetworkEntries.h"

class HDKPageBase;
class NAS;
class wxRadioButton;
class wxTextCtrl;
class wxWindow;

class NetworkFields
{
public:
    // Creates the controls on page, the DHCP radio at y top; the nine window ids run
    // from firstId in the order DHCP, static, IP, mask, gateway, DNS auto, DNS manual, DNS 1, DNS 2.
    // They start with DHCP and DNS from DHCP.
    void Create(wxWindow* page, int firstId, int top);

    void SelectDHCP();
    // A static address always goes with entered DNS servers.
    void SelectStatic();
    void EnableDNSFields(bool enable);

    // The record's address settings, without text events.
    void Load(const NAS& record);
    // The texts as they stand, also those of disabled fields, with the two radio choices.
    void Store(NAS& record) const;
    NetworkEntries Entries() const;
    // False, after a warning pop-up over parent, on the first fault of the entries.
    bool Validate(wxWindow* parent) const;

    // The radio texts and field labels beside the controls, while the page paints.
    void DrawLabels(HDKPageBase& page, int radioTextWidth, int height) const;

private:
    int m_top = 0;
    wxRadioButton* m_dhcp = nullptr;
    wxRadioButton* m_static = nullptr;
    wxTextCtrl* m_ip = nullptr;
    wxTextCtrl* m_mask = nullptr;
    wxTextCtrl* m_gateway = nullptr;
    wxRadioButton* m_dnsAuto = nullptr;
    wxRadioButton* m_dnsManual = nullptr;
    wxTextCtrl* m_dns1 = nullptr;
    wxTextCtrl* m_dns2 = nullptr;
};

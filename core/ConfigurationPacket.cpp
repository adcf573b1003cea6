// ConfigurationPacket: the configuration page's request.
#include "ConfigurationPacket.h"

#include "DevicePublicKey.h"
#include "NetworkBlocks.h"
#include "TextItemWriter.h"

ConfigurationPacket::ConfigurationPacket()
{
    AllocateWire();
    SetPcode();
}

void ConfigurationPacket::SetPcode()
{
    m_pcode = PCODE_CONFIGURATION;
}

int ConfigurationPacket::Encode(const MACBytes& adapterMac, const NAS& selected, const NAS& pending)
{
    // The key comes from the selected record, the device as currently known, not from pending. An
    // unusable key fails before any item is built.
    DevicePublicKey key;
    if (!key.Load(selected.GetKey()))
        return FailEncode(ENCODE_NO_KEY);

    TextItemWriter text;
    const wxString model = pending.GetModelID();
    // These two models get second-port items and no PPPoE items. Every other model gets the PPPoE
    // items, and its PPPoE password is encrypted even when PPPoE is off.
    if (model == "HDX-4401" || model == "QR-HUB4") {
        text.AddDecimalAddress("IP_2", pending.m_ip2);
        text.AddSplitMAC("MAC_2", pending.m_mac2);
        text.AddFlag("DHCP_2", pending.m_dhcp2);
        text.AddDecimalAddress("Mask_2", pending.m_mask2);
        text.AddDecimalAddress("Gateway_2", pending.m_gateway2);
        text.AddNumber("DeviceNum", pending.m_deviceNum);
        text.AddText("WebGUIPort", pending.m_webPort);
        text.AddNumber("DualPortMode", pending.m_dualPortMode);
    } else {
        std::string pppoePassword;
        // This failure returns ENCODE_ENCRYPT_FAILED, while the admin password below fails with
        // ENCODE_ADMIN_ENCRYPT_FAILED, so the caller can tell which password could not be
        // encrypted.
        if (!key.Encrypt(pending.m_pppoePassword, pppoePassword))
            return FailEncode(ENCODE_ENCRYPT_FAILED);
        text.AddFlag("PPPoE_Enable", pending.m_pppoeEnable);
        text.AddText("PPPoE_ID", pending.m_pppoeUser);
        text.AddWire("PPPoE_PW", pppoePassword);
    }
    // The three volume items always go out with empty values.
    text.AddText("VOL_FSTYPE", wxString());
    text.AddText("VOL_RAIDTYPE", wxString());
    text.AddText("VOL_DISK", wxString());
    std::string adminPassword;
    if (!key.Encrypt(pending.m_adminPassword, adminPassword))
        return FailEncode(ENCODE_ADMIN_ENCRYPT_FAILED);
    // The admin password is always sent encrypted, whatever the model.
    text.AddWire("PASS", adminPassword);
    if (!text.Ok())
        return FailEncode(ENCODE_BAD_VALUE);

    ByteWriter writer(m_wire.data(), MAX_SIZE);
    writer.Skip(HEADER_SIZE);
    writer.WriteMAC(pending.m_mac1);
    // The selected record's current IP1 follows the MAC, and the pending IP1 comes after the
    // hostname. The device thus gets both where it is now and where it is to be.
    writer.WriteAddress(selected.GetIP1Addr());
    // The fixed block runs: MAC, current IP, DHCP byte, hostname field, new IP, mask, gateway,
    // DNS-auto byte, DNS1, DNS2. Each flag is one byte, 0 or 1. The text items follow.
    writer.WriteU8(pending.m_dhcp ? 1 : 0);
    WriteHostnameField(writer, pending.m_hostname);
    writer.WriteAddress(pending.GetIP1Addr());
    writer.WriteAddress(pending.GetMask1Addr());
    writer.WriteAddress(pending.GetGateway1Addr());
    writer.WriteU8(pending.m_dnsAuto ? 1 : 0);
    writer.WriteAddress(pending.GetDNS1Addr());
    writer.WriteAddress(pending.GetDNS2Addr());
    writer.WriteBytes(text.Text().data(), text.Text().size());
    return FinishEncode(writer, adapterMac);
}

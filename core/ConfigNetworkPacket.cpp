// ConfigNetworkPacket: the wizard's and older install pages' network request.
#include "ConfigNetworkPacket.h"

#include "DevicePublicKey.h"
#include "NetworkBlocks.h"
#include "TextItemWriter.h"

ConfigNetworkPacket::ConfigNetworkPacket()
{
    AllocateWire();
    SetPcode();
}

void ConfigNetworkPacket::SetPcode()
{
    m_pcode = PCODE_CONFIG_NETWORK;
}

int ConfigNetworkPacket::Encode(const MACBytes& adapterMac, const NAS& record)
{
    TextItemWriter text;
    // PPPoE items are added only when PPPoE is on. The password is encrypted with the key held by
    // the record itself. A key that does not load, or an encryption that fails, ends the encode
    // before any item or wire byte is written.
    if (record.m_pppoeEnable) {
        DevicePublicKey key;
        if (!key.Load(record.GetKey()))
            return FailEncode(ENCODE_NO_KEY);
        std::string pppoePassword;
        if (!key.Encrypt(record.m_pppoePassword, pppoePassword))
            return FailEncode(ENCODE_ENCRYPT_FAILED);
        text.AddText("PPPoE_Enable", "1");
        text.AddText("PPPoE_ID", record.m_pppoeUser);
        text.AddWire("PPPoE_PW", pppoePassword);
    }
    text.AddText("DEV_ID", record.m_firmwareVersion);
    text.AddText("MOD_ID", record.m_modelID);
    text.AddText("URL", record.m_url);
    // m_task goes out as ERROR, and the reply's ERROR item is read back into m_task. That echoed
    // task is how replies are matched to the request, such as the wizard's "WizardNetworkSetting".
    text.AddText("ERROR", record.m_task);
    text.AddFlag("DDNS", record.m_dnsAuto);
    if (!text.Ok())
        return FailEncode(ENCODE_BAD_VALUE);

    ByteWriter writer(m_wire.data(), MAX_SIZE);
    writer.Skip(HEADER_SIZE);
    // Network block A sits between the header and the text items; the items follow it directly.
    WriteNetworkBlockA(writer, record);
    writer.WriteBytes(text.Text().data(), text.Text().size());
    return FinishEncode(writer, adapterMac);
}

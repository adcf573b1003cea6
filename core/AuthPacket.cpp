// AuthPacket: the login request.
#include "AuthPacket.h"

#include "TextItemWriter.h"

AuthPacket::AuthPacket()
{
    AllocateWire();
    SetPcode();
}

void AuthPacket::SetPcode()
{
    m_pcode = PCODE_AUTH;
}

int AuthPacket::Encode(const MACBytes& adapterMac, const NAS& target, const wxString& user,
                       const wxString& password, unsigned char shareRequest,
                       unsigned char ftpRequest)
{
    TextItemWriter text;
    text.AddText("USERNAME", user);
    text.AddText("PASSWORD", password);
    text.AddFlag("SHARE_REQ", shareRequest);
    text.AddFlag("FTP_REQ", ftpRequest);
    // An item the text writer could not take fails the whole request with ENCODE_BAD_VALUE, before
    // any byte of the wire is written.
    if (!text.Ok())
        return FailEncode(ENCODE_BAD_VALUE);

    ByteWriter writer(m_wire.data(), MAX_SIZE);
    // The header bytes are skipped here and left to be written later, once the length of the
    // packet is known.
    writer.Skip(HEADER_SIZE);
    // The writes are not checked one by one. A failed write leaves the writer failed for every
    // later write, and the writer goes to FinishEncode as it is.
    writer.WriteMAC(target.m_mac1);
    writer.WriteBytes(text.Text().data(), text.Text().size());
    return FinishEncode(writer, adapterMac);
}

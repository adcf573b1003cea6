/*
 * Maps each LoginGroup to its configuration path and reads or writes a login's user, password and
 * remember flag under it, plus the guest flag for the Mount group only. The password passes
 * through the stored-password encoding. ChooseImporterLoginGroup only tests which keys exist and
 * the Mount guest flag, without reading a whole login.
 */
#include "StoredLogin.h"

#include <wx/confbase.h>

#include "StoredPassword.h"

namespace {

wxString GroupPath(LoginGroup group)
{
    switch (group) {
    case LoginGroup::XFerry:
        return "/xFerry/";
    case LoginGroup::Mount:
        return "/Mount/";
    case LoginGroup::Web:
        // Web breaks out of the switch, so any value outside the three named ones also yields
        // "/Web/".
        break;
    }
    return "/Web/";
}

} // namespace

StoredLogin ReadStoredLogin(const wxConfigBase& config, LoginGroup group)
{
    const wxString path = GroupPath(group);
    StoredLogin login;
    wxString stored;
    config.Read(path + "Username", &login.user);
    config.Read(path + "Password", &stored);
    login.password = DecodeStoredPassword(stored);
    config.Read(path + "RememberMe", &login.remember, false);
    if (group == LoginGroup::Mount)
        config.Read(path + "Guest", &login.guest, false);
    return login;
}

void WriteStoredLogin(wxConfigBase& config, LoginGroup group, const StoredLogin& login)
{
    const wxString path = GroupPath(group);
    config.Write(path + "Username", login.user);
    config.Write(path + "Password", EncodeStoredPassword(login.password));
    config.Write(path + "RememberMe", login.remember);
    if (group == LoginGroup::Mount)
        config.Write(path + "Guest", login.guest);
}

LoginGroup ChooseImporterLoginGroup(const wxConfigBase& config)
{
    if (config.HasEntry("/xFerry/Username"))
        return LoginGroup::XFerry;
    bool guest = false;
    config.Read("/Mount/Guest", &guest, false);
    if (config.HasEntry("/Mount/Username") && !guest)
        return LoginGroup::Mount;
    return LoginGroup::Web;
}

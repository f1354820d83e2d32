#pragma once
#include <QString>

// The INI settings of the login and password dialogs, all in files beside
// the program. Hosts and numbers of the maker's web service are settings of
// the deployment, with neutral defaults.
namespace UsersSettings {

// QVMain.ini [SYSCONFIG] LASTUSER: list index of the operator who logged in
// last (0 when missing).
[[nodiscard]] int LastUser();
bool SetLastUser(int index);

// QVAdv.ini [SYSCONFIG] ADURL: the address behind the login picture (at most
// 256 characters); the product web site's home page by default.
[[nodiscard]] QString AdvertUrl();
// The product web site's guide page (F1 in the login dialog).
[[nodiscard]] QString GuideUrl();

// The web service's API for the password mail: QVMain.ini [Server] ApiHost
// and ApiPort (443), and [NETWORK] CaFile, a PEM file of the certificate
// authorities to trust instead of the system's (empty: the system's).
struct ApiEndpoint {
    QString host;
    int port = 443;
    QString caFile;
};
[[nodiscard]] ApiEndpoint MailApi();

// QVMain.ini [Server] QQMailDomain: the mail domain of a QQ number.
[[nodiscard]] QString QQMailDomain();
// QVMain.ini [Server] SupportQQ: the support QQ number (empty by default).
[[nodiscard]] QString SupportQQ();

// True for an absolute http or https address with a host: the only
// addresses from settings files that the dialogs hand to the browser.
[[nodiscard]] bool IsWebAddress(const QString& text);

}  // namespace UsersSettings

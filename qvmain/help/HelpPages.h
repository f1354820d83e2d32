#pragma once
#include <QString>

#include <functional>

class CQVMainServices;

// Opens an address of the help windows with the opener (the desktop's
// browser), but only a web page: topic and answer addresses come in
// network replies. True when it was handed to the opener.
bool OpenHelpPage(const std::function<int(const QString&)>& opener, const QString& url);

// The stored web-service account (name, and its password from the
// keyring); both empty when none is stored.
void StoredWebAccount(CQVMainServices* main, QString& name, QString& password);

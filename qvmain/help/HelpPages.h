#pragma once
#include <QString>

#include <functional>

// Opens an address of the help windows with the opener (the desktop's
// browser), but only a web page: topic and answer addresses come in
// network replies. True when it was handed to the opener.
bool OpenHelpPage(const std::function<int(const QString&)>& opener, const QString& url);

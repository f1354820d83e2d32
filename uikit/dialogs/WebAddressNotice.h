#pragma once
#include <QString>

// Where no browser can open a web page (no web engine, no desktop browser):
// a message box that names the address, and 确 定 copies it to the
// clipboard so that it can be opened elsewhere. The program installs it
// as CUtil's no-browser notice at start.
namespace WebAddressNotice {

[[nodiscard]] QString Text(const QString& url);
void Show(const QString& url);

}  // namespace WebAddressNotice

#pragma once

// The GSM modem method of the SMS window. Off: the method buttons stay
// hidden, no modem is looked for and every message goes by the web
// service. The window takes the switch as an argument so a test can build
// it on.
namespace SmsSwitch {
inline constexpr bool kModemMethod = false;
}  // namespace SmsSwitch

#pragma once
#include <QString>

// Whether the computer can reach the network, before a request is tried.
// The flags follow the connected-state flags the callers log: 2 a network
// interface is up, 4 a proxy is configured.
namespace NetConnection {
inline constexpr unsigned kFlagLan = 2;
inline constexpr unsigned kFlagProxy = 4;

struct State {
    bool connected = false;
    unsigned flags = 0;
};

// An interface other than loopback that is up and has an address counts as
// a connection; a proxy comes from the usual *_proxy environment variables.
[[nodiscard]] State Query();
// The address probed when no interface is up: key ProbeUrl of section
// NETWORK of QVMain.ini in the program folder; empty when not set.
[[nodiscard]] QString ProbeUrl();
// Opens a connection to the address's host and port (no request is sent).
[[nodiscard]] bool Probe(const QString& url, int timeoutMs);
// The offline test of the GET operations: false (and a log line) when no
// interface is up and the probe address cannot be reached either.
[[nodiscard]] bool IsOnline();
}  // namespace NetConnection

#pragma once
#include <QString>

// A self-signed certificate for 127.0.0.1 made with openssl, for the local
// HTTPS test servers; the client trusts it through a setting. false when
// openssl failed.
bool MakeTestCertificate(const QString& certFile, const QString& keyFile);

/*
 * Gives tests a ready WebDAV server and store to run a disk against. SetUp builds the store over
 * rootDir, hands it to the server as handler, then gives the store a pointer back to the server.
 * That pointer is set before a client can connect. Tests then log in and compare the disk's
 * results with the files under rootDir.
 */
#pragma once
#include "DavFileStore.h"
#include "DavTestServer.h"
#include "TempProgramFolder.h"
#include "WebDavDisk.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

inline const QString kAccount = QStringLiteral("shop@pan.test");
inline const QString kPassword = QStringLiteral("S3cret-口令-7781");

// A WebDAV file store in a temporary folder behind a plain server on
// 127.0.0.1, and a disk that talks to it.
class DavStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rootDir.isValid());
        store = std::make_unique<DavFileStore>(rootDir.path(), kAccount.toStdString(), kPassword.toStdString());
        server = std::make_unique<DavTestServer>([s = store.get()](const DavRequest& r, DavConnection& c) { (*s)(r, c); });
        store->setServer(server.get());
        ASSERT_TRUE(server->ok());
        options.connectTimeoutMs = 3000;
        options.lowSpeedTimeSec = 5;
    }

    [[nodiscard]] QString base() const { return QString::fromStdString(server->url("/dav/")); }
    [[nodiscard]] QString onDisk(const QString& relative) const { return rootDir.path() + QLatin1Char('/') + relative; }

    QString login(WebDavDisk& disk)
    {
        QString ticket;
        EXPECT_EQ(disk.Login(base(), kAccount, kPassword, ticket), CloudCode::Ok);
        return ticket;
    }

    TempProgramFolder folder;
    QTemporaryDir rootDir;
    QTemporaryDir localDir;
    WebDavOptions options;
    std::unique_ptr<DavFileStore> store;
    // Declared after store so that it is destroyed first: its destructor joins the threads that
    // still call into the store.
    std::unique_ptr<DavTestServer> server;
};

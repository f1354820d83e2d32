#pragma once
#include "BackgroundFixture.h"
#include "CTBDataSyncDlg.h"
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <string>

// A shop whose QVMain.ini points StoreProxyHost at a local plain-HTTP
// stand-in of the marketplace proxy, the main window's services without a
// window, and the hub page. Dialogs the hub runs go to runDialog (set by
// the test) instead of a modal loop; addresses the login opens are kept in
// opened.
class NetStoreFixture : public BackgroundFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The stand-in answers the path with the JSON text.
    void reply(const std::string& path, const std::string& body) { proxy.answer(path, body); }
    // Key and authorisation replies of a login that goes through.
    void answerLogin(const std::string& account = "acc1", const std::string& url = "http://127.0.0.1/auth");
    // Times the operation was recorded.
    [[nodiscard]] int uses(const QString& funNo);
    [[nodiscard]] QStringList titles() const;
    [[nodiscard]] QStringList texts() const;

    ServiceServer proxy{ServiceServer::Transport::Plain};
    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<CTBDataSyncDlg> hub;
    MsgBoxRecorder boxes;
    QStringList opened;
    std::function<void(QDialog&)> runDialog;
};

// Pictures of the updater for review: the offer with its notes, the
// download under way, the install question and a failed check.
//   upgrade_shots <folder>   (under Xvfb: xvfb-run -a upgrade_shots <dir>)
#include "ServiceServer.h"

#include <CMsgBoxDlg.h>
#include <CUpgradeDlg.h>
#include <IniFile.h>
#include <SkinStyle.h>
#include <UpgradeArgument.h>
#include <UpgradeMsgBox.h>
#include <UpgradeNames.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Prints and returns the outcome, so main can go on to the next picture and still report the
// failure at the end.
bool save(QWidget& w, const QString& folder, const char* name)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    const bool ok = w.grab().save(path);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        qWarning("usage: upgrade_shots <folder>");
        return 2;
    }
    QTemporaryDir home;
    // Set before the application and the dialogs exist, so whatever reads it later gets the
    // temporary folder.
    qputenv("QV_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    SkinStyle::Apply(app);
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    const QString folder = home.path() + QLatin1Char('/');

    ServiceServer server;
    if (!server.ok())
        return 1;
    const QString ini = folder + QStringLiteral("QVMain.ini");
    // The local server serves as download host, with its own certificate as the CA file.
    IniFile::writeString(ini, QStringLiteral("Server"), QStringLiteral("DownloadHost"), server.base());
    IniFile::writeString(ini, QStringLiteral("NETWORK"), QStringLiteral("CaFile"), server.certificate());
    QFile program(folder + QStringLiteral("QVMain"));
    if (!program.open(QIODevice::WriteOnly))
        return 1;
    program.write("\x01QVFILEVERSION:3.1.9.0\x01");
    program.close();

    const std::string archive(400000, 'a');
    // Taken over the same bytes the handler serves, so that the download can pass its hash check.
    const QString sha = QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromStdString(archive), QCryptographicHash::Sha256).toHex());
    const QString xml =
        QStringLiteral("<ver><new>3.1.10.0</new><link>%1/dl/setup.tgz</link><sha256>%2</sha256><description>"
                       "1. 进货单、销售单支持按颜色尺码录入；\n2. 库存报表增加按仓库汇总；\n3. 修正了打印快递单时"
                       "偶尔漏打寄件人电话的问题；\n4. 数据备份速度提高。</description></ver>")
            .arg(server.base(), sha);
    server.answer("/jhb/version2.0.xml", xml.toStdString());
    server.answer("/dl/setup.tgz", [archive](const httplib::Request&) {
        ServiceServer::Reply r;
        r.body = archive;
        // Slows the reply so the progress bar can be caught part way.
        r.slowMs = 40;
        return r;
    });

    bool ok = true;
    {
        // Gone before the next window: the stopped download's last report
        // goes with it.
        CUpgradeDlg dlg(folder, UpgradeArgument::Parse(server.base() + QStringLiteral("/jhb/version2.0.xml")));
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg))
            return 1;
        dlg.CheckUpdate();
        QTest::qWait(100);
        ok = save(dlg, out, "upgrade-offer.png");
        dlg.OnButtonStart();
        // At most 200 rounds of 20 ms, about four seconds, for the bar to reach 40; the picture is
        // taken either way.
        for (int i = 0; i < 200 && dlg.ProgressBar()->value() < 40; ++i)
            QTest::qWait(20);
        // save() stands before the && so that an earlier failure does not skip the picture.
        ok = save(dlg, out, "upgrade-download.png") && ok;

        // Set before the box opens, because the call below returns only when the box is closed:
        // the timer fires inside the box's own event loop, takes the picture and rejects the box.
        QTimer::singleShot(300, [&] {
            if (auto* box = qobject_cast<CMsgBoxDlg*>(QApplication::activeModalWidget())) {
                ok = save(*box, out, "upgrade-install-question.png") && ok;
                box->reject();
            }
        });
        (void)UpgradeMsgBox(QString(), UpgradeNames::kInstallQuestion, 0, 1);
        dlg.reject();
    }

    // No description at the address: the check fails.
    server.answer("/jhb/missing.xml", std::string("gone"), 404);
    CUpgradeDlg failed(folder, UpgradeArgument::Parse(server.base() + QStringLiteral("/jhb/missing.xml")));
    failed.show();
    if (!QTest::qWaitForWindowExposed(&failed))
        return 1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<CMsgBoxDlg*>(QApplication::activeModalWidget())) {
            // Stopped first: the wait below runs the event loop, where another tick would enter
            // this handler again.
            poll.stop();
            QTest::qWait(100);
            ok = save(*box, out, "upgrade-failed-check.png") && ok;
            box->reject();
        }
    });
    poll.start(50);
    failed.CheckUpdate();
    failed.reject();
    return ok ? 0 : 1;
}

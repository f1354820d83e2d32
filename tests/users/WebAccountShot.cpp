// Pictures of the web-service account dialog for review:
//   webaccount_shots <folder>
// Both forms on a fresh shop in a temporary program folder, the new-member
// form with its hints after the field checks (no request is sent: the
// checks shown are those decided without the service).
#include "CWebAccountDlg.h"
#include "SchemaCreator.h"
#include "TestMainServices.h"
#include "WebAccountRefusedFields.h"

#include <CSkinEdit.h>
#include <SkinStyle.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool save(QWidget* w, const QString& folder, const char* name)
{
    QTest::qWait(150);
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    const bool ok = w->grab().save(path);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SkinStyle::Apply(app);
    if (argc < 2) {
        qWarning("usage: webaccount_shots <folder>");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir dir;
    qputenv("QV_HOME", dir.path().toLocal8Bit());
    TestMainServices main;
    main.m_db.open(dir.filePath(QStringLiteral("data.db")));
    main.m_dbCfg.open(dir.filePath(QStringLiteral("syscfg")));
    SchemaCreator creator(main.m_db, main.m_dbCfg, dir.path() + QLatin1Char('/'));
    if (!creator.CreateTable())
        return 1;

    bool ok = true;
    {
        CWebAccountDlg dlg(&main);
        dlg.m_nMode = 1;
        dlg.show();
        QTest::qWait(50);
        FillRefusedNewMember(dlg);
        ok &= save(&dlg, out, "webaccount_new.png");
    }
    {
        CWebAccountDlg dlg(&main);
        dlg.m_nMode = 2;
        dlg.show();
        QTest::qWait(50);
        dlg.findChild<CSkinEdit*>(QStringLiteral("signAccount"))->setText(QStringLiteral("zhang01"));
        ok &= save(&dlg, out, "webaccount_existing.png");
    }
    return ok ? 0 : 1;
}

// Pictures of the waybill program for review: its main window, a message
// box and the template editor in edit mode.
//   waybiller_shots <folder>   (under Xvfb: xvfb-run -a waybiller_shots <dir>)
#include <CDBAdapter.h>
#include <CMsgBoxDlg.h>
#include <CWaybillTemplateDlg.h>
#include <CWaybillerDlg.h>
#include <SkinStyle.h>
#include <WaybillMsgBox.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

int main(int argc, char** argv)
{
    if (argc < 2) {
        qWarning("usage: waybiller_shots <folder>");
        return 2;
    }
    QTemporaryDir home;
    qputenv("QV_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    SkinStyle::Apply(app);
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    bool ok = true;
    {
        CWaybillerDlg dlg(QStringLiteral("QVWaybiller!"));
        dlg.resize(640, 400);
        if (!dlg.Start())
            return 1;
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg))
            return 1;
        QTest::qWait(100);
        ok = dlg.grab().save(out + QStringLiteral("/waybiller-main.png"));
        QTimer::singleShot(300, [&] {
            if (auto* box = qobject_cast<CMsgBoxDlg*>(QApplication::activeModalWidget())) {
                ok = box->grab().save(out + QStringLiteral("/waybiller-msgbox.png")) && ok;
                box->reject();
            }
        });
        (void)ShowMsgBox(QStringLiteral("当前没有需要打印的快递单!"), 64, 0);
    }
    {
        // The shipped courier templates of the build, in the program folder.
        const QDir from(QStringLiteral(QV_PROGRAM_FOLDER "/BackupNoteFiles"));
        QDir().mkpath(home.filePath(QStringLiteral("BackupNoteFiles")));
        for (const QString& name : from.entryList({QStringLiteral("*Bill.ndf")}, QDir::Files))
            QFile::copy(from.filePath(name), home.filePath(QStringLiteral("BackupNoteFiles/") + name));
        CDBAdapter::GetInstance().OpenDB();
        CDBAdapter::GetInstance().CreatTable();
        CWaybillTemplateDlg editor(CDBAdapter::GetInstance());
        editor.SetCourier(QStringLiteral("EMS"), CWaybillTemplateDlg::kEdit);
        QTimer::singleShot(500, [&] {
            ok = editor.Designer().grab().save(out + QStringLiteral("/waybiller-template-editor.png")) && ok;
            QMetaObject::invokeMethod(&editor.Designer(), "reject");
        });
        editor.DoModal();
        CDBAdapter::GetInstance().CloseDB();
        CDBAdapter::ReleaseInstance();
    }
    return ok ? 0 : 1;
}

// Pictures of the waybill program for review: its main window and a
// message box.
//   waybiller_shots <folder>   (under Xvfb: xvfb-run -a waybiller_shots <dir>)
#include <CMsgBoxDlg.h>
#include <CWaybillerDlg.h>
#include <SkinStyle.h>
#include <WaybillMsgBox.h>

#include <QApplication>
#include <QDir>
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
    return ok ? 0 : 1;
}

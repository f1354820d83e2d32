// Pictures of the waybill program for review: its main window, a message
// box, the list with imported waybills (also at its least size), the
// waybill form and the template editor in edit mode.
//   waybiller_shots <folder>   (under Xvfb: xvfb-run -a waybiller_shots <dir>)
#include "WaybillTestFolder.h"

#include <CDBAdapter.h>
#include <CGrapChexBox.h>
#include <CMsgBoxDlg.h>
#include <CWaybillEditDlg.h>
#include <CWaybillListDlg.h>
#include <CWaybillTemplateDlg.h>
#include <CWaybillerDlg.h>
#include <SkinStyle.h>
#include <WaybillListModel.h>
#include <WaybillMsgBox.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A job of the main program as it arrives, then the list and the form of
// its first waybill.
bool ShootListAndForm(CWaybillerDlg& dlg, const QString& out)
{
    QString items;
    // The columns are receiver, mobile, district, street and courier. 刘洋 has neither district nor
    // courier, which puts a row with gaps into the list.
    const char* const people[][5] = {
        {"张伟", "13800001111", "福田区", "深南大道1001号", "顺丰速运"},
        {"王芳", "13900002222", "南山区", "科技园南区8栋", "顺丰速运"},
        {"李娜", "13700003333", "朝阳区", "建国路88号", "EMS"},
        {"刘洋", "13600004444", "", "莞城区东纵路12号", ""},
        {"陈静", "13500005555", "南山区", "海岸城3楼", "圆通速递"},
    };
    for (const auto& p : people) {
        // The district decides the rest of the address: 朝阳区 gives 北京 and 北京市, an empty one gives
        // 广东省 and 东莞市, and others give 广东省 and 深圳市. These places have to exist in the area.db
        // written at the start.
        const bool beijing = QString::fromUtf8(p[2]) == QStringLiteral("朝阳区");
        const bool dongguan = QString::fromUtf8(p[2]).isEmpty();
        if (!items.isEmpty())
            items += QLatin1Char(',');
        // The texts go into the JSON unescaped, so none may hold a quote or a backslash. All eight
        // are filled in by one arg() call, which does not search inserted text for further place
        // markers.
        items += QStringLiteral(R"({"SellerName":"钧衡小店","SellerPhone":"0755-86001234","SellerMobile":"13812345678",)"
                                R"("FromState":"广东省","FromCity":"深圳市","FromDistrict":"南山区",)"
                                R"("SellerAddr":"高新南一道6号","SellerPostCode":"518057","SellerCompany":"钧衡商贸有限公司",)"
                                R"("BuyerName":"%1","BuyerMobile":"%2","ToState":"%3","ToCity":"%4","ToDistrict":"%5",)"
                                R"("BuyerAddr":"%6","BuyerPostCode":"%7","GdsCompany":"%8"})")
                     .arg(QString::fromUtf8(p[0]), QString::fromUtf8(p[1]),
                          beijing ? QStringLiteral("北京") : QStringLiteral("广东省"),
                          beijing ? QStringLiteral("北京市") : (dongguan ? QStringLiteral("东莞市") : QStringLiteral("深圳市")),
                          QString::fromUtf8(p[2]), QString::fromUtf8(p[3]),
                          beijing ? QStringLiteral("100020") : QStringLiteral("518000"), QString::fromUtf8(p[4]));
    }
    CDBAdapter& store = CDBAdapter::GetInstance();
    if (store.ParseJsonData2DB(QStringLiteral(R"({"Jsondata":{"Items":[%1]}})").arg(items)) != 0)
        return false;
    // Marks one bill as printed after the import, so that the list holds both kinds.
    store.Db().execDML(QStringLiteral("UPDATE ExpressBill SET IsPrint = 1 WHERE BuyerName = '陈静';"));
    dlg.resize(960, 560);
    CWaybillListDlg* list = dlg.List();
    list->ShowAllBox()->click();
    // The bills were written straight to the store, so the list has to load them before the
    // picture is taken.
    list->RefreshList(true);
    QTest::qWait(400);
    bool ok = dlg.grab().save(out + QStringLiteral("/waybiller-list.png"));
    // At its least size the bottom row still stands apart.
    dlg.resize(dlg.minimumSize());
    QTest::qWait(200);
    // The picture is saved before ok is looked at; the other way round, one failed file would keep
    // the later ones from being written.
    ok = dlg.grab().save(out + QStringLiteral("/waybiller-list-narrowest.png")) && ok;
    dlg.resize(960, 560);

    CWaybillEditDlg form(&dlg);
    form.Prepare(list->Model()->Row(0).id, QStringLiteral("快递单打印－修改"));
    form.show();
    // Grabbing waits until the form is really on screen; if that takes too long, the function
    // gives up.
    if (!QTest::qWaitForWindowExposed(&form))
        return false;
    QTest::qWait(200);
    ok = form.grab().save(out + QStringLiteral("/waybiller-edit.png")) && ok;
    form.close();
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        qWarning("usage: waybiller_shots <folder>");
        // A wrong call ends with 2, while a failed start or picture ends with 1.
        return 2;
    }
    QTemporaryDir home;
    // The folder and its area.db have to be in place before the main window starts and the store
    // is first opened.
    qputenv("QV_HOME", home.path().toLocal8Bit());
    WriteTestAreas(home.path());
    QApplication app(argc, argv);
    SkinStyle::Apply(app);
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    bool ok = true;
    {
        CWaybillerDlg dlg(QStringLiteral("QVWaybiller!"));
        dlg.resize(900, 520);
        if (!dlg.Start())
            return 1;
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg))
            return 1;
        QTest::qWait(100);
        ok = dlg.grab().save(out + QStringLiteral("/waybiller-main.png"));
        // The timer is set first because the box below blocks until it is closed. It fires inside
        // the box's own event loop, takes the picture and rejects the box, which lets main() go
        // on.
        QTimer::singleShot(300, [&] {
            if (auto* box = qobject_cast<CMsgBoxDlg*>(QApplication::activeModalWidget())) {
                ok = box->grab().save(out + QStringLiteral("/waybiller-msgbox.png")) && ok;
                box->reject();
            }
        });
        (void)ShowMsgBox(QStringLiteral("当前没有需要打印的快递单!"), 64, 0);
        ok = ShootListAndForm(dlg, out) && ok;
    }
    {
        // The shipped courier templates of the build, in the program folder.
        CopyCourierTemplates(home.path());
        // The editor is used without the main window, whose block has ended, so the store is
        // opened here and closed after the picture.
        CDBAdapter::GetInstance().OpenDB();
        CDBAdapter::GetInstance().CreatTable();
        CWaybillTemplateDlg editor(CDBAdapter::GetInstance());
        editor.SetCourier(QStringLiteral("EMS"), CWaybillTemplateDlg::kEdit);
        // The same pattern as with the message box: DoModal() returns only because this timer, set
        // beforehand, rejects the designer once it has been grabbed.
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

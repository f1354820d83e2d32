// The windows of the two programs beside the main one: the waybill
// program's list, form and template editor, and the updater with its offer,
// its up-to-date answer and its failed check.
#include "LayoutCase.h"

#include "ServiceServer.h"
#include "WaybillTestFolder.h"

#include <CDBAdapter.h>
#include <CGrapChexBox.h>
#include <CMsgBoxDlg.h>
#include <CPrintTemplateDlg.h>
#include <CUpgradeDlg.h>
#include <CWaybillEditDlg.h>
#include <CWaybillListDlg.h>
#include <CWaybillTemplateDlg.h>
#include <CWaybillerDlg.h>
#include <IniFile.h>
#include <SkinMsgBox.h>
#include <UpgradeArgument.h>
#include <UpgradeNames.h>
#include <WaybillListModel.h>

#include <QApplication>
#include <QFile>
#include <QTimer>

namespace {

// Two jobs of the main program, one of them with a long address.
const char kWaybillJob[] =
    R"({"Jsondata":{"Items":[)"
    R"({"SellerName":"钧衡小店","SellerPhone":"0755-86001234","SellerMobile":"13812345678","FromState":"广东省",)"
    R"("FromCity":"深圳市","FromDistrict":"南山区","SellerAddr":"高新南一道6号创维大厦A座十二楼1203室",)"
    R"("SellerPostCode":"518057","SellerCompany":"钧衡商贸有限公司","BuyerName":"张伟","BuyerMobile":"13800001111",)"
    R"("ToState":"广东省","ToCity":"深圳市","ToDistrict":"福田区","BuyerAddr":"深南大道1001号",)"
    R"("BuyerPostCode":"518000","GdsCompany":"顺丰速运"},)"
    R"({"SellerName":"钧衡小店","SellerMobile":"13812345678","FromState":"广东省","FromCity":"深圳市",)"
    R"("FromDistrict":"南山区","SellerAddr":"高新南一道6号","BuyerName":"李娜","BuyerMobile":"13700003333",)"
    R"("ToState":"北京","ToCity":"北京市","ToDistrict":"朝阳区","BuyerAddr":"建国路88号","GdsCompany":"EMS"}]}})";

// The waybill store of the case's program folder, closed at the end.
class WaybillStore {
public:
    // Only lays out the files; opening the database is left to the case, through the dialog's
    // Start or OpenDB.
    explicit WaybillStore(const QString& folder)
    {
        CopyCourierTemplates(folder);
        WriteTestAreas(folder);
    }
    // The adapter is one instance for the whole process. Closing and releasing it here, also when
    // an ASSERT returns early, keeps a case from handing its open database to the next.
    ~WaybillStore()
    {
        CDBAdapter::GetInstance().CloseDB();
        CDBAdapter::ReleaseInstance();
    }
    // A copy would close and release the shared adapter a second time.
    WaybillStore(const WaybillStore&) = delete;
    WaybillStore& operator=(const WaybillStore&) = delete;
};

// The store is declared first, so the dialogs below are gone before its destructor closes the
// database under them.
void Waybiller(LayoutTableCase& t)
{
    const WaybillStore store(t.Folder());
    CWaybillerDlg dlg(QStringLiteral("QVWaybiller!"));
    ASSERT_TRUE(dlg.Start());
    // The jobs go straight into the database behind the list's back, so the list is refreshed by
    // hand below. This needs Start to have run first; 0 means the jobs were taken.
    ASSERT_EQ(CDBAdapter::GetInstance().ParseJsonData2DB(QString::fromUtf8(kWaybillJob)), 0);
    CWaybillListDlg* list = dlg.List();
    list->ShowAllBox()->click();
    list->RefreshList(true);
    t.ExpectFits(dlg, QStringLiteral("waybiller: list"), QSize(900, 520));
    t.ExpectFitsAfter(dlg, QStringLiteral("waybiller: list at its least"), [&] {
        // The timer's handler is called directly after the shrink, so the walk doesn't have to
        // wait for the next tick.
        dlg.resize(dlg.minimumSize());
        list->OnTimer();
    });
    // Guards Row(0) below, which needs at least one waybill.
    ASSERT_GT(list->Model()->rowCount(), 0);

    CWaybillEditDlg form(&dlg);
    form.Prepare(list->Model()->Row(0).id, QStringLiteral("快递单打印－修改"));
    t.ExpectFits(form, QStringLiteral("waybiller: edit"));
    form.close();
    CWaybillEditDlg blank(&dlg);
    // The id "0" stands for a waybill that isn't stored yet, so the form opens for a new entry.
    blank.Prepare(QStringLiteral("0"), QStringLiteral("快递单打印－新增"));
    t.ExpectFits(blank, QStringLiteral("waybiller: new"));
    blank.close();
}

void WaybillTemplateEditor(LayoutTableCase& t)
{
    const WaybillStore store(t.Folder());
    // No CWaybillerDlg is started in this case, so the database is opened and its tables are made
    // here.
    CDBAdapter::GetInstance().OpenDB();
    CDBAdapter::GetInstance().CreatTable();
    CWaybillTemplateDlg editor(CDBAdapter::GetInstance());
    editor.SetCourier(QStringLiteral("EMS"), CWaybillTemplateDlg::kEdit);
    bool walked = false;
    // DoModal doesn't return until the designer closes, so the walk is queued beforehand and runs
    // inside the modal loop.
    QTimer::singleShot(0, [&] {
        t.ExpectFits(editor.Designer(), QStringLiteral("waybiller: template editor"));
        walked = true;
        // Queued, so the designer closes only after this function has returned to the event loop;
        // that lets DoModal return.
        QMetaObject::invokeMethod(&editor.Designer(), "reject", Qt::QueuedConnection);
    });
    editor.DoModal();
    // Without this the case would pass even if the walk had never run.
    EXPECT_TRUE(walked);
}

// A program folder with the main program's version and the stand-in
// download server of the updater.
class UpdaterFolder {
public:
    // Points the updater at the local server, with that server's certificate as the CA file, and
    // writes a small program file whose version marker reads 3.1.9.0.
    explicit UpdaterFolder(const QString& folder) : m_folder(folder)
    {
        const QString ini = folder + QStringLiteral("QVMain.ini");
        IniFile::writeString(ini, QStringLiteral("Server"), QStringLiteral("DownloadHost"), server.base());
        IniFile::writeString(ini, QStringLiteral("NETWORK"), QStringLiteral("CaFile"), server.certificate());
        QFile program(folder + QStringLiteral("QVMain"));
        if (program.open(QIODevice::WriteOnly))
            program.write("\x01QVFILEVERSION:3.1.9.0\x01");
    }
    // The version the server describes; empty: the description is missing.
    CUpgradeDlg* Dialog(const QString& version)
    {
        // The digest is 64 times the letter a, which has the length of a SHA-256 in hex but
        // belongs to no real package. The case only checks for an update and downloads none.
        if (!version.isEmpty())
            server.answer(kDescription,
                          QStringLiteral("<ver><new>%1</new><link>%2/dl/setup.tgz</link><sha256>%3</sha256>"
                                         "<description>1. 进货单、销售单支持按颜色尺码录入；\n2. 库存报表增加按仓库汇总；"
                                         "\n3. 修正了打印快递单时偶尔漏打寄件人电话的问题；\n4. 数据备份速度提高。"
                                         "</description></ver>")
                              .arg(version, server.base(), QString(64, QLatin1Char('a')))
                              .toStdString());
        else
            server.answer(kDescription, std::string("gone"), 404);
        // Built after the answer is set. A second call destroys the dialog returned by the first,
        // so that pointer must not be kept.
        m_dlg = std::make_unique<CUpgradeDlg>(
            m_folder, UpgradeArgument::Parse(server.base() + QString::fromLatin1(kDescription)));
        return m_dlg.get();
    }

    // Declared before m_dlg, so the dialog is destroyed while the server still stands.
    ServiceServer server;

private:
    static constexpr char kDescription[] = "/jhb/version2.0.xml";
    QString m_folder;
    std::unique_ptr<CUpgradeDlg> m_dlg;
};

void Updater(LayoutTableCase& t)
{
    // The installed version is 3.1.9.0. The first round offers a newer one, since 10 is greater
    // than 9 although "10" sorts before "9" as text; the second describes the same version.
    for (const QString& version : {QStringLiteral("3.1.10.0"), QStringLiteral("3.1.9.0")}) {
        // Made anew in each round, so the settings file is rewritten with the address of that
        // round's server.
        UpdaterFolder folder(t.Folder());
        ASSERT_TRUE(folder.server.ok());
        CUpgradeDlg* dlg = folder.Dialog(version);
        t.ExpectFits(*dlg, QStringLiteral("updater: before the check"));
        t.ExpectFitsAfter(*dlg, QStringLiteral("updater: checked for ") + version, [&] { dlg->CheckUpdate(); });
    }
}

// The failed check tells in the updater's own message box; its text keeps
// the box's margin on either side.
void UpdaterError(LayoutTableCase& t)
{
    UpdaterFolder folder(t.Folder());
    ASSERT_TRUE(folder.server.ok());
    CUpgradeDlg* dlg = folder.Dialog(QString());
    t.ExpectFits(*dlg, QStringLiteral("updater: before the check"));
    // With no responder installed the real box appears instead of being answered by the recorder,
    // which is kept to be put back.
    IMsgBoxResponder* const recorder = MsgBoxResponder::Install(nullptr);
    bool walked = false;
    // The check's request may run events of its own before the box shows.
    QTimer poll;
    // CheckUpdate blocks while the box is open, so the box has to be examined from a timer. Ticks
    // that find no message box do nothing and wait for the next.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<CMsgBoxDlg*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped first, because ExpectFits runs events and another tick would start a second walk
        // of the same box.
        poll.stop();
        t.ExpectFits(*box, QStringLiteral("updater: failed check"));
        EXPECT_EQ(box->Text(), UpgradeNames::kNoServer);
        // With a box 300 wide and text ending at 280, room is 20.
        const qreal room = box->width() - box->TextBounds().right();
        EXPECT_GE(room, CMsgBoxDlg::kTextMargin) << "the text ends " << room << " px from the box's right edge";
        walked = true;
        // Ends the modal loop, so that CheckUpdate can return.
        box->reject();
    });
    poll.start(20);
    dlg->CheckUpdate();
    MsgBoxResponder::Install(recorder);
    EXPECT_TRUE(walked);
    // The step is empty because the check has already run; this only settles the window and walks
    // it again.
    t.ExpectFitsAfter(*dlg, QStringLiteral("updater: after the failed check"), [] {});
}

}  // namespace

void RegisterProgramLayoutCases()
{
    RegisterLayoutCase("WaybillerListAndForms", __FILE__, __LINE__, Waybiller);
    RegisterLayoutCase("WaybillTemplateEditor", __FILE__, __LINE__, WaybillTemplateEditor);
    RegisterLayoutCase("UpdaterWindow", __FILE__, __LINE__, Updater);
    RegisterLayoutCase("UpdaterFailedCheck", __FILE__, __LINE__, UpdaterError);
}

// The dialogs that the home tiles and the system menu open, each tab of
// them; fixed-size dialogs at their own size.
#include "LayoutCase.h"

#include <CAboutDlg.h>
#include <CActiveNoteDlg.h>
#include <CAskQuestionDlg.h>
#include <CChangePswDlg.h>
#include <CDataBackupDlg.h>
#include <CKuaipanBackupDlg.h>
#include <CMarluneSkinTab.h>
#include <CPrintTemplateDlg.h>
#include <CRenameUserDlg.h>
#include <CSkinEdit.h>
#include <CSysSettingDlg.h>
#include <CSysWelcomDlg.h>
#include <CUserLoginDlg.h>
#include <ICloudDisk.h>
#include <MainPrintBinding.h>
#include <MainPrintTemplateHost.h>

#include <QAbstractButton>
#include <QDateTime>

namespace {

// A cloud disk that is never reached: the dialog shows its login form.
class NoCloudDisk : public ICloudDisk {
public:
    // Fails at once with a network code and leaves the output arguments as they were, so no
    // connection is tried.
    std::uint32_t Login(const QString&, const QString&, const QString&, QString&, QString*) override
    {
        return CloudCode::Network;
    }
    void Logout(const QString&) override {}
    std::uint32_t NewFolder(const QString&, const QString&, const QString&, QString&) override { return CloudCode::Network; }
    // The list isn't touched, so a caller sees the entries it passed in.
    std::uint32_t EnumFiles(const QString&, const QString&, QList<CloudFileEntry>&) override { return CloudCode::Network; }
    std::uint32_t Upload(const QString&, const QString&, const QString&, const QString&, QString&, CloudProgress&) override
    {
        return CloudCode::Network;
    }
    std::uint32_t Download(const QString&, const QString&, const QString&, CloudProgress&) override
    {
        return CloudCode::Network;
    }
};

// The first walk sees the tab the dialog opens on, the second the one at index 1. The tab control
// is found by its object name and used unchecked, so it has to stay "tabs".
void Settings(LayoutTableCase& t)
{
    CSysSettingDlg dlg(&t.Main());
    t.ExpectFits(dlg, QStringLiteral("settings: shop"));
    t.ExpectFitsAfter(dlg, QStringLiteral("settings: system"),
                      [&] { dlg.findChild<CMarluneSkinTab*>(QStringLiteral("tabs"))->SetCurSel(1); });
}

void Backup(LayoutTableCase& t)
{
    CDataBackupDlg dlg(&t.Main());
    t.ExpectFits(dlg, QStringLiteral("backup: backup"));
    t.ExpectFitsAfter(dlg, QStringLiteral("backup: chosen file"), [&] {
        // The folder chooser and the clock are replaced before the browse handler is called: no
        // folder dialog opens and waits for an operator, and the time is the same on every run.
        dlg.m_chooseFolder = [] { return QStringLiteral("/home/shop/备份"); };
        dlg.m_clock = [] { return QDateTime(QDate(2026, 12, 27), QTime(9, 30)); };
        dlg.OnButtonBrowseFolder();
    });
    // Runs on the same dialog, so the folder chosen in the step before is still set when the
    // restore tab opens.
    t.ExpectFitsAfter(dlg, QStringLiteral("backup: restore"),
                      [&] { dlg.findChild<QAbstractButton*>(QStringLiteral("tabRestore"))->click(); });
}


}  // namespace

void RegisterDialogLayoutCases()
{
    RegisterLayoutCase("SettingsDialog", __FILE__, __LINE__, Settings);
    RegisterLayoutCase("BackupDialog", __FILE__, __LINE__, Backup);
    RegisterLayoutCase("AboutBox", __FILE__, __LINE__, [](LayoutTableCase& t) {
        CAboutDlg dlg;
        // Given by hand so that the text has the same width on every run.
        dlg.m_programVersion = QStringLiteral("3.1.9.0");
        t.ExpectFits(dlg, QStringLiteral("about"));
    });
    // 切换用户 starts the program again at its login.
    RegisterLayoutCase("LoginDialog", __FILE__, __LINE__, [](LayoutTableCase& t) {
        CUserLoginDlg dlg(&t.Main());
        // The opener only returns 1, so a link used in the dialog starts no browser.
        dlg.SetUrlOpener([](const QString&) { return 1; });
        // The allow-list's entry for the frame picture is bound to this name by "^login$". Under
        // another name the overlap with the two captions would be reported as a fault.
        t.ExpectFits(dlg, QStringLiteral("login"));
    });
    RegisterLayoutCase("RenameUserDialog", __FILE__, __LINE__, [](LayoutTableCase& t) {
        CRenameUserDlg dlg(&t.Main());
        // Filled before the dialog is shown, with the user that SetUp logged in.
        dlg.m_strName = t.Main().m_strUserName;
        t.ExpectFits(dlg, QStringLiteral("rename user"));
    });
    RegisterLayoutCase("ChangePasswordDialog", __FILE__, __LINE__, [](LayoutTableCase& t) {
        CChangePswDlg dlg(&t.Main());
        t.ExpectFits(dlg, QStringLiteral("change password"));
    });
    RegisterLayoutCase("AskQuestionDialog", __FILE__, __LINE__, [](LayoutTableCase& t) {
        CAskQuestionDlg dlg(&t.Main());
        t.ExpectFits(dlg, QStringLiteral("ask a question"));
    });
    RegisterLayoutCase("WelcomeWindow", __FILE__, __LINE__, [](LayoutTableCase& t) {
        CSysWelcomDlg dlg(&t.Main());
        dlg.SetUrlOpener([](const QString&) { return 1; });
        // The data is made here and handed over through ApplyLoad, so the walk needs no answer
        // from a server. Every topic slot gets the same long title, which tests the width of each
        // row, and the seven-digit count does so for the number.
        WelcomeData data;
        data.network = true;
        data.userCount = QStringLiteral("1234567");
        for (int i = 0; i < WelcomeData::kSlots; ++i)
            data.topics[std::size_t(i)] = {QStringLiteral("怎样把上个月的销售单导出到表格里？"), {}, {}};
        dlg.ApplyLoad(data);
        t.ExpectFits(dlg, QStringLiteral("welcome"));
    });
    RegisterLayoutCase("MemoWindow", __FILE__, __LINE__, [](LayoutTableCase& t) {
        CActiveNoteDlg dlg(nullptr, &t.Main());
        dlg.SetOpenMode(CActiveNoteDlg::ModeDefault);
        dlg.SetFromFunctionList(true);
        // A fixed day, so that the calendar shows December 2026 whenever the case runs.
        dlg.SetDateTime(QDateTime(QDate(2026, 12, 16), QTime(9, 30)));
        t.ExpectFits(dlg, QStringLiteral("memo: calendar"));
        // The list replaces the calendar in the same window, so each view is walked on its own.
        t.ExpectFitsAfter(dlg, QStringLiteral("memo: list"), [&] { dlg.ShowListView(); });
    });
    // The template page's 编辑 opens the designer on the kind's template.
    RegisterLayoutCase("PrintDesigner", __FILE__, __LINE__, [](LayoutTableCase& t) {
        // The dialog is built on the binding and the host, so both are declared before it and
        // destroyed after it.
        MainPrintBinding binding(t.Main());
        MainPrintTemplateHost host(t.Main());
        CPrintTemplateDlg dlg(binding, host);
        // The names are set before ExpectFits shows the dialog, so that its first layout already
        // has them.
        dlg.m_strNoteTypeName = QStringLiteral("销售单");
        dlg.m_strNoteFileName = QStringLiteral("SaleBill.ndf");
        dlg.m_strCaption = QStringLiteral("销售单打印");
        t.ExpectFits(dlg, QStringLiteral("print designer"));
        // The size is set directly instead of maximising, so the result doesn't depend on a window
        // manager or on the size of the screen.
        t.ExpectFitsAfter(dlg, QStringLiteral("print designer maximised"), [&] { dlg.resize(1920, 1080); });
    });
    RegisterLayoutCase("CloudBackupDialog", __FILE__, __LINE__, [](LayoutTableCase& t) {
        // Declared before the dialog that uses it, so it is still there when the dialog is
        // destroyed.
        NoCloudDisk disk;
        CKuaipanBackupDlg dlg(&t.Main(), disk);
        t.ExpectFits(dlg, QStringLiteral("cloud backup"));
    });
}

/*
 * Runs the box that copies the program's data to a backup file or brings it back from one. Both
 * tabs share one window: the controls of a pair lie on the same spot, and OnTabBackup and
 * OnTabRestore swap which of them is visible. The start buttons check the path, ask the owner, and
 * pass a CDataRestore service to DataRestoreTasks, which does the work. A successful backup stores
 * its path in the ini file, from where the next box offers it for restoring.
 */
#include "CDataBackupDlg.h"

#include "DataRestoreTasks.h"
#include "SettingsSkin.h"

#include <CBalloonTip.h>
#include <CDataRestore.h>
#include <CMarluneSkinTab.h>
#include <CQVMainServices.h>
#include <CRestoreSource.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <DialogKeys.h>
#include <FileSearch.h>
#include <IniFile.h>
#include <ProgramFolder.h>
#include <SkinColor.h>
#include <SkinFont.h>
#include <SkinMsgBox.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace Skin = SettingsSkin;

namespace {

const QString kTitle = QStringLiteral("备份恢复");
const QString kBackupTab = QStringLiteral("数据备份");
const QString kRestoreTab = QStringLiteral("数据恢复");
// Longest path, in characters, taken over from the ini file.
constexpr int kPathLimit = 260;
constexpr COLORREF kOrange = 0x0066FF;  // RGB(255, 102, 0)
const QPoint kPictureAt(25, 58);
const QRect kInputFrame(176, 84, 396, 150);
// Under the path edit, beside the browse button, inside the frame.
const QRect kHintArea(190, 196, 246, 36);

QLabel* label(const QString& text, QWidget* parent, const QString& name, const QRect& at)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setGeometry(at);
    return l;
}

// Both path edits get this same rectangle, so only one of them may be visible at a time.
CSkinEdit* pathEdit(QWidget* parent, const QString& name)
{
    auto* e = new CSkinEdit(parent);
    e->setObjectName(name);
    e->setGeometry(190, 168, 322, 24);
    return e;
}

}  // namespace

// Without a main window passed in, the global one is used. That may be null as well, which is why
// the methods test m_main before they use it.
CDataBackupDlg::CDataBackupDlg(CQVMainServices* main, QWidget* parent)
    : CCaptionlessDlg(parent), m_main(main ? main : g_pMainDlg)
{
    setWindowTitle(QStringLiteral("数据备份/数据恢复"));
    setFixedSize(kWidth, kHeight);
    m_look.captionRightInset = 120;
    // The drawn frame's bottom pieces cover all but the last pixel.
    m_look.backMargins = QMargins(1, 10, 1, 1);
    m_look.captionFont = SkinFont::Make(QStringLiteral("宋体"), 13);

    m_tab = new CMarluneSkinTab(this);
    m_tab->setObjectName(QStringLiteral("tabs"));
    m_lblExplain = label(QStringLiteral("为了数据安全，请及时备份系统数据！备份文件只能“恢复数据”到系统，才能使用！"), this,
                         QStringLiteral("explain"), QRect(184, 92, 382, 38));
    m_lblPrompt = label(QStringLiteral(" 请输入选择备份路径 "), this, QStringLiteral("prompt"), QRect(190, 144, 148, 18));
    m_edBackupPath = pathEdit(this, QStringLiteral("backupPath"));
    m_edRestorePath = pathEdit(this, QStringLiteral("restorePath"));
    m_edRestorePath->hide();
    m_btnBrowseFolder = Skin::Button(QStringLiteral("浏览"), this, QStringLiteral("browseFolder"),
                               QStringLiteral("Skin2/dialog/btn_h_"));
    m_btnBrowseFile = Skin::Button(QStringLiteral("浏览"), this, QStringLiteral("browseFile"),
                             QStringLiteral("Skin2/dialog/btn_h_"));
    m_btnBrowseFile->hide();
    // Two lines under the path: what the hint says, and the folder.
    m_lblHint = label(QString(), this, QStringLiteral("hint"), kHintArea);
    // The hint brings its own line break and is already shortened to the label's width; wrapping
    // would break a long folder into a third line.
    m_lblHint->setWordWrap(false);
    QPalette orange = m_lblHint->palette();
    orange.setColor(QPalette::WindowText, SkinColor::ToQColor(kOrange));
    m_lblHint->setPalette(orange);
    m_btnBackup = Skin::Button(QStringLiteral("开始备份"), this, QStringLiteral("backup"), QStringLiteral("Skin2/btn_"));
    m_btnRestore = Skin::Button(QStringLiteral("开始恢复"), this, QStringLiteral("restore"), QStringLiteral("Skin2/btn_"));
    m_btnRestore->hide();
    m_btnCancel =
        Skin::Button(QStringLiteral("取消"), this, QStringLiteral("cancel"), QStringLiteral("Skin2/dialog/btn_l_"));
    m_btnClose = Skin::Button(QString(), this, QStringLiteral("close"), QStringLiteral("Skin2/dialog/btn_close_"));
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    // The two hidden buttons switch the tabs too (commands 1749 and 1750).
    m_btnTabBackup = Skin::Button(QString(), this, QStringLiteral("tabBackup"), QString());
    m_btnTabBackup->hide();
    m_btnTabRestore = Skin::Button(QString(), this, QStringLiteral("tabRestore"), QString());
    m_btnTabRestore->hide();

    m_backupPicture = Skin::KeyedPicture(QStringLiteral("Skin2/backUpPic.jpg"));
    m_restorePicture = Skin::KeyedPicture(QStringLiteral("Skin2/backUpPics.jpg"));
    m_tooltip = new CBalloonTip(this);
    m_tooltip->SetAutoPopDelay(3000);

    connect(m_btnBackup, &QPushButton::clicked, this, &CDataBackupDlg::OnButtonBackup);
    connect(m_btnRestore, &QPushButton::clicked, this, &CDataBackupDlg::OnButtonRestore);
    connect(m_btnBrowseFolder, &QPushButton::clicked, this, &CDataBackupDlg::OnButtonBrowseFolder);
    connect(m_btnBrowseFile, &QPushButton::clicked, this, &CDataBackupDlg::OnButtonBrowseFile);
    connect(m_btnTabBackup, &QPushButton::clicked, this, &CDataBackupDlg::OnTabBackup);
    connect(m_btnTabRestore, &QPushButton::clicked, this, &CDataBackupDlg::OnTabRestore);
    // Cancel ends with Accepted, just like a finished backup, while a finished restore ends with
    // Rejected, like the close button. The result of exec therefore does not tell what was done.
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tab, &CMarluneSkinTab::TabSelected, this, &CDataBackupDlg::OnSelectTab);
    connect(m_edBackupPath, &QLineEdit::textChanged, this, &CDataBackupDlg::ShowBackupPlace);
    // The edit is still empty and has sent no textChanged, so the first hint has to be written by
    // hand.
    ShowBackupPlace();

    // The browse handlers call the file dialogs through these two members, so they can be
    // replaced; an unset one counts as a cancelled choice.
    m_chooseFolder = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("选择备份数据的目录:"));
    };
    m_chooseFile = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("钧衡簿数据文件(*.bak *.db)"));
    };
    // A widget that is not shown yet gets no resize event, so the first layout is done here, after
    // all the controls exist.
    LayoutControls();
}

CDataBackupDlg::~CDataBackupDlg() = default;

int CDataBackupDlg::RunSystemCommand(CQVMainServices* main, QWidget* parent, const std::function<void()>& restart)
{
    CDataBackupDlg dlg(main, parent);
    const int result = dlg.exec();
    // The restart waits until exec has returned and the box is closed. It depends on Restored and
    // not on the result code, which cannot tell a restore from a plain close.
    if (dlg.Restored() && restart)
        restart();
    return result;
}

QString CDataBackupDlg::IniPath() const
{
    // The folder and the file name are joined as they are, so m_strAppFolder must end with a
    // separator.
    return (m_main ? m_main->m_strAppFolder : ProgramFolder::path()) + QStringLiteral("QVMain.ini");
}

QDateTime CDataBackupDlg::Now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

void CDataBackupDlg::showEvent(QShowEvent* event)
{
    CCaptionlessDlg::showEvent(event);
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
}

void CDataBackupDlg::OnInitDialog()
{
    if (m_main) {
        m_edBackupPath->setFont(m_main->PageFont());
        m_edRestorePath->setFont(m_main->PageFont());
    }
    Skin::DressTabs(m_tab, {kBackupTab, kRestoreTab});
    m_tab->SetCurSel(0);
    // Offers the file of the last successful backup, as OnButtonBackup stored it; with no entry
    // the edit stays empty unless the reader supplies a text.
    m_edRestorePath->setText(
        IniFile::readString(IniPath(), QStringLiteral("DataBackup"), QStringLiteral("PATH")).left(kPathLimit));
}

void CDataBackupDlg::resizeEvent(QResizeEvent* event)
{
    CCaptionlessDlg::resizeEvent(event);
    LayoutControls();
}

void CDataBackupDlg::LayoutControls()
{
    // The start button of either tab takes the same place, and so do the two browse buttons below;
    // the tab handlers see to it that one of each pair shows.
    const QRect start = Skin::PlaceFrameControls(size(), m_btnClose, m_btnCancel, m_tab);
    m_btnBackup->setGeometry(start);
    m_btnRestore->setGeometry(start);
    m_btnBrowseFolder->setGeometry(444, 198, 64, 28);
    m_btnBrowseFile->setGeometry(444, 198, 64, 28);
}

void CDataBackupDlg::PaintContent(QPainter& p) const
{
    p.setPen(QColor(198, 198, 198));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the middle of the one-pixel line on pixel centres and keeps the
    // line inside the frame's rectangle.
    p.drawRoundedRect(QRectF(kInputFrame).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    const QImage& picture = m_bBackupTab ? m_backupPicture : m_restorePicture;
    if (!picture.isNull())
        p.drawImage(kPictureAt, picture);
}

void CDataBackupDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter is the focused control's own: a button clicks, an edit does
    // nothing, and no default button ends the dialog.
    if (!DialogKeys::HandleEscapeAndEnter(event, this))
        CCaptionlessDlg::keyPressEvent(event);
}

void CDataBackupDlg::OnSelectTab(int index)
{
    if (index == 0)
        OnTabBackup();
    else if (index == 1)
        OnTabRestore();
}

void CDataBackupDlg::OnTabBackup()
{
    // Ends the round trip: if SetCurSel below reports the selection back through OnSelectTab, the
    // flag is already set and the second call does nothing.
    if (m_bBackupTab == 1)
        return;
    m_bBackupTab = 1;
    m_bRestoreTab = 0;
    for (QWidget* shown : std::initializer_list<QWidget*>{m_btnBackup, m_btnBrowseFolder, m_edBackupPath})
        shown->show();
    for (QWidget* hidden : std::initializer_list<QWidget*>{m_btnRestore, m_btnBrowseFile, m_edRestorePath})
        hidden->hide();
    m_lblExplain->setText(QStringLiteral("为了数据安全，请及时备份系统数据；备份文件需要“恢复数据”才能使用。"));
    m_lblPrompt->setText(QStringLiteral(" 请输入或选择备份路径 "));
    // The restore tab has put its warning into the hint, and switching tabs changes no text that
    // would refresh it. This must follow the flag, because ShowBackupPlace returns at once while
    // the backup tab is off.
    ShowBackupPlace();
    // A click on the tab strip has already moved it; a switch by the hidden button has not.
    if (m_tab->GetCurSel() != 0)
        m_tab->SetCurSel(0);
    update();
}

void CDataBackupDlg::OnTabRestore()
{
    if (m_bRestoreTab == 1)
        return;
    m_bRestoreTab = 1;
    m_bBackupTab = 0;
    for (QWidget* shown : std::initializer_list<QWidget*>{m_btnRestore, m_btnBrowseFile, m_edRestorePath})
        shown->show();
    for (QWidget* hidden : std::initializer_list<QWidget*>{m_btnBackup, m_btnBrowseFolder, m_edBackupPath})
        hidden->hide();
    m_lblExplain->setText(QStringLiteral("将已经备份过的数据文件恢复到当前系统。"));
    m_lblPrompt->setText(QStringLiteral(" 请选择备份数据"));
    m_lblHint->setText(QStringLiteral("注意：恢复将覆盖当前数据！"));
    // The tip still holds the backup folder, which has nothing to do with the warning.
    m_lblHint->setToolTip(QString());
    if (m_tab->GetCurSel() != 1)
        m_tab->SetCurSel(1);
    update();
}

// Trailing slashes go first, so "D:/" gives "D:/data_" and not a double slash. The time follows as
// fourteen digits from year to second, so names sort by age and two proposals differ unless made
// within the same second.
QString CDataBackupDlg::ProposedName(const QString& folder, const QDateTime& now)
{
    QString base = folder;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/data_") + now.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".bak");
}

void CDataBackupDlg::OnButtonBrowseFolder()
{
    const QString folder = m_chooseFolder ? m_chooseFolder() : QString();
    if (folder.isEmpty())
        return;
    // Setting the text also refreshes the hint through textChanged. The whole path is then
    // selected, so typing replaces it.
    m_edBackupPath->setText(ProposedName(folder, Now()));
    m_edBackupPath->setFocus();
    m_edBackupPath->selectAll();
}

void CDataBackupDlg::OnButtonBrowseFile()
{
    const QString file = m_chooseFile ? m_chooseFile() : QString();
    // An empty answer means the choice was cancelled, and the earlier path stays.
    if (!file.isEmpty())
        m_edRestorePath->setText(file);
}

QString CDataBackupDlg::BackupPlaceText(const QString& path, const QString& dailyFolder)
{
    // "D:/save/a.bak" has its last slash at 7, and the first eight characters, "D:/save/", are
    // shown. "a.bak" gives -1 and "/a.bak" gives 0; neither names a folder to show, so the daily
    // backup folder appears instead.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash > 0)
        return QStringLiteral("备份文件将保存到：\n") + path.left(slash + 1);
    return QStringLiteral("每日自动备份保存在：\n") + dailyFolder;
}

void CDataBackupDlg::ShowBackupPlace()
{
    // The backup edit can change while the restore tab is open; its overwrite warning must then
    // stay.
    if (!m_bBackupTab)
        return;
    const QString daily = m_main ? m_main->BackupFolder() : QString();
    const QString text = BackupPlaceText(m_edBackupPath->text(), daily);
    // A long folder loses its middle, never its end; the tip has it whole.
    // The margin keeps a text elided to the width from measuring a pixel
    // over it once drawn.
    const qsizetype line = text.indexOf(QLatin1Char('\n'));
    // Only the part after the line break is shortened, to 244 of the 246 pixels, so the heading
    // above it stays whole.
    const QString folder = text.mid(line + 1);
    m_lblHint->setText(text.left(line + 1) +
                       m_lblHint->fontMetrics().elidedText(folder, Qt::ElideMiddle, kHintArea.width() - 2));
    m_lblHint->setToolTip(folder);
}

void CDataBackupDlg::Refuse(CSkinEdit* edit, const QString& text, bool select)
{
    // Under the edit, so the balloon leaves the path it speaks of in view.
    m_tooltip->ShowHelpTooltip(edit->mapToGlobal(QPoint(3, edit->height())), text);
    // Left out for an empty backup path, where there is nothing to select, and for a wrong restore
    // path.
    if (select) {
        edit->setFocus();
        edit->selectAll();
    }
}

// Returns the first reason against the path, or an empty text when the backup may start. The tests
// run from the whole path to the folder to the name, so the owner hears of the folder before the
// ending.
QString CDataBackupDlg::CheckBackupTarget(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("请输入或选择数据备份的路径！");
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : path.left(slash);
    // Only "/" separates folders here. "a.bak" has no slash, and "/a.bak" leaves an empty folder;
    // both are refused before FolderExists is asked. "D:/a.bak" leaves "D:", which is long enough
    // to be looked up.
    if (slash < 0 || folder.size() < 2 || !FolderExists(folder))
        return QStringLiteral("您选择的数据备份路径不存在！");
    const QString name = path.mid(slash + 1);
    // The comparison is case-sensitive, so "a.BAK" is refused.
    if (!name.endsWith(QLatin1String(".bak")) && !name.endsWith(QLatin1String(".db")))
        return QStringLiteral("请输入正确的文件名称(以.db或.bak后轰名结尾)！");
    return {};
}

void CDataBackupDlg::OnButtonBackup()
{
    if (!m_main)
        return;
    const QString target = m_edBackupPath->text();
    if (const QString refusal = CheckBackupTarget(target); !refusal.isEmpty()) {
        Refuse(m_edBackupPath, refusal, !target.isEmpty());
        return;
    }
    // Asked only after the path has passed its check and before the service is made, so a refusal
    // leaves the existing file alone. The yes answer arrives as ResultOk; any other result keeps
    // the file.
    if (QFileInfo::exists(target) &&
        SkinMsgBox(kTitle, QStringLiteral("该目录下已存在同名备份文件，是否覆盖？"), MsgBox::IconQuestion,
                   MsgBox::ButtonsYesNo) != MsgBox::ResultOk)
        return;
    CDataRestore service(*m_main, m_programVersion);
    bool cancelled = false;
    const bool copied = DataRestoreTasks::Backup(this, service, target, cancelled);
    // Tested before copied, so that a run the owner stopped is not reported as a failure.
    if (cancelled) {
        SkinMsgBox(kTitle, QStringLiteral("已取消数据备份，没有写入备份文件。"), MsgBox::IconInfo, MsgBox::ButtonsOk);
        return;
    }
    if (!copied) {
        // The target keeps what it held; the owner may pick another place.
        SkinMsgBox(kTitle, QStringLiteral("数据备份失败！\n%1").arg(service.Error()), MsgBox::IconWarning,
                   MsgBox::ButtonsOk);
        return;
    }
    // Remembered only after a successful copy, so a cancelled or failed run leaves the previous
    // entry in place. The restore edit gets the same cleaned path at once.
    const QString clean = QDir::cleanPath(target);
    IniFile::writeString(IniPath(), QStringLiteral("DataBackup"), QStringLiteral("PATH"), clean);
    m_edRestorePath->setText(clean);
    SkinMsgBox(kTitle, QStringLiteral("数据已备份至：\n%1").arg(clean), MsgBox::IconPass, MsgBox::ButtonsOk);
    accept();
}

void CDataBackupDlg::OnButtonRestore()
{
    if (!m_main)
        return;
    const QString source = m_edRestorePath->text();
    // Looser than the check for a backup target: the ending may stand anywhere in the path, so
    // "a.bak.1" passes. Whether the content is a backup is decided later, by the service's
    // NotABackup outcome.
    if (!source.contains(QLatin1String(".bak")) && !source.contains(QLatin1String(".db"))) {
        Refuse(m_edRestorePath, QStringLiteral("数据文件格式错误！"), false);
        return;
    }
    if (SkinMsgBox(kTitle, QStringLiteral("本次操作将覆盖原来的数据！请确认是否进行恢复数据操作？"),
                   MsgBox::IconWarning, MsgBox::ButtonsOkCancel) != MsgBox::ResultOk)
        return;
    // Asked without opening it: opening a pipe for reading waits for a
    // writer, and the window with it.
    if (CRestoreSource::Inspect(source, m_main->m_strAppFolder + QStringLiteral("data.db")) ==
        CRestoreSource::State::Missing) {
        SkinMsgBox(kTitle, QStringLiteral("数据库文件不存在，数据恢复失败！"), MsgBox::IconError, MsgBox::ButtonsOk);
        return;
    }
    CDataRestore service(*m_main, m_programVersion);
    // Reached only after the owner has agreed to the overwrite and the source was not found
    // missing.
    const CDataRestore::Outcome outcome = DataRestoreTasks::Restore(this, service, source);
    // Every outcome but Restored reports and returns, leaving the box open for another try. There
    // is no default, so an outcome added to the enum without a case here would run on into the
    // success steps below.
    switch (outcome) {
    case CDataRestore::Outcome::Cancelled:
        SkinMsgBox(kTitle, QStringLiteral("已取消数据恢复，原数据未改变。"), MsgBox::IconInfo, MsgBox::ButtonsOk);
        return;
    case CDataRestore::Outcome::NotABackup:
        SkinMsgBox(kTitle, service.RefusedText(QStringLiteral("所选文件")), MsgBox::IconError, MsgBox::ButtonsOk);
        return;
    case CDataRestore::Outcome::Failed:
        SkinMsgBox(kTitle, QStringLiteral("数据恢复失败，原数据未改变！"), MsgBox::IconError, MsgBox::ButtonsOk);
        return;
    case CDataRestore::Outcome::Restored:
        break;
    }
    SkinMsgBox(QStringLiteral("提示信息"), service.RestoredText(), MsgBox::IconPass, MsgBox::ButtonsOk);
    IniFile::writeString(IniPath(), QStringLiteral("USERDATA"), QStringLiteral("DROPTB"), QStringLiteral("1"));
    // Set before the signal and the close, so that a listener, and RunSystemCommand after exec,
    // already find the restore recorded.
    m_restored = true;
    emit restartRequested();
    reject();
}

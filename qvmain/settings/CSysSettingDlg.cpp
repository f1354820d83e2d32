// The settings dialog's controls, its opening values, the two pages and
// their layout. The handlers and the save are in CSysSettingDlgSave.cpp.
#include "CSysSettingDlg.h"
#include <SysSettings.h>

#include "SettingsSkin.h"
#include "SysSettingNames.h"

#include <CBalloonTip.h>
#include <CBaseBLL.h>
#include <CGrapChexBox.h>
#include <CHeadPicDlg.h>
#include <CMarluneSkinTab.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinComboBox.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <IniFile.h>
#include <ProgramFolder.h>
#include <SkinDraw.h>
#include <SkinPictures.h>

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QSystemTrayIcon>

namespace SN = SysSettingNames;

namespace Skin = SettingsSkin;

namespace {

// Qt makes a push button in a dialog an auto-default one, which Enter would click. Both properties
// are turned off so that keyPressEvent alone decides what Enter does.
CGrapChexBox* box(const QString& text, int kind, QWidget* parent, const QString& name)
{
    auto* b = new CGrapChexBox(text, kind, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

CSkinEdit* edit(QWidget* parent, const QString& name)
{
    auto* e = new CSkinEdit(parent);
    e->setObjectName(name);
    return e;
}

CSkinComboBox* combo(QWidget* parent, const QString& name)
{
    auto* c = new CSkinComboBox(parent);
    c->setObjectName(name);
    return c;
}

// The label is known only by its position in the list. The layout functions look up its place by
// that index, so the order of creation is part of the layout.
QLabel* label(const QString& text, QWidget* parent, QList<QLabel*>& list)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list.append(l);
    return l;
}

// These hold the industry and its feature switch as they were when the dialog last loaded them.
// They outlive the dialog, so callers of the static getters can compare after it has closed.
QString g_openIndustry;
bool g_openIndustryFeature = false;

}  // namespace

// Without a main object the global one is used. That may be null as well, which is why later
// methods still test m_main.
CSysSettingDlg::CSysSettingDlg(CQVMainServices* main, QWidget* parent)
    : CCaptionlessDlg(parent), m_main(main ? main : g_pMainDlg)
{
    setWindowTitle(SN::kTitle);
    setFixedSize(kWidth, kHeight);
    // Asked once here. The layout and ShowSystemPage both use this answer, so the note and the
    // width of the tray choice always match.
    m_bTrayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    m_look.captionRightInset = 120;
    // The drawn frame's bottom pieces cover all but the last pixel.
    m_look.backMargins = QMargins(1, 10, 1, 1);

    m_tab = new CMarluneSkinTab(this);
    m_tab->setObjectName(QStringLiteral("tabs"));
    m_btnSave =
        Skin::Button(QStringLiteral("保存(&O)"), this, QStringLiteral("save"), QStringLiteral("Skin2/dialog/btn_h_"));
    m_btnCancel =
        Skin::Button(QStringLiteral("取消(&C)"), this, QStringLiteral("cancel"), QStringLiteral("Skin2/dialog/btn_l_"));
    m_btnClose = Skin::Button(QString(), this, QStringLiteral("close"), QStringLiteral("Skin2/dialog/btn_close_"));
    // The close button takes no focus, which keeps it out of the Tab order and away from the
    // keyboard.
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    m_btnCancel->installEventFilter(this);
    // Both pages are built before LayoutControls runs, because that places the controls of both,
    // whichever is showing.
    BuildShopPage();
    BuildSystemPage();

    m_tooltip = new CBalloonTip(this);
    m_tooltip->SetAutoPopDelay(3000);

    connect(m_btnSave, &QPushButton::clicked, this, &CSysSettingDlg::OnButtonSave);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // The strip's choice arrives after the call that made it, as a posted
    // message would: the opening page is shown once the loop runs.
    connect(m_tab, &CMarluneSkinTab::TabSelected, this, &CSysSettingDlg::OnTabChanged, Qt::QueuedConnection);

    // The answer is true only when the picture dialog was accepted, so a cancelled one can be told
    // apart.
    m_runAvatarDialog = [this] {
        CHeadPicDlg dlg(m_main);
        return dlg.exec() == QDialog::Accepted;
    };
    LayoutControls();
}

CSysSettingDlg::~CSysSettingDlg() = default;

// The controls are children of the dialog itself; there is no page widget. A page exists only as
// the list m_shopControls, and a control left out of it would stay visible on the other page.
void CSysSettingDlg::BuildShopPage()
{
    m_edShopName = edit(this, QStringLiteral("shopName"));
    m_rdWholesale = box(SN::kWholesale, CGrapChexBox::KindRadio, this, QStringLiteral("wholesale"));
    m_rdRetail = box(SN::kRetail, CGrapChexBox::KindRadio, this, QStringLiteral("retail"));
    m_rdBoth = box(SN::kWholesaleRetail, CGrapChexBox::KindRadio, this, QStringLiteral("wholesaleRetail"));
    m_cbIndustry = combo(this, QStringLiteral("industry"));
    m_edAddress = edit(this, QStringLiteral("address"));
    m_edContact = edit(this, QStringLiteral("contact"));
    m_edEmail = edit(this, QStringLiteral("email"));
    m_edQQ = edit(this, QStringLiteral("qq"));
    m_btnAvatar = Skin::Button(QString(), this, QStringLiteral("avatar"), QString());
    m_btnAvatar->SetToolTipText(QStringLiteral("更换头像"));
    m_btnChangeAvatar = Skin::Button(QStringLiteral("更换头像"), this, QStringLiteral("changeAvatar"),
                                     QStringLiteral("Skin2/dialog/btn_l_"));
    m_btnChangeAvatar->SetToolTipText(QStringLiteral("更换头像"));
    m_barComplete = new CSkinLabel(this);
    m_barComplete->setObjectName(QStringLiteral("completeness"));
    m_barComplete->SetProgressMode();
    m_barComplete->SetMode(CSkinLabel::ModeProgress, QString());

    // The order must match labelLeft and the rows in LayoutShopPage. The blanks before QQ are part
    // of the text and push it to the right.
    for (const char* text : {"店铺名称：", "经营方式：", "行业范围：", "店铺地址：", "联系方式：", "找回密码邮箱：",
                             "        QQ号：", "信息完整度："})
        label(QString::fromUtf8(text), this, m_shopLabels);
    m_shopControls = {m_edShopName, m_rdWholesale, m_rdRetail, m_rdBoth,          m_cbIndustry,
                      m_edAddress,  m_edContact,   m_edEmail,  m_edQQ,            m_btnAvatar,
                      m_btnChangeAvatar, m_barComplete};
    for (QLabel* l : m_shopLabels)
        m_shopControls.append(l);

    // The radio's own text is the stored value of the operating mode, so changing a caption also
    // changes what is compared and kept.
    for (CGrapChexBox* radio : {m_rdWholesale, m_rdRetail, m_rdBoth})
        connect(radio, &QPushButton::clicked, this, [this, radio] { SelectOperMode(radio->text()); });
    // The activated signal comes only from a choice by the user. Filling the list and setting its
    // index while loading does not run the handler.
    connect(m_cbIndustry, &QComboBox::activated, this, &CSysSettingDlg::OnSelChangeIndustry);
    connect(m_btnAvatar, &QPushButton::clicked, this, &CSysSettingDlg::OnButtonChangeAvatar);
    connect(m_btnChangeAvatar, &QPushButton::clicked, this, &CSysSettingDlg::OnButtonChangeAvatar);
}

// Works like BuildShopPage with its own two lists, but ends by hiding all its controls, so that
// the two pages do not lie over each other before the first switch.
void CSysSettingDlg::BuildSystemPage()
{
    m_chkProdCode = box(QStringLiteral("使用货品代码（建议货品代码使用货品的条码，以便使用条码扫描）"),
                        CGrapChexBox::KindCheck, this, QStringLiteral("prodCode"));
    m_chkIndustry = box(QStringLiteral("使用行业特性（启用后且已发生业务就不可取消）"), CGrapChexBox::KindCheck, this,
                        QStringLiteral("useIndustry"));
    m_cbPriceDecimals = combo(this, QStringLiteral("priceDecimals"));
    m_cbCountDecimals = combo(this, QStringLiteral("countDecimals"));
    m_rdToTray = box(QStringLiteral("最小化到托盘，不退出钧衡簿"), CGrapChexBox::KindRadio, this, QStringLiteral("toTray"));
    m_rdExit = box(QStringLiteral("退出钧衡簿"), CGrapChexBox::KindRadio, this, QStringLiteral("exitProgram"));
    m_chkAutoRun = box(QStringLiteral("使用开机运行钧衡簿"), CGrapChexBox::KindCheck, this, QStringLiteral("autoRun"));
    m_lblNoTray = new QLabel(SN::kNoTray, this);
    m_lblNoTray->setObjectName(QStringLiteral("noTray"));
    // LayoutSystemPage has one rectangle for each of these six texts in the same order; the count
    // label comes before the price label although the price combo is made first.
    for (const char* text : {"单据应用设置：", "小数位设置：", "数量小数位：", "单价小数位：", "关闭钧衡簿时：", "打开电脑时："})
        label(QString::fromUtf8(text), this, m_systemLabels);
    m_systemControls = {m_chkProdCode, m_chkIndustry, m_cbPriceDecimals, m_cbCountDecimals,
                        m_rdToTray,    m_rdExit,      m_chkAutoRun,  m_lblNoTray};
    for (QLabel* l : m_systemLabels)
        m_systemControls.append(l);
    for (QWidget* w : std::as_const(m_systemControls))
        w->hide();

    connect(m_chkProdCode, &QPushButton::clicked, this, &CSysSettingDlg::OnCheckProdCode);
    connect(m_chkIndustry, &QPushButton::clicked, this, &CSysSettingDlg::OnCheckUseIndustry);
    connect(m_cbPriceDecimals, &QComboBox::activated, this, &CSysSettingDlg::OnSelChangePriceDecimals);
    connect(m_cbCountDecimals, &QComboBox::activated, this, &CSysSettingDlg::OnSelChangeCountDecimals);
    // The two exit radios have no grouping of their own. Either click goes through
    // SelectExitChoice, which sets both.
    connect(m_rdToTray, &QPushButton::clicked, this, [this] { SelectExitChoice(false); });
    connect(m_rdExit, &QPushButton::clicked, this, [this] { SelectExitChoice(true); });
    connect(m_chkAutoRun, &QPushButton::clicked, this, &CSysSettingDlg::OnCheckAutoRun);
}

// The page flags must be set before exec, since OnInitDialog reads them on the first show. The
// return value is the result of the dialog.
int CSysSettingDlg::RunSystemCommand(CQVMainServices* main, QWidget* parent, bool systemPageFirst)
{
    CSysSettingDlg dlg(main, parent);
    dlg.m_bShowShopInfo = systemPageFirst ? 0 : 1;
    dlg.m_bShowSysSetting = systemPageFirst ? 1 : 0;
    return dlg.exec();
}

// Empty until a dialog has loaded a shop record; after that it keeps the last loaded industry.
QString CSysSettingDlg::OpenTimeIndustry() { return g_openIndustry; }

bool CSysSettingDlg::OpenTimeIndustryFeature() { return g_openIndustryFeature; }

// Folder and file name are joined as they are, with no separator added here.
QString CSysSettingDlg::IniPath() const
{
    return (m_main ? m_main->m_strAppFolder : ProgramFolder::path()) + SN::kMainIni;
}

// False without a main object, which also hides the industry box on the system page.
bool CSysSettingDlg::IsStandardMode() const { return m_main && m_main->m_nAccountMode == 1; }

// A dialog can be shown more than once, for instance after being hidden. The flag keeps the lists
// from being filled a second time.
void CSysSettingDlg::showEvent(QShowEvent* event)
{
    CCaptionlessDlg::showEvent(event);
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
}

void CSysSettingDlg::OnInitDialog()
{
    Skin::DressTabs(m_tab, {SN::kShopTab, SN::kSystemTab});
    // The tab is chosen before the data is loaded. Its signal is queued, so OnTabChanged runs only
    // after this method has finished.
    m_tab->SetCurSel(m_bShowShopInfo != 0 ? 0 : 1);

    for (CSkinEdit* e : {m_edShopName, m_edAddress, m_edContact})
        e->SetPromptText(SN::kPrompt);
    m_edEmail->SetMaxChars(50);
    m_edShopName->SetMaxChars(50);
    // Everything below reads the database or settings of the main object. Without it the dialog
    // still opens, with empty fields.
    if (!m_main)
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{m_edShopName, m_edEmail, m_edQQ, m_edAddress, m_edContact,
                                                      m_cbIndustry, m_cbPriceDecimals, m_cbCountDecimals})
        w->setFont(m_main->PageFont());
    LoadShopProfile();
    // The shop page is put up first in any case. If the system tab was chosen, the queued signal
    // replaces it once the event loop runs.
    ShowShopPage();
    LoadSystemSettings();
}

// Each of the two queries has its own try block, so a failing one is logged and the rest of the
// page is still filled.
void CSysSettingDlg::LoadShopProfile()
{
    CSysBLL sys;
    CppSQLite3DB& db = m_main->m_db;
    // The call gets a copy of the user name, so it cannot alter the one in the main object.
    QString unused = m_main->m_strUserName;
    m_barComplete->SetProgress(sys.GetSystemInfoPercent(db, unused));
    RefreshAvatar();
    m_edEmail->setText(sys.GetSafeEmail(db));
    m_edQQ->setText(sys.GetSafeQQ(db));
    try {
        const CppSQLite3Query q = sys.GetSysIndustry(db);
        // Without a record the fields stay empty, and the industry and operating mode keep the
        // values they had before.
        if (!q.eof()) {
            m_strIndustry = q.fieldValue(QStringLiteral("Industry"));
            g_openIndustry = m_strIndustry;
            m_edShopName->setText(q.fieldValue(QStringLiteral("CompanyName")));
            m_edAddress->setText(q.fieldValue(QStringLiteral("StoreAddress")));
            m_edContact->setText(q.fieldValue(QStringLiteral("Contact")));
            m_strOperMode = q.fieldValue(QStringLiteral("OperMode"));
            m_bLibraryDownload = q.fieldValue(QStringLiteral("Field1")) == QLatin1String("1");
        }
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("GetSysIndustry Error:") + e.errorMessage(), LOG_LEVEL_INFO, true);
    }
    try {
        CppSQLite3Query q = CBaseBLL().GetSystemProdType(db, 0);
        // The empty entry makes index 0 mean no industry, and the types follow from index 1. If
        // the query throws, not even this entry is added.
        m_cbIndustry->addItem(QString());
        for (; !q.eof(); q.nextRow())
            m_cbIndustry->addItem(q.fieldValue(QStringLiteral("TypeName")));
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("GetSystemProdType Error:") + e.errorMessage(), LOG_LEVEL_INFO, true);
    }
    // findText gives -1 for an unknown name, which max turns into 0, the empty entry. With three
    // types and the second one stored, the index is 2.
    m_nIndustryIndex = std::max(0, m_cbIndustry->findText(m_strIndustry, Qt::MatchExactly));
    // After a failed query the list has no entries, and -1 is Qt's index for no selection.
    m_cbIndustry->setCurrentIndex(m_cbIndustry->count() > 0 ? m_nIndustryIndex : -1);

    // A shop without a stored mode opens as wholesale, so one radio is checked from the start.
    SelectOperMode(m_strOperMode.isEmpty() ? SN::kWholesale : m_strOperMode);
    // Other users see the recovery address and the QQ number but cannot edit them.
    m_edEmail->setEnabled(m_main->m_bIsAdmin);
    m_edQQ->setEnabled(m_main->m_bIsAdmin);
}

void CSysSettingDlg::LoadSystemSettings()
{
    // Prices offer 2 to 6 places and counts 0 to 6. The price index is therefore the value less 2,
    // while the count index is the value itself.
    for (int n = 2; n <= 6; ++n)
        m_cbPriceDecimals->addItem(QString::number(n));
    for (int n = 0; n <= 6; ++n)
        m_cbCountDecimals->addItem(QString::number(n));
    // The main object reads its settings again first, because the lines below copy from its
    // members and not from the database.
    m_main->LoadSysSetting();
    m_chkProdCode->SetCheck(m_main->m_bIsProdCode != 0 ? 1 : 0);
    // The switch is noted as it was at opening, before the user can click the box.
    g_openIndustryFeature = m_main->m_bIndustryFeature != 0;
    m_chkIndustry->SetCheck(g_openIndustryFeature ? 1 : 0);
    try {
        // A shop that never chose stores the default the snapshot read.
        SysSettings::KeepDefault(m_main->m_db, SysSettings::kIsProdCode);
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("IsProdCode Error:") + e.errorMessage(), LOG_LEVEL_INFO, true);
    }
    // The members keep the stored numbers unchanged; only the list positions below are clamped.
    m_nPriceDecimals = m_main->m_nPriceDecimals;
    m_nCountDecimals = m_main->m_nCountDecimals;
    // Three price places give index 1. A stored 0 would give -2 and a stored 9 would give 7; the
    // clamp turns them into 0 and 4, so the combo always has a selection.
    m_cbPriceDecimals->setCurrentIndex(std::clamp(m_nPriceDecimals - 2, 0, 4));
    m_cbCountDecimals->setCurrentIndex(std::clamp(m_nCountDecimals, 0, 6));
    // Only the value 1 means leaving the program; any other number selects the tray.
    SelectExitChoice(SysSettings::ReadIniInt(IniPath(), SysSettings::kExitValue) == 1);
    m_chkAutoRun->SetCheck(m_main->m_bAutoRun == 1 ? 1 : 0);
}

// Takes the text as the new mode and checks the radio whose caption equals it. A text that matches
// none leaves all three unchecked, but m_strOperMode still holds it.
void CSysSettingDlg::SelectOperMode(const QString& mode)
{
    m_strOperMode = mode;
    for (CGrapChexBox* radio : {m_rdWholesale, m_rdRetail, m_rdBoth})
        radio->SetCheck(radio->text() == mode ? 1 : 0);
}

// Only sets the two checks to opposite states and stores nothing, so loading can use it as well as
// a click.
void CSysSettingDlg::SelectExitChoice(bool exitProgram)
{
    m_rdExit->SetCheck(exitProgram ? 1 : 0);
    m_rdToTray->SetCheck(exitProgram ? 0 : 1);
}

// Looks for the user's large picture, falls back to the default one and puts the result on the
// avatar button. A database error is only logged and leads to the default picture too.
void CSysSettingDlg::RefreshAvatar()
{
    QString path;
    if (m_main) {
        try {
            path = CSysBLL().GetHeadPic(m_main->m_db, m_main->m_strUserName);
        } catch (const CppSQLite3Exception& e) {
            CSuperLog::WriteLog(QStringLiteral("GetHeadPic Error:") + e.errorMessage(), LOG_LEVEL_INFO, true);
        }
    }
    // The last five characters are the small picture's digit and its ending. From "face1.bmp" they
    // leave "face", which becomes "face2.bmp".
    QImage picture;
    // The stored picture is the small one; its large partner ends in "2.bmp".
    if (path.endsWith(QLatin1String("bmp"), Qt::CaseInsensitive) && QFileInfo::exists(path) && path.size() >= 5)
        picture = SkinPictures::Picture(path.left(path.size() - 5) + QStringLiteral("2.bmp"));
    // This covers no stored path, a path of another kind, a vanished small file and a large
    // partner that could not be loaded.
    if (picture.isNull())
        picture = SkinPictures::Picture(Skin::Path(QStringLiteral("Skin2/login/default.bmp")));
    // Magenta is made transparent before the scaling. The other way round, smoothing would blend
    // it into the edges, and those pixels would no longer match the key.
    if (!picture.isNull())
        picture = SkinDraw::KeyedImage(picture, SkinColor::kMagenta)
                      .scaled(68, 68, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_btnAvatar->SetBitmapHandles(picture, picture, picture, picture);
    m_btnAvatar->update();
}

// Receives the queued choice of the tab strip. Indexes other than 0 and 1 change nothing.
void CSysSettingDlg::OnTabChanged(int index)
{
    if (index == 0) {
        ShowShopPage();
    } else if (index == 1) {
        // The balloon is taken down with the page that is about to be hidden, so it does not stay
        // behind over the system page.
        m_tooltip->HideTooltip();
        ShowSystemPage();
    }
}

void CSysSettingDlg::ShowShopPage()
{
    m_nCurPage = ShopPage;
    m_btnSave->show();
    LayoutControls();
    ShowPageControls(m_shopControls, m_systemControls);
}

// The page number is set before the controls change, because keyPressEvent uses it to decide which
// buttons answer Enter.
void CSysSettingDlg::ShowSystemPage()
{
    m_nCurPage = SystemPage;
    LayoutControls();
    ShowPageControls(m_systemControls, m_shopControls);
    // ShowPageControls has just shown the whole list, including these two. Their own conditions
    // must be applied afterwards or they would be visible in every case.
    m_chkIndustry->setVisible(IsStandardMode());
    m_lblNoTray->setVisible(!m_bTrayAvailable);
}

// The old page is hidden before the new one appears, so the controls of both are not on the dialog
// together. The update repaints the background between them.
void CSysSettingDlg::ShowPageControls(const QList<QWidget*>& shown, const QList<QWidget*>& hidden)
{
    for (QWidget* w : hidden)
        w->hide();
    for (QWidget* w : shown)
        w->show();
    update();
}

void CSysSettingDlg::resizeEvent(QResizeEvent* event)
{
    CCaptionlessDlg::resizeEvent(event);
    LayoutControls();
}

// PlaceFrameControls sets the close button, the cancel button and the tab strip itself and returns
// the rectangle left for the save button.
void CSysSettingDlg::LayoutControls()
{
    m_btnSave->setGeometry(Skin::PlaceFrameControls(size(), m_btnClose, m_btnCancel, m_tab));
    LayoutShopPage();
    LayoutSystemPage();
}

// Rows start at 75 and follow every 32 pixels, so row 7 with the completeness bar begins at 299.
// Labels end at 185, 4 pixels before the fields, and the fields run to 20 pixels from the right
// edge.
void CSysSettingDlg::LayoutShopPage()
{
    const int fieldLeft = 189;
    const int fieldWidth = width() - 20 - fieldLeft;
    auto row = [](int i) { return 75 + 32 * i; };
    m_btnAvatar->setGeometry(31, 85, 68, 68);
    m_btnChangeAvatar->setGeometry(30, 160, 70, 25);
    // Label column: the longer labels of the last rows start further left.
    const int labelLeft[] = {125, 125, 125, 125, 125, 101, 101, 113};
    // The loop takes its length from the list but its positions from labelLeft. A ninth label
    // would need a ninth entry there.
    for (int i = 0; i < m_shopLabels.size(); ++i)
        m_shopLabels[i]->setGeometry(FromLTRB(labelLeft[i], row(i), 185, row(i) + 24));
    m_edShopName->setGeometry(fieldLeft, row(0), fieldWidth, 24);
    // The radios are 20 high in a row of 24, so 2 pixels more at the top centre them.
    m_rdWholesale->setGeometry(fieldLeft, row(1) + 2, 80, 20);
    m_rdRetail->setGeometry(fieldLeft + 80, row(1) + 2, 80, 20);
    m_rdBoth->setGeometry(fieldLeft + 160, row(1) + 2, 120, 20);
    m_cbIndustry->setGeometry(fieldLeft, row(2), 160, 24);
    m_edAddress->setGeometry(fieldLeft, row(3), fieldWidth, 24);
    m_edContact->setGeometry(fieldLeft, row(4), fieldWidth, 24);
    m_edEmail->setGeometry(fieldLeft, row(5), fieldWidth, 24);
    m_edQQ->setGeometry(fieldLeft, row(6), fieldWidth, 24);
    m_barComplete->setGeometry(fieldLeft, row(7) + 2, fieldWidth, 20);
}

void CSysSettingDlg::LayoutSystemPage()
{
    const int x = 20;
    const int boxLeft = 120;
    // Labels in the order BuildSystemPage makes them.
    const QRect labels[] = {{x, 75, 100, 20},  {x, 140, 100, 20},  {boxLeft, 140, 76, 20},
                            {280, 140, 76, 20}, {x, 185, 100, 20}, {x, 250, 100, 20}};
    // As on the shop page, the list sets the number of turns, so each label needs its rectangle
    // above.
    for (int i = 0; i < m_systemLabels.size(); ++i)
        m_systemLabels[i]->setGeometry(labels[i]);
    m_chkProdCode->setGeometry(boxLeft, 75, width() - boxLeft - 10, 20);
    m_chkIndustry->setGeometry(boxLeft, 100, width() - boxLeft - 10, 20);
    // The combos are 24 high and start 2 pixels above their labels of 20, so both share the middle
    // line at 150. The 356 below is the price label's left edge 280 plus its width 76.
    m_cbCountDecimals->setGeometry(boxLeft + 76, 138, 60, 24);
    m_cbPriceDecimals->setGeometry(356, 138, 60, 24);
    // Without a tray the note stands beside the tray choice it is about.
    m_rdToTray->setGeometry(boxLeft, 185, m_bTrayAvailable ? 240 : 186, 20);
    m_rdExit->setGeometry(boxLeft, 210, 140, 20);
    // The note starts at 310. Without a tray the radio beside it ends at 120 + 186 = 306, while
    // its usual width would reach 360 and run under the note.
    m_lblNoTray->setGeometry(boxLeft + 190, 185, width() - boxLeft - 200, 20);
    m_chkAutoRun->setGeometry(boxLeft, 250, 200, 20);
}

void CSysSettingDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Only the buttons that answer Enter on the page take it; nowhere
        // does Enter end the dialog by itself.
        QWidget* focus = focusWidget();
        // Cancel answers Enter on both pages. The save button and the operating mode radios join
        // it only on the shop page.
        QList<CSkinBtn*> answering{m_btnCancel};
        if (m_nCurPage == ShopPage)
            answering += {m_btnSave, m_rdWholesale, m_rdRetail, m_rdBoth};
        for (CSkinBtn* b : answering)
            if (focus == b && b->isEnabled())
                b->click();
        // Returning without the base class keeps Enter from QDialog, which would click a default
        // button.
        return;
    }
    // QDialog would reject the dialog on Escape, so the key is dropped here.
    case Qt::Key_Escape:
        return;
    default:
        CCaptionlessDlg::keyPressEvent(event);
    }
}

// Sees the cancel button's events before the button does. Press and release are both swallowed,
// because a Qt button goes down on the one and clicks on the other.
bool CSysSettingDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Space does not press 取消.
    if (watched == m_btnCancel && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
        return true;
    return CCaptionlessDlg::eventFilter(watched, event);
}

/*
 * Builds the address book dialog, lays it out and runs its search, import, export and closing
 * commands. The constructor creates and connects the controls, and the first show loads the groups
 * and then the contacts. Ticks live in the database rather than in the dialog, so OnOK collects
 * its result from there, and each way of closing has to clear them. The current group in
 * m_strGroup decides what a refresh reloads, whereas search and export look across all groups.
 */
#include "CAddressBookDlg.h"

#include "ContactDialogParts.h"
#include "ContactNames.h"

#include <CBalloonTip.h>
#include <CCustomerBLL.h>
#include <CGrapChexBox.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <C_Grid.h>
#include <CppSQLite3Exception.h>
#include <ExcelExport.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTreeWidget>

using namespace ContactNames;

// The controls are children of the dialog, which deletes them. main may be null: the dialog then
// still opens, but the commands that need the database return without doing anything.
CAddressBookDlg::CAddressBookDlg(QWidget* parent, CQVMainServices* main)
    : CSkinDlg(parent), m_main(main), m_exportUi(&StandardExportUi())
{
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent runs
    // after the controls it places have been created.
    setFixedSize(kWidth, kHeight);
    const auto button = [this](const QString& text, const char* id) {
        auto* b = new CSkinBtn(text, this);
        b->setObjectName(QString::fromLatin1(id));
        ContactDialogParts::SkinLightButton(b);
        return b;
    };
    m_btnAddContact = button(QStringLiteral("新增联系人"), "ctl_1192");
    m_btnImport = button(QStringLiteral("导入"), "ctl_2465");
    m_btnExport = button(QStringLiteral("导出"), "ctl_1909");
    m_edSearch = new CSkinEdit(this);
    m_edSearch->setObjectName(QStringLiteral("ctl_2474"));
    m_btnSearch = button(QStringLiteral("查询"), "ctl_1587");
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("ctl_2460"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid = new C_Grid(this);
    m_grid->setObjectName(QStringLiteral("ctl_1563"));
    m_btnAddGroup = button(QStringLiteral("新增联系人组"), "ctl_1530");
    m_chkAll = new CGrapChexBox(QStringLiteral("全选"), CGrapChexBox::KindCheck, this);
    m_chkAll->setObjectName(QStringLiteral("ctl_2472"));
    m_chkAll->setAutoDefault(false);
    m_btnOK = new CSkinBtn(QStringLiteral("确定"), this);
    m_btnOK->setObjectName(QStringLiteral("ctl_1663"));
    ContactDialogParts::SkinHeavyButton(m_btnOK);
    m_btnCancel = button(QStringLiteral("取消"), "ctl_1535");
    m_btnClose = new CSkinBtn(this);
    m_btnClose->setObjectName(QStringLiteral("ctl_1503"));
    ContactDialogParts::SkinCloseButton(m_btnClose);
    if (m_main) {
        m_edSearch->setFont(m_main->PageFont());
        m_tree->setFont(m_main->PageFont());
        m_grid->setFont(m_main->PageFont());
    }
    m_tip = new CBalloonTip(this);
    SetUpGrid();

    connect(m_btnAddContact, &QPushButton::clicked, this, &CAddressBookDlg::OnAddContact);
    connect(m_btnImport, &QPushButton::clicked, this, &CAddressBookDlg::OnImport);
    connect(m_btnExport, &QPushButton::clicked, this, &CAddressBookDlg::OnExport);
    connect(m_btnSearch, &QPushButton::clicked, this, &CAddressBookDlg::OnSearch);
    connect(m_btnAddGroup, &QPushButton::clicked, this, &CAddressBookDlg::OnAddGroup);
    connect(m_chkAll, &QPushButton::clicked, this, &CAddressBookDlg::OnSelectAll);
    connect(m_btnOK, &QPushButton::clicked, this, &CAddressBookDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &CAddressBookDlg::OnCancel);
    connect(m_btnClose, &QPushButton::clicked, this, &CAddressBookDlg::OnCancel);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CAddressBookDlg::OnTreeItemChanged);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &CAddressBookDlg::OnTreeRightClick);
}

CAddressBookDlg::~CAddressBookDlg() = default;

// The data is loaded on the first show only. OnInitDialog sets the flag itself, so calling it
// before the show does not load twice.
void CAddressBookDlg::showEvent(QShowEvent* event)
{
    CSkinDlg::showEvent(event);
    if (!m_initDone)
        OnInitDialog();
}

void CAddressBookDlg::OnInitDialog()
{
    m_initDone = true;
    setWindowTitle(QStringLiteral("通讯录"));
    m_edSearch->SetPromptText(kSearchPrompt);
    LoadGroups();
    {
        // Selecting the root would otherwise fire currentItemChanged and run OnTreeItemChanged;
        // the load below is done explicitly instead.
        const QSignalBlocker quiet(m_tree);
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    }
    m_strGroup.clear();
    LoadContacts(QString(), QString());
}

// Reloads the tree first, then the grid for the current group. The empty key drops any search
// filter.
void CAddressBookDlg::Refresh()
{
    LoadGroups();
    LoadContacts(m_strGroup, QString());
}

// The prompt shown in an empty box is not a key, so it comes back as an empty string, which means
// no filter.
QString CAddressBookDlg::SearchKey() const
{
    QString key = Safe(m_edSearch->text()).trimmed();
    if (key == kSearchPrompt || m_edSearch->IsPromptShown())
        key.clear();
    return key;
}

void CAddressBookDlg::OnSearch()
{
    // The empty group makes the search cover all groups. m_strGroup is left alone, so a later
    // Refresh returns to the group chosen in the tree.
    LoadContacts(QString(), SearchKey());
}

void CAddressBookDlg::OnImport()
{
    if (m_main && m_main->RunExcelImport(5))
        Refresh();
}

// Exports by the text now in the search box, whether or not a search was run, and ignores the
// chosen group.
void CAddressBookDlg::OnExport()
{
    if (!m_main)
        return;
    const QString key = SearchKey();
    (void)ExportGridToExcel(
        this, QStringLiteral("通讯录"), m_main->m_db.path(),
        [key](CppSQLite3DB& db, long&) {
            QString error;
            return CCustomerBLL().QueryContactList(db, key, error);
        },
        QStringLiteral("分组名称,联系人,手机号码"), QStringLiteral("ContactGroup,CompanyName,Mobile"),
        QStringLiteral("-1,-1,-1"), *m_exportUi);
}

// Reads the ticked contacts from the database, so ticks made in a group no longer on show count
// too. Two mobiles A and B give "A,B,"; a contact without a mobile adds nothing, but its tick is
// cleared as well.
void CAddressBookDlg::OnOK()
{
    m_strResult.clear();
    if (m_main) {
        CppSQLite3DB& db = m_main->m_db;
        QString numbers;
        try {
            ScopedTransaction tx(db);
            CCustomerBLL customers;
            {
                // The block ends the query before ClearSelect updates the rows it was reading.
                CppSQLite3Query q = customers.GetContactsBySelect(db);
                for (; !q.isNull() && !q.eof(); q.nextRow()) {
                    const QString mobile = q.getStringField(QStringLiteral("Mobile"));
                    if (!mobile.isEmpty())
                        numbers += mobile + QLatin1Char(',');
                }
            }
            customers.ClearSelect(db);
            tx.commit();
            // Set only after the commit, so a failure leaves the result empty and the dialog open.
            m_strResult = numbers;
        } catch (const CppSQLite3Exception& e) {
            // The ticks stay for another try; nothing is handed back half read.
            SkinMsgBox(kMsgCaption, e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
            return;
        }
    }
    accept();
}

void CAddressBookDlg::ClearTicks()
{
    if (!m_main)
        return;
    try {
        ScopedTransaction tx(m_main->m_db);
        CCustomerBLL().ClearSelect(m_main->m_db);
        tx.commit();
    } catch (const CppSQLite3Exception&) {
        // Ticks left behind are cleared by the next close.
    }
}

void CAddressBookDlg::OnCancel()
{
    // Drops a result left by an earlier OnOK, so a cancelled dialog hands back nothing.
    m_strResult.clear();
    ClearTicks();
    reject();
}

void CAddressBookDlg::closeEvent(QCloseEvent* event)
{
    // After an accepted close OnOK has already cleared the ticks together with reading them.
    if (result() != QDialog::Accepted)
        ClearTicks();
    CSkinDlg::closeEvent(event);
}

// Escape is swallowed, so the base dialog does not reject on it. Enter is handled here and not
// passed on, so it acts on the focused control instead of a default button.
void CAddressBookDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget* focus = focusWidget();
        if (focus == m_edSearch) {
            OnSearch();
        } else if (auto* b = qobject_cast<QPushButton*>(focus)) {
            const QList<QPushButton*> buttons{m_btnAddContact, m_btnImport, m_btnExport, m_btnSearch, m_btnAddGroup,
                                              m_chkAll,        m_btnOK,     m_btnCancel, m_btnClose};
            // Only the dialog's own buttons are clicked; with the focus anywhere else Enter does
            // nothing.
            if (buttons.contains(b))
                b->click();
        }
        return;
    }
    default:
        CSkinDlg::keyPressEvent(event);
    }
}

// Controls on the right and at the bottom are placed from w and h, the others from fixed offsets.
// At 700 by 470 the grid spans 156 to 690 across and 72 to 421 down.
void CAddressBookDlg::resizeEvent(QResizeEvent* event)
{
    CSkinDlg::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_btnClose->setGeometry(w - 39, 0, 39, 24);
    m_btnAddContact->setGeometry(10, 40, 80, 25);
    m_btnImport->setGeometry(96, 40, 55, 25);
    m_btnExport->setGeometry(157, 40, 55, 25);
    m_btnSearch->setGeometry(w - 70, 40, 60, 25);
    m_edSearch->setGeometry(FromLTRB(w - 290, 41, w - 76, 64));
    m_tree->setGeometry(FromLTRB(10, 72, 150, h - 80));
    m_btnAddGroup->setGeometry(FromLTRB(10, h - 74, 150, h - 49));
    m_grid->setGeometry(FromLTRB(156, 72, w - 10, h - 49));
    m_chkAll->setGeometry(FromLTRB(160, h - 38, 230, h - 16));
    // At a width of 700 this button spans 613 to 690 and the one below 526 to 603, which leaves a
    // gap of 10.
    m_btnCancel->setGeometry(FromLTRB(w - 87, h - 40, w - 10, h - 15));
    m_btnOK->setGeometry(FromLTRB(w - 174, h - 40, w - 97, h - 15));
}

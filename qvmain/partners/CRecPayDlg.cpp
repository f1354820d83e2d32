/*
 * Runs the input side of a modal receipt or payment entry. The caller fills the public members
 * first, through PrepareNew or by hand; the first showEvent then runs OnInitDialog, which copies
 * them to the controls and formats them. After that UpdateData carries the values in either
 * direction, and OnDateChange reads, corrects and writes back through it. The company name goes
 * its own way: OnInitDialog sets it and OnOK reads it. The save button and Enter lead to OnOK,
 * which checks, writes and accepts; the cancel paths end in reject.
 */
#include "CRecPayDlg.h"

#include "PartnerNames.h"

#include <CBalloonTip.h>
#include <CCompanyPickerDlg.h>
#include <CNumEdit.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinDateEdit.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSysBLL.h>
#include <Money.h>
#include <ProgramFolder.h>

#include <QDateEdit>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace {

// base is the common start of four bitmap names below the program folder: \Skin2\droparrow_ gives
// droparrow_normal.bmp, droparrow_on.bmp, droparrow_press.bmp and droparrow_disable.bmp.
void SkinButton(CSkinBtn* button, const QString& base)
{
    const QString path = ProgramFolder::path() + base;
    button->SetBitmaps(path + QStringLiteral("normal.bmp"), path + QStringLiteral("on.bmp"),
                       path + QStringLiteral("press.bmp"), path + QStringLiteral("disable.bmp"));
    // Enter is the dialog's to decide (keyPressEvent).
    button->setAutoDefault(false);
    button->setDefault(false);
}

CSkinLabel* RightLabel(const QString& text, const QString& id, QWidget* parent)
{
    auto* label = new CSkinLabel(text, parent);
    label->setObjectName(id);
    label->SetAlignRight(true);
    return label;
}

}  // namespace

// The controls exist once this returns but show the members only after the first show. m_main can
// still be null when g_pMainDlg is, so code that uses it tests it first; OnOK does so for the
// whole save path.
CRecPayDlg::CRecPayDlg(QWidget* parent, CQVMainServices* main)
    : CCaptionlessDlg(parent), m_main(main ? main : g_pMainDlg)
{
    // The dialog is not visible yet, so Qt holds the resize event back until it is shown. By then
    // the controls that resizeEvent places have been created.
    setFixedSize(kWidth, kHeight);
    m_look.backMargins = QMargins(5, 5, 5, 5);
    m_look.logo = false;
    m_look.captionLeft = 35;
    m_look.captionTop = 8;
    m_look.captionRightInset = 60;
    m_look.captionBottom = 27;
    // The balloon has to exist before BuildControls, which connects the amount edit to it.
    m_tooltip = new CBalloonTip(this);
    m_tooltip->SetAutoPopDelay(kTipDelay);
    BuildControls();
    SkinButtons();
}

CRecPayDlg::~CRecPayDlg() = default;

void CRecPayDlg::BuildControls()
{
    m_lblDate = RightLabel(QStringLiteral("业务日期："), QStringLiteral("ctl_1022"), this);
    m_dtpDate = new CSkinDateEdit(this);
    m_dtpDate->setObjectName(QStringLiteral("ctl_1545"));
    // A year typed digit by digit passes through years before 2000; only
    // the finished date counts as a change.
    m_dtpDate->setKeyboardTracking(false);
    m_lblCode = RightLabel(QStringLiteral("业务编号："), QStringLiteral("ctl_1359"), this);
    m_lblCode->hide();
    // Hidden, yet it carries the business code: UpdateData(true) reads m_strBillCode back from
    // this edit, so a new code must be written here as well as to the member.
    m_edCode = new CSkinEdit(this);
    m_edCode->setObjectName(QStringLiteral("ctl_1286"));
    m_edCode->setReadOnly(true);
    m_edCode->setEnabled(false);
    m_edCode->hide();
    m_lblCompany = RightLabel(QStringLiteral("供应商名称："), QStringLiteral("ctl_1361"), this);
    m_edCompany = new CSkinEdit(this);
    m_edCompany->setObjectName(QStringLiteral("IDC_COMPANY_EDIT"));
    m_btnDrop = new CSkinBtn(this);
    m_btnDrop->setObjectName(QStringLiteral("ctl_1905"));
    // A helper of the company edit, not a field: Tab passes it by.
    m_btnDrop->setFocusPolicy(Qt::NoFocus);
    m_lblAmount = RightLabel(PartnerNames::kReceiptAmountLabel, QStringLiteral("ctl_1023"), this);
    m_edAmount = new CNumEdit(this);
    m_edAmount->setObjectName(QStringLiteral("IDC_REC_PAY_AMOUNT"));
    m_edAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblSummary = RightLabel(QStringLiteral("摘    要："), QStringLiteral("ctl_1360"), this);
    m_edSummary = new CSkinEdit(this);
    m_edSummary->setObjectName(QStringLiteral("ctl_1290"));
    m_btnOK = new CSkinBtn(QStringLiteral("保存关闭(&R)"), this);
    m_btnOK->setObjectName(QStringLiteral("ctl_IDOK"));
    m_btnCancel = new CSkinBtn(QStringLiteral("取  消(&C)"), this);
    m_btnCancel->setObjectName(QStringLiteral("ctl_IDCANCEL"));
    m_btnClose = new CSkinBtn(this);
    m_btnClose->setObjectName(QStringLiteral("ctl_1194"));
    m_btnClose->setFocusPolicy(Qt::NoFocus);

    if (m_main) {
        const QList<QWidget*> edits = {m_dtpDate, m_edCode, m_edAmount, m_edSummary, m_edCompany};
        for (QWidget* w : edits)
            w->setFont(m_main->PageFont());
    }
    // Tab runs company, date, amount, summary, save, cancel. Without these calls the order of
    // creation would rule and put the date first.
    setTabOrder(m_edCompany, m_dtpDate);
    setTabOrder(m_dtpDate, m_edAmount);
    setTabOrder(m_edAmount, m_edSummary);
    setTabOrder(m_edSummary, m_btnOK);
    setTabOrder(m_btnOK, m_btnCancel);

    connect(m_btnOK, &QPushButton::clicked, this, &CRecPayDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &CRecPayDlg::OnCancel);
    connect(m_btnClose, &QPushButton::clicked, this, [this] {
        if (m_pCompanyPicker)
            m_pCompanyPicker->HidePopup();
        OnCancel();
    });
    connect(m_btnDrop, &QPushButton::clicked, this, &CRecPayDlg::OnDropArrow);
    // textEdited is raised by typing and not by setText, so a name placed by code does not open
    // the list.
    connect(m_edCompany, &QLineEdit::textEdited, this, &CRecPayDlg::OnCompanyEdited);
    connect(m_dtpDate, &QDateEdit::dateChanged, this, &CRecPayDlg::OnDateChange);
    connect(m_edAmount, &QLineEdit::textChanged, m_tooltip, &CBalloonTip::HideTooltip);
    m_edAmount->installEventFilter(this);
}

void CRecPayDlg::SkinButtons()
{
    SkinButton(m_btnOK, QStringLiteral("\\Skin2\\dialog\\btn_h_"));
    SkinButton(m_btnCancel, QStringLiteral("\\Skin2\\dialog\\btn_l_"));
    SkinButton(m_btnClose, QStringLiteral("\\Skin2\\dialog\\btn_close_"));
    SkinButton(m_btnDrop, QStringLiteral("\\Skin2\\droparrow_"));
}

// The direction picks every text here. m_nAccountID returns to 0 so that WriteEntry inserts
// instead of changing a row. Call it before the first show: OnInitDialog runs once, and members
// set later do not reach the controls by themselves.
void CRecPayDlg::PrepareNew(bool receipt, const QString& companyName)
{
    m_bReceipt = receipt;
    m_strCaption = receipt ? PartnerNames::kReceiptNewCaption : PartnerNames::kPaymentNewCaption;
    m_strAmountLabel = receipt ? PartnerNames::kReceiptAmountLabel : PartnerNames::kPaymentAmountLabel;
    m_strCompanyLabel = receipt ? PartnerNames::kCustomerLabel : PartnerNames::kSupplierLabel;
    m_strSummary = receipt ? PartnerNames::kReceiptSummary : PartnerNames::kPaymentSummary;
    m_strAmount = QStringLiteral("0.00");
    m_strCompanyName = companyName;
    m_nAccountID = 0;
    if (!m_main)
        return;
    // The date comes first because the code is asked for that date. Without a main window both
    // keep their old values.
    m_tmBizDate = m_main->Now();
    m_strBillCode = CSysBLL().GetBillCode(m_main->m_db, BillType(), CSysBLL::CTime2CString(m_tmBizDate));
}

int CRecPayDlg::CompanyType() const
{
    return m_bReceipt ? CCompanyPickerDlg::kCustomers : CCompanyPickerDlg::kSuppliers;
}

// GetBillCode draws the number under this type and UpDateBillCode advances the counter under it.
// Both need the same type, or the number offered would no longer follow the counter.
QString CRecPayDlg::BillType() const
{
    return m_bReceipt ? PartnerNames::kReceiptBillType : PartnerNames::kPaymentBillType;
}

// A dialog gets a show event each time it appears; m_initDone keeps a later one from overwriting
// what was typed.
void CRecPayDlg::showEvent(QShowEvent* event)
{
    CCaptionlessDlg::showEvent(event);
    if (!m_initDone)
        OnInitDialog();
}

// Goes there and back: the members fill the controls, the edits get their limits and the formatted
// amount, and UpdateData(true) then reads the result so that the members match what is displayed.
void CRecPayDlg::OnInitDialog()
{
    m_initDone = true;
    if (!m_tmBizDate.isValid() && m_main)
        m_tmBizDate = m_main->Now();
    UpdateData(false);
    setWindowTitle(m_strCaption);
    m_strTitle = m_bReceipt ? PartnerNames::kReceiptTitle : PartnerNames::kPaymentTitle;
    // Kept in a member because OnOK compares the company text with it to tell an empty field from
    // a name.
    m_strPrompt = m_bReceipt ? QStringLiteral("请直接输入客户名称") : QStringLiteral("请直接输入供应商名称");
    m_edCompany->SetPromptText(m_strPrompt);
    m_edCompany->SetMaxChars(kMaxCompanyChars);
    m_edCompany->SetText(m_strCompanyName);
    m_lblCompany->setText(m_strCompanyLabel);

    // With 2 decimals the integer part gets 12 - (2 + 1) = 9 digits; with 0 decimals there is no
    // point to count and all 12 remain. qMax leaves one digit even if the decimals use up the
    // length.
    const int decimals = m_main ? m_main->m_nMoneyDecimals : 2;
    m_edAmount->SetDecimals(decimals);
    // Twelve characters in all, the point and the decimals included.
    m_edAmount->SetIntDigits(qMax(1, kMaxAmountChars - (decimals > 0 ? decimals + 1 : 0)));
    m_edAmount->setMaxLength(kMaxAmountChars);
    // The member is text that a caller may have written in another form, so it is parsed and
    // formatted again. Without a main window 5 becomes 5.00.
    const double amount = Money::FromText(m_strAmount);
    m_edAmount->SetValueText(m_main ? m_main->FormatMoney(amount) : QString::number(amount, 'f', decimals));
    m_edSummary->SetMaxChars(kMaxSummaryChars);
    UpdateData(true);

    // The company is what the operator usually types first; the amount's
    // text stays selected for when the focus gets there.
    m_edAmount->selectAll();
    m_edCompany->setFocus();
    m_edCompany->selectAll();
}

// Reading replaces the members, so a value set in a member but not yet written to its control is
// lost at the next read. Callers therefore read first, change the members, then write.
void CRecPayDlg::UpdateData(bool save)
{
    if (save) {
        m_strAmount = m_edAmount->text();
        m_strBillCode = m_edCode->text();
        m_strSummary = m_edSummary->text();
        m_strAmountLabel = m_lblAmount->text();
        // The picker supplies just the date and the time of day is carried over: 14:20 on March 5
        // moved to March 8 stays 14:20. An invalid picker date gives an invalid QDateTime, which
        // OnDateChange tests for.
        const QTime time = m_tmBizDate.isValid() ? m_tmBizDate.time() : QTime(0, 0);
        m_tmBizDate = m_dtpDate->date().isValid() ? QDateTime(m_dtpDate->date(), time) : QDateTime();
        return;
    }
    // Skipped when equal, because setting the text of a line edit moves the cursor and drops the
    // selection even if nothing changes. The summary below is treated alike.
    if (m_edAmount->text() != m_strAmount)
        m_edAmount->SetValueText(m_strAmount);
    m_edCode->setText(m_strBillCode);
    if (m_edSummary->text() != m_strSummary)
        m_edSummary->setText(m_strSummary);
    m_lblAmount->setText(m_strAmountLabel);
    // setDate would raise dateChanged and so call OnDateChange, which itself ends in this method.
    const QSignalBlocker quiet(m_dtpDate);
    m_dtpDate->setDate(m_tmBizDate.date());
}

void CRecPayDlg::OnDateChange()
{
    // Copied before UpdateData(true) replaces the member; the month comparison below needs the old
    // date.
    const QDateTime previous = m_tmBizDate;
    UpdateData(true);
    if (!m_tmBizDate.isValid() && m_main)
        m_tmBizDate = m_main->Now();
    else if (m_tmBizDate.date().year() < 2000)
        m_tmBizDate = CSysBLL::CString2CTime(QStringLiteral("1999-12-31 00:00:00"));
    // The code belongs to a month: going from March 5 to March 20 keeps it, while March 31 to
    // April 1, or March of one year to March of the next, draws a new one.
    const QDate now = m_tmBizDate.date();
    const QDate before = previous.date();
    // The number is only drawn here; it is taken when the entry is saved.
    if (m_main && (now.year() != before.year() || now.month() != before.month()))
        m_strBillCode = CSysBLL().GetBillCode(m_main->m_db, BillType(), CSysBLL::CTime2CString(m_tmBizDate));
    // Also puts the new code into the hidden edit; otherwise the read in OnOK would bring the old
    // one back.
    UpdateData(false);
}

// Creates the list on the first call and returns the same one afterwards. Code that merely wants
// to hide the list tests m_pCompanyPicker instead, so that it does not create one.
CCompanyPickerDlg* CRecPayDlg::Picker()
{
    if (!m_pCompanyPicker) {
        m_pCompanyPicker = new CCompanyPickerDlg(this, 0, m_main, false);
        m_pCompanyPicker->SetAfterEnter(&CAnchoredPopup::FocusNextField);
    }
    return m_pCompanyPicker;
}

void CRecPayDlg::OnCompanyEdited(const QString& text)
{
    if (m_main)
        Picker()->Fill(text, CompanyType(), m_edCompany, m_main, false, false);
}

// Searches with an empty text, unlike OnCompanyEdited, so a name already in the edit does not
// narrow the list.
void CRecPayDlg::OnDropArrow()
{
    if (m_main)
        Picker()->Fill(QString(), CompanyType(), m_edCompany, m_main, false, false);
    m_edCompany->setFocus();
    m_edCompany->selectAll();
}

void CRecPayDlg::OnCancel() { reject(); }

void CRecPayDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget* focus = focusWidget();
        // A shown list takes Enter itself (the chosen company); without one
        // Enter in the company edit does nothing, so a half-typed name is
        // never saved by accident.
        if (focus == m_edCompany)
            return;
        // Without this case Enter with the focus on the cancel button would fall through to OnOK
        // and save.
        if (auto* button = qobject_cast<CSkinBtn*>(focus)) {
            button->click();
            return;
        }
        OnOK();
        return;
    }
    case Qt::Key_Escape:
        OnCancel();
        return;
    default:
        CCaptionlessDlg::keyPressEvent(event);
    }
}

void CRecPayDlg::mousePressEvent(QMouseEvent* event)
{
    if (m_pCompanyPicker)
        m_pCompanyPicker->HidePopup();
    m_tooltip->HideTooltip();
    CCaptionlessDlg::mousePressEvent(event);
}

// Only observes: the event still goes to the base class, so the edit handles the loss of focus as
// usual.
bool CRecPayDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edAmount && event->type() == QEvent::FocusOut)
        m_tooltip->HideTooltip();
    return CCaptionlessDlg::eventFilter(watched, event);
}

// The rows sit at fixed heights and the right-hand edges follow the width. At 424 by 210 the
// company edit meets its arrow at x 391, save spans 250 to 327 and cancel 337 to 414, both from y
// 175 to 200.
void CRecPayDlg::resizeEvent(QResizeEvent* event)
{
    CCaptionlessDlg::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_btnClose->setGeometry(w - 39, 0, 39, 24);
    m_lblCompany->setGeometry(FromLTRB(8, 50, 80, 75));
    m_edCompany->setGeometry(FromLTRB(82, 50, w - 33, 75));
    m_btnDrop->setGeometry(FromLTRB(w - 33, 50, w - 15, 75));
    m_lblDate->setGeometry(FromLTRB(20, 85, 80, 110));
    m_dtpDate->setGeometry(FromLTRB(82, 85, 182, 110));
    m_lblAmount->setGeometry(FromLTRB(212, 85, 272, 110));
    m_edAmount->setGeometry(FromLTRB(274, 85, w - 15, 110));
    m_lblSummary->setGeometry(FromLTRB(20, 120, 80, 145));
    m_edSummary->setGeometry(FromLTRB(82, 120, w - 15, 145));
    m_btnCancel->setGeometry(FromLTRB(w - 87, h - 35, w - 10, h - 10));
    m_btnOK->setGeometry(FromLTRB(w - 174, h - 35, w - 97, h - 10));
}

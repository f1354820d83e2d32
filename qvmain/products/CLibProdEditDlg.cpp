/*
 * Edits one product in a strip of fields and writes it back to the database. LoadRow fills the
 * fields from a list record, rereads from the database what the strip does not show and sets
 * m_productId, without which OnSave does nothing. OnSave tests the name and calls SaveChecked,
 * which settles a clash with another product before WriteProduct runs. The Outcome it returns
 * decides whether OnSave refreshes the product cache and whether it emits Saved. The strip hides
 * when the focus leaves it, except while AskBox holds it open.
 */
#include "CLibProdEditDlg.h"

#include "PriceSearchNames.h"
#include "PriceSearchRow.h"

#include <CBalloonTip.h>
#include <CBorderEdit.h>
#include <CNumEdit.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <ScopedTransaction.h>
#include <SkinColor.h>
#include <SkinMsgBox.h>
#include <WaitCursor.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <iterator>

namespace PN = PriceSearchNames;
namespace Row = PriceSearchRow;

namespace {

constexpr int kTextLimit = 70;
constexpr int kUnitLimit = 10;
constexpr COLORREF kRowColour = 0xEBCEB0;  // the page's highlighted row

bool IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// Sets a number field up for the given decimals. With 2 decimals it takes 10 characters, the point
// included, so eight whole digits leave room for the point and one decimal.
void SetupNumber(CNumEdit* edit, int decimals)
{
    edit->SetDecimals(decimals);
    // The character limit rules the length, as the field's own limit does.
    edit->SetIntDigits(8);
    edit->setMaxLength(decimals + 8);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// What the lookup found besides the edited product.
struct Match {
    // The fields below mean something only when this is true.
    bool found = false;
    int id = 0;
    QString name;
    QString code;
    int isLocal = 1;
    int isDisable = 0;
};

}  // namespace

CLibProdEditDlg::CLibProdEditDlg(CQVMainServices& main, QWidget* parent)
    : QWidget(parent), m_main(main)
{
    // Qt does not clear the background with this attribute, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(main.PageFont());
    m_code = new CSkinEdit(this);
    m_name = new CSkinEdit(this);
    m_stock = new CNumEdit(this);
    m_stockLabel = new CSkinLabel(this);
    m_unit = new CBorderEdit(this);
    m_inPrice = new CNumEdit(this);
    m_hiddenPrice = new CBorderEdit(this);
    m_wholesale = new CNumEdit(this);
    m_retail = new CNumEdit(this);
    m_save = new CSkinBtn(PN::kSave, this);

    m_code->SetMaxChars(kTextLimit);
    m_name->SetMaxChars(kTextLimit);
    m_unit->setMaxLength(kUnitLimit);
    SetupNumber(m_stock, main.m_nCountDecimals);
    for (CNumEdit* price : {m_inPrice, m_wholesale, m_retail})
        SetupNumber(price, main.m_nPriceDecimals);
    m_stockLabel->SetAlignRight(true);
    m_hiddenPrice->setText(PN::kHiddenPrice);
    m_hiddenPrice->setEnabled(false);
    m_save->SetBitmaps(QStringLiteral("\\Skin2\\dialog\\btn_l_normal.bmp"), QStringLiteral("\\Skin2\\dialog\\btn_l_on.bmp"),
                       QStringLiteral("\\Skin2\\dialog\\btn_l_press.bmp"),
                       QStringLiteral("\\Skin2\\dialog\\btn_l_disable.bmp"));
    m_code->setVisible(main.m_bIsProdCode != 0);
    if (main.m_bSmallScreen)
        m_nameWidth = 210;

    // One list gives the font, the event filter and the tab order, which is also the path Enter
    // takes through focusNextChild. The stock label and the hidden price take no input and are
    // left out.
    QWidget* order[] = {m_code, m_name, m_stock, m_unit, m_inPrice, m_wholesale, m_retail, m_save};
    for (QWidget* w : order) {
        w->setFont(main.PageFont());
        w->installEventFilter(this);
    }
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    connect(m_save, &QPushButton::clicked, this, &CLibProdEditDlg::OnSave);

    m_balloon = new CBalloonTip(this);
    m_balloon->SetDirection(CBalloonTip::BelowRight);
    m_balloon->SetAutoPopDelay(CBalloonTip::kDefaultDelay);
    m_balloon->SetBorder(CBalloonTip::kBorder, 1);
    m_balloon->SetColorBk(CBalloonTip::kBackTop, CBalloonTip::kBackMiddle, CBalloonTip::kBackBottom);

    // The strip lives only while the operator works in it: any focus
    // elsewhere in the program (or leaving the program) hides it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
    resize(parent ? parent->width() : 800, kHeight);
}

CLibProdEditDlg::~CLibProdEditDlg() = default;

void CLibProdEditDlg::OnFocusChanged(QWidget* now)
{
    if (!isVisible() || m_holdOpen)
        return;
    // A null widget means that the focus left the program; that hides the strip too.
    if (now && (now == this || isAncestorOf(now)))
        return;
    hide();
}

// Returns 1 when the product is loaded, else 0. An empty record leaves the product loaded before
// in place, while the later failures leave m_productId at 0, so that a following OnSave returns at
// once.
int CLibProdEditDlg::LoadRow(const QString& record)
{
    if (record.isEmpty())
        return 0;
    m_productId = 0;
    m_typeName.clear();
    m_remark.clear();
    const QStringList f = Row::Fields(record);
    // Checked before the fields are read by index, which a short record would overrun.
    if (f.size() < Row::kFieldCount)
        return 0;
    const int id = f.at(Row::kProductId).toInt();
    QString style;
    {
        // The block ends the query before the fields are filled. A product no longer in the
        // database stops the load here.
        CppSQLite3Query q = CProductsBLL().GetProductsByID(m_main.m_db, id);
        if (q.eof())
            return 0;
        // Type and remark have no field on the strip; they are kept so that WriteProduct can hand
        // them back unchanged.
        m_typeName = q.getStringField(QStringLiteral("TypeName"));
        m_remark = q.getStringField(QStringLiteral("Remark"));
        style = q.getStringField(QStringLiteral("StyleType"));
    }
    m_productId = id;
    m_code->SetText(f.at(Row::kCode));
    m_name->SetText(f.at(Row::kName));
    m_stock->SetValueText(f.at(Row::kStock));
    m_stockLabel->setText(f.at(Row::kStock));
    m_unit->setText(f.at(Row::kUnit));
    m_inPrice->SetValueText(f.at(Row::kInPrice));
    m_wholesale->SetValueText(f.at(Row::kWholesale));
    m_retail->SetValueText(f.at(Row::kRetail));

    // Clothing products keep their stock per colour and size: shown, not edited.
    m_styleStock = !style.isEmpty();
    m_stock->setVisible(!m_styleStock);
    m_stockLabel->setVisible(m_styleStock);
    const bool seesPrice = m_main.HasRight(PN::kRightInPrice);
    // The price field is filled even when it is hidden, because WriteProduct reads it: a user
    // without the right saves the old purchase price unchanged.
    m_inPrice->setVisible(seesPrice);
    m_hiddenPrice->setVisible(!seesPrice);
    LayoutFields();
    return 1;
}

void CLibProdEditDlg::LayoutFields()
{
    // isVisibleTo ignores whether the strip itself is shown, so the layout is also right while it
    // is hidden. The name takes over the room of a hidden code: with m_nameWidth 210 it covers 104
    // to 327 beside the code and 4 to 327 without it, so the later fields stay put.
    const int c = m_code->isVisibleTo(this) ? 100 : 0;
    const int h = kHeight;
    m_code->setGeometry(2, 0, 100, h);
    m_name->setGeometry(4 + c, 0, m_nameWidth + 113 - c, h);
    // QRect::right() is the last pixel inside the field, hence the 1 before the gap of 2.
    int x = m_name->geometry().right() + 1 + 2;
    m_stock->setGeometry(x, 0, 80, h);
    m_stockLabel->setGeometry(x, 0, 80, h);
    x += 80 + 2;
    m_unit->setGeometry(x, 0, 35, h);
    x += 35 + 2;
    m_inPrice->setGeometry(x, 0, 85, h);
    m_hiddenPrice->setGeometry(x, 0, 85, h);
    x += 85 + 2;
    m_wholesale->setGeometry(x, 0, 85, h);
    x += 85 + 2;
    m_retail->setGeometry(x, 0, 85, h);
    m_save->setGeometry(width() - 55, 0, 50, 25);
}

void CLibProdEditDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutFields();
}

void CLibProdEditDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), SkinColor::ToQColor(kRowColour));
}

bool CLibProdEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape)
            return true;
        if (IsEnter(key)) {
            // Enter saves on the button and elsewhere moves to the next field. Returning true
            // keeps the key from the watched widget.
            if (watched == m_save)
                OnSave();
            else
                focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CLibProdEditDlg::keyPressEvent(QKeyEvent* event)
{
    // Esc and Enter never reach the page or the main window.
    if (event->key() == Qt::Key_Escape || IsEnter(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CLibProdEditDlg::ShowMessage(const QString& text)
{
    m_balloon->ShowHelpTooltip(mapToGlobal(QPoint(10, 20)), text);
    // Whatever the message is about, the focus goes to the name, selected so that typing replaces
    // it.
    m_name->setFocus();
    m_name->selectAll();
}

unsigned CLibProdEditDlg::AskBox(const QString& caption, const QString& text, int icon, int buttons)
{
    // The box takes the focus, and OnFocusChanged would hide the strip behind it without this
    // flag.
    m_holdOpen = true;
    const unsigned answer = SkinMsgBox(caption, text, icon, buttons);
    m_holdOpen = false;
    return answer;
}

void CLibProdEditDlg::OnSave()
{
    if (m_productId < 1)
        return;
    QString code = m_code->text();
    QString name = m_name->text();
    QString unit = m_unit->text();
    CSysBLL::GetSafeString(code);
    CSysBLL::GetSafeString(name);
    CSysBLL::GetSafeString(unit);
    // Tested after GetSafeString, so the check sees the text that would be stored.
    if (name.isEmpty()) {
        ShowMessage(PN::kNameEmpty);
        return;
    }
    // Copied first, because a box or a slot run during the save could load another row; the signal
    // then still names the product the save began with.
    const int productId = m_productId;
    Outcome outcome = Outcome::NotSaved;
    try {
        outcome = SaveChecked(name, code, unit);
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
        AskBox(PN::kPromptCaption, e.errorMessage(), MsgBox::IconNotice, MsgBox::ButtonsOk);
    }
    // Only Stop ends here, with its message shown and the strip left open. NotSaved, as after a
    // database error or a declined question, skips the cache refresh but still emits Saved.
    if (outcome == Outcome::Stop)
        return;
    if (outcome == Outcome::Saved)
        m_main.UpdateProdListCache();
    WaitCursor wait;
    emit Saved(productId);
}

CLibProdEditDlg::Outcome CLibProdEditDlg::SaveChecked(const QString& name, const QString& code, const QString& unit)
{
    CProductsBLL products;
    Match match;
    {
        CppSQLite3Query q = products.GetProductByNameOrCode(m_main.m_db, name, code, true);
        for (; !q.eof(); q.nextRow()) {
            // The lookup can return the edited product itself, which is no clash. The first other
            // product decides.
            if (q.getIntField(QStringLiteral("ProductID")) == m_productId)
                continue;
            match.found = true;
            match.id = q.getIntField(QStringLiteral("ProductID"));
            match.name = q.getStringField(QStringLiteral("ProductName"));
            match.code = q.getStringField(QStringLiteral("ProductCode"));
            match.isLocal = q.getIntField(QStringLiteral("IsLocal"));
            match.isDisable = q.getIntField(QStringLiteral("IsDisable"));
            break;
        }
    }
    if (!match.found)
        return WriteProduct(name, code, unit) == 1 ? Outcome::Saved : Outcome::NotSaved;

    if (match.isLocal == 0) {
        // A product of the downloaded library under this name gives way to
        // the shop's own one: both changes or neither.
        ScopedTransaction both(m_main.m_db);
        products.DeleteProducts(m_main.m_db, match.id);
        if (WriteProduct(name, code, unit) != 1) {
            // Brings the library product just deleted back before the message is shown.
            both.rollback();
            ShowMessage(PN::kSaveFailed);
            return Outcome::Stop;
        }
        both.commit();
        return Outcome::Saved;
    }

    // Compared without regard to case. Saving "Tea" with code A1 against "tea" with B2 matches in
    // one only and is refused as a duplicate; against "TEA" with a1 both match and the checks
    // below decide. Two empty codes count as the same.
    const bool sameCode = match.code.toUpper() == code.toUpper();
    const bool sameName = match.name.toUpper() == name.toUpper();
    if (sameCode != sameName) {
        ShowMessage(PN::kDuplicate.arg(match.name));
        return Outcome::Stop;
    }
    // A clashing product still in use blocks the save; only a stopped one leads to the question.
    if (match.isDisable != 1) {
        ShowMessage(PN::kExists);
        return Outcome::Stop;
    }
    if (AskBox(PN::kAppCaption, PN::kExistsStopped, MsgBox::IconQuestion, MsgBox::ButtonsYesNo) != MsgBox::ResultOk)
        return Outcome::NotSaved;
    // The answer promises the stopped product back; the edited one stays
    // as it was.
    products.EnableProduct(m_main.m_db, match.id);
    m_main.UpdateProdListCache();
    emit ProductEnabled(match.id);
    // The cache is already refreshed above, so NotSaved spares OnSave a second refresh.
    return Outcome::NotSaved;
}

// Writes the edited product; the callers take 1 as success and anything else as failure. For
// clothing products the stock comes from the label, so the value loaded with the row goes back
// unchanged.
int CLibProdEditDlg::WriteProduct(const QString& name, const QString& code, const QString& unit)
{
    const QString stock = m_styleStock ? m_stockLabel->text() : m_stock->text();
    // Retail is passed before wholesale, the reverse of their order on the strip.
    return CProductsBLL().UpdateProducts(m_main.m_db, m_productId, name, code, m_typeName, unit, stock,
                                         m_inPrice->text(), m_retail->text(), m_wholesale->text(), m_remark);
}

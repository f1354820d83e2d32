/*
 * Builds a fixed-size settings dialog by hand, naming its controls after their ids so that Control
 * can find them. The values travel through the public members: Fill copies them into the controls,
 * and OnOk copies the controls back and accepts. The colour button and the check boxes also write
 * their members at the moment of the click, so after a cancel the members may already differ from
 * what the caller set. A caller must therefore take them over only when the dialog was accepted.
 */
#include "CPrintOtherSetDlg.h"

#include "PrintFrameButton.h"

#include <CColorPalette.h>
#include <CColorPickerBtn.h>
#include <CNumEdit.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinLabel.h>
#include <SkinDraw.h>

#include <QGroupBox>
#include <QKeyEvent>

namespace {

CSkinLabel* Label(int id, const QString& text, const QRect& at, QWidget* parent)
{
    auto* l = new CSkinLabel(text, parent);
    l->setObjectName(QStringLiteral("ctl_%1").arg(id));
    l->setGeometry(at);
    return l;
}

// Folds every nonzero state into 1, so a stored 2 or -1 shows as checked.
int CheckOf(int state) { return state != 0 ? 1 : 0; }

}  // namespace

CPrintOtherSetDlg::CPrintOtherSetDlg(QWidget* parent) : CCaptionlessDlg(parent)
{
    setWindowTitle(QStringLiteral("打印设置-其他设置"));
    setFixedSize(kWidth, kHeight);
    m_look.icon = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\smallTitle.bmp"));
    m_look.backMargins = QMargins(1, 10, 1, 1);
    // With a height of 290 this is y 246, between the lower box, which ends at 240, and the
    // buttons, which start at 255.
    m_look.separatorFromBottom = 44;

    // The group boxes frame the two halves; their texts stay blank.
    auto* page = new QGroupBox(this);
    page->setObjectName(QStringLiteral("ctl_1712"));
    page->setGeometry(12, 36, kWidth - 24, 130);
    auto* options = new QGroupBox(this);
    options->setObjectName(QStringLiteral("ctl_1713"));
    options->setGeometry(12, 170, kWidth - 24, 70);

    Label(1536, QStringLiteral("    打印份数："), QRect(24, 48, 100, 22), this);
    m_copies = NumberEdit(1537, 4, QRect(126, 48, 60, 22));
    Label(1532, QStringLiteral("每页打印行数："), QRect(24, 76, 100, 22), this);
    m_rows = NumberEdit(1534, 3, QRect(126, 76, 60, 22));
    // The entry count shares the place of the rows field and stays hidden; it is kept so that Fill
    // and OnOk can carry the value through.
    Label(1533, QStringLiteral("单据总分录数："), QRect(24, 76, 100, 22), this)->hide();
    m_entries = NumberEdit(1531, 9, QRect(126, 76, 60, 22));
    m_entries->hide();
    Label(1703, QStringLiteral("横向打印起点："), QRect(24, 104, 100, 22), this);
    m_left = NumberEdit(1705, 3, QRect(126, 104, 60, 22));
    Label(1707, QStringLiteral("毫米"), QRect(190, 104, 40, 22), this);
    Label(1704, QStringLiteral("纵向打印起点："), QRect(24, 132, 100, 22), this);
    m_top = NumberEdit(1700, 3, QRect(126, 132, 60, 22));
    Label(1708, QStringLiteral("毫米"), QRect(190, 132, 40, 22), this);
    Label(1706, QStringLiteral("活动文本颜色："), QRect(200, 48, 100, 22), this);
    m_color = new CColorPickerBtn(this);
    m_color->setObjectName(QStringLiteral("ctl_1711"));
    m_color->setGeometry(236, 76, 60, 22);
    connect(m_color, &CColorPickerBtn::ColorChanged, this, [this](COLORREF c) { m_textColor = c; });

    m_skipBlank = CheckBox(1687, QStringLiteral("不打印空白行"), &m_nSkipBlankRows, QRect(24, 182, 130, 22));
    m_fixedText = CheckBox(1689, QStringLiteral("打印固定文本"), &m_nPrintFixedText, QRect(170, 182, 130, 22));
    m_warn = CheckBox(1688, QStringLiteral("超出页边距时警告"), &m_nWarn, QRect(24, 210, 140, 22));
    m_table = CheckBox(1690, QStringLiteral("打印表格"), &m_nPrintTable, QRect(170, 210, 130, 22));

    // Save covers x 156 to 233 and cancel starts at 243, which leaves a gap of 10.
    m_ok = PrintFrameButton(QStringLiteral("保存(&R)"), 1, QStringLiteral("btn_h"), this);
    m_ok->setGeometry(kWidth - 174, kHeight - 35, 77, 25);
    m_cancel = PrintFrameButton(QStringLiteral("取消(&C)"), 2, QStringLiteral("btn_l"), this);
    m_cancel->setGeometry(kWidth - 87, kHeight - 35, 77, 25);
    m_close = PrintFrameButton(QString(), 1192, QStringLiteral("btn_close"), this);
    m_close->setGeometry(kWidth - 39, 0, 39, 24);
    connect(m_ok, &QPushButton::clicked, this, &CPrintOtherSetDlg::OnOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // The chain skips the hidden entry count field between rows and left.
    setTabOrder(m_copies, m_rows);
    setTabOrder(m_rows, m_left);
    setTabOrder(m_left, m_top);
    // This shows the members' defaults; a caller that sets the members afterwards has to call Fill
    // again.
    Fill();
}

CPrintOtherSetDlg::~CPrintOtherSetDlg() = default;

// Makes a whole-number field limited to the given digits, so 3 allows values up to 999. The page
// font is used only when the main window exists.
CNumEdit* CPrintOtherSetDlg::NumberEdit(int id, int digits, const QRect& at)
{
    auto* e = new CNumEdit(this);
    e->setObjectName(QStringLiteral("ctl_%1").arg(id));
    e->SetDecimals(0);
    e->SetIntDigits(digits);
    e->setMaxLength(digits);
    e->setGeometry(at);
    if (g_pMainDlg)
        e->setFont(g_pMainDlg->PageFont());
    return e;
}

// The click handler keeps the state pointer, so it must point to something that lives as long as
// the button, here a member of the dialog. The handler does the toggling itself and then stores
// the new state.
CSkinBtn* CPrintOtherSetDlg::CheckBox(int id, const QString& text, int* state, const QRect& at)
{
    auto* b = new CSkinBtn(text, this);
    b->setObjectName(QStringLiteral("ctl_%1").arg(id));
    // The drawn skin has the tick in checkbox1a and the empty box in 2a.
    b->SetCheckBitmaps(QStringLiteral("\\Skin2\\checkbox1a.bmp"), QStringLiteral("\\Skin2\\checkbox1a.bmp"),
                       QStringLiteral("\\Skin2\\checkbox2a.bmp"), QStringLiteral("\\Skin2\\checkbox2a.bmp"), false);
    b->setGeometry(at);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter could then
    // press it.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [b, state] {
        b->ToggleCheck();
        *state = b->GetCheck();
    });
    return b;
}

void CPrintOtherSetDlg::Fill()
{
    m_copies->setText(m_strCopies);
    m_rows->setText(m_strRowsPerPage);
    m_entries->setText(m_strEntryCount);
    m_left->setText(m_strLeft);
    m_top->setText(m_strTop);
    m_color->SetColor(m_textColor);
    m_skipBlank->SetCheck(CheckOf(m_nSkipBlankRows));
    m_fixedText->SetCheck(CheckOf(m_nPrintFixedText));
    m_warn->SetCheck(CheckOf(m_nWarn));
    m_table->SetCheck(CheckOf(m_nPrintTable));
}

// Gives null when no child carries the id's name.
QWidget* CPrintOtherSetDlg::Control(int id) const { return findChild<QWidget*>(QStringLiteral("ctl_%1").arg(id)); }

void CPrintOtherSetDlg::OnOk()
{
    // The members must be complete before accept, because the caller reads them as soon as the
    // dialog returns.
    m_strCopies = m_copies->text();
    m_strRowsPerPage = m_rows->text();
    m_strEntryCount = m_entries->text();
    m_strLeft = m_left->text();
    m_strTop = m_top->text();
    m_textColor = m_color->GetColor();
    m_nSkipBlankRows = m_skipBlank->GetCheck();
    m_nPrintFixedText = m_fixedText->GetCheck();
    m_nWarn = m_warn->GetCheck();
    m_nPrintTable = m_table->GetCheck();
    accept();
}

void CPrintOtherSetDlg::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Swallowed here, since QDialog would otherwise reject on Escape.
    if (key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter clicks one of the three frame buttons when it has the focus; anywhere else it is
        // swallowed, so Enter in a number field does not save.
        QWidget* focus = focusWidget();
        if (focus == m_ok || focus == m_cancel || focus == m_close)
            static_cast<QPushButton*>(focus)->click();
        event->accept();
        return;
    }
    CCaptionlessDlg::keyPressEvent(event);
}

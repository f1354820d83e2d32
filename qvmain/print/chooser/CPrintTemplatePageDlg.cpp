/*
 * Builds the page as a row of hint pieces in the title band with the chooser filling the rest. The
 * constructor makes the children first and then places them, and each resize places them again
 * through the same method. Scrolling and opening templates are left to the chooser.
 */
#include "CPrintTemplatePageDlg.h"

#include "CPrintTemplateSelDlg.h"
#include "PrintChooserTexts.h"

#include <CQVMainServices.h>
#include <CSkinBtn.h>

#include <QFontMetrics>
#include <QWheelEvent>

namespace {

// The icon and the template are what the hint is about.
int HintWeight(int piece) { return piece == 1 || piece == 3 ? 800 : 0; }

}  // namespace

CPrintTemplatePageDlg::CPrintTemplatePageDlg(CQVMainServices& main, QWidget* parent)
    : CChildPageDlg(parent), m_main(main)
{
    setObjectName(QStringLiteral("CPrintTemplatePageDlg"));
    setFont(main.PageFont());
    for (int i = 0; i < PrintChooserTexts::kHintCount; ++i) {
        auto* piece = new CSkinBtn(QString::fromUtf16(PrintChooserTexts::kHintPieces[i]), this);
        piece->setObjectName(QStringLiteral("ctl_%1").arg(PrintChooserTexts::kFirstHintId + i));
        piece->SetFontStyle(HintWeight(i), false);
        piece->SetTextColors(0x000000, 0x000000);
        piece->SetAlignLeft(true);
        piece->setFocusPolicy(Qt::NoFocus);
        m_hints[size_t(i)] = piece;
    }
    m_chooser = new CPrintTemplateSelDlg(main, this);
    m_chooser->show();
    resize(800, 500);
    // Called by hand because Qt holds back the resize event of a widget that is not shown yet. It
    // uses m_chooser and the hint pieces, so both have to exist by now.
    LayoutControls();
}

CPrintTemplatePageDlg::~CPrintTemplatePageDlg() = default;

void CPrintTemplatePageDlg::LayoutControls()
{
    int x = kHintLeft;
    for (int i = 0; i < PrintChooserTexts::kHintCount; ++i) {
        CSkinBtn* piece = m_hints[size_t(i)];
        // The pieces read as one line: each as wide as its text.
        QFont f = piece->font();
        // The weight goes into the measuring font as well; measured at normal weight, a heavy
        // piece could come out too narrow for its text.
        f.setWeight(HintWeight(i) > 0 ? QFont::ExtraBold : QFont::Normal);
        const int w = QFontMetrics(f).horizontalAdvance(piece->text()) + 1;
        piece->setGeometry(x, kHintTop, w, kHintHeight);
        x += w;
    }
    // One pixel stays free at the left and right: a page 800 wide gives a chooser of 798. A page
    // smaller than the band gives 0, not a negative size.
    m_chooser->setGeometry(1, kTitleHeight, std::max(0, width() - 2), std::max(0, height() - kTitleHeight));
}

void CPrintTemplatePageDlg::resizeEvent(QResizeEvent* event)
{
    CChildPageDlg::resizeEvent(event);
    LayoutControls();
}

void CPrintTemplatePageDlg::wheelEvent(QWheelEvent* event)
{
    // A wheel turn over the page itself scrolls nothing; it moves the focus to the chooser and
    // ends here.
    m_chooser->setFocus();
    event->accept();
}

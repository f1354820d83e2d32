/*
 * Shows progress from inside a blocking import loop, with no event loop of its own: Begin opens
 * the window, Advance repaints it and handles pending events, End hides it. A click on cancel is
 * therefore handled inside Show, where reject merely sets m_cancelled, and Advance hands that to
 * the loop as false. m_showing ties the steps together: while it is false, Advance draws nothing
 * and reject does nothing.
 */
#include "CImportProgressDlg.h"

#include <CSkinBtn.h>
#include <CSkinLabel.h>
#include <ProgramFolder.h>

#include <QApplication>
#include <QCursor>

namespace {
QString Skin(const QString& relative) { return ProgramFolder::path() + relative; }
}  // namespace

CImportProgressDlg::CImportProgressDlg(QWidget* parent) : CCaptionlessDlg(parent)
{
    setFixedSize(kWidth, kHeight);
    // The drawn frame's bottom pieces cover all but the last pixel.
    m_look.backMargins = QMargins(1, 10, 1, 1);
    setWindowTitle(QStringLiteral("正在导入"));
    setWindowModality(Qt::ApplicationModal);
    m_bar = new CSkinLabel(this);
    m_bar->setObjectName(QStringLiteral("progress"));
    m_bar->SetProgressMode();
    m_bar->SetMode(CSkinLabel::ModeProgress, QStringLiteral("导入进度"));
    m_bar->SetProgress(0);
    m_count = new CSkinLabel(this);
    m_count->setObjectName(QStringLiteral("count"));
    m_btnCancel = new CSkinBtn(QStringLiteral("取消"), this);
    m_btnCancel->setObjectName(QStringLiteral("cancel"));
    m_btnCancel->SetBitmaps(Skin(QStringLiteral("Skin2/btn/btn_normal.bmp")), Skin(QStringLiteral("Skin2/btn/btn_on.bmp")),
                            Skin(QStringLiteral("Skin2/btn/btn_press.bmp")), Skin(QStringLiteral("Skin2/btn/btn_on.bmp")));
    m_btnCancel->setAutoDefault(false);
    connect(m_btnCancel, &QPushButton::clicked, this, &CImportProgressDlg::reject);

    const int r = kWidth;
    const int b = kHeight;
    m_bar->setGeometry(FromLTRB(15, 40, r - 15, 62));
    m_count->setGeometry(FromLTRB(15, 68, r - 15, 88));
    m_btnCancel->setGeometry(FromLTRB(r - 80, b - 35, r - 10, b - 10));
}

// Covers an import that leaves without End, which would otherwise leave the override cursor set.
CImportProgressDlg::~CImportProgressDlg() { End(); }

QString CImportProgressDlg::CountText() const { return m_count->text(); }

// Resets the state of an earlier walk. Below the threshold m_showing stays false, which also keeps
// Advance from dividing by zero rows.
void CImportProgressDlg::Begin(int rows)
{
    m_rows = rows;
    m_percent = -1;
    m_cancelled = false;
    m_btnCancel->setEnabled(true);
    if (rows < kShownFromRows)
        return;
    // Set before Show(0), which handles events: a cancel arriving there would be ignored by reject
    // otherwise.
    m_showing = true;
    // The import holds the wait cursor; over this window the pointer is
    // for "取消".
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    show();
    Show(0);
}

bool CImportProgressDlg::Advance(int walked)
{
    // Repaints per percent, not per row: of 5000 rows, row 49 is still 0 and row 50 makes 1. 100LL
    // keeps the product from overflowing int.
    if (m_showing && walked * 100LL / m_rows != m_percent)
        Show(walked);
    return !m_cancelled;
}

void CImportProgressDlg::Show(int walked)
{
    m_percent = int(walked * 100LL / m_rows);
    m_bar->SetProgress(m_percent);
    m_count->setText(QStringLiteral("已处理%1条，共%2条").arg(walked).arg(m_rows));
    QApplication::processEvents();
}

void CImportProgressDlg::End()
{
    // Makes a second End harmless. Override cursors form a stack, so the one pushed by Begin must
    // be popped exactly once.
    if (!m_showing)
        return;
    m_showing = false;
    hide();
    QApplication::restoreOverrideCursor();
}

// Does not call the base, so the window stays up until the loop has stopped and calls End.
void CImportProgressDlg::reject()
{
    // Closing the window is no way around the import: it stops it.
    if (!m_showing || m_cancelled)
        return;
    m_cancelled = true;
    m_btnCancel->setEnabled(false);
    m_count->setText(QStringLiteral("正在取消，本次导入的资料均不保存……"));
}

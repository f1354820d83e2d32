/*
 * Lays out the exit question and carries the answer from the radio boxes to the settings and the
 * caller. The constructor loads the saved answer through ExitChoiceKeys and shows it with Choose,
 * which also handles later clicks on either radio box. OnOk is the one place that saves and sets
 * the result; the other ways out go through reject and leave the result at ResultNone. The same
 * folder, fixed at construction, is used for reading and for saving.
 */
#include "CExitChoiceDlg.h"

#include "ExitChoiceKeys.h"
#include "TrayNames.h"

#include <CGrapRadioBox.h>
#include <CSkinBtn.h>
#include <CSkinLabel.h>
#include <ProgramFolder.h>
#include <SkinDraw.h>

#include <QPainter>

namespace {

CSkinBtn* DialogButton(const QString& text, const QString& set, QWidget* parent)
{
    // In a dialog push buttons are auto-default, so Enter could press one of them; both flags are
    // turned off to prevent that.
    auto* b = new CSkinBtn(text, parent);
    const QString stem = QStringLiteral("\\Skin2\\dialog\\") + set + QLatin1Char('_');
    b->SetBitmaps(stem + QStringLiteral("normal.bmp"), stem + QStringLiteral("on.bmp"),
                  stem + QStringLiteral("press.bmp"), stem + QStringLiteral("disable.bmp"));
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

CExitChoiceDlg::CExitChoiceDlg(QWidget* parent, QString programFolder)
    : CCaptionlessDlg(parent), m_folder(programFolder.isEmpty() ? ProgramFolder::path() : std::move(programFolder))
{
    setWindowTitle(TrayNames::kMessageBoxTitle);
    setFixedSize(kWidth, kHeight);
    m_look.captionRightInset = 120;
    m_look.backMargins = QMargins(1, 10, 1, 1);
    // Zero here keeps the base's separator from being drawn besides the one in PaintContent.
    m_look.separatorFromBottom = 0;  // drawn by PaintContent at its own place
    m_icon = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\info.bmp"));
    m_line = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\dialog\\bg-line.bmp"));

    m_prompt = new CSkinLabel(QStringLiteral("您点击了关闭按钮，你是想要："), this);
    m_prompt->setGeometry(80, 44, 240, 20);
    m_minimise = new CGrapRadioBox(QStringLiteral("最小化到托盘，不退出钧衡簿"), this);
    m_minimise->setObjectName(QStringLiteral("minimise"));
    m_minimise->setGeometry(90, 70, 220, 20);
    m_exit = new CGrapRadioBox(QStringLiteral("退出钧衡簿"), this);
    m_exit->setObjectName(QStringLiteral("exit"));
    m_exit->setGeometry(90, 96, 220, 20);

    m_doNotAsk = new CSkinBtn(QStringLiteral("不再提醒"), this);
    m_doNotAsk->setObjectName(QStringLiteral("doNotAsk"));
    m_doNotAsk->SetCheckBitmaps(QStringLiteral("\\Skin2\\checkbox1a.bmp"), QStringLiteral("\\Skin2\\checkbox1a.bmp"),
                                QStringLiteral("\\Skin2\\checkbox2a.bmp"), QStringLiteral("\\Skin2\\checkbox2a.bmp"),
                                false);
    m_doNotAsk->setGeometry(16, kHeight - 33, 90, 22);

    m_ok = DialogButton(QStringLiteral("确定"), QStringLiteral("btn_h"), this);
    // At a width of 340, OK spans 170 to 245 and Cancel 255 to 330, which leaves 10 pixels between
    // them and 10 to the edge.
    m_ok->setGeometry(kWidth - 170, kHeight - 33, 75, 22);
    m_cancel = DialogButton(QStringLiteral("取消"), QStringLiteral("btn_l"), this);
    m_cancel->setGeometry(kWidth - 85, kHeight - 33, 75, 22);
    m_close = DialogButton(QString(), QStringLiteral("btn_close"), this);
    m_close->setGeometry(kWidth - 38, 0, 38, 24);
    setTabOrder(m_minimise, m_exit);
    setTabOrder(m_exit, m_doNotAsk);
    setTabOrder(m_doNotAsk, m_ok);
    setTabOrder(m_ok, m_cancel);

    connect(m_minimise, &QPushButton::clicked, this, [this] { Choose(m_minimise); });
    connect(m_exit, &QPushButton::clicked, this, [this] { Choose(m_exit); });
    connect(m_doNotAsk, &QPushButton::clicked, m_doNotAsk, &CSkinBtn::ToggleCheck);
    connect(m_ok, &QPushButton::clicked, this, &CExitChoiceDlg::OnOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // Without a saved answer the dialog proposes to exit and not to ask.
    m_doNotAsk->SetCheck(ExitChoiceKeys::GetExitMode(m_folder, 1) == 1 ? 1 : 0);
    Choose(ExitChoiceKeys::GetExitValue(m_folder, 1) == 1 ? m_exit : m_minimise);
    m_ok->setFocus();
}

CExitChoiceDlg::~CExitChoiceDlg() = default;

void CExitChoiceDlg::Choose(CGrapRadioBox* radio)
{
    // Both boxes are set on every call, so exactly one ends up checked as long as one of these two
    // is passed.
    m_minimise->SetCheck(radio == m_minimise ? 1 : 0);
    m_exit->SetCheck(radio == m_exit ? 1 : 0);
}

void CExitChoiceDlg::OnOk()
{
    // The result must be set before accept(), which ends exec(), after which the caller reads
    // Choice(). The answer is saved whether or not the box is ticked; the tick goes along as a
    // value of its own.
    const bool exit = m_exit->GetCheck() != 0;
    ExitChoiceKeys::Save(m_folder, m_doNotAsk->GetCheck() != 0, exit);
    m_result = exit ? ResultExit : ResultMinimise;
    accept();
}

void CExitChoiceDlg::PaintContent(QPainter& p) const
{
    // At a height of 186 the line lies at 136, 17 pixels above the buttons at 153. The icon sits
    // 10 pixels above the middle: one 32 high would start at (186 - 32) / 2 - 10 = 67. A bitmap
    // that failed to load is just not drawn.
    const int w = width();
    const int h = height();
    // The separator above the buttons and the icon left of the choices.
    if (!m_line.isNull())
        SkinDraw::DrawBitmap(p, 1, h - 50, w - 2, 2, m_line);
    if (!m_icon.isNull()) {
        const int y = (h - m_icon.height()) / 2 - 10;
        SkinDraw::DrawTransBitmap(p, m_icon, QRect(QPoint(20, y), m_icon.size()), 0xFF00FF, 255);
    }
}

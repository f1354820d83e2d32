// The start-up's messages about data.db, in a program folder with a long
// path: the box shows every line whole, the backup path included, so the
// operator can read the question its buttons answer.
#include "StartupDatabase.h"

#include <CMsgBoxDlg.h>
#include <CSkinBtn.h>
#include <SkinMsgBox.h>

#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// The 120 letters in a row give the text no space or slash to break at, which is the hard case for
// wrapping. The closing slash lets callers append file names directly.
QString LongFolder()
{
    return QStringLiteral("/home/店主/钧衡簿/门店数据/二〇二六年/") + QString(120, QLatin1Char('a')) +
           QStringLiteral("/程序文件夹/");
}

TEST(StartupBoxText, EveryLineOfTheStartupMessagesFitsTheBox)
{
    const QString folder = LongFolder();
    const QString data = folder + QStringLiteral("data.db");
    const QString backup = folder + QStringLiteral("jhbData/dataOn_20261226.db");
    const QString error = QStringLiteral("file is not a database");
    const struct {
        const char* name;
        QString text;
        int icon;
        int buttons;
    } cases[] = {
        {"restore offer", StartupDatabase::OfferText(data, error, backup), MsgBox::IconQuestion,
         MsgBox::ButtonsOkCancel},
        {"stop", StartupDatabase::StopText(data, error), MsgBox::IconError, MsgBox::ButtonsOk},
        {"restored", StartupDatabase::RestoredText(data + QStringLiteral(".damaged-20261227-081500")), MsgBox::IconPass,
         MsgBox::ButtonsOk},
        {"restore failed", StartupDatabase::RestoreFailedText(QStringLiteral("无法把 ") + data + QStringLiteral(" 改名")),
         MsgBox::IconError, MsgBox::ButtonsOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a box of its own, so no size is carried over from an earlier text. The
        // box is measured after Setup without being shown.
        CMsgBoxDlg box;
        box.Setup(QStringLiteral("钧衡簿"), c.text, c.icon, c.buttons);
        EXPECT_FALSE(box.TextScrolls()) << "no scrolling needed for these";
        const QRectF text = box.TextBounds();
        const QRectF area = box.TextRect();
        // The measured text may pass its area by one pixel on the right and at the bottom, but not
        // on the left or at the top.
        EXPECT_TRUE(area.adjusted(0, 0, 1, 1).contains(text))
            << "text " << text.x() << "," << text.y() << " " << text.width() << "x" << text.height() << " in "
            << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
        // The text area has to end above the OK button, and a long path has to wrap, not widen the
        // box past its limit.
        EXPECT_LE(area.bottom(), box.OkButton()->geometry().top());
        EXPECT_LE(box.width(), CMsgBoxDlg::MaxSize().width());
    }
}

}  // namespace

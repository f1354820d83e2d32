/*
 * Builds the notice text and shows it, touching the clipboard only when the box was confirmed; any
 * other answer leaves the old clipboard contents alone.
 */
#include "WebAddressNotice.h"

#include "SkinMsgBox.h"

#include <QClipboard>
#include <QGuiApplication>

namespace WebAddressNotice {

QString Text(const QString& url)
{
    return QStringLiteral("没有可用的浏览器，无法打开网页。请在浏览器中打开以下地址：\n%1\n点“确 定”复制该地址。")
        .arg(url);
}

void Show(const QString& url)
{
    if (SkinMsgBox(QString(), Text(url), MsgBox::IconInfo, MsgBox::ButtonsOkCancel) != MsgBox::ResultOk)
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(url);
}

}  // namespace WebAddressNotice

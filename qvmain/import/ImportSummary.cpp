/*
 * Composes the closing messages of an import and shows them, from plain totals to the offer to
 * export rejected rows. The text builders only return strings, so they can be combined; the Show
 * functions open a message box and wait for the user. The two outcomes that store nothing are also
 * written to the log, before their box opens.
 */
#include "ImportSummary.h"

#include <CSuperLog.h>
#include <ExcelExport.h>
#include <SkinMsgBox.h>

namespace {
const QString kSystemCaption = QStringLiteral("系统提示");
// An import is one unit of work: stopped anywhere, it leaves the books as
// they were.
const QString kNothingStored = QStringLiteral("\r\n本次导入的资料均未保存。");
}

// The total is computed here, so callers pass only the parts: 3 added and 2 updated read as 5.
QString ImportSummary::Totals(int added, int updated)
{
    return QStringLiteral("您共处理%1条记录,其中：%2条增加，%3条更新！").arg(added + updated).arg(added).arg(updated);
}

// Rejected rows count as handled: 3 added, 2 updated and 1 invalid make a total of 6. The text has
// no final mark, because ExportQuestion goes on from it.
QString ImportSummary::TotalsWithInvalid(int added, int updated, int invalid)
{
    return QStringLiteral("您共处理%1条记录,其中：%2条增加，%3条更新,%4条无效")
        .arg(added + updated + invalid)
        .arg(added)
        .arg(updated)
        .arg(invalid);
}

QString ImportSummary::ExportQuestion(int added, int updated, int invalid)
{
    return TotalsWithInvalid(added, updated, invalid) + QStringLiteral("！\r\n\r\n您需要导出不成功的数据吗？\r\n");
}

void ImportSummary::ShowInfo(const QString& text) { SkinMsgBox(kSystemCaption, text, MsgBox::IconInfo, MsgBox::ButtonsOk); }

void ImportSummary::ShowWarning(const QString& text)
{
    SkinMsgBox(kSystemCaption, text, MsgBox::IconWarning, MsgBox::ButtonsOk);
}

void ImportSummary::ShowUnreadable() { ShowWarning(QStringLiteral("无法读取该Excel文件，请确认文件是否完好！")); }

// The caption comes from the failure, so the box names the step that failed; the closing line
// about nothing being stored is added here and callers leave it out.
void ImportSummary::ShowNothingStored(const Failure& failure)
{
    const QString text = failure.text + kNothingStored;
    CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true);
    SkinMsgBox(failure.caption, text, MsgBox::IconWarning, MsgBox::ButtonsOk);
}

void ImportSummary::ShowCancelled()
{
    const QString text = QStringLiteral("导入已取消。") + kNothingStored;
    CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true);
    SkinMsgBox(kSystemCaption, text, MsgBox::IconInfo, MsgBox::ButtonsOk);
}

void ImportSummary::OfferExport(ImportContext& ctx, int added, int updated, int invalid, const QString& title,
                                const QString& header, const QStringList& rows)
{
    // The yes answer of this box arrives as ResultOk. Any other result leaves without an export,
    // and the rejected rows are not offered again here.
    if (SkinMsgBox(QStringLiteral("导入提示"), ExportQuestion(added, updated, invalid), MsgBox::IconWarning,
                   MsgBox::ButtonsYesNo) != MsgBox::ResultOk)
        return;
    ExportQueryToExcel(title, header, rows, ctx.exportUi);
}

// Builds one row for the export: the fields "A" and "B" become 'A|B, with a single quote in front
// of the whole row and not of each field.
QString ImportSummary::Record(const QStringList& fields) { return u'\'' + fields.join(u'|'); }

QString ImportSummary::UnreadableRows(const QStringList& reasons)
{
    if (reasons.isEmpty())
        return {};
    // Keeps the message box to a readable height. With 12 reasons the first 10 are listed and a
    // last line gives the total of 12; with exactly 10 that line is left out.
    constexpr int kShown = 10;
    QString text = QStringLiteral("未导入的行：");
    for (const QString& reason : reasons.mid(0, kShown))
        text += QStringLiteral("\r\n") + reason;
    if (reasons.size() > kShown)
        text += QStringLiteral("\r\n……共%1行").arg(reasons.size());
    return text;
}

QString ImportSummary::WithUnreadableRows(const QString& summary, const QStringList& reasons)
{
    // Without reasons the summary returns unchanged, so no blank lines trail it.
    return reasons.isEmpty() ? summary : summary + QStringLiteral("\r\n\r\n") + UnreadableRows(reasons);
}

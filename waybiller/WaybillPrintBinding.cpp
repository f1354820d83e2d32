/*
 * Answers the print designer's requests from the store behind m_store. The reads run a query and
 * copy its rows into plain lists or records, and a CppSQLite3Exception during one gives an empty
 * result rather than a part of it. Requests that need no stored data, such as number formats, get
 * a fixed answer. WaybillTemplateHost stands beside it and supplies the folder, clock, document
 * opener and log.
 */
#include "WaybillPrintBinding.h"

#include "CDBAdapter.h"

#include <CSuperLog.h>
#include <CUtil.h>

#include <QDate>
#include <QDesktopServices>
#include <QUrl>

QList<NoteKeyWord> WaybillPrintBinding::KeyWords(const QString& kind, QString& /*errText*/)
{
    QList<NoteKeyWord> words;
    int count = 0;
    try {
        for (CppSQLite3Query q = m_store.AddKeyWords(kind, count); !q.eof(); q.nextRow())
            words.append({q.getStringField(QStringLiteral("FCitationName")),
                          q.getIntField(QStringLiteral("FInEntry")) != 0,
                          q.getIntField(QStringLiteral("FIsMoney")) != 0});
    } catch (const CppSQLite3Exception&) {
        words.clear();  // the store has logged it; the designer opens without fields
    }
    return words;
}

namespace {
constexpr const char* kSampleDateKey = "Date";
}  // namespace

QList<PrintValueRow> WaybillPrintBinding::Values(const QString& kind, const QString& field, long note, long entry,
                                                 int sample, QString& /*errText*/)
{
    // The last row wins; no row leaves the control's value as it came.
    QList<PrintValueRow> rows;
    try {
        for (CppSQLite3Query q = m_store.GetQueryData(kind, field, int(note), int(entry), sample != 0); !q.eof();
             q.nextRow()) {
            // Columns are read by position: 0 is the value, 1 its type, 2 the mark for ￥ and 4 the
            // key word, so the query must keep that order. For a varchar row the stored text
            // replaces the ￥ set here.
            QString value = q.getIntField(2) == 1 ? QStringLiteral("￥") : QString();
            if (q.getStringField(1) == QLatin1String("varchar"))
                value = q.getStringField(0);
            // The stored sample date is a placeholder: a preview shows the
            // day it is made, as a printed waybill would.
            if (sample != 0 && q.getStringField(4) == QLatin1String(kSampleDateKey))
                value = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
            // The type handed on is varchar whatever column 1 held.
            rows = {{value, QStringLiteral("varchar")}};
        }
    } catch (const CppSQLite3Exception&) {
        rows.clear();
    }
    return rows;
}

PrintNumberFormats WaybillPrintBinding::Formats(const QString& /*kind*/, bool& moneyAsFour)
{
    moneyAsFour = false;
    return {};
}

bool WaybillPrintBinding::HasPrintSetup(const QString& /*kind*/)
{
    return true;  // the waybill editor always loads the courier's setup
}

std::optional<PrintSetupRecord> WaybillPrintBinding::ReadPrintSetup(const QString& kind)
{
    // No row and a failed read both come back as nullopt, so the caller cannot tell them apart.
    try {
        CppSQLite3Query q = m_store.GetPrintSetup(kind);
        if (q.eof())
            return std::nullopt;
        // Values are passed by position, so the query's column order must match that of
        // PrintSetupRecord.
        return PrintSetupRecord{q.getStringField(0), q.getIntField(1), q.getIntField(2), q.getIntField(3),
                                q.getStringField(4)};
    } catch (const CppSQLite3Exception&) {
        return std::nullopt;
    }
}

int WaybillPrintBinding::WritePrintSetup(const QString& kind, const PrintSetupRecord& r)
{
    // The kind goes last, after the values to store. Unlike the reads, nothing is caught here, so
    // an exception from the store would reach the caller.
    return m_store.UpdatePrintSetup(r.setup, r.rowsPerPage, r.left, r.top, r.other, kind);
}

void WaybillPrintBinding::ClearPrintData() { m_store.DeleteSysPrintData(); }

int WaybillPrintBinding::MarkEdited(const QString& kind, int edited) { return m_store.SetNoteEdited(kind, edited); }

void WaybillPrintBinding::SetIndustryNote(const QString& /*kind*/, bool /*on*/) {}

QList<PrintTemplateChoice> WaybillPrintBinding::TemplateMenu(const QString& /*kind*/, const QString& /*file*/)
{
    // One entry per courier in the table's own order, each opening that
    // courier's initial template.
    QList<PrintTemplateChoice> menu;
    try {
        // Commands are numbered from 1240 in row order, so the third courier gets 1242; a number
        // belongs to a place in the table, not to a courier.
        int command = kFirstCourierCommand;
        for (CppSQLite3Query q = m_store.GetNoteType(); !q.eof(); q.nextRow()) {
            const QString name = q.getStringField(QStringLiteral("FNoteTypeName"));
            menu.append({command++, name, QStringLiteral("BackupNoteFiles"),
                         q.getStringField(QStringLiteral("FNoteFileName")),
                         QStringLiteral("初始打印模板不存在！请确认！"), false, name});
        }
    } catch (const CppSQLite3Exception&) {
        menu.clear();
    }
    return menu;
}

// Ends in a slash, so a relative file name can follow directly.
QString WaybillTemplateHost::ProgramFolder() const { return CUtil::GetAppPath() + QLatin1Char('/'); }

QDateTime WaybillTemplateHost::Now() const { return QDateTime::currentDateTime(); }

bool WaybillTemplateHost::OpenDocument(const QString& path)
{
    // True means the desktop accepted the request; the application it starts may still fail to
    // open the document.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void WaybillTemplateHost::Log(const QString& line) { CSuperLog::WriteLog(line, LOG_LEVEL_INFO, true); }

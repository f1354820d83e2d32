/*
 * Supplies printing with its data from the main database: bill keywords and field values, number
 * formats, the stored print setup and the templates a user may choose. Field values can come two
 * ways. BeginRun loads the rows of one kind and sample setting into m_run, and Values then answers
 * from that memory where it can and queries the database where it cannot. EndRun drops the rows,
 * so values changed in the database after BeginRun show up only after another BeginRun or an
 * EndRun. Database errors reach the caller as errText, or are logged and turned into an empty or
 * zero result.
 */
#include "MainPrintBinding.h"
#include <SysSettings.h>

#include "PrintNames.h"

#include <CQVMainServices.h>
#include <CSuperLog.h>
#include <PrintKinds.h>

// Keeps only a reference, so main must outlive this binding.
MainPrintBinding::MainPrintBinding(CQVMainServices& main) : m_main(main) {}

QList<NoteKeyWord> MainPrintBinding::KeyWords(const QString& kind, QString& errText)
{
    QList<NoteKeyWord> words;
    int count = 0;
    CppSQLite3Query q = m_sys.AddKeyWords(m_main.m_db, kind, count, errText);
    if (!errText.isEmpty())
        return words;
    try {
        for (; !q.eof(); q.nextRow())
            words.append({q.getStringField(QStringLiteral("FCitationName")),
                          q.getIntField(QStringLiteral("FInEntry")) != 0,
                          q.getIntField(QStringLiteral("FIsMoney")) != 0});
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
        // A read that breaks off halfway yields no keywords rather than a partial list.
        words.clear();
    }
    return words;
}

// Fills m_run in one query. A failure is not reported: m_run simply stays empty and Values goes on
// with a query per field.
void MainPrintBinding::BeginRun(const QString& kind, int sample)
{
    m_run.reset();
    QString errText;
    CppSQLite3Query q = m_sys.GetPrintRows(m_main.m_db, kind, sample, errText);
    if (!errText.isEmpty())
        return;  // the run asks the database field by field
    RunRows run{kind, sample, {}};
    try {
        for (; !q.eof(); q.nextRow()) {
            const QString name = q.getStringField(2);
            const PrintValueRow row{q.getStringField(0), q.getStringField(1)};
            // Indexed twice: by name and entry for list lines, and by name alone for requests
            // without an entry.
            run.rows[{name, long(q.getIntField(3))}].append(row);
            // A query without an entry for x finds the rows of x and of @x.
            run.anyEntry[name].append(row);
            // A row named "@x" is filed under both "@x" and "x", so asking for "x" without an
            // entry finds it in reading order among the plain rows.
            if (name.startsWith(QLatin1Char('@')))
                run.anyEntry[name.mid(1)].append(row);
        }
    } catch (const CppSQLite3Exception&) {
        // Rows read so far live only in the local run, so leaving here discards them and no
        // half-filled run is ever used.
        return;
    }
    m_run = std::move(run);
}

void MainPrintBinding::EndRun() { m_run.reset(); }

// True means out is the full answer, even when it is empty; false sends the caller to the
// database. A run loaded for another kind or sample setting never answers.
bool MainPrintBinding::FromRun(const QString& kind, const QString& field, long entry, int sample,
                               QList<PrintValueRow>& out) const
{
    if (!m_run || m_run->kind != kind || m_run->sample != sample)
        return false;
    if (entry < 0) {
        // The run's rows come in the order they were written, as the query's.
        out = m_run->anyEntry.value(field);
        return true;
    }
    // A list entry only with at most one row: the order of several rows of
    // an entry is the query's own.
    const auto plain = m_run->rows.constFind({field, entry});
    const auto cited = m_run->rows.constFind({QStringLiteral("@") + field, entry});
    const qsizetype found = (plain != m_run->rows.cend() ? plain->size() : 0) +
                            (cited != m_run->rows.cend() ? cited->size() : 0);
    // One row under "x" and one under "@x" for entry 3 make 2, so the query decides their order.
    // With 0 or 1 row there is no order to get wrong.
    if (found > 1)
        return false;
    out.clear();
    if (plain != m_run->rows.cend())
        out += *plain;
    if (cited != m_run->rows.cend())
        out += *cited;
    return true;
}

// Tries the loaded run first. If reading fails midway, the rows already read are returned along
// with errText, so check errText before relying on the list.
QList<PrintValueRow> MainPrintBinding::Values(const QString& kind, const QString& field, long note, long entry,
                                              int sample, QString& errText)
{
    QList<PrintValueRow> rows;
    if (FromRun(kind, field, entry, sample, rows))
        return rows;
    CppSQLite3Query q = m_sys.GetQueryData(m_main.m_db, kind, field, note, entry, sample, errText);
    if (!errText.isEmpty())
        return rows;
    try {
        for (; !q.eof(); q.nextRow())
            rows.append({q.getStringField(QStringLiteral("KeyWordValue")),
                         q.getStringField(QStringLiteral("KeyWordType"))});
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
    }
    return rows;
}

// Needs all three: the clothing trade, a sale or purchase bill, and the feature flag equal to 1.
// Both the money format and the template menu depend on it.
bool MainPrintBinding::IndustryLayoutsOn(const QString& kind) const
{
    return m_main.m_strIndustry == PrintNames::kClothingTrade &&
           (kind == PrintNames::kSaleBill || kind == PrintNames::kPurBill) && m_main.m_bIndustryFeature == 1;
}

PrintNumberFormats MainPrintBinding::Formats(const QString& kind, bool& moneyAsFour)
{
    moneyAsFour = IndustryLayoutsOn(kind) && (m_main.m_bSaleBillIndustryNote == 1 || m_main.m_bPurBillIndustryNote == 1);
    return {m_main.m_strCountFmt, m_main.m_strPriceFmt, m_main.m_strMoneyFmt};
}

bool MainPrintBinding::HasPrintSetup(const QString& kind)
{
    try {
        return m_sys.ISPrintSetupNull(m_main.m_db, kind);
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("HasPrintSetup: ") + e.errorMessage(), LOG_LEVEL_INFO, true);
        return false;
    }
}

// Gives nullopt both when nothing is stored and when the read fails; only the failure is logged.
// If several rows match, the last one wins.
std::optional<PrintSetupRecord> MainPrintBinding::ReadPrintSetup(const QString& kind)
{
    try {
        CppSQLite3Query q = m_sys.GetPrintSetup(m_main.m_db, kind);
        std::optional<PrintSetupRecord> record;
        for (; !q.eof(); q.nextRow()) {
            PrintSetupRecord r;
            r.setup = q.getStringField(QStringLiteral("FPrintSetup"));
            // The second argument is the value used when the column is NULL.
            r.rowsPerPage = q.getIntField(QStringLiteral("FEntrysPerNote"), 0);
            r.left = q.getIntField(QStringLiteral("FLeft"), 0);
            r.top = q.getIntField(QStringLiteral("FTop"), 0);
            r.other = q.getStringField(QStringLiteral("OtherPrintSet"));
            record = r;
        }
        return record;
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("ReadPrintSetup: ") + e.errorMessage(), LOG_LEVEL_INFO, true);
        return std::nullopt;
    }
}

// Returns 0 when the database throws, after logging it; otherwise the result of the update.
int MainPrintBinding::WritePrintSetup(const QString& kind, const PrintSetupRecord& record)
{
    try {
        return m_sys.UpdatePrintSetup(m_main.m_db, record.setup, record.rowsPerPage, kind, record.left, record.top,
                                      record.other);
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("WritePrintSetup: ") + e.errorMessage(), LOG_LEVEL_INFO, true);
        return 0;
    }
}

void MainPrintBinding::ClearPrintData() { m_sys.ClearPrintData(m_main.m_db); }

int MainPrintBinding::MarkEdited(const QString& kind, int edited) { return m_sys.UpdateNote(m_main.m_db, kind, edited); }

// Kinds other than sale and purchase bills have no such setting and are left alone.
void MainPrintBinding::SetIndustryNote(const QString& kind, bool on)
{
    const SysSettingDef* setting = kind == PrintNames::kSaleBill  ? &SysSettings::kIsSaleBillUseIndustryNote
                                   : kind == PrintNames::kPurBill ? &SysSettings::kIsPurBillUseIndustryNote
                                                                  : nullptr;
    if (!setting)
        return;
    SysSettings::WriteFlag(m_main.m_db, *setting, on);
    // Must follow the write, so that the settings held by m_main are reloaded with the new value
    // in place.
    m_main.LoadSysSetting();
}

// Builds the choices in display order, which is not id order: 1242 comes before 1241. The standard
// template is offered for every kind, the others only where their condition holds.
QList<PrintTemplateChoice> MainPrintBinding::TemplateMenu(const QString& kind, const QString& templateFile)
{
    const QString missingStandard = QStringLiteral("初始打印模板不存在！请确认！");
    QList<PrintTemplateChoice> menu;
    menu.append({1240, QStringLiteral("恢复标准模板"), QStringLiteral("BackupNoteFiles"), templateFile,
                 missingStandard, false, {}});
    if (kind == PrintNames::kSaleBill)
        menu.append({1242, QStringLiteral("使用小票模板"), QStringLiteral("SamllNoteFiles"), templateFile,
                     QStringLiteral("小票打印模板不存在！请确认！"), false, {}});
    if (PrintKinds::HasProductCodeLayout(kind))
        menu.append({1241, QStringLiteral("使用货品代码模板"), QStringLiteral("ProdcodeNoteFiles"), templateFile,
                     QStringLiteral("代货品代码的打印模板不存在！请确认！"), false, {}});
    if (IndustryLayoutsOn(kind)) {
        // Shares the folder and the missing-file message with the standard entry, but names a
        // different file and is the only entry whose flag is true.
        menu.append({1243, QStringLiteral("使用行业模板"), QStringLiteral("BackupNoteFiles"),
                     PrintKinds::ClothingFile(templateFile), missingStandard, true, {}});
    }
    return menu;
}

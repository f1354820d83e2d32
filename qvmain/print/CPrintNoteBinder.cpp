/*
 * Stands between the print control and the binding that supplies its data. LoadKeyWords announces
 * the fields; during a run the PrePrint notice begins it and applies the options, GetData requests
 * are answered one value at a time, and EndPrint closes it. LoadPrintSetup and SavePrintSetup move
 * the page setup between the control and the stored record, and the options dialog edits the same
 * m_options. The note, binding and host are held by reference, so they must outlive this object.
 */
#include "CPrintNoteBinder.h"

#include "CPrintOtherSetDlg.h"
#include "PrintDesignerHost.h"
#include "PrintNames.h"
#include "PrintValueText.h"

#include <CNote.h>
#include <SkinMsgBox.h>

#include <QStringList>
#include <QVariantList>

namespace {

void ShowWarning(const QString& text) { SkinMsgBox(PrintNames::kTitle, text, MsgBox::IconWarning); }

// "12|0|255": one byte per part, an empty text one zero byte.
QByteArray SetupBytes(const QString& text)
{
    QByteArray bytes;
    // Text that is no number counts as 0 and only the low byte is kept, so 300 becomes 44.
    for (const QString& part : text.split(QLatin1Char('|')))
        bytes.append(char(part.trimmed().toUInt() & 0xFF));
    return bytes;
}

// The reverse of SetupBytes. The uchar cast keeps high bytes positive, so 0xFF is written as 255
// and not as -1.
QString SetupText(const QByteArray& bytes)
{
    QStringList parts;
    parts.reserve(bytes.size());
    for (const char b : bytes)
        parts.append(QString::number(uchar(b)));
    return parts.join(QLatin1Char('|'));
}

}  // namespace

// The options are looked up with m_kind because kind has been moved from by then; m_kind must
// therefore stay declared before m_options.
CPrintNoteBinder::CPrintNoteBinder(CNote& note, PrintBinding& binding, PrintDesignerHost& host, QString kind,
                                   QObject* parent)
    : QObject(parent), m_note(note), m_binding(binding), m_host(host), m_kind(std::move(kind)),
      m_options(PrintOptions::ForKind(m_kind))
{
    runOtherSetDlg = [](CPrintOtherSetDlg& dlg) { return dlg.exec() == QDialog::Accepted; };
    connect(&m_note, &CNote::GetData, this, &CPrintNoteBinder::OnNoteGetData);
    connect(&m_note, &CNote::NoteEvent, this, &CPrintNoteBinder::OnNoteEvent);
}

bool CPrintNoteBinder::LoadKeyWords()
{
    QString errText;
    const QList<NoteKeyWord> words = m_binding.KeyWords(m_kind, errText);
    if (!errText.isEmpty()) {
        ShowWarning(errText);
        return false;
    }
    QVariantList rows;
    rows.reserve(words.size());
    // Each field goes over as a list of three: its name, a long 1 or 0 for an entry field, and its
    // money flag.
    for (const NoteKeyWord& w : words)
        rows.append(QVariant(QVariantList{w.name, QVariant::fromValue<long>(w.inEntry ? 1 : 0), w.money}));
    m_note.SetKeyWords(rows);
    m_note.SetMoneyFormat(QStringLiteral("##,##0.00"));
    return true;
}

void CPrintNoteBinder::OnNoteGetData(const QString& field, long note, long entry, QString* value, long* /*type*/)
{
    m_errText.clear();
    const QList<PrintValueRow> rows = m_binding.Values(m_kind, field, note, entry, m_bSampleData, m_errText);
    if (!m_errText.isEmpty()) {
        ShowWarning(m_errText);
        m_errText.clear();
        return;
    }
    // With no rows the control's value stays untouched; with several, the last row supplies it.
    if (rows.isEmpty() || !value)
        return;
    bool moneyAsFour = false;
    const PrintNumberFormats formats = m_binding.Formats(m_kind, moneyAsFour);
    *value = PrintValueText(rows.last(), formats, moneyAsFour);
}

void CPrintNoteBinder::OnNoteEvent(const QString& name, const QVariant& first, const QVariant& /*second*/,
                                   QVariant* result)
{
    // QMetaType tells int, long and long long apart, so a number from the control is accepted in
    // any of the three.
    const bool isLong = first.metaType().id() == QMetaType::Long || first.metaType().id() == QMetaType::Int ||
                        first.metaType().id() == QMetaType::LongLong;
    if (name == QLatin1String("PrePrint")) {
        m_binding.BeginRun(m_kind, m_bSampleData);
        ApplyOtherSettings();
    } else if (name == QLatin1String("PrintInitError")) {
        if (isLong && first.toLongLong() == 1 && m_options.warn != 0 &&
            SkinMsgBox(PrintNames::kTitle, PrintNames::kTooSmall, MsgBox::IconQuestion, MsgBox::ButtonsYesNo) ==
                MsgBox::ResultOk) {
            // The adjusted page is saved before another print is requested, since that print loads
            // its setup again.
            m_host.RunPageSetup();
            m_host.SaveTemplate();
            if (m_host.IsDirectPrint())
                m_host.PrintAgain();
            if (result)
                *result = 1;  // this run ends; the adjusted one follows
        }
    } else if (name == QLatin1String("EndPrint")) {
        m_binding.EndRun();
    } else if (name == QLatin1String("UndoRedoChange") && isLong && first.toLongLong() > 0) {
        // Returns here so that the reset at the end cannot clear the flag just set.
        m_host.SetModified(true);
        m_host.SetChanged(true);
        return;
    }
    // Any other notice: an edit undone to its start is no change, unless
    // something was changed on purpose.
    if (!m_host.IsChanged())
        m_host.SetModified(false);
}

void CPrintNoteBinder::ApplyOtherSettings()
{
    // The table is not removed when switched off; its lines are painted white.
    if (m_options.printTable == 0) {
        m_note.SelectObjects(QStringLiteral("Type"), 3);
        m_note.ObjectProperty(QStringLiteral("LineColor"), QVariant::fromValue<long>(0xFFFFFF));
    }
    // Each property call works on the objects picked by the selection just before it, so these
    // pairs must stay together.
    m_note.SelectObjects(QStringLiteral("Type"), 4);
    m_note.ObjectProperty(QStringLiteral("PrintVisible"), QVariant::fromValue<uchar>(m_options.printFixedText ? 1 : 0));
    m_note.SetSkipBlankRows(m_options.skipBlankRows == 1);
    m_note.SelectObjects(QStringLiteral("Type"), 8);
    m_note.ObjectProperty(QStringLiteral("TextColor"), QVariant::fromValue<long>(m_options.textColor));
    m_note.SelectObjects(QStringLiteral("Layer"), 0);
    m_note.SetPrintLeft(short(m_options.left));
    m_note.SetPrintTop(short(m_options.top));
}

void CPrintNoteBinder::LoadPrintSetup()
{
    // Without a stored record the options keep their present values, and the empty text becomes a
    // single zero byte.
    QString setupText;
    if (const std::optional<PrintSetupRecord> record = m_binding.ReadPrintSetup(m_kind)) {
        setupText = record->setup;
        m_options.rowsPerPage = record->rowsPerPage;
        m_options.left = record->left;
        m_options.top = record->top;
        m_options.ReadOtherText(record->other);
    }
    m_note.SetPrintSetup(SetupBytes(setupText));
    m_note.SetOrientation(m_options.orientation);
    // Read back after the orientation is set, so this is what the control really holds and not the
    // stored text.
    m_loadedSetup = m_note.GetPrintSetup();
}

bool CPrintNoteBinder::SavePrintSetup()
{
    // An empty setup stops here, before the options or the stored record are touched.
    const QByteArray bytes = m_note.GetPrintSetup();
    if (bytes.isEmpty())
        return false;
    // The orientation may have been changed in the control's own dialogs, so it is fetched anew.
    m_options.orientation = int(m_note.GetOrientation());
    PrintSetupRecord record;
    record.setup = SetupText(bytes);
    record.rowsPerPage = m_options.rowsPerPage;
    record.left = m_options.left;
    record.top = m_options.top;
    record.other = m_options.OtherText();
    m_binding.WritePrintSetup(m_kind, record);
    return true;
}

void CPrintNoteBinder::OnButtonPrintSet()
{
    // The origin is taken from the control first, so the dialog starts from the values in use
    // there.
    m_options.left = m_note.GetPrintLeft();
    m_options.top = m_note.GetPrintTop();
    CPrintOtherSetDlg dlg;
    dlg.m_strCopies = QString::asprintf("%d", m_options.copies);
    dlg.m_strRowsPerPage = QString::asprintf("%d", m_options.rowsPerPage);
    dlg.m_strEntryCount = QString::asprintf("%d", m_options.entryCount);
    dlg.m_strLeft = QString::asprintf("%d", m_options.left);
    dlg.m_strTop = QString::asprintf("%d", m_options.top);
    dlg.m_nPrintFixedText = m_options.printFixedText;
    dlg.m_nPrintTable = m_options.printTable;
    dlg.m_nSkipBlankRows = m_options.skipBlankRows;
    dlg.m_nWarn = m_options.warn;
    dlg.m_textColor = m_options.textColor;
    dlg.Fill();
    // Cancelling leaves the options as they were, apart from the origin just read.
    if (!runOtherSetDlg(dlg))
        return;
    m_options.copies = dlg.m_strCopies.toInt();
    m_options.rowsPerPage = dlg.m_strRowsPerPage.toInt();
    m_options.entryCount = dlg.m_strEntryCount.toInt();
    m_options.left = dlg.m_strLeft.toInt();
    m_options.top = dlg.m_strTop.toInt();
    m_options.printFixedText = dlg.m_nPrintFixedText;
    m_options.printTable = dlg.m_nPrintTable;
    m_options.skipBlankRows = dlg.m_nSkipBlankRows;
    m_options.warn = dlg.m_nWarn;
    m_options.textColor = dlg.m_textColor;

    m_note.SetNoteCount(m_options.copies);
    m_note.SetEntrysPerNote(short(m_options.rowsPerPage));
    // Notes are numbered from 1: with two copies, notes 1 and 2 each get the same entry count.
    for (int n = 1; n <= m_options.copies; ++n)
        m_note.EntryCount(n, m_options.entryCount);
    ApplyOtherSettings();
    // Zero means the template was not saved, and then no success message appears.
    if (m_host.SaveTemplate() != 0)
        SkinMsgBox(PrintNames::kTitle, PrintNames::kSetDone, MsgBox::IconNotice);
}

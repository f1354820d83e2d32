#pragma once
#include "ExportUi.h"
#include "WorkbookReader.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// An ExportUi for tests: answers the save and open dialogs with a preset
// path (empty: cancelled), answers messages with a preset button and
// records what the export asked and showed. Every file saved is read back:
// a text starting with an apostrophe (Excel's mark for "keep as text"
// typed into a cell) fails the test, as no export writes one.
class RecordingExportUi final : public ExportUi {
public:
    QString path;
    int answer = 1;
    bool openResult = true;
    // A benchmark times the export alone: it reads nothing back.
    bool checkSavedTexts = true;

    QStringList dialogs;       // "title|suggested name|filter"
    QStringList opens;         // "title|filter" of each file to read asked for
    QStringList messages;      // "caption|text|icon|buttons"
    QStringList saves;         // where each export said it saved
    QStringList opened;
    int busyNow = 0;

    QString askSavePath(const QString& title, const QString& suggested, const QString& filter, bool) override
    {
        dialogs.append(title + u'|' + suggested + u'|' + filter);
        return path;
    }
    QString askOpenPath(const QString& title, const QString& filter) override
    {
        opens.append(title + u'|' + filter);
        return path;
    }
    int message(const QString& caption, const QString& text, int icon, int buttons) override
    {
        messages.append(QStringLiteral("%1|%2|%3|%4").arg(caption, text).arg(icon).arg(buttons));
        return answer;
    }
    void saved(const QString& file) override
    {
        saves.append(file);
        if (checkSavedTexts)
            ExpectNoApostropheTexts(file);
    }
    bool openFile(const QString& file) override
    {
        opened.append(file);
        return openResult;
    }
    void setBusy(bool busy) override { busyNow += busy ? 1 : -1; }

    // The cells of the workbook at file read with the program's own reader:
    // none holds a text starting with an apostrophe.
    static void ExpectNoApostropheTexts(const QString& file)
    {
        WorkbookSheet sheet;
        if (!ReadWorkbook(file, &sheet, nullptr))
            return;
        for (const int r : sheet.rowsWithValues())
            for (int c = sheet.firstColumn(); c <= sheet.lastColumn(); ++c)
                if (sheet.cell(r, c).text.startsWith(u'\''))
                    ADD_FAILURE() << file.toStdString() << " " << CellName(r, c).toStdString() << " holds "
                                  << sheet.cell(r, c).text.toStdString();
    }
};

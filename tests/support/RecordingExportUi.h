#pragma once
#include "ExportUi.h"

#include <QString>
#include <QStringList>

// An ExportUi for tests: answers the save and open dialogs with a preset
// path (empty: cancelled), answers messages with a preset button and
// records what the export asked and showed.
class RecordingExportUi final : public ExportUi {
public:
    QString path;
    int answer = 1;
    bool openResult = true;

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
    void saved(const QString& file) override { saves.append(file); }
    bool openFile(const QString& file) override
    {
        opened.append(file);
        return openResult;
    }
    void setBusy(bool busy) override { busyNow += busy ? 1 : -1; }
};

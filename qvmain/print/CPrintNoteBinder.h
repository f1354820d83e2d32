#pragma once
#include "PrintBinding.h"
#include "PrintOptions.h"

#include <QObject>
#include <QVariant>
#include <functional>

class CNote;
class CPrintOtherSetDlg;
class PrintDesignerHost;

// The data side of the print designer: tells the control the fields of a
// print kind, answers its GetData from the binding, reacts to its notices,
// and keeps the kind's print options and setup. Connects itself to the
// control's signals.
class CPrintNoteBinder : public QObject {
    Q_OBJECT
public:
    CPrintNoteBinder(CNote& note, PrintBinding& binding, PrintDesignerHost& host, QString kind,
                     QObject* parent = nullptr);

    [[nodiscard]] PrintOptions& Options() { return m_options; }
    [[nodiscard]] const QString& Kind() const { return m_kind; }
    // 1 answers from the sample rows.
    int m_bSampleData = 0;
    // Runs the other-settings dialog; true when it was saved. Tests answer
    // it themselves.
    std::function<bool(CPrintOtherSetDlg&)> runOtherSetDlg;

    // False when the fields could not be read (the reason was shown).
    bool LoadKeyWords();
    void OnNoteGetData(const QString& field, long note, long entry, QString* value, long* type);
    void OnNoteEvent(const QString& name, const QVariant& first, const QVariant& second, QVariant* result);
    void ApplyOtherSettings();
    void LoadPrintSetup();
    // False when the control holds no setup to save.
    bool SavePrintSetup();
    void OnButtonPrintSet();

    // The setup bytes as read back after loading.
    [[nodiscard]] const QByteArray& LoadedSetup() const { return m_loadedSetup; }

private:
    CNote& m_note;
    PrintBinding& m_binding;
    PrintDesignerHost& m_host;
    QString m_kind;
    PrintOptions m_options;
    QString m_errText;
    QByteArray m_loadedSetup;
};

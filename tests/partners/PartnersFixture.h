#pragma once
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"
#include "SchemaFixture.h"

#include <QDateTime>
#include <QList>
#include <QWidget>
#include <memory>

class CRecPayDlg;

// A seeded shop (with its built-in partners "零售客户", "批发客户" and
// "零散供应商") holding two customers and a supplier, the main window's
// services on it with the clock fixed at kNow, and a page shown and active
// for the pop-ups to open over.
//
//   老王五金  customer, owes 300
//   李记茶行  customer, owes nothing
//   王氏批发  supplier, is owed 200
class PartnersFixture : public SchemaFixture {
protected:
    static inline const QDateTime kNow{QDate(2026, 12, 15), QTime(10, 30)};

    void SetUp() override;
    void TearDown() override;

    // A receipt (or payment) entry set up as the customers (suppliers) page
    // sets it, shown and active with the focus where the dialog puts it.
    std::unique_ptr<CRecPayDlg> OpenNew(bool receipt, const QString& company = {});
    // The same for an entry already set up by the caller.
    void Show(CRecPayDlg& dlg);

    [[nodiscard]] int Field(const QString& sql, const SqlParams& params = {});
    [[nodiscard]] QString Text(const QString& sql, const SqlParams& params = {});
    [[nodiscard]] double CurAmount(const QString& company);
    [[nodiscard]] int AccountRows();
    // LastNO of the counter of that type and month ("202612"); -1 when the
    // month has no row.
    [[nodiscard]] int Counter(const QString& billType, const QString& yearMonth);
    // Whether the dialog is still up and has not ended with Accepted.
    [[nodiscard]] static bool StillOpen(const CRecPayDlg& dlg);

    static void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // Key presses as a user types them (CJK as an input method sends it).
    static void Type(QWidget* target, const QString& text);
    static void Click(QWidget* target, Qt::KeyboardModifiers mods = Qt::NoModifier);

    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<QWidget> page;
    MsgBoxRecorder boxes;
};

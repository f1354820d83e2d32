#pragma once
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"
#include "SchemaFixture.h"

#include <QDateTime>
#include <QStringList>
#include <memory>

class CAccFlowDlg;

// A seeded shop with the main window's services on it, the clock fixed at
// kNow (May 2024), and the journal page made on demand (OpenPage), shown
// and active at 1000 x 700.
class CashbookFixture : public SchemaFixture {
protected:
    static inline const QDateTime kNow{QDate(2024, 5, 20), QTime(10, 30)};

    void SetUp() override;
    void TearDown() override;

    // The page, after any settings or rights a test changed.
    CAccFlowDlg& OpenPage();
    // The period set through the page, then "统计".
    void Query(const QDate& start, const QDate& end);

    [[nodiscard]] int Field(const QString& sql, const SqlParams& params = {});
    [[nodiscard]] QString Text(const QString& sql, const SqlParams& params = {});
    // LastNO of the counter of that type and month ("202405"); -1 when the
    // month has no row.
    [[nodiscard]] int Counter(const QString& billType, const QString& yearMonth);
    // Columns 1 to 8 of a grid row.
    [[nodiscard]] QStringList RowTexts(int row) const;

    template <class T>
    [[nodiscard]] T* Child(const QString& name) const;

    static void Click(QWidget* target);
    static void Key(QWidget* target, Qt::Key key);

    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<CAccFlowDlg> page;
    MsgBoxRecorder boxes;
};

#include "CAccFlowDlg.h"

template <class T>
T* CashbookFixture::Child(const QString& name) const
{
    return page ? page->findChild<T*>(name) : nullptr;
}

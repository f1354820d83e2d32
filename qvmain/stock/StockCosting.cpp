/*
 * Asks the ledger for new data first and starts the costing task only when there is some, then
 * maps the task's end to a Result.
 */
#include "StockCosting.h"

#include <CBusyGuard.h>
#include <CQVMainServices.h>
#include <CStocksBLL.h>
#include <CTaskProgressDlg.h>
#include <CppSQLite3DB.h>

StockCosting::Result StockCosting::RunIfNeeded(CQVMainServices& main, QWidget* parent)
{
    if (!CStocksBLL().IsHaveNewData(main.m_db))
        return kNothingToDo;
    CBusyGuard busy(main);
    const QString path = main.m_db.path();
    const TaskEnd end = RunTask(parent, QStringLiteral("成本计算"), [path](TaskProgress& progress) {
        CppSQLite3DB db;
        db.open(path);
        // 0: cancelled between products, -1: failed.
        return CStocksBLL().CaculateCost(db, progress) == 1;
    });
    // The task returns false for both 0 and -1, so TaskEnd is what tells a stop from a failure.
    switch (end) {
    case TaskEnd::Done:
        return kCosted;
    case TaskEnd::Cancelled:
        return kCancelled;
    case TaskEnd::Failed:
        break;
    }
    return kFailed;
}

#include "StockCosting.h"

#include <CBusyGuard.h>
#include <CQVMainServices.h>
#include <CSerialWorker.h>
#include <CStocksBLL.h>
#include <CppSQLite3DB.h>

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMetaObject>
#include <atomic>

StockCosting::Result StockCosting::RunIfNeeded(CQVMainServices& main)
{
    if (!CStocksBLL().IsHaveNewData(main.m_db))
        return kNothingToDo;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    std::atomic<int> result{-1};
    {
        CBusyGuard busy(main);
        QEventLoop loop;
        CSerialWorker worker(QStringLiteral("成本计算"));
        const QString path = main.m_db.path();
        const bool posted = worker.Post([&result, &loop, path](const CancelToken&) {
            int r = -1;
            try {
                CppSQLite3DB db;
                db.open(path);
                r = CStocksBLL().CaculateCost(db);
            } catch (const CppSQLite3Exception&) {
                r = -1;
            }
            result = r;
            QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        });
        // Paint events run meanwhile; clicks and keys wait for the result.
        if (posted)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        (void)worker.Stop(CSerialWorker::kDefaultStopMs);
    }
    QGuiApplication::restoreOverrideCursor();
    return result.load() < 0 ? kFailed : kCosted;
}

// Print rows of the cash book and of the income and expense reports.
#include "CAccountBLL.h"

#include "AccountTexts.h"
#include "CSuperLog.h"
#include "Money.h"
#include "PrintDataWriter.h"
#include "ScopedTransaction.h"

using Money::Text8;

namespace {
constexpr int kWholePrint = -1;
}  // namespace

void CAccountBLL::InsertPrintData(CppSQLite3DB& db, QString fromDate, QString toDate, int detail, long /*unused*/,
                                  QString billType, long& count, QString& errText)
{
    try {
        ScopedTransaction unit(db);
        QString opening;
        {
            CppSQLite3Query header = GetAccountHeader(db, fromDate, errText);
            if (!header.eof())
                opening = header.getStringField(0);
        }
        if (opening.isEmpty())
            opening = QStringLiteral("0.00");
        errText.clear();
        CppSQLite3Query rows = detail != 0 ? GetAccountListDetail(db, fromDate, toDate, count, errText)
                                           : GetAccountList(db, fromDate, toDate, count, errText);
        PrintDataWriter out(db, billType);
        double balance = Money::FromText(opening);
        double sumIn = 0.0;
        double sumOut = 0.0;
        if (!rows.isNull()) {
            out.PutShop(kWholePrint);
            out.Put(1, QStringLiteral("AccountSdt"), fromDate);
            out.Put(1, QStringLiteral("AccountEdt"), toDate);
            out.Put(1, QStringLiteral("AccountDate"), fromDate);
            out.Put(1, QStringLiteral("AccountDesp"), QStringLiteral("期初结存"));
            out.Put(1, QStringLiteral("Balance"), opening, PrintDataWriter::kMoney);
            out.Put(1, QStringLiteral("RowNo"), QStringLiteral("1"));
            int entry = 1;
            for (; !rows.eof(); rows.nextRow()) {
                ++entry;
                const double in = rows.getFloatField(QStringLiteral("InAmount"));
                const double outAmount = rows.getFloatField(QStringLiteral("OutAmount"));
                balance = Money::Stored(balance + in - outAmount);
                sumIn = Money::Stored(sumIn + in);
                sumOut = Money::Stored(sumOut + outAmount);
                for (const char* column : {"AccountDate", "BillCode", "AccountDesp", "CompanyName", "ProjectName"})
                    out.Put(entry, QLatin1String(column), rows.getStringField(QLatin1String(column)));
                out.Put(entry, QStringLiteral("InAmount"), Text8(in), PrintDataWriter::kMoney);
                out.Put(entry, QStringLiteral("OutAmount"), Text8(outAmount), PrintDataWriter::kMoney);
                out.Put(entry, QStringLiteral("Balance"), Text8(balance), PrintDataWriter::kMoney);
                out.Put(entry, QStringLiteral("RowNo"), QString::number(entry));
            }
        }
        rows.finalize();
        ++count;  // the opening row
        out.Put(kWholePrint, QStringLiteral("SumInAmount"), Text8(sumIn), PrintDataWriter::kMoney);
        out.Put(kWholePrint, QStringLiteral("SumOutAmount"), Text8(sumOut), PrintDataWriter::kMoney);
        out.Put(kWholePrint, QStringLiteral("SumBalance"), Text8(balance), PrintDataWriter::kMoney);
        unit.commit();
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("打印 %1,%2").arg(e.errorCode()).arg(e.errorMessage()), LOG_LEVEL_INFO, true);
    }
}

void CAccountBLL::InsertAccReportPrintData(CppSQLite3DB& db, QString accountTypeKey, QString itemKey,
                                           QString fromDate, QString toDate, long /*unused*/, QString billType,
                                           long& count, QString& errText)
{
    try {
        ScopedTransaction unit(db);
        CppSQLite3Query rows = GetAccReportList(db, accountTypeKey, itemKey, fromDate, toDate, count, errText);
        PrintDataWriter out(db, billType);
        double balance = 0.0;
        double sumIn = 0.0;
        double sumOut = 0.0;
        int entry = 0;
        for (; !rows.eof(); rows.nextRow()) {
            ++entry;
            const double in = rows.getFloatField(QStringLiteral("InAmount"));
            const double outAmount = rows.getFloatField(QStringLiteral("OutAmount"));
            balance = Money::Stored(balance + in - outAmount);
            sumIn = Money::Stored(sumIn + in);
            sumOut = Money::Stored(sumOut + outAmount);
            out.Put(entry, QStringLiteral("ProjectName"), rows.getStringField(QStringLiteral("ProjectName")));
            out.Put(entry, QStringLiteral("InAmount"), Text8(in), PrintDataWriter::kMoney);
            out.Put(entry, QStringLiteral("OutAmount"), Text8(outAmount), PrintDataWriter::kMoney);
            out.Put(entry, QStringLiteral("Balance"), Text8(balance), PrintDataWriter::kMoney);
            out.Put(entry, QStringLiteral("RowNo"), QString::number(entry));
        }
        rows.finalize();
        if (count > 0) {
            out.PutShop(kWholePrint);
            out.Put(kWholePrint, QStringLiteral("AccountSdt"), fromDate);
            out.Put(kWholePrint, QStringLiteral("AccountEdt"), toDate);
            out.Put(kWholePrint, QStringLiteral("AccountType"), accountTypeKey);
            out.Put(kWholePrint, QStringLiteral("AccProType"), itemKey);
            out.Put(kWholePrint, QStringLiteral("SumInAmount"), Text8(sumIn), PrintDataWriter::kMoney);
            out.Put(kWholePrint, QStringLiteral("SumOutAmount"), Text8(sumOut), PrintDataWriter::kMoney);
            out.Put(kWholePrint, QStringLiteral("SumBalance"), Text8(balance), PrintDataWriter::kMoney);
        }
        unit.commit();
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("打印%1, %2").arg(e.errorCode()).arg(e.errorMessage()), LOG_LEVEL_INFO, true);
    }
}

void CAccountBLL::InsertAccItemReportPrintData(CppSQLite3DB& db, QString accountType, QString itemName,
                                               QString fromDate, QString toDate, long /*unused*/, QString billType,
                                               long& count, QString& errText)
{
    CppSQLite3Query rows = GetAccReportDetailList(db, accountType, itemName, fromDate, toDate, count, errText);
    PrintDataWriter out(db, billType);
    double sum = 0.0;
    int entry = 0;
    for (; !rows.eof(); rows.nextRow()) {
        ++entry;
        const double amount = AccountTexts::IsIncome(rows.getStringField(QStringLiteral("AccountType")))
                                  ? rows.getFloatField(QStringLiteral("InAmount"))
                                  : rows.getFloatField(QStringLiteral("OutAmount"));
        sum = Money::Stored(sum + amount);
        for (const char* column : {"AccountDate", "BillCode", "AccountDesp", "CompanyName", "ProjectName"})
            out.Put(entry, QLatin1String(column), rows.getStringField(QLatin1String(column)));
        out.Put(entry, QStringLiteral("Amount"), Text8(amount), PrintDataWriter::kMoney);
        out.Put(entry, QStringLiteral("RowNo"), QString::number(entry));
    }
    rows.finalize();
    if (count > 0) {
        out.PutShop(kWholePrint);
        out.Put(kWholePrint, QStringLiteral("AccountSdt"), fromDate);
        out.Put(kWholePrint, QStringLiteral("AccountEdt"), toDate);
        out.Put(kWholePrint, QStringLiteral("AccountType"), accountType);
        out.Put(kWholePrint, QStringLiteral("AccProType"), itemName);
        out.Put(kWholePrint, QStringLiteral("SumAmount"), Text8(sum), PrintDataWriter::kMoney);
    }
}

#pragma once
#include <CCustomerBLL.h>
#include <CRecPayBLL.h>
#include <PrintKinds.h>

#include <QString>
#include <QStringList>

// What makes the receivables pages (report, ledger, their container) the
// payables pages: texts, queries, rights and print templates of one side.
// The pages are the same classes; a side is chosen when they are made.
struct PartnerDebtSide {
    using Lists = CppSQLite3Query (CRecPayBLL::*)(CppSQLite3DB&, QString, QString, QString, QString, long&,
                                                  QString&);
    using ItemHeader = CppSQLite3Query (CRecPayBLL::*)(CppSQLite3DB&, QString, QString, QString, QString&);
    using Items = CppSQLite3Query (CRecPayBLL::*)(CppSQLite3DB&, QString, QString, QString, QString, long&,
                                                  QString&);
    using Print = int (CRecPayBLL::*)(CppSQLite3DB&, QString, QString, QString, QString, long, QString, long&,
                                      QString&);
    using HavePartners = bool (CCustomerBLL::*)(CppSQLite3DB&);
    using ChartData = int (CRecPayBLL::*)(CppSQLite3DB&, int, QString, QString, QString, QString,
                                          std::vector<CRecPayBLL::ChartEntry>&, QString&);

    int companyType;  // CCompanyPickerDlg: 1 customers, 2 suppliers

    // Report.
    QString title;
    QString promptAll;  // the filter edit's prompt, read as no filter
    QStringList reportHeaders;  // columns 0 to 8
    QString topLabel, topTail;  // the chart row around the count
    QString noPartnerTip;
    QString ledgerRight, noLedgerRightTip;
    QString printRight;  // 打印, 预览 and 导出 of both pages
    const PrintKind* reportPrint;
    QString reportErrorTitle, reportExport;

    // Ledger.
    QStringList ledgerHeaders;  // columns 0 to 8
    QString prevText, nextText;
    QString ledgerTitleStart;
    QString ledgerTitle;  // %1 the partner's name
    const PrintKind* ledgerPrint;
    QString ledgerBoxTitle;
    QString ledgerExport;  // %1 the partner's name
    int ledgerRowsAtStart;

    Lists lists;
    ItemHeader itemHeader;
    Items items;
    Print printList;
    Print printItems;
    HavePartners havePartners;
    ChartData chartData;

    // The chart row sits this many pixels further left (a longer tail).
    int chartRowShift = 0;
    int topTailWidth = 40;
    // Shift+Tab moves on to the next control as Tab does.
    bool backtabMovesForward = false;
    // A partner's zero debt added in the period reads as money (¥0.00),
    // as the report's other amounts do, rather than as a blank cell.
    bool zeroAddedWritten = false;

    [[nodiscard]] static const PartnerDebtSide& Receivables();
    [[nodiscard]] static const PartnerDebtSide& Payables();
};

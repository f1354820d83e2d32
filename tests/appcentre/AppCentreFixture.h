#pragma once
#include "BackgroundFixture.h"
#include "HeadlessMainServices.h"

#include <QString>

#include <functional>
#include <vector>

#include <memory>

// One application row of Func for a test.
struct AppRow {
    explicit AppRow(QString n) : name(std::move(n)) {}
    AppRow& Type(const QString& v) { type = v; return *this; }
    AppRow& Code(const QString& v) { code = v; return *this; }
    AppRow& Style(int v) { style = v; return *this; }
    AppRow& Url(const QString& v) { url = v; return *this; }
    AppRow& Apply(int v) { isApply = v; return *this; }
    AppRow& Use(int v) { isUse = v; return *this; }
    AppRow& Price(double v) { price = v; return *this; }
    AppRow& Rating(double v) { rating = v; return *this; }
    AppRow& Res(const QString& v) { resCode = v; return *this; }
    AppRow& Desc(const QString& v) { desc = v; return *this; }

    QString name;
    QString type = QStringLiteral("3");
    QString code;
    int style = 1;
    QString url;
    int isApply = 0;
    int isUse = 0;
    double price = 0;
    double rating = 5;
    QString resCode;
    QString desc = QStringLiteral("说明");
};

// Writes the rows into Func of the connection, after emptying it.
void FillFunc(CppSQLite3DB& db, const std::vector<AppRow>& rows);

// A shop whose QVMain.ini points at the local HTTPS server, with the
// headless main window logged in as the administrator and Func emptied.
class AppCentreFixture : public BackgroundFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void AddApps(const std::vector<AppRow>& rows) { FillFunc(db, rows); }
    // IsApply and IsUse of the row, as stored.
    [[nodiscard]] std::pair<int, int> Flags(const QString& code);
    // Runs queued work until the condition holds (a worker's report).
    bool WaitFor(const std::function<bool()>& condition);

    std::unique_ptr<HeadlessMainServices> main;
};

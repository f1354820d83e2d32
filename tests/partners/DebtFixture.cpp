/*
 * Books a small shop from dated sales and receipts, opens the container with its report and ledger
 * on it, and reads the grids back as text. SetUp prepares the data; a test may then change the
 * side or the rights before calling Open. Report, Ledger and the helpers that use them go through
 * the container, so they need Open first.
 */
#include "DebtFixture.h"

#include "CRecContainerDlg.h"
#include "CRecDetailDlg.h"
#include "CRecReportDlg.h"
#include "PartnerDebtSide.h"
#include "ShopFixture.h"

#include <CSpreadGrid.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QTest>

void DebtFixture::SetUp()
{
    SchemaFixture::SetUp();
    if (HasFatalFailure())
        return;
    main = std::make_unique<HeadlessMainServices>();
    main->SetClock([] { return kNow; });
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    ShopFixture shop(main->m_db);
    const QString tea = QStringLiteral("绿茶");
    for (const char* name : {"甲商行", "乙商店", "丙超市", "丁百货"})
        ASSERT_GT(shop.AddCustomer(QString::fromUtf8(name)), 0) << shop.lastError().toStdString();
    // The balances by hand: 甲商行 100 + 250 - 80 = 270, 乙商店 -60, 丙超市 40 - 40 = 0 and 丁百货 50 - 20 =
    // 30.
    ASSERT_GT(shop.Sale({QStringLiteral("甲商行"), QStringLiteral("2026-11-10"), {{tea, 1, 100}}, 0}), 0);
    ASSERT_GT(shop.Sale({QStringLiteral("甲商行"), QStringLiteral("2026-12-05"), {{tea, 1, 250}}, 0}), 0);
    ASSERT_GT(shop.Receipt(QStringLiteral("甲商行"), QStringLiteral("2026-12-08"), 80), 0);
    ASSERT_GT(shop.Receipt(QStringLiteral("乙商店"), QStringLiteral("2026-12-09"), 60), 0);
    ASSERT_GT(shop.Sale({QStringLiteral("丙超市"), QStringLiteral("2026-11-20"), {{tea, 1, 40}}, 0}), 0);
    ASSERT_GT(shop.Receipt(QStringLiteral("丙超市"), QStringLiteral("2026-11-25"), 40), 0);
    ASSERT_GT(shop.Sale({QStringLiteral("丁百货"), QStringLiteral("2026-10-01"), {{tea, 1, 50}}, 0}), 0);
    ASSERT_GT(shop.Receipt(QStringLiteral("丁百货"), QStringLiteral("2026-12-12"), 20), 0);
    ASSERT_TRUE(shop.Problems().isEmpty()) << shop.Problems().join(QLatin1Char('\n')).toStdString();
}

void DebtFixture::TearDown()
{
    // The container was built on *main and goes first.
    container.reset();
    main.reset();
}

void DebtFixture::GrantOnly(const QStringList& rights)
{
    main->m_bIsAdmin = false;
    main->m_arrRights = rights;
}

void DebtFixture::Open()
{
    container = side ? std::make_unique<CRecContainerDlg>(*main, *side) : std::make_unique<CRecContainerDlg>(*main);
    Report()->SetExportUi(&exportUi);
    Ledger()->SetExportUi(&exportUi);
    container->resize(900, 560);
    container->show();
    container->activateWindow();
    QApplication::setActiveWindow(container.get());
    // On failure this leaves Open only; the test itself runs on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(container.get()));
    QApplication::processEvents();
}

CRecReportDlg* DebtFixture::Report() const { return container->Report(); }

CRecDetailDlg* DebtFixture::Ledger() const { return container->Ledger(); }

int DebtFixture::RowOf(const QString& name) const
{
    // Row 1 is passed over, so a match is always in row 2 or below and 0 can mean not listed.
    for (int r = 2; r <= SSGetMaxRows(Report()->Grid()); ++r)
        if (SSGetText(Report()->Grid(), CRecReportDlg::kColName, r) == name)
            return r;
    return 0;
}

QString DebtFixture::RowText(const CSpreadGrid* grid, int row, int from, int to)
{
    QStringList cells;
    // Both ends are included, and an empty cell keeps its separator: a, nothing, b gives "a||b".
    for (int c = from; c <= to; ++c)
        cells << SSGetText(grid, c, row);
    return cells.join(QLatin1Char('|'));
}

void DebtFixture::OpenLedgerAt(int row)
{
    // The signal is emitted by hand, without a mouse, so the active cell is moved to the button
    // first.
    SSSetActiveCell(Report()->Grid(), CRecReportDlg::kColButton, row);
    emit Report()->Grid()->ButtonUp(CRecReportDlg::kColButton, row);
    QApplication::processEvents();
}

// Screenshots of the memo pages for docs/screenshots, the memo clock on
// 16 May 2012: the date pop-up open under a date edit (today marked, the
// leap fourth month starting on the 21st), the add memo dialog with
// "提醒我" ticked and its hour list open, the list view holding a
// cancelled, an expired and a plain memo, and the memo window in its
// calendar and its list view. Run under Xvfb with the target
// folder as the argument; the pop-ups are windows of their own, so the
// screen is grabbed around the page.
#include "CActiveNoteCalendarDlg.h"
#include "CActiveNoteDlg.h"
#include "CActiveNoteListDlg.h"
#include "CAddActiveNoteDlg.h"
#include "CDatePopupDlg.h"
#include "CLunarCalendarCtrl.h"
#include "CNoteMonthCalendarCtrl.h"

#include <CNameListDlg.h>
#include <CSkinBtn.h>
#include <CSysBLL.h>
#include <HeadlessMainServices.h>
#include <MemoFixture.h>
#include <MemoRules.h>
#include <SchemaFixture.h>

#include <CSkinEdit.h>
#include <MemoClock.h>
#include <TempProgramFolder.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <cstdio>

namespace {

class FixedClock : public IMemoClock {
public:
    [[nodiscard]] QDateTime Now() const override { return QDateTime(QDate(2012, 5, 16), QTime(9, 30)); }
};

// The schema's builder is for fixtures; the shots borrow it.
struct SchemaMaker : SchemaFixture {
    using SchemaFixture::CreateSchema;
    void TestBody() override {}
};

bool Grab(QWidget& window, const QSize& size, const QString& file)
{
    const QRect area(window.mapToGlobal(QPoint(0, 0)), size);
    const QPixmap shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    return shot.save(file);
}

// The memo window over the memos of the list shot and a few more: the
// calendar with the pointer on a day that holds memos, then the list view.
bool ShootMemoWindow(const QString& folder, HeadlessMainServices& main)
{
    for (const char* text : {"上午收王姐的货款", "下午给李记送茶叶", "晚上对本月的账"})
        AddMemo(main, QStringLiteral("2012-05-23 10:00"), QString::fromUtf8(text), 1, 30);
    AddMemo(main, QStringLiteral("2012-05-02 09:00"), QStringLiteral("交房租"), 1, 60);
    AddMemo(main, QStringLiteral("2012-05-28 14:00"), QStringLiteral("五金城新店开业，去看看"), 0, 5);
    main.m_bNoteWndOpen = true;
    CActiveNoteDlg window(nullptr, &main);
    window.SetDateTime(QDateTime(QDate(2012, 5, 16), QTime(9, 30)));
    window.move(40, 40);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    CNoteMonthCalendarCtrl* grid = window.CalendarView()->Calendar();
    const QPoint over = grid->ActionRect(23).center() - QPoint(12, 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(over), grid->mapToGlobal(QPointF(over)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &move);
    QApplication::processEvents();
    QTest::qWait(300);
    bool saved = Grab(window, window.size(), QDir(folder).filePath(QStringLiteral("memo-window-calendar.png")));
    window.ListViewButton()->click();
    QApplication::processEvents();
    QTest::qWait(300);
    saved = Grab(window, window.size(), QDir(folder).filePath(QStringLiteral("memo-window-list.png"))) && saved;
    window.CloseButton()->click();
    return saved;
}

bool ShootMemoPages(const QString& folder)
{
    TempProgramFolder programFolder;
    {
        CppSQLite3DB db;
        CppSQLite3DB statsDb;
        db.open(programFolder.file(QStringLiteral("data.db")));
        statsDb.open(programFolder.file(QStringLiteral("syscfg")));
        SchemaMaker::CreateSchema(db, statsDb, programFolder.path());
    }
    HeadlessMainServices main;
    main.OpenDatabases();
    main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);

    CAddActiveNoteDlg dlg(nullptr, &main);
    CAcctiveNoteInfo fresh;
    fresh.m_strNoteTime = QStringLiteral("2012-05-16 14:28");
    fresh.m_strContent = QStringLiteral("下午三点给老王五金送货，带上上月的对账单。");
    fresh.m_nIsActive = 1;
    fresh.m_nAheadTime = 30;
    fresh.m_nFrequency = 2;
    dlg.SetNote(fresh);
    dlg.move(40, 40);
    dlg.show();
    if (!QTest::qWaitForWindowExposed(&dlg))
        return false;
    QTest::mouseClick(dlg.HourButton(), Qt::LeftButton);
    QApplication::processEvents();
    QTest::qWait(300);
    const QSize dlgArea(dlg.width(), dlg.HourList()->geometry().bottom() - dlg.geometry().top() + 10);
    bool saved = Grab(dlg, QSize(dlg.width(), std::max(dlg.height(), dlgArea.height())),
                      QDir(folder).filePath(QStringLiteral("memo-add-dialog.png")));
    dlg.done(QDialog::Rejected);

    const int cancelled = AddMemo(main, QStringLiteral("2012-05-06 10:00"), QStringLiteral("进货：茶叶二十箱"), 1, 120);
    const int expired = AddMemo(main, QStringLiteral("2012-05-09 09:30"), QStringLiteral("和李记茶行对账"), 1, 30);
    AddMemo(main, QStringLiteral("2012-05-16 15:00"), QStringLiteral("给老王五金送货"), 1, 60);
    AddMemo(main, QStringLiteral("2012-05-20 08:00"), QStringLiteral("店里盘点（只记下，不提醒）"), 0, 5);
    CSysBLL bll;
    bll.UpdateIsCancelActiveNote(main.m_db, cancelled);
    bll.ReadActiveNoteByID(main.m_db, expired);
    long count = 0;
    QList<CAcctiveNoteInfo> notes;
    for (CppSQLite3Query q = bll.GetCurMonthActiveNotes(main.m_db, QStringLiteral("2012-05-16"), main.m_strUserName, count);
         !q.eof(); q.nextRow())
        notes.append(MemoRules::NoteFromRow(q));
    CActiveNoteListDlg list;
    list.move(40, 40);
    list.resize(900, 380);
    list.ShowNotes(QDateTime(QDate(2012, 5, 16), QTime(9, 30)), notes);
    if (!QTest::qWaitForWindowExposed(&list))
        return false;
    QApplication::processEvents();
    QTest::qWait(300);
    saved = Grab(list, list.size(), QDir(folder).filePath(QStringLiteral("memo-list.png"))) && saved;
    list.hide();
    return ShootMemoWindow(folder, main) && saved;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: memo_screenshots <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    TempProgramFolder programFolder;
    FixedClock clock;
    MemoClock::Install(&clock);

    QWidget page;
    page.setStyleSheet(QStringLiteral("background: #F7FCFF;"));
    page.move(40, 40);
    page.resize(440, 290);
    auto* label = new QLabel(QStringLiteral("提醒日期："), &page);
    label->setGeometry(20, 22, 80, 24);
    auto* edit = new CSkinEdit(&page);
    edit->setGeometry(100, 20, 320, 26);
    edit->SetText(CDatePopupDlg::ChosenText(QDate(2012, 5, 16)));
    page.show();
    if (!QTest::qWaitForWindowExposed(&page))
        return 1;

    CDatePopupDlg popup(&page);
    popup.ShowAt(edit);
    if (!QTest::qWaitForWindowExposed(&popup))
        return 1;
    // The pointer rests on the 23rd, which the calendar highlights.
    CLunarCalendarCtrl* calendar = popup.Calendar();
    const QPoint over = calendar->DayCellRect(23).center();
    QMouseEvent move(QEvent::MouseMove, QPointF(over), calendar->mapToGlobal(QPointF(over)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(calendar, &move);
    QApplication::processEvents();
    QTest::qWait(300);

    const QRect area(page.mapToGlobal(QPoint(0, 0)), page.size());
    const QPixmap shot = page.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    bool saved = shot.save(QDir(folder).filePath(QStringLiteral("memo-date-popup.png")));
    popup.HidePopup();
    page.hide();
    saved = ShootMemoPages(folder) && saved;
    MemoClock::Install(nullptr);
    return saved ? 0 : 1;
}

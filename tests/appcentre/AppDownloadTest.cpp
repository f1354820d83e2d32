// Adding an application with a package, against the local HTTPS server:
// failures withdraw the add and leave no file, a finished package is never
// executable, names that could leave the program folder are refused, and
// destroying a tile mid-download neither waits nor keeps the add.
#include "AppCentreFixture.h"
#include "AppPackage.h"
#include "CAppCenterDlg.h"
#include "CAppInfo.h"
#include "CAppItemDlg.h"
#include "CAppTilePanelDlg.h"

#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <QSignalSpy>

#include <condition_variable>
#include <mutex>

TEST(AppPackageName, OnlyPlainNamesAreTaken)
{
    struct Case {
        const char* url;
        const char* name;
    };
    // An empty name means refused. The check has to look at the decoded text: ..%2Fx turns into
    // ../x, %2E%2E into two dots and a%5Cb.exe into a name with a backslash, none of which shows
    // in the raw address. A query is dropped before the name is taken, and two dots in a row are
    // refused even inside a name, as in x..y.
    const Case cases[] = {
        {"https://h/pkg/tool.zip", "tool.zip"},
        {"https://h/pkg/%E5%B7%A5%E5%85%B7.zip", "工具.zip"},
        {"https://h/pkg/tool.zip?v=2", "tool.zip"},
        {"https://h/pkg/..%2Fx", ""},
        {"https://h/pkg/%2E%2E", ""},
        {"https://h/pkg/a%5Cb.exe", ""},
        {"https://h/pkg/a%0Ab", ""},
        {"https://h/pkg/", ""},
        {"https://h/pkg/x..y", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppPackage::FileName(QString::fromUtf8(c.url)), QString::fromUtf8(c.name)) << c.url;
}

namespace {

// Adds a visible centre page to the fixture, so the tests can watch the tile, the page's filters,
// the stored flags and the program folder together.
class AppDownload : public AppCentreFixture {
protected:
    void SetUp() override
    {
        // The base comes first: the page is built on the main window it creates.
        AppCentreFixture::SetUp();
        page = std::make_unique<CAppCenterDlg>(*main);
        page->resize(760, 400);
        page->show();
    }
    void TearDown() override
    {
        // The page refers to the main window, so it has to go before the base tears that down.
        page.reset();
        AppCentreFixture::TearDown();
    }
    // One style-2 tool of the given address, shown as the page's only tile.
    CAppItemDlg* Tool(const QString& url)
    {
        // Replaces whatever row was there, which also sets its flags back to 0. The returned
        // pointer lasts until the next load of the panel and is null when no tile was made.
        AddApps({AppRow(QStringLiteral("备份工具")).Code(QStringLiteral("P1")).Style(2).Url(url)});
        page->TilePanel()->LoadApps();
        return page->TilePanel()->Tiles().value(0);
    }
    [[nodiscard]] QString Package(const QString& name) const { return folder.file(name); }
    [[nodiscard]] QStringList Leftovers() const
    {
        // Matches by the start of the name, so a partial file that carries the package's name plus
        // a suffix is found as well.
        return QDir(folder.path()).entryList({QStringLiteral("tool*")}, QDir::Files | QDir::Hidden);
    }

    std::unique_ptr<CAppCenterDlg> page;
};

}  // namespace

TEST_F(AppDownload, A404WithdrawsTheAddAndShowsTheAddButtonAgain)
{
    server.answer("/pkg/tool.zip", "missing", 404);
    CAppItemDlg* tile = Tool(server.base() + QStringLiteral("/pkg/tool.zip"));
    ASSERT_NE(tile, nullptr);
    // Listens before the add, as the first signal comes out of OnButtonAdd itself.
    QSignalSpy filters(page->TilePanel(), &CAppTilePanelDlg::filtersEnabled);
    tile->OnButtonAdd();
    // The worker's report is delivered as queued work, and nothing runs the queue before WaitFor.
    // The checks up to there see the download state however quickly the server answers.
    EXPECT_TRUE(tile->IsDownloading());
    EXPECT_EQ(tile->Record()->workState, 3);
    EXPECT_FALSE(page->FiltersEnabled());
    EXPECT_TRUE(page->SearchEdit()->isEnabled());
    EXPECT_EQ(tile->StatusLabel()->GetMode(), CSkinLabel::ModeProgress);
    ASSERT_TRUE(WaitFor([&] { return !tile->IsDownloading(); }));
    // The add sets both flags at once, before the package has arrived; the failure has to take
    // both back.
    EXPECT_EQ(Flags(QStringLiteral("P1")), std::make_pair(0, 0));
    EXPECT_FALSE(QFileInfo::exists(Package(QStringLiteral("tool.zip"))));
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(QLatin1Char(' ')).toStdString();
    // Exactly one switch off and one switch on. The count is asserted first because the lines
    // below index into the list.
    ASSERT_EQ(filters.count(), 2);
    EXPECT_EQ(filters[0][0].toBool(), false);
    EXPECT_EQ(filters[1][0].toBool(), true);
    EXPECT_TRUE(page->FiltersEnabled());
    EXPECT_EQ(tile->Record()->workState, 0);
    EXPECT_TRUE(tile->AddButton()->isVisible());
}

TEST_F(AppDownload, AFinishedPackageIsKeptButNeverExecutable)
{
    const std::string body(70000, 'z');
    server.answer("/pkg/tool.bin", body);
    CAppItemDlg* tile = Tool(server.base() + QStringLiteral("/pkg/tool.bin"));
    tile->OnButtonAdd();
    ASSERT_TRUE(WaitFor([&] { return !tile->IsDownloading(); }));
    const QFileInfo file(Package(QStringLiteral("tool.bin")));
    ASSERT_TRUE(file.isFile());
    // A size equal to the 70000 bytes sent shows that the file was completely written.
    EXPECT_EQ(file.size(), qint64(body.size()));
    EXPECT_FALSE(file.isExecutable());
    // The finished file stands alone: no partial file may remain beside it.
    EXPECT_EQ(Leftovers(), QStringList{QStringLiteral("tool.bin")});
    EXPECT_EQ(Flags(QStringLiteral("P1")), std::make_pair(1, 1));
    EXPECT_EQ(tile->StatusLabel()->GetProgress(), 100);
    EXPECT_TRUE(tile->StopButton()->isVisible());

    // Present now: a second add downloads nothing.
    server.clear();
    // Resets the record but leaves the file in the folder, so the tile takes the add again and
    // meets a package that is already there.
    tile->Record()->IsApply = 0;
    tile->OnButtonAdd();
    // Checked without waiting: no download may even have been started.
    EXPECT_FALSE(tile->IsDownloading());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AppDownload, FailuresLeaveNoFileAndWithdrawTheAdd)
{
    // The server breaks the transfer off, so the client has received some bytes when it fails and
    // has something to clean up.
    server.answer("/pkg/tool.cut", [](const httplib::Request&) {
        ServiceServer::Reply r;
        r.body = std::string(5000, 'c');
        r.cut = true;
        return r;
    });
    struct Case {
        const char* why;
        QString url;
    };
    // The first case fails during the transfer, the other two before any request is made. All
    // three must end in the same state of tile, flags and filters.
    const Case cases[] = {
        {"truncated body", server.base() + QStringLiteral("/pkg/tool.cut")},
        {"plain http", QStringLiteral("http://127.0.0.1:%1/pkg/tool.zip").arg(server.port())},
        {"untrusted name", server.base() + QStringLiteral("/pkg/..%2Fx")},
    };
    for (const Case& c : cases) {
        CAppItemDlg* tile = Tool(c.url);
        ASSERT_NE(tile, nullptr) << c.why;
        tile->OnButtonAdd();
        ASSERT_TRUE(WaitFor([&] { return !tile->IsDownloading(); })) << c.why;
        // Tool stores a fresh row per case, so these zeros are the result of this case's own
        // withdrawal.
        EXPECT_EQ(Flags(QStringLiteral("P1")), std::make_pair(0, 0)) << c.why;
        EXPECT_TRUE(tile->AddButton()->isVisible()) << c.why;
        EXPECT_TRUE(page->FiltersEnabled()) << c.why;
    }
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(QLatin1Char(' ')).toStdString();
    // The refused name never reached the server: nothing was fetched for it.
    for (const auto& r : server.requests())
        EXPECT_EQ(r.path, "/pkg/tool.cut");
}

TEST_F(AppDownload, DestroyingTheTileMidDownloadDoesNotWaitAndWithdrawsTheAdd)
{
    // The lock guards both flags below. The test and the server's handler share one condition
    // variable, so each waits with its own predicate and wakes the other with notify_all.
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    bool asked = false;
    server.answer("/pkg/tool.slow", [&](const httplib::Request&) {
        std::unique_lock<std::mutex> guard(lock);
        // Tells the test that the request has arrived, then holds the answer until release is set.
        asked = true;
        released.notify_all();
        released.wait(guard, [&] { return release; });
        return ServiceServer::Reply{200, std::string(40000, 's')};
    });
    CAppItemDlg* tile = Tool(server.base() + QStringLiteral("/pkg/tool.slow"));
    tile->OnButtonAdd();
    {
        // From here on the download is certainly under way; without this wait the tile could be
        // destroyed before its request was sent.
        std::unique_lock<std::mutex> guard(lock);
        released.wait(guard, [&] { return asked; });
    }
    EXPECT_EQ(Flags(QStringLiteral("P1")), std::make_pair(1, 1));
    // The server still holds the answer back: the destruction must not
    // wait for it.
    page->TilePanel()->LoadApps();
    // The tile is gone, so its pointer must not be used any more. The filters come back at once,
    // while the worker is still waiting for the server.
    EXPECT_TRUE(page->FiltersEnabled());
    {
        // Set only after the reload: had destroying the tile waited for the worker, the test would
        // never get here.
        std::lock_guard<std::mutex> guard(lock);
        release = true;
    }
    released.notify_all();
    // Polled, since the withdrawal may come from the worker after the tile has gone.
    ASSERT_TRUE(WaitFor([&] { return Flags(QStringLiteral("P1")) == std::make_pair(0, 0); }));
    // The worker may still be handling its file after the flags are back, so the folder is looked
    // at only once the pool is idle.
    ASSERT_TRUE(WaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(QLatin1Char(' ')).toStdString();
}

// Against a bound of the test's (the real one is AppPackage::kMaxBytes),
// with and without an announced length: a longer package is no package.
TEST_F(AppCentreFixture, PackageOverItsBoundIsRefused)
{
    constexpr qint64 kBound = 100000;
    const QString target = folder.file(QStringLiteral("tool.bin"));
    // A chunked answer announces no length, so there the bound can be noticed only by counting the
    // bytes that arrive.
    for (const bool chunked : {false, true}) {
        // Exactly 100000 bytes are accepted and 100001 refused, which pins the limit as inclusive.
        for (const qint64 size : {kBound, kBound + 1}) {
            server.answer("/pkg/tool.bin", [size, chunked](const httplib::Request&) {
                ServiceServer::Reply r;
                r.body = std::string(size_t(size), 'p');
                r.chunked = chunked;
                return r;
            });
            const std::atomic<bool> cancel{false};
            // Fetch is called directly and returns when it is done, so no waiting is needed here.
            const bool ok = AppPackage::Fetch(server.base() + QStringLiteral("/pkg/tool.bin"), target,
                                              server.certificate(), cancel, {}, kBound);
            EXPECT_EQ(ok, size == kBound) << size << " " << chunked;
            // QFileInfo gives the size 0 for a file that does not exist, which covers the refused
            // case.
            EXPECT_EQ(QFileInfo(target).size(), ok ? size : 0) << size << " " << chunked;
            // Clears the accepted file, so the check below finds only partial files and the next
            // case starts with an empty place.
            QFile::remove(target);
            EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("tool*")}, QDir::Files | QDir::Hidden).isEmpty());
        }
    }
}

#pragma once
// For the page benchmarks that run the program on the generated shop: the
// shop copied into this run's own program folder, which QV_HOME names, and
// the headless main-window services of the tests opened on it as the owner.
// A benchmark using it links qvshopgen and qvshelltesting.
#include "BenchMain.h"
#include "BenchShop.h"
#include "HeadlessMainServices.h"
#include "ShopGenerator.h"

#include <QTemporaryDir>

#include <memory>

namespace BenchProgramShop {

// The program folder of this run, removed when the program ends.
inline QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The folder named in QV_HOME; before the application is made, which reads it.
struct FolderNamed {
    FolderNamed() { qputenv("QV_HOME", (Folder().path() + QLatin1Char('/')).toUtf8()); }
};

// The generated shop's size: the usual one, or with QV_BENCH_BIG=1 the
// five-year shop of 100,000 products and a million bill lines.
inline ShopGenerator::Size ShopSize()
{
    ShopGenerator::Size size;
    if (qEnvironmentVariableIntValue("QV_BENCH_BIG") != 0) {
        size.products = 100000;
        size.partners = 2000;
        size.bills = 200000;
        size.years = 5;
        size.firstDay = QStringLiteral("2020-01-01");
    }
    return size;
}

// The start of a page benchmark on its own copy of the generated shop (of
// the size given), for all of main: as BenchMain::App, the folder named
// first and the shop copied into it once the flags are known.
class App : FolderNamed, public BenchMain::App {
public:
    App(int& argc, char** argv, const ShopGenerator::Size& size = ShopGenerator::Size()) : BenchMain::App(argc, argv)
    {
        if (FlagsKnown())
            BenchShop::CopyTo(size, Folder().path());
    }
};

// The services on the folder's shop, logged in as the owner.
inline std::unique_ptr<HeadlessMainServices> OpenAsOwner()
{
    auto main = std::make_unique<HeadlessMainServices>();
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    return main;
}

}  // namespace BenchProgramShop

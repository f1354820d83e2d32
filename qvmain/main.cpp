// QVMain: the main program. At this stage of the build it opens (and so
// creates) the program's two databases and the log in the program folder,
// says what it did, and ends; the main window follows in later work.
#include "CSuperLog.h"
#include "CppSQLite3DB.h"
#include "FileVersion.h"
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString folder = ProgramFolder::path();
    out << QStringLiteral("钧衡簿 %1\n").arg(FileVersion::current());
    out << QStringLiteral("程序目录: %1\n").arg(folder);
    try {
        CppSQLite3DB data;
        data.open(folder + QStringLiteral("data.db"));
        CppSQLite3DB syscfg;
        syscfg.open(folder + QStringLiteral("syscfg"));
        out << QStringLiteral("已打开数据库 data.db 和 syscfg。主窗口尚未建成，程序到此结束。\n");
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
        out << QStringLiteral("打开数据库失败: %1\n").arg(e.errorMessage());
        return 1;
    }
    return 0;
}

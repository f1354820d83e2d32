// qvxlsread <file>: the .xls helper process. FreeXL reads outside files
// here, away from the program's memory; the parent (ReadXls) limits this
// process's memory and time and reads the cell stream from our stdout.
#include "XlsCellDump.h"

#include <cerrno>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const auto write = [](const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t n = ::write(STDOUT_FILENO, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            data += n;
            size -= std::size_t(n);
        }
        return true;
    };
    return DumpXlsCells(argv[1], write) ? 0 : 1;
}

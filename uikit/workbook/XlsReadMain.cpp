// qvxlsread <file>: the .xls helper process. FreeXL reads outside files
// here, away from the program's memory; the parent (ReadXls) limits this
// process's memory and time and reads the cell stream from our stdout.
#include "XlsCellDump.h"

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    return DumpXlsCells(argv[1], FdSink(STDOUT_FILENO)) ? 0 : 1;
}

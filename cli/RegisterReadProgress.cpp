#include "cli/RegisterReadProgress.h"

#include "cli/TerminalProgress.h"
#include "model/RegisterTable.h"

namespace {

// How many of the rows up to `row` (counted from the table's first) are read.
int ReadsThrough(int row)
{
    int reads = 0;
    for (int index = 0; index <= row && index < int(kRegisterCount); ++index)
        reads += RegisterTable[index].kind != RegisterKind::Skipped;
    return reads;
}

}

void RegisterReadProgress::SetRange(int rangeLower, int rangeUpper)
{
    lower = rangeLower;
    shown.SetRange(0, ReadsThrough(rangeUpper - rangeLower) - 1);
}

void RegisterReadProgress::SetPos(int position)
{
    shown.SetPos(ReadsThrough(position - lower) - 1);
}

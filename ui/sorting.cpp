// Placeholder until table sorting lands: header clicks change nothing.
#include "ui/sorting.h"

void SortByColumn(int) {}

int CompareRows(LPARAM, LPARAM, LPARAM)
{
    return 0;
}

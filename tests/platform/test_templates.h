// The platform tests' own dialogs: a form with two fields and two buttons,
// and a report list on its own.
#pragma once

#include "platform/templates.h"

enum : int {
    FormDialog = 100,
    ListDialog = 101,
    FirstField = 11,  // a plain field
    SecondField = 12, // a field that scrolls sideways
    TheList = 20,
};

// The tables of these dialogs, for InstallResources.
const ResourceTables &TestResources();

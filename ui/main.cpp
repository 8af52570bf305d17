// The entry point: runs the main window modally and ends with exit code 0.
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "ui/main_dialog.h"

#include <QApplication>

int main(int, char **argv)
{
    // The program takes nothing from its command line.
    int argumentCount = 1;
    char *arguments[] = {argv[0], nullptr};
    QApplication application(argumentCount, arguments);

    InstallResources(ProgramResources());
    InitCommonControls();
    AppInstance = GetModuleHandle(nullptr);
    DialogBoxParam(AppInstance, IDD_MAIN, nullptr, MainDialogProc, 0);
    return 0;
}

// The window's entry point: runs the main window modally on the data file
// that the program's entry point chose and ends with exit code 0.
//   quorvel-window [DATA_FILE]
#include "datafile/datafile.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "ui/main_dialog.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (argc > 1)
        SetDataFilePath(argv[1]);
    // Nothing else comes from the command line.
    int argumentCount = 1;
    char *arguments[] = {argv[0], nullptr};
    QApplication application(argumentCount, arguments);
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvel"));

    InstallResources(ProgramResources());
    InitCommonControls();
    AppInstance = GetModuleHandle(nullptr);
    DialogBoxParam(AppInstance, IDD_MAIN, nullptr, MainDialogProc, 0);
    return 0;
}

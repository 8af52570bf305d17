// The window's entry point: runs the main window modally on the data file
// that the program's entry point chose and ends with exit code 0; or writes
// a pointing card, without a display.
//   quorvel-window [DATA_FILE]
//   quorvel-window --card OUT DATA_FILE SITE DATE SATELLITE...
#include "datafile/datafile.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "ui/main_dialog.h"
#include "ui/pointing_card.h"

#include <QApplication>

#include <clocale>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--card") == 0) {
        // A card is drawn for a file, not for a screen. What Qt would say
        // about the missing desktop session means nothing to the user of a
        // terminal; the card's own messages are written directly.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        int argumentCount = 1;
        char *arguments[] = {argv[0], nullptr};
        QApplication application(argumentCount, arguments);
        std::setlocale(LC_NUMERIC, "C");
        return WritePointingCard(argc, argv);
    }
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

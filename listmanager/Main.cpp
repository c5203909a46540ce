/*
 * Sets up the Qt application before running the program: reopens closed standard files, holds a
 * TWriteSignalsIgnored for the whole run, sets the names and a window icon from three sizes, and
 * returns RunProgram's result.
 */
#include "listmanager/Program.h"

#include "platform/signals/StandardFiles.h"
#include "platform/signals/StartDispositions.h"
#include "platform/ui/MessageText.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    OpenClosedStandardFiles();
    const TWriteSignalsIgnored writeSignalsIgnored;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pellicor");
    ui::SetApplicationTitle("Tavrin List");
    QIcon icon;
    for (const char* size : {"48", "32", "16"})
        icon.addFile(QString(":/icons/Pellicor-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
    return pellicor::RunProgram();
}

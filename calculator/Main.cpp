/*
 * Starts the calculator: prepares standard files and write signals before the Qt application
 * exists, names the application, then runs the program loop.
 */
#include "calculator/Program.h"

#include "platform/signals/StandardFiles.h"
#include "platform/signals/StartDispositions.h"
#include "platform/ui/MessageText.h"

#include <QApplication>

int main(int argc, char** argv)
{
    OpenClosedStandardFiles();
    const TWriteSignalsIgnored writeSignalsIgnored;
    QApplication app(argc, argv);
    ui::SetApplicationTitle("Tavrin Calculator");
    return quantivo::RunProgram();
}

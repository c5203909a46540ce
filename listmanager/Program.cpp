/*
 * Builds the main window and its four secondary forms, publishes them through the global pointers,
 * and runs the session's event loop. Each secondary form is made under Guarded, so one whose
 * construction fails leaves its pointer null. After the loop, FormDestroy writes the files and the
 * pointers are cleared before the forms go.
 */
#include "listmanager/Program.h"

#include "about/UAbout.h"
#include "listmanager/UMain.h"
#include "matchlist/UImport.h"
#include "netsetup/UIP.h"
#include "netsetup/ULantronix.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/SessionEnd.h"

#include <QApplication>

#include <memory>

namespace pellicor {

int RunProgram()
{
    ui::SessionEnd sessionEnd;
    TFormMain formMain;
    FormMain = &formMain;
    std::unique_ptr<TFormAbout> formAbout;
    std::unique_ptr<TFormImport> formImport;
    std::unique_ptr<TFormIP> formIP;
    std::unique_ptr<TFormLantronix> formLantronix;
    ui::Guarded([&] {
        formAbout = std::make_unique<TFormAbout>(&formMain);
        ::FormAbout = formAbout.get();
    })();
    ui::Guarded([&] {
        formImport = std::make_unique<TFormImport>(&formMain);
        FormImport = formImport.get();
    })();
    ui::Guarded([&] {
        formIP = std::make_unique<TFormIP>(&formMain);
        FormIP = formIP.get();
    })();
    ui::Guarded([&] {
        formLantronix = std::make_unique<TFormLantronix>(&formMain);
        FormLantronix = formLantronix.get();
    })();
    // At the session's end the main window is told, so a Send under way can write the files early.
    sessionEnd.WhenEnded([&formMain] { formMain.SessionEnded(); });
    formMain.show();
    const int result = sessionEnd.Exec();
    // Runs even when SessionEnded already ran it; it returns at once the second time.
    formMain.FormDestroy();
    // Cleared before the unique_ptrs destroy the forms, and formMain, declared first, is destroyed
    // after them.
    FormLantronix = nullptr;
    FormIP = nullptr;
    FormImport = nullptr;
    ::FormAbout = nullptr;
    FormMain = nullptr;
    return result;
}

}  // namespace pellicor

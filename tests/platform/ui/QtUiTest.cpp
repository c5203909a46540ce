/*
 * Tests the Qt-backed Ui and its helpers: message boxes, the message-text and filter conversions,
 * file and input dialogs, modal windows and the busy cursor. Each dialog test arms WhenModal with
 * a callback that inspects and then closes the modal window, before making the Ui call that blocks
 * until that window closes. Tests that show dialogs go through RealUi, so a Ui another test
 * installed never answers in place of Qt.
 */
#include "platform/ui/FileDialogSetup.h"
#include "platform/ui/MessageText.h"
#include "platform/ui/Ui.h"
#include "tests/support/ForeignNames.h"
#include "tests/support/ShownTitle.h"
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using ui::Buttons;
using ui::MsgKind;
using ui::Result;

namespace {

// The real Ui, whatever another test left installed.
ui::Ui& RealUi()
{
    // Clearing the installed Ui first makes CurrentUi fall back to the Qt one.
    ui::SetCurrentUi(nullptr);
    return ui::CurrentUi();
}

}  // namespace

TEST(QtUi, MessageBoxShowsKindTitleTextAndButtons)
{
    ui::SetApplicationTitle("Tavrin List");
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QStringList buttons;
    // The box's state is copied out here, because the blocking call below only returns once the
    // callback has closed the box.
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        title = ShownTitle(*box);
        text = box->text();
        for (QAbstractButton* b : box->buttons()) {
            buttons << b->text();
        }
        // Clicking No ends the box, and MessageBox must report it as Result::No.
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(RealUi().MessageBox(MsgKind::Confirmation,
                                  "Changes have been made!\r\rDo you want to save the changes?\r",
                                  Buttons::YesNoCancel),
              Result::No);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(title, "Tavrin List");
    // Each lone \r becomes a line break, so "\r\r" gives an empty line between the two sentences.
    EXPECT_EQ(text, "Changes have been made!\n\nDo you want to save the changes?\n");
    // YesNoCancel gives three buttons.
    EXPECT_EQ(buttons.size(), 3);

    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        box->button(QMessageBox::Ignore)->click();
    });
    // Here "\r\n" yields one line break, not two, and MsgKind::Error maps to the Critical icon.
    EXPECT_EQ(RealUi().MessageBox(MsgKind::Error, "Socket Error # 111\r\nrefused",
                                  Buttons::CancelRetryIgnore),
              Result::Ignore);
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST(QtUi, AMessageThatNamesAFileShowsItAsGiven)
{
    // A path with non-ASCII characters, built from UTF-8 bytes.
    const QString name =
        QString::fromUtf8("/tmp/\xD1\x81\xD0\xBF\xD0\xB8\xD1\x81\xD0\xBE\xD0\xBA \xE5\x90\x8D.txt");
    QString text;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // The text arrives as a QString; only the \r is changed on the way to the box.
    EXPECT_EQ(RealUi().UnicodeMessageBox(MsgKind::Information, "File saved\r" + name, Buttons::OK),
              Result::OK);
    EXPECT_EQ(text, "File saved\n" + name);
}

TEST(QtUi, MessageTextKeepsItsBytesAndBreaksLinesAtCarriageReturns)
{
    EXPECT_EQ(ui::MessageDisplayText("a\r\rb"), "a\n\nb");
    EXPECT_EQ(ui::MessageDisplayText("x\r\ny\r"), "x\ny\n");
    // Markup-like characters and non-ASCII text pass through unchanged.
    EXPECT_EQ(ui::MessageDisplayText(QString::fromUtf8("«empty» <b>")),
              QString::fromUtf8("«empty» <b>"));
}

TEST(QtUi, WindowsFilterBecomesQtNameFilters)
{
    // Filters come in description|patterns pairs, and each becomes "description (patterns)" with
    // *.* reduced to *, so "All files (*.*)|*.*" gives "All files (*.*) (*)".
    EXPECT_EQ(ui::ToQtNameFilters("Text files (*.txt)|*.txt|All files (*.*)|*.*"),
              QStringList({"Text files (*.txt) (*.txt)", "All files (*.*) (*)"}));
    // Semicolons between patterns become spaces within one filter.
    EXPECT_EQ(ui::ToQtNameFilters("Lists|*.lst;*.txt"), QStringList({"Lists (*.lst *.txt)"}));
    // An empty filter, or a description with no pattern, gives no filters at all.
    EXPECT_TRUE(ui::ToQtNameFilters("").isEmpty());
    EXPECT_TRUE(ui::ToQtNameFilters("no pattern").isEmpty());
}

TEST(QtUi, FileDialogFollowsTheOptions)
{
    ui::SetApplicationTitle("Tavrin List");
    ui::FileDialogOptions options;
    options.filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*";
    options.defaultExt = ".txt";
    options.fileMustExist = true;

    QFileDialog open;
    // ConfigureFileDialog only sets up the dialog; nothing is shown here.
    ui::ConfigureFileDialog(open, options, ui::FileDialogMode::Open);
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(ShownTitle(open).toStdString(), "Open")
        << "a title as given, not the program's name after it";
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
    // The leading dot of defaultExt is dropped, since Qt's suffix has none.
    EXPECT_EQ(open.defaultSuffix(), "txt");
    EXPECT_EQ(open.nameFilters().size(), 2);

    QFileDialog save;
    ui::ConfigureFileDialog(save, options, ui::FileDialogMode::Save);
    EXPECT_EQ(save.fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(ShownTitle(save).toStdString(), "Save As");
    // overwritePrompt is false by default, so the save dialog does not ask before overwriting.
    EXPECT_TRUE(save.testOption(QFileDialog::DontConfirmOverwrite));
    options.overwritePrompt = true;
    // Configuring the same dialog again must also clear the option.
    ui::ConfigureFileDialog(save, options, ui::FileDialogMode::Save);
    EXPECT_FALSE(save.testOption(QFileDialog::DontConfirmOverwrite));
}

// A closed dialog keeps its folder and history in Qt's own settings file, which a test run
// keeps nowhere: it leaves nothing in the runner's home folder.
TEST(QtUi, SaveDialogAddsTheDefaultExtensionToANameWithoutOne)
{
    QTemporaryDir dir;
    ui::FileDialogOptions options;
    options.filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*";
    options.defaultExt = ".txt";
    options.initialDir = dir.path().toStdString();
    // "list" has no extension and gets ".txt"; "list.lst" keeps the one it has.
    for (const char* typed : {"list", "list.lst"}) {
        WhenModal([typed](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // The name is typed into the line edit that Qt's own file dialog calls fileNameEdit;
            // the assert fails if that widget is absent.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            QTest::keyClicks(name, typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
        const auto chosen = RealUi().SaveFile(options);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(
            *chosen,
            (dir.path() + "/" + (std::string(typed) == "list" ? "list.txt" : typed)).toStdString());
    }
    // A cancelled dialog gives no file.
    WhenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(RealUi().OpenFile(options), std::nullopt);
    // Checks that Qt's user-scope settings file was not created by the dialogs above.
    const QString qtSettings = QSettings(QSettings::UserScope, "QtProject").fileName();
    EXPECT_FALSE(QFile::exists(qtSettings)) << qtSettings.toStdString();
}

// The dialog's names are the file system's bytes, in the chosen folder and the typed name.
TEST(QtUi, FileDialogsGiveNamesInAnyLanguageAsTheFileSystemsBytes)
{
    QTemporaryDir dir;
    // A folder whose name holds multi-byte UTF-8 characters.
    const std::string folder = dir.path().toStdString() + "/prog_\xC3\xA4 \xE2\x82\xAC";
    ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(folder)));
    ui::FileDialogOptions options;
    options.defaultExt = ".txt";
    options.initialDir = folder;
    for (std::string_view typed : kForeignNames) {
        WhenModal([typed](QWidget* modal) {
            auto* name = modal->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            // The text is set straight from the name's UTF-8 bytes rather than typed key by key.
            name->setText(QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size())));
            QTest::keyClick(name, Qt::Key_Return);
        });
        // The result is the folder, the name and the default extension, as bytes.
        EXPECT_EQ(RealUi().SaveFile(options), folder + "/" + std::string(typed) + ".txt");
    }
    const std::string existing = folder + "/Liste_\xC3\xBC.txt";
    // The file must exist so that Open can accept it; fileName preselects it, and Return takes it.
    QFile(QString::fromUtf8(existing)).open(QIODevice::WriteOnly);
    options.fileName = existing;
    WhenModal([](QWidget* modal) {
        QTest::keyClick(modal->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
    });
    EXPECT_EQ(RealUi().OpenFile(options), existing);
}

TEST(QtUi, InputBoxGivesTheEditedValueOnlyOnOK)
{
    ui::SetApplicationTitle("Tavrin List");
    std::string value = "100";
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ShownTitle(*dialog).toStdString(), "Dummy");
        EXPECT_EQ(dialog->labelText(), "Count:");
        EXPECT_EQ(dialog->textValue(), "100");
        // The value comes back in a one-byte encoding in which € is the byte 0x80.
        dialog->setTextValue(QString::fromUtf8("2€"));
        dialog->accept();
    });
    EXPECT_TRUE(RealUi().InputBox("Dummy", "Count:", value));
    EXPECT_EQ(value, "2\x80");
    WhenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    // After a reject, InputBox returns false and leaves the value as it was.
    EXPECT_FALSE(RealUi().InputBox("Dummy", "Count:", value));
    EXPECT_EQ(value, "2\x80");
}

TEST(QtUi, ShowModalRunsDialogsAndPlainWindowsUntilTheyClose)
{
    QDialog dialog;
    WhenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); });
    // ShowModal returns the dialog's own result code.
    EXPECT_EQ(RealUi().ShowModal(dialog), QDialog::Accepted);

    QWidget window;
    bool wasModal = false;
    WhenModal([&wasModal](QWidget* modal) {
        wasModal = modal->windowModality() == Qt::ApplicationModal;
        modal->close();
    });
    // A plain window is made application-modal while it runs, gives 0, and ends hidden with its
    // modality restored.
    EXPECT_EQ(RealUi().ShowModal(window), 0);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
}

TEST(QtUi, BusyCursorNestsAndRestores)
{
    // Installs the Qt Ui, so BusyCursor acts on Qt's override cursor.
    RealUi();
    {
        ui::BusyCursor outer;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            ui::BusyCursor inner;
        }
        // Ending the inner cursor must not remove the one the outer still holds.
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    // Once the outermost one ends, no override cursor is left.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // An unmatched restore does not take away a cursor somebody else set.
    ui::CurrentUi().SetBusyCursor(false);
}

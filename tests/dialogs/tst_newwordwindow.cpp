// The Enter Word dialog, shown by every new game with the entered-word source: the word checked
// by the word rules with their own messages, handed over in capitals with its information text,
// hint and picture; the placeholder word after a refusal or Cancel; "TROUBLE" after the close
// box; copying the word; choosing and clearing a picture; the limits of the three fields.

#include "app/PrefsFile.h"
#include "support/DialogTesting.h"
#include "board/AreaContents.h"
#include "dialogs/GameWindows.h"
#include "dialogs/NewWordWindow.h"
#include "dialogs/OwnerDrawnCanvas.h"
#include "support/GameFixture.h"
#include "support/RealModalFixture.h"
#include "support/WindowFixture.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QSettings>
#include <QDirIterator>
#include <QKeyEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <algorithm>
#include <QTest>
#include <sys/stat.h>

using namespace dialogtesting;

namespace {

const QString kPlaceholder = QStringLiteral("ENTER YOUR OWN WORD OR PHRASE OR END UP WITH THIS");

NewWordWindow &asEnterWord(QDialog &dialog)
{
    auto *enter = qobject_cast<NewWordWindow *>(&dialog);
    if (!enter)
        qFatal("not the Enter Word dialog: %s", qPrintable(dialog.windowTitle()));
    return *enter;
}

// A started window with the entered-word source, a game in progress on another word.
void startEntering(WindowFixture &f)
{
    f.start();
    f.window->ps.wordsource = 0;
    f.window->theword = QStringLiteral("PREVIOUS");
    f.window->thenextinfotext = QStringLiteral("previous info");
    f.window->thenexthinttext = QStringLiteral("previous hint");
    f.window->EnterPictureFlag = true;
    f.log.clear();
}

// A picture file of one colour.
QString writePicture(const QDir &dir, const QString &name, QSize size, QColor colour, const char *format = "JPG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    if (!image.save(path, format))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

bool near(QColor a, QColor b) { return qAbs(a.red() - b.red()) < 16 && qAbs(a.green() - b.green()) < 16 && qAbs(a.blue() - b.blue()) < 16; }

// The box of the dark grey pixels (black text and its blended edges) inside a preview's outline.
QRect inkOf(const QImage &preview)
{
    QRect ink;
    for (int y = 1; y < preview.height() - 1; ++y)
        for (int x = 1; x < preview.width() - 1; ++x) {
            const QRgb p = preview.pixel(x, y);
            if (qRed(p) < 0x80 && qAbs(qRed(p) - qGreen(p)) <= 8 && qAbs(qGreen(p) - qBlue(p)) <= 8)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

} // namespace

class TestNewWordWindow : public QObject {
    Q_OBJECT

private slots:
    void layout()
    {
        struct Row {
            const char *name;
            QRect place;
            QString text;
        };
        const QList<Row> rows{
            {"StaticText1", {20, 14, 560, 20}, "Enter a word, or short phrase, to be guessed (52 character max.)..."},
            {"WordTextField", {20, 46, 560, 22}, ""},
            {"CopyTopToButtomButton", {20, 80, 338, 20}, "Copy Word Text Above to Info Text Below"},
            {"StaticText2", {20, 112, 560, 20}, "Optionally, enter information about the above word or phrase..."},
            {"InfoTextField", {20, 144, 560, 22}, ""},
            {"StaticText3", {20, 178, 560, 20}, "Optionally, enter a hint to help someone guess the above word or phrase..."},
            {"HintTextField", {20, 210, 560, 22}, ""},
            {"OKButton", {500, 428, 80, 20}, "OK"},
            {"CancelButton", {500, 460, 80, 20}, "Cancel"},
            {"PictureCanvas", {332, 276, 248, 140}, ""},
            {"StaticText4", {20, 244, 560, 20}, "Optionally, choose a picture associated with the word or phrase entered above..."},
            {"ChoosePictureButton", {20, 276, 144, 20}, "Choose Picture..."},
            {"ClearPictureButton", {176, 276, 144, 20}, "Clear Picture..."},
        };
        WindowFixture f;
        startEntering(f);
        f.platform.queueModal([&](QDialog &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter Word Dialog"));
            QCOMPARE(dialog.size(), QSize(600, 500));
            QCOMPARE(dialog.maximumSize(), QSize(600, 500));
            QStringList expected;
            for (const Row &row : rows)
                expected << QLatin1String(row.name);
            QCOMPARE(controlNames(dialog), expected);
            for (const Row &row : rows) {
                QWidget *control = dialog.findChild<QWidget *>(QLatin1String(row.name));
                QCOMPARE(control->geometry(), row.place);
                if (auto *label = qobject_cast<QLabel *>(control))
                    QCOMPARE(label->text(), row.text);
                if (auto *button = qobject_cast<QPushButton *>(control)) {
                    QCOMPARE(button->text(), row.text);
                    QCOMPARE(button->isDefault() || button->autoDefault(), row.text == "OK");
                }
                if (auto *field = qobject_cast<QLineEdit *>(control))
                    QVERIFY(field->text().isEmpty());
            }
            NewWordWindow &w = asEnterWord(dialog);
            QCOMPARE(w.PictureCanvas->focusPolicy(), Qt::NoFocus);
            const QList<QWidget *> tabs{w.WordTextField, w.CopyTopToButtomButton, w.InfoTextField, w.HintTextField,
                                        w.OKButton, w.CancelButton, w.ChoosePictureButton, w.ClearPictureButton};
            for (qsizetype i = 1; i < tabs.size(); ++i) {
                QWidget *next = tabs[i - 1]->nextInFocusChain();
                while (!(next->focusPolicy() & Qt::TabFocus))
                    next = next->nextInFocusChain();
                QCOMPARE(next, tabs[i]);
            }
            dialog.reject();
        });
        f.window->newgame();
        QCOMPARE(f.log.only({"modal"}), QStringList{"modal Enter Word Dialog"});
    }

    // Each broken rule shows its own message; the board gets the placeholder word and the dialog
    // stays open with the entry as it was typed.
    void refusedWordKeepsTheDialog_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Word Length Error. Please correct...";
        QTest::newRow("digit") << "cat5"
                               << "Character Entry Error. Use alphabetic characters A through Z only and a space "
                                  "between words as required. Please correct...";
        QTest::newRow("first blank") << " cat"
                                     << "First Character Error. A space character cannot be the first character in "
                                        "a word or phrase. Please correct...";
        QTest::newRow("last blank") << "cat "
                                    << "Last Character Error. A space character cannot be the last character in a "
                                       "word or phrase. Please correct...";
        QTest::newRow("two blanks") << "big  cat"
                                    << "Space Character Error. There cannot be two or more space characters in a "
                                       "row in a word or phrase. Please correct...";
        QTest::newRow("no two lines") << "abcdefghijklmnopqrstuvwxyzabc de"
                                      << "Multi-Line Error. The phrase entered cannot correctly fit into two lines "
                                         "of 26 characters or less per line. Please correct...";
    }
    void refusedWordKeepsTheDialog()
    {
        QFETCH(QString, word);
        QFETCH(QString, message);
        WindowFixture f;
        startEntering(f);
        const QDir dir(f.home.path());
        const QString picture = writePicture(dir, "p.jpg", {8, 8}, Qt::red);
        f.platform.queueFile(picture);
        f.platform.queueModal([&](QDialog &dialog) {
            NewWordWindow &w = asEnterWord(dialog);
            w.ChoosePictureButton->click();
            QTest::keyClicks(w.WordTextField, word);
            w.InfoTextField->setText("some info");
            w.HintTextField->setText("some hint");
            QSignalSpy finished(&dialog, &QDialog::finished);
            f.log.clear();
            w.OKButton->click();
            QCOMPARE(f.log.entries(), QStringList{"message " + message});
            QCOMPARE(finished.count(), 0);
            QCOMPARE(f.window->theword, kPlaceholder);
            QCOMPARE(f.window->wordlength, qint64(49));
            QVERIFY(f.window->thenextinfotext.isEmpty() && f.window->thenexthinttext.isEmpty());
            QVERIFY(!f.window->EnterPictureFlag);
            QCOMPARE(w.WordTextField->text(), word);
            QCOMPARE(w.InfoTextField->text(), QStringLiteral("some info"));
            QCOMPARE(w.HintTextField->text(), QStringLiteral("some hint"));
            QVERIFY(w.tempEnterPictureFlag);
            dialog.show();
            dialog.close();  // the close box after the refusal
        });
        f.window->newgame();
        // The close box hands nothing over: the placeholder of the refusal is played.
        QCOMPARE(f.window->theword, kPlaceholder);
        QVERIFY(f.window->thenextinfotext.isEmpty() && f.window->thenexthinttext.isEmpty());
        QVERIFY(!f.window->EnterPictureFlag);
        QCOMPARE(f.window->numberofwords, qint64(11));
    }

    // A good word is handed over in capitals; the information text and the hint as typed.
    void goodWordIsPlayed()
    {
        WindowFixture f;
        startEntering(f);
        f.platform.queueModal([&](QDialog &dialog) {
            NewWordWindow &w = asEnterWord(dialog);
            typeText(w.WordTextField, QStringLiteral("crème brûlée"));
            QTest::keyClicks(w.InfoTextField, QStringLiteral("A Dessert, burnt on top "));
            QTest::keyClicks(w.HintTextField, QStringLiteral("  sweet"));
            QSignalSpy accepted(&dialog, &QDialog::accepted);
            w.OKButton->click();
            QCOMPARE(accepted.count(), 1);
        });
        f.window->newgame();
        QCOMPARE(f.window->theword, QStringLiteral("CRÈME BRÛLÉE"));
        QCOMPARE(f.window->wordlength, qint64(12));
        QCOMPARE(f.window->thenextinfotext, QStringLiteral("A Dessert, burnt on top "));
        QCOMPARE(f.window->thenexthinttext, QStringLiteral("  sweet"));
        QCOMPARE(f.window->numberofwords, qint64(2));
        QVERIFY(!f.window->EnterPictureFlag);
        QVERIFY(!f.log.entries().join('\n').contains("message"));
    }

    // Cancel or Escape: the placeholder word, without information text, hint or picture; the
    // close box right away: "TROUBLE".
    void leavingWithoutAWord_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("word");
        QTest::newRow("Cancel") << "cancel" << kPlaceholder;
        QTest::newRow("Escape in a field") << "escape" << kPlaceholder;
        QTest::newRow("close box") << "close" << "TROUBLE";
    }
    void leavingWithoutAWord()
    {
        QFETCH(QString, how);
        QFETCH(QString, word);
        WindowFixture f;
        startEntering(f);
        f.platform.queueFile(writePicture(QDir(f.home.path()), "p.jpeg", {8, 8}, Qt::blue));
        f.platform.queueModal([&](QDialog &dialog) {
            NewWordWindow &w = asEnterWord(dialog);
            w.ChoosePictureButton->click();
            QTest::keyClicks(w.WordTextField, QStringLiteral("good word"));
            w.InfoTextField->setText("info");
            w.HintTextField->setText("hint");
            if (how == "cancel") {
                w.CancelButton->click();
            } else if (how == "escape") {
                dialog.show();
                QVERIFY(QTest::qWaitForWindowActive(&dialog));
                w.HintTextField->setFocus();
                QTest::keyClick(w.HintTextField, Qt::Key_Escape);
            } else {
                dialog.show();
                dialog.close();
            }
        });
        f.window->newgame();
        QCOMPARE(f.window->theword, word);
        QCOMPARE(f.window->wordlength, qint64(word.size()));
        QVERIFY(f.window->thenextinfotext.isEmpty() && f.window->thenexthinttext.isEmpty());
        QVERIFY(!f.window->EnterPictureFlag);
    }

    // A refused word, then a good one: the good word with the texts and picture entered before.
    void refusedThenGoodWord()
    {
        WindowFixture f;
        startEntering(f);
        const QString picture = writePicture(QDir(f.home.path()), "Photo.JPG", {8, 8}, Qt::green);
        f.platform.queueFile(picture);
        f.platform.queueModal([&](QDialog &dialog) {
            NewWordWindow &w = asEnterWord(dialog);
            w.ChoosePictureButton->click();
            w.InfoTextField->setText("Info");
            w.HintTextField->setText("Hint");
            w.OKButton->click();  // empty word
            QTest::keyClicks(w.WordTextField, QStringLiteral("otter"));
            w.OKButton->click();
        });
        f.window->newgame();
        QCOMPARE(f.log.only({"message"}), QStringList{"message Word Length Error. Please correct..."});
        QCOMPARE(f.window->theword, QStringLiteral("OTTER"));
        QCOMPARE(f.window->thenextinfotext, QStringLiteral("Info"));
        QCOMPARE(f.window->thenexthinttext, QStringLiteral("Hint"));
        QVERIFY(f.window->EnterPictureFlag);
        QCOMPARE(f.window->EnterPictureFileItem, picture);
    }

    // Return presses OK whatever has the focus.
    void returnPressesOk_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("information field") << "InfoTextField";
        QTest::newRow("Copy button") << "CopyTopToButtomButton";
        QTest::newRow("Cancel button") << "CancelButton";
    }
    void returnPressesOk()
    {
        QFETCH(QString, focus);
        WindowFixture f;
        startEntering(f);
        f.window->show();
        f.platform.queueModal([&](QDialog &dialog) {
            NewWordWindow &w = asEnterWord(dialog);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            w.WordTextField->setText(QStringLiteral("badger"));
            QWidget *target = dialog.findChild<QWidget *>(focus);
            target->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), target);
            QTest::keyClick(target, Qt::Key_Return);
        });
        f.window->newgame();
        QCOMPARE(f.window->theword, QStringLiteral("BADGER"));
    }

    // Copy puts the word field's text, as typed, in place of the whole information text.
    void copyReplacesTheInformation_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("text") << " Mixed  Case ";
        QTest::newRow("empty") << "";
    }
    void copyReplacesTheInformation()
    {
        QFETCH(QString, word);
        WindowFixture f;
        startEntering(f);
        f.platform.queueModal([&](QDialog &dialog) {
            NewWordWindow &w = asEnterWord(dialog);
            w.WordTextField->setText(word);
            w.InfoTextField->setText(QStringLiteral("old information text"));
            w.CopyTopToButtomButton->click();
            QCOMPARE(w.InfoTextField->text(), word);
            QCOMPARE(w.WordTextField->text(), word);
            dialog.reject();
        });
        f.window->newgame();
    }

    // The fields take no more than 52, 255 and 100 characters, typed or pasted.
    void fieldLimits_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        QTest::newRow("word") << "WordTextField" << 52;
        QTest::newRow("information") << "InfoTextField" << 255;
        QTest::newRow("hint") << "HintTextField" << 100;
    }
    void fieldLimits()
    {
        QFETCH(QString, field);
        QFETCH(int, limit);
        WindowFixture f;
        startEntering(f);
        f.platform.queueModal([&](QDialog &dialog) {
            auto *edit = dialog.findChild<QLineEdit *>(field);
            typeText(edit, QString(limit + 1, u'é'));
            QCOMPARE(edit->text(), QString(limit, u'é'));
            edit->clear();
            edit->insert(QString(limit + 7, u'x'));
            QCOMPARE(edit->text().size(), limit);
            dialog.reject();
        });
        f.window->newgame();
    }

    // Choosing a picture: a cancelled chooser or a file that is not there (or not a regular file)
    // shows its message and leaves no picture chosen, even after an earlier choice.
    void choosingAPicture_data()
    {
        QTest::addColumn<QString>("second");  // the chooser's second answer
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("another picture") << "other.jpeg" << "" << true;
        QTest::newRow("chooser cancelled") << "" << "File Error (GetOpenFolderItem  = Nil)" << false;
        QTest::newRow("file gone") << "missing.jpg" << "File Error (f.exists = Nil)" << false;
        QTest::newRow("a folder") << "folder.jpg" << "File Error (f.exists = Nil)" << false;
        QTest::newRow("a pipe") << "pipe.jpg" << "File Error (f.exists = Nil)" << false;
    }
    void choosingAPicture()
    {
        QFETCH(QString, second);
        QFETCH(QString, message);
        QFETCH(bool, chosen);
        WindowFixture f;
        startEntering(f);
        const QDir dir(f.home.path());
        const QString first = writePicture(dir, "first.jpg", {8, 8}, Qt::red);
        writePicture(dir, "other.jpeg", {8, 8}, Qt::blue);
        dir.mkdir("folder.jpg");
        QCOMPARE(mkfifo(qPrintable(dir.filePath("pipe.jpg")), 0600), 0);
        f.platform.queueFile(first);
        f.platform.queueFile(second.isEmpty() ? QString() : dir.filePath(second));
        f.platform.queueModal([&](QDialog &dialog) {
            NewWordWindow &w = asEnterWord(dialog);
            w.ChoosePictureButton->click();
            QVERIFY(w.tempEnterPictureFlag);
            f.log.clear();
            w.ChoosePictureButton->click();
            QStringList expected{"choose Choose Picture"};
            if (!message.isEmpty())
                expected << "message " + message;
            QCOMPARE(f.log.entries(), expected);
            // The message stands over the dialog, not wherever the screen's centre is.
            QCOMPARE(f.platform.messageOwners,
                     message.isEmpty() ? QStringList() : QStringList{QStringLiteral("Enter Word Dialog")});
            QCOMPARE(w.tempEnterPictureFlag, chosen);
            QCOMPARE(w.tempEnterPictureFileItem, chosen ? dir.filePath(second) : first);
            QTest::keyClicks(w.WordTextField, QStringLiteral("owl"));
            w.OKButton->click();
        });
        f.window->newgame();
        QCOMPARE(f.window->EnterPictureFlag, chosen);
    }

    // The chooser, set up as the game shows it, reads "JPEG pictures (*.jpg *.jpeg)" and offers
    // the pictures named ".jpg" and ".jpeg" in any case, and nothing else, even when it was
    // made to match names case-sensitively.
    void chooserOffersJpegNamesInAnyCase()
    {
        QTemporaryDir dir;
        for (const char *name : {"a.jpg", "b.JPG", "c.Jpeg", "d.jPeG", "IMG.JPG", "e.png", "f.jpgx", "g.txt"})
            writePicture(QDir(dir.path()), QLatin1String(name), {4, 4}, Qt::red, "JPG");
        const QtFileChooser::NoQtSettings noSettings;  // nothing written into the home of whoever runs this
        QFileDialog chooser(nullptr, NewWordWindow::kChooserCaption, dir.path(), NewWordWindow::kChooserFilter);
        chooser.setFilter(chooser.filter() | QDir::CaseSensitive);
        QtFileChooser::setUp(chooser);
        auto *model = chooser.findChild<QFileSystemModel *>();
        QVERIFY(model);
        // The folder is listed on a thread of its own; its end reaches the model as a queued
        // signal, which no event has yet delivered.
        QSignalSpy listed(model, &QFileSystemModel::directoryLoaded);
        auto *types = chooser.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        QCOMPARE(types->currentText(), QStringLiteral("JPEG pictures (*.jpg *.jpeg)"));
        const QModelIndex root = model->index(dir.path());
        QTRY_VERIFY(std::any_of(listed.cbegin(), listed.cend(), [&](const QList<QVariant> &signal) {
            return QDir(signal.value(0).toString()) == QDir(dir.path());
        }));
        QStringList offered;
        for (int i = 0; i < model->rowCount(root); ++i)
            offered << model->index(i, 0, root).data().toString();
        offered.sort();
        QCOMPARE(offered, (QStringList{"IMG.JPG", "a.jpg", "b.JPG", "c.Jpeg", "d.jPeG"}));
    }

    // The chooser keeps no settings file of its own beside the game's record. Chosen for real,
    // a picture leaves the folder where Qt keeps a user's settings as empty as it was, and Qt's
    // settings stay where they were.
    void chooserWritesNoSettingsFile()
    {
        QTemporaryDir home;
        const QString config = QDir(home.path()).filePath(QStringLiteral(".config"));
        const QByteArray configBefore = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        // Qt looks up where settings go once per run, and this run has begun long ago.
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, config);
        // Put back for the tests that follow, whether this one passes or not.
        const auto restore = qScopeGuard([&] {
            if (configBefore.isEmpty())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", configBefore);
            for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
                QSettings::setPath(format, QSettings::UserScope,
                                   QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        });
        const QString picture = writePicture(QDir(home.path()), "owl.jpg", {8, 8}, Qt::red);

        auto *poll = new QTimer;
        poll->setInterval(0);
        bool seen = false;
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll->deleteLater();
            seen = true;
            dialog->selectFile(picture);
            QMetaObject::invokeMethod(dialog, "accept");  // as its Open button does
        });
        poll->start();
        QtFileChooser chooser;
        const QString chosen = chooser.chooseOpenFile(nullptr, NewWordWindow::kChooserCaption,
                                                      NewWordWindow::kChooserFilter);
        QVERIFY(seen);
        QCOMPARE(chosen, picture);

        QStringList written;
        QDirIterator entries(config, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext())
            written << entries.next();
        QCOMPARE(written, QStringList());
        QCOMPARE(QFileInfo(QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QtProject"))
                               .fileName())
                     .absolutePath(),
                 config);
    }

    // Choose, then Clear, then OK: no picture.
    void clearedPictureIsNotUsed()
    {
        WindowFixture f;
        startEntering(f);
        f.platform.queueFile(writePicture(QDir(f.home.path()), "p.jpg", {8, 8}, Qt::red));
        f.platform.queueModal([&](QDialog &dialog) {
            NewWordWindow &w = asEnterWord(dialog);
            w.ChoosePictureButton->click();
            w.ClearPictureButton->click();
            QVERIFY(!w.tempEnterPictureFlag);
            QVERIFY(!w.tempEnterPictureFileItem.isEmpty());
            QTest::keyClicks(w.WordTextField, QStringLiteral("owl"));
            w.OKButton->click();
        });
        f.window->newgame();
        QVERIFY(!f.window->EnterPictureFlag);
        QCOMPARE(f.log.count("message File Error (GetOpenFolderItem  = Nil)"), 0);
    }

    // The preview: a white field in a black frame; a chosen picture stretched over the inside
    // of the frame (a square one too, not letterboxed); one that does not decode leaves it white.
    void preview_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("shown");
        QTest::newRow("none") << "" << false;
        QTest::newRow("square picture") << "square.jpg" << true;
        QTest::newRow("damaged picture") << "damaged.jpg" << false;
    }
    void preview()
    {
        QFETCH(QString, file);
        QFETCH(bool, shown);
        WindowFixture f;
        startEntering(f);
        board::forgetUserPictures();
        const QDir dir(f.home.path());
        const QColor colour(0x30, 0x90, 0xD0);
        writePicture(dir, "square.jpg", {40, 40}, colour);
        QFile damaged(dir.filePath("damaged.jpg"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("\xFF\xD8\xFF not really a picture");
        damaged.close();
        if (!file.isEmpty())
            f.platform.queueFile(dir.filePath(file));
        f.platform.queueModal([&](QDialog &dialog) {
            NewWordWindow &w = asEnterWord(dialog);
            if (!file.isEmpty())
                w.ChoosePictureButton->click();
            w.PictureCanvas->grab();  // asks for the picture, decoded away from this thread
            QVERIFY(QTest::qWaitFor([] { return !board::userPicturesDecoding(); }, 20000));
            const QImage painted = w.PictureCanvas->grab().toImage();
            QCOMPARE(painted.size(), QSize(248, 140));
            for (const QPoint p : {QPoint(0, 0), QPoint(247, 0), QPoint(0, 139), QPoint(247, 139), QPoint(120, 0)})
                QCOMPARE(painted.pixelColor(p), QColor(Qt::black));
            const QColor inside = shown ? colour : QColor(Qt::white);
            for (const QPoint p : {QPoint(1, 1), QPoint(246, 1), QPoint(1, 138), QPoint(246, 138), QPoint(124, 70)})
                QVERIFY2(near(painted.pixelColor(p), inside), qPrintable(painted.pixelColor(p).name()));
            dialog.reject();
        });
        f.window->newgame();
    }

    // A newly chosen picture is decoded away from the user-interface thread (its result comes
    // back through the event loop, so it stays pending until events are processed): meanwhile
    // the preview says it is reading the picture, in one line across its middle, over what it
    // showed before; once the picture is decoded it shows it, or the white field for a file that
    // does not decode, and the words are gone.
    void thePreviewSaysItIsReadingWhileAPictureDecodes_data()
    {
        QTest::addColumn<QString>("before");  // a picture chosen and shown first, or ""
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QColor>("after");    // what the preview then shows
        const QColor first(0xD0, 0x40, 0x30);
        const QColor second(0x30, 0x90, 0xD0);
        QTest::newRow("nothing shown before") << "" << "second.jpg" << second;
        QTest::newRow("another picture shown before") << "first.jpg" << "second.jpg" << second;
        QTest::newRow("a damaged file") << "" << "damaged.jpg" << QColor(Qt::white);
        QTest::newRow("a damaged file after a picture") << "first.jpg" << "damaged.jpg" << QColor(Qt::white);
    }
    void thePreviewSaysItIsReadingWhileAPictureDecodes()
    {
        QFETCH(QString, before);
        QFETCH(QString, chosen);
        QFETCH(QColor, after);
        WindowFixture f;
        startEntering(f);
        board::forgetUserPictures();
        const QDir dir(f.home.path());
        const QColor first(0xD0, 0x40, 0x30);
        writePicture(dir, "first.jpg", {40, 40}, first);
        writePicture(dir, "second.jpg", {40, 40}, QColor(0x30, 0x90, 0xD0));
        QFile damaged(dir.filePath("damaged.jpg"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("\xFF\xD8\xFF not really a picture");
        damaged.close();
        if (!before.isEmpty())
            f.platform.queueFile(dir.filePath(before));
        f.platform.queueFile(dir.filePath(chosen));
        f.platform.queueModal([&](QDialog &dialog) {
            NewWordWindow &w = asEnterWord(dialog);
            const auto painted = [&w] { return w.PictureCanvas->grab().toImage(); };
            const auto decoded = [] { return QTest::qWaitFor([] { return !board::userPicturesDecoding(); }, 20000); };
            if (!before.isEmpty()) {
                w.ChoosePictureButton->click();
                painted();
                QVERIFY(decoded());
            }
            const QColor shownBefore = before.isEmpty() ? QColor(Qt::white) : first;
            QVERIFY(near(painted().pixelColor(124, 70), shownBefore));

            w.ChoosePictureButton->click();
            const QImage reading = painted();
            QVERIFY(board::userPicturesDecoding());
            const QRect words = inkOf(reading);
            QVERIFY2(!words.isEmpty(), "nothing says the picture is being read");
            const int left = words.left() - 1;
            const int right = reading.width() - 2 - words.right();
            QVERIFY2(qAbs(left - right) <= 3, qPrintable(QStringLiteral("margins %1 and %2").arg(left).arg(right)));
            const int top = words.top() - 1;
            const int bottom = reading.height() - 2 - words.bottom();
            QVERIFY2(qAbs(top - bottom) <= 6, qPrintable(QStringLiteral("margins %1 and %2").arg(top).arg(bottom)));
            const QString text = NewWordWindow::kReadingPictureMessage;
            QVERIFY2(words.width() >= 3 * text.size() && words.width() <= 14 * text.size() && words.height() <= 20,
                     qPrintable(QStringLiteral("%1 by %2 pixels").arg(words.width()).arg(words.height())));
            // Above and below the words, what was shown before.
            for (const QPoint p : {QPoint(124, 20), QPoint(20, 120), QPoint(230, 10)})
                QVERIFY2(near(reading.pixelColor(p), shownBefore), qPrintable(reading.pixelColor(p).name()));

            QVERIFY(decoded());
            const QImage shown = painted();
            QVERIFY2(inkOf(shown).isEmpty(), "the words stay after the picture was read");
            for (const QPoint p : {QPoint(1, 1), QPoint(246, 138), QPoint(124, 70), QPoint(60, 70), QPoint(190, 70)})
                QVERIFY2(near(shown.pixelColor(p), after), qPrintable(shown.pixelColor(p).name()));
            dialog.reject();
        });
        f.window->newgame();
    }

    // Every showing starts empty, whatever the last one held.
    void everyShowingStartsEmpty()
    {
        WindowFixture f;
        startEntering(f);
        f.platform.queueFile(writePicture(QDir(f.home.path()), "p.jpg", {8, 8}, Qt::red));
        f.platform.queueModal([&](QDialog &dialog) {
            NewWordWindow &w = asEnterWord(dialog);
            w.ChoosePictureButton->click();
            w.WordTextField->setText("mole");
            w.InfoTextField->setText("i");
            w.HintTextField->setText("h");
            w.OKButton->click();
        });
        f.window->newgame();
        flushDeletes();
        QVERIFY(!f.window->windows().openNewWordWindow());
        f.platform.queueModal([&](QDialog &dialog) {
            NewWordWindow &w = asEnterWord(dialog);
            QVERIFY(w.WordTextField->text().isEmpty());
            QVERIFY(w.InfoTextField->text().isEmpty());
            QVERIFY(w.HintTextField->text().isEmpty());
            QVERIFY(!w.tempEnterPictureFlag);
            QVERIFY(w.tempEnterPictureFileItem.isEmpty());
            dialog.reject();
        });
        f.window->newgame();
        QCOMPARE(f.log.only({"modal"}).size(), 2);
    }

    // The word choice prepares the fallback before the dialog opens and takes whatever the
    // dialog left, in capitals, once it has closed.
    void wordChoiceAroundTheDialog()
    {
        GameFixture g;
        g.startGame(QStringLiteral("BEFORE"));
        g.game.ps.wordsource = 0;
        g.game.thenextpicname = QStringLiteral("old picture");
        g.game.EnterPictureFlag = true;
        g.window.onDialog = [&](GameDialog dialog) {
            QCOMPARE(dialog, GameDialog::EnterWord);
            QCOMPARE(g.game.theword, QStringLiteral("TROUBLE"));
            QVERIFY(g.game.thenextinfotext.isEmpty() && g.game.thenexthinttext.isEmpty());
            QVERIFY(g.game.thenextpicname.isEmpty());
            QVERIFY(!g.game.EnterPictureFlag);
            g.game.theword = QStringLiteral("straße");  // as a dialog might leave it
        };
        g.game.getaword();
        QCOMPARE(g.log.entries(), (QStringList{"dialog EnterWord", "repaint WordArea"}));
        QCOMPARE(g.game.theword, QStringLiteral("STRAßE"));
        QCOMPARE(g.game.wordlength, qint64(6));
    }

    // A stored entered-word source opens the dialog for the first game, with the real modal
    // showing; the word typed there is played.
    void startUpWithTheEnteredWordSource()
    {
        RealModalFixture r;
        WindowFixture &f = r.fixture;
        {
            // The preferences file of an earlier run that chose Enter Word.
            WindowFixture earlier;
            earlier.open();
            earlier.window->inittheprefs();
            earlier.window->ps.wordsource = 0;
            earlier.platform.preferences = f.platform.preferences;
            QVERIFY(savetheprefs(*earlier.window, earlier.platform.ports()));
        }
        r.whenModalOpens([](QDialog &dialog) {
            NewWordWindow &w = asEnterWord(dialog);
            QTest::keyClicks(w.WordTextField, QStringLiteral("fox"));
            QTest::keyClick(w.WordTextField, Qt::Key_Return);
        });
        f.window->show();
        f.start();
        QCOMPARE(r.seen, QStringList{"Enter Word Dialog"});
        QCOMPARE(f.window->ps.wordsource, 0);
        QCOMPARE(f.window->theword, QStringLiteral("FOX"));
        QCOMPARE(f.window->wordlength, qint64(3));
        QVERIFY(!f.window->windows().openNewWordWindow());
    }
};

QTEST_MAIN(TestNewWordWindow)
#include "tst_newwordwindow.moc"

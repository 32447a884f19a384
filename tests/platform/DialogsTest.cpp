/*
 * Checks the dialog calls with a Script standing in for the user. A test queues replies in a
 * Script, makes calls that would otherwise wait for someone, and then reads what the Script
 * recorded. Replies are kept by kind, so a file name is never handed to a question, and within a
 * kind they are used in the order queued. A Script counts from its construction until it is
 * destroyed, so the inner braces decide where calls are answered and where they throw Unanswered.
 */
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDialog>

namespace {

using dialogs::Answer;
using dialogs::Kind;

TEST(Dialogs, ScriptAnswersEachKindInOrderAndRecordsWhatWasShown) {
  dialogs::Script script;
  script.answer(Answer::No).answer(Answer::Cancel).answer(Answer::Ok);
  // A nullopt in a queue is a reply too: it plays the user who cancels, and the call returns
  // nullopt.
  script.input(QStringLiteral("12,5")).input(std::nullopt);
  // Saving and opening draw on the same queue: the save call takes the path and the open call
  // after it takes the nullopt.
  script.fileName(QStringLiteral("/tmp/liste.xls")).fileName(std::nullopt);
  QString seenTitle;
  // Modal windows have no queue. The callback receives the dialog itself, and the number it
  // returns becomes the result of exec.
  script.onDialog([&](QDialog& d) {
    seenTitle = d.windowTitle();
    d.setProperty("secim", 7);
    return int(QDialog::Accepted);
  });

  // Messages take nothing from the answer queue, so No, Cancel and Ok are all still there for the
  // three questions that follow.
  dialogs::warning(QStringLiteral("Stok Kodu Boş Olamaz...!"), QStringLiteral("Kontrol"));
  dialogs::information(QStringLiteral("İşlem Tamamlandı...!"));
  EXPECT_EQ(dialogs::question(QStringLiteral("Silinsin mi...?"), QStringLiteral("Kayıt Sil")), Answer::No);
  EXPECT_EQ(dialogs::question(QStringLiteral("Kaydedilsin mi...?"), QStringLiteral("Kayıt"),
                              dialogs::Buttons::YesNoCancel),
            Answer::Cancel);
  EXPECT_EQ(dialogs::question(QStringLiteral("Devam...?"), QStringLiteral("Soru"), dialogs::Buttons::OkCancel),
            Answer::Ok);
  EXPECT_EQ(dialogs::input(QStringLiteral("Miktar"), QStringLiteral("Miktarı Giriniz")), QStringLiteral("12,5"));
  EXPECT_EQ(dialogs::input(QStringLiteral("Miktar"), QStringLiteral("Miktarı Giriniz")), std::nullopt);
  EXPECT_EQ(dialogs::saveFileName(QStringLiteral("Lütfen Bir Dosya İsmi Yazınız"), QStringLiteral("/tmp"),
                                  QStringLiteral("Excel Dosyaları (*.XLS)|*.XLS")),
            QStringLiteral("/tmp/liste.xls"));
  EXPECT_EQ(dialogs::openFileName(QStringLiteral("Dosya Aç"), QStringLiteral("/tmp"), QString()), std::nullopt);
  QDialog picker;
  picker.setWindowTitle(QStringLiteral("Müşteri Ara"));
  picker.setObjectName(QStringLiteral("FormMusteriAra"));
  EXPECT_EQ(dialogs::exec(picker), QDialog::Accepted);
  EXPECT_EQ(seenTitle, QStringLiteral("Müşteri Ara"));
  // The property set in the callback is visible here because it worked on this very window.
  EXPECT_EQ(picker.property("secim").toInt(), 7);

  const QVector<dialogs::Shown>& shown = script.shown();
  // Ten calls were made, messages included. This has to be an ASSERT, since the indexes below
  // reach up to 9.
  ASSERT_EQ(shown.size(), 10);
  EXPECT_EQ(shown[0].kind, Kind::Warning);
  EXPECT_EQ(shown[0].caption, QStringLiteral("Kontrol"));
  EXPECT_EQ(shown[0].text, QStringLiteral("Stok Kodu Boş Olamaz...!"));
  EXPECT_EQ(shown[1].kind, Kind::Information);
  // The call gave no caption, so this is the default one.
  EXPECT_EQ(shown[1].caption, QStringLiteral("Bilgi"));
  EXPECT_EQ(shown[2].kind, Kind::Question);
  EXPECT_EQ(shown[2].caption, QStringLiteral("Kayıt Sil"));
  EXPECT_EQ(shown[5].kind, Kind::Input);
  EXPECT_EQ(shown[5].text, QStringLiteral("Miktarı Giriniz"));
  EXPECT_EQ(shown[7].kind, Kind::SaveFile);
  EXPECT_EQ(shown[8].kind, Kind::OpenFile);
  EXPECT_EQ(shown[9].kind, Kind::Dialog);
  // A modal window is recorded under its object name; the title set above is not what appears as
  // text.
  EXPECT_EQ(shown[9].text, QStringLiteral("FormMusteriAra"));
  // Together these two say that the replies matched the calls: none left over, none lacking.
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_TRUE(script.unanswered().isEmpty());
}

TEST(Dialogs, TheColourDialogTakesTheColourQueuedOrACancel) {
  {
    dialogs::Script script;
    script.color(QColor(10, 20, 30)).color(std::nullopt);
    EXPECT_EQ(dialogs::chooseColor(QColor(Qt::red)), QColor(10, 20, 30));
    EXPECT_EQ(dialogs::chooseColor(QColor(), QStringLiteral("Yazı Rengi")), std::nullopt);
    // Both queued colours are used up by now. The call throws but is still recorded, which is why
    // three entries are expected below.
    EXPECT_THROW(dialogs::chooseColor(QColor()), dialogs::Unanswered);
    ASSERT_EQ(script.shown().size(), 3);
    EXPECT_EQ(script.shown()[0].kind, Kind::Color);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("#ff0000"));  // where the dialog starts
    EXPECT_EQ(script.shown()[1].caption, QStringLiteral("Yazı Rengi"));
    EXPECT_EQ(script.unanswered().size(), 1);
    // Queued after the last call, so it must turn up as unused, written as its kind and value.
    script.color(QColor(Qt::blue));
    EXPECT_EQ(script.unused(), QStringList{QStringLiteral("colour #0000ff")});
  }
  // The Script ended with the block above, so there is nothing left to answer this call.
  EXPECT_THROW(dialogs::chooseColor(QColor()), dialogs::Unanswered);
}

// Folders have no queue of their own: they share the one for file names, while the record still
// tells them apart by kind.
TEST(Dialogs, TheFolderChooserTakesTheNextFileNameQueued) {
  dialogs::Script script;
  script.fileName(QStringLiteral("/srv/raporlar")).fileName(std::nullopt);
  EXPECT_EQ(dialogs::chooseFolder(QStringLiteral("DatabaseYolu"), QStringLiteral("/srv")), QStringLiteral("/srv/raporlar"));
  EXPECT_EQ(dialogs::chooseFolder(QStringLiteral("DatabaseYolu")), std::nullopt);
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown()[0].kind, Kind::Folder);
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("/srv"));  // where the chooser starts
  EXPECT_TRUE(script.unanswered().isEmpty());
}

TEST(Dialogs, CallsWithoutAnAnswerThrowInsteadOfBlocking) {
  {
    dialogs::Script script;
    // The Yes is spent on the OkCancel question below even though that question refuses it, so
    // only the input is left in unused().
    script.answer(Answer::Yes).input(QStringLiteral("fazla"));
    // Nothing queued for a file name or a modal window.
    EXPECT_THROW(dialogs::saveFileName(QStringLiteral("Kaydet"), QString(), QString()), dialogs::Unanswered);
    QDialog d;
    EXPECT_THROW(dialogs::exec(d), dialogs::Unanswered);
    // An answer the buttons do not offer is a mistake of the test.
    EXPECT_THROW(dialogs::question(QStringLiteral("Tamam mı?"), QStringLiteral("Soru"), dialogs::Buttons::OkCancel),
                 dialogs::Unanswered);
    EXPECT_EQ(script.unanswered().size(), 3);
    // The entry carries the caption of the call, which lets a failing test say which dialog had no
    // reply.
    EXPECT_TRUE(script.unanswered().at(0).contains(QStringLiteral("Kaydet")));
    EXPECT_EQ(script.unused(), QStringList{QStringLiteral("input fazla")});
    // Messages need no answer.
    EXPECT_NO_THROW(dialogs::error(QStringLiteral("Bağlantı koptu")));
    EXPECT_EQ(script.shown().last().caption, QStringLiteral("Hata Mesajı"));
  }
  // Headless without a Script: every call throws, even a plain message.
  ASSERT_EQ(dialogs::Script::current(), nullptr);
  EXPECT_THROW(dialogs::warning(QStringLiteral("Uyarı")), dialogs::Unanswered);
  EXPECT_THROW(dialogs::question(QStringLiteral("Sil?"), QStringLiteral("Kayıt Sil")), dialogs::Unanswered);
  EXPECT_THROW(dialogs::input(QStringLiteral("Ad"), QStringLiteral("Ad")), dialogs::Unanswered);
  QDialog d;
  EXPECT_THROW(dialogs::exec(d), dialogs::Unanswered);
}

}  // namespace

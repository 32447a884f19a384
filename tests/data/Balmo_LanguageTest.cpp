// Transaction kinds are stored texts: written byte for byte, found again by
// an exact search, and never confused with their look-alikes.
#include <gtest/gtest.h>

#include <QLocale>

#include "TestDatabase.h"
#include "fixtures/ModelTables.h"
#include "platform/DisplayFormat.h"
#include "shell/AnaForm.h"
#include "data/Balmo_Language.h"

namespace {

class TransactionKinds : public DatabaseTest {};

TEST_P(TransactionKinds, AreStoredAndFoundExactly) {
  fixtures::createTables(*db, {"Satis_Islem"});
  const QString kinds[] = {Islem_Faturali_Toptan_Satis, Islem_Gelen_Ariza, Islem_Giden_Ariza_Formu,
                           Islem_Cek_Geri_Alindi_Portfoyde};
  int no = 0;
  for (const QString& k : kinds)
    db->exec(QStringLiteral("INSERT INTO Satis_Islem (Kayit_No, Islem_Turu) VALUES (:n, :k)"),
             {{QStringLiteral("n"), ++no}, {QStringLiteral("k"), k}});
  no = 0;
  for (const QString& k : kinds) {
    SCOPED_TRACE(k.toStdString());
    ++no;
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Islem_Turu FROM Satis_Islem WHERE Kayit_No = :n"),
                         {{QStringLiteral("n"), no}})
                  .toString()
                  .toUtf8(),
              k.toUtf8());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Kayit_No FROM Satis_Islem WHERE Islem_Turu = :k"),
                         {{QStringLiteral("k"), k}})
                  .toInt(),
              no);
  }
}

BALMO_ON_BOTH_ENGINES(TransactionKinds);

TEST(InterfaceTexts, KeepTheirExactSpelling) {
  EXPECT_EQ(Islem_Faturali_Toptan_Satis, QStringLiteral("Faturalı Toptan Satış"));
  // A plain "i" in one kind, a dotless one in its sibling.
  EXPECT_EQ(Islem_Gelen_Ariza, QStringLiteral("Gelen Ariza"));
  EXPECT_EQ(Islem_Giden_Ariza_Formu, QStringLiteral("Giden Arıza Formu"));
  // Two constants, one text.
  EXPECT_EQ(Islem_Banka_Acilis_Fisi, Islem_Banka_Acilis_Fisi_2);
  // Texts appended to a number keep their leading blank: one blank between.
  EXPECT_EQ(QStringLiteral("A-17") + balmoText(1273), QStringLiteral("A-17 Bankadan Tahsil Edildi"));
  EXPECT_EQ(Mesaj_Barkodu_Bulunamadi, QStringLiteral(" Barkodu Bulunamadı...!"));
  // The numbered table and the named entries agree.
  EXPECT_EQ(balmoText(292), Islem_Faturali_Toptan_Satis);
  EXPECT_EQ(balmoText(786), Mesaj_Aktif_Kaydi_Sil);
  EXPECT_EQ(balmoText(1253), Filtre_Excel);
  EXPECT_EQ(balmoText(0), QStringLiteral("Yeni (F8)"));
  EXPECT_TRUE(balmoText(5000).isEmpty());
}

TEST(StartupValues, SeparatorsAndAccountMask) {
  const QChar dec = Ondalik_Ayirac(), thou = Binlik_Ayirac();
  TFormAnaForm::learnSeparators(QLocale(QLocale::Turkish, QLocale::Turkey));
  EXPECT_EQ(Ondalik_Ayirac(), QLatin1Char(','));
  EXPECT_EQ(Binlik_Ayirac(), QLatin1Char('.'));
  TFormAnaForm::learnSeparators(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(Ondalik_Ayirac(), QLatin1Char('.'));
  EXPECT_EQ(Binlik_Ayirac(), QLatin1Char(','));
  QLocale ungrouped(QLocale::German, QLocale::Germany);
  ungrouped.setNumberOptions(QLocale::OmitGroupSeparator);
  TFormAnaForm::learnSeparators(ungrouped);
  EXPECT_EQ(Ondalik_Ayirac(), QLatin1Char(','));
  EXPECT_EQ(Binlik_Ayirac(), QLatin1Char(','));  // the decimal separator itself
  displayformat::settings().decimalSeparator = dec;
  displayformat::settings().thousandSeparator = thou;

  // A zero segment adds no dot.
  EXPECT_EQ(TFormAnaForm::accountCodeMask(3, 2, 0, 0), QStringLiteral("###.##"));
  EXPECT_EQ(TFormAnaForm::accountCodeMask(3, 0, 2, 0), QStringLiteral("###.##"));
  EXPECT_EQ(TFormAnaForm::accountCodeMask(3, 3, 3, 0), QStringLiteral("###.###.###"));
}

}  // namespace

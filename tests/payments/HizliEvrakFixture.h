// Cheque and note lines of the quick journal saved through the journal's
// model, as the grid types them: the codes they name and one history of
// documents the document tests share.
#pragma once
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include "data/Fields.h"
#include "payments/Hizli_Cari_Islem.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

namespace hizli_evrak {

// The accounts C1 and C2, the cash desk K1 and the bank account B1.
inline void kodlar(Connection& db) {
  for (const auto& [kod, ad] : {std::pair{"C1", "ALİ"}, std::pair{"C2", "AYŞE"}})
    db.exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES (:k, :a, 'SOYAD')"),
            {{L("k"), L(kod)}, {L("a"), L(ad)}});
  db.exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu, Kasa_Adi) VALUES ('K1', 'MERKEZ')"));
  db.exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('B1', 'ZİRAAT', 'MERKEZ', 'TL')"));
}

struct Satir {
  const char* grup;
  const char* tur;
  const char* kod;
  const char* kKod;
  const char* evrak;
  QDate tarih;
  QDate vade;  // invalid: none
  double borc;
  double alacak;
  const char* aciklama;
};

inline QDateTime gun(const QDate& d) { return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime(); }

// Types a new line in the order of the grid's columns (group, kind, date,
// codes, document number) and then its amounts, due date and description
// as given, over what the number filled; saves it and returns its Kayit_no.
inline qint64 kaydet(Hizli_Cari_Islem& m, const Satir& s) {
  m.Yeni();
  Dataset& l = m.ADOQueryHizli_Cari;
  l.field(L("Cari_Turu")).setValue(L(s.grup));
  l.field(L("Islem_Turu")).setValue(L(s.tur));
  l.field(L("Tarih")).setValue(gun(s.tarih));
  l.field(L("Hesap_Kod1")).setValue(L(s.kod));
  l.field(L("K_Hesap_Kod1")).setValue(L(s.kKod));
  l.field(L("Evrak_No")).setValue(L(s.evrak));
  l.field(L("Borc")).setValue(s.borc);
  l.field(L("Alacak")).setValue(s.alacak);
  l.field(L("Vade_Tar")).setValue(s.vade.isValid() ? QVariant(gun(s.vade)) : QVariant());
  l.field(L("Aciklama")).setValue(L(s.aciklama));
  m.Kaydet();
  EXPECT_FALSE(l.editing()) << s.aciklama;
  return l.field(L("Kayit_no")).asInteger();
}

// Nine lines, one description each:
//   Ç-1    received from C1 ("ÇEK A"); a cash receipt numbered Ç-1 later ("MAKBUZ")
//   Ç-2    received from C1 ("ÇEK B"), then given to C2 ("ÇEK B CİRO")
//   S-1    a note received from C2 ("SENET"), dated before the others
//   ORTAK  a cheque received from C1 ("ORTAK ÇEK"), then a note given to C2
//          with the same number and date and an earlier due date ("ORTAK SENET")
//   I-5    received from C1 ("ÇEK I"), then given to C2 as "ı-5" ("ÇEK I CİRO"):
//          the same number the Turkish way
inline void gecmis(Hizli_Cari_Islem& m) {
  const auto d = [](int month, int day) { return QDate(2026, month, day); };
  const Satir satirlar[] = {
      {"Çek", "H-Çek Alınması", "C1", "", "Ç-1", d(3, 1), d(5, 1), 0, 100, "ÇEK A"},
      {"Çek", "H-Çek Alınması", "C1", "", "Ç-2", d(3, 2), d(6, 1), 0, 50, "ÇEK B"},
      {"Çek", "H-Çek Verilmesi", "C2", "", "Ç-2", d(3, 3), d(6, 1), 50, 0, "ÇEK B CİRO"},
      {"Senet", "H-Senet Alınması", "C2", "", "S-1", d(2, 20), d(7, 1), 0, 70, "SENET"},
      {"Kasa", "H-Tahsilat", "K1", "C1", "Ç-1", d(3, 4), {}, 10, 0, "MAKBUZ"},
      {"Çek", "H-Çek Alınması", "C1", "", "ORTAK", d(3, 5), d(5, 15), 0, 10, "ORTAK ÇEK"},
      {"Senet", "H-Senet Verilmesi", "C2", "", "ORTAK", d(3, 5), d(5, 10), 10, 0, "ORTAK SENET"},
      {"Çek", "H-Çek Alınması", "C1", "", "I-5", d(3, 6), d(5, 20), 0, 20, "ÇEK I"},
      {"Çek", "H-Çek Verilmesi", "C2", "", "ı-5", d(3, 7), d(5, 20), 20, 0, "ÇEK I CİRO"},
  };
  for (const Satir& s : satirlar) kaydet(m, s);
}

// The descriptions of a dataset's lines in its order.
inline QStringList aciklamalar(Dataset& d) {
  QStringList out;
  if (!d.active()) return out;
  const int i = d.field(L("Aciklama")).index();
  for (int r = 0; r < d.recordCount(); ++r) out << d.valueAt(r, i).toString();
  return out;
}

}  // namespace hizli_evrak

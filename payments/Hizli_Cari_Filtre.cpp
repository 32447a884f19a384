#include "payments/Hizli_Cari_Filtre.h"

#include <QDateTime>

#include "data/Fields.h"
#include "platform/Dataset.h"
#include "platform/Dialect.h"

namespace {

class Builder {
 public:
  HizliCariSorgu s;

  void line(const QString& text) { s.sql += QLatin1Char('\n') + text; }
  void bind(const QString& name, const QVariant& value) { s.params.append({name, value}); }
};

// Both bounds of the account range read the same way: the first or the
// counter code is an account code on the bound's side.
void cariSinir(Builder& b, const QString& kod, const char* op, const char* p1, const char* p2) {
  b.line(L("and ((Hesap_Kod1%1:%2").arg(L(op), L(p1)));
  b.line(L("and Hesap_Kod1 in (Select Cari_Kod From Cari_Kod))"));
  b.line(L("or (K_Hesap_Kod1%1:%2").arg(L(op), L(p2)));
  b.line(L("and K_Hesap_Kod1 in (Select Cari_Kod From Cari_Kod)))"));
  b.bind(L(p1), kod);
  b.bind(L(p2), kod);
}

// "(Hesap_Kod1=:p1 or K_Hesap_Kod1=:p2)": the code on either side of a line.
QString herIkiTaraf(Builder& b, const QString& kod, const char* p1, const char* p2) {
  b.bind(L(p1), kod);
  b.bind(L(p2), kod);
  return L("(Hesap_Kod1=:%1 or K_Hesap_Kod1=:%2)").arg(L(p1), L(p2));
}

// The panel's conditions after "Where ...". With an empty `kodAlani` a code
// condition reads either side of a line (the grid: the account bounds on
// account codes only); with a column named it reads that column alone, any
// code (the report, one statement per side).
void kosullar(Builder& b, const Hizli_Cari_Filtre& f, const QString& kodAlani) {
  const QString tarihAlani = f.tarihTuru == Hizli_Cari_Filtre::TarihTuru::Tarih ? L("Tarih") : L("Vade_Tar");
  if (f.tarih1Var) {
    b.line(L("and %1>=:Tarih1").arg(tarihAlani));
    b.bind(L("Tarih1"), QDateTime(f.tarih1, QTime(0, 0)));
  }
  if (f.tarih2Var) {
    // Before the next day's start, so a line with a time of day on the last
    // day is still in.
    b.line(L("and %1<:Tarih2").arg(tarihAlani));
    b.bind(L("Tarih2"), QDateTime(f.tarih2.addDays(1), QTime(0, 0)));
  }

  const QString kod1 = f.cariKod1.trimmed(), kod2 = f.cariKod2.trimmed();
  const auto sinir = [&](const QString& kod, const char* op, const char* p1, const char* p2) {
    if (kodAlani.isEmpty()) {
      cariSinir(b, kod, op, p1, p2);
      return;
    }
    b.line(L("and %1%2:%3").arg(kodAlani, L(op), L(p1)));
    b.bind(L(p1), kod);
  };
  if (!kod1.isEmpty()) sinir(kod1, ">=", "Hesap_Kod1", "Hesap_Kod2");
  if (!kod2.isEmpty()) sinir(kod2, "<=", "Hesap_Kod3", "Hesap_Kod4");
  // A cash desk or bank account on the side(s) read.
  const auto kodEsit = [&](const QString& kod, const char* p1, const char* p2) {
    if (kodAlani.isEmpty()) return herIkiTaraf(b, kod, p1, p2);
    b.bind(L(p1), kod);
    return L("%1=:%2").arg(kodAlani, L(p1));
  };

  const QString kasa = f.kasaKodu.trimmed(), hesap = f.hesapNo.trimmed();
  if (f.grupCari || f.grupBanka || f.grupKasa || f.grupCekSenet) {
    QStringList gruplar;
    if (f.grupCari) {
      gruplar << L("Cari_Turu=:Cari_Turu1");
      b.bind(L("Cari_Turu1"), hizli_cari::grupCari());
    }
    if (f.grupBanka) {
      QString g = L("(Cari_Turu=:Cari_Turu2");
      b.bind(L("Cari_Turu2"), hizli_cari::grupBanka());
      if (!hesap.isEmpty() && f.hesapVeya) g += L(" and ") + kodEsit(hesap, "Hesap_KodH1", "Hesap_KodH2");
      gruplar << g + L(")");
    }
    if (f.grupKasa) {
      QString g = L("(Cari_Turu=:Cari_Turu3");
      b.bind(L("Cari_Turu3"), hizli_cari::grupKasa());
      if (!kasa.isEmpty() && f.kasaVeya) g += L(" and ") + kodEsit(kasa, "Hesap_KodK1", "Hesap_KodK2");
      gruplar << g + L(")");
    }
    if (f.grupCekSenet) {
      gruplar << L("Cari_Turu=:Cari_Turu4 or Cari_Turu=:Cari_Turu5");
      b.bind(L("Cari_Turu4"), hizli_cari::grupCek());
      b.bind(L("Cari_Turu5"), hizli_cari::grupSenet());
    }
    b.line(L("and (") + gruplar.join(L("\nor ")) + L(")"));
  }
  if (!kasa.isEmpty() && !f.kasaVeya) b.line(L("and ") + kodEsit(kasa, "Hesap_KodK1", "Hesap_KodK2"));
  if (!hesap.isEmpty() && !f.hesapVeya) b.line(L("and ") + kodEsit(hesap, "Hesap_KodH1", "Hesap_KodH2"));

  // The chosen kinds as one list: a line has one kind, so kinds chosen in
  // two lists select the lines of either.
  QStringList turler;
  for (const QString& t : {f.turCari, f.turKasa, f.turCek, f.turSenet, f.turBanka})
    if (!t.isEmpty() && !turler.contains(t)) turler << t;
  if (!turler.isEmpty()) {
    QStringList yerler;
    for (int i = 0; i < turler.size(); ++i) {
      const QString ad = L("Islem_Turu%1").arg(i + 1);
      yerler << L(":") + ad;
      b.bind(ad, turler[i]);
    }
    b.line(L("and Islem_Turu in (") + yerler.join(L(", ")) + L(")"));
  }

  const QString evrak = f.evrakNo.trimmed();
  if (!evrak.isEmpty()) {
    b.line(L("and Evrak_No=:Evrak_No"));
    b.bind(L("Evrak_No"), evrak);
  }
}

}  // namespace

HizliCariSorgu hizliCariSorgu(const Hizli_Cari_Filtre& f) {
  Builder b;
  b.s.sql = L("Select * From Hizli_Cari_Girisi");
  b.line(L("Where Kayit_no>0"));
  kosullar(b, f, QString());
  b.line(L("Order By ") + Dialect::orderKey(L("Tarih")) + L(", Kayit_no"));
  return b.s;
}

HizliCariSorgu hizliCariRaporSorgu(const Hizli_Cari_Filtre& f, HizliRaporTarafi taraf) {
  Builder b;
  if (taraf == HizliRaporTarafi::Ilk) {
    b.s.sql = L("Select Hesap_Kod1,Hesap_Kod_Ack1,Hesap_Kod_Ack2,Tarih,Vade_Tar,Borc,Alacak,Doviz,Evrak_No,"
                "Cari_Turu,Aciklama,Islem_Turu,K_Hesap_Kod1,K_Hesap_Kod_Ack1 From Hizli_Cari_Girisi");
    b.line(L("Where (Borc>0 or Alacak>0)"));
    kosullar(b, f, L("Hesap_Kod1"));
  } else {
    b.s.sql = L("Select K_Hesap_Kod1,K_Hesap_Kod_Ack1,K_Hesap_Kod_Ack2,Tarih,Vade_Tar,K_Borc,K_Alacak,K_Doviz,"
                "Evrak_No,Cari_Turu,Aciklama,Islem_Turu,Hesap_Kod1,Hesap_Kod_Ack1 From Hizli_Cari_Girisi");
    b.line(L("Where (K_Borc>0 or K_Alacak>0)"));
    kosullar(b, f, L("K_Hesap_Kod1"));
  }
  b.line(L("Order By Kayit_no"));
  return b.s;
}

namespace {

// Only each document's last line: the cheque or note line with the highest
// Kayit_no of its number (before line `onceki` when it is above 0).
void sonSatirlar(Builder& b, qint64 onceki) {
  b.line(L("and (Kayit_no in (select Max(Kayit_No)"));
  b.line(L("from Hizli_Cari_Girisi Where (Cari_Turu=:Son_Turu1 or Cari_Turu=:Son_Turu2)"));
  b.bind(L("Son_Turu1"), hizli_cari::grupCek());
  b.bind(L("Son_Turu2"), hizli_cari::grupSenet());
  if (onceki > 0) {
    b.line(L("and Kayit_no<:Onceki_Satir"));
    b.bind(L("Onceki_Satir"), onceki);
  }
  b.line(L("Group By Evrak_no))"));
}

}  // namespace

HizliCariSorgu hizliEvrakSorgu(const QString& grup, const QString& kod, const QString& evrakNo, const QString& mod,
                               qint64 oncekiSatir) {
  Builder b;
  b.s.sql = L("Select * From Hizli_Cari_Girisi Where Kayit_no>0");
  if (mod != L("Tarihce")) sonSatirlar(b, oncekiSatir);
  if (!grup.isEmpty()) {
    b.line(L("and Cari_Turu=:Cari_Turu"));
    b.bind(L("Cari_Turu"), grup);
  }
  if (!kod.trimmed().isEmpty()) {
    b.line(L("and Hesap_Kod1=:Hesap_Kod1"));
    b.bind(L("Hesap_Kod1"), kod.trimmed());
  }
  if (!evrakNo.trimmed().isEmpty()) {
    b.line(L("and Evrak_No=:Evrak_No"));
    b.bind(L("Evrak_No"), evrakNo.trimmed());
  }
  const bool alma = mod == L("Alma");
  if (alma || mod == L("Verme")) {
    b.line(L("and (Islem_Turu=:Islem_Turu1"));
    b.line(L("or Islem_Turu=:Islem_Turu2)"));
    b.bind(L("Islem_Turu1"), alma ? L("H-Çek Alınması") : L("H-Çek Verilmesi"));
    b.bind(L("Islem_Turu2"), alma ? L("H-Senet Alınması") : L("H-Senet Verilmesi"));
  }
  b.line(L("Order By ") + Dialect::orderKey(L("Tarih")) + L(", ") + Dialect::orderKey(L("Vade_Tar")) + L(", Kayit_no"));
  return b.s;
}

HizliCariSorgu hizliCekSenetSorgu(const Hizli_Cek_Senet_Filtre& f) {
  Builder b;
  b.s.sql = L("Select * From Hizli_Cari_Girisi Where Kayit_no>0");
  if (f.sonSatir) sonSatirlar(b, 0);
  b.line(L("and (Cari_Turu=:Cari_Turu1"));
  b.line(L("or Cari_Turu=:Cari_Turu2)"));
  b.bind(L("Cari_Turu1"), hizli_cari::grupCek());
  b.bind(L("Cari_Turu2"), hizli_cari::grupSenet());
  const QString kod1 = f.cariKod1.trimmed(), kod2 = f.cariKod2.trimmed();
  if (!kod1.isEmpty()) {
    b.line(L("and Hesap_Kod1>=:Hesap_Kod1"));
    b.bind(L("Hesap_Kod1"), kod1);
  }
  if (!kod2.isEmpty()) {
    b.line(L("and Hesap_Kod1<=:Hesap_Kod2"));
    b.bind(L("Hesap_Kod2"), kod2);
  }
  // A line has one kind: a cheque kind and a note kind both chosen select
  // nothing, as the strip reads.
  if (!f.turCek.isEmpty()) {
    b.line(L("and Islem_Turu=:Islem_Turu1"));
    b.bind(L("Islem_Turu1"), f.turCek);
  }
  if (!f.turSenet.isEmpty()) {
    b.line(L("and Islem_Turu=:Islem_TuruS1"));
    b.bind(L("Islem_TuruS1"), f.turSenet);
  }
  if (f.tarihTuru != Hizli_Cek_Senet_Filtre::TarihTuru::Hepsi) {
    const QString alan = f.tarihTuru == Hizli_Cek_Senet_Filtre::TarihTuru::Tarih ? L("Tarih") : L("Vade_Tar");
    // Whole days: a line with a time of day on the last day is still in.
    b.line(L("and %1>=:Tarih1").arg(alan));
    b.line(L("and %1<:Tarih2").arg(alan));
    b.bind(L("Tarih1"), QDateTime(f.tarih1, QTime(0, 0)));
    b.bind(L("Tarih2"), QDateTime(f.tarih2.addDays(1), QTime(0, 0)));
  }
  b.line(L("Order By ") + Dialect::orderKey(L("Hesap_Kod1")) + L(", ") + Dialect::orderKey(L("Tarih")) + L(", ") +
         Dialect::orderKey(L("Vade_Tar")) + L(", Kayit_no"));
  return b.s;
}

void Hizli_Sorgu_Ac(Dataset& d, const HizliCariSorgu& s) {
  d.close();
  d.setSql(s.sql);
  for (const auto& p : s.params) d.setParam(p.first, p.second);
  d.open();
}

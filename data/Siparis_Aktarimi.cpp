/*
 * Moves open order quantities into a sales document, line by line. For each order line the caller
 * asks Siparis_Stok_Denetimi whether the stock allows the take, then Siparis_Satiri_Al appends the
 * document line and raises the order line's Iade. The caller keeps the new line numbers with the
 * order lines' rates and, after the last line, hands them to Genel_Indirim_Masraf_Yenile, which
 * rewrites the header's general discount and expense. Stoktan_Cikar tells beforehand whether the
 * stock check applies.
 */
#include "data/Siparis_Aktarimi.h"

#include <QSqlQuery>
#include <QVector>
#include <algorithm>

#include "data/Balmo_Language.h"
#include "data/Belge_Kopyala.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Islem_Turleri.h"
#include "data/StockLocks.h"
#include "data/Ticari_Belge.h"
#include "platform/Database.h"
#include "platform/Frame.h"

qint64 Siparis_Satiri_Al(Ticari_Belge& belge, Dataset& siparisSatiri, double q, Kopya_Modu mod, const QString& stok) {
  Connection& c = belge.connection();
  Dataset& s = belge.TableSatis_Alt_Irs;
  const qint64 siparisNo = valueOf(siparisSatiri, L("Kayit_No")).toLongLong();
  const QString kod = textOf(siparisSatiri, L("Mal_Kodu"));
  const QString birim = textOf(siparisSatiri, L("Miktar_Birim"));
  qint64 yeni = 0;
  auto al = [&] {
    // Declared before the transaction, so it is destroyed after it: the bulk-transfer operation
    // still stands while the transaction commits or is given up.
    Ticari_Belge::Islem aktarim(belge, Belge_Islemi::Toplu_Aktarim);
    // The new line and the order line's count are kept together or not at
    // all. Locks in the shared order: the document's header, the item, then
    // the order line, whose open quantity is read under its lock.
    Transaction t(c);
    belge.Baslik_Kilitle();
    lockStockItems(c, {kod});
    double acik = 0;
    {
      QSqlQuery& k = c.run(L("Select Miktar, Iade From Satis_Alt Where Kayit_No = :k") + c.dialect().forUpdate(),
                           {{L("k"), siparisNo}});
      if (k.next()) acik = k.value(0).toDouble() - k.value(1).toDouble();
      c.release(k);
    }
    // With Miktar 10, Iade 7 and q 5, acik is 3 and so is miktar. An order line that no longer
    // exists leaves acik at 0, and nothing is taken.
    const double miktar = std::min(q, acik);
    if (miktar <= 1e-9) {
      // Nothing has been written yet. Committing, rather than just leaving the scope, lets a
      // caller's transaction that this one joined go on.
      t.commit();
      return;
    }
    {
      EditScope satir(s, EditScope::Append);
      s.field(L("Iade_Kayit_No")).setValue(siparisNo);
      s.field(L("Miktar")).setValue(miktar);
      s.field(L("Iade")).setValue(miktar);
      Satir_Kopyala(siparisSatiri, s, 0, mod);
      // An order line carries no account codes: the line takes the card's
      // and the rate's as a typed one does.
      belge.Muhasebe_Kodlarini_Tamamla(s);
      s.field(L("Kalan_Miktar")).setValue(1.0);
      s.field(L("Stok")).setValue(stok);
      // The line comes in the order line's unit: no unit change to price.
      belge.onceki().Miktar_Birim = birim;
      satir.post();
    }
    yeni = valueOf(s, L("Kayit_No")).toLongLong();
    // One statement from what the row holds, capped at its quantity.
    c.exec(L("Update Satis_Alt Set Iade = Case When Coalesce(Iade, 0) + :q > Coalesce(Miktar, 0) "
             "Then Coalesce(Miktar, 0) Else Coalesce(Iade, 0) + :q End Where Kayit_No = :k"),
           {{L("q"), miktar}, {L("k"), siparisNo}});
    t.commit();
  };
  if (c.transactionDepth() > 0) {
    al();
    return yeni;
  }
  // The result is 0 here and not yeni, which may already hold a number if the failure came after
  // the line was posted.
  if (!guard(al)) return 0;
  return yeni;
}

void Genel_Indirim_Masraf_Yenile(Ticari_Belge& belge, const QHash<qint64, QPair<double, double>>& paylar,
                                 bool siparisBagi) {
  Connection& c = belge.connection();
  Dataset& h = belge.TableSatis_Isl_Irs;
  const qint64 baslikNo = belge.kayitNo();
  const QString islemKur = setting(L("Islem_Kur"));
  struct Pay {
    double ind, mas;
    QString kur;
  };
  QVector<Pay> satirPaylari;
  {
    QSqlQuery& q = c.run(L("Select G_Tutar, Kdv_Dahil, KDV_O, Fat_Ind_Oran, Fat_Mas_Oran, Fiyat_Kur, Kayit_No "
                           "From Satis_Alt Where Islem_No = :No"),
                         {{L("No"), baslikNo}});
    while (q.next()) {
      const double brut = q.value(0).toDouble();
      // Takes the VAT out of an inclusive amount: 120 at KDV_O 20 gives 120 * 100 / 120 = 100. An
      // amount not marked "Dahil" counts as net already.
      const double net = q.value(1).toString() == L("Dahil") ? brut * 100 / (q.value(2).toDouble() + 100) : brut;
      double ind = q.value(3).toDouble(), mas = q.value(4).toDouble();
      // The rates are added before they are applied: 5 on the line and 3 from its order line make
      // 8 percent, so a net of 100 gives a share of 8.
      if (const auto pay = paylar.constFind(q.value(6).toLongLong()); pay != paylar.constEnd()) {
        ind += pay->first;
        mas += pay->second;
      }
      satirPaylari.append({ind * net / 100, mas * net / 100, q.value(5).toString()});
    }
    c.release(q);
  }
  double indirim = 0, masraf = 0;
  for (const Pay& p : satirPaylari) {
    // A line without a currency counts as being in Islem_Kur already and is summed unconverted.
    const bool ayni = p.kur.isEmpty() || p.kur == islemKur;
    indirim += ayni ? p.ind : belge.Belge_Doviz_Cevir(islemKur, p.kur, p.ind);
    masraf += ayni ? p.mas : belge.Belge_Doviz_Cevir(islemKur, p.kur, p.mas);
  }
  // The conversions are finished by now, so a missing rate throws before the header is put into
  // edit.
  Transaction t(c);
  {
    EditScope baslik(h);
    h.field(L("Gen_Ind_Kur")).setValue(islemKur);
    h.field(L("Gen_Mas_Kur")).setValue(islemKur);
    h.field(L("Gen_Ind_Mik")).setValue(indirim);
    h.field(L("Gen_Mas_Mik")).setValue(masraf);
    if (siparisBagi) h.field(L("Siparis_K")).setValue(L("S"));
    baslik.post();
  }
  t.commit();
}

bool Siparisle_Carilesir(Connection& c) {
  // Checked first, since selecting a column the table lacks would make the statement fail.
  if (!c.column(L("Ana_Sistem2"), L("Siparile_Carilestir"))) return false;
  return c.scalar(L("Select Siparile_Carilestir From Ana_Sistem2"), {}).toString() == L("True");
}

// The settings are read once, so one run keeps the same rule from its first line to its last. With
// cikar_ false, Alinabilir lets every take through.
Siparis_Stok_Denetimi::Siparis_Stok_Denetimi(Connection& c, bool cikar)
    : c_(c),
      cikar_(cikar && setting(L("Sifir_Alti")) == L("İzin Verme")),
      depoKontrolu_(setting(L("Depo_Kontrolu")) == L("True")) {}

bool Siparis_Stok_Denetimi::Alinabilir(const QString& kod, const QString& birim, const QString& depo, double q) {
  if (!cikar_ || q <= 0) return true;
  QString kartBirimi;
  double kalanMal = 0;
  {
    QSqlQuery& k = c_.run(L("Select Birim, Kalan_Mal From Stok Where Mal_Kodu = :kod LIMIT 1"), {{L("kod"), kod}});
    if (k.next()) {
      kartBirimi = k.value(0).toString();
      kalanMal = k.value(1).toDouble();
    }
    c_.release(k);
  }
  // Stock is compared in the card's unit: if a box converts to 12, 2 boxes count as 24. When
  // either unit is blank, q is used unconverted.
  const double taban =
      kartBirimi.isEmpty() || birim.isEmpty() ? q : DataModule1->Birim_Cevir(kod, kartBirimi, q, birim);
  const QString yer = depo.isEmpty() ? Varsayilan_Depo_Kodu : depo;
  // Without warehouse control the warehouse part stays empty, so takes from different warehouses
  // add up under the one item.
  const QPair<QString, QString> anahtar{kod, depoKontrolu_ ? yer : QString()};
  const double onceki = alinan_.value(anahtar);
  if (!depoKontrolu_) {
    if (kalanMal - onceki - taban < 0) {
      notice(L("Stok Sıfırın Altına Düştüğü İçin İşlem Yapamazsınız...!"), L("Eksi Stok"), 1);
      return false;
    }
  } else {
    const QVariant kalan =
        c_.scalar(L("Select Kalan From Depo_Stoklari Where Depo_Kodu = :depo And Urun_Kodu = :kod LIMIT 1"),
                  {{L("depo"), yer}, {L("kod"), kod}});
    if (!kalan.isValid() || kalan.isNull() || kalan.toDouble() - onceki - taban < 0) {
      notice(L("Depodaki Stok Miktarı Sıfırın Altına Düştüğü İçin İşlem Yapamazsınız...!"), L("Depodaki Eksi Stok"),
             1);
      return false;
    }
  }
  // Only an allowed take is counted, so a refusal leaves room for a smaller one: from 10, after 6
  // passes and another 6 is refused, 4 still passes with 10 - 6 - 4 = 0.
  alinan_[anahtar] = onceki + taban;
  return true;
}

bool Stoktan_Cikar(Ticari_Belge& belge, const QString& stok) {
  // The kind in the header row goes before the one the document was opened with, which serves only
  // when the row's is blank. A kind without a rule takes nothing out of stock.
  const Islem_Turu_Kurali* kural =
      islemTuruKurali(textOf(belge.TableSatis_Isl_Irs, L("Islem_Turu")).isEmpty()
                          ? belge.islemTuru()
                          : textOf(belge.TableSatis_Isl_Irs, L("Islem_Turu")));
  if (!kural || kural->stokYonu.isEmpty() || kural->satirYonu != Metin_Cikis || stok != L("EVET")) return false;
  return !kural->fatura || belge.profil().Stok_Entegre == L("True");
}

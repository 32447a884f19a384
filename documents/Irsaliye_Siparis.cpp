// "Toplu Siparişi İrsaliyelendirme": the open orders of the note's account,
// chosen in the list of open orders, become lines of the shown note. Each
// order line still to deliver is checked against stock, saved through the
// note's own line rules and marked delivered in the same transaction; then
// the note's general discount and expense are rebuilt from its lines.
#include <QDialog>
#include <QHash>
#include <QPair>
#include <QSqlQuery>
#include <QVariantList>
#include <QVector>
#include <optional>

#include "data/Belge_Kopyala.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

// Whether the open quantity q of the order line (the current row of satir)
// may be taken into the note: an item with a card and a positive quantity;
// under Sistem.Sifir_Alti "İzin Verme" an outgoing line must not take the
// item's remaining stock (or, with warehouse control, that of the line's
// warehouse) below zero. A refusal tells the user on the notice panel.
bool siparisStokKontrol(Connection& c, Dataset& satir, double q) {
  const QString kod = textOf(satir, L("Mal_Kodu"));
  if (kod.isEmpty()) return false;
  QString tabanBirim;
  double kalanMal = 0;
  {
    QSqlQuery& k = c.run(L("Select Birim, Kalan_Mal From Stok Where Mal_Kodu = :kod LIMIT 1"), {{L("kod"), kod}});
    const bool var = k.next();
    if (var) {
      tabanBirim = k.value(0).toString();
      kalanMal = k.value(1).toDouble();
    }
    c.release(k);
    if (!var) return false;
  }
  if (q <= 0) return false;
  if (setting(L("Sifir_Alti")) != L("İzin Verme") || textOf(satir, L("Genel_Islem")) != L("Çıkış")) return true;

  const QString birim = textOf(satir, L("Miktar_Birim"));
  const double taban =
      tabanBirim.isEmpty() || birim.isEmpty() ? q : DataModule1->Birim_Cevir(kod, tabanBirim, q, birim);
  if (setting(L("Depo_Kontrolu")) != L("True")) {
    if (taban > kalanMal) {
      notice(L("Stok Sıfırın Altına Düştüğü İçin İşlem Yapamazsınız...!"), L("Eksi Stok"), 1);
      return false;
    }
    return true;
  }
  // The warehouse the note line will take: the order line's, else the
  // default one (as the copy gives it).
  QString depo = textOf(satir, L("Depo"));
  if (depo.isEmpty()) depo = Varsayilan_Depo_Kodu;
  std::optional<double> kalan;
  {
    QSqlQuery& d = c.run(L("Select Kalan From Depo_Stoklari Where Depo_Kodu = :depo And Urun_Kodu = :kod LIMIT 1"),
                         {{L("depo"), depo}, {L("kod"), kod}});
    if (d.next()) kalan = d.value(0).toDouble();
    c.release(d);
  }
  if (!kalan || taban > *kalan) {
    notice(L("Depodaki Stok Miktarı Sıfırın Altına Düştüğü İçin İşlem Yapamazsınız...!"), L("Depodaki Eksi Stok"), 1);
    return false;
  }
  return true;
}

}  // namespace

void TFormIrsaliye::dxBarButton6Click() {
  if (belge->iptal()) {
    notice(L("İptal Edilmiş İrsaliye Değişiklik Yapamazsınız...!"), L("İptal İrsaliye"), 1);
    return;
  }
  DataControl::commitFocused();
  if (!belge->Baslik_Kaydet_Kontrol() || !belge->Satir_Kaydet_Kontrol()) return;
  const qint64 baslikNo = belge->kayitNo();
  if (baslikNo <= 0) return;

  Dataset& h = belge->TableSatis_Isl_Irs;
  Dataset& s = belge->TableSatis_Alt_Irs;
  WindowRequest r{L("TFormF_Siz_Irsaliye")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.mode = L("Siparis");
  const QString tur = textOf(h, L("Islem_Turu"));
  r.kind = tur.isEmpty() ? kind() : tur;
  r.extra.insert(L("Cari_Kod"), textOf(h, L("Cari_Kod")));
  r.extra.insert(L("Ad"), QString(textOf(h, L("Ad")) + L(" ") + textOf(h, L("Soyad"))));
  QVariant secim;
  if (windows::exec(r, &secim) != QDialog::Accepted) return;
  const QVariantList siparisler = secim.toList();
  if (siparisler.isEmpty()) return;

  Connection& c = belge->connection();
  // The order lines' own discount and expense shares, by the note line
  // that took them: the note's header spreads its general discount over
  // every line as each is saved, so the saved lines no longer hold them.
  QHash<qint64, QPair<double, double>> siparisPaylari;
  // The note's quantity rule leaves the gross amount as the copy gave it.
  Ticari_Belge::Islem aktarim(*belge, Belge_Islemi::Toplu_Aktarim);
  for (const QVariant& siparis : siparisler) {
    Dataset satirlar(&c, L("Select * From Satis_Alt Where Islem_No = :No Order By ") +
                             Dialect::orderKey(L("Sira_Numarasi")) + L(", Kayit_No"));
    satirlar.setParam(L("No"), siparis.toLongLong());
    satirlar.open();
    for (satirlar.first(); !satirlar.eof(); satirlar.next()) {
      if (textOf(satirlar, L("Hesapla")) == L("-")) continue;
      const double acik = numberOf(satirlar, L("Miktar")) - numberOf(satirlar, L("Iade"));
      const qint64 siparisSatiri = valueOf(satirlar, L("Kayit_No")).toLongLong();
      // A refused line (stock, the note's own line rules) is skipped with
      // what it told the user; the order line stays open.
      guard([&] {
        if (!siparisStokKontrol(c, satirlar, acik)) return;
        // The note line and the order line's mark are kept together or not
        // at all.
        Transaction t(c);
        {
          EditScope satir(s, EditScope::Append);
          s.field(L("Iade_Kayit_No")).setValue(siparisSatiri);
          s.field(L("Miktar")).setValue(acik);
          s.field(L("Iade")).setValue(acik);
          Satir_Kopyala(satirlar, s, 0, Kopya_Modu::Siparisten_Irsaliye);
          s.field(L("Kalan_Miktar")).setValue(1.0);
          s.field(L("Stok")).setValue(L("EVET"));
          satir.post();
        }
        const qint64 notSatiri = valueOf(s, L("Kayit_No")).toLongLong();
        c.exec(L("Update Satis_Alt Set Iade = Miktar Where Kayit_No = :k"), {{L("k"), siparisSatiri}});
        t.commit();
        siparisPaylari.insert(notSatiri,
                              {numberOf(satirlar, L("Fat_Ind_Oran")), numberOf(satirlar, L("Fat_Mas_Oran"))});
      });
    }
  }

  // The general discount and expense: the lines' shares of them, net of
  // VAT, in the settings currency. The shares the lines hold now add up to
  // the note's general discount before the transfer; a line taken from an
  // order adds the order line's share on top.
  guard([&] {
    const QString islemKur = setting(L("Islem_Kur"));
    double indirim = 0, masraf = 0;
    struct Pay {
      double ind, mas;
      QString kur;
    };
    QVector<Pay> paylar;
    {
      QSqlQuery& q = c.run(L("Select G_Tutar, Kdv_Dahil, KDV_O, Fat_Ind_Oran, Fat_Mas_Oran, Fiyat_Kur, Kayit_No "
                             "From Satis_Alt Where Islem_No = :No"),
                           {{L("No"), baslikNo}});
      while (q.next()) {
        const double brut = q.value(0).toDouble();
        const double net = q.value(1).toString() == L("Dahil") ? brut * 100 / (q.value(2).toDouble() + 100) : brut;
        double ind = q.value(3).toDouble(), mas = q.value(4).toDouble();
        if (const auto pay = siparisPaylari.constFind(q.value(6).toLongLong()); pay != siparisPaylari.constEnd()) {
          ind += pay->first;
          mas += pay->second;
        }
        paylar.append({ind * net / 100, mas * net / 100, q.value(5).toString()});
      }
      c.release(q);
    }
    for (const Pay& p : paylar) {
      const bool ayni = p.kur.isEmpty() || p.kur == islemKur;
      indirim += ayni ? p.ind : belge->Belge_Doviz_Cevir(islemKur, p.kur, p.ind);
      masraf += ayni ? p.mas : belge->Belge_Doviz_Cevir(islemKur, p.kur, p.mas);
    }
    Transaction t(c);
    {
      EditScope baslik(h);
      h.field(L("Gen_Ind_Kur")).setValue(islemKur);
      h.field(L("Gen_Mas_Kur")).setValue(islemKur);
      h.field(L("Gen_Ind_Mik")).setValue(indirim);
      h.field(L("Gen_Mas_Mik")).setValue(masraf);
      h.field(L("Siparis_K")).setValue(L("S"));
      baslik.post();
    }
    t.commit();
  });
  Grid_Duzenle();
}

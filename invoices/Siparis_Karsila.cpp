/*
 * Covers the quantities of an open invoice's lines from open order lines of the same item and
 * account, and provides the small dialog that starts the run. Siparislerden_Karsila locks the
 * rows, copies the invoice lines into memory, then serves them in turn from the query of open
 * order lines, oldest first. What is taken is recorded on the order line, in Siparis_Karsilama and
 * on the invoice line, and the three must agree, so they are written in one transaction. The line
 * dataset is read again after the commit.
 */
#include "invoices/Siparis_Karsila.h"

#include <QHBoxLayout>
#include <QGridLayout>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <vector>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/StockLocks.h"
#include "data/Ticari_Belge.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

namespace {

const QString kVerilenSiparis = QStringLiteral("Verilen Sipariş");
// A rest at or below this counts as nothing, so a rounding leftover from unit conversion does not
// start another share.
constexpr double kEps = 1e-9;

// An invoice line as the run reads it, under the locks.
struct Fatura_Satiri {
  qint64 kayitNo = 0, iadeKayitNo = 0;
  QString kod, birim, musteriNo;
  double miktar = 0;
};

// An open order line of the line's item and account.
struct Siparis_Satiri {
  qint64 kayitNo = 0;
  double acik = 0;  // Miktar − Iade, in its own unit
  QString birim;
};

}  // namespace

// A null Iade counts as nothing given yet: Miktar 10 with a null Iade is open for 10. The joins to
// Stok and Birim are inner ones, so an item whose stock unit has no row in Birim yields no order
// lines. Kayit_No settles the sequence of orders with equal date and number.
QString Acik_Siparis_Satirlari_Sql() {
  return QStringLiteral(
             "Select Satis_Islem.Sip_Tar,Satis_Islem.Sip_no,Satis_Alt.Kayit_No,Satis_Alt.Islem_No,\n"
             "Satis_Alt.Mal_Kodu,Satis_Alt.Miktar-Coalesce(Satis_Alt.Iade,0) As K_Siparis,\n"
             "Satis_Alt.Miktar_Birim,Satis_Alt.Miktar,Satis_Alt.Iade,Satis_Alt.Fiyat,\n"
             "Satis_Alt.Fiyat_Kur,Satis_Alt.Islem_Tarih\n"
             "From Satis_Alt,Satis_Islem,Stok,Birim\n"
             "Where Stok.Mal_Kodu=Satis_Alt.Mal_Kodu and Satis_Islem.Kayit_no=Satis_Alt.Islem_No\n"
             "and Stok.Mal_Kodu=Birim.Mal_Kodu and Stok.Birim=Birim.Birim\n"
             "and Satis_Alt.Mal_Kodu=:Mal_Kodu and Satis_Islem.Musteri_No=:Musteri_No\n"
             "and (Satis_Alt.Miktar-Coalesce(Satis_Alt.Iade,0))>0 and Satis_Islem.Irsaliye=:Irsaliye\n"
             "and Satis_Islem.Islem_Turu=:Islem_Turu\n"
             "Order By ") +
         Dialect::orderKey(QStringLiteral("Satis_Islem.Sip_Tar")) + QStringLiteral(",") +
         Dialect::orderKey(QStringLiteral("Satis_Islem.Sip_no")) + QStringLiteral(",Satis_Alt.Kayit_No");
}

int Siparislerden_Karsila(Ticari_Belge& belge) {
  Connection& c = belge.connection();
  Dataset& h = belge.TableSatis_Isl_Irs;
  Dataset& s = belge.TableSatis_Alt_Irs;
  const qint64 fatura = belge.kayitNo();
  if (fatura <= 0 || !s.active()) return 0;
  const QString baslikMusteri = textOf(h, QStringLiteral("Musteri_No"));
  const QVariant yerinde = s.isEmpty() ? QVariant() : valueOf(s, QStringLiteral("Kayit_No"));
  const SqlParams faturaNo{{QStringLiteral("f"), fatura}};
  int karsilanan = 0;
  {
    Transaction t(c);
    // The invoice's row and its items, then every order line of an item of
    // the invoice that a given order of its account still has open.
    belge.Kalemleri_Kilitle();
    // Skipped when the dialect has no row-locking clause. Rows are picked by item and open
    // quantity without regard to the account, so the set covers at least what the loop below may
    // update. The sort makes two runs ask for shared rows in the same order.
    if (const QString kilit = c.dialect().forUpdate(); !kilit.isEmpty())
      c.exec(QStringLiteral("Select Kayit_No From Satis_Alt Where Kayit_No In (Select A.Kayit_No From Satis_Alt A, "
                            "Satis_Islem H Where H.Kayit_No = A.Islem_No And H.Islem_Turu = :tur And "
                            "Coalesce(A.Miktar, 0) - Coalesce(A.Iade, 0) > 0 And "
                            "A.Mal_Kodu In (Select Mal_Kodu From Satis_Alt Where Islem_No = :f)) "
                            "Order By Kayit_No") +
                 kilit,
             {{QStringLiteral("tur"), kVerilenSiparis}, {QStringLiteral("f"), fatura}});

    std::vector<Fatura_Satiri> satirlar;
    {
      QSqlQuery& q = c.run(QStringLiteral("Select Kayit_No, Mal_Kodu, Miktar_Birim, Musteri_No, Miktar, "
                                          "Iade_Kayit_No From Satis_Alt Where Islem_No = :f Order By ") +
                               Dialect::orderKey(QStringLiteral("Sira_Numarasi")) + QStringLiteral(", Kayit_No"),
                           faturaNo);
      while (q.next()) {
        Fatura_Satiri r;
        r.kayitNo = q.value(0).toLongLong();
        r.kod = q.value(1).toString();
        r.birim = q.value(2).toString();
        r.musteriNo = q.value(3).toString();
        r.miktar = q.value(4).toDouble();
        // A null becomes 0, meaning no order line is named.
        r.iadeKayitNo = qint64(q.value(5).toDouble());
        if (r.musteriNo.isEmpty()) r.musteriNo = baslikMusteri;
        satirlar.push_back(r);
      }
      c.release(q);
    }

    for (const Fatura_Satiri& satir : satirlar) {
      if (satir.kod.isEmpty() || satir.miktar <= kEps) continue;
      // Takes the wanted unit, the amount and the unit it is in. With a unit blank or both alike
      // the amount passes unchanged; otherwise 2 boxes of 12 become 24 pieces.
      auto cevir = [&](const QString& hedef, double miktar, const QString& kaynak) {
        if (hedef.isEmpty() || kaynak.isEmpty() || hedef == kaynak) return miktar;
        return DataModule1->Birim_Cevir(satir.kod, hedef, miktar, kaynak);
      };
      // What the line has taken already, by the shares it keeps.
      double alinan = 0;
      bool payli = false;
      {
        // The left join keeps a share whose order line is gone; its unit then comes back empty and
        // the amount counts as it stands.
        QSqlQuery& q = c.run(QStringLiteral("Select K.Miktar, S.Miktar_Birim From Siparis_Karsilama K Left Join "
                                            "Satis_Alt S On S.Kayit_No = K.Siparis_Satir Where K.Fatura_Satir = :k"),
                             {{QStringLiteral("k"), satir.kayitNo}});
        std::vector<std::pair<double, QString>> paylar;
        while (q.next()) paylar.emplace_back(q.value(0).toDouble(), q.value(1).toString());
        c.release(q);
        for (const auto& [miktar, birim] : paylar) alinan += cevir(satir.birim, miktar, birim);
        // A run writes Iade_Kayit_No too, so that field alone cannot tell a line served earlier
        // from one tied to a chosen order line. The presence of shares does.
        payli = !paylar.empty();
      }
      // A line made from one chosen order line delivers that one.
      if (!payli && satir.iadeKayitNo > 0) continue;
      double kalan = satir.miktar - alinan;
      // A line of 10 with shares worth 4 goes on to look for 6 more.
      if (kalan <= kEps) continue;

      // Queried anew for each line, because an earlier line may have raised Iade on the same
      // orders. If two lines want 6 each and one order has 10 open, the second finds 4.
      Dataset acik(&c, Acik_Siparis_Satirlari_Sql());
      acik.setParam(QStringLiteral("Mal_Kodu"), satir.kod);
      acik.setParam(QStringLiteral("Musteri_No"), satir.musteriNo);
      acik.setParam(QStringLiteral("Irsaliye"), QStringLiteral("Sipariş"));
      acik.setParam(QStringLiteral("Islem_Turu"), kVerilenSiparis);
      acik.open();
      std::vector<Siparis_Satiri> siparisler;
      // Copied out and closed first, so the updates below do not touch rows still being read.
      for (acik.first(); !acik.eof(); acik.next())
        siparisler.push_back({valueOf(acik, QStringLiteral("Kayit_No")).toLongLong(),
                              numberOf(acik, QStringLiteral("K_Siparis")), textOf(acik, QStringLiteral("Miktar_Birim"))});
      acik.close();

      qint64 son = 0;
      for (const Siparis_Satiri& sip : siparisler) {
        if (kalan <= kEps) break;
        // a: what this order line gives, in the invoice line's unit and in
        // its own.
        const double acikSatirda = cevir(satir.birim, sip.acik, sip.birim);
        // With 24 pieces wanted and 3 boxes of 12 open, 36 exceeds 24, so the take is partial and
        // verilen is 2 boxes. With 1 box open, all of it goes and 12 pieces remain to be found.
        const bool tamami = acikSatirda <= kalan + kEps;
        // A full take uses the open amount as stored rather than converting it there and back,
        // which could leave a rounding rest open.
        const double verilen = tamami ? sip.acik : cevir(sip.birim, kalan, satir.birim);
        if (verilen <= kEps) continue;
        // The cap keeps Iade within Miktar: with 9 of 10 given and 2 to add, it becomes 10.
        c.exec(QStringLiteral("Update Satis_Alt Set Iade = Case When Coalesce(Iade, 0) + :a > Coalesce(Miktar, 0) "
                              "Then Coalesce(Miktar, 0) Else Coalesce(Iade, 0) + :a End Where Kayit_No = :k"),
               {{QStringLiteral("a"), verilen}, {QStringLiteral("k"), sip.kayitNo}});
        // This pair may have a share from an earlier run, so the amount is added to it; when no
        // row is updated, a new share is inserted.
        const int guncel = c.exec(QStringLiteral("Update Siparis_Karsilama Set Miktar = Coalesce(Miktar, 0) + :a "
                                                 "Where Fatura_Satir = :f And Siparis_Satir = :s"),
                                  {{QStringLiteral("a"), verilen},
                                   {QStringLiteral("f"), satir.kayitNo},
                                   {QStringLiteral("s"), sip.kayitNo}});
        if (guncel == 0)
          c.exec(QStringLiteral("Insert Into Siparis_Karsilama (Fatura_Satir, Siparis_Satir, Miktar) "
                                "Values (:f, :s, :Miktar)"),
                 {{QStringLiteral("f"), satir.kayitNo},
                  {QStringLiteral("s"), sip.kayitNo},
                  {QStringLiteral("Miktar"), verilen}});
        son = sip.kayitNo;
        // A partial take meets the whole rest, which becomes exactly 0 and ends the loop.
        kalan -= tamami ? acikSatirda : kalan;
      }
      // No order line gave anything. Otherwise the sum below includes earlier runs: shares of 2
      // and 3 give Iade 5.
      if (son == 0) continue;
      // The line names the last order line it took from, with that share.
      c.exec(QStringLiteral("Update Satis_Alt Set Iade_Kayit_No = :s, Iade = (Select Sum(Miktar) From "
                            "Siparis_Karsilama Where Fatura_Satir = :f And Siparis_Satir = :s) Where Kayit_No = :f"),
             {{QStringLiteral("s"), son}, {QStringLiteral("f"), satir.kayitNo}});
      ++karsilanan;
    }
    t.commit();
  }
  // The updates bypassed this dataset, so it is read again and put back on the line that was
  // current.
  if (karsilanan > 0) {
    s.requery();
    if (yerinde.isValid()) s.locate(QStringLiteral("Kayit_No"), yerinde);
  }
  return karsilanan;
}

// belge is held by reference and must outlive the dialog. Both edits follow the current row of its
// lines.
TFormOto_Sip_Kars::TFormOto_Sip_Kars(Ticari_Belge& belge, QWidget* parent) : QDialog(parent), belge_(belge) {
  setObjectName(QStringLiteral("FormOto_Sip_Kars"));
  setWindowTitle(QStringLiteral("Otomatik Sipariş Karşıla"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto satirAlani = [&](const char* name, const char* field) {
    auto* e = new DBEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->bind(&belge_.TableSatis_Alt_Irs, QString::fromLatin1(field));
    return e;
  };
  DBEdit1 = satirAlani("DBEdit1", "Mal_Adi");
  DBEdit2 = satirAlani("DBEdit2", "Mal_Kodu");
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Evrakı Siparişlerden Karşıla"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Kapat"), ButtonFocus::Takes);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  auto* alanlar = new QGridLayout;
  alanlar->addWidget(namedLabel(this, "Label1", QStringLiteral("Ürün Adı")), 0, 0);
  alanlar->addWidget(DBEdit1, 0, 1);
  alanlar->addWidget(namedLabel(this, "Label2", QStringLiteral("Ürün Kodu")), 1, 0);
  alanlar->addWidget(DBEdit2, 1, 1);
  alanlar->setColumnStretch(1, 1);
  layout->addLayout(alanlar);
  auto* dugmeler = new QHBoxLayout;
  dugmeler->addStretch();
  dugmeler->addWidget(BitBtn1);
  dugmeler->addWidget(BitBtn2);
  layout->addLayout(dugmeler);
  resize(460, 130);
  BitBtn1->setFocus();
}

TFormOto_Sip_Kars::~TFormOto_Sip_Kars() {
  // The edits are deleted later, by the base class; unbinding them here ends their tie to a
  // dataset the dialog does not own.
  for (DBEdit* e : {DBEdit1, DBEdit2}) e->bind(nullptr, QString());
}

// The count is not used, and the window stays open after the run.
void TFormOto_Sip_Kars::BitBtn1Click() { Siparislerden_Karsila(belge_); }

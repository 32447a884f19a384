// One open commercial document (delivery note, invoice, order, proforma,
// stock slip): its header row in Satis_Islem, its lines in Satis_Alt, its
// exchange-rate rows in Islem_Kur, the current line's extension row in
// Satis_Alt_Devam and the header's print extras in Fatura_Isl, as datasets on
// the company connection, with the rules every document window shares: the
// calculated and looked-up header values, the line pricing on the line's
// field events, the currency fields kept on the document's rates, the rate
// rows' guards, the rate command and the price in every currency.
//
// What a window used to say with switches ("EVET" while its own step ran)
// is said here with an operation (Belge_Islemi): the step opens one with
// Islem for as long as it runs, and the rules ask the object what the
// operations now running leave out (data/README.md lists each operation with
// the checks and effects it changes).
#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Dataset.h"

class QWidget;
class Islem_Kur;
class Belge_Toplam_Defteri;
struct Satir_Payi;
struct Toplam_Satiri;
struct Satir_Hesap_Ortami;
struct Islem_Turu_Kurali;

// What writes the document at the moment. Several can run nested (a
// re-rating posts the header, whose after-save carries values to the lines).
enum class Belge_Islemi {
  Kullanici,       // the user edits: every check and effect runs
  Ic_Kayit,        // the engine writes a line back itself
  Oran_Yazimi,     // the header's discount and expense shares go into every line
  Kur_Yenileme,    // a rate change prices the foreign lines anew
  Iptal,           // the cancel command, the document delete, a serial display
  Iptal_Yurutme,   // the cancel walk moves the lines out of or back into stock
  Toplu_Aktarim,   // a batch (orders taken over, a text import) writes lines
  Toplam_Kaydi,    // the totals routine posts the header
  Baslik_Sonrasi,  // the header's after-save carries its values to the lines
  Satir_Kopyalama, // lines of another document are copied in as they stand
  Satir_Doldurma,  // the stock-code fill or the pricing writes the current line
  Toplam_Zorla,    // the header's save checks or "Tutar Hesapla" sum the lines
};
constexpr int kBelgeIslemiSayisi = int(Belge_Islemi::Toplam_Zorla) + 1;

// The values of a line when its change began, which the pricing compares
// against and the currency fields fall back to.
struct Satir_Onceki {
  QString Mal_Kodu;
  double Miktar = 0;
  QString Miktar_Birim;
  QString Depo;
  double Kalan = 0;
  double Fiyat = 0;
  double Kar = 0;
  QString Fiyat_Kur, Masraf_Kur, Indirim_Kur, Mas_Dov2, Ind_Dov2;
  // The line's account codes, whose voucher lines go when no line uses them.
  QString Kdv_Muh_Kod, Krs_Muh_Kod;
};

class Ticari_Belge {
 public:
  // The datasets on the connection, linked header → lines, rates and print
  // extras, lines → extension; nothing is opened.
  explicit Ticari_Belge(Connection& connection);
  ~Ticari_Belge();
  Ticari_Belge(const Ticari_Belge&) = delete;
  Ticari_Belge& operator=(const Ticari_Belge&) = delete;

  Connection& connection() const { return c_; }

  // A document window's set-up: `turler` becomes the kind table (table
  // Islem_Turu, unopened) and the window publishes it with the header, lines
  // and rates under the names the menu presets and openers use.
  void Pencereye_Bagla(QWidget* window, Dataset& turler);

  // Header: calculated Vade_Gun (Vade_Opsiyonu − Tarih in days, or
  // Kalan_Vade_Tar − Tarih for a kind whose vadeGunKalanVadeden says so),
  // Toplam_Bedel (Kdv_Matrah + Kdv), Yuzde_Mas (Toplam_Mas × 100 /
  // Toplam_Fiyat), G_Ind_O and G_Mas_O (the general discount and expense in
  // percent of Toplam_Fiyat), the three 0 when Toplam_Fiyat ≤ 0, YTLTutar
  // (Genel_Toplam); looked up from the customer card by Musteri_No:
  // Satis_Tipi, Mus_Opsiyon, Mus_Opsiyon_Tur.
  Dataset TableSatis_Isl_Irs;
  // Lines "Select * From Satis_Alt Where Islem_No=:Kayit_No" in the order of
  // Sira_Numarasi, or of Grup when Ana_Sistem2.Grup_Sirasi is "True".
  Dataset TableSatis_Alt_Irs;
  // Rate rows "Select * From Islem_Kur Where Islem_No=:Kayit_No".
  Dataset TableIslemKur;
  // The current line's extension row.
  Dataset ADOQuerySatis_ALt_D;
  // The header's print extras (Fatura_Isl.Islem_no = Kayit_No).
  Dataset TableFat_Isl;

  // The headers of one kind, ordered by orderBy (by date, undated first), with
  // their details; only those of the day gun when it is given, and only
  // those of the salesperson personelNo when it is given. With yalnizIlki
  // only the first of them is read: a window showing one document at a time
  // reaches the others by its search and navigation, not by scrolling.
  void Turu_Ac(const QString& islemTuru, const QString& orderBy = QStringLiteral("Order By Tarih NULLS FIRST"),
               const QDate& gun = {}, const QString& personelNo = {}, bool yalnizIlki = false);
  // The one header kayitNo, with its details.
  void Kayit_Ac(qint64 kayitNo);
  // The header's key; 0 without a saved header.
  qint64 kayitNo() const;
  // Whether the document is cancelled (Kalan_Banka "True").
  bool iptal() const;
  // Whether the document is an invoice (Islem_Turu_Kurali::fatura of the
  // header's kind, or of the kind a new header takes).
  bool fatura() const;
  // Whether the invoice waits for approval and the user may not change it:
  // the user's lock at finishing (Aktif_Is_Bitimi_Kilitle "True"), the
  // header marked finished (Kesideci "K") with an Islem_Toplam above 0, and
  // no Iptal running. Never for a document that is no invoice. Callers
  // refuse silently.
  bool Onay_Bekliyor() const;
  // Whether the invoice has payment rows (Kapali_Fatura); false for a
  // document that is no invoice.
  bool odemeSatiriVar() const;

  // --- Operations -------------------------------------------------------
  class Islem {
   public:
    Islem(Ticari_Belge& belge, Belge_Islemi islem);
    ~Islem();
    Islem(const Islem&) = delete;
    Islem& operator=(const Islem&) = delete;

   private:
    Ticari_Belge& b_;
    Belge_Islemi i_;
  };
  bool suruyor(Belge_Islemi islem) const { return running_[size_t(islem)] > 0; }

  // What the running operations leave out.
  // The line's save checks and the previous values of a change (the engine
  // posts the line itself).
  bool satirKontrolleriAtlanir() const;
  // The pricing before a line's save: left out only where the engine writes
  // a line back as it stands; a re-rating prices the line anew.
  bool satirFiyatlanir() const;
  // The stock work and the totals of a line's after-save.
  bool satirStokIsiAtlanir() const;
  // The gross amount a typed quantity gives.
  bool brutTutarYenilenmez() const;
  // The cancelled-document lock.
  bool iptalKilidiAcik() const;
  // Lines are copied in (Satir_Kopyalama): the currency fields, the VAT
  // switch and the second discount and expense kinds take what they are
  // given, and a typed discount does not price the line.
  bool satirKopyalaniyor() const;
  // The totals routine of the header's before-save.
  bool toplamAtlanir() const;
  // The line totals are made although Sistem.Alt_Toplam_Hesapma is "True".
  bool toplamZorlanir() const;
  // The document re-posts its own records (its delete, the cancel walk, the
  // header's after-save): checks of what the user typed stand aside.
  bool kendiniYaziyor() const;
  // Guards and command states of line edits.
  bool satirDuzenlemeKorunmaz() const;

  // --- Lines ------------------------------------------------------------
  // The values of the current line when its change began.
  const Satir_Onceki& onceki() const { return onceki_; }
  Satir_Onceki& onceki() { return onceki_; }
  // Takes them from the current line.
  void Onceki_Al();

  // Prices the current line (edited or inserted) with Satir_Hesapla: the
  // item's purchase price from its card, the document's conversion and rate
  // rows, the header's Satis_Tipi and the settings Kar_Hesapla, Indirim_T,
  // Masraf_T. A conversion without a rate throws and leaves the line as it
  // was.
  void Satir_Hesapla();
  // Keeps a currency field of the current line on a code of the document's
  // rate rows: its value when the rows have it; else onceki (its previous
  // value), or Sistem.Islem_Kur when that is empty, whose row is added from
  // Para when missing.
  void Satir_Doviz_Kontrol(Field& alan, const QString& onceki);
  // The line's empty VAT account codes (Kdv_Muh_Kod, Krs_Muh_Kod) from the
  // Kdv row of its rate KDV_O: the sale codes on a kind with
  // kdvSatisKodlari, else the purchase codes. Without a row nothing changes.
  void Kdv_Kodlarini_Doldur(Dataset& satir);
  // The empty account codes of a line written from another document (a
  // conversion, whose copy carries none) as a typed line gets them: the
  // card's codes for the kind's side (Stok_Ozel_Kod, as Stoktan_Doldur
  // reads them), then the rate's (Kdv_Kodlarini_Doldur).
  void Muhasebe_Kodlarini_Tamamla(Dataset& satir);

  // --- Header -----------------------------------------------------------
  // What the header held when its edit began; the after-save compares.
  struct Baslik_Onceki {
    QString Personel_No;  // "Insert*" for a new header
    QString Cari_Kod;
    QString Kalan_Banka = QStringLiteral("False");
    double Genel_Indirim = 0;  // Toplam_Ind − Toplam_Indirim
    double Genel_Masraf = 0;   // Toplam_Mas − Toplam_Masraf
    QDate Tarih;               // invalid for a new header
    qint64 Satir = 0;          // the current line's key
    // What an invoice's save compares besides (a new header: the values
    // given).
    QString Muh_Kod, Kasa_Muh_Kod;
    double T_Vade_Mik = 0;
    QString Kalan_Kur;  // Sistem.Islem_Kur
    double Kalan_Miktar = 0;
    QDate Kalan_Vade_Tar, Fatura_Tarih;  // invalid for a new header
    double Fatura_No = -1;
    double Taksit_Say = -1;
    QString Faturalandi;  // Sistem.Faturalandi
    QString Fis_Turu;
    QString Satir_Taksit;  // the new header's own
    // The posting profile's switches (Fis_Turu_Profili); empty for a new
    // header.
    QString Stok_Entegre, Cari_Entegre, Kdv_Yansit, Muhasebe_Enteg;
  };
  const Baslik_Onceki& baslikOnceki() const { return baslikOnceki_; }

  // The header's posting profile: the Fis_Turu row whose Fis_Adi is the
  // header's Faturalandi (switches "True"/"False"; all empty when there is
  // no such row). Every invoice rule that posts asks it here.
  struct Fis_Turu_Profili {
    bool bulundu = false;
    QString Fis_Adi, Fis_Turu, Cari_Entegre, Stok_Entegre, Muhasebe_Enteg, Kdv_Yansit, Express, Alis_Fiyat_Uyg,
        Uyg_Sat_Fiyat, Kar_E, Kdv_Oran_E, Kdv_Goster, Kdv_Ekle;
    double Kar = 0, Kdv_Oran = 0;
  };
  Fis_Turu_Profili profil() const;
  Fis_Turu_Profili profil(const QString& fisAdi) const;

  // Run last in the header's after-save, inside the save's transaction: the
  // postings of the window's own kind (an invoice's account rows and
  // instalments). Throwing refuses the save and nothing of it is kept.
  std::function<void()> Baslik_Kaydedildi;
  // Run first in the document's delete, inside its transaction, before the
  // items of its lines are locked (a counter given back comes before them):
  // the rows of the window's own kind that go with the document (an
  // invoice's voucher lines, number, instalments and account rows). Throwing
  // refuses the delete and nothing of it is kept.
  std::function<void()> Belge_Silinecek;
  // Run in the header's after-save right after a document without VAT lost
  // it, before the lines take the header's account and date: the window's
  // own rewriting of its lines and movement rows for what changed in the
  // header (baslikOnceki() holds what it was). Inside the save's
  // transaction; throwing refuses the save.
  std::function<void()> Baslik_Satirlari_Yazilacak;

  // The kind a new header takes (Turu_Ac sets it).
  QString islemTuru() const { return islemTuru_; }
  // "Kaydet (F2)": a header being edited is saved, then a pending line with
  // an item. False when the header has no customer number or name while
  // its kind has a trading partner (nothing is written) or a check refused
  // the save.
  bool Baslik_Kaydet();
  // Whether the header being typed lacks the customer its kind needs (its
  // number or its name): its save stops there without a word.
  bool Baslik_Cari_Eksik();
  // Saves a header being edited; false when it is still being edited.
  bool Baslik_Kaydet_Kontrol();
  // Saves a line being edited when it has an item (a refusal is shown);
  // false when it is still being edited.
  bool Satir_Kaydet_Kontrol();
  // Before the window turns to another kind's documents: the header and the
  // line being typed are saved; what cannot be saved is given up after the
  // question "Aktif Kayıttaki Değişiklikleri Kaydetmek İstiyormusunuz...?"
  // ("Kayıt Değişikliği") is answered No. False when the user answers Yes
  // and keeps it: nothing changed.
  bool Bekleyenleri_Kaydet_Ya_Da_Birak();
  // Whether the document became an invoice (Irs_Kayit_No names an
  // existing header): it takes no cancel, delete or line change.
  bool faturalandi() const;
  // "İptal Et": the cancel switch turned; the lines leave stock or come
  // back (the after-save's cancel walk). One transaction.
  void Iptal_Et();
  // Run first in Iptal_Et, before its transaction opens and before the
  // cancelled-document lock is lifted: the window's own refusals of a cancel
  // or of its removal, by throwing (a box they show is read while no lock is
  // held). Nothing is written when it throws.
  std::function<void()> Iptal_Edilecek;
  // "Kayıt Sil (Ctrl+F10)": after the question, the document with its lines
  // (each line's effects undone), rates and print extras. One transaction.
  // False when nothing was deleted (also, without a word, for an invoice
  // waiting for approval).
  bool Belge_Sil();
  // Strips VAT from every line of the document.
  void Kdv_Kaldir();
  // Takes the header's row lock (Baslik_Kilitle) and then the locks of the
  // items on every saved line of the document, in the running transaction
  // (data/StockLocks.h): the start of an operation that posts all of its
  // lines, so that two workstations crossing the same items wait for each
  // other instead of one being turned back.
  void Kalemleri_Kilitle();
  // Locks the saved header's row until the running transaction ends: the
  // first lock of every operation that writes the document (its header's
  // save, a line's save or delete, the walks over every line, the delete),
  // taken before its counters and items. Nothing on SQLite, whose
  // transaction holds the whole file.
  void Baslik_Kilitle();

  // The header's totals from its saved lines (Kdv, Toplam_Fiyat,
  // Toplam_Indirim, Toplam_Masraf, Kdv_Matrah, the due date by the lines'
  // terms counted from Tarih, or with Sistem.Ay_Basi_Al "True" from the
  // first day of the next month; the description when Sistem.Aciklama_Ekle
  // is "True", with " Fatura Numarası...:" and Fatura_No after it when
  // Sistem.Fat_Num_Ekle is "True" on a kind with aciklamayaFaturaNo),
  // written into the header being edited.
  // False, and nothing written, when the header is not being edited, or
  // when Sistem.Alt_Toplam_Hesapma is "True" and Toplam_Zorla does not run.
  //
  // The totals come from the document's ledger of line shares
  // (Belge_Toplam_Defteri): made from every saved line when first needed,
  // then kept by each line's save and delete through the lines dataset
  // (Satir_Toplama_Isle), so a save costs its own line, not the document.
  // The ledger is made again from all lines after the lines were read again
  // (a walk over them, a new document, a rollback) and when the document's
  // rates are not those its shares were converted at.
  bool Belge_Toplamlari_Hesapla();
  // Makes the ledger again from every saved line (the repair tools, code
  // that wrote lines in statements of its own).
  void Toplamlari_Yeniden_Kur();
  // After a line was saved or deleted: its share in the ledger, read back
  // from its row (none when the row is gone). Nothing without a ledger.
  void Satir_Toplama_Isle(qint64 satir);
  // The header takes the totals of its saved lines: a header being edited
  // keeps them for its own save, otherwise it is posted (Toplam_Kaydi).
  // While a batch runs (Toplu_Satirlar) the header waits for its end.
  void Toplamlari_Baslige_Yaz();
  // Detail datasets of the header that its post for the totals leaves as
  // they are shown (besides the rates and print extras): the document's
  // rules name those their after-save writes through the dataset itself.
  std::vector<Dataset*> totalsKeep;

  // Lines written as one batch (orders taken over, a composite's
  // components): while it runs, a line's save keeps the ledger but leaves
  // the header alone; yaz() then writes the header once with the totals of
  // them all, inside the batch's transaction.
  class Toplu_Satirlar {
   public:
    explicit Toplu_Satirlar(Ticari_Belge& belge);
    ~Toplu_Satirlar();
    Toplu_Satirlar(const Toplu_Satirlar&) = delete;
    Toplu_Satirlar& operator=(const Toplu_Satirlar&) = delete;
    void yaz();

   private:
    Ticari_Belge& b_;
    bool acik_ = true;
  };
  // A batch runs: the header's totals wait.
  bool toplamErtelenir() const { return topluDerinlik_ > 0; }
  // The header's before-save: the document model required by
  // Sistem.Tek_Sip_Denetle, the totals (unless Toplam_Kaydi runs; forced
  // for a kind whose toplamKayittaZorunlu says so), the general discount
  // and expense, term interest, VAT, rounding, Genel_Toplam, Kalan_Miktar,
  // Yuzde_Ind, Kalan_Doviz_Kur, Kalan_Vade_Tar with
  // Sistem.Opsiyon_Vade_Zamani, the number of a numbered kind and of a
  // kind with its own number column (belgeNoAlani: an order's Sip_No, a
  // proforma's Prof_No, from the kind's counter when none was typed). A down
  // payment above the new total refuses the save ("Eksi Değer") unless
  // Sistem.Fatura_Pesinat_Yuksek is "True".
  void Baslik_Kaydet_Oncesi();
  // The number of a header being saved whose kind has its own number column
  // (Islem_Turu_Kurali::belgeNoAlani), run by the before-save: a text column
  // empty or "0", a number column not above 0, takes the kind's counter
  // (belgeSayaci) drawn + 1, as a whole number's text or as the number; a
  // typed number stays and no counter moves. Drawn in the save's
  // transaction: a refused save gives the number back. Nothing while
  // Numarasiz_Kayit is set.
  void Belge_Numarala();
  // Set while a document is written that is to have no number of its own
  // (a received order passed on to a supplier).
  bool Numarasiz_Kayit = false;
  // Run first in the header's before-save, inside the save's transaction:
  // rows the window writes together with the header (a customer card typed
  // into it). Throwing refuses the save and nothing of either is kept.
  std::function<void()> Baslik_Ile_Kaydet;

  // --- Line posting (data/Ticari_Belge_Satir.cpp) --------------------------
  // The state the stock effect receives: "Yeni", "Degis" or "Sil".
  QString Satir_Durumu;
  // Before a line is saved: its checks in order (refusals on the notice
  // panel), Satir_Miktar, the pricing, the debt warning of the sale kinds.
  // The engine's own re-posts skip the checks (satirKontrolleriAtlanir).
  void Satir_Kaydet_Oncesi();
  // After it is saved, in the save's transaction: the stock effect, the
  // extension row, the last purchase, the totals, the linked source line,
  // the warnings, the rollback of a changed item's serials and lots, the
  // serial prices.
  void Satir_Kaydet_Sonrasi();
  // Undoes what the current line did besides its stock: its link to a
  // source line (unless kaynagiBirak is false: the line still delivers it),
  // its lots, the item's last purchase, its serials in the register, its
  // extension, serial, newer serial and colour/size rows. Run before a line
  // is deleted and by the cancel walk.
  void Satir_Etkilerini_Geri_Al(bool kaynagiBirak = true);
  // Before and after a line is deleted.
  void Satir_Sil_Oncesi();
  void Satir_Sil_Sonrasi();
  // The window's own steps of a line's save and delete (an invoice's
  // checks, instalments and voucher lines), run inside the same transaction;
  // throwing refuses the save or delete and nothing of it is kept.
  // Satir_Kaydedilecek: last in the before-save of a line the user saves
  // (after its pricing and the debt check). Satir_Kaydedildi: last in every
  // after-save, the engine's own re-posts included. Satir_Silinecek: in the
  // before-delete, after the invoiced-note check, before the line's effects
  // are undone. Satir_Silindi: last in the after-delete; the deleted line's
  // values are in onceki() and silinenSatir().
  std::function<void()> Satir_Kaydedilecek, Satir_Kaydedildi, Satir_Silinecek, Satir_Silindi;
  // First in the before-save of a line the user saves, before the line's
  // items are locked: a number the window draws from a counter for the line
  // (a save takes its counters before its items).
  std::function<void()> Satir_Numaralanacak;
  qint64 silinenSatir() const { return silinenSatir_; }
  // Releases the current line's link to its source line.
  void Iade_Baglantisi_Coz();
  // The stock the item's card holds (Kalan_Mal), read as the line's posting
  // reads its card: once an operation, again after a stock write.
  double Kart_Kalan_Mal(const QString& kod);
  // Its purchase price and that price's currency (Alis_Fiyat1, Alis_Kur1),
  // from the same read; 0 and "" without a card.
  std::pair<double, QString> Kart_Alis_Fiyati(const QString& kod);
  // The item's last purchase after a purchase line was saved, then the
  // line's price history; sadeceKart: the card only (a header rewriting its
  // lines writes the history itself).
  void Son_Alis_Guncelle(bool sadeceKart = false);
  // The last purchase and the price history of kod when its line goes.
  void Son_Alis_Geri_Al(const QString& kod);
  // The price history row of kod and the header's account that this
  // document wrote goes back to the values it replaced (its Onc_ columns);
  // a row the document made, with no earlier price behind it, is deleted.
  void Fiyat_Takip_Geri_Al(const QString& kod);
  // The purchase-price history (Fiyat_Takip) of the current line; the row of
  // eskiCariKod (the header's account before its change) goes first.
  void Alis_Fiyat_Takip(const QString& eskiCariKod);
  // The document's serial rows (Seri_No) and register rows (Barkod) take
  // the lines' prices at the document's rates; with onlyLine, only the rows
  // of that line (a line's change of price moves no other line's rows).
  void Seri_Fiyat_Guncelle(qint64 onlyLine = 0);
  // A stock slip line's serial rows re-saved with its new price and
  // currency (the local amount at the slip's rate, else the day's, else 1),
  // and the register's price of the serials the line brought in or took out.
  void Seri_Nolari_Yenile(qint64 satir, double fiyat, const QString& kur);

  // --- Rates ------------------------------------------------------------
  // Reopens the rate rows of the header (no = 1) or of the header no.
  void Islem_Kur_Ac(qint64 no = 1);
  // Writes the currency's row from Para (name, today's rate); false when
  // Para does not know it. The rate rows are read again.
  bool Islem_Kur_Ekle(const QString& kod);
  // An amount in kaynak expressed in hedef at the document's rates; throws
  // UserError naming the currency when no rate is found.
  double Belge_Doviz_Cevir(const QString& hedef, const QString& kaynak, double tutar);

  // Rows for every Para currency the document has none of yet (one
  // transaction), then the rate rows read again: what the rate dialogs show.
  void Kurlari_Tamamla();
  // "K&ur Bilgisi": the rate dialog on the document's rows, then, unless the
  // document is cancelled, an invoice has payment rows or waits for
  // approval, or no rate was saved, the lines re-rated by the class of the
  // document (Islem_Kur::Kur_Sinifi): F prices every foreign line anew, K
  // scales their local amounts in one statement, L touches no line. The
  // header is posted again when its totals depend on a rate. One
  // transaction.
  void Kur_Bilgisi(QWidget* owner);
  // The re-rating after the rates changed, without the dialog; returns the
  // class.
  QChar Kurlari_Uygula();
  // Run in Kurlari_Uygula on class K, after the foreign lines' local amounts
  // were scaled, the serial prices followed and the lines were read again,
  // before the header is posted, inside the re-rating's transaction: the
  // window's own rows that follow the new rates (an invoice's account rows
  // and voucher). Throwing refuses the re-rating whole.
  std::function<void()> Kur_Tutarlari_Olceklendi;

  // "Dövizli Fiyat": the current line's unit price without and with VAT in
  // every currency of the document; the chosen one becomes the line's price
  // and currency.
  void Dovizli_Fiyat(QWidget* owner);
  // The rows of TFormDovizSatisFiyat for two local amounts: one per rate
  // row of the document, in their order, each the code and the two amounts
  // divided by its Kur in Fiyat_Formati; the amounts stay empty for a rate
  // of 0, and on every row when `tutarli` is false.
  QVariantList Doviz_Karsiliklari(double tutar1, double tutar2, bool tutarli = true) const;
  // The Kur of the document's first rate row of a currency (by Kayit_No),
  // out of its rates read once an operation; a code matches as the column
  // compares texts. None without such a row (or a saved document, or a
  // code); a row whose Kur is NULL gives an invalid value.
  std::optional<QVariant> kurSatiri(const QString& kod) const;

 private:
  void satirKaydetSonrasi();
  void openAll();
  void wireHeader();
  void Baslik_Kaydet_Sonrasi();
  void iptalYurut(bool iptal, bool iptalden = true);
  // The header's row read under its lock at the start of its save; the
  // columns this edit did not change take its committed values.
  void baslikKilitliOku();
  void oranlariYaz();
  void requireNotInvoiced() const;
  void belgeyiBosalt();
  void wireLines();
  void wireRates();
  void refuseWhenCancelled();
  // The guard of the rate rows' new row and edit.
  void refuseRateChange();
  void postHeader();
  // Kalan_Doviz_Kur of a saved header: the document's rate of Kalan_Kur,
  // else that currency's rate in GecmisPara on the header's date, else
  // left as it is.
  void Kalan_Kurunu_Yaz();
  Islem_Kur rates() const;
  // Whether the header's after-save wrote its lines in statements of its
  // own, given what the header held before.
  bool Baslik_Satirlari_Yazildi(const Baslik_Onceki& eski) const;
  QHash<QString, double> toplamKurlari() const;
  Satir_Payi toplamPayi(const Toplam_Satiri& satir, const QHash<QString, double>& kurlar);
  bool defterGecerli() const;
  // The kind rule of the document whose totals are summed.
  const Islem_Turu_Kurali* toplamKurali() const;
  bool defterSatirlarlaAyni() const;
  void defteriGeriAlinincaBirak();

  // Satis_Tipi, Vade_Opsiyon and Opsiyon_Turu of the customer card, empty
  // when there is none.
  QVector<QVariant> musteriBilgisi(const QVariant& musteriNo);
  // The cards musteriBilgisi read since the last opening, by customer number.
  QHash<QString, QVector<QVariant>> musteriOkunan_;

  Connection& c_;
  std::array<int, kBelgeIslemiSayisi> running_{};
  Satir_Onceki onceki_;
  Baslik_Onceki baslikOnceki_;
  QString islemTuru_;
  // The deleted line's warehouse and kind, from its delete check to the
  // stock effect after the delete.
  QString silinenDepo_, silinenTur_;
  qint64 silinenSatir_ = 0;
  // The ledger of the lines' shares, the header, lines read (generation) and
  // rates it stands for; the transaction whose rollback drops it.
  std::unique_ptr<Belge_Toplam_Defteri> defter_;
  qint64 defterBelgesi_ = 0;
  quint64 defterNesli_ = 0;
  QHash<QString, double> defterKurlari_;
  quint64 defterIslemi_ = 0;
  std::shared_ptr<bool> yasiyor_ = std::make_shared<bool>(true);
  int topluDerinlik_ = 0;
  // The outermost batch ended: what it left to its end is forgotten.
  void topluBitti();
  // A batch left the header's totals to its end.
  bool toplamBekliyor_ = false;
  // A batch left the prices of the document's serials to its end.
  bool seriFiyatBekliyor_ = false;
  // The header row this document locked, and the transaction holding the
  // lock: the next lines saved in that transaction do not lock it again.
  qint64 kilitliBaslik_ = 0;
  quint64 kilitIslemi_ = 0;
  // Which column of the header's row each data field of the header takes,
  // made for the fields and the row's columns it was made with and kept
  // while both stay the same (baslikKilitliOku).
  QVector<Field*> baslikAlanlari_;
  QStringList baslikKolonlari_;
  QVector<QPair<Field*, int>> baslikEslesmesi_;
  // The lines are read in the order of their group (Ana_Sistem2.Grup_Sirasi).
  bool satirlarGrupSirasinda_ = false;

  // --- Line entry (data/Ticari_Belge_Giris.cpp) ---
 public:
  // The position "Araya Satır Ekle" chose for the next inserted line; 0:
  // the line goes after the last one.
  double Araya_Sira_No = 0;
  // Sira_Numarasi of the last line, taken before each insert.
  double Son_Sira_No = 0;
  // The warehouse and note of the last saved line, which the next new line
  // takes on a kind with sonDepoTakibi (written by the order's line save
  // under Sistem.Oto_Takip, emptied without it).
  QString Son_Depo, Son_Aciklama2;
  // The position between two lines' numbers: their mean, 0 when they are
  // equal.
  static double Araya_Sira(double a, double b);
  // Whether the kind works in barcode mode: its column of Hizli_Satis is
  // "True".
  bool Hizli_Barkod_Acik() const;
  // "Ekle": the header and a line being edited are saved first, then a new
  // line goes after the last one. False when no line was added (something
  // could not be saved, or there is no header).
  bool Satir_Ekle();
  // "Araya Satır Ekle": the header and a line being edited are saved first;
  // then a line is inserted before the current one, numbered between it and
  // the line above (0 above the first). False when no line was inserted;
  // otherwise the caller opens its stock search for the new line.
  bool Araya_Satir_Ekle();
  // A typed code of the current line: Turkish upper case, the service-card
  // refusal, the composite product, the fill from the stock card, or for an
  // unknown code the question (or, with Sistem.Stok_Benzeri_Bul other than
  // "False", the stock search at once). An empty code cancels the line.
  void Mal_Kodu_Degisti();
  // Fills the current line from the stock card of kod (positioned on
  // DataModule2->TableStok): name, unit, VAT, warehouse, discounts, price by
  // kind and level, then prices it.
  void Stoktan_Doldur(const QString& kod);
  // The warehouse a line of kod takes: the header's, or with warehouse
  // control on a sale the usable warehouse of lowest priority (with
  // Sifir_Alti "İzin Verme": where kod has a positive remainder).
  QString Satir_Deposu(const QString& kod);
  // The price of the line after its unit changed from eskiBirim: the new
  // unit's own price, else the old price scaled by the units' factors.
  // Nothing when kod is given and is not the line's code.
  void Birim_Fiyat_Cevir(const QString& eskiBirim, const QString& kod = {});
  // A typed barcode: the item it belongs to, then the unit it is the
  // barcode of, at that unit's price; an unknown barcode is emptied.
  void Barkod_Degisti();
  // A name typed into a line without a code: the stock search over every
  // card opens on the name (Turkish upper case) as a prefix; the chosen
  // card becomes the line's code.
  void Mal_Adi_Degisti();

 private:
  // The field rules of line entry (codes, barcode, unit, shelf, option
  // period, fuel and volume), wired by wireLines.
  void wireEntry();
  // Before a line is inserted: the guards and the last position.
  void Satir_Ekle_Oncesi();
  // A line is put or changed under a saved header: a header being typed is
  // saved first. A missing customer is named; another refusal of the save
  // was shown by the save itself. Either stops the line's insert or edit.
  void saveHeaderBeforeLine();
  // A new line's values from the header and the settings.
  void Yeni_Satir_Varsayilanlari();
  // The engine itself writes lines: no entry rule runs.
  bool motorYaziyor() const;
  void Bilinmeyen_Kod(const QString& kod);
  // What the line pricing reads besides the line: the settings, the
  // header, the card's purchase price and the document's rates.
  Satir_Hesap_Ortami satirOrtami();
  // The kind is a service invoice: the stock search lists service cards.
  bool hizmetAramasi() const;
  // The account codes (VAT, counter account) of the card kod for the
  // kind's side, from its Stok_Ozel_Kod row; empty without one.
  std::pair<QString, QString> Kart_Muhasebe_Kodlari(const QString& kod, const Islem_Turu_Kurali& kural) const;
  // The code the entry rules last saw on the current line; a code set again
  // unchanged runs nothing.
  QString girisKodu_;
  // The name search is open (the fill it ends with writes the name again).
  bool adAraniyor_ = false;

  // --- Invoice header (data/Ticari_Belge_Fatura.cpp) ---
 public:
  // The number of an invoice header being saved (its before-save runs it):
  // nothing with Sistem.Sira_Takip_Et not "True", a Fatura_No above 0, or,
  // with Sistem.Hemen_Irs "True", on a kind whose number is the other
  // party's; a "Fiş" draws Baslangic.Faturasiz_Num, a kind its counter
  // (the shared series' with Sistem.Tek_Fatura_Numarasi "True"), a kind
  // without one 0. Drawn in the save's transaction: a refused save gives
  // the number back.
  void Fatura_Numarala();
  // The header's last save was refused because the invoice-number register
  // holds its number already (the box "Belirtilen Fatura Numarasının Daha
  // Önce Girilmediğine Emin Olunuz...!" was shown): the window puts the
  // focus on Fatura_No.
  bool faturaNumarasiTekrar() const { return faturaNumarasiTekrar_; }

 private:
  // A new invoice header's defaults, after the shared ones.
  void Fatura_Varsayilanlari(Dataset& d);
  // The invoice's checks of its before-save, after the totals: the open
  // amount against the payment rows, the user's discount limit, the
  // account code the profile's accounting wants, and Belge_No from
  // Evrak_No_X.
  void Fatura_Kaydet_Kontrolleri();
  // The register row of the invoice's number (Fat_Numarasi) after the
  // header's row was written; yeni: the save was an insert.
  void Fatura_Numarasi_Kaydet(bool yeni);
  bool faturaNumarasiTekrar_ = false;
  // The posting profile read in the running transaction, by its name: the
  // steps of one save ask it many times.
  mutable std::optional<std::pair<QString, Fis_Turu_Profili>> profilOkunan_;
};

// The closing question of a document window while something is typed
// (`bekliyor`): "Aktif Değişiklikleri Kaydetmek İstiyormusunuz...?"
// ("Değişiklik"). Yes runs `kaydet` (which ends its own refusals, so that
// the window still closes); what is still typed after it, or after
// No, is given up through `vazgec` (after Yes with the notice that too little
// was entered to save it).
void Degisiklik_Kapanisi(const std::function<bool()>& bekliyor, const std::function<void()>& kaydet,
                         const std::function<void()>& vazgec);

/*
 * Keeps an outgoing repair form, its lines and its account movement in step through handlers on
 * the events of the two datasets. Saving the header checks it, works out the remaining fee and
 * writes the movement. Saving or deleting a line sums the line fees again in Servis_Ucreti_Topla
 * and posts the header with the result, which writes the movement anew. Outside an operation
 * (Ariza_Islemde), a line can be saved or deleted only while its own header is current and not in
 * edit. The flag toplamda_ marks a header post made by the total, and silinenSira_ carries a form
 * number from before a delete to after it.
 */
#include "service/Giden_Ariza_Formu.h"

#include <QDateTime>

#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/Database.h"

namespace {

// These helpers take plain literals as field names. QLatin1String reads them as Latin-1, so a name
// must not hold Turkish letters outside that set.
void gdnfSet(Dataset& d, const char* name, const QVariant& value) { d.field(QLatin1String(name)).setValue(value); }
QString gdnfText(Dataset& d, const char* name) { return textOf(d, QLatin1String(name)); }
double gdnfNumber(Dataset& d, const char* name) { return numberOf(d, QLatin1String(name)); }

// Midnight of today, so the stored date carries no time of day.
QDateTime gdnfToday() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// A date-time holding the zero date (30.12.1899 without a time) is stored
// as no date.
void gdnfClearZeroDates(Dataset& d) {
  static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
  for (Field* f : d.fields()) {
    if (f->dataType() != FieldType::DateTime || f->isNull()) continue;
    // The whole date-time must match: 30.12.1899 00:00 is cleared, 30.12.1899 08:30 stays.
    if (f->asDateTime() == zero) f->clear();
  }
}

const QString& gdnfEksikBilgi() {
  static const QString t = QStringLiteral("Eksik Bilgi");
  return t;
}

}  // namespace

// Each event holds one handler, so an assignment here takes the place of one the base class may
// have set. The checks throw, and an exception from a before handler is what stops the post or
// delete.
Giden_Ariza_Formu::Giden_Ariza_Formu(Connection& baglanti) : Ariza_Formu(baglanti, Islem_Giden_Ariza_Formu) {
  Dataset& h = TableAriza_Form;
  h.onNewRecord = [this](Dataset& d) { gidenNewHeader(d); };
  h.beforePost = [this](Dataset& d) { gidenBeforePost(d); };
  h.afterPost = [this](Dataset& d) { gidenAfterPost(d); };
  h.beforeDelete = [this](Dataset& d) { gidenBeforeDelete(d); };
  // A line being typed is saved while its own form is still the current
  // header: before the header moves, or a new header is started (a failing
  // line check stops the move).
  h.beforeScroll = [this](Dataset&) {
    // After the move it would be too late: baslikHazirmi compares the line's Sira_No with the
    // current header and would refuse the line. During an operation the line is left to that
    // operation.
    Dataset& a = TableAriza_Alt;
    if (a.active() && a.editing() && !Ariza_Islemde()) a.post();
  };
  // The supplier's card and the staff's names, shown with the form and its
  // lines.
  ADOQueryMusteri_Bilgi.setSql(QStringLiteral("Select Musteri_No, Vade_Opsiyon, Ad, Soyad, Tel From Musteri"));
  // Each lookup finds the header's Musteri_no among the rows of the query above, so that query
  // must go on selecting Musteri_No and these three columns.
  for (const auto& [alan, kolon] : {std::pair{"Saglayici_Ad", "Ad"}, std::pair{"Saglayici_Soyad", "Soyad"},
                                    std::pair{"Saglayici_Tel", "Tel"}})
    h.addLookupField(QLatin1String(alan), FieldType::String, &ADOQueryMusteri_Bilgi, QStringLiteral("Musteri_no"),
                     QStringLiteral("Musteri_No"), QLatin1String(kolon));
  // The rate handlers hang on the field objects and not on the dataset, so they are attached at
  // each opening.
  h.addListener([this](DataEvent e, Field*) {
    if (e != DataEvent::Opened) return;
    rateFollows("Servis_Ucr_Doviz", "Servis_Ucr_Kur");
    rateFollows("Pesinat_Ucr_Doviz", "Pesinat_Ucr_Kur");
  });

  Dataset& a = TableAriza_Alt;
  a.onNewRecord = [this](Dataset& d) { gidenNewLine(d); };
  a.beforePost = [this](Dataset& d) { gidenLineBeforePost(d); };
  a.afterPost = [this](Dataset& d) { gidenLineAfterPost(d); };
  for (const auto& [alan, kolon] : {std::pair{"Eleman_Adi", "Eleman_Adi"}, std::pair{"Eleman_Soyadi", "Eleman_Soyadi"}})
    a.addLookupField(QLatin1String(alan), FieldType::String, &ADOQueryPersonel, QStringLiteral("Personel"),
                     QStringLiteral("Eleman_Kodu"), QLatin1String(kolon));
  // The deleted line can no longer be read here, so its form number comes from beforeDelete. It is
  // taken and reset before the total runs, so a total that throws leaves no number behind.
  a.afterDelete = [this](Dataset&) {
    const qint64 sira = silinenSira_;
    silinenSira_ = 0;
    if (sira > 0) Servis_Ucreti_Topla(sira);
  };
  a.beforeDelete = [this](Dataset& d) {
    // Reset first, because a delete refused by the checks below never reaches afterDelete and
    // leaves its number standing. Within an operation it stays 0 and no total follows.
    silinenSira_ = 0;
    if (!Ariza_Islemde()) {
      silinenSira_ = qint64(gdnfNumber(d, "Sira_No"));
      // Checked before the row goes: the total afterwards has to write to this header, and
      // refusing now keeps the line.
      baslikHazirmi(silinenSira_);
      kurVarmi();
    }
    // The staff rows point to the line by its Kayit_no. They are removed within an operation too.
    connection().exec(QStringLiteral("Delete From Ariza_Alt_Pers Where Islem_No=:n"),
                      {{QStringLiteral("n"), valueOf(d, QStringLiteral("Kayit_no"))}});
  };
  // An outgoing line takes no warning text of the customer's earlier
  // repairs: the incoming rule on Mal_Kodu is left out (registered after
  // it, this runs once it was set).
  a.addListener([&a](DataEvent e, Field*) {
    if (e != DataEvent::Opened) return;
    if (Field* f = a.findField(QStringLiteral("Mal_Kodu"))) f->onChange = nullptr;
  });
}

// Makes a change of currency fetch the rate for the form's date. With an empty currency, or when
// no rate is found, the present rate stays.
void Giden_Ariza_Formu::rateFollows(const char* dovizAlani, const char* kurAlani) {
  Field* doviz = TableAriza_Form.findField(QLatin1String(dovizAlani));
  if (!doviz) return;
  const QString kur = QLatin1String(kurAlani);
  doviz->onChange = [this, kur](Field& f) {
    if (f.isNull() || f.asString().isEmpty()) return;
    if (const std::optional<double> r = Gecmis_Kur(f.asString())) TableAriza_Form.field(kur).setValue(*r);
  };
}

// Needs a valid Tarih on the header, and gives no rate without one.
std::optional<double> Giden_Ariza_Formu::Gecmis_Kur(const QString& kisaltma) {
  const QDateTime tarih = TableAriza_Form.field(QStringLiteral("Tarih")).asDateTime();
  if (!tarih.isValid() || kisaltma.isEmpty()) return std::nullopt;
  return DataModule2->Gecmis_Kur(kisaltma, tarih.date());
}

// The remaining fee in the service currency. A fee of 100 at rate 30 and an advance of 600 at rate
// 1 give (3000 - 600) / 30 = 80. A service rate of 0 or less gives 0 instead of a division by
// zero.
double Giden_Ariza_Formu::Kalan_Ucreti(double servisUcr, double servisKur, double pesinatUcr, double pesinatKur) {
  if (servisKur <= 0) return 0;
  return settleAmount((servisUcr * servisKur - pesinatUcr * pesinatKur) / servisKur);
}

// Cari_Kod, form number and suffix joined: code "C5" and form 42 give "C542GARI". The save and the
// delete build the same text themselves, so the places must change together or a movement is no
// longer found. An unsaved form has no key.
QString Giden_Ariza_Formu::gidenHareketAnahtari() {
  const qint64 key = kayitNo();
  if (key <= 0) return {};
  return gdnfText(TableAriza_Form, "Cari_Kod") + QString::number(key) + QStringLiteral("GARI");
}

// ---------------------------------------------------------------------------
// The header

void Giden_Ariza_Formu::gidenNewHeader(Dataset& h) {
  const QString doviz = setting(QStringLiteral("Islem_Kur"));
  // The date goes in before the currencies: setting a currency runs its rate handler, and
  // Gecmis_Kur finds no rate without a date.
  gdnfSet(h, "Tarih", gdnfToday());
  gdnfSet(h, "Servis_Ucr_Doviz", doviz);
  gdnfSet(h, "Pesinat_Ucr_Doviz", doviz);
  gdnfSet(h, "Cari_Kod", provisionalNumber());
  gdnfSet(h, "Islem_Turu", islemTuru());
  gdnfSet(h, "Kasa_Kodu", Varsayilan_Kasa_Kodu);
}

// Returns the first thing missing, as a message, a caption and the field to go to. It throws
// nothing, so a window can show the warning itself, while gidenBeforePost turns the result into an
// exception.
std::optional<Giden_Ariza_Formu::Eksik> Giden_Ariza_Formu::Kaydet_Kontrol() {
  Dataset& h = TableAriza_Form;
  if (gdnfText(h, "Musteri_no").trimmed().isEmpty())
    return Eksik{QStringLiteral("Müşteri Numarası Belirtmeden Arıza Formunu Kaydedemezsiniz...!"), gdnfEksikBilgi(),
                 QStringLiteral("Musteri_no")};
  // Both rates are required even if the advance is 0. The amounts are compared after multiplying
  // by them: a fee of 100 at 30 is 3000, so an advance of 90 at 35, which is 3150, is refused
  // although 90 is the smaller figure.
  const double pesinatKur = gdnfNumber(h, "Pesinat_Ucr_Kur"), servisKur = gdnfNumber(h, "Servis_Ucr_Kur");
  if (!(pesinatKur > 0))
    return Eksik{QStringLiteral("Lütfen Peşinat Kurunu Belirtiniz...!"), gdnfEksikBilgi(), QStringLiteral("Pesinat_Ucr_Kur")};
  if (!(servisKur > 0))
    return Eksik{QStringLiteral("Lütfen Servis Kurunu Belirtiniz...!"), gdnfEksikBilgi(), QStringLiteral("Servis_Ucr_Kur")};
  // Compared as the movement will book them, in local currency.
  if (settleAmount(gdnfNumber(h, "Servis_Ucr") * servisKur) < settleAmount(gdnfNumber(h, "Pesinat_Ucr") * pesinatKur))
    return Eksik{QStringLiteral("Verilen Peşinat Ücreti Servis Ücretinden Daha Fazla Lütfen Düzeltiniz...!"),
                 QStringLiteral("Servis Ücreti"), QStringLiteral("Pesinat_Ucr")};
  return std::nullopt;
}

// Without a current header there is nothing to check and it passes. Otherwise the service rate
// must be above 0, as the remaining fee is divided by it.
void Giden_Ariza_Formu::kurVarmi() {
  Dataset& h = TableAriza_Form;
  if (!h.active() || h.isEmpty()) return;
  if (!(gdnfNumber(h, "Servis_Ucr_Kur") > 0))
    throw UserError(QStringLiteral("Arıza Formunun Servis Ücret Kuru Belirtilmemiş; Önce Formda Servis Kurunu "
                                   "Belirtip Kaydediniz...!"),
                    gdnfEksikBilgi());
}

void Giden_Ariza_Formu::baslikHazirmi(qint64 siraNo) {
  Dataset& h = TableAriza_Form;
  // The fee total is written to the current header, so the line has to belong to it: a line of
  // form 41 is refused while the header stands on form 42. A header in edit is refused too.
  if (siraNo <= 0 || h.editing() || siraNo != kayitNo())
    throw UserError(QStringLiteral("Önce Arıza Formunu Kaydediniz...!"), gdnfEksikBilgi());
}

void Giden_Ariza_Formu::gidenBeforePost(Dataset& h) {
  // A post made by the fee total needs only the service rate. The full check would block some line
  // changes: with all rates 1 and an advance of 50, deleting a line of 60 from a fee of 100 leaves
  // 40, less than the advance.
  if (toplamda_) {
    kurVarmi();
  } else if (const std::optional<Eksik> eksik = Kaydet_Kontrol()) {
    throw UserError(eksik->mesaj, eksik->baslik);
  }
  // Worked out at each save, after the checks have made sure of the rate, so a value set earlier
  // in this field is overwritten.
  gdnfSet(h, "Kalan_Ucr",
          Kalan_Ucreti(gdnfNumber(h, "Servis_Ucr"), gdnfNumber(h, "Servis_Ucr_Kur"), gdnfNumber(h, "Pesinat_Ucr"),
                       gdnfNumber(h, "Pesinat_Ucr_Kur")));
  gdnfClearZeroDates(h);
}

// The advance fee's money movement, written with the header's save.
void Giden_Ariza_Formu::gidenAfterPost(Dataset& h) {
  const qint64 key = valueOf(h, QStringLiteral("Kayit_no")).toLongLong();
  // The movement's key contains the form number, so without one no movement can be written.
  if (key <= 0) throw DatabaseError(QStringLiteral("Kaydedilen arıza formunun numarası alınamadı; form kaydedilmedi."));
  Islem islem(*this);
  const double servisUcr = gdnfNumber(h, "Servis_Ucr"), servisKur = gdnfNumber(h, "Servis_Ucr_Kur");
  const double pesinat = gdnfNumber(h, "Pesinat_Ucr"), pesinatKur = gdnfNumber(h, "Pesinat_Ucr_Kur");
  // The advance expressed in the service currency. With a fee of 100 and 80 remaining it is 20,
  // the 600 paid at rate 1 divided by the service rate 30.
  const double borc = settleAmount(servisUcr - gdnfNumber(h, "Kalan_Ucr"));
  const QString anahtar = gdnfText(h, "Cari_Kod") + QString::number(key) + QStringLiteral("GARI");
  // In the same example the cash side gets 600 with 600 local, the debit 20 with 20 * 30 = 600
  // local, and the credit 100 with 3000 local. The cash amount keeps the advance's currency, while
  // debit and credit are in the service currency.
  Cari_Hareket_Yaz(anahtar, [&](Dataset& c) {
    gdnfSet(c, "Car_Kod", gdnfText(h, "Car_Kod"));
    gdnfSet(c, "Tarih", h.field(QStringLiteral("Tarih")).value());
    gdnfSet(c, "Kasa_Kodu", gdnfText(h, "Kasa_Kodu"));
    gdnfSet(c, "Kasa_Alacak", pesinat);
    gdnfSet(c, "Kasa_Kur", gdnfText(h, "Pesinat_Ucr_Doviz"));
    gdnfSet(c, "Kasa_Alacak_TL", settleAmount(pesinat * pesinatKur));
    gdnfSet(c, "Cari_Borc", borc);
    gdnfSet(c, "Cari_Borc_TL", settleAmount(borc * servisKur));
    gdnfSet(c, "Cari_Alacak", servisUcr);
    gdnfSet(c, "Cari_Alacak_TL", settleAmount(servisUcr * servisKur));
    gdnfSet(c, "Kur", gdnfText(h, "Servis_Ucr_Doviz"));
    // Holds the form number only when there is an advance, otherwise 0. Ana_Table below holds it
    // in both cases.
    gdnfSet(c, "Ana_Skont", borc > 0 ? double(key) : 0.0);
    gdnfSet(c, "Vade_Tar", h.field(QStringLiteral("Kalan_Vade_Tar")).value());
    gdnfSet(c, "Fatura", gdnfText(h, "Fatura_no"));
    gdnfSet(c, "Personel", gdnfText(h, "Personel"));
    gdnfSet(c, "Odeme_Ces", QStringLiteral("Nakit"));
    gdnfSet(c, "Islem_Turu", gdnfText(h, "Islem_Turu"));
    gdnfSet(c, "B_A", QStringLiteral("S"));
    gdnfSet(c, "Ana_Table", double(key));
  });
}

void Giden_Ariza_Formu::gidenBeforeDelete(Dataset& h) {
  const qint64 key = valueOf(h, QStringLiteral("Kayit_no")).toLongLong();
  // A form never saved has no rows under its number, so nothing needs removing.
  if (key <= 0) return;
  // A line being typed goes with its form.
  if (TableAriza_Alt.active() && TableAriza_Alt.editing()) TableAriza_Alt.cancel();
  // The lines go by statement: no fee total runs, so the movement removed
  // here is not written again.
  Islem islem(*this);
  Cari_Hareket_Sil(gdnfText(h, "Cari_Kod") + QString::number(key) + QStringLiteral("GARI"));
  const SqlParams p{{QStringLiteral("n"), key}};
  Connection& c = connection();
  c.exec(QStringLiteral("Delete From Ariza_Emanet Where Sira_No=:n"), p);
  // Must run before the lines are deleted: the inner select finds the staff rows through
  // Ariza_Alt, and afterwards it would match none and leave them behind.
  c.exec(QStringLiteral("Delete From Ariza_Alt_Pers Where Islem_No In (Select Kayit_no From Ariza_Alt Where Sira_No=:n)"), p);
  c.exec(QStringLiteral("Delete From Ariza_Alt Where Sira_No=:n"), p);
}

void Giden_Ariza_Formu::Servis_Ucreti_Topla(qint64 siraNo) {
  // Operations that write the lines themselves do not want a header post after each one.
  if (Ariza_Islemde() || siraNo <= 0) return;
  // The line's checks keep the line's form current and browsing; a fee
  // that cannot be written to its own form undoes the line's save.
  baslikHazirmi(siraNo);
  Dataset& h = TableAriza_Form;
  // Read from the table, so the line just posted or deleted is counted as stored. A sum over no
  // rows is null, which becomes 0: deleting the last line sets the fee to 0.
  const double toplam = settleAmount(
      connection()
          .scalar(QStringLiteral("Select Sum(Ucret) From Ariza_Alt Where Sira_No=:n"), {{QStringLiteral("n"), siraNo}})
          .toDouble());
  // The header's save reads the lines again: the current line stays.
  Dataset& a = TableAriza_Alt;
  // A line being inserted has no stored key to return to, so none is remembered.
  const QVariant satir = a.active() && !a.isEmpty() && a.state() != DatasetState::Insert
                             ? valueOf(a, QStringLiteral("Kayit_no"))
                             : QVariant();
  // Tells gidenBeforePost that this save comes from the total. It is cleared on failure as well;
  // left set, the next save by the user would skip the full check.
  toplamda_ = true;
  try {
    EditScope scope(h);
    gdnfSet(h, "Servis_Ucr", toplam);
    // The post runs the header's own handlers, so the remaining fee and the account movement
    // follow the new total.
    scope.post();
  } catch (...) {
    toplamda_ = false;
    throw;
  }
  toplamda_ = false;
  // Moves back only if reading the lines again left the dataset on another one, and never while a
  // line is in edit.
  if (!satir.isNull() && a.active() && !a.editing() && valueOf(a, QStringLiteral("Kayit_no")) != satir)
    a.locate(QStringLiteral("Kayit_no"), satir);
}

// ---------------------------------------------------------------------------
// The lines

void Giden_Ariza_Formu::gidenNewLine(Dataset& a) {
  // A new line starts from its header: form number, staff and invoice are copied, with a quantity
  // of 1 and today's date. The header needs its number by now.
  Dataset& h = TableAriza_Form;
  gdnfSet(a, "Sira_No", kayitNo());
  gdnfSet(a, "Personel", gdnfText(h, "Personel"));
  gdnfSet(a, "Adet", 1.0);
  gdnfSet(a, "Ucret_Kur", setting(QStringLiteral("Islem_Kur")));
  if (!h.field(QStringLiteral("Fatura_Tarih")).isNull())
    gdnfSet(a, "Fatura_Tar", h.field(QStringLiteral("Fatura_Tarih")).value());
  bool sayi = false;
  // The header keeps the invoice number as text and the line as a number. "1024" is copied as
  // 1024, while an empty text or "A-17" does not convert and leaves the line's field unset.
  const double fatura = gdnfText(h, "Fatura_no").toDouble(&sayi);
  if (sayi) gdnfSet(a, "Fatura_No", fatura);
  gdnfSet(a, "Islem_Tarihi", gdnfToday());
  gdnfSet(a, "Islem_Turu", islemTuru());
}

// Guards every post of a line, also one made by moving the header, where the window's Kaydet is
// not involved.
void Giden_Ariza_Formu::gidenLineBeforePost(Dataset& a) {
  if (gdnfText(a, "Mal_Adi").trimmed().isEmpty())
    throw UserError(QStringLiteral("Lütfen Arıza Malı Belirtiniz...!"), QStringLiteral("Mal Adı Eksik"));
  if (gdnfText(a, "Ariza_Seb").trimmed().isEmpty())
    throw UserError(QStringLiteral("Lütfen Gidiş Sebebini Belirtiniz...!"), QStringLiteral("Gidiş Sebebi Eksik"));
  // Inside an operation that writes the lines itself no fee total follows:
  // the line only needs its form.
  const qint64 sira = qint64(gdnfNumber(a, "Sira_No"));
  if (!Ariza_Islemde())
    baslikHazirmi(sira);
  else if (sira <= 0)
    throw UserError(QStringLiteral("Önce Arıza Formunu Kaydediniz...!"), gdnfEksikBilgi());
  // Checked before the line is written, since the fee total that follows would fail on a missing
  // rate.
  kurVarmi();
  gdnfClearZeroDates(a);
}

void Giden_Ariza_Formu::gidenLineAfterPost(Dataset& a) {
  // The values needed later are read before the total, because the header's post reads the lines
  // again and may change the current record.
  const QVariant key = valueOf(a, QStringLiteral("Kayit_no"));
  const QString yapilan = gdnfText(a, "Yapilan_Islem");
  const qint64 gelis = qint64(gdnfNumber(a, "Gelis_Form"));
  const QVariant sonuc = a.field(QStringLiteral("Sonuc_Tar")).value();
  // Comes before the update of the incoming line, so if the total throws, that line is not
  // touched.
  Servis_Ucreti_Topla(qint64(gdnfNumber(a, "Sira_No")));
  // What was done outside goes back onto the incoming line it came from.
  if (!yapilan.isEmpty() && gelis > 0)
    connection().exec(QStringLiteral("Update Ariza_Alt Set Yapilan_Islem=:y, Sonuc_Tar=:t Where Kayit_no=:k"),
                      {{QStringLiteral("y"), yapilan}, {QStringLiteral("t"), sonuc}, {QStringLiteral("k"), gelis}});
  // With the dataset closed or another edit begun, the position is left alone.
  if (!a.active() || a.editing()) return;
  if (!key.isNull() && valueOf(a, QStringLiteral("Kayit_no")) != key) a.locate(QStringLiteral("Kayit_no"), key);
}

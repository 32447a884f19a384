// Cheque and note slips on any set of their datasets (data/Cek_Senet.h),
// and the portfolio card of the second module.
//
// A slip (the set's header) has lines, each the movement of one card of
// Portfoy, and rate rows. Saving a line brings its card up to date (state,
// last debtor, last movement and movement count), writes its money
// movement through TableAktifCari and its voucher lines, and recomputes the
// slip's total and average age; deleting it hands the card back to the
// movement before and takes the movement and the voucher lines away. All
// of it runs inside the line's own save or delete, so a refusal anywhere
// leaves nothing of it written. Every rule reads and moves only the
// datasets of its own set: two slips open at once (the first data module's
// and a window's, or two windows') never touch each other's rows.
//
// The card remembers its last movement line in Kayit_No and the one before
// in Onc_Kayit_no; a line remembers in Cek_Senet_Numara the card's last
// movement when it was made.
#include "data/Cek_Senet.h"

#include <QDate>
#include <QDateTime>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/Counters.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Kur_Satirlari.h"
#include "data/Portfoy_Gecis.h"
#include "data/QueryLists.h"
#include "data/Rules.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// A record number as decimal digits ("1170"; an empty value gives "0").
QString digits(double value) { return QString::number(value, 'f', 0); }

// The state a slip kind gives its cards: "P" for a received document, "C"
// for a given one, empty for any other kind (the card keeps its state).
QString stateOfKind(const QString& islemTuru) {
  if (islemTuru.contains(Metin_Alinmasi)) return QStringLiteral("P");
  if (islemTuru.contains(Metin_Verilmesi)) return QStringLiteral("C");
  return {};
}

// Whole days from `from` to `to`; 0 when either is missing.
double daysBetween(const QDateTime& from, const QDateTime& to) {
  if (!from.isValid() || !to.isValid()) return 0;
  return double(from.date().daysTo(to.date()));
}

// Undoes a flag when the scope ends, whatever way it ends.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = was_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool was_;
};

// The connection the set's rows live on (the company's).
Connection& connectionOf(Cek_Senet_Seti& s) {
  Connection* c = s.header.connection();
  return c ? *c : DataModule1->ADOZNT;
}

bool hasRow(Dataset& d) { return d.active() && !d.isEmpty(); }

// The slip's date; invalid without a slip.
QDateTime slipDate(Cek_Senet_Seti& s) {
  return hasRow(s.header) ? s.header.field(QStringLiteral("Tarih")).asDateTime() : QDateTime();
}

// Puts `rule` on event `e`. A handler already there is kept: it runs after
// the rule.
void put(Dataset::Event& e, Dataset::Event rule) {
  if (e) {
    Dataset::Event earlier = std::move(e);
    e = [rule = std::move(rule), earlier = std::move(earlier)](Dataset& d) {
      rule(d);
      earlier(d);
    };
  } else {
    e = std::move(rule);
  }
}

// Reads the lines again (their card columns come from the slip's cards,
// which the caller has just read again) and stands on line kayitNo.
bool rereadLines(Dataset& lines, const QVariant& kayitNo) {
  bool found = false;
  lines.disableControls();
  try {
    lines.close();
    lines.open();
    found = !kayitNo.isNull() && lines.locate(QStringLiteral("Kayit_No"), kayitNo);
  } catch (...) {
    lines.enableControls();
    throw;
  }
  lines.enableControls();
  return found;
}

// ---------------------------------------------------------------------------
// Slip header

void headerNewRecord(Dataset& header) {
  // A provisional link text until the writer sets its own: now as a day
  // number, written with the workstation's decimal mark.
  const QDateTime now = QDateTime::currentDateTime();
  const double dayNumber =
      double(QDate(1899, 12, 30).daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
  setIfPresent(header, L("Cari_Kod"), QString::number(dayNumber, 'f', 8).replace(QLatin1Char('.'), Ondalik_Ayirac()));
  header.field(QStringLiteral("Tarih")).setValue(today());
}

void headerAfterScroll(Cek_Senet_Seti& s, Dataset& header) {
  if (header.editing()) return;
  // The lines and rate rows follow the header by their parameter link.
  Bordro_Portfoy_Ac(s);
}

// A slip goes with its lines (each undone as a line delete undoes it), its
// rate rows and its open-item links, in the delete's transaction.
void headerBeforeDelete(Cek_Senet_Seti& s, Dataset& header) {
  const QVariant kayitNo = valueOf(header, L("Kayit_no"));
  if (kayitNo.isNull()) return;
  const QString kind = textOf(header, L("Islem_Turu"));
  FlagScope deleting(s.Siliniyor);
  Dataset& lines = s.lines;
  if (!lines.active()) lines.open();
  while (!lines.isEmpty()) {
    lines.first();
    lines.deleteRecord();
  }
  Connection& c = connectionOf(s);
  c.exec(QStringLiteral("Delete From Cek_Senet_Doviz Where Cek_Senet_No=:Kayit_No"),
         {{QStringLiteral("Kayit_No"), kayitNo}});
  Cek_Senet_Baglantilari_Sil(c, kayitNo, kind);
  if (s.rates.active()) s.rates.requery();
}

// ---------------------------------------------------------------------------
// Slip lines

void lineNewRecord(Cek_Senet_Seti& s, Dataset& line) {
  line.field(QStringLiteral("Cari_Kod")).setValue(QString::number(DataModule1->Benzersiz_Sayi(), 'f', 10));
  line.field(QStringLiteral("Islem_No")).setValue(valueOf(s.header, L("Kayit_no")));
  s.Eski_Portfoy.clear();
  s.Eski_Muhasebe_Kodu.clear();
  s.Eski_Krs_Muhs_Kodu.clear();
}

void lineBeforeEdit(Cek_Senet_Seti& s, Dataset& line) {
  s.Eski_Portfoy = textOf(line, L("PortFoy"));
  s.Eski_Muhasebe_Kodu = textOf(line, L("Muhasebe_Kodu"));
  s.Eski_Krs_Muhs_Kodu = textOf(line, L("Krs_Muhs_Kodu"));
}

void lineCalcFields(Cek_Senet_Seti& s, Dataset& line) {
  line.field(QStringLiteral("Cek_Yasi"))
      .setValue(daysBetween(slipDate(s), line.field(QStringLiteral("Vade")).asDateTime()));
}

// The slip's own totals where it has them, else the shared ones.
void slipTotals(Cek_Senet_Seti& s) {
  if (s.Toplam_Yaz)
    s.Toplam_Yaz(s);
  else
    Bordro_Toplam_Hesapla(s);
}

void lineAfterPost(Cek_Senet_Seti& s, Dataset& line) {
  const QString portfoy = textOf(line, L("PortFoy"));
  Bordro_Portfoy_Ac(s);
  // The saved line is read again with its card's columns. Inside the save's
  // transaction it is always there.
  if (!rereadLines(line, valueOf(line, L("Kayit_No"))))
    throw DatabaseError(QStringLiteral("Kaydedilen çek/senet satırı yeniden okunamadı; satır kaydedilmedi."));
  // A line moved to another card hands its old card back first.
  if (!s.Eski_Portfoy.isEmpty() && s.Eski_Portfoy != portfoy) Portfoy_Geri_Al(s, s.Eski_Portfoy);
  Portfoy_Guncelle(s);
  if (s.Cari_Yaz) {
    s.Cari_Yaz(s);
  } else {
    const QString kind = textOf(s.header, L("Islem_Turu"));
    if (kind == Islem_Cek_Alinmasi || kind == Islem_Senet_Alinmasi)
      Cek_Senet_Alinan_Yaz(s);
    else if (kind == Islem_Cek_Verilmesi || kind == Islem_Senet_Verilmesi)
      Cek_Senet_Verilen_Yaz(s);
  }
  Cek_Senet_Fis_Satirlari_Yaz(s);
  if (!s.Toplu_Islem) slipTotals(s);
}

void lineBeforeDelete(Cek_Senet_Seti& s, Dataset& line) {
  Cari_Hareket_Sil(Cek_Senet_Cari_Anahtari(line));
  Portfoy_Geri_Al(s, textOf(line, L("PortFoy")));
  Cek_Senet_Fis_Satirlari_Sil(s);
  if (s.Satir_Silinecek) s.Satir_Silinecek(s);
}

void lineAfterDelete(Cek_Senet_Seti& s, Dataset& lines) {
  if (s.Siliniyor) return;
  const QVariant current = lines.isEmpty() ? QVariant() : valueOf(lines, L("Kayit_No"));
  Bordro_Portfoy_Ac(s);
  rereadLines(lines, current);
  if (!s.Toplu_Islem) slipTotals(s);
}

void rateNewRecord(Cek_Senet_Seti& s, Dataset& rate) {
  rate.field(QStringLiteral("Cek_Senet_No")).setValue(valueOf(s.header, L("Kayit_no")));
}

// ---------------------------------------------------------------------------
// The portfolio card of the second module

// "00000042" for 42: eight places for numbers of up to six digits, the
// digits alone from seven on.
QString cardNumberText(double n) {
  const QString d = digits(n);
  return d.size() <= 6 ? d.rightJustified(8, QLatin1Char('0')) : d;
}

bool automaticCardNumbers() {
  Dataset& bas = DataModule1->TableBaslangic;
  bas.close();
  bas.open();
  return textOf(bas, L("Port_No_Kll")) == L("True");
}

bool cardNumberTaken(Connection& c, const QString& no) {
  return c.scalar(QStringLiteral("Select Count(*) From Portfoy Where Portfoy=:Portfoy"),
                  {{QStringLiteral("Portfoy"), no}})
             .toInt() > 0;
}

const QString& usedCardText() {
  static const QString t = QStringLiteral("Belirtilen Portföy Numarasını Kullanmadığınıza Emin Olunuz...!");
  return t;
}
const QString& usedCardTitle() {
  static const QString t = QStringLiteral("Kullanılan Portföy Numarası");
  return t;
}

void ADOQueryPortfoyNewRecord(TDataModule2& m, Dataset& card) {
  card.field(QStringLiteral("Duzenleme_Tar")).setValue(today());
  card.field(QStringLiteral("Vade")).setValue(today());
  card.field(QStringLiteral("Doviz")).setValue(setting(L("Islem_Kur")));
  m.proposedPortfoy.clear();
  if (!automaticCardNumbers()) return;
  // Only a proposal: the number is drawn when the card is saved.
  m.proposedPortfoy = cardNumberText(readCounter(L("Portfoy_No")) + 1);
  card.field(QStringLiteral("Portfoy")).setValue(m.proposedPortfoy);
}

void ADOQueryPortfoyBeforePost(TDataModule2& m, Dataset& card) {
  Field& portfoy = card.field(QStringLiteral("Portfoy"));
  // A card without a number (NULL or blank) is not saved.
  if (portfoy.asString().trimmed().isEmpty()) abortOperation();
  if (numberOf(card, L("Tutar")) <= 0) {
    afterSave([] {
      dialogs::error(QStringLiteral("Evrakınızın Tutarını Kontrol Ediniz...!"), QStringLiteral("Tutar Kontrolü"));
    });
    abortOperation();
  }
  Connection& c = DataModule1->ADOZNT;
  const bool yeni = card.state() == DatasetState::Insert;
  if (yeni && automaticCardNumbers()) {
    const QString no = portfoy.asString();
    // The number shown (or what the counter proposes now) is drawn under the
    // counter's lock, passing over numbers a card holds; a typed number
    // leaves the counter alone.
    if (no == m.proposedPortfoy || no == cardNumberText(readCounter(L("Portfoy_No")) + 1)) {
      QString drawn;
      do {
        drawn = cardNumberText(drawCounter(L("Portfoy_No")) + 1);
      } while (cardNumberTaken(c, drawn));
      portfoy.setValue(drawn);
    }
  }
  const QString no = portfoy.asString();
  const bool renamed = !yeni && oldValueOf(card, L("Portfoy")).toString() != no;
  if ((yeni || renamed) && !no.isEmpty() && cardNumberTaken(c, no)) {
    afterSave([] { dialogs::warning(usedCardText(), usedCardTitle()); });
    abortOperation();
  }
}

void ADOQueryPortfoyAfterPost(Dataset& card) {
  // Read again and stand on the saved card (the dataset holds one card).
  const QString no = textOf(card, L("Portfoy"));
  if (no.isEmpty()) return;
  querylists::open(DataModule1->ADOZNT, QStringLiteral("Portfoy"), card, {{QStringLiteral("Portfoy"), no}}, false,
                   QStringLiteral("Top 1 *"));
}

void ADOQueryPortfoyBeforeDelete(Dataset& card) {
  const QString no = textOf(card, L("Portfoy"));
  if (no.isEmpty()) return;
  Dataset& ara = DataModule1->ADOQueryYedek_Ara;
  if (!querylists::open(DataModule1->ADOZNT, QStringLiteral("Cek_Senet_Alt"), ara, {{QStringLiteral("PortFoy"), no}},
                        true, QStringLiteral("Top 1 Kayit_No")))
    return;
  afterSave([] { notice(usedCardText(), usedCardTitle(), 1); });
  abortOperation();
}

DataAction ADOQueryPortfoyPostError(Dataset&, const DatabaseError&) {
  afterSave([] { dialogs::warning(usedCardText(), usedCardTitle()); });
  return DataAction::Fail;
}

void ADOQueryPortfoyCalcFields(Dataset& card) {
  card.field(QStringLiteral("Cek_yas")).setValue(daysBetween(today(), card.field(QStringLiteral("Vade")).asDateTime()));
  card.field(QStringLiteral("Net_Tutar")).setValue(card.field(QStringLiteral("Tutar")).asFloat());
}

}  // namespace

// ---------------------------------------------------------------------------
// Routines of the slips

void Bordro_Portfoy_Ac(Cek_Senet_Seti& s) {
  s.cards.close();
  s.cards.open();
}

QString Cek_Senet_Cari_Anahtari(Dataset& line) {
  return digits(numberOf(line, L("Kayit_No"))) + textOf(line, L("Cari_Kod"));
}

const PortfoyGecis* portfoyGecisi(const QString& islemTuru) {
  for (const PortfoyGecis& g : portfoyGecisleri)
    if (islemTuru == QString::fromUtf8(g.islemTuru)) return &g;
  return nullptr;
}

bool portfoyDurumKabul(const PortfoyGecis& gecis, const QString& tur) {
  return tur.isEmpty() || (tur.size() == 1 && QString::fromUtf8(gecis.turlar).contains(tur));
}

bool portfoyKabul(const PortfoyGecis& gecis, const QString& tur, const QString& sahip, const QString& evrakTuru) {
  if (gecis.evrakTuru && evrakTuru != QString::fromUtf8(gecis.evrakTuru)) return false;
  if (gecis.sahipler && !QString::fromUtf8(gecis.sahipler).split(QLatin1Char(' ')).contains(sahip)) return false;
  if (tur.isEmpty()) return gecis.bosSahip && sahip == QString::fromUtf8(gecis.bosSahip);
  return tur.size() == 1 && QString::fromUtf8(gecis.turlar).contains(tur);
}

void Portfoy_Guncelle(Cek_Senet_Seti& s) {
  Dataset& line = s.lines;
  Dataset& header = s.header;
  Dataset& card = DataModule2->ADOQueryPortfoy;
  const QString kind = textOf(header, L("Islem_Turu"));
  const PortfoyGecis* gecis = portfoyGecisi(kind);
  if (Portfoy_Karti_Bul(textOf(line, L("PortFoy")))) {
    const double kayitNo = numberOf(line, L("Kayit_No"));
    const double numara = numberOf(line, L("Cek_Senet_Numara"));
    const double last = numberOf(card, L("Kayit_No"));
    // Only the card's last movement, or a line that follows it, moves the
    // card; a card that has moved on since stays as it is.
    if (last == kayitNo || last <= 0 || last == numara) {
      // A new movement takes the card only out of a state the slip moves
      // from: a collected card is not collected again, a given card not
      // given again. The refusal rolls back the line's save.
      const QString durum = textOf(card, L("Tur"));
      if (gecis && last != kayitNo && !portfoyDurumKabul(*gecis, durum))
        throw UserError(QStringLiteral("%1 Numaralı Evrak Bu İşlem İçin Uygun Durumda Değil (Durumu: %2)...!")
                            .arg(textOf(card, L("Portfoy")), durum),
                        QStringLiteral("Portföy Durumu"));
      // The slip's place for the card, worked out with the card positioned.
      const std::optional<QString> yer = s.Yer ? std::optional<QString>(s.Yer(s)) : std::nullopt;
      EditScope row(card);
      if (numara == 0 && (!gecis || gecis->ilkGirisYazar))
        card.field(QStringLiteral("Ilk_Giris")).setValue(valueOf(header, L("Tarih")));
      card.field(QStringLiteral("Kayit_No")).setValue(kayitNo);
      card.field(QStringLiteral("Son_Hareket_Tar")).setValue(valueOf(header, L("Tarih")));
      if (!gecis || gecis->sonBorcluYazar)
        card.field(QStringLiteral("Son_Borclu")).setValue(textOf(header, L("Car_Kod")));
      card.field(QStringLiteral("Son_Durum")).setValue(textOf(line, L("Islem_Turu")));
      const QString tur = gecis ? QString::fromUtf8(gecis->yeniTur) : stateOfKind(kind);
      if (!tur.isEmpty()) card.field(QStringLiteral("Tur")).setValue(tur);
      card.field(QStringLiteral("Sira_No")).setValue(numberOf(line, L("Sira_No")) + 1);
      if (kayitNo != last) card.field(QStringLiteral("Onc_Kayit_no")).setValue(last);
      if (yer) card.field(QStringLiteral("Yer")).setValue(*yer);
      row.post();
    }
  }
  Bordro_Portfoy_Ac(s);
}

void Portfoy_Geri_Al(Cek_Senet_Seti& s, const QString& portfoy) {
  Dataset& line = s.lines;
  Dataset& card = DataModule2->ADOQueryPortfoy;
  if (!Portfoy_Karti_Bul(portfoy)) return;
  // A later movement of the card keeps it where it is.
  if (numberOf(card, L("Kayit_No")) != numberOf(line, L("Kayit_No"))) return;
  // The slip of the line that goes decides the letter the card gets back;
  // a kind outside the table takes it from the earlier movement's slip.
  const PortfoyGecis* gecis = portfoyGecisi(textOf(s.header, L("Islem_Turu")));
  const bool clears = !gecis || gecis->tekHareketSilinir;
  // No earlier movement to go back to: a receive or give slip leaves the
  // card never moved, a settlement slip leaves it in the state it took the
  // card from, without movement numbers.
  auto withoutEarlier = [&] {
    EditScope row(card);
    if (clears) {
      for (const char* name : {"Ilk_Giris", "Son_Hareket_Tar", "Son_Borclu", "Son_Durum", "Tur"})
        card.field(QLatin1String(name)).clear();
    } else {
      card.field(QStringLiteral("Tur")).setValue(QString::fromUtf8(gecis->geriTur));
      card.field(QStringLiteral("Onc_Kayit_no")).setValue(0.0);
      if (gecis->yerBosaltir) card.field(QStringLiteral("Yer")).clear();
    }
    card.field(QStringLiteral("Kayit_No")).setValue(0.0);
    card.field(QStringLiteral("Sira_No")).setValue(0.0);
    row.post();
  };
  const double onceki = numberOf(card, L("Onc_Kayit_no"));
  if (onceki == 0) {
    withoutEarlier();
    return;
  }
  // The previous movement and its slip, read by a statement of their own:
  // no dataset of this set or of another moves.
  Connection& c = connectionOf(s);
  struct Previous {
    double kayitNo = 0, numara = 0, siraNo = 0, islemNo = 0;
    QString islemTuru;
  };
  std::optional<Previous> previous;
  {
    QSqlQuery& q = c.run(QStringLiteral("Select Kayit_No, Cek_Senet_Numara, Sira_No, Islem_No, Islem_Turu "
                                        "From Cek_Senet_Alt Where Kayit_No=:Kayit_No"),
                         {{QStringLiteral("Kayit_No"), qint64(onceki)}});
    if (q.next())
      previous = Previous{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(),
                          q.value(4).toString()};
    c.release(q);
  }
  if (!previous) {
    if (!clears) withoutEarlier();
    return;
  }
  QSqlQuery& q = c.run(QStringLiteral("Select Tarih, Car_Kod, Islem_Turu From Cek_Senet Where Kayit_no=:Kayit_no"),
                       {{QStringLiteral("Kayit_no"), qint64(previous->islemNo)}});
  if (!q.next()) {
    c.release(q);
    return;
  }
  const QVariant tarih = q.value(0);
  const QString carKod = q.value(1).toString();
  const QString kind = q.value(2).toString();
  c.release(q);

  EditScope row(card);
  card.field(QStringLiteral("Son_Hareket_Tar")).setValue(tarih);
  card.field(QStringLiteral("Son_Borclu")).setValue(carKod);
  card.field(QStringLiteral("Son_Durum")).setValue(previous->islemTuru);
  const QString tur = gecis ? QString::fromUtf8(gecis->geriTur) : stateOfKind(kind);
  if (!tur.isEmpty()) card.field(QStringLiteral("Tur")).setValue(tur);
  if (gecis && gecis->yerBosaltir) card.field(QStringLiteral("Yer")).clear();
  card.field(QStringLiteral("Kayit_No")).setValue(previous->kayitNo);
  card.field(QStringLiteral("Onc_Kayit_no")).setValue(previous->numara);
  card.field(QStringLiteral("Sira_No")).setValue(previous->siraNo + 1);
  row.post();
}

namespace {

// A text for a column of the Cari row, cut to the column's width: the
// card's texts may be longer than the movement keeps (the first debtor).
void setMovementText(Dataset& c, const QString& column, QString text) {
  if (Connection* conn = c.connection())
    if (const std::optional<ColumnInfo> info = conn->column(QStringLiteral("Cari"), column))
      if (info->width > 0 && text.size() > info->width) text.truncate(info->width);
  setIfPresent(c, column, text);
}

// The money movement of the current line: received documents credit the
// account and debit the cheque or note side, given ones the reverse.
void writeLineMovement(Cek_Senet_Seti& s, bool received) {
  Dataset& line = s.lines;
  Dataset& header = s.header;
  Cari_Hareket_Yaz(Cek_Senet_Cari_Anahtari(line), [&](Dataset& c) {
    c.field(QStringLiteral("B_A")).setValue(QStringLiteral("A"));
    c.field(QStringLiteral("Alt_Hesap")).setValue(textOf(line, L("Cari_Kod")));
    const QString side = received ? QStringLiteral("Borc") : QStringLiteral("Alacak");
    const QString account = received ? QStringLiteral("Cari_Alacak") : QStringLiteral("Cari_Borc");
    c.field(account).setValue(numberOf(line, L("Donusen_Tutar")));
    c.field(account + QStringLiteral("_TL")).setValue(numberOf(line, L("TLTutar")));
    c.field(QStringLiteral("Kur")).setValue(textOf(header, L("Doviz")));
    const bool cheque = textOf(header, L("Islem_Turu")).contains(Tur_Cek);
    const QString used = cheque ? QStringLiteral("Cek") : QStringLiteral("Senet");
    const QString other = cheque ? QStringLiteral("Senet") : QStringLiteral("Cek");
    c.field(used + QLatin1Char('_') + side).setValue(numberOf(line, L("Tutar")));
    c.field(used + QLatin1Char('_') + side + QStringLiteral("_TL")).setValue(numberOf(line, L("TLTutar")));
    c.field(used + QStringLiteral("_Kur")).setValue(textOf(line, L("Doviz")));
    c.field(other + QLatin1Char('_') + side).setValue(0.0);
    c.field(other + QLatin1Char('_') + side + QStringLiteral("_TL")).setValue(0.0);
    c.field(other + QStringLiteral("_Kur")).setValue(QString());
    c.field(QStringLiteral("Odeme_Ces")).setValue(cheque ? Tur_Cek : Tur_Senet);
    c.field(QStringLiteral("Car_Kod")).setValue(textOf(header, L("Car_Kod")));
    c.field(QStringLiteral("Islem_Turu")).setValue(textOf(line, L("Islem_Turu")));
    c.field(QStringLiteral("Tarih")).setValue(valueOf(header, L("Tarih")));
    c.field(QStringLiteral("Vade_Tar")).setValue(valueOf(line, L("Vade")));
    c.field(QStringLiteral("Fatura")).setValue(textOf(header, L("Kod")));
    c.field(QStringLiteral("Cek_No")).setValue(textOf(line, L("PortFoy")));
    // The document's own number (a card keeps it as a number).
    const QVariant belgeNo = valueOf(line, L("Belge_no"));
    setMovementText(c, L("K_Kart_No"), belgeNo.isNull() || !belgeNo.isValid() ? QString() : digits(belgeNo.toDouble()));
    setMovementText(c, L("Banka"), textOf(line, L("Banka")));
    setMovementText(c, L("Sube"), textOf(line, L("Sube")));
    setMovementText(c, L("Kesideci"), textOf(line, L("Kesideci")));
    setMovementText(c, L("Keside_Yeri"), textOf(line, L("Keside_Yeri")));
    c.field(QStringLiteral("Hesap_No")).setValue(textOf(line, L("Hesap_No")));
    c.field(QStringLiteral("Aciklama")).setValue(textOf(line, L("Aciklama")));
    c.field(QStringLiteral("Ana_Table")).setValue(numberOf(line, L("Islem_No")));
    c.field(QStringLiteral("Alt_Table")).setValue(numberOf(line, L("Kayit_No")));
    c.field(QStringLiteral("Personel")).setValue(Aktif_Personel_Kodu);
    setIfPresent(c, L("Ana_Skont"), numberOf(line, L("Ana_Skont")));
    setIfPresent(c, L("Alt_Skont"), 0);
    setIfPresent(c, L("Kap_Fat"), QStringLiteral("1"));
  });
}

const QString& voucherKind() {
  static const QString k = QStringLiteral("Mahsup");
  return k;
}
const QString& codeLine() {
  static const QString k = QStringLiteral("MUH_KOD");
  return k;
}
const QString& counterCodeLine() {
  static const QString k = QStringLiteral("MUH_KS_KOD");
  return k;
}

}  // namespace

void Cek_Senet_Alinan_Yaz(Cek_Senet_Seti& s) { writeLineMovement(s, true); }

void Cek_Senet_Verilen_Yaz(Cek_Senet_Seti& s) { writeLineMovement(s, false); }

void Cek_Senet_Fis_Satirlari_Yaz(Cek_Senet_Seti& s) {
  Dataset& line = s.lines;
  const int kayitNo = int(numberOf(line, L("Kayit_No")));
  const QString tur = textOf(s.header, L("Islem_Turu"));
  const QString kod = textOf(line, L("Muhasebe_Kodu"));
  const QString karsi = textOf(line, L("Krs_Muhs_Kodu"));
  // The lines of the codes the line had when its edit began and no longer
  // carries.
  if (!s.Eski_Muhasebe_Kodu.isEmpty() && s.Eski_Muhasebe_Kodu != kod)
    DataModule2->Fis_Satir_Sil(kayitNo, tur, s.Eski_Muhasebe_Kodu, codeLine());
  if (!s.Eski_Krs_Muhs_Kodu.isEmpty() && s.Eski_Krs_Muhs_Kodu != karsi)
    DataModule2->Fis_Satir_Sil(kayitNo, tur, s.Eski_Krs_Muhs_Kodu, counterCodeLine());
  // One side alone would leave the voucher out of balance: without both
  // codes the line has no voucher lines at all.
  if (kod.isEmpty() || karsi.isEmpty()) {
    Cek_Senet_Fis_Satirlari_Sil(s);
    return;
  }
  const double tutar = numberOf(line, L("Tutar"));
  const double yerel = tutar == 0 ? 0 : Bordro_Kur_Cevir(s, Yerel_Para_Kodu, textOf(line, L("Doviz")), tutar);
  const QDateTime tarih = slipDate(s);
  DataModule2->Fis_Satir_Yaz(kayitNo, tur, tarih, voucherKind(), kod, yerel, 0, Yerel_Para_Kodu, codeLine(),
                             tur + QStringLiteral(" Muhasebe Girişi"));
  DataModule2->Fis_Satir_Yaz(kayitNo, tur, tarih, voucherKind(), karsi, 0, yerel, Yerel_Para_Kodu,
                             counterCodeLine(), tur + QStringLiteral(" Muhasebe Karşı Kod Girişi"));
}

void Cek_Senet_Fis_Satirlari_Sil(Cek_Senet_Seti& s) {
  Dataset& line = s.lines;
  const int kayitNo = int(numberOf(line, L("Kayit_No")));
  const QString tur = textOf(s.header, L("Islem_Turu"));
  // A line without a code has no voucher line of it: the voucher tables are
  // not read for nothing.
  if (const QString kod = textOf(line, L("Muhasebe_Kodu")); !kod.isEmpty())
    DataModule2->Fis_Satir_Sil(kayitNo, tur, kod, codeLine());
  if (const QString karsi = textOf(line, L("Krs_Muhs_Kodu")); !karsi.isEmpty())
    DataModule2->Fis_Satir_Sil(kayitNo, tur, karsi, counterCodeLine());
}

void Bordro_Toplam_Hesapla(Cek_Senet_Seti& s) {
  Dataset& lines = s.lines;
  Dataset& header = s.header;
  if (!hasRow(header) || !lines.active()) return;
  const QString doviz = textOf(header, L("Doviz"));
  double total = 0, weightedAge = 0;
  lines.disableControls();
  try {
    const Bookmark mark = lines.bookmark();
    for (lines.first(); !lines.eof(); lines.next()) {
      const double tutar = numberOf(lines, L("Tutar"));
      const QString lineDoviz = textOf(lines, L("Doviz"));
      // A line without an amount (no card) counts nothing in any currency.
      const double amount = lineDoviz == doviz || tutar == 0 ? tutar : Bordro_Kur_Cevir(s, doviz, lineDoviz, tutar);
      total += amount;
      weightedAge += numberOf(lines, L("Cek_Yasi")) * amount;
    }
    if (lines.bookmarkValid(mark)) lines.gotoBookmark(mark);
  } catch (...) {
    lines.enableControls();
    throw;
  }
  lines.enableControls();

  const double age = total > 0 ? weightedAge / total : 0;
  Bordro_Toplam_Yaz(s, [&](Dataset& h) {
    h.field(QStringLiteral("Toplam_Tutar")).setValue(total);
    h.field(QStringLiteral("Bordro_Yasi")).setValue(age);
  });
}

void Bordro_Toplam_Yaz(Cek_Senet_Seti& s, const std::function<void(Dataset& header)>& yaz) {
  Dataset& header = s.header;
  Dataset& lines = s.lines;
  if (header.editing()) {
    yaz(header);
    return;
  }
  const QVariant current = lines.active() && !lines.isEmpty() ? valueOf(lines, L("Kayit_No")) : QVariant();
  {
    EditScope row(header);
    yaz(header);
    row.post();
  }
  // The header's save read the lines again: stand on the line again.
  if (lines.active() && !current.isNull()) lines.locate(QStringLiteral("Kayit_No"), current);
}

double Bordro_Kur_Cevir(Cek_Senet_Seti& s, const QString& hedef, const QString& kaynak, double tutar) {
  if (hedef == kaynak) return tutar;
  if (hedef.isEmpty() || kaynak.isEmpty())
    throw UserError(QStringLiteral("Bordronun ve satırlarının para birimini belirtiniz...!"),
                    QStringLiteral("Kur Giriş Hatası"));
  // A currency without a rate of the slip takes the rate of the slip's date.
  const QDateTime tarih = slipDate(s);
  const QDate gun = tarih.isValid() ? tarih.date() : QDate::currentDate();
  return Kur_Satirlari_Cevir(s.rates, hedef, kaynak, tutar, gun);
}

void TDataModule1::Aciklama_Ac(const QString& alan, Dataset& kaynak) {
  WindowRequest request{QStringLiteral("TFormIs_Neden")};
  request.caption = QStringLiteral("Açıklama");
  request.dataSource = &kaynak;
  request.dataField = alan;
  request.showing = Showing::Modal;
  windows::exec(request);
}

// ---------------------------------------------------------------------------

void wireCekSenetSeti(Cek_Senet_Seti& s) {
  Cek_Senet_Seti* set = &s;
  Dataset& header = s.header;
  put(header.onNewRecord, headerNewRecord);
  put(header.afterOpen, [set](Dataset&) { Bordro_Portfoy_Ac(*set); });
  put(header.afterScroll, [set](Dataset& d) { headerAfterScroll(*set, d); });
  put(header.beforeDelete, [set](Dataset& d) { headerBeforeDelete(*set, d); });

  Dataset& lines = s.lines;
  // The line's document columns are its card's, looked up among the slip's
  // cards: amount, currency, due date, first debtor (as its code and its
  // text), place of payment, document number, bank and branch, and the
  // card's last movement.
  const struct {
    const char* name;
    const char* column;
    FieldType type;
  } cardColumns[] = {{"Tutar", "Tutar", FieldType::Float},
                     {"Doviz", "Doviz", FieldType::String},
                     {"Vade", "Vade", FieldType::DateTime},
                     {"Ilk_Borclu", "Ilk_Borclu", FieldType::String},
                     {"Odeme_ili", "Odeme_ili", FieldType::String},
                     {"Kesideci", "Ilk_Borclu_Bilgi", FieldType::String},
                     {"Keside_Yeri", "Odeme_ili", FieldType::String},
                     {"Belge_no", "Cek_no", FieldType::Float},
                     {"Banka", "Banka_Adi", FieldType::String},
                     {"Sube", "Sube", FieldType::String},
                     {"Islem_Kayit_No", "Kayit_No", FieldType::Float}};
  for (const auto& c : cardColumns)
    lines.addLookupField(QLatin1String(c.name), c.type, &s.cards, QStringLiteral("PortFoy"),
                         QStringLiteral("Portfoy"), QLatin1String(c.column));
  lines.addCalculatedField(QStringLiteral("Cek_Yasi"), FieldType::Float);
  put(lines.onNewRecord, [set](Dataset& d) { lineNewRecord(*set, d); });
  put(lines.beforeEdit, [set](Dataset& d) { lineBeforeEdit(*set, d); });
  put(lines.onCalcFields, [set](Dataset& d) { lineCalcFields(*set, d); });
  put(lines.afterPost, [set](Dataset& d) { lineAfterPost(*set, d); });
  put(lines.beforeDelete, [set](Dataset& d) { lineBeforeDelete(*set, d); });
  put(lines.afterDelete, [set](Dataset& d) { lineAfterDelete(*set, d); });

  put(s.rates.onNewRecord, [set](Dataset& d) { rateNewRecord(*set, d); });
  s.cards.setKeyFields(QStringLiteral("Portfoy"));
}

void wirePortfolioCardRules(TDataModule2& m) {
  Dataset& card = m.ADOQueryPortfoy;
  card.setKeyFields(QStringLiteral("Portfoy"));
  card.addCalculatedField(QStringLiteral("Cek_yas"), FieldType::Float);
  card.addCalculatedField(QStringLiteral("Net_Tutar"), FieldType::Float);
  card.addLookupField(QStringLiteral("Son_Borclu_Ad"), FieldType::String, &m.ADOQueryPortfoy_Cari,
                      QStringLiteral("Son_Borclu"), QStringLiteral("Cari_Kod"), QStringLiteral("Ad"));
  card.addLookupField(QStringLiteral("Son_Borclu_Soyad"), FieldType::String, &m.ADOQueryPortfoy_Cari,
                      QStringLiteral("Son_Borclu"), QStringLiteral("Cari_Kod"), QStringLiteral("Soyad"));
  card.onNewRecord = [&m](Dataset& d) { ADOQueryPortfoyNewRecord(m, d); };
  card.beforePost = [&m](Dataset& d) { ADOQueryPortfoyBeforePost(m, d); };
  card.afterPost = ADOQueryPortfoyAfterPost;
  card.beforeDelete = ADOQueryPortfoyBeforeDelete;
  card.onPostError = ADOQueryPortfoyPostError;
  card.onCalcFields = ADOQueryPortfoyCalcFields;
}

bool Portfoy_Karti_Bul(const QString& no) {
  if (no.isEmpty()) return false;
  return querylists::open(DataModule1->ADOZNT, QStringLiteral("Portfoy"), DataModule2->ADOQueryPortfoy,
                          {{QStringLiteral("Portfoy"), no}}, true, QStringLiteral("Top 1 *"));
}

void Cek_Senet_Baglantilari_Sil(Connection& c, const QVariant& kayitNo, const QString& islemTuru) {
  c.exec(QStringLiteral("Delete From Hesap_Kapat_Tablo Where Ana_Islem_No=:Ana_Islem_No And Alt_Islem_No=0 "
                        "And Islem_Turu=:Islem_Turu"),
         {{QStringLiteral("Ana_Islem_No"), kayitNo}, {QStringLiteral("Islem_Turu"), islemTuru}});
}

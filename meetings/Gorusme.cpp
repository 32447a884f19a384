/*
 * Holds the rules of one open meeting as events on its datasets, so that any window editing them
 * gets the same defaults, checks and cascades. TableGorusme is the master: the attendee, expense
 * and product datasets take their query parameter from it and are opened after it. The day list is
 * separate and is moved by Gun_Ac, which followDay calls while browsing and the planned date's
 * change event calls while editing. Ac and Kayit_Ac load a meeting by swapping the master's SQL,
 * and Sil deletes through beforeDelete, where a voucher can stop it. The free functions at the end
 * join and split date and time columns and find the meeting a window belongs to.
 */
#include "meetings/Gorusme.h"

#include <QWidget>

#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/Database.h"

namespace {

QString gsmL(const char* s) { return QString::fromUtf8(s); }

// The day a date column holds, as its start.
QDateTime gsmGun(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// The source kind of a voucher line made from a meeting expense.
const QString& gsmHarcamaKaynagi() {
  // Compared with Gid_Islem_Tur in harcamaFisi, so another spelling here would stop the link from
  // an expense to its voucher from being found.
  static const QString t = QStringLiteral("Harcamalar");
  return t;
}

// The day is a half-open range, from its midnight up to but not including the next one, so a date
// column that also carried a time would still match. The left join keeps a meeting without
// attendees as one row, while the inner join drops one whose customer code is not in Musteri.
const char* const kGsmGunListesi =
    "Select Gorusmeler.*, Gorusme_Yapanlar.Kayit_No As Gorusen_Kayit_No, Gorusme_Yapanlar.Gorusme_Yapan "
    "From Gorusmeler "
    "Inner Join Musteri On Gorusmeler.Musteri_No=Musteri.Cari_Kod "
    "Left Join Gorusme_Yapanlar On Gorusme_Yapanlar.Sira_No=Gorusmeler.Kayit_no "
    "Where Gorusmeler.Baslamasi_Ger_Tar>=:Bas_Tarih and Gorusmeler.Baslamasi_Ger_Tar<:Son_Tarih "
    "Order By Gorusme_Yapanlar.Gorusme_Yapan, Gorusmeler.Baslamasi_Ger_Saat, Gorusmeler.Kayit_no";

}  // namespace

QString gorusmeHarcamaFisiMesaji(const QString& fisNo) {
  return gsmL("Bu harcama %1 numaralı cari fişe aktarılmış; önce o fişteki satırı siliniz...!").arg(fisNo);
}

Gorusme::Gorusme(Connection& connection)
    : TableGorusme(&connection, QStringLiteral("Select * From Gorusmeler Where Kayit_no=:Kayit_No")),
      QueryGorusme(&connection, QLatin1String(kGsmGunListesi)),
      TableGorusenler(&connection, QStringLiteral("Select * From Gorusme_Yapanlar Where Sira_no=:Kayit_no")),
      TableHarcamalar(&connection, QStringLiteral("Select * From Gorusme_Harc Where Sira_No=:Kayit_No")),
      ADOQueryUrunler(&connection, QStringLiteral("Select * From Gorusme_Urunleri Where Islem_no=:Kayit_no")),
      c_(connection),
      staff_(&connection, QStringLiteral("Select Eleman_Kodu, Eleman_Adi, Eleman_Soyadi From Eleman")) {
  TableGorusme.name = QStringLiteral("TableGorusme");
  QueryGorusme.name = QStringLiteral("QueryGorusme");
  TableGorusenler.name = QStringLiteral("TableGorusenler");
  TableHarcamalar.name = QStringLiteral("TableHarcamalar");
  ADOQueryUrunler.name = QStringLiteral("ADOQueryUrunler");
  TableGorusme.setKeyFields(QStringLiteral("Kayit_no"));
  // Kayit_no has two meanings here: it is each detail row's own key, while the parameter of that
  // name in the detail selects is the meeting's number, matched against Sira_no or Islem_no.
  for (Dataset* d : {&TableGorusenler, &TableHarcamalar, &ADOQueryUrunler}) {
    d->setKeyFields(QStringLiteral("Kayit_no"));
    d->setParamsFrom(&TableGorusme);
  }
  TableGorusenler.addLookupField(QStringLiteral("Ad"), FieldType::String, &staff_, QStringLiteral("Gorusme_Yapan"),
                                 QStringLiteral("Eleman_Kodu"), QStringLiteral("Eleman_Adi"));
  TableGorusenler.addLookupField(QStringLiteral("Soyad"), FieldType::String, &staff_, QStringLiteral("Gorusme_Yapan"),
                                 QStringLiteral("Eleman_Kodu"), QStringLiteral("Eleman_Soyadi"));
  TableGorusenler.beforeOpen = [this](Dataset&) {
    staff_.close();
    staff_.open();
  };
  // A staff member added since the attendees were read gets a name too.
  TableGorusenler.beforePost = [this](Dataset& d) {
    if (!staff_.locate(QStringLiteral("Eleman_Kodu"), textOf(d, QStringLiteral("Gorusme_Yapan")))) {
      staff_.close();
      staff_.open();
    }
  };

  // A new meeting: recorded now, planned for now, by the user.
  TableGorusme.onNewRecord = [](Dataset& d) {
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime bugun = gsmGun(now.date());
    const QDateTime saat = gorusmeSaati(now);
    d.field(QStringLiteral("Alinma_Tarih")).setValue(bugun);
    d.field(QStringLiteral("Alinma_Saat")).setValue(saat);
    d.field(QStringLiteral("Onemlilik")).setValue(QStringLiteral("Normal"));
    d.field(QStringLiteral("Tamamlandi")).setValue(QStringLiteral("False"));
    d.field(QStringLiteral("Sonraki_Rand")).setValue(QStringLiteral("False"));
    d.field(QStringLiteral("Tah_Sure")).setValue(setting(QStringLiteral("Randevu_Gun")));
    d.field(QStringLiteral("Baslamasi_Ger_Tar")).setValue(bugun);
    d.field(QStringLiteral("Bit_Bek_Tar")).setValue(bugun);
    d.field(QStringLiteral("Baslamasi_Ger_Saat")).setValue(saat);
    d.field(QStringLiteral("Bit_Bek_Saat")).setValue(saat);
    // Without a signed-in staff code the taker stays blank. With a code that has no Eleman row,
    // the code is kept and just the two names stay blank.
    const QString kod = Aktif_Personel_Kodu.trimmed();
    if (kod.isEmpty()) return;
    d.field(QStringLiteral("Alan_Kisi")).setValue(kod);
    Dataset eleman(d.connection(),
                   QStringLiteral("Select Eleman_Adi, Eleman_Soyadi From Eleman Where Eleman_Kodu=:Kod"));
    eleman.setParam(QStringLiteral("Kod"), kod);
    eleman.open();
    if (eleman.isEmpty()) return;
    d.field(QStringLiteral("Ran_Alan_Ad")).setValue(eleman.value(QStringLiteral("Eleman_Adi")));
    d.field(QStringLiteral("Ran_Alan_Soyad")).setValue(eleman.value(QStringLiteral("Eleman_Soyadi")));
  };

  // The time order, then the actual times of a meeting not held.
  TableGorusme.beforePost = [](Dataset& d) {
    // Date and time live in separate columns, so both are joined before comparing; comparing times
    // alone would misjudge a meeting that runs past midnight.
    const auto an = [&d](const char* tarih, const char* saat) {
      return gorusmeAni(d.value(QLatin1String(tarih)), d.value(QLatin1String(saat)));
    };
    const QDateTime planlanan = an("Baslamasi_Ger_Tar", "Baslamasi_Ger_Saat");
    const QDateTime beklenen = an("Bit_Bek_Tar", "Bit_Bek_Saat");
    // Equal moments pass, which a new meeting needs because its start and expected end are the
    // same. From 10:00 to 09:30 on one day is refused. A missing date makes the moment invalid and
    // skips the check.
    if (planlanan.isValid() && beklenen.isValid() && beklenen < planlanan)
      throw GorusmeZamanHatasi(gsmL("Bitiş Zamanının Başlangıç Saatinden Önce Olmadığına Dikkat Ediniz...!"),
                               QStringLiteral("Bit_Bek_Tar"));
    const bool tamamlandi = textOf(d, QStringLiteral("Tamamlandi")) == QLatin1String("True");
    if (tamamlandi) {
      const QDateTime bas = an("Bas_Tar", "Bas_Saat");
      const QDateTime bit = an("Bit_Tar", "Bit_Saat");
      if (bas.isValid() && bit.isValid() && bit < bas)
        throw GorusmeZamanHatasi(
            gsmL("Görüşme Sonrası Bitiş Zamanının Başlangıç Saatinden Önce Olmadığına Dikkat Ediniz...!"),
            QStringLiteral("Bit_Tar"));
      // Leaving here keeps the entered actual times of a held meeting; the copy below would
      // overwrite them with the planned ones.
      return;
    }
    d.field(QStringLiteral("Bas_Tar")).setValue(d.value(QStringLiteral("Baslamasi_Ger_Tar")));
    d.field(QStringLiteral("Bit_Tar")).setValue(d.value(QStringLiteral("Bit_Bek_Tar")));
    d.field(QStringLiteral("Bas_Saat")).setValue(d.value(QStringLiteral("Baslamasi_Ger_Saat")));
    d.field(QStringLiteral("Bit_Saat")).setValue(d.value(QStringLiteral("Bit_Bek_Saat")));
  };

  // A moved planned date: the expected end follows when passed, and so
  // does the day list, unless it already stands on a meeting of that day.
  TableGorusme.field(QStringLiteral("Baslamasi_Ger_Tar")).onChange = [this](Field& f) {
    const QDate yeni = f.value().toDateTime().date();
    if (!yeni.isValid()) return;
    if (QueryGorusme.active() && !QueryGorusme.isEmpty() &&
        QueryGorusme.value(QStringLiteral("Baslamasi_Ger_Tar")).toDateTime().date() == yeni)
      return;
    Field& bitis = TableGorusme.field(QStringLiteral("Bit_Bek_Tar"));
    // Only the date part is moved. With an expected end on 3 March and a new start on 5 March, the
    // end becomes 5 March with its old time, so a start at 14:00 and an end at 13:00 is still
    // refused at the save.
    if (bitis.value().toDateTime().date().isValid() && yeni > bitis.value().toDateTime().date())
      bitis.setValue(gsmGun(yeni));
    Gun_Ac(yeni);
  };

  // The day list follows the browsed meeting.
  TableGorusme.afterScroll = [this](Dataset&) { followDay(); };
  TableGorusme.afterOpen = [this](Dataset&) { followDay(); };

  // The delete: refused while a voucher carries an expense; otherwise the
  // attendees, expenses and products go with the meeting.
  TableGorusme.beforeDelete = [this](Dataset& d) {
    const qint64 no = qint64(numberOf(d, QStringLiteral("Kayit_no")));
    // A row without a number has no stored details to check or remove.
    if (no <= 0) return;
    Dataset harcamalar(&c_, QStringLiteral("Select Kayit_No From Gorusme_Harc Where Sira_No=:No"));
    harcamalar.setParam(QStringLiteral("No"), no);
    harcamalar.open();
    // Every expense is checked before the first delete statement, so a refusal leaves attendees,
    // expenses and products as they were. The rows are read through a query of their own, which
    // leaves the cursor of TableHarcamalar alone.
    for (harcamalar.first(); !harcamalar.eof(); harcamalar.next()) {
      const QString fis = harcamaFisi(qint64(numberOf(harcamalar, QStringLiteral("Kayit_No"))));
      if (!fis.isEmpty()) throw UserError(gorusmeHarcamaFisiMesaji(fis), QStringLiteral("Randevu Silme"));
    }
    const SqlParams p{{QStringLiteral("No"), no}};
    c_.exec(QStringLiteral("Delete From Gorusme_Yapanlar Where Sira_No=:No"), p);
    c_.exec(QStringLiteral("Delete From Gorusme_Harc Where Sira_No=:No"), p);
    c_.exec(QStringLiteral("Delete From Gorusme_Urunleri Where Islem_no=:No"), p);
  };
  TableHarcamalar.beforeDelete = [this](Dataset& d) {
    const QString fis = harcamaFisi(qint64(numberOf(d, QStringLiteral("Kayit_No"))));
    if (!fis.isEmpty()) throw UserError(gorusmeHarcamaFisiMesaji(fis), QStringLiteral("Kayıt Sil"));
  };

  // Attendee, expense and product rows point to the meeting.
  TableGorusenler.onNewRecord = [this](Dataset& d) {
    d.field(QStringLiteral("Sira_No")).setValue(kayitNo());
  };
  TableHarcamalar.onNewRecord = [this](Dataset& d) {
    d.field(QStringLiteral("Sira_No")).setValue(kayitNo());
    d.field(QStringLiteral("Tarih")).setValue(gsmGun(QDate::currentDate()));
    d.field(QStringLiteral("Harcama_Dov")).setValue(setting(QStringLiteral("Islem_Kur")));
  };
  ADOQueryUrunler.onNewRecord = [this](Dataset& d) {
    d.field(QStringLiteral("Islem_no")).setValue(kayitNo());
  };
  // The number is set again at the save, so the product row carries the key the meeting has at
  // that moment and not the one it had when the row was begun.
  ADOQueryUrunler.beforePost = [this](Dataset& d) {
    d.field(QStringLiteral("Islem_no")).setValue(kayitNo());
  };
}

Gorusme::~Gorusme() = default;

// Picks the lowest Kayit_no among today's meetings, which need not be the earliest hour. On a day
// without meetings followDay has nothing to follow, so the last line opens today's list itself,
// unless a list is already open.
void Gorusme::Ac() {
  TableGorusme.close();
  TableGorusme.setSql(
      QStringLiteral("Select * From Gorusmeler Where Baslamasi_Ger_Tar>=:Bas_Tarih and Baslamasi_Ger_Tar<:Son_Tarih "
                     "Order By Kayit_no Limit 1"));
  const QDate bugun = QDate::currentDate();
  TableGorusme.setParam(QStringLiteral("Bas_Tarih"), gsmGun(bugun));
  TableGorusme.setParam(QStringLiteral("Son_Tarih"), gsmGun(bugun.addDays(1)));
  TableGorusme.open();
  openDetails();
  if (!QueryGorusme.active()) Gun_Ac(bugun);
}

void Gorusme::openDetails() {
  for (Dataset* d : {&TableGorusenler, &TableHarcamalar, &ADOQueryUrunler})
    if (!d->active()) d->open();
}

// Does nothing while the meeting is being edited, so pending changes are not dropped. The SQL is
// set each time because Ac replaces it with the query for today.
void Gorusme::Kayit_Ac(qint64 no) {
  if (TableGorusme.editing()) return;
  TableGorusme.close();
  TableGorusme.setSql(QStringLiteral("Select * From Gorusmeler Where Kayit_no=:Kayit_No"));
  TableGorusme.setParam(QStringLiteral("Kayit_No"), no);
  TableGorusme.open();
  openDetails();
}

qint64 Gorusme::kayitNo() const {
  if (!TableGorusme.active() || TableGorusme.isEmpty()) return 0;
  return TableGorusme.value(QStringLiteral("Kayit_no")).toLongLong();
}

QDate Gorusme::planlananGun() const {
  if (!TableGorusme.active() || TableGorusme.isEmpty()) return {};
  return TableGorusme.value(QStringLiteral("Baslamasi_Ger_Tar")).toDateTime().date();
}

// Reads the list again even for the day it already shows, which Sil relies on. gun_ is set before
// the open; followDay also asks whether the list is active, so a failed open does not count as
// shown.
void Gorusme::Gun_Ac(const QDate& gun) {
  if (!gun.isValid()) return;
  QueryGorusme.close();
  QueryGorusme.setParam(QStringLiteral("Bas_Tarih"), gsmGun(gun));
  QueryGorusme.setParam(QStringLiteral("Son_Tarih"), gsmGun(gun.addDays(1)));
  gun_ = gun;
  QueryGorusme.open();
}

// Stays out of the way during an edit, when the change event of the planned date moves the list.
// Comparing with gun_ avoids a new read for each scroll between meetings of the same day.
void Gorusme::followDay() {
  if (TableGorusme.editing() || TableGorusme.isEmpty()) return;
  const QDate gun = planlananGun();
  if (!gun.isValid() || (QueryGorusme.active() && gun == gun_)) return;
  Gun_Ac(gun);
}

void Gorusme::Sil() {
  if (!TableGorusme.active() || TableGorusme.isEmpty() || TableGorusme.editing()) return;
  TableGorusme.deleteRecord();
  // Read after the delete, so this is the day of the meeting now current. If none is left, the
  // list's own day is used, then today. Calling Gun_Ac directly is needed because followDay skips
  // an unchanged day and the deleted meeting would stay listed.
  const QDate gun = planlananGun();
  Gun_Ac(gun.isValid() ? gun : (gun_.isValid() ? gun_ : QDate::currentDate()));
}

// Gid_Kal is compared as trimmed text, so expense 42 matches a stored " 42 ". The source kind is
// part of the condition because lines of another kind may hold the same number. A line with a null
// Makbuz_No gives an empty result, which the delete rules read as no voucher.
QString Gorusme::harcamaFisi(qint64 harcamaNo) {
  if (harcamaNo <= 0) return {};
  const QVariant fis = c_.scalar(
      QStringLiteral("Select Makbuz_No From Taksilat_Alt Where Gid_Islem_Tur=:Tur and Trim(Gid_Kal)=:No"),
      {{QStringLiteral("Tur"), gsmHarcamaKaynagi()}, {QStringLiteral("No"), QString::number(harcamaNo)}});
  if (!fis.isValid() || fis.isNull()) return {};
  return QString::number(fis.toLongLong());
}

// The date comes from the first value and the time of day from the second, whose own date is
// ignored: 5 March 00:00 with 30 December 1899 14:30 gives 5 March 14:30. A missing time counts as
// midnight, a missing date gives an invalid moment.
QDateTime gorusmeAni(const QVariant& tarih, const QVariant& saat) {
  const QDate d = tarih.toDateTime().date();
  if (!d.isValid()) return {};
  const QTime t = saat.toDateTime().time();
  return QDateTime(d, t.isValid() ? t : QTime(0, 0));
}

QDate gorusmeTarihi(const QDateTime& an) { return an.date(); }

// The fixed date makes values of the time column sort and compare by time of day alone.
QDateTime gorusmeSaati(const QDateTime& an) { return QDateTime(QDate(1899, 12, 30), an.time()); }

// The search begins with owner itself. Gorusme_Penceresi is no QWidget, so the dynamic cast
// crosses to the other base of a window class that derives from both.
Gorusme* gorusmeOf(QWidget* owner) {
  for (QWidget* w = owner; w; w = w->parentWidget())
    if (auto* p = dynamic_cast<Gorusme_Penceresi*>(w)) return &p->gorusme();
  return nullptr;
}

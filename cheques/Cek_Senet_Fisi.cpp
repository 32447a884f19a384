#include "cheques/Cek_Senet_Fisi.h"

#include <QDate>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <optional>
#include <utility>
#include <vector>

#include "data/Balmo_Language.h"
#include "data/Cek_Senet.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Portfoy_Gecis.h"
#include "data/QueryLists.h"
#include "platform/Database.h"

namespace {

QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// The link text of a new slip or line: unique within the run.
QString linkText() { return QString::number(DataModule1->Benzersiz_Sayi(), 'f', 10); }

const QString& kYeni() {
  static const QString t = QStringLiteral("Yeni");
  return t;
}
const QString& kDegis() {
  static const QString t = QStringLiteral("Degis");
  return t;
}

const QString& kBaglantiBasligi() {
  static const QString t = QStringLiteral("Bağlantı Fişi");
  return t;
}

[[noreturn]] void refuseLinked() {
  throw UserError(QStringLiteral("Bu Kayıt Bir Bağlantı Fişidir Buradan Değişiklik Yapamazsınız...!"),
                  kBaglantiBasligi());
}

[[noreturn]] void refuseUsedLine() {
  throw UserError(QStringLiteral("İşlem Yapmak İstediğiniz Kayıt Kullanılmıştır...!") + QStringLiteral("\r\n") +
                      QStringLiteral("Bu Yüzden İşlem Yapamazsınız...!"),
                  QStringLiteral("Kullanılan Kayıt"));
}

[[noreturn]] void refuseUsedSlip() {
  throw UserError(QStringLiteral("İşlem Yapmak İstediğiniz Kayıtta Kullanılan Kayıta Rastlanmıştır...!") +
                      QStringLiteral("\r\n") + QStringLiteral("Bu Yüzden İşlem Yapamazsınız...!"),
                  QStringLiteral("Kullanılan Kayıt"));
}

[[noreturn]] void refuseMissingRate() {
  throw UserError(QStringLiteral("Belirtilen Para Birimine Ait Bir Kur Bulunamadı...!"),
                  QStringLiteral("Kur Giriş Hatası"));
}

// The columns the rules and the window name keep the model's spelling on
// every engine (PostgreSQL gives a "Select *" in lower case).
void declare(Dataset& d, std::initializer_list<const char*> names) {
  for (const char* n : names) d.field(QLatin1String(n));
}

// A rate row of the currency among the rows read, without moving.
std::optional<double> rateIn(Dataset& rates, const QString& doviz) {
  if (!rates.active()) return std::nullopt;
  Field* kisaltma = rates.findField(QStringLiteral("Kisaltma"));
  Field* kur = rates.findField(QStringLiteral("Kur"));
  if (!kisaltma || !kur) return std::nullopt;
  for (int i = 0; i < rates.recordCount(); ++i)
    if (rates.valueAt(i, kisaltma->index()).toString() == doviz) return rates.valueAt(i, kur->index()).toDouble();
  return std::nullopt;
}

}  // namespace

// The model's own state and rules; a member of the model, so it reaches
// its datasets and form state.
struct Cek_Senet_Fisi::State {
  State(Cek_Senet_Fisi& f, Connection& c, Cek_Senet_Fis_Turu t)
      : f(f),
        c(c),
        tur(std::move(t)),
        seti(f.TableCek_Senet, f.TableCek_Senet_Alt, f.TableCek_Senet_Doviz, f.ADOQueryPortfoy) {}

  Cek_Senet_Fisi& f;
  Connection& c;
  Cek_Senet_Fis_Turu tur;
  Cek_Senet_Seti seti;
  // Held while the header's after-save runs: the totals' save inside it
  // runs no after-save of its own.
  bool headerAfterSave = false;
  // Held while the model itself puts the header or a rate row into edit
  // (totals, rates): the protections of the user's edits stand aside.
  bool byCode = false;
  // Counts the re-posts of all lines, so a caller can tell whether a save
  // already made one.
  int reposts = 0;

  Dataset& header() { return f.TableCek_Senet; }
  Dataset& lines() { return f.TableCek_Senet_Alt; }
  Dataset& rates() { return f.TableCek_Senet_Doviz; }

  qint64 slipNo() {
    Dataset& h = header();
    if (!h.active() || h.isEmpty() || h.state() == DatasetState::Insert) return 0;
    return valueOf(h, QStringLiteral("Kayit_no")).toLongLong();
  }
  QString kind() {
    const QString k =
        header().active() && !header().isEmpty() ? textOf(header(), QStringLiteral("Islem_Turu")) : QString();
    return k.isEmpty() ? tur.Islem_Turu : k;
  }
  bool linkedSlip() {
    Dataset& h = header();
    return h.active() && !h.isEmpty() && numberOf(h, QStringLiteral("Fatura_Islem_No")) > 0;
  }
  bool linkedLine() {
    Dataset& l = lines();
    return l.active() && !l.isEmpty() && numberOf(l, QStringLiteral("Kapali_Fat_Islem")) > 0;
  }
  QString accountText() const {
    return tur.Evrak_Kelimesi == Tur_Senet
               ? QStringLiteral("Bağlantı Fişli Senet Hesaplarında Değişim Buradan Yapılamaz...!")
               : QStringLiteral("Bağlantı Fişli Çek Hesaplarında Değişim Buradan Yapılamaz...!");
  }
  [[noreturn]] void refuseLinkedAccount() { throw UserError(accountText(), kBaglantiBasligi()); }

  // The card's Kayit_No as the table holds it; nothing when the card is
  // not on file.
  std::optional<double> cardMovement(const QString& portfoy) {
    if (portfoy.isEmpty()) return std::nullopt;
    const QVariant v = c.scalar(QStringLiteral("Select COALESCE(Kayit_No, 0) From Portfoy Where Portfoy=:Portfoy"),
                                {{QStringLiteral("Portfoy"), portfoy}});
    if (!v.isValid()) return std::nullopt;
    return v.toDouble();
  }
  // A settlement slip never counts a line as used: its lines may be
  // changed after their card moved on, and the card is then left alone.
  bool usedLine() {
    if (tur.Kapanis) return false;
    Dataset& l = lines();
    if (!l.active() || l.isEmpty() || l.state() == DatasetState::Insert) return false;
    const double kayitNo = numberOf(l, QStringLiteral("Kayit_No"));
    if (kayitNo <= 0) return false;
    // The line as saved: an edit in progress may have typed another card.
    const QVariant saved =
        l.editing() ? oldValueOf(l, QStringLiteral("PortFoy")) : valueOf(l, QStringLiteral("PortFoy"));
    const std::optional<double> last = cardMovement(saved.toString());
    return last && *last != kayitNo;
  }
  bool noUsedLine() {
    if (tur.Kapanis) return true;
    const qint64 key = slipNo();
    if (key <= 0) return true;
    return c.scalar(QStringLiteral("Select Count(*) From Cek_Senet_Alt a Join Portfoy p On p.Portfoy = a.PortFoy "
                                   "Where a.Islem_No=:Islem_No and COALESCE(p.Kayit_No, 0) <> a.Kayit_No"),
                    {{QStringLiteral("Islem_No"), key}})
               .toLongLong() == 0;
  }
  bool dateEditable() {
    Dataset& h = header();
    if (!h.active() || h.isEmpty() || h.state() == DatasetState::Insert) return true;
    return noUsedLine();
  }
  // The slip date is read-only while the slip holds a used line.
  void lockDate() {
    Dataset& h = header();
    if (!h.active()) return;
    h.field(QStringLiteral("Tarih")).readOnly = !dateEditable();
  }

  // The rate a header currency takes: the slip's own rate row, else the
  // company's rate (Para); the local currency is 1 without either.
  std::optional<double> headerRate(const QString& doviz) {
    if (slipNo() > 0)
      if (const std::optional<double> r = rateIn(rates(), doviz)) return r;
    const QVariant kur = c.scalar(QStringLiteral("Select Kur From Para Where Kisaltma=:Kisaltma"),
                                  {{QStringLiteral("Kisaltma"), doviz}});
    if (kur.isValid() && !kur.isNull()) return kur.toDouble();
    if (doviz == Yerel_Para_Kodu) return 1.0;
    return std::nullopt;
  }

  void removeOpenItemLinks(qint64 key) {
    Cek_Senet_Baglantilari_Sil(c, key, kind());
  }

  // A changed slip: the rate row of its currency takes the header's rate;
  // a currency without a row gets one when Para has it.
  void slipRateInStep() {
    Dataset& h = header();
    Dataset& r = rates();
    const QString doviz = textOf(h, QStringLiteral("Doviz"));
    const double kur = numberOf(h, QStringLiteral("Kur"));
    if (doviz.isEmpty()) return;
    if (!r.active()) r.open();
    QScopedValueRollback<bool> code(byCode, true);
    if (const std::optional<double> row = rateIn(r, doviz)) {
      if (*row == kur) return;
      r.locate(QStringLiteral("Kisaltma"), doviz);
      EditScope e(r);
      r.field(QStringLiteral("Kur")).setValue(kur);
      e.post();
      return;
    }
    QSqlQuery& q = c.run(QStringLiteral("Select Kisaltma, Parabirimi From Para Where Kisaltma=:Kisaltma"),
                         {{QStringLiteral("Kisaltma"), doviz}});
    std::optional<std::pair<QString, QString>> para;
    if (q.next()) para = std::pair{q.value(0).toString(), q.value(1).toString()};
    c.release(q);
    if (!para) return;
    EditScope e(r, EditScope::Append);
    r.field(QStringLiteral("Cek_Senet_No")).setValue(slipNo());
    r.field(QStringLiteral("Kisaltma")).setValue(para->first);
    r.field(QStringLiteral("Doviz")).setValue(para->second);
    r.field(QStringLiteral("Kur")).setValue(kur);
    e.post();
  }

  // After a header save, inside its transaction.
  void afterSave() {
    Dataset& h = header();
    const qint64 key = valueOf(h, QStringLiteral("Kayit_no")).toLongLong();
    if (key <= 0) return;
    if (f.Fis_Durumu == kYeni())
      f.Kurlari_Hazirla();
    else if (f.Fis_Durumu == kDegis())
      slipRateInStep();
    const QString doviz = textOf(h, QStringLiteral("Doviz"));
    const QString carKod = textOf(h, QStringLiteral("Car_Kod"));
    const double kur = numberOf(h, QStringLiteral("Kur"));
    const QDateTime tarih = h.field(QStringLiteral("Tarih")).asDateTime();
    const bool dovizDegisti = !f.Eski_Doviz.isEmpty() && f.Eski_Doviz != doviz;
    const bool cariDegisti = !f.Eski_Car_Kod.isEmpty() && f.Eski_Car_Kod != carKod;
    const bool kurDegisti = f.Eski_Kur != 0 && f.Eski_Kur != kur;
    const bool tarihDegisti = tarih != f.Eski_Tarih;
    if (dovizDegisti || cariDegisti) removeOpenItemLinks(key);
    // The Eski_ values stay until the next edit takes them again: a save
    // refused here stays in edit and, made again, posts the lines again.
    // A new currency changes every line's amount in the slip's currency as
    // much as a new rate does.
    if (kurDegisti || tarihDegisti || cariDegisti || dovizDegisti) f.Satirlari_Yeniden_Hesapla();
  }

  // The card amount and currency of the current line: looked up among the
  // slip's cards, else from the shared card dataset when it stands on the
  // card, else read from the table.
  bool cardAmount(double& tutar, QString& doviz) {
    Dataset& l = lines();
    const QString portfoy = textOf(l, QStringLiteral("PortFoy"));
    if (portfoy.isEmpty()) return false;
    Field* t = l.findField(QStringLiteral("Tutar"));
    Field* d = l.findField(QStringLiteral("Doviz"));
    if (t && d && !t->isNull() && !d->isNull()) {
      tutar = t->asFloat();
      doviz = d->asString();
      return true;
    }
    Dataset& card = DataModule2->ADOQueryPortfoy;
    if (card.active() && !card.isEmpty() && !card.editing() && textOf(card, QStringLiteral("Portfoy")) == portfoy) {
      tutar = numberOf(card, QStringLiteral("Tutar"));
      doviz = textOf(card, QStringLiteral("Doviz"));
      return true;
    }
    QSqlQuery& q = c.run(QStringLiteral("Select Tutar, Doviz From Portfoy Where Portfoy=:Portfoy"),
                         {{QStringLiteral("Portfoy"), portfoy}});
    const bool found = q.next();
    if (found) {
      tutar = q.value(0).toDouble();
      doviz = q.value(1).toString();
    }
    c.release(q);
    return found;
  }

  // The account the card's last movement debited becomes the one this
  // line credits, unless the line has its own already.
  void karsiKodGetir(double kartSatiri) {
    Dataset& l = lines();
    if (kartSatiri <= 0 || !textOf(l, QStringLiteral("Krs_Muhs_Kodu")).isEmpty()) return;
    const QString kod = c.scalar(QStringLiteral("Select Muhasebe_Kodu From Cek_Senet_Alt Where Kayit_No=:Kayit_No"),
                                 {{QStringLiteral("Kayit_No"), static_cast<qint64>(kartSatiri)}})
                            .toString();
    if (!kod.isEmpty()) l.field(QStringLiteral("Krs_Muhs_Kodu")).setValue(kod);
  }

  void wireHeader();
  void wireLines();
  void wireRates();
};

// ---------------------------------------------------------------------------
// Datasets

Cek_Senet_Fisi::Cek_Senet_Fisi(Connection& connection, Cek_Senet_Fis_Turu tur)
    : TableCek_Senet(&connection,
                     QStringLiteral("Select * From Cek_Senet Where Islem_Turu=:Islem_Turu Order By Kayit_no")),
      TableCek_Senet_Alt(&connection, QStringLiteral("Select * From Cek_Senet_Alt Where Islem_No=:Kayit_No Order By "
                                                     "Portfoy, Kayit_No")),
      TableCek_Senet_Doviz(
          &connection, QStringLiteral("Select * From Cek_Senet_Doviz Where Cek_Senet_no=:Kayit_no Order By Kayit_No")),
      ADOQueryPortfoy(&connection, QStringLiteral("Select * From Portfoy Where Portfoy In (Select Portfoy From "
                                                  "Cek_Senet_Alt Where Islem_no=:Kayit_no)")),
      s_(std::make_unique<State>(*this, connection, std::move(tur))) {
  TableCek_Senet.name = QStringLiteral("TableCek_Senet");
  TableCek_Senet_Alt.name = QStringLiteral("TableCek_Senet_Alt");
  TableCek_Senet_Doviz.name = QStringLiteral("TableCek_Senet_Doviz");
  ADOQueryPortfoy.name = QStringLiteral("ADOQueryPortfoy");
  // The kind is bound to the statement itself: the window lists its own
  // kind's slips whether or not the kind table has the kind's row.
  TableCek_Senet.setParam(QStringLiteral("Islem_Turu"), s_->tur.Islem_Turu);
  TableCek_Senet.setUpdateTable(QStringLiteral("Cek_Senet"));
  TableCek_Senet_Alt.setUpdateTable(QStringLiteral("Cek_Senet_Alt"));
  TableCek_Senet_Doviz.setUpdateTable(QStringLiteral("Cek_Senet_Doviz"));
  ADOQueryPortfoy.setUpdateTable(QStringLiteral("Portfoy"));
  ADOQueryPortfoy.setKeyFields(QStringLiteral("Portfoy"));

  // The lines, rate rows and cards follow the slip by its number. The
  // header's saves (its totals) leave them as they are; code that writes
  // them reads them again itself.
  for (Dataset* d : {&ADOQueryPortfoy, &TableCek_Senet_Alt, &TableCek_Senet_Doviz}) {
    d->setParamsFrom(&TableCek_Senet);
    d->keepOnMasterSave = true;
  }

  declare(TableCek_Senet,
          {"Kayit_no", "Islem_Turu", "Tarih", "Vade_Tarihi", "Musteri_No", "Car_Kod", "Ad", "Soyad", "Tel", "Doviz",
           "Kur", "Cari_Kod", "Toplam_Tutar", "Bordro_Yasi", "Aciklama", "Kod", "Fatura_Islem_No"});
  declare(TableCek_Senet_Alt,
          {"Kayit_No", "Islem_No", "PortFoy", "Islem_Turu", "Aciklama", "Cari_Kod", "Cek_Senet_Numara", "Sira_No",
           "TLTutar", "Donusen_Tutar", "CekSenet", "Car_Kod", "Tarih", "Hesap_No", "Ozel_Kod", "Kapali_Fat_Islem"});
  declare(TableCek_Senet_Doviz, {"Kayit_No", "Cek_Senet_No", "Kisaltma", "Doviz", "Kur"});
  declare(ADOQueryPortfoy, {"Portfoy", "Tutar", "Doviz", "Vade", "Kayit_No", "Tur", "Evrak_Turu", "Evrak_Sahibi"});

  s_->seti.Cari_Yaz = s_->tur.Cari_Yaz;
  s_->seti.Yer = s_->tur.Yer;
  s_->seti.Toplam_Yaz = s_->tur.Toplam_Yaz;
  s_->seti.Satir_Silinecek = s_->tur.Satir_Silinecek;
  wireCekSenetSeti(s_->seti);
  s_->wireHeader();
  s_->wireLines();
  s_->wireRates();
}

Cek_Senet_Fisi::~Cek_Senet_Fisi() {
  // Details first: each listens to the header.
  ADOQueryPortfoy.close();
  TableCek_Senet_Doviz.close();
  TableCek_Senet_Alt.close();
  TableCek_Senet.close();
}

const Cek_Senet_Fis_Turu& Cek_Senet_Fisi::tur() const { return s_->tur; }

Cek_Senet_Seti& Cek_Senet_Fisi::seti() { return s_->seti; }

void Cek_Senet_Fisi::State::wireHeader() {
  Dataset& h = header();
  // A new slip's date is always editable.
  auto baseBeforeInsert = h.beforeInsert;
  h.beforeInsert = [this, baseBeforeInsert](Dataset& d) {
    if (baseBeforeInsert) baseBeforeInsert(d);
    d.field(QStringLiteral("Tarih")).readOnly = false;
  };
  auto baseNewRecord = h.onNewRecord;
  h.onNewRecord = [this, baseNewRecord](Dataset& d) {
    if (baseNewRecord) baseNewRecord(d);
    f.Fis_Durumu = kYeni();
    d.field(QStringLiteral("Tarih")).setValue(today());
    d.field(QStringLiteral("Islem_Turu")).setValue(tur.Islem_Turu);
    d.field(QStringLiteral("Vade_Tarihi")).setValue(today());
    d.field(QStringLiteral("Cari_Kod")).setValue(linkText());
    f.Eski_Kur = 0;
    f.Eski_Tarih = today();
    f.Eski_Doviz.clear();
    f.Eski_Car_Kod.clear();
  };
  auto baseAfterInsert = h.afterInsert;
  h.afterInsert = [this, baseAfterInsert](Dataset& d) {
    if (baseAfterInsert) baseAfterInsert(d);
    // The company's document currency, whatever currency an account keeps.
    d.field(QStringLiteral("Doviz")).setValue(setting(QStringLiteral("Islem_Kur")));
    if (tur.Baslik_Varsayilan) tur.Baslik_Varsayilan(d);
  };
  // A new currency brings its rate.
  h.field(QStringLiteral("Doviz")).onChange = [this](Field& fd) {
    const QString doviz = fd.asString();
    if (doviz.isEmpty()) return;
    if (const std::optional<double> kur = headerRate(doviz)) fd.dataset().field(QStringLiteral("Kur")).setValue(*kur);
  };
  auto baseBeforeEdit = h.beforeEdit;
  h.beforeEdit = [this, baseBeforeEdit](Dataset& d) {
    if (!byCode && !headerAfterSave && linkedSlip()) refuseLinkedAccount();
    if (baseBeforeEdit) baseBeforeEdit(d);
    lockDate();
    f.Fis_Durumu = kDegis();
    f.Eski_Kur = numberOf(d, QStringLiteral("Kur"));
    f.Eski_Tarih = d.field(QStringLiteral("Tarih")).asDateTime();
    f.Eski_Car_Kod = textOf(d, QStringLiteral("Car_Kod"));
    f.Eski_Doviz = textOf(d, QStringLiteral("Doviz"));
  };
  auto baseBeforePost = h.beforePost;
  h.beforePost = [this, baseBeforePost](Dataset& d) {
    if (!tur.Kapanis && textOf(d, QStringLiteral("Car_Kod")).trimmed().isEmpty())
      throw UserError(kHesapSeciniz, tur.Giris_Basligi);
    d.field(QStringLiteral("Islem_Turu")).setValue(tur.Islem_Turu);
    if (baseBeforePost) baseBeforePost(d);
    if (tur.Baslik_Kaydedilecek) tur.Baslik_Kaydedilecek(d);
  };
  auto baseAfterPost = h.afterPost;
  h.afterPost = [this, baseAfterPost](Dataset& d) {
    if (baseAfterPost) baseAfterPost(d);
    if (headerAfterSave) return;
    QScopedValueRollback<bool> running(headerAfterSave, true);
    afterSave();
  };
  auto baseAfterScroll = h.afterScroll;
  h.afterScroll = [this, baseAfterScroll](Dataset& d) {
    if (baseAfterScroll) baseAfterScroll(d);
    if (!d.editing()) lockDate();
  };
  auto baseAfterOpen = h.afterOpen;
  h.afterOpen = [this, baseAfterOpen](Dataset& d) {
    if (baseAfterOpen) baseAfterOpen(d);
    lockDate();
  };
  auto baseBeforeDelete = h.beforeDelete;
  h.beforeDelete = [this, baseBeforeDelete](Dataset& d) {
    if (linkedSlip()) refuseLinked();
    if (!noUsedLine()) refuseUsedSlip();
    QScopedValueRollback<bool> bulk(seti.Toplu_Islem, true);
    if (baseBeforeDelete) baseBeforeDelete(d);
  };
}

void Cek_Senet_Fisi::State::wireLines() {
  Dataset& l = lines();
  auto baseBeforeInsert = l.beforeInsert;
  l.beforeInsert = [this, baseBeforeInsert](Dataset& d) {
    // A line waits for its slip: a header being entered is saved first.
    if (header().editing()) header().post();
    if (linkedSlip()) refuseLinked();
    if (slipNo() <= 0) {
      // A line without a saved slip would post under slip number 0.
      if (tur.Kapanis)
        throw UserError(QStringLiteral("Önce Yeni (F8) ile bir fiş açınız...!"), tur.Giris_Basligi);
      throw UserError(QStringLiteral("Cari Kod Belirlemeden İşlem Yapamazsınız...!"), QStringLiteral("Cari Kod"));
    }
    if (baseBeforeInsert) baseBeforeInsert(d);
  };
  auto baseNewRecord = l.onNewRecord;
  l.onNewRecord = [this, baseNewRecord](Dataset& d) {
    if (baseNewRecord) baseNewRecord(d);
    Dataset& h = header();
    d.field(QStringLiteral("Islem_No")).setValue(valueOf(h, QStringLiteral("Kayit_no")));
    if (textOf(d, QStringLiteral("Cari_Kod")).isEmpty()) d.field(QStringLiteral("Cari_Kod")).setValue(linkText());
    seti.Eski_Portfoy.clear();
    seti.Eski_Muhasebe_Kodu.clear();
    seti.Eski_Krs_Muhs_Kodu.clear();
    if (!tur.Kapanis)
      setIfPresent(d, tur.Alis ? QStringLiteral("Krs_Muhs_Kodu") : QStringLiteral("Muhasebe_Kodu"),
                   valueOf(h, QStringLiteral("Muhasebe_Kodu")));
    if (tur.Satir_Varsayilan) tur.Satir_Varsayilan(d, h);
  };
  auto baseBeforeEdit = l.beforeEdit;
  l.beforeEdit = [this, baseBeforeEdit](Dataset& d) {
    if (f.Kart_Acik.isEmpty() && !f.Yeniden_Hesaplaniyor && usedLine()) refuseUsedLine();
    if ((!tur.Satir_Baglantisi_Yalniz && linkedSlip()) || linkedLine()) refuseLinked();
    if (baseBeforeEdit) baseBeforeEdit(d);
  };
  auto baseBeforePost = l.beforePost;
  l.beforePost = [this, baseBeforePost](Dataset& d) {
    // A slip that moves documents to or from an account moves them to no
    // one until its account is chosen.
    if (!tur.Kapanis && textOf(header(), QStringLiteral("Car_Kod")).trimmed().isEmpty())
      throw UserError(kHesapSeciniz, tur.Giris_Basligi);
    if (textOf(d, QStringLiteral("PortFoy")).isEmpty())
      throw UserError(QStringLiteral("Girilen Kaydı Lütfen Kontrol Ediniz...!"),
                      tur.Portfoy_Basligi.isEmpty() ? tur.Giris_Basligi : tur.Portfoy_Basligi);
    if (numberOf(d, QStringLiteral("TLTutar")) <= 0)
      throw UserError(QStringLiteral("Girilen Kaydı Lütfen Kontrol Ediniz...!"), tur.Giris_Basligi);
    Dataset& h = header();
    // A settlement line keeps its card's kind word and debtor.
    if (!tur.Kapanis) {
      d.field(QStringLiteral("CekSenet")).setValue(tur.Evrak_Kelimesi);
      d.field(QStringLiteral("Car_Kod")).setValue(valueOf(h, QStringLiteral("Car_Kod")));
    }
    d.field(QStringLiteral("Tarih")).setValue(valueOf(h, QStringLiteral("Tarih")));
    d.field(QStringLiteral("Islem_No")).setValue(valueOf(h, QStringLiteral("Kayit_no")));
    if (baseBeforePost) baseBeforePost(d);
    if (tur.Satir_Kaydedilecek) tur.Satir_Kaydedilecek(d, h);
  };
  auto baseAfterPost = l.afterPost;
  l.afterPost = [this, baseAfterPost](Dataset& d) {
    {
      // The slip's totals follow the saved line, also on a slip made from
      // an invoice whose line may be edited here (the note give slip).
      QScopedValueRollback<bool> code(byCode, true);
      if (baseAfterPost) baseAfterPost(d);
    }
    if (!header().editing()) lockDate();
  };
  auto baseBeforeDelete = l.beforeDelete;
  l.beforeDelete = [this, baseBeforeDelete](Dataset& d) {
    // A slip's delete has checked its lines already.
    if (!seti.Siliniyor) {
      if (usedLine()) refuseUsedLine();
      if (linkedSlip() || linkedLine()) refuseLinked();
    }
    if (baseBeforeDelete) baseBeforeDelete(d);
  };
  auto baseAfterDelete = l.afterDelete;
  l.afterDelete = [this, baseAfterDelete](Dataset& d) {
    if (baseAfterDelete) baseAfterDelete(d);
    if (!seti.Siliniyor && !header().editing()) lockDate();
  };
}

void Cek_Senet_Fisi::State::wireRates() {
  Dataset& r = rates();
  // A slip made from an invoice keeps the invoice's rates.
  const auto refuse = [this] {
    if (!byCode && linkedSlip())
      throw UserError(QStringLiteral("Bağlantı Fişli Kurlarda Değişim Buradan Yapılamaz...!"),
                      QStringLiteral("Değişen Kurlar"));
  };
  auto baseBeforeEdit = r.beforeEdit;
  r.beforeEdit = [refuse, baseBeforeEdit](Dataset& d) {
    refuse();
    if (baseBeforeEdit) baseBeforeEdit(d);
  };
  auto baseBeforeInsert = r.beforeInsert;
  r.beforeInsert = [refuse, baseBeforeInsert](Dataset& d) {
    refuse();
    if (baseBeforeInsert) baseBeforeInsert(d);
  };
  auto baseBeforeDelete = r.beforeDelete;
  r.beforeDelete = [refuse, baseBeforeDelete](Dataset& d) {
    refuse();
    if (baseBeforeDelete) baseBeforeDelete(d);
  };
  auto baseNewRecord = r.onNewRecord;
  r.onNewRecord = [this, baseNewRecord](Dataset& d) {
    if (baseNewRecord) baseNewRecord(d);
    d.field(QStringLiteral("Cek_Senet_No")).setValue(valueOf(header(), QStringLiteral("Kayit_no")));
  };
}

// ---------------------------------------------------------------------------
// Opening and state

void Cek_Senet_Fisi::Ac() {
  Dataset& h = TableCek_Senet;
  if (!h.active()) h.open();
  // The cards before the lines: the lines look their columns up in them.
  for (Dataset* d : {&ADOQueryPortfoy, &TableCek_Senet_Alt, &TableCek_Senet_Doviz})
    if (!d->active()) d->open();
  h.last();
}

bool Cek_Senet_Fisi::Evrak_Ac(qint64 kayitNo, qint64 satirNo) {
  Kaydet();
  if (TableCek_Senet.editing() || TableCek_Senet_Alt.editing()) abortOperation();
  Dataset& h = TableCek_Senet;
  if (!h.active()) Ac();
  if (!h.locate(QStringLiteral("Kayit_no"), kayitNo)) {
    // A slip saved since the list was read (another window, another
    // workstation).
    const QVariant shown = h.isEmpty() ? QVariant() : valueOf(h, QStringLiteral("Kayit_no"));
    h.requery();
    if (!h.locate(QStringLiteral("Kayit_no"), kayitNo)) {
      // Not one of the kind's slips: the slip shown stays.
      if (!shown.isNull()) h.locate(QStringLiteral("Kayit_no"), shown);
      return false;
    }
  }
  if (satirNo > 0) TableCek_Senet_Alt.locate(QStringLiteral("Kayit_No"), satirNo);
  return true;
}

qint64 Cek_Senet_Fisi::kayitNo() const { return s_->slipNo(); }

bool Cek_Senet_Fisi::Bagli_Fis() const { return s_->linkedSlip(); }

bool Cek_Senet_Fisi::Bagli_Satir() const { return s_->linkedLine(); }

bool Cek_Senet_Fisi::Kullanilan_Satir() const { return s_->usedLine(); }

bool Cek_Senet_Fisi::Satirlar_Son_Hareket_Mi() { return s_->noUsedLine(); }

bool Cek_Senet_Fisi::Tarih_Duzenlenebilir() const { return s_->dateEditable(); }

// ---------------------------------------------------------------------------
// Header commands

void Cek_Senet_Fisi::Yeni() {
  Kaydet();
  if (TableCek_Senet.editing() || TableCek_Senet_Alt.editing()) abortOperation();
  if (!TableCek_Senet.active()) Ac();
  Eski_Kur = 0;
  TableCek_Senet.append();
}

void Cek_Senet_Fisi::Hesap_Aktar(const Hesap& hesap) {
  Dataset& h = TableCek_Senet;
  if (s_->linkedSlip()) s_->refuseLinkedAccount();
  if (!h.active()) Ac();
  if (!h.editing()) h.edit();
  h.field(QStringLiteral("Musteri_No")).setValue(hesap.Musteri_No);
  h.field(QStringLiteral("Car_Kod")).setValue(hesap.Cari_Kod);
  h.field(QStringLiteral("Ad")).setValue(hesap.Ad);
  h.field(QStringLiteral("Soyad")).setValue(hesap.Soyad);
  h.field(QStringLiteral("Tel")).setValue(hesap.Tel);
  setIfPresent(h, QStringLiteral("Muhasebe_Kodu"), hesap.Muhasebe_Kodu);
  if (!hesap.Doviz.isEmpty()) h.field(QStringLiteral("Doviz")).setValue(hesap.Doviz);
}

void Cek_Senet_Fisi::Kaydet() {
  if (TableCek_Senet.editing()) TableCek_Senet.post();
  if (TableCek_Senet.editing()) return;
  if (TableCek_Senet_Alt.editing()) TableCek_Senet_Alt.post();
}

void Cek_Senet_Fisi::Iptal() {
  TableCek_Senet_Alt.cancel();
  TableCek_Senet.cancel();
}

void Cek_Senet_Fisi::Fis_Sil() {
  Dataset& h = TableCek_Senet;
  Dataset& l = TableCek_Senet_Alt;
  if (!h.active()) return;
  if (h.state() == DatasetState::Insert) {
    l.cancel();
    h.cancel();
    return;
  }
  if (h.isEmpty()) return;
  // The protections before anything is given up.
  if (s_->linkedSlip()) refuseLinked();
  if (!s_->noUsedLine()) refuseUsedSlip();
  l.cancel();
  h.cancel();
  QScopedValueRollback<bool> bulk(s_->seti.Toplu_Islem, true);
  h.deleteRecord();
}

// ---------------------------------------------------------------------------
// Lines

void Cek_Senet_Fisi::Satir_Ekle() {
  Dataset& h = TableCek_Senet;
  Dataset& l = TableCek_Senet_Alt;
  if (s_->linkedLine() || s_->linkedSlip()) refuseLinked();
  if (h.editing()) h.post();
  if (h.editing()) return;
  if (l.editing()) return;
  if (!l.active()) {
    if (!ADOQueryPortfoy.active()) ADOQueryPortfoy.open();
    l.open();
  }
  l.append();
}

Cek_Senet_Fisi::Evrak_Sonucu Cek_Senet_Fisi::Portfoy_Yaz(const QString& no) {
  Ret_Nedeni.clear();
  Ret_Basligi.clear();
  if (!Kart_Acik.isEmpty() || no.trimmed().isEmpty()) return Evrak_Sonucu::Yok;
  Dataset& l = TableCek_Senet_Alt;
  Dataset& h = TableCek_Senet;
  if (!l.editing()) l.edit();
  if (textOf(l, QStringLiteral("PortFoy")) != no) l.field(QStringLiteral("PortFoy")).setValue(no);
  if (!Portfoy_Karti_Bul(no)) {
    if (s_->tur.Yeni_Kart) return Evrak_Sonucu::Yeni;
    if (!s_->tur.Kapanis) return Evrak_Sonucu::Secim;
    // A settlement line keeps the number and nothing else happens; its
    // amounts go to 0, so a saved line moved to a number not on file is
    // refused at its save rather than saved with the old card's amount.
    l.field(QStringLiteral("TLTutar")).setValue(0.0);
    l.field(QStringLiteral("Donusen_Tutar")).setValue(0.0);
    return Evrak_Sonucu::Yok;
  }
  Dataset& card = DataModule2->ADOQueryPortfoy;
  const double kayitNo = numberOf(l, QStringLiteral("Kayit_No"));
  if (kayitNo > 0 && numberOf(card, QStringLiteral("Kayit_No")) == kayitNo) {
    // The line's own card, typed again: it keeps its movement.
    Tutar_Hesapla();
    return Evrak_Sonucu::Kabul;
  }
  bool kabul = true;
  if (s_->tur.Kart_Kabul)
    kabul = s_->tur.Kart_Kabul(card);
  else if (const PortfoyGecis* g = portfoyGecisi(s_->tur.Islem_Turu))
    kabul = portfoyKabul(*g, textOf(card, QStringLiteral("Tur")), textOf(card, QStringLiteral("Evrak_Sahibi")),
                         textOf(card, QStringLiteral("Evrak_Turu")));
  if (!kabul) {
    const PortfoyGecis* g = portfoyGecisi(s_->tur.Islem_Turu);
    const QString evrak = textOf(card, QStringLiteral("Evrak_Turu"));
    if (g && g->evrakTuru && !evrak.isEmpty() && evrak != QString::fromUtf8(g->evrakTuru)) {
      Ret_Nedeni = QStringLiteral("%1 Numaralı Evrak Bir %2 Kaydıdır, Bu Fişe Yalnız %3 Girilebilir...!")
                       .arg(no, evrak, QString::fromUtf8(g->evrakTuru));
      Ret_Basligi = s_->tur.Giris_Basligi;
    }
    l.field(QStringLiteral("PortFoy")).clear();
    return Evrak_Sonucu::Secim;
  }
  l.field(QStringLiteral("Cek_Senet_Numara")).setValue(numberOf(card, QStringLiteral("Kayit_No")));
  l.field(QStringLiteral("Sira_No")).setValue(numberOf(card, QStringLiteral("Sira_No")));
  if (s_->tur.Kapanis) {
    l.field(QStringLiteral("CekSenet")).setValue(valueOf(card, QStringLiteral("Evrak_Turu")));
    l.field(QStringLiteral("Car_Kod")).setValue(valueOf(card, QStringLiteral("Son_Borclu")));
    s_->karsiKodGetir(numberOf(card, QStringLiteral("Kayit_No")));
  }
  const QString metin = s_->tur.Hareket_Metni ? s_->tur.Hareket_Metni(card, h) : s_->tur.Islem_Turu;
  if (!metin.isNull()) {
    l.field(QStringLiteral("Islem_Turu")).setValue(metin);
    l.field(QStringLiteral("Aciklama")).setValue(metin);
  }
  Tutar_Hesapla();
  return Evrak_Sonucu::Kabul;
}

void Cek_Senet_Fisi::Satir_Sil() {
  Dataset& l = TableCek_Senet_Alt;
  if (!l.active()) return;
  if (l.state() == DatasetState::Insert) {
    l.cancel();
    return;
  }
  if (l.isEmpty()) return;
  if (s_->usedLine()) refuseUsedLine();
  if (s_->linkedSlip() || s_->linkedLine()) refuseLinked();
  l.cancel();
  l.deleteRecord();
}

// ---------------------------------------------------------------------------
// Amounts and rates

double Cek_Senet_Fisi::Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar) {
  if (hedef == kaynak) return tutar;
  if (hedef.isEmpty() || kaynak.isEmpty()) return 0;
  Dataset& r = TableCek_Senet_Doviz;
  // A slip being entered has no rate rows yet.
  if (s_->slipNo() > 0 && !r.active()) r.open();
  const bool rows = s_->slipNo() > 0 && !r.isEmpty();
  if (!rows) {
    const RateConversion d = DataModule2->Doviz_Cevir(hedef, kaynak, tutar);
    if (!d.ok()) refuseMissingRate();
    return d.amount;
  }
  const std::optional<double> hedefKur = rateIn(r, hedef);
  const std::optional<double> kaynakKur = rateIn(r, kaynak);
  // A rate row of 0 is a rate the user has still to give: never a silent 0.
  if ((hedefKur && *hedefKur == 0) || (kaynakKur && *kaynakKur == 0)) refuseMissingRate();
  if (hedefKur && kaynakKur) return tutar * *kaynakKur / *hedefKur;
  // A currency the slip has no row for converts at the rates of the slip's
  // date.
  const QDateTime tarih = TableCek_Senet.field(QStringLiteral("Tarih")).asDateTime();
  const RateConversion d =
      DataModule2->Doviz_Cevir(hedef, kaynak, tutar, tarih.isValid() ? tarih.date() : QDate::currentDate());
  if (!d.ok()) refuseMissingRate();
  return d.amount;
}

void Cek_Senet_Fisi::Tutar_Hesapla() {
  Dataset& l = TableCek_Senet_Alt;
  if (!l.editing()) l.edit();
  double tutar = 0;
  QString doviz;
  if (!s_->cardAmount(tutar, doviz)) {
    l.field(QStringLiteral("TLTutar")).setValue(0.0);
    l.field(QStringLiteral("Donusen_Tutar")).setValue(0.0);
    return;
  }
  const QString fisDoviz = textOf(TableCek_Senet, QStringLiteral("Doviz"));
  l.field(QStringLiteral("TLTutar"))
      .setValue(doviz == Yerel_Para_Kodu ? tutar : Kur_Cevir(Yerel_Para_Kodu, doviz, tutar));
  l.field(QStringLiteral("Donusen_Tutar")).setValue(doviz == fisDoviz ? tutar : Kur_Cevir(fisDoviz, doviz, tutar));
}

void Cek_Senet_Fisi::Toplam_Hesapla() {
  if (s_->seti.Toplu_Islem) return;
  Dataset& h = TableCek_Senet;
  if (!h.active() || h.isEmpty()) return;
  QScopedValueRollback<bool> running(Toplam_Hesaplaniyor, true);
  QScopedValueRollback<bool> code(s_->byCode, true);
  if (s_->seti.Toplam_Yaz)
    s_->seti.Toplam_Yaz(s_->seti);
  else
    Bordro_Toplam_Hesapla(s_->seti);
}

void Cek_Senet_Fisi::Kurlari_Hazirla() {
  const qint64 key = s_->slipNo();
  if (key <= 0) return;
  Dataset& h = TableCek_Senet;
  Dataset& r = TableCek_Senet_Doviz;
  const QString doviz = textOf(h, QStringLiteral("Doviz"));
  const double kur = numberOf(h, QStringLiteral("Kur"));
  struct Para {
    QString kisaltma, ad;
    double kur;
  };
  std::vector<Para> paralar;
  QSqlQuery& q = s_->c.run(QStringLiteral("Select Kisaltma, Parabirimi, Kur From Para Order By Kisaltma"), {});
  while (q.next()) paralar.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()});
  s_->c.release(q);

  QScopedValueRollback<bool> code(s_->byCode, true);
  Transaction t(s_->c);
  if (r.editing()) r.post();
  r.close();
  r.open();
  for (const Para& p : paralar) {
    if (p.kisaltma.isEmpty() || rateIn(r, p.kisaltma)) continue;
    EditScope row(r, EditScope::Append);
    r.field(QStringLiteral("Cek_Senet_No")).setValue(key);
    r.field(QStringLiteral("Kisaltma")).setValue(p.kisaltma);
    r.field(QStringLiteral("Doviz")).setValue(p.ad);
    r.field(QStringLiteral("Kur")).setValue(p.kisaltma == doviz ? kur : p.kur);
    row.post();
  }
  if (!r.isEmpty()) r.first();
  t.commit();
}

void Cek_Senet_Fisi::Kurlar_Degisti() {
  if (s_->linkedSlip() || s_->slipNo() <= 0) return;
  Dataset& h = TableCek_Senet;
  Dataset& r = TableCek_Senet_Doviz;
  Transaction t(s_->c);
  if (r.editing()) r.post();
  const int before = s_->reposts;
  const std::optional<double> row = rateIn(r, textOf(h, QStringLiteral("Doviz")));
  if (row && *row != numberOf(h, QStringLiteral("Kur"))) {
    if (h.editing()) {
      h.field(QStringLiteral("Kur")).setValue(*row);
      h.post();
    } else {
      // Given up when the re-post refuses: the rate row still holds it.
      EditScope e(h);
      h.field(QStringLiteral("Kur")).setValue(*row);
      e.post();
    }
  }
  // The header's save re-posted the lines when its rate changed.
  if (s_->reposts == before) Satirlari_Yeniden_Hesapla();
  t.commit();
}

void Cek_Senet_Fisi::Satirlari_Yeniden_Hesapla() {
  Dataset& l = TableCek_Senet_Alt;
  if (s_->slipNo() <= 0) return;
  QScopedValueRollback<bool> running(Yeniden_Hesaplaniyor, true);
  Transaction t(s_->c);
  // A line being typed is saved first.
  if (l.editing()) l.post();
  if (!s_->linkedSlip()) {
    QScopedValueRollback<bool> bulk(s_->seti.Toplu_Islem, true);
    l.close();
    l.open();
    const QVariant current = l.isEmpty() ? QVariant() : valueOf(l, QStringLiteral("Kayit_No"));
    std::vector<qint64> keys;
    if (Field* k = l.findField(QStringLiteral("Kayit_No")))
      for (int i = 0; i < l.recordCount(); ++i) keys.push_back(l.valueAt(i, k->index()).toLongLong());
    for (qint64 key : keys) {
      if (!l.locate(QStringLiteral("Kayit_No"), key)) continue;
      // A line made from an invoice payment is the invoice's.
      if (numberOf(l, QStringLiteral("Kapali_Fat_Islem")) > 0) continue;
      EditScope line(l);
      Tutar_Hesapla();
      line.post();
    }
    if (current.isValid()) l.locate(QStringLiteral("Kayit_No"), current);
  }
  ++s_->reposts;
  if (!Toplam_Hesaplaniyor) Toplam_Hesapla();
  t.commit();
}

void Cek_Senet_Fisi::Portfoy_Listesini_Yenile() { Bordro_Portfoy_Ac(s_->seti); }

QString Cek_Senet_Fisi::Sonraki_Numara(const QString& kaynak, const QString& no, int& ek) {
  bool rakam = !no.isEmpty();
  for (const QChar ch : no) rakam = rakam && ch.isDigit() && ch.unicode() < 128;
  if (!rakam) return kaynak + QString::number(++ek);
  // A whole number counts on in its own width, so a counter's "00000042"
  // goes on as "00000043"; carried by hand, as a number may be longer than
  // any integer type.
  QString sonraki = no;
  int j = sonraki.size() - 1;
  for (; j >= 0; --j) {
    if (sonraki.at(j) != QLatin1Char('9')) {
      sonraki[j] = QChar(sonraki.at(j).unicode() + 1);
      break;
    }
    sonraki[j] = QLatin1Char('0');
  }
  if (j < 0) sonraki.prepend(QLatin1Char('1'));
  return sonraki;
}

QStringList Cek_Senet_Fisi::Evrak_Cogalt(int adet, int aralik) {
  Dataset& h = TableCek_Senet;
  Dataset& l = TableCek_Senet_Alt;
  if (adet <= 0 || !h.active() || h.isEmpty() || !l.active()) return {};
  if (s_->linkedLine() || s_->linkedSlip()) refuseLinked();
  Kaydet();
  if (h.editing() || l.editing()) abortOperation();
  if (l.isEmpty()) return {};
  const QString kaynakNo = textOf(l, QStringLiteral("PortFoy"));
  const QVariant muhasebe = valueOf(l, QStringLiteral("Muhasebe_Kodu"));
  const QVariant krsMuhasebe = valueOf(l, QStringLiteral("Krs_Muhs_Kodu"));
  Connection& c = s_->c;
  Dataset kaynak(&c, QStringLiteral("Select * From Portfoy Where Portfoy=:Portfoy"));
  kaynak.setParam(QStringLiteral("Portfoy"), kaynakNo);
  kaynak.open();
  if (kaynakNo.isEmpty() || kaynak.isEmpty())
    throw UserError(QStringLiteral("Çoğaltılacak Evrakın Portföy Kartı Bulunamadı...!"), QStringLiteral("Evrak Ürt"));

  // What every copy takes from the source card; a note copy also takes the
  // guarantor and the stamp duty, which a cheque does not have.
  static const char* const kopyalanan[] = {"Odeme_ili", "Banka_Adi",     "Sube",     "Hesap_no",   "Doviz",
                                           "Tutar",     "Vergi_Dairesi", "Vergi_No", "Ilk_Borclu", "Ilk_Borclu_Bilgi"};
  static const char* const senedinAlanlari[] = {"Kefil", "K_Vergi_Dairesi", "K_Vergi_No", "Pul"};
  const QDateTime vade = kaynak.field(QStringLiteral("Vade")).asDateTime();
  const Field* cekNoAlani = kaynak.findField(QStringLiteral("Cek_no"));
  const double cekNo = cekNoAlani && !cekNoAlani->isNull() ? cekNoAlani->asFloat() : 0;
  const PortfoyGecis* gecis = portfoyGecisi(s_->tur.Islem_Turu);
  const QString sahip =
      gecis && gecis->bosSahip ? QString::fromUtf8(gecis->bosSahip) : textOf(kaynak, QStringLiteral("Evrak_Sahibi"));
  const QString evrakTuru =
      gecis && gecis->evrakTuru ? QString::fromUtf8(gecis->evrakTuru) : textOf(kaynak, QStringLiteral("Evrak_Turu"));
  const auto kayitli = [&c](const QString& no) {
    return c.scalar(QStringLiteral("Select Count(*) From Portfoy Where Portfoy=:Portfoy"),
                    {{QStringLiteral("Portfoy"), no}})
               .toLongLong() > 0;
  };

  Dataset& kart = DataModule2->ADOQueryPortfoy;
  QStringList yapilan;
  // The totals wait for the last copy.
  const bool topluOnce = s_->seti.Toplu_Islem;
  s_->seti.Toplu_Islem = true;
  auto toplu = qScopeGuard([this, topluOnce] { s_->seti.Toplu_Islem = topluOnce; });
  int ek = 0;
  QString no = kaynakNo;
  for (int k = 1; k <= adet; ++k) {
    do no = Sonraki_Numara(kaynakNo, no, ek);
    while (kayitli(no));
    try {
      Transaction t(c);
      // The shared card dataset on the source: open on the card table
      // whatever it showed before.
      if (kart.editing()) kart.cancel();
      if (!Portfoy_Karti_Bul(kaynakNo)) abortOperation();
      kart.append();
      kart.field(QStringLiteral("Portfoy")).setValue(no);
      const auto kopyala = [&](const char* ad) {
        if (Field* f = kaynak.findField(QLatin1String(ad)))
          if (kart.findField(QLatin1String(ad))) kart.field(QLatin1String(ad)).setValue(f->value());
      };
      for (const char* ad : kopyalanan) kopyala(ad);
      if (evrakTuru == Tur_Senet)
        for (const char* ad : senedinAlanlari) kopyala(ad);
      if (vade.isValid()) kart.field(QStringLiteral("Vade")).setValue(vade.addDays(qint64(aralik) * k));
      // A cheque number of the source runs on with the copies.
      if (cekNo != 0)
        kart.field(QStringLiteral("Cek_no")).setValue(cekNo + k);
      else
        kart.field(QStringLiteral("Cek_no")).clear();
      kart.field(QStringLiteral("Evrak_Sahibi")).setValue(sahip);
      kart.field(QStringLiteral("Evrak_Turu")).setValue(evrakTuru);
      if (s_->tur.Kopya_Hazirla) s_->tur.Kopya_Hazirla(kaynak, kart);
      kart.post();
      if (kart.editing()) abortOperation();
      // The number the card was saved under (an automatic number may have
      // been drawn for it).
      const QString kaydedilen = textOf(kart, QStringLiteral("Portfoy"));
      if (!ADOQueryPortfoy.active()) ADOQueryPortfoy.open();
      l.append();
      if (Portfoy_Yaz(kaydedilen) != Evrak_Sonucu::Kabul)
        throw UserError(QStringLiteral("Üretilen Evrak Bu Fişe Alınamadı...!"), QStringLiteral("Evrak Ürt"));
      l.field(QStringLiteral("Muhasebe_Kodu")).setValue(muhasebe);
      l.field(QStringLiteral("Krs_Muhs_Kodu")).setValue(krsMuhasebe);
      l.post();
      if (l.editing()) abortOperation();
      t.commit();
      yapilan << kaydedilen;
    } catch (...) {
      // The copy is given up whole; the ones saved before it stay, with
      // the slip's totals over them.
      if (kart.editing()) kart.cancel();
      if (l.editing()) l.cancel();
      s_->seti.Toplu_Islem = topluOnce;
      try {
        const QVariant sonSatir = l.isEmpty() ? QVariant() : valueOf(l, QStringLiteral("Kayit_No"));
        Portfoy_Listesini_Yenile();
        l.close();
        l.open();
        if (sonSatir.isValid()) l.locate(QStringLiteral("Kayit_No"), sonSatir);
        if (!yapilan.isEmpty()) Toplam_Hesapla();
      } catch (...) {
      }
      throw;
    }
  }
  s_->seti.Toplu_Islem = topluOnce;
  Toplam_Hesapla();
  return yapilan;
}

#include "stock/StokDepoRaporu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/StokRaporKriter.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/SharedWindows.h"
#include "data/StockPick.h"
#include "platform/ArrowFocus.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/RowWriter.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"

namespace {

const QString kFiyatBaslik = QStringLiteral("Genel Stok Durumu {Fiyat}");

// One work row, the "Giriş" and "Çıkış" totals of its key merged.
struct WorkRow {
  QString kod, depo, doviz, birim, ad, alisKur;
  QVariant alisFiyat;
  double giren = 0, cikan = 0, girenTL = 0, cikanTL = 0;
};

TekSutunListe grupListesi() {
  return {&DataModule2->TableMal_Grup, QStringLiteral("Mal_Grup"), QStringLiteral("Ürün Grubu Ara"),
          QStringLiteral("Ürün Grubu")};
}

// A 64-bit hash of a text's bytes (FNV-1a, its bits mixed at the end so
// that the low ones index a table).
quint64 hashOfBytes(const char* text, int length) {
  quint64 h = 14695981039346656037ull;
  for (int i = 0; i < length; ++i) h = (h ^ quint8(text[i])) * 1099511628211ull;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

// The same mixing for a number.
quint64 hashOfKey(quint64 k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdull;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ull;
  k ^= k >> 33;
  return k;
}

// The distinct texts of one key column numbered in the order they are first
// seen. An open table probed in place: a text met again costs one look into
// the table (its hash, length and first bytes kept in its slot), where a
// map of nodes needs a few scattered reads a line, which over a million
// lines cost more than reading them.
class TextNumbers {
 public:
  std::vector<std::string> texts;

  // The number of the text, a new one when it is new.
  int number(const char* text, int length) {
    if (slots_.empty()) slots_.resize(1024);
    const quint64 h = hashOfBytes(text, length);
    const size_t mask = slots_.size() - 1;
    for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (s.id < 0) {
        s.hash = h;
        s.id = int(texts.size());
        s.length = length;
        std::memcpy(s.head, text, size_t(std::min<int>(length, kHead)));
        texts.emplace_back(text, size_t(length));
        if (texts.size() * 2 > slots_.size()) grow();
        return int(texts.size() - 1);
      }
      if (s.hash == h && s.length == length && std::memcmp(s.head, text, size_t(std::min<int>(length, kHead))) == 0 &&
          (length <= kHead ||
           std::memcmp(texts[size_t(s.id)].data() + kHead, text + kHead, size_t(length - kHead)) == 0))
        return s.id;
    }
  }

 private:
  static constexpr int kHead = 16;
  struct Slot {
    quint64 hash = 0;
    int id = -1;
    int length = 0;
    char head[kHead];
  };
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.id < 0) continue;
      size_t i = size_t(s.hash) & mask;
      while (slots_[i].id >= 0) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }
  std::vector<Slot> slots_;
};

// The stock lines summed as they are read, per code, warehouse, unit,
// direction and currency. Each distinct text of a key column gets a number
// the first time it is seen (texts as the engine hands them over, so that
// no text is made for a line); a line then adds to the total of its five
// numbers.
class LineTotals : public RowReader {
 public:
  static constexpr int kKeyParts = 5;
  static constexpr int kBits[kKeyParts] = {24, 12, 16, 4, 8};
  static constexpr int kShift[kKeyParts] = {40, 28, 12, 8, 0};
  struct Total {
    double miktar = 0, deger = 0;
  };
  // The texts of each key column, by their number.
  const std::vector<std::string>& texts(int column) const { return numbers_[column].texts; }
  // The totals by the numbers of their key, packed into 64 bits (code 24,
  // warehouse 12, unit 16, direction 4 and currency 8), in the order their
  // first lines came.
  std::vector<std::pair<quint64, Total>> groups() const {
    std::vector<std::pair<quint64, Total>> out(static_cast<size_t>(count_));
    for (const KeySlot& s : slots_)
      if (s.order >= 0) out[size_t(s.order)] = {s.key, s.total};
    return out;
  }

  static int part(quint64 key, int column) {
    return int((key >> kShift[column]) & ((quint64(1) << kBits[column]) - 1));
  }

  void columns(const QVector<ResultColumn>&) override {}
  void row() override { key_ = 0; }
  void null(int column) override { keyPart(column, "", 0); }
  void integer(int column, qint64 value) override { number(column, double(value)); }
  void real(int column, double value) override { number(column, value); }
  void text(int column, const char* utf8, int length) override { keyPart(column, utf8, length); }
  void bytes(int column, const char* data, int length) override { keyPart(column, data, length); }
  void value(int column, const QVariant& value) override {
    if (column < kKeyParts) {
      const QByteArray b = value.toString().toUtf8();
      keyPart(column, b.constData(), b.size());
    } else {
      number(column, value.toDouble());
    }
  }

 private:
  void keyPart(int column, const char* text, int length) {
    if (column >= kKeyParts) return;  // a missing amount adds nothing
    if (column > 0) {
      // The first few warehouses, units, directions and currencies are
      // looked through in order, which beats hashing them.
      const std::vector<std::string>& known = numbers_[column].texts;
      const std::string_view seen(text, size_t(length));
      const size_t few = std::min<size_t>(known.size(), 16);
      size_t i = 0;
      while (i < few && std::string_view(known[i]) != seen) ++i;
      if (i < few) {
        key_ |= quint64(i) << kShift[column];
        if (column == kKeyParts - 1) current_ = &total(key_);
        return;
      }
    }
    const int n = numbers_[column].number(text, length);
    // A column with more distinct texts than its bits can number is
    // refused rather than mixed up.
    if (n >= (1 << kBits[column]))
      throw DatabaseError(
          QStringLiteral("Stok raporu: bir sütunda %1 farklı değerden fazlası var.").arg(quint64(1) << kBits[column]));
    key_ |= quint64(n) << kShift[column];
    if (column == kKeyParts - 1) current_ = &total(key_);
  }
  void number(int column, double value) {
    if (column < kKeyParts) {
      const QByteArray s = QByteArray::number(value, 'g', 17);
      keyPart(column, s.constData(), s.size());
    } else {
      (column == kKeyParts ? current_->miktar : current_->deger) += value;
    }
  }
  // The total of a key, a new one when the key is new: an open table of
  // the keys with their totals, probed in place.
  Total& total(quint64 key) {
    if (slots_.empty()) slots_.resize(4096);
    const size_t mask = slots_.size() - 1;
    for (size_t i = size_t(hashOfKey(key)) & mask;; i = (i + 1) & mask) {
      KeySlot& s = slots_[i];
      if (s.order < 0) {
        s.key = key;
        s.order = count_++;
        if (size_t(count_) * 2 <= slots_.size()) return s.total;
        growKeys();
        return total(key);
      }
      if (s.key == key) return s.total;
    }
  }
  void growKeys() {
    std::vector<KeySlot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const KeySlot& s : old) {
      if (s.order < 0) continue;
      size_t i = size_t(hashOfKey(s.key)) & mask;
      while (slots_[i].order >= 0) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }
  struct KeySlot {
    quint64 key = 0;
    Total total;
    int order = -1;
  };
  TextNumbers numbers_[kKeyParts];
  std::vector<KeySlot> slots_;
  int count_ = 0;
  quint64 key_ = 0;
  Total* current_ = nullptr;
};

}  // namespace

TFormDepo_Stok_Takip::TFormDepo_Stok_Takip(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormDepo_Stok_Takip"));
  setWindowTitle(QStringLiteral("Stok Depo Raporu"));
  TableStok_Kalan_Rapor = new Dataset(&DataModule1->ADOZNTRapor);
  TableStok_Kalan_Rapor->name = QStringLiteral("TableStok_Kalan_Rapor");

  auto* layout = new QVBoxLayout(this);
  auto* criteria = new QGridLayout;
  int r = 0;
  Kriterler = new StokRaporKriter(this, criteria, r);
  CheckBox1 = Kriterler->CheckBox1;
  DateTimePicker1 = Kriterler->DateTimePicker1;
  DateTimePicker2 = Kriterler->DateTimePicker2;
  Edit1 = Kriterler->Edit1;
  Edit2 = Kriterler->Edit2;
  Edit3 = Kriterler->Edit3;
  Edit4 = Kriterler->Edit4;
  ++r;
  const AralikSatiri gruplar =
      aralikSatiri(this, criteria, r, QStringLiteral("Grup"),
                   {"Label5", "Edit7", "Edit8", "SpeedButton7", "SpeedButton8"}, grupListesi());
  Edit7 = gruplar.ilk;
  Edit8 = gruplar.son;
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->addItems(
      {QStringLiteral("Hepsi"), QStringLiteral("İrsaliyeli Fatura"), QStringLiteral("Fatura"), QStringLiteral("Fiş")});
  ++r;
  criteria->addWidget(namedLabel(this, "Label6", QStringLiteral("Fiş Türü")), r, 0);
  criteria->addWidget(ComboBox1, r, 1);
  layout->addLayout(criteria);

  // The choices out of view: each stays at its default, so they narrow or
  // sort nothing unless set from code.
  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* gizli = new QGridLayout(Panel2);
  CheckBoxKonsinye = new QCheckBox(QStringLiteral("Konsinye İşlemleri Dahil"), Panel2);
  CheckBoxKonsinye->setObjectName(QStringLiteral("CheckBoxKonsinye"));
  CheckBoxKonsinye->setChecked(true);
  CheckBoxDoviz = new QCheckBox(QStringLiteral("Dövize Göre Sırala"), Panel2);
  CheckBoxDoviz->setObjectName(QStringLiteral("CheckBoxDoviz"));
  auto* sira = new QGroupBox(QStringLiteral("Sıralama"), Panel2);
  sira->setObjectName(QStringLiteral("RadioGroup2"));
  auto* siraBox = new QVBoxLayout(sira);
  RadioSiraStok = new QRadioButton(QStringLiteral("Stok Kodu"), sira);
  RadioSiraStok->setObjectName(QStringLiteral("RadioSiraStok"));
  RadioSiraDepo = new QRadioButton(QStringLiteral("Depo"), sira);
  RadioSiraDepo->setObjectName(QStringLiteral("RadioSiraDepo"));
  siraBox->addWidget(RadioSiraStok);
  siraBox->addWidget(RadioSiraDepo);
  RadioSiraStok->setChecked(true);
  RadioSiraDepo->hide();
  auto* doviz = new QGroupBox(QStringLiteral("Döviz"), Panel2);
  doviz->setObjectName(QStringLiteral("RadioGroup3"));
  auto* dovizBox = new QVBoxLayout(doviz);
  RadioYerelPara = new QRadioButton(Yerel_Para_Kodu + QStringLiteral(" Cinsinden"), doviz);
  RadioYerelPara->setObjectName(QStringLiteral("RadioYerelPara"));
  RadioIslemDovizi = new QRadioButton(QStringLiteral("İşlem Dövizi"), doviz);
  RadioIslemDovizi->setObjectName(QStringLiteral("RadioIslemDovizi"));
  dovizBox->addWidget(RadioYerelPara);
  dovizBox->addWidget(RadioIslemDovizi);
  RadioYerelPara->setChecked(true);
  const AralikSatiri depolar =
      aralikSatiri(Panel2, gizli, 0, QStringLiteral("Depo"),
                   {"Label3", "Edit5", "Edit6", "SpeedButton5", "SpeedButton6"}, depoListesi());
  Edit5 = depolar.ilk;
  Edit6 = depolar.son;
  ComboBox2 = new QComboBox(Panel2);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ComboBox2->addItems(
      {QStringLiteral("Hepsi"), QStringLiteral("Hammadde"), QStringLiteral("Yarı Mamül"), QStringLiteral("Mamül")});
  gizli->addWidget(namedLabel(Panel2, "Label4", QStringLiteral("Ürün Tipi")), 1, 0);
  gizli->addWidget(ComboBox2, 1, 1);
  gizli->addWidget(CheckBoxKonsinye, 2, 0);
  gizli->addWidget(CheckBoxDoviz, 2, 1);
  gizli->addWidget(sira, 3, 0);
  gizli->addWidget(doviz, 3, 1);
  Panel2->hide();
  layout->addWidget(Panel2);

  auto* choices = new QHBoxLayout;
  auto* fiyat = new QGroupBox(QStringLiteral("Fiyat"), this);
  fiyat->setObjectName(QStringLiteral("RadioGroup1"));
  auto* fiyatBox = new QVBoxLayout(fiyat);
  RadioFiyat = new QRadioButton(QStringLiteral("Fiyat"), fiyat);
  RadioFiyatKdv = new QRadioButton(QStringLiteral("Fiyat+Kdv"), fiyat);
  fiyatBox->addWidget(RadioFiyat);
  fiyatBox->addWidget(RadioFiyatKdv);
  RadioFiyat->setChecked(true);
  auto* tip = new QGroupBox(QStringLiteral("Rapor Tipi"), this);
  tip->setObjectName(QStringLiteral("GroupBox1"));
  auto* tipBox = new QVBoxLayout(tip);
  RadioEkran = new QRadioButton(QStringLiteral("Ekran"), tip);
  RadioYazdir = new QRadioButton(QStringLiteral("Yazdır"), tip);
  RadioDuzenle = new QRadioButton(QStringLiteral("Düzenle"), tip);
  for (QRadioButton* b : {RadioEkran, RadioYazdir, RadioDuzenle}) tipBox->addWidget(b);
  RadioEkran->setChecked(true);
  choices->addWidget(fiyat);
  choices->addWidget(tip);
  layout->addLayout(choices);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  layout->addWidget(ProgressBar1);
  auto* buttons = new QHBoxLayout;
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Rapor Düzenle"), ButtonFocus::Takes);
  QPushButton* kapat = namedButton(this, "BitBtn1", QStringLiteral("&Kapat"), ButtonFocus::Takes);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(kapat);
  layout->addLayout(buttons);

  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
  moveFocusWithArrows(this);
}

TFormDepo_Stok_Takip::~TFormDepo_Stok_Takip() { delete TableStok_Kalan_Rapor; }

bool TFormDepo_Stok_Takip::fiyatModu() const { return windowTitle() == kFiyatBaslik; }

QString TFormDepo_Stok_Takip::sablon() const {
  return fiyatModu() ? QStringLiteral("G_Fiyat") : QStringLiteral("Depo_Rapor");
}

void TFormDepo_Stok_Takip::showEvent(QShowEvent* event) {
  Kriterler->setTarih(QDate::currentDate());
  QDialog::showEvent(event);
}

void TFormDepo_Stok_Takip::StokSec(QLineEdit* code, QLineEdit* name) { Kriterler->StokSec(code, name); }

void TFormDepo_Stok_Takip::GrupSec(QLineEdit* box) { tekSutunSec(box, grupListesi(), this); }

void TFormDepo_Stok_Takip::DepoSec(QLineEdit* box) { tekSutunSec(box, depoListesi(), this); }

DepoStokKriter TFormDepo_Stok_Takip::kriter() const {
  DepoStokKriter k;
  k.tarih = CheckBox1->isChecked();
  k.ilk = DateTimePicker1->date();
  k.son = DateTimePicker2->date();
  k.kod1 = Edit1->text();
  k.kod2 = Edit2->text();
  k.grup1 = Edit7->text();
  k.grup2 = Edit8->text();
  k.fisTuru = ComboBox1->currentText();
  k.kdvli = RadioFiyatKdv->isChecked();
  k.fiyatModu = fiyatModu();
  k.depo1 = Edit5->text();
  k.depo2 = Edit6->text();
  k.konsinye = CheckBoxKonsinye->isChecked();
  k.urunTipi = ComboBox2->currentText();
  k.islemDovizi = RadioIslemDovizi->isChecked();
  k.dovizeGore = CheckBoxDoviz->isChecked();
  k.depoyaGore = RadioSiraDepo->isChecked();
  return k;
}

void TFormDepo_Stok_Takip::Doldur() {
  Connection& rapor = DataModule1->ADOZNTRapor;
  rapor.ensureOpen();
  TableStok_Kalan_Rapor->close();
  const DepoStokKriter k = kriter();
  Depo_Stok_Doldur(DataModule1->ADOZNT, rapor, k, Yerel_Para_Kodu, [this](int p) { ProgressBar1->setValue(p); });
  TableStok_Kalan_Rapor->setSql(QStringLiteral("Select * From Stok_Kalan_Rapor Order By ") + Depo_Stok_Sirasi(k));
  TableStok_Kalan_Rapor->open();
}

QString Depo_Stok_Sirasi(const DepoStokKriter& k) {
  QString order = k.depoyaGore ? QStringLiteral("Depo, Stok_Kodu") : QStringLiteral("Stok_Kodu, Depo");
  return k.dovizeGore ? QStringLiteral("Doviz, ") + order : order;
}

int Depo_Stok_Doldur(Connection& company, Connection& rapor, const DepoStokKriter& k, const QString& yerelPara,
                     const std::function<void(int)>& progress) {
  const QString deger = k.islemDovizi ? (k.kdvli ? QStringLiteral("Kalan_Kendi") : QStringLiteral("Kalan_Kdvsiz_Kendi"))
                                      : (k.kdvli ? QStringLiteral("Kalan") : QStringLiteral("TLTutar"));
  SqlParams params;
  const auto range = [&](QString& sql, const QString& value, const char* condition, const char* name) {
    if (value.isEmpty()) return;
    sql += QLatin1String(condition);
    params.append({QString::fromLatin1(name), value});
  };

  // The cards the criteria keep, by their code in upper case (codes
  // compare without regard to case, the Turkish way).
  QString cardSql =
      QStringLiteral("Select Mal_Kodu, Birim, Mal_Adi, Alis_Fiyat1, Alis_Kur1 From Stok Where Mal_Kodu is not Null");
  range(cardSql, k.grup1, " and Mal_Grubu>=:Grup1", "Grup1");
  range(cardSql, k.grup2, " and Mal_Grubu<=:Grup2", "Grup2");
  // Raw materials are not produced; semi-finished goods are produced and go
  // into another product's tree; finished goods are produced and go into none.
  if (k.urunTipi == QLatin1String("Hammadde")) {
    cardSql += QStringLiteral(" and (Uretilen_Mamul='False' or Uretilen_Mamul is Null)");
  } else if (k.urunTipi == QStringLiteral("Yarı Mamül") || k.urunTipi == QStringLiteral("Mamül")) {
    cardSql += QStringLiteral(
                   " and Uretilen_Mamul='True' and Mal_Kodu %1 "
                   "(Select Alt_Stok_Kodu From Urun_Agaci Where Alt_Stok_Kodu is not Null)")
                   .arg(k.urunTipi == QStringLiteral("Mamül") ? QStringLiteral("not in") : QStringLiteral("in"));
  }
  VariantRows cards(5);
  company.read(cardSql, params, cards);
  QHash<QString, int> cardOf;
  for (int i = 0; i < cards.rows.size(); ++i) cardOf.insert(turkish::toUpper(cards.rows[i][0].toString()), i);

  // Each unit's factor to the card's base unit.
  params.clear();
  VariantRows units(3);
  company.read(
      QStringLiteral("Select Mal_Kodu, Birim, Miktar From Birim Where Mal_Kodu is not Null and Birim is not Null"), {},
      units);
  QHash<QString, double> factorOf;
  for (const QVector<QVariant>& u : units.rows)
    factorOf.insert(turkish::toUpper(u[0].toString()) + QChar(0x1f) + turkish::toUpper(u[1].toString()),
                    u[2].toDouble());

  // The stock lines, totalled per code, warehouse, unit, direction (and
  // currency) as they are read: one pass over the lines, no sort. SQLite
  // hands each line over; PostgreSQL first sums the lines whose key texts
  // are the same bytes, hashing them without the Turkish collation (a few
  // tens of thousands of totals instead of a million lines in text), and the
  // totals are merged here as the lines would be.
  const Dialect& dialect = company.dialect();
  const bool sumOnServer = !dialect.isSqlite();
  QStringList keys = {QStringLiteral("Mal_Kodu"), QStringLiteral("Depo"), QStringLiteral("Miktar_Birim"),
                      QStringLiteral("Genel_Islem")};
  if (k.islemDovizi) keys << QStringLiteral("Fiyat_Kur");
  if (sumOnServer)
    for (QString& key : keys) key = dialect.byBytes(key);
  const QString keyList = keys.join(QStringLiteral(", "));
  QString lineSql =
      QStringLiteral("Select %1, %2 From Satis_Alt Where Stok=:Stok and Genel_Islem In (:Giris, :Cikis)")
          .arg(k.islemDovizi ? keyList : keyList + QStringLiteral(", ''"),
               sumOnServer ? QStringLiteral("Sum(Miktar), Sum(%1)").arg(deger) : QStringLiteral("Miktar, ") + deger);
  params = {{QStringLiteral("Stok"), QStringLiteral("EVET")},
            {QStringLiteral("Giris"), QStringLiteral("Giriş")},
            {QStringLiteral("Cikis"), QStringLiteral("Çıkış")}};
  if (k.tarih) {
    // Both days whole, whatever the lines' time.
    lineSql += QStringLiteral(" and Tarih>=:Tarih1 and Tarih<:Tarih2");
    params.append({QStringLiteral("Tarih1"), QDateTime(k.ilk, QTime(0, 0))});
    params.append({QStringLiteral("Tarih2"), QDateTime(k.son.addDays(1), QTime(0, 0))});
  }
  range(lineSql, k.kod1, " and Mal_Kodu>=:Kod1", "Kod1");
  range(lineSql, k.kod2, " and Mal_Kodu<=:Kod2", "Kod2");
  range(lineSql, k.depo1, " and Depo>=:Depo1", "Depo1");
  range(lineSql, k.depo2, " and Depo<=:Depo2", "Depo2");
  if (k.fisTuru != QLatin1String("Hepsi")) {
    lineSql += QStringLiteral(" and Islem_No In (Select Kayit_No From Satis_Islem Where Fis_Turu=:Fis_Turu)");
    params.append({QStringLiteral("Fis_Turu"), k.fisTuru});
  }
  // Consignment lines carry the kind "K"; lines without a kind stay in.
  if (!k.konsinye) lineSql += QStringLiteral(" and (Islem_Tip<>'K' or Islem_Tip is Null)");
  if (sumOnServer) lineSql += QStringLiteral(" Group By ") + keyList;
  LineTotals totals;
  company.read(lineSql, params, totals);
  if (progress) progress(50);

  // The totals meet their card and unit (a line whose code has no card the
  // criteria keep, or whose unit the card does not know, counts nowhere)
  // and are merged per card, warehouse and currency. Each distinct text is
  // looked up or folded once.
  const auto textOf = [&](int column, int n) {
    const std::string& t = totals.texts(column)[size_t(n)];
    return QString::fromUtf8(t.data(), int(t.size()));
  };
  const auto foldAll = [&](int column) {
    QStringList out;
    for (size_t i = 0; i < totals.texts(column).size(); ++i) out << turkish::toUpper(textOf(column, int(i)));
    return out;
  };
  QVector<int> cardOfCode;
  for (size_t i = 0; i < totals.texts(0).size(); ++i)
    cardOfCode << cardOf.value(turkish::toUpper(textOf(0, int(i))), -1);
  const QStringList depoFolded = foldAll(1), unitFolded = foldAll(2), dirFolded = foldAll(3), curFolded = foldAll(4);
  QHash<QString, int> idOf;  // folded warehouse / currency -> a number
  const auto idOfText = [&](const QString& text) {
    auto i = idOf.constFind(text);
    if (i == idOf.cend()) i = idOf.insert(text, idOf.size());
    return quint64(*i);
  };
  QHash<QPair<int, int>, double> factorOfUnit;  // card, unit number -> factor, -1 for none
  std::unordered_map<quint64, int> rowOf;       // card, warehouse, currency -> work row
  QVector<WorkRow> rows;
  const QString giris = QStringLiteral("GİRİŞ");
  for (const auto& [key, total] : totals.groups()) {
    const int card = cardOfCode.at(LineTotals::part(key, 0));
    if (card < 0) continue;
    const QVector<QVariant>& c = cards.rows.at(card);
    const int unit = LineTotals::part(key, 2);
    auto factor = factorOfUnit.constFind({card, unit});
    if (factor == factorOfUnit.cend())
      factor = factorOfUnit.insert(
          {card, unit}, factorOf.value(turkish::toUpper(c[0].toString()) + QChar(0x1f) + unitFolded.at(unit), -1));
    if (*factor < 0) continue;
    const int depo = LineTotals::part(key, 1), para = LineTotals::part(key, 4);
    const quint64 merged = (quint64(card) << 32) | (idOfText(k.fiyatModu ? QString() : depoFolded.at(depo)) << 16) |
                           idOfText(k.islemDovizi ? curFolded.at(para) : QString());
    auto found = rowOf.find(merged);
    if (found == rowOf.end()) {
      WorkRow w;
      w.kod = c[0].toString();
      if (!k.fiyatModu) w.depo = textOf(1, depo);
      w.doviz = k.islemDovizi ? textOf(4, para) : yerelPara;
      w.birim = c[1].toString();
      w.ad = c[2].toString();
      w.alisFiyat = c[3];
      w.alisKur = c[4].toString();
      found = rowOf.emplace(merged, rows.size()).first;
      rows << w;
    }
    WorkRow& w = rows[found->second];
    const bool in = dirFolded.at(LineTotals::part(key, 3)) == giris;
    (in ? w.giren : w.cikan) += total.miktar * *factor;
    (in ? w.girenTL : w.cikanTL) += total.deger;
  }
  if (progress) progress(100);

  rapor.makeTemporaryTwin(QStringLiteral("Stok_Kalan_Rapor"));
  Transaction t(rapor);
  rapor.exec(QStringLiteral("DELETE FROM Stok_Kalan_Rapor"));
  // The rows streamed to the engine as they are made (COPY on PostgreSQL):
  // a report of every card in every warehouse takes tens of thousands.
  // Each text is a card's, a line's warehouse or currency, or the local
  // currency, none wider than its work column.
  RowWriter w(rapor, QStringLiteral("Stok_Kalan_Rapor"),
              QStringLiteral("Stok_Kodu Depo Doviz Birim Stok_Adi Giren Cikan Giren_TL Cikan_TL Kalan Kalan_TL "
                             "Son_Alis_Fiyat Son_Alis_Fiyat_Doviz")
                  .split(QLatin1Char(' ')));
  const auto textOrNull = [&w](const QString& s) {
    if (s.isEmpty())
      w.null();
    else
      w.text(s);
  };
  for (const WorkRow& r : rows) {
    w.text(r.kod);
    textOrNull(r.depo);
    textOrNull(r.doviz);
    textOrNull(r.birim);
    textOrNull(r.ad);
    for (const double v : {r.giren, r.cikan, r.girenTL, r.cikanTL, r.giren - r.cikan, r.girenTL - r.cikanTL}) w.real(v);
    w.value(r.alisFiyat);
    textOrNull(r.alisKur);
    w.endRow();
  }
  w.finish();
  t.commit();
  return rows.size();
}

void TFormDepo_Stok_Takip::BitBtn2Click() {
  ProgressBar1->setValue(0);
  Doldur();
  const bool fiyatli = fiyatModu();
  // Grouped by stock code, or by warehouse when sorted so; not at all when
  // the warehouses are merged.
  const QString grup =
      fiyatli ? QString() : (kriter().depoyaGore ? QStringLiteral("Depo") : QStringLiteral("Stok_Kodu"));
  if (RadioEkran->isChecked()) {
    WindowRequest r;
    r.windowClass = QStringLiteral("TFormReyon_Rapor_Ekran");
    r.caption = QStringLiteral("Stok Genel Durumu");
    r.dataSource = TableStok_Kalan_Rapor;
    r.owner = this;
    r.showing = Showing::Modal;
    r.extra.insert(QStringLiteral("Grup"), grup);
    // The grid prints "G_Fiyat" in price mode and "Depo_Rapor" otherwise:
    // its caption here names neither template.
    r.extra.insert(QStringLiteral("Sablon"), sablon());
    QStringList shown{QStringLiteral("Giren_TL"), QStringLiteral("Cikan_TL"), QStringLiteral("Kalan_TL"),
                      QStringLiteral("Doviz")};
    if (!fiyatli) shown << QStringLiteral("Depo");
    r.extra.insert(QStringLiteral("Goster"), shown);
    r.extra.insert(QStringLiteral("Gizle"), QStringList{QStringLiteral("Reyon")});
    windows::exec(r);
  } else {
    Stok_Kalan_Yazdir(this, TableStok_Kalan_Rapor, sablon(), grup, RadioDuzenle->isChecked());
  }
}

void Stok_Kalan_Yazdir(QWidget* owner, Dataset* data, const QString& sablon, const QString& groupField, bool design) {
  const QString folder = setting(QStringLiteral("Fatura_Yol"));
  std::optional<Report> report = Report::load(folder, sablon + QStringLiteral(".frf"));
  // Without the company's own template the shipped one serves; designed, it
  // is saved as the company's.
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(sablon + QStringLiteral(".kreport")));
    if (report) report->setFileName(Report::templatePath(folder, sablon + QStringLiteral(".frf")));
  }
  if (!report) throw UserError(sablon + QStringLiteral(" rapor şablonu okunamadı."), QStringLiteral("Yazdır"));
  report->setDataset(data);
  static const QHash<QString, QString> basliklar{{QStringLiteral("Stok_Kodu"), QStringLiteral("STOK KODU")},
                                                 {QStringLiteral("Depo"), QStringLiteral("DEPO")},
                                                 {QStringLiteral("Reyon"), QStringLiteral("REYON")}};
  const QString grup = groupField.isEmpty() ? QStringLiteral("Stok_Kodu") : groupField;
  report->setVariable(QStringLiteral("GrupSart"), QStringLiteral("[TableStok_Kalan_Rapor.\"%1\"]").arg(grup));
  report->setVariable(QStringLiteral("Grup_Baslik"), basliklar.value(grup));
  for (const char* n : {"Giren", "Cikan", "Kalan"})
    if (!Miktar_Formati.isEmpty()) report->setFormat(QString::fromLatin1(n), Miktar_Formati);
  for (const char* n : {"Giren_TL", "Cikan_TL", "Kalan_TL", "Son_Alis_Fiyat"})
    if (!Fiyat_Formati.isEmpty()) report->setFormat(QString::fromLatin1(n), Fiyat_Formati);
  if (design) {
    report->design(owner);
  } else {
    report->preview(owner);
  }
}

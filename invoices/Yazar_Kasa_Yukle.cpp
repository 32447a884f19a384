#include "invoices/Yazar_Kasa_Yukle.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/StockLocks.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem.h"
#include "invoices/Satis_Islem_Musteri.h"
#include "platform/Database.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/TextFile.h"
#include "platform/TurkishText.h"
#include "platform/Workstation.h"

namespace {

const QString kBaslik = QStringLiteral("Yazar Kasa");

// `count` characters of the line from character `from` (counted from 1).
QString parca(const QString& line, int from, int count) {
  if (from < 1 || count <= 0 || from > line.size()) return {};
  return line.mid(from - 1, count);
}

QString solTrim(const QString& s) {
  int i = 0;
  while (i < s.size() && s.at(i).isSpace()) ++i;
  return s.mid(i);
}

// The number of a field as it stands in the line: its first son - ondalik
// characters the whole part ("0" when blank), its last ondalik the decimals.
std::optional<double> alanSayisi(const QString& ham, int son, int ondalik) {
  if (ondalik <= 0) {
    const QString tam = ham.trimmed();
    return Yazar_Kasa_Sayi(tam.isEmpty() ? QStringLiteral("0") : tam);
  }
  QString tam = ham.left(qMax(0, son - ondalik)).trimmed();
  if (tam.isEmpty()) tam = QStringLiteral("0");
  const QString kesir = ham.mid(qMax(0, son - ondalik), ondalik).trimmed();
  if (kesir.contains(QLatin1Char(',')) || kesir.contains(QLatin1Char('.')) || tam.contains(QLatin1Char(',')) ||
      tam.contains(QLatin1Char('.')))
    return std::nullopt;
  return Yazar_Kasa_Sayi(kesir.isEmpty() ? tam : tam + QLatin1Char(',') + kesir);
}

// The item of a stock barcode, or empty.
QString barkodluMal(const QString& barkod) {
  if (barkod.isEmpty()) return {};
  if (!DataModule2->Stok_Bul(barkod, true, QStringLiteral("Barkod"))) return {};
  return textOf(DataModule2->TableStok, QStringLiteral("Mal_Kodu"));
}

// The field names of a message put in the words the layout shows them by
// (Mal_Adi alanı ... -> Ürün Adı alanı ...).
QString gorunenAdlarla(QString mesaj, const QHash<QString, QString>& gorunen) {
  for (auto it = gorunen.cbegin(); it != gorunen.cend(); ++it) {
    const QRegularExpression ad(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(it.key())),
                                QRegularExpression::CaseInsensitiveOption);
    mesaj.replace(ad, it.value());
  }
  return mesaj;
}

}  // namespace

QString Yazar_Kasa_Nedeni(const QString& mesaj, const QHash<QString, QString>& gorunen) {
  const QString m = gorunenAdlarla(mesaj.trimmed(), gorunen);
  return m.isEmpty() ? QStringLiteral("Fatura bu satırı kabul etmedi.") : m;
}

QString Yazar_Kasa_Veritabani_Nedeni(const DatabaseError& e) {
  const QString m = e.message().trimmed();
  // What the engine said comes with the statement, in its own words and
  // names: the list tells what happened, the log keeps the rest.
  if (m.contains(QLatin1Char('\n'))) {
    qWarning("Yazar kasa satırı yazılamadı: %s", qPrintable(m));
    return e.uniqueKeyViolated() ? QStringLiteral("Satır veritabanına yazılamadı: aynı kayıt zaten var.")
                                 : QStringLiteral("Satır veritabanına yazılamadı.");
  }
  // A dataset's refusal begins with the dataset's own name.
  static const QRegularExpression veriKumesi(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*: "));
  const QRegularExpressionMatch eslesme = veriKumesi.match(m);
  if (eslesme.hasMatch()) {
    qWarning("Yazar kasa satırı yazılamadı: %s", qPrintable(m));
    return m.mid(eslesme.capturedLength());
  }
  return m.isEmpty() ? QStringLiteral("Satır veritabanına yazılamadı.") : m;
}

std::optional<double> Yazar_Kasa_Sayi(const QString& text) {
  QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  const int virgul = t.lastIndexOf(QLatin1Char(',')), nokta = t.lastIndexOf(QLatin1Char('.'));
  // The later mark is the decimal one; the other only groups thousands.
  if (virgul >= 0 && nokta >= 0) {
    const QChar binlik = virgul > nokta ? QLatin1Char('.') : QLatin1Char(',');
    t.remove(binlik);
  }
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  if (t.count(QLatin1Char('.')) > 1) return std::nullopt;
  for (const QChar c : t)
    if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('+')) return std::nullopt;
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok) return std::nullopt;
  return v;
}

Yazar_Kasa_Satiri Yazar_Kasa_Coz(const QString& line, int satirNo, const QVector<Yazar_Kasa_Alani>& duzen) {
  Yazar_Kasa_Satiri r;
  r.satirNo = satirNo;
  const auto set = [&r](const QString& alan, const QVariant& v) {
    for (auto& a : r.alanlar)
      if (a.first.compare(alan, Qt::CaseInsensitive) == 0) {
        a.second = v;
        return;
      }
    r.alanlar.push_back({alan, v});
  };
  const auto value = [&r](const QString& alan) {
    for (const auto& a : r.alanlar)
      if (a.first.compare(alan, Qt::CaseInsensitive) == 0) return a.second;
    return QVariant();
  };
  for (const Yazar_Kasa_Alani& a : duzen) {
    const QString ham = parca(line, a.baslangic, a.son);
    QString s = a.trim ? solTrim(ham) : ham;
    if (a.alanAdi.compare(QLatin1String("Barkod"), Qt::CaseInsensitive) == 0) {
      if (s.isEmpty()) {
        r.hata = QStringLiteral("Barkod boş.");
        return r;
      }
      const QChar ilk = s.at(0);
      if (ilk == QLatin1Char('4')) {
        s = parca(line, 3, 12);
      } else if (ilk == QLatin1Char('1')) {
        s = parca(line, 7, 8);
      } else if (ilk == QLatin1Char('5')) {
        s = parca(line, 9, 6);
      } else if (ilk == QLatin1Char('0')) {
        if (s.mid(1, 2) != QLatin1String("27") && s.size() != 6) {
          s = parca(line, 2, 13);
        } else if (s.size() != 6) {
          break;  // the line keeps what the rows before gave it
        } else {
          QString malKodu;
          for (int from = 1; from <= 6 && malKodu.isEmpty(); ++from) malKodu = barkodluMal(parca(line, from, 7 - from));
          if (!malKodu.isEmpty()) {
            set(QStringLiteral("Mal_Kodu"), malKodu);
            continue;
          }
        }
      }
      set(QStringLiteral("Barkod"), s);
      continue;
    }
    const bool miktar = a.alanAdi.compare(QLatin1String("Miktar"), Qt::CaseInsensitive) == 0;
    if (miktar || (a.sayisal && a.gorunurAd != QStringLiteral("Ondalık"))) {
      const std::optional<double> n = alanSayisi(ham, a.son, a.ondalik);
      if (!n) {
        r.hata = QStringLiteral("%1 alanındaki \"%2\" bir sayı değil.").arg(a.alanAdi, ham.trimmed());
        return r;
      }
      set(miktar ? QStringLiteral("Miktar") : a.alanAdi, *n);
      continue;
    }
    if (a.gorunurAd == QStringLiteral("Ondalık")) {
      const QString kesir = s.trimmed().isEmpty() ? QStringLiteral("0") : s.trimmed();
      const std::optional<double> n = Yazar_Kasa_Sayi(QStringLiteral("0,") + kesir);
      if (!n || kesir.contains(QLatin1Char(',')) || kesir.contains(QLatin1Char('.'))) {
        r.hata = QStringLiteral("%1 alanındaki \"%2\" bir sayı değil.").arg(a.gorunurAd, s.trimmed());
        return r;
      }
      set(QStringLiteral("Miktar"), value(QStringLiteral("Miktar")).toDouble() + *n);
      continue;
    }
    if (!a.alanAdi.isEmpty()) set(a.alanAdi, s);
  }
  return r;
}

Yazar_Kasa_Kalemi Yazar_Kasa_Kalemi_Bul(Connection& connection, const Yazar_Kasa_Satiri& satir) {
  Yazar_Kasa_Kalemi k;
  for (const auto& [alan, deger] : satir.alanlar) {
    const QString metin = deger.toString().trimmed();
    if (alan.compare(QLatin1String("Mal_Kodu"), Qt::CaseInsensitive) == 0) {
      const QString kod = turkish::toUpper(metin);
      if (!kod.isEmpty() && DataModule2->Stok_Bul(kod, true, QStringLiteral("Mal_Kodu"))) {
        k.malKodu = kod;
        k.hata.clear();
      } else {
        k.malKodu.clear();
        k.hata = kod.isEmpty() ? QStringLiteral("Ürün bulunamadı (Ürün Kodu boş).")
                               : QStringLiteral("Ürün bulunamadı (Ürün Kodu: %1).").arg(kod);
      }
    } else if (alan.compare(QLatin1String("Barkod"), Qt::CaseInsensitive) == 0 && !metin.isEmpty()) {
      const QVariant kod = connection.scalar(QStringLiteral("Select Stok_Kodu From Barkod_Stok Where Barkod = :barkod"),
                                             {{QStringLiteral("barkod"), deger.toString()}});
      if (kod.isValid() && !kod.isNull() && !kod.toString().isEmpty()) {
        k.malKodu = kod.toString();
        k.hata.clear();
      } else {
        k.malKodu.clear();
        k.hata = QStringLiteral("Ürün bulunamadı (Barkod: %1).").arg(deger.toString());
      }
    }
  }
  if (k.malKodu.isEmpty() && k.hata.isEmpty()) k.hata = QStringLiteral("Ürün bulunamadı.");
  return k;
}

QStringList Yazar_Kasa_Kalemleri(Connection& connection, const QVector<Yazar_Kasa_Satiri>& satirlar) {
  QStringList kalemler;
  for (const Yazar_Kasa_Satiri& satir : satirlar) {
    const Yazar_Kasa_Kalemi k = Yazar_Kasa_Kalemi_Bul(connection, satir);
    if (!k.malKodu.isEmpty()) kalemler << k.malKodu;
  }
  return kalemler;
}

// A new walk-in cash invoice on the window: a new header with its defaults,
// the walk-in account as its customer, saved as "Kaydet (F2)" saves.
void TFormSatis_Islem::Express_Fatura_Ac() {
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (h.editing()) h.cancel();
  h.append();
  const QString cari = setting(QStringLiteral("Express_Cari_Kod"));
  for (const char* alan : {"Cari_Kod", "Musteri_No", "Ad", "Soyad"})
    h.field(QString::fromLatin1(alan)).setValue(cari);
  if (!Musteri_Ile_Kaydet(*fatura, this))
    throw UserError(QStringLiteral("Yazar kasa faturası kaydedilemedi...!"), kBaslik);
}

TFormYazar_Kasa_Mod::TFormYazar_Kasa_Mod(TFormSatis_Islem& fatura, QWidget* parent)
    : QDialog(parent), fatura_(fatura) {
  setObjectName(QStringLiteral("FormYazar_Kasa_Mod"));
  setWindowTitle(kBaslik);
  ADOQueryYazar_Kasa_Entg.setConnection(&DataModule1->ADOZNT);
  ADOQueryYazar_Kasa_Entg.setSql(
      QStringLiteral("Select * From Yazar_Kasa_Entg\nWhere Oku_Yaz='Oku' and Tablo_Yaz='True' Order By Kayit_no"));

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setReadOnly(true);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setReadOnly(true);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  for (int i = 1; i <= 8; ++i) ComboBox1->addItem(QStringLiteral("COM%1").arg(i));
  top->addWidget(new QLabel(QStringLiteral("Kasa Kodu"), this));
  top->addWidget(Edit1);
  top->addWidget(new QLabel(QStringLiteral("Kasa No"), this));
  top->addWidget(Edit2);
  top->addWidget(new QLabel(QStringLiteral("Port"), this));
  top->addWidget(ComboBox1);
  layout->addLayout(top);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setDataset(&ADOQueryYazar_Kasa_Entg);
  layout->addWidget(DBGrid1, 1);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  layout->addWidget(Memo1, 1);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(QStringLiteral("Bilgileri Al"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setAutoDefault(false);
  BitBtn2 = new QPushButton(QStringLiteral("&Kapat"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  resize(760, 520);

  ADOQueryYazar_Kasa_Entg.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Scrolled || e == DataEvent::Opened) ADOQueryYazar_Kasa_EntgAfterScroll();
  });
  ADOQueryYazar_Kasa_Entg.open();
  ADOQueryYazar_Kasa_EntgAfterScroll();
  BitBtn1->setFocus();
}

void TFormYazar_Kasa_Mod::ADOQueryYazar_Kasa_EntgAfterScroll() {
  Dataset& d = ADOQueryYazar_Kasa_Entg;
  const bool var = d.active() && !d.isEmpty();
  Edit1->setText(var ? textOf(d, QStringLiteral("Kasa_Kodu")) : QString());
  Edit2->setText(var ? textOf(d, QStringLiteral("Kasa_No")) : QString());
  ComboBox1->setCurrentIndex(var ? ComboBox1->findText(textOf(d, QStringLiteral("COM_1")).trimmed()) : -1);
}

QVector<Yazar_Kasa_Alani> TFormYazar_Kasa_Mod::duzen(const QVariant& kayitNo) {
  QVector<Yazar_Kasa_Alani> rows;
  Connection& c = DataModule1->ADOZNT;
  QSqlQuery& q = c.run(QStringLiteral("Select Alan_Adi,Gorunur_Ad,Sayisal,Baslangic,Son,Ondalik_HAne,Sol_Trim,Sag_Trim "
                                      "From Yazar_Kasa_Tablo Where Islem_No=:Kayit_No\n"
                                      "and Alan_Adi<>'' Order By Sira_No"),
                       {{QStringLiteral("Kayit_No"), kayitNo}});
  while (q.next()) {
    Yazar_Kasa_Alani a;
    a.alanAdi = q.value(0).toString().trimmed();
    a.gorunurAd = q.value(1).toString().trimmed();
    a.sayisal = q.value(2).toString() == QLatin1String("True");
    a.baslangic = q.value(3).toInt();
    a.son = q.value(4).toInt();
    a.ondalik = q.value(5).toInt();
    a.trim = q.value(6).toString() == QLatin1String("Trim") || q.value(7).toString() == QLatin1String("Trim");
    rows.push_back(a);
  }
  c.release(q);
  return rows;
}

QString TFormYazar_Kasa_Mod::satirYaz(const Yazar_Kasa_Satiri& satir, const QString& kalem,
                                      const QHash<QString, QString>& gorunen) {
  Ticari_Belge& b = *fatura_.belge;
  Connection& conn = b.connection();
  Dataset& s = b.TableSatis_Alt_Irs;
  // The refusals the line's checks put on the notice panel are the reasons
  // of the list; those of a line that was saved go on to the panel.
  struct Not {
    QString text, title;
    double seconds;
  };
  QVector<Not> notlar;
  const auto panel = windowHooks.notice;
  WindowHooks kancalar = windowHooks;
  kancalar.notice = [&notlar](const QString& text, const QString& title, double seconds) {
    notlar.push_back({text, title, seconds});
  };
  QString neden;
  {
    WindowHooksScope kapsam(kancalar);
    // The header's lock is taken before the line's savepoint: taking a
    // refused line back gives up the locks taken since, and the next lines
    // would not lock the header again.
    b.Baslik_Kilitle();
    // The line alone is taken back when it cannot be saved: the invoice's
    // other lines stay.
    Savepoint sp(conn);
    try {
      lockStockItems(conn, {kalem});
      if (!b.Satir_Ekle()) throw UserError(QStringLiteral("Faturaya satır eklenemedi."), kBaslik);
      // The code and the barcode first, as a typed entry fills the line
      // from its card; then the register's own values, which the card's
      // do not overwrite. No name is typed into a line without its item,
      // so no item search opens.
      const auto kodAlani = [](const QString& alan) {
        return alan.compare(QLatin1String("Mal_Kodu"), Qt::CaseInsensitive) == 0 ||
               alan.compare(QLatin1String("Barkod"), Qt::CaseInsensitive) == 0;
      };
      for (const bool kodlar : {true, false}) {
        for (const auto& [alan, deger] : satir.alanlar) {
          if (kodAlani(alan) != kodlar) continue;
          if (!s.editing()) throw UserError(QStringLiteral("Fatura bu satırı kabul etmedi."), kBaslik);
          Field* fld = s.findField(alan);
          if (!fld)
            throw UserError(
                QStringLiteral("Fatura satırında \"%1\" diye bir alan yok.").arg(gorunen.value(alan.toLower(), alan)),
                kBaslik);
          // A code's field is as wide as the register's column: the blanks
          // after it are no part of the code.
          if (alan.compare(QLatin1String("Mal_Kodu"), Qt::CaseInsensitive) == 0)
            fld->setValue(turkish::toUpper(deger.toString().trimmed()));
          else
            fld->setValue(deger);
        }
      }
      if (!s.editing() || textOf(s, QStringLiteral("Mal_Kodu")).trimmed().isEmpty())
        throw UserError(QStringLiteral("Ürün bulunamadı."), kBaslik);
      s.post();
      sp.release();
    } catch (const UserError& e) {
      neden = Yazar_Kasa_Nedeni(e.message(), gorunen);
    } catch (const DatabaseError& e) {
      neden = Yazar_Kasa_Veritabani_Nedeni(e);
    } catch (const Abort&) {
      neden = notlar.isEmpty() ? QStringLiteral("Fatura bu satırı kabul etmedi.") : notlar.last().text;
    } catch (const std::exception& e) {
      qWarning("Yazar kasa satırı yazılamadı: %s", e.what());
      neden = QStringLiteral("Fatura bu satırı kabul etmedi.");
    }
    if (!neden.isEmpty()) sp.rollback();
  }
  if (neden.isEmpty() && panel)
    for (const Not& n : notlar) panel(n.text, n.title, n.seconds);
  return neden;
}

int TFormYazar_Kasa_Mod::BitBtn1Click() {
  reddedilenler.clear();
  Dataset& d = ADOQueryYazar_Kasa_Entg;
  if (!d.active() || d.isEmpty())
    throw UserError(QStringLiteral("Okunacak Yazar Kasa Tanımı Bulunamadı...!"), kBaslik);
  const QString klasor = setting(QStringLiteral("Yazar_Kasa_Yol")).trimmed();
  const QString ad = textOf(d, QStringLiteral("Dosya_Adi")).trimmed();
  const QString dosya = klasor.isEmpty() ? ad : klasor + QLatin1Char('/') + ad;
  const int ustTen = qMax(0, int(numberOf(d, QStringLiteral("Ust_Ten"))));
  const QVector<Yazar_Kasa_Alani> alanlar = duzen(valueOf(d, QStringLiteral("Kayit_no")));
  const int limit = int(Yazar_Kasa_Sayi(setting(QStringLiteral("Express_Limit"))).value_or(0));

  // The error list is written however the import ends.
  struct HataListesi {
    QStringList& satirlar;
    ~HataListesi() {
      QSaveFile f(workstation::path(QStringLiteral("ErrorBalmoKasa.Txt")));
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
      for (const QString& s : satirlar) f.write(QStringLiteral("ERROR %1\r\n").arg(s).toUtf8());
      f.commit();
    }
  } hataListesi{reddedilenler};

  QStringList satirlar;
  QString hata;
  if (!readTextLines(dosya, &satirlar, &hata))
    throw UserError(QStringLiteral("Dosya Okunamadı...!\n%1\n%2").arg(dosya, hata), kBaslik);
  Memo1->setPlainText(satirlar.join(QLatin1Char('\n')));

  // The lines cut first: a line that cannot be cut, or whose code or
  // barcode no stock card has, is refused before anything is written (no
  // question or item search opens for it) and takes no place in the split.
  QVector<Yazar_Kasa_Satiri> kesilen;
  QStringList kalemler;
  for (int i = ustTen; i < satirlar.size(); ++i) {
    if (satirlar.at(i).isEmpty()) continue;
    Yazar_Kasa_Satiri s = Yazar_Kasa_Coz(satirlar.at(i), i + 1, alanlar);
    Yazar_Kasa_Kalemi k;
    if (s.hata.isEmpty()) k = Yazar_Kasa_Kalemi_Bul(fatura_.belge->connection(), s);
    if (s.hata.isEmpty() && k.malKodu.isEmpty()) s.hata = k.hata;
    if (!s.hata.isEmpty()) {
      reddedilenler << QStringLiteral("%1. satır: %2").arg(s.satirNo).arg(s.hata);
      continue;
    }
    kesilen.push_back(s);
    kalemler << k.malKodu;
  }

  // The names the refused list gives the fields: the layout's shown names.
  QHash<QString, QString> gorunen{{QStringLiteral("mal_kodu"), QStringLiteral("Ürün Kodu")},
                                  {QStringLiteral("barkod"), QStringLiteral("Barkod")},
                                  {QStringLiteral("miktar"), QStringLiteral("Miktar")}};
  for (const Yazar_Kasa_Alani& a : alanlar)
    if (!a.gorunurAd.isEmpty() && a.gorunurAd != QStringLiteral("Ondalık")) gorunen[a.alanAdi.toLower()] = a.gorunurAd;

  Ticari_Belge& b = *fatura_.belge;
  Connection& conn = b.connection();
  Dataset& h = b.TableSatis_Isl_Irs;
  Dataset& sa = b.TableSatis_Alt_Irs;
  // After a refusal the window shows again what the database holds: the
  // header's totals and the lines as the savepoint or the rollback left
  // them, so that nothing taken back is saved with a later line.
  const auto yenidenOku = [&](qint64 kayitNo) {
    if (sa.active() && sa.editing()) sa.cancel();
    if (h.active() && h.editing()) h.cancel();
    if (h.active()) {
      h.requery();
      if (kayitNo > 0) h.locate(QStringLiteral("Kayit_No"), kayitNo);
    }
    if (sa.active()) sa.requery();
  };

  // The split as the lines are saved: with Sistem.Express_Limit n an invoice
  // takes n - 1 saved lines (a refused line leaves its place to the next),
  // with 0 or 1 every line has its own invoice. An invoice is opened with
  // the first line that goes into it.
  const auto yeniFaturaya = [limit](int c) { return limit == 0 || c % limit == 0; };
  const int planli = limit <= 1 ? 1 : limit - 1;
  QProgressDialog ilerleme(QStringLiteral("Yazar kasa bilgileri aktarılıyor..."), QString(), 0, int(kesilen.size()),
                           this);
  ilerleme.setWindowTitle(kBaslik);
  ilerleme.setWindowModality(Qt::ApplicationModal);
  ilerleme.setMinimumDuration(0);
  int yazilan = 0;
  int c = 1;
  int sonraki = 0;
  while (sonraki < kesilen.size()) {
    if (limit != 0 && c % limit == 0) ++c;
    ilerleme.setValue(sonraki);
    const int ilkSatir = sonraki, ilkSayac = c;
    // The lines of this invoice saved until it commits, and the line being
    // written.
    QVector<int> kaydedilen;
    int islenen = ilkSatir;
    qint64 kayitNo = 0;
    QString faturaNedeni;
    bool bosGeriAlindi = false;
    try {
      // The items of the lines planned for the invoice locked before its
      // header draws a number; a line that comes in for a refused one
      // locks its item when it comes.
      StockSave t(conn, kalemler.mid(sonraki, planli));
      fatura_.Express_Fatura_Ac();
      kayitNo = b.kayitNo();
      for (bool ilk = true; sonraki < kesilen.size() && (ilk || !yeniFaturaya(c)); ilk = false) {
        const int no = islenen = sonraki++;
        const Yazar_Kasa_Satiri& satir = kesilen.at(no);
        const QString neden = satirYaz(satir, kalemler.at(no), gorunen);
        islenen = -1;
        if (neden.isEmpty()) {
          kaydedilen << no;
          ++c;
        } else {
          reddedilenler << QStringLiteral("%1. satır: %2").arg(satir.satirNo).arg(neden);
          yenidenOku(kayitNo);
        }
      }
      // An invoice none of whose lines was saved goes with its header.
      if (!kaydedilen.isEmpty()) {
        t.commit();
        yazilan += int(kaydedilen.size());
      }
      bosGeriAlindi = kaydedilen.isEmpty();
    } catch (const UserError& e) {
      faturaNedeni = Yazar_Kasa_Nedeni(e.message(), gorunen);
    } catch (const DatabaseError& e) {
      faturaNedeni = Yazar_Kasa_Veritabani_Nedeni(e);
    } catch (const Abort&) {
      faturaNedeni = QStringLiteral("Fatura kaydedilemedi.");
    }
    if (bosGeriAlindi) yenidenOku(0);
    if (faturaNedeni.isEmpty()) continue;
    // The header or the invoice's commit was refused: no line of it stays,
    // and every line that had gone into it is told with the reason.
    if (islenen >= 0) kaydedilen << islenen;
    for (int k : kaydedilen)
      reddedilenler << QStringLiteral("%1. satır: %2").arg(kesilen.at(k).satirNo).arg(faturaNedeni);
    if (sonraki == ilkSatir) ++sonraki;
    c = ilkSayac;
    yenidenOku(0);
  }
  ilerleme.setValue(int(kesilen.size()));
  if (!reddedilenler.isEmpty()) {
    std::stable_sort(reddedilenler.begin(), reddedilenler.end(), [](const QString& a, const QString& b) {
      return a.section(QLatin1Char('.'), 0, 0).toInt() < b.section(QLatin1Char('.'), 0, 0).toInt();
    });
    dialogs::warning(QStringLiteral("%1 satır yazıldı; şu satırlar yazılamadı:\n%2")
                         .arg(yazilan)
                         .arg(reddedilenler.join(QLatin1Char('\n'))),
                     kBaslik);
  }
  return yazilan;
}
